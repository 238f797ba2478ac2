// The RTF reader. Promises: no run holds a line break or is empty, and what
// was read is written and read again unchanged.
#include "FuzzSupport.h"

#include "platform/Rtf.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const zv::StyledText read = zv::ReadRtf(input);
    for (const zv::Paragraph& p : read.paragraphs())
        for (const zv::TextRun& r : p.runs) {
            ZV_FUZZ_CHECK(!r.text.empty(), "an empty run");
            ZV_FUZZ_CHECK(r.text.find_first_of("\r\n") == std::string::npos, r.text);
        }
    const std::string written = zv::WriteRtf(read);
    const zv::StyledText again = zv::ReadRtf(written);
    ZV_FUZZ_CHECK(again == read, written);
    ZV_FUZZ_CHECK(zv::WriteRtf(again) == written, written);
    return 0;
}
