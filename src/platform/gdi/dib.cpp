// Device-independent bitmaps, alone or inside bitmap, icon and cursor files. All fields are
// little-endian; rows are padded to four bytes and run from the bottom unless the height is negative.
#include "platform/gdi/picture.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Turns the bytes of bitmap, icon and cursor files into surfaces, and a surface into a 24-bit
// bitmap file. Decoding passes one FieldReader along by reference: read_header takes the header,
// masks and palette from it, and a pixel reader goes on from where that stopped, so the order of
// the reads is the file format itself. Damaged or unsupported input comes back as nullopt, often
// by way of the reader's failure flag, which lets many fields be read before one check. encode_bmp
// borrows the row layout of DibHeader but writes the header fields by hand.
constexpr uint32_t core_header_size = 12;
constexpr uint32_t info_header_size = 40;

enum Compression : uint32_t { plain = 0, run_length_8 = 1, run_length_4 = 2, bit_fields = 3 };

// Reading past the end gives zeros and is remembered.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes)
        : rest_(bytes)
    {
    }

    uint32_t number(std::size_t size)
    {
        uint32_t value = 0;
        int shift = 0;
        for (char byte : take(size)) {
            value |= uint32_t{static_cast<uint8_t>(byte)} << shift;
            shift += 8;
        }
        return value;
    }

    std::string_view take(std::size_t size)
    {
        // A short take still returns what is left, so number() sees fewer bytes and the missing
        // high ones count as zero. Later reads that succeed do not clear the flag.
        failed_ |= size > rest_.size();
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string_view rest() const { return rest_; }
    bool failed() const { return failed_; }

private:
    std::string_view rest_;
    bool failed_ = false;
};

struct DibHeader {
    SIZE size;
    bool top_down = false;
    int depth = 0;
    uint32_t compression = plain;
    // Red, green and blue, in the order that direct_color relies on. These defaults serve plain
    // pixels of 24 and 32 bits.
    std::array<uint32_t, 3> masks{0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<Pixel> palette;

    // Bits are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, 16 bytes.
    std::size_t row_bytes() const { return (static_cast<std::size_t>(size.cx) * depth + 31) / 32 * 4; }
    int row_of(int stored) const { return top_down ? stored : size.cy - 1 - stored; }
    // An index past the end of a short palette is black instead of a read out of bounds.
    Pixel color(unsigned index) const { return index < palette.size() ? palette[index] : black_pixel; }
};

// Tying each run-length form to its depth also keeps 8 / depth in read_run_lengths at 1 or 2.
bool is_supported(const DibHeader& header)
{
    constexpr int depths[] = {1, 4, 8, 16, 24, 32};
    switch (header.compression) {
    case plain:
        return std::ranges::count(depths, header.depth) != 0;
    case run_length_8:
        return header.depth == 8;
    case run_length_4:
        return header.depth == 4;
    case bit_fields:
        return header.depth == 16 || header.depth == 32;
    default:
        return false;
    }
}

// Leaves `in` behind the palette.
std::optional<DibHeader> read_header(FieldReader& in)
{
    const uint32_t header_size = in.number(4);
    const bool core = header_size == core_header_size;
    if (!core && header_size < info_header_size)
        return std::nullopt;
    // The rest of the header gets its own reader, so `in` lands behind it whatever its size. For a
    // core header this holds just 8 bytes, and the fields after the depth come out as zeros: plain
    // compression and no colour count.
    FieldReader fields(in.take(header_size - 4));

    DibHeader header;
    // 64 bits keep std::abs and the product in the size check from overflowing, even for a height
    // of -2^31. The 16-bit fields of a core header cannot be negative.
    const int64_t width = static_cast<int32_t>(fields.number(core ? 2 : 4));
    const int64_t height = static_cast<int32_t>(fields.number(core ? 2 : 4));
    fields.number(2); // planes
    header.depth = static_cast<int>(fields.number(2));
    header.compression = fields.number(4);
    fields.take(12); // image size and resolution
    uint32_t colors = fields.number(4);
    fields.number(4); // important colours
    if (width <= 0 || height == 0 || width * std::abs(height) > max_picture_pixels || !is_supported(header))
        return std::nullopt;
    header.size = {static_cast<int>(width), static_cast<int>(std::abs(height))};
    header.top_down = height < 0;

    if (header.compression == bit_fields) {
        // A 40-byte header is followed by the masks, while a longer one holds them at this same
        // point.
        for (uint32_t& mask : header.masks)
            mask = (header_size == info_header_size ? in : fields).number(4);
    } else if (header.depth == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F};
    }
    // Zero stands for a full palette, which is 16 colours at 4 bits.
    if (colors == 0 && header.depth <= 8)
        colors = 1u << header.depth;
    // A count larger than the data ends at the first failed read. A palette given with a deeper
    // picture is read too, to get past it.
    for (; colors > 0 && !in.failed(); --colors)
        header.palette.push_back(in.number(core ? 3 : 4) | opaque_alpha);
    return in.failed() ? std::nullopt : std::optional(header);
}

