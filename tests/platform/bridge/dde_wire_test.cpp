// The frames of DDE between processes: what goes in comes out, and a peer's bad lengths are caught.
#include "platform/bridge/dde_wire.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The low byte goes first: 997, which is 0x03E5, becomes E5 03. Bits above the sixteenth are
// dropped.
std::string le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string le32(unsigned value)
{
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// A frame from its parts, with a size that may lie.
std::string frame_of(std::string body, std::optional<unsigned> size = {})
{
    // The size counts the body alone, not its own four bytes.
    return le32(size.value_or(static_cast<unsigned>(body.size()))) + body;
}

// The lengths are passed apart from the strings, so that a case can make them disagree with the
// bytes that follow.
std::string body(unsigned kind, std::string name, unsigned name_length, std::string bytes, unsigned bytes_length)
{
    return le16(kind) + le16(40) + le16(41) + le16(0x8000) + le16(name_length) + name + le16(0) + le32(bytes_length)
        + bytes;
}

TEST(DdeWire, FramesComeOutAsTheyWentIn)
{
    // The block contains zero bytes, so its length of 7 is given; without it the string would end
    // before its first character. The literal is split because "12" would otherwise be read as
    // further digits of the last hex escape.
    const DdeFrame sent{DdeFrameKind::poke, 40, 41, 0x8000, "price", "",
        std::string("\x00\x20\x01\x00"
                    "12\0",
            7)};
    const DdeFrame initiate{DdeFrameKind::initiate, 0, 7, 0, "Calc", "Sheet", ""};
    std::string stream = encode_dde_frame(sent) + encode_dde_frame(initiate);
    const std::string whole = stream;
    // Half of the second frame waits for the rest.
    stream.resize(whole.size() - 3);
    // Complete frames are taken out of the stream and the unfinished one stays in it. That is why
    // the second call, after the missing three bytes are appended, gives the second frame alone.
    auto frames = take_dde_frames(stream);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ((*frames)[0].kind, DdeFrameKind::poke);
    EXPECT_EQ((*frames)[0].to, 40);
    EXPECT_EQ((*frames)[0].from, 41);
    EXPECT_EQ((*frames)[0].word, 0x8000);
    EXPECT_EQ((*frames)[0].name, "price");
    EXPECT_EQ((*frames)[0].bytes, sent.bytes);
    stream += whole.substr(whole.size() - 3);
    frames = take_dde_frames(stream);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ((*frames)[0].name, "Calc");
    EXPECT_EQ((*frames)[0].second, "Sheet");
    EXPECT_TRUE(stream.empty());
}

TEST(DdeWire, BadLengthsAreGarbled)
{
    const std::string good = body(997, "item", 4, "data", 4);
    // The unaltered body is accepted, so a refusal below comes from what that case changes.
    std::string accepted = frame_of(good);
    ASSERT_TRUE(take_dde_frames(accepted));
    // The first case claims a huge size over 24 bytes of body: it must be refused at once, not
    // left waiting for more. The name of 300 characters is fully present, so its length alone
    // condemns it.
    const struct {
        const char* what;
        std::string stream;
    } cases[] = {
        {"a frame larger than any", frame_of(good, longest_dde_frame + 1)},
        {"a block beyond its frame", frame_of(body(997, "item", 4, "data", 5000))},
        {"a name beyond its frame", frame_of(body(997, "item", 400, "data", 4))},
        {"a name over 255 characters", frame_of(body(997, std::string(300, 'a'), 300, "", 0))},
        {"bytes after the block", frame_of(good + "x")},
        {"a frame that ends inside its header", frame_of(le16(997) + le16(1))},
        {"a message that is no DDE message", frame_of(body(1001, "item", 4, "data", 4))},
    };
    for (const auto& each : cases) {
        std::string stream = each.stream;
        EXPECT_FALSE(take_dde_frames(stream)) << each.what;
    }
}

} // namespace
} // namespace kv
