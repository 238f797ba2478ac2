// The wire form of the hand-over messages between the programs, without the
// socket: encoding a message and decoding received bytes.
//
// A message, all integers unsigned 32-bit little-endian:
//   kind (0 open a file, 1 a primer), byte length n, n bytes of UTF-8 text.
// The text ends at the message length or at its first zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class HandOverKind : std::uint32_t {
    OpenFile = 0,  // text: a file path
    Primer = 1,    // text: primer + " + " + description
};

inline constexpr std::uint32_t kMaxHandOverBytes = 64 * 1024;
inline constexpr std::size_t kHandOverHeaderBytes = 8;

// A decoded message: a known kind and UTF-8 text without a zero byte.
struct HandOverText {
    HandOverKind kind = HandOverKind::OpenFile;
    std::string text;

    bool operator==(const HandOverText&) const = default;
};

// The bytes of one message; nothing when the text is longer than
// kMaxHandOverBytes.
std::optional<std::string> EncodeHandOver(HandOverKind kind, std::string_view text);

struct HandOverDecoding {
    // The complete messages at the front of the bytes, in order. A message of
    // another kind, or whose text is no UTF-8, is taken off the bytes but
    // holds nothing (the receiver ignores it).
    std::vector<std::optional<HandOverText>> messages;
    // Bytes taken by those messages; the rest waits for more bytes.
    std::size_t consumed = 0;
    // A header announced more than kMaxHandOverBytes: nothing after it can be
    // read and the connection ends.
    bool tooLong = false;
};

// Decodes at most maxMessages complete messages from the front of bytes.
// Decoding a buffer in pieces (the rest of one call put before the next
// bytes) gives what decoding it whole gives.
HandOverDecoding DecodeHandOvers(std::string_view bytes, std::size_t maxMessages = SIZE_MAX);

} // namespace zv