// Pixels of less than 8 bits are packed from the high bits down: at depth 4, x = 3 starts at bit
// 12, so it is byte 1 shifted by 8 - 4 - 4 = 0, the low half. The row must reach as far as x.
uint32_t stored_value(std::string_view row, int x, int depth)
{
    const std::size_t bit = static_cast<std::size_t>(x) * depth;
    if (depth >= 8)
        return FieldReader(row.substr(bit / 8)).number(depth / 8);
    return static_cast<uint8_t>(row[bit / 8]) >> (8 - depth - bit % 8) & ((1u << depth) - 1);
}

// Scales each masked part to 0..255 without finding its shift, since value and mask share it:
// 0x4000 under 0x7C00 gives 16384 * 255 / 31744 = 131. The product needs 64 bits for a mask in the
// top byte, and the test for a zero mask prevents a division by zero.
Pixel direct_color(uint32_t value, const std::array<uint32_t, 3>& masks)
{
    Pixel pixel = 0;
    for (uint32_t mask : masks)
        pixel = pixel << 8 | (mask == 0 ? 0 : static_cast<Pixel>(uint64_t{value & mask} * 255 / mask));
    return pixel | opaque_alpha;
}

// Calls `store` with each pixel and its stored value.
template <typename Store>
void read_rows(FieldReader& in, const DibHeader& header, Surface& picture, Store store)
{
    // Rows are taken in stored order and placed by row_of. Afterwards `in` stands right behind the
    // last row, where an icon's mask begins.
    for (int stored = 0; stored < header.size.cy; ++stored) {
        const std::string_view row = in.take(header.row_bytes());
        if (in.failed())
            return;
        for (int x = 0; x < header.size.cx; ++x)
            store(picture.row(header.row_of(stored))[x], stored_value(row, x, header.depth));
    }
}

std::optional<Surface> read_plain(FieldReader& in, const DibHeader& header)
{
    // Tested before the surface is allocated, so a header cannot claim a large picture without the
    // bytes for it. With rows of 16 bytes, 100 bytes hold 6, and a height of 7 is refused.
    if (in.rest().size() / header.row_bytes() < static_cast<std::size_t>(header.size.cy))
        return std::nullopt;
    Surface picture(header.size);
    read_rows(in, header, picture, [&](Pixel& pixel, uint32_t value) {
        pixel = header.depth <= 8 ? header.color(value) : direct_color(value, header.masks);
    });
    return picture;
}

std::optional<Surface> read_run_lengths(FieldReader& in, const DibHeader& header)
{
    enum Escape { end_of_line, end_of_picture, jump };
    // Pixels that a jump or an early end passes over keep colour 0.
    Surface picture(header.size, header.color(0));
    // Runs past the width when a line has too many pixels, since only end_of_line sets it back;
    // put drops the surplus.
    int64_t x = 0;
    int y = 0;
    const auto put = [&](uint32_t index) {
        if (x < header.size.cx)
            picture.row(header.row_of(y))[x] = header.color(index);
        ++x;
    };
    // A read that fails further down leaves y inside the picture, so the next turn comes back here
    // and the failure is noticed.
    while (y < header.size.cy) {
        const std::string_view pair = in.take(2);
        if (in.failed())
            return std::nullopt;
        const int count = static_cast<uint8_t>(pair[0]);
        const int code = static_cast<uint8_t>(pair[1]);
        if (count > 0) {
            // One byte serves the whole run. At 4 bits its halves alternate: the bytes 05 12 put
            // 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(stored_value(pair.substr(1), i % (8 / header.depth), header.depth));
        } else if (code == end_of_line) {
            x = 0;
            ++y;
        } else if (code == end_of_picture) {
            break;
        } else if (code == jump) {
            x += in.number(1);
            y += static_cast<int>(in.number(1));
        } else {
            // Literal pixels are padded to 16 bits: 5 of them at 4 bits take (20 + 15) / 16 * 2 =
            // 4 bytes.
            const std::string_view literal = in.take((code * header.depth + 15) / 16 * 2);
            for (int i = 0; i < code && !in.failed(); ++i)
                put(stored_value(literal, i, header.depth));
        }
    }
    return picture;
}

// An icon's bitmap is stored at twice its height: the colours, and then a mask of one bit a pixel.
std::optional<Surface> read_icon_bitmap(std::string_view bytes)
{
    FieldReader in(bytes);
    std::optional<DibHeader> header = read_header(in);
    if (!header || header->compression != plain || header->size.cy < 2)
        return std::nullopt;
    header->size.cy /= 2;
    // The copy keeps the place where the colours start, so that they can be read a second time.
    FieldReader again = in;
    std::optional<Surface> picture = read_plain(in, *header);
    if (!picture)
        return std::nullopt;

    // read_plain makes the pixels opaque, so 32-bit rows are read again with their raw alpha. If
    // any of it is set, the mask is not needed; if all of it is zero, the mask decides.
    if (header->depth == 32) {
        Surface with_alpha(header->size);
        read_rows(again, *header, with_alpha, [](Pixel& pixel, uint32_t value) { pixel = value; });
        if (std::ranges::any_of(with_alpha.pixels(), [](Pixel pixel) { return (pixel & opaque_alpha) != 0; }))
            return with_alpha;
    }
    // From here row_bytes and stored_value work on the mask, whose first row is next in `in`. The
    // change has to wait until the colours are read.
    header->depth = 1;
    read_rows(in, *header, *picture, [](Pixel& pixel, uint32_t masked) {
        // Masked white would invert the screen, which black stands in for.
        if (masked)
            pixel = pixel == white_pixel ? black_pixel : clear_pixel;
    });
    return in.failed() ? std::nullopt : picture;
}

