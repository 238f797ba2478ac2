// "history.dat". Promises: every item read is an accession (no line break,
// no control character); the list written and read back is the same list;
// items written from any text never add a line or bring one that is no
// accession.
#include "FuzzSupport.h"

#include "frame/core/RetrieveCore.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zv::frame;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The bytes as a file.
    const std::vector<std::string> items = ParseHistory(input);
    for (const std::string& item : items) {
        ZV_FUZZ_CHECK(IsValidAccession(item), item);
        for (const char c : item)
            ZV_FUZZ_CHECK(c > 0x20 && c < 0x7F, item);
    }
    const std::string text = HistoryText(items);
    ZV_FUZZ_CHECK(ParseHistory(text) == items, text);
    ZV_FUZZ_CHECK(HistoryText(ParseHistory(text)) == text, text);

    // The bytes as a list of items (split at zero bytes) handed to the writer.
    std::vector<std::string> list;
    size_t from = 0;
    for (size_t zero; (zero = input.find('\0', from)) != std::string_view::npos; from = zero + 1)
        list.emplace_back(input.substr(from, zero - from));
    list.emplace_back(input.substr(from));
    std::vector<std::string> kept;
    for (const std::string& item : list)
        if (IsValidAccession(item))
            kept.push_back(item);
    const std::string written = HistoryText(list);
    size_t lines = 0;
    for (char c : written)
        lines += c == '\n';
    ZV_FUZZ_CHECK(lines == kept.size(), written);
    ZV_FUZZ_CHECK(ParseHistory(written) == kept, written);
    return 0;
}
