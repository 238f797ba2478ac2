/*
 * Builds and parses length-prefixed messages. EncodeHandOver writes an 8-byte header (kind, then
 * length, each little-endian) followed by the text. DecodeHandOvers walks the buffer from the
 * front and stops at an incomplete message or an oversized length. It advances `consumed` only
 * past whole messages, so the caller keeps the unread tail and puts it before the next bytes
 * received.
 */
#include "platform/HandOver.h"

#include "platform/TextCodec.h"

namespace zv {

namespace {

void PutUint32(std::string& out, std::uint32_t value)
{
    // Lowest byte first: 0x01020304 appends the bytes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
}

std::uint32_t GetUint32(std::string_view bytes)
{
    std::uint32_t value = 0;
    // Reads byte 3 down to byte 0, so 04 03 02 01 gives back 0x01020304; the caller must pass at
    // least four bytes.
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

std::optional<std::string> EncodeHandOver(HandOverKind kind, std::string_view text)
{
    if (text.size() > kMaxHandOverBytes)
        return std::nullopt;
    std::string out;
    out.reserve(kHandOverHeaderBytes + text.size());
    PutUint32(out, static_cast<std::uint32_t>(kind));
    PutUint32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    return out;
}

HandOverDecoding DecodeHandOvers(std::string_view bytes, std::size_t maxMessages)
{
    HandOverDecoding result;
    while (result.messages.size() < maxMessages) {
        const std::string_view rest = bytes.substr(result.consumed);
        if (rest.size() < kHandOverHeaderBytes)
            break;
        const std::uint32_t kind = GetUint32(rest);
        const std::uint32_t length = GetUint32(rest.substr(4));
        // Tested before completeness, so an oversized length ends decoding at once instead of
        // waiting for bytes that will never come.
        if (length > kMaxHandOverBytes) {
            result.tooLong = true;
            break;
        }
        // The check above guarantees rest holds at least the header, so the subtraction cannot
        // wrap; an incomplete message leaves consumed unchanged.
        if (rest.size() - kHandOverHeaderBytes < length)
            break;
        std::string_view text = rest.substr(kHandOverHeaderBytes, length);
        text = text.substr(0, text.find('\0'));
        // Counts the whole announced length, including any bytes after a zero that were cut from
        // the text.
        result.consumed += kHandOverHeaderBytes + length;
        if ((kind == static_cast<std::uint32_t>(HandOverKind::OpenFile) ||
             kind == static_cast<std::uint32_t>(HandOverKind::Primer)) &&
            IsValidUtf8(text))
            result.messages.emplace_back(HandOverText{static_cast<HandOverKind>(kind), std::string(text)});
        else
            result.messages.emplace_back(std::nullopt);
    }
    return result;
}

} // namespace zv