struct IconEntry {
    int width = 0;
    POINT hotspot; // of a cursor
    // A view into the bytes given to decode_ico, cut off at their end if the entry claims more.
    std::string_view bytes;
};

// Writes the lowest byte first and drops what lies above `size` bytes, which is how encode_bmp
// leaves out a pixel's alpha.
void append_number(std::string& bytes, std::size_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
}

} // namespace

std::optional<Surface> decode_bmp(std::string_view bytes)
{
    FieldReader in(bytes);
    std::size_t pixels_at = 0;
    if (bytes.starts_with("BM")) {
        in.take(bmp_file_header_size - 4);
        pixels_at = in.number(4);
    }
    const std::optional<DibHeader> header = read_header(in);
    if (!header || pixels_at > bytes.size())
        return std::nullopt;
    // The offset counts from the start of the file and may leave a gap behind the palette. Zero,
    // which is also the case for a bare DIB without "BM", means that the pixels follow at once.
    if (pixels_at != 0)
        in = FieldReader(bytes.substr(pixels_at));
    const bool coded = header->compression == run_length_4 || header->compression == run_length_8;
    return coded ? read_run_lengths(in, *header) : read_plain(in, *header);
}

std::optional<Surface> decode_ico(std::string_view bytes, POINT* hotspot)
{
    constexpr uint32_t icon_file = 1;
    constexpr uint32_t cursor_file = 2;
    constexpr int usual_width = 32;
    FieldReader in(bytes);
    const uint32_t reserved = in.number(2);
    const uint32_t kind = in.number(2);
    if (reserved != 0 || (kind != icon_file && kind != cursor_file))
        return std::nullopt;

    std::vector<IconEntry> entries;
    for (uint32_t count = in.number(2); count > 0; --count) {
        IconEntry entry;
        // A byte cannot hold 256, so 0 stands for it: (0 + 255) % 256 + 1 = 256, while 16 stays
        // 16.
        entry.width = static_cast<int>((in.number(1) + 255) % 256 + 1);
        in.take(3); // height, colours and a spare byte
        // Braces evaluate from left to right, so x is read before y.
        entry.hotspot = {static_cast<int>(in.number(2)), static_cast<int>(in.number(2))};
        const uint32_t size = in.number(4);
        const uint32_t offset = in.number(4);
        if (in.failed() || offset > bytes.size())
            return std::nullopt;
        entry.bytes = bytes.substr(offset, size);
        entries.push_back(entry);
    }
    if (entries.empty())
        return std::nullopt;

    // Of two images of one size the longer has more colours.
    const IconEntry best = std::ranges::min(entries, {}, [](const IconEntry& entry) {
        // The distance from the usual width counts first: widths 16 and 48 are both 16 away, and
        // then the longer image wins. ssize is signed, so its negative sorts as meant.
        return std::pair(std::abs(entry.width - usual_width), -std::ssize(entry.bytes));
    });
    if (hotspot)
        *hotspot = kind == cursor_file ? best.hotspot : POINT{};
    return best.bytes.starts_with(png_signature) ? decode_png(best.bytes) : read_icon_bitmap(best.bytes);
}

std::string encode_bmp(const Surface& picture)
{
    const DibHeader header{.size = picture.size(), .depth = 24};
    const std::size_t pixels_at = bmp_file_header_size + info_header_size;
    const std::size_t pixel_bytes = header.row_bytes() * picture.height();

    std::string bytes = "BM";
    append_number(bytes, pixels_at + pixel_bytes, 4);
    append_number(bytes, 0, 4);
    append_number(bytes, pixels_at, 4);
    append_number(bytes, info_header_size, 4);
    append_number(bytes, picture.width(), 4);
    append_number(bytes, picture.height(), 4);
    append_number(bytes, 1, 2); // planes
    append_number(bytes, header.depth, 2);
    append_number(bytes, plain, 4);
    append_number(bytes, pixel_bytes, 4);
    // Fills the remaining header fields, from the resolution on, with zeros.
    bytes.resize(pixels_at);
    for (int stored = 0; stored < picture.height(); ++stored) {
        for (Pixel pixel : std::span(picture.row(header.row_of(stored)), picture.width()))
            append_number(bytes, pixel, 3);
        // Pads the row with zeros: 3 pixels are 9 bytes and grow to 12.
        bytes.resize(pixels_at + header.row_bytes() * (stored + 1));
    }
    return bytes;
}

} // namespace kv
