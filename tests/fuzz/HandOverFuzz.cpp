// The hand-over messages on the wire. Promises: arbitrary bytes give only
// messages of kind 0 or 1 with UTF-8 text no longer than the bound, taken
// from the bytes consumed; bytes decoded in two pieces give what they give
// whole; a message encoded decodes as it was.
#include "FuzzSupport.h"

#include "platform/HandOver.h"
#include "platform/TextCodec.h"

#include <cstdint>

namespace {

void CheckDecoding(const zv::HandOverDecoding& d, std::string_view bytes)
{
    ZV_FUZZ_CHECK(d.consumed <= bytes.size(), bytes);
    size_t taken = 0;
    for (const auto& m : d.messages) {
        taken += zv::kHandOverHeaderBytes;
        if (!m)
            continue;
        ZV_FUZZ_CHECK(m->kind == zv::HandOverKind::OpenFile || m->kind == zv::HandOverKind::Primer, bytes);
        ZV_FUZZ_CHECK(m->text.size() <= zv::kMaxHandOverBytes, bytes);
        ZV_FUZZ_CHECK(m->text.find('\0') == std::string::npos, m->text);
        ZV_FUZZ_CHECK(zv::IsValidUtf8(m->text), m->text);
        taken += m->text.size();
    }
    ZV_FUZZ_CHECK(taken <= d.consumed, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    // Arbitrary bytes, whole.
    const zv::HandOverDecoding whole = zv::DecodeHandOvers(bytes);
    CheckDecoding(whole, bytes);
    if (!whole.tooLong)
        ZV_FUZZ_CHECK(bytes.size() - whole.consumed < zv::kHandOverHeaderBytes + zv::kMaxHandOverBytes, bytes);

    // The same bytes in two pieces: the rest of the first before the second.
    const size_t cut = bytes.empty() ? 0 : (static_cast<size_t>(data[0]) * 257 + data[1]) % (bytes.size() + 1);
    zv::HandOverDecoding pieces = zv::DecodeHandOvers(bytes.substr(0, cut));
    CheckDecoding(pieces, bytes.substr(0, cut));
    if (!pieces.tooLong) {
        const std::string rest = std::string(bytes.substr(pieces.consumed, cut - pieces.consumed)) +
                                 std::string(bytes.substr(cut));
        const zv::HandOverDecoding second = zv::DecodeHandOvers(rest);
        pieces.messages.insert(pieces.messages.end(), second.messages.begin(), second.messages.end());
        pieces.consumed += second.consumed;
        pieces.tooLong = second.tooLong;
    }
    ZV_FUZZ_CHECK(pieces.messages == whole.messages && pieces.consumed == whole.consumed &&
                      pieces.tooLong == whole.tooLong,
                  bytes);

    // The bytes as the text of a message: it decodes as sent when it is
    // UTF-8 without a zero byte, as nothing of a known kind otherwise.
    const zv::HandOverKind kind = (data[0] & 1) ? zv::HandOverKind::Primer : zv::HandOverKind::OpenFile;
    const std::optional<std::string> encoded = zv::EncodeHandOver(kind, bytes);
    ZV_FUZZ_CHECK(encoded.has_value() == (bytes.size() <= zv::kMaxHandOverBytes), bytes);
    if (!encoded)
        return 0;
    const zv::HandOverDecoding back = zv::DecodeHandOvers(*encoded);
    ZV_FUZZ_CHECK(back.messages.size() == 1 && back.consumed == encoded->size() && !back.tooLong, bytes);
    if (zv::IsValidUtf8(bytes) && bytes.find('\0') == std::string_view::npos)
        ZV_FUZZ_CHECK(back.messages[0] == (zv::HandOverText{kind, std::string(bytes)}), bytes);
    else if (!zv::IsValidUtf8(bytes.substr(0, bytes.find('\0'))))
        ZV_FUZZ_CHECK(!back.messages[0], bytes);
    return 0;
}
