// The wire form of the hand-over messages: encoding, decoding of whole,
// partial, foreign and oversized messages, and decoding in pieces.
#include "platform/HandOver.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using zv::DecodeHandOvers;
using zv::EncodeHandOver;
using zv::HandOverKind;
using zv::HandOverText;

namespace {

// Builds the 8-byte wire header by hand: the kind, then the length, each as four bytes with the
// lowest first. For example, Header(1, 9) gives 01 00 00 00 09 00 00 00.
std::string Header(std::uint32_t kind, std::uint32_t length)
{
    std::string h;
    for (std::uint32_t v : {kind, length})
        for (int shift = 0; shift < 32; shift += 8)
            h += static_cast<char>((v >> shift) & 0xFFu);
    return h;
}

} // namespace

TEST(HandOver, EncodedMessagesDecodeAsSent)
{
    // Primer goes on the wire as kind 1, and the 9 text bytes follow the header with no
    // terminator.
    const std::string bytes = *EncodeHandOver(HandOverKind::Primer, "ACGT + P1");
    EXPECT_EQ(bytes, Header(1, 9) + "ACGT + P1");
    // A text of exactly kMaxHandOverBytes is the largest that encodes; one byte more makes
    // EncodeHandOver return no value.
    const std::string limit(zv::kMaxHandOverBytes, 'a');
    // An empty text, a UTF-8 path with a space, and a text at the bound must each decode as one
    // message equal to what was sent.
    for (const HandOverText& m : {HandOverText{HandOverKind::OpenFile, ""},
                                  HandOverText{HandOverKind::OpenFile, "/tmp/ä b.fst"},
                                  HandOverText{HandOverKind::Primer, limit}}) {
        const auto d = DecodeHandOvers(*EncodeHandOver(m.kind, m.text));
        ASSERT_EQ(d.messages.size(), 1u);
        EXPECT_EQ(d.messages[0], m);
        EXPECT_FALSE(d.tooLong);
    }
    EXPECT_FALSE(EncodeHandOver(HandOverKind::Primer, limit + "a"));
}

TEST(HandOver, DecodingTakesWhatTheWireHolds)
{
    // consumed counts the input bytes the decoder has taken. messages holds nullopt for each
    // message that was taken but ignored.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::optional<HandOverText>> messages;
        std::size_t consumed;
        bool tooLong;
    } cases[] = {
        {"a short header waits", Header(1, 4).substr(0, 7), {}, 0, false},
        {"a short text waits", Header(1, 4) + "ACG", {}, 0, false},
        {"the text ends at its length", Header(1, 4) + "ACGTxx", {HandOverText{HandOverKind::Primer, "ACGT"}}, 12,
         false},
        {"the text ends at a zero byte", Header(0, 5) + "ab\0cd"s, {HandOverText{HandOverKind::OpenFile, "ab"}}, 13,
         false},
        {"another kind is taken and ignored", Header(2, 1) + "x" + Header(1, 1) + "A",
         {std::nullopt, HandOverText{HandOverKind::Primer, "A"}}, 18, false},
        {"a text that is no UTF-8 is ignored", Header(0, 2) + "\xC3(", {std::nullopt}, 10, false},
        {"an overlong form is no UTF-8", Header(1, 2) + "\xC0\x80", {std::nullopt}, 10, false},
        {"a length over the bound ends at once", Header(1, zv::kMaxHandOverBytes + 1), {}, 0, true},
        {"after whole messages", Header(1, 1) + "A" + Header(1, 0xFFFFFFFFu), {HandOverText{HandOverKind::Primer, "A"}},
         9, true},
    };
    // For example, "the text ends at a zero byte" consumes 8 + 5 = 13 bytes but keeps only "ab".
    // Two 1-byte messages consume 18. An oversized header after a whole message leaves consumed at
    // that message's 9 bytes and sets tooLong.
    for (const Case& c : cases) {
        const auto d = DecodeHandOvers(c.bytes);
        EXPECT_EQ(d.messages, c.messages) << c.what;
        EXPECT_EQ(d.consumed, c.consumed) << c.what;
        EXPECT_EQ(d.tooLong, c.tooLong) << c.what;
    }

    // The receiver takes one message per connection.
    const std::string two = Header(1, 1) + "A" + Header(1, 1) + "C";
    // The second argument caps how many messages are decoded. With 1, only the first message's 9
    // bytes (8 of header, 1 of text) are consumed, and the second stays undecoded.
    const auto one = DecodeHandOvers(two, 1);
    ASSERT_EQ(one.messages.size(), 1u);
    EXPECT_EQ(one.consumed, 9u);
}
