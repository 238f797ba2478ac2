// The shared test folder and file helpers, and the documents' test data.
#pragma once

#include "tests/platform/TempDir.h"

#include <string>

namespace zvtest {

inline std::string DataFile(const std::string& name)
{
    return std::string(ZV_TEST_DATA_DIR) + "/documents/" + name;
}

} // namespace zvtest
