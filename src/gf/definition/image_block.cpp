// The stream of blocks, and the fields of a block in both directions.
#include "gf/definition/image_block.h"

#include <algorithm>

namespace kv {

namespace {

constexpr std::string_view magic = "DAV03.00";
// A block's length is stored in 16 bits. Blocks grow through length(), which enforces this limit,
// so the cast in stream() loses nothing.
constexpr size_t max_block_length = 0xFFFF;
constexpr size_t usual_block_room = 40;
constexpr size_t date_time_room = 16; // more than its stored form takes

// Only the parts that are present are judged. Months count from 0, so 11 is the last one that
// passes, and hour 24 fails.
bool is_possible(const ShrDateTime& value)
{
    const bool date_fits = !value.has_date() || (value.month_index < 12 && value.day <= 31);
    const bool time_fits = !value.has_time() || (value.hour < 24 && value.minute < 60 && value.second < 60);
    return date_fits && time_fits && value.microsecond >= 0 && value.microsecond < 1'000'000;
}

} // namespace

GfImage::GfImage(ByteSpan stream)
    : loading_(true)
{
    ByteReader in(stream);
    gf_image_check(text_of(in.bytes(magic.size())) == magic);
    // A block takes at least the two bytes of its length, which is the item size handed to
    // count().
    loaded_.resize(in.count(sizeof(uint16_t)));
    for (ByteSpan& block : loaded_)
        block = in.bytes(in.u16());
    // Tested once after the loop, before a block can be entered.
    gf_image_check(in.ok());
    entered_.resize(loaded_.size());
}

GfImageBlock GfImage::first_block()
{
    return enter(1);
}

Bytes GfImage::stream() const
{
    // The exact size, so the writer needs one reservation: a lone block of 680 bytes gives 8 + 4 +
    // 2 + 680 = 694.
    size_t total = magic.size() + sizeof(uint32_t);
    for (const SavedBlock& block : saved_)
        total += sizeof(uint16_t) + block.size();
    ByteWriter out;
    out.reserve(total);
    out.bytes(bytes_of(magic));
    out.count(saved_.size());
    for (const SavedBlock& block : saved_) {
        out.u16(static_cast<uint16_t>(block.size()));
        out.bytes(block);
    }
    return out.take();
}

// While saving, the number is that of the next new block.
GfImageBlock GfImage::enter(uint32_t number)
{
    if (loading_) {
        // Numbers start at 1, and child() has already dealt with 0. An image without blocks fails
        // here on its first block, since 1 > 0.
        gf_image_check(number <= loaded_.size() && !entered_[number - 1]);
        entered_[number - 1] = true;
    } else {
        // Most blocks are smaller than this, and their fields are stored before their length is known.
        saved_.emplace_back().reserve(usual_block_room);
    }
    return {*this, number};
}

void GfImageBlock::length(size_t size) const
{
    if (loading())
        return gf_image_check(size == contents().size());
    gf_image_check(size <= max_block_length);
    saved().resize(size);
}

void GfImageBlock::raw(size_t offset, std::span<uint8_t> field) const
{
    const size_t start = base_ + offset;
    // While saving, this grows the block. While loading, a field past the end cannot match the
    // block's size, so length() throws.
    if (start + field.size() > contents().size())
        length(start + field.size());
    if (loading())
        std::ranges::copy(contents().subspan(start, field.size()), field.begin());
    else
        std::ranges::copy(field, saved().begin() + static_cast<std::ptrdiff_t>(start));
}

// Most fields are integers, so they are stored and read here byte by byte rather than through raw().
uint64_t GfImageBlock::integer(size_t offset, size_t width, uint64_t value) const
{
    const size_t start = base_ + offset;
    if (start + width > contents().size())
        length(start + width);
    if (loading()) {
        const ByteSpan stored = contents().subspan(start, width);
        uint64_t bits = 0;
        for (size_t index = 0; index < width; ++index)
            bits |= uint64_t{stored[index]} << 8 * index;
        return bits;
    }
    uint8_t* stored = saved().data() + start;
    for (size_t index = 0; index < width; ++index)
        stored[index] = static_cast<uint8_t>(value >> 8 * index);
    // Saving returns what the stored bytes would give back, so link() can compare in both
    // directions. Eight bytes are set apart because a shift by 64 is undefined.
    return width < sizeof(value) ? value & ((uint64_t{1} << 8 * width) - 1) : value;
}

void GfImageBlock::bit(size_t offset, uint8_t mask, bool& field) const
{
    // Unlike integer(), this does not grow a block, so the length must be set before a flag is
    // saved. A false flag writes nothing and relies on the zeros from resize().
    gf_image_check(base_ + offset < contents().size());
    if (loading())
        field = (contents()[base_ + offset] & mask) != 0;
    else if (field)
        saved()[base_ + offset] |= mask;
}

void GfImageBlock::real(size_t offset, double& field) const
{
    const uint64_t bits = integer(offset, sizeof(double), std::bit_cast<uint64_t>(field));
    if (loading())
        field = std::bit_cast<double>(bits);
}

void GfImageBlock::datetime(size_t offset, ShrDateTime& field) const
{
    ByteWriter out;
    out.reserve(date_time_room);
    write_date_time(out, field);
    // While loading, the old value is written out merely to get a buffer of the stored size, which
    // raw() then overwrites.
    Bytes stored = out.take();
    raw(offset, stored);
    if (!loading())
        return;
    ByteReader in(stored);
    field = read_date_time(in);
    gf_image_check(in.ok() && is_possible(field));
}

void GfImageBlock::characters(size_t offset, std::string& field) const
{
    if (loading()) {
        gf_image_check(offset < contents().size());
        field = ByteReader(contents().subspan(offset)).c_string();
    }
    // While loading, this requires the first zero to be the last byte: "ab" needs a block of
    // exactly 3 bytes, and more after the zero is an error.
    length(offset + field.size() + 1);
    raw(offset, {reinterpret_cast<uint8_t*>(field.data()), field.size()});
}

std::optional<GfImageBlock> GfImageBlock::child(size_t offset, bool present) const
{
    // The number is taken before enter() appends the block, so the two agree. While loading,
    // `present` has no effect, as plain() replaces the number with the stored one.
    auto number = static_cast<uint32_t>(present ? image_->block_count() + 1 : 0);
    plain(offset, number);
    if (number == 0)
        return std::nullopt;
    return image_->enter(number);
}

GfImageBlock GfImageBlock::required_child(size_t offset) const
{
    const std::optional<GfImageBlock> block = child(offset, true);
    gf_image_check(block.has_value());
    return *block;
}

void GfImageBlock::link(size_t offset, uint32_t number) const
{
    gf_image_check(integer(offset, sizeof(number), number) == number);
}

void GfImageBlock::text(size_t offset, GfText& field) const
{
    // An empty text that is present gets a block of one zero byte, which keeps it distinct from an
    // absent one.
    if (const auto block = child(offset, field.has_value()))
        block->characters(0, field ? *field : field.emplace());
}

void GfImageBlock::name(size_t offset, std::string& field) const
{
    if (const auto block = child(offset, !field.empty()))
        block->characters(0, field);
}

void GfImageBlock::required_text(size_t offset, std::string& field) const
{
    required_child(offset).characters(0, field);
}

} // namespace kv
