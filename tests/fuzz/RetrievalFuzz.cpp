// The evaluation of a retrieval reply. Promises: a reply counted as found is
// an entry of the asked format, taken from the reply's <pre> block when a
// GenBank reply has one (nothing outside the block, in order) and from the
// whole reply otherwise; a reply not found gives the not-found text.
#include "FuzzSupport.h"

#include "frame/core/RetrieveCore.h"

#include <cstdint>

namespace {

using namespace zv::frame;

// Whether every character of part appears in whole, in order.
bool IsSubsequence(std::string_view part, std::string_view whole)
{
    size_t at = 0;
    for (char c : part) {
        at = whole.find(c, at);
        if (at == std::string_view::npos)
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const TRetrievalDatabase database = (data[0] & 1) ? TRetrievalDatabase::EMBL : TRetrievalDatabase::GenBank;
    const TFormatKind kind = FormatKindFor(database, (data[0] >> 1) & 1);
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::string> block = ExtractPreBlock(reply);
    const size_t open = reply.find("<pre>");
    const size_t close = reply.find("</pre>");
    const bool hasBlock = open != std::string_view::npos && close != std::string_view::npos && close > open;
    ZV_FUZZ_CHECK(block.has_value() == hasBlock, reply);
    std::string_view inside;
    if (block) {
        inside = reply.substr(open + 5, close - open - 5);
        ZV_FUZZ_CHECK(IsSubsequence(*block, inside), *block);
    }

    const TRetrievalResult r = EvaluateReply(database, kind, reply, "AB000001");
    if (!r.found) {
        ZV_FUZZ_CHECK(r.text == NotFoundText("AB000001"), r.text);
        return 0;
    }
    ZV_FUZZ_CHECK(!r.text.empty() && IsEntryOfFormat(r.text, kind), r.text);
    if (database == TRetrievalDatabase::GenBank && block)
        ZV_FUZZ_CHECK(r.text == *block, r.text);
    else
        ZV_FUZZ_CHECK(r.text == reply, r.text);
    return 0;
}
