// The number parser. Promises: a number read is finite, "," reads as ".",
// and a number written for a file reads back to the same text.
#include "FuzzSupport.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<long double> value = zv::ParseNumber(text);
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    const std::optional<long double> same = zv::ParseNumber(dotted);
    ZV_FUZZ_CHECK(value.has_value() == same.has_value() && (!value || *value == *same), text);
    if (!value)
        return 0;
    ZV_FUZZ_CHECK(std::isfinite(*value), text);

    const std::string forFile = zv::FormatFloatForFile(*value);
    const std::optional<long double> back = zv::ParseNumber(forFile);
    ZV_FUZZ_CHECK(back.has_value(), forFile);
    ZV_FUZZ_CHECK(zv::FormatFloatForFile(*back) == forFile, forFile);
    for (int decimals : {0, 2}) {
        const std::string fixed = zv::FormatFixed(*value, decimals, ',');
        ZV_FUZZ_CHECK(zv::ParseNumber(fixed).has_value(), fixed);
    }
    return 0;
}
