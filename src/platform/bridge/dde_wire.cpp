// The DDE frame codec. Reading checks each length against what is left of the frame, so a peer
// cannot make it read beyond the bytes it sent.
#include "platform/bridge/dde_wire.h"

#include <string_view>

namespace kv {
namespace {

// Converts a DdeFrame to and from bytes. A frame is a four-byte size followed by a body: four
// 16-bit words, two texts with 16-bit lengths, and a block with a 32-bit length, all low byte
// first. encode_dde_frame writes that order and decode reads it back through Reader, so the two
// must change together. A frame with no texts or block has a body of 16 bytes and takes 20 in the
// stream.
constexpr std::size_t longest_text = 255;
constexpr std::size_t size_field = 4;

void put16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : rest_(bytes)
    {
    }

    std::optional<std::uint16_t> word()
    {
        if (rest_.size() < 2)
            return std::nullopt;
        // The casts to unsigned char keep a byte such as 0x80 from being widened as a negative
        // number and setting the high bits.
        const auto value = static_cast<std::uint16_t>(
            static_cast<unsigned char>(rest_[0]) | static_cast<unsigned char>(rest_[1]) << 8);
        rest_.remove_prefix(2);
        return value;
    }

    std::optional<std::uint32_t> long_word()
    {
        const auto low = word();
        const auto high = low ? word() : std::nullopt;
        if (!high)
            return std::nullopt;
        return *low | std::uint32_t{*high} << 16;
    }

    std::optional<std::string> bytes(std::size_t count)
    {
        if (rest_.size() < count)
            return std::nullopt;
        std::string taken(rest_.substr(0, count));
        rest_.remove_prefix(count);
        return taken;
    }

    std::optional<std::string> text()
    {
        const auto length = word();
        if (!length || *length > longest_text)
            return std::nullopt;
        return bytes(*length);
    }

    bool at_end() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Tests two ranges, relying on consecutive enumerator values; a new kind must fall inside one of
// them to be read.
bool is_known(std::uint16_t kind)
{
    using enum DdeFrameKind;
    return (kind >= static_cast<std::uint16_t>(initiate_ack) && kind <= static_cast<std::uint16_t>(execute_ack))
        || (kind >= static_cast<std::uint16_t>(initiate) && kind <= static_cast<std::uint16_t>(execute));
}

std::optional<DdeFrame> decode(std::string_view body)
{
    Reader reader(body);
    const auto kind = reader.word();
    const auto to = reader.word();
    const auto from = reader.word();
    const auto word = reader.word();
    // Testing the last word is enough: a failed read consumes nothing, so the reads after it fail
    // too.
    if (!word || !is_known(*kind))
        return std::nullopt;
    auto name = reader.text();
    auto second = name ? reader.text() : std::nullopt;
    const auto length = second ? reader.long_word() : std::nullopt;
    auto bytes = length ? reader.bytes(*length) : std::nullopt;
    // Bytes left over make the frame invalid, as its lengths then disagree with its size.
    if (!bytes || !reader.at_end())
        return std::nullopt;
    return DdeFrame{
        static_cast<DdeFrameKind>(*kind), *to, *from, *word, std::move(*name), std::move(*second), std::move(*bytes)};
}

} // namespace

std::string encode_dde_frame(const DdeFrame& frame)
{
    std::string body;
    put16(body, static_cast<std::uint16_t>(frame.kind));
    put16(body, frame.to);
    put16(body, frame.from);
    put16(body, frame.word);
    for (const std::string* text : {&frame.name, &frame.second}) {
        // Cut to the limit that Reader::text enforces, since a longer text would make the receiver
        // reject the frame.
        const std::string_view kept = std::string_view(*text).substr(0, longest_text);
        put16(body, static_cast<std::uint16_t>(kept.size()));
        body.append(kept);
    }
    put32(body, static_cast<std::uint32_t>(frame.bytes.size()));
    body.append(frame.bytes);
    std::string framed;
    put32(framed, static_cast<std::uint32_t>(body.size()));
    return framed + body;
}

// None means that the stream is malformed and frame boundaries are lost, so the caller must give
// it up. An unfinished frame is no error: of 50 bytes holding frames of 20, two are taken and 10
// stay.
std::optional<std::vector<DdeFrame>> take_dde_frames(std::string& stream)
{
    std::vector<DdeFrame> frames;
    std::size_t used = 0;
    while (stream.size() - used >= size_field) {
        Reader header(std::string_view(stream).substr(used, size_field));
        const std::uint32_t size = *header.long_word();
        // Checked before waiting for the body, so an oversized claim is refused without buffering
        // it.
        if (size > longest_dde_frame)
            return std::nullopt;
        if (stream.size() - used - size_field < size)
            break;
        auto frame = decode(std::string_view(stream).substr(used + size_field, size));
        if (!frame)
            return std::nullopt;
        frames.push_back(std::move(*frame));
        used += size_field + size;
    }
    stream.erase(0, used);
    return frames;
}

} // namespace kv
