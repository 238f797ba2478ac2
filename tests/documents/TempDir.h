// The shared test folder and file helpers, and the documents' test data.
#pragma once

#include "documents/TypeDefs.h"
#include "tests/platform/TempDir.h"

#include <cstdint>
#include <string>

namespace zvtest {

inline std::string DataFile(const std::string& name)
{
    return std::string(ZV_TEST_DATA_DIR) + "/documents/" + name;
}

// A sequence record to write: the bases, their count and a name.
inline TSeqRecord Record(const std::string& seq, const std::string& name = "")
{
    TSeqRecord rec;
    rec.Name = name;
    rec.Sequence = seq;
    rec.Length = static_cast<int32_t>(seq.size());
    return rec;
}

} // namespace zvtest
