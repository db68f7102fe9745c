// Reads the palette indexes of a bitmap file, which the general decoder turns into colours.
#include "print/silhouette.h"

#include "platform/gdi/picture.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Turns a bitmap file into a black and white surface by working on palette indexes without looking
// at the colours. Header fields are read through one of two layouts, chosen by the header's size,
// and everything is checked before pixels are touched. The indexes are first unpacked into the
// surface, then replaced in place, because the background may depend on counting them all.
struct Field {
    std::size_t offset;
    std::size_t size;
};

// Offsets count from the start of the file, not of the header.
struct HeaderLayout {
    Field width;
    Field height;
    Field bits;
    Field compression;
};

constexpr Field pixel_offset_field{10, 4};
constexpr Field header_size_field{14, 4};
constexpr int core_header_size = 12;
// The short header has no compression field. Its empty Field has size 0, so read gives 0, which
// passes as uncompressed.
constexpr HeaderLayout core_header{{18, 2}, {20, 2}, {24, 2}, {}};
constexpr HeaderLayout info_header{{18, 4}, {22, 4}, {28, 2}, {30, 4}};

// 0 beyond the end of the file.
int64_t read(std::string_view file, Field field)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < field.size && field.offset + i < file.size(); ++i)
        value |= uint32_t{static_cast<uint8_t>(file[field.offset + i])} << 8 * i;
    // Bytes are little-endian. The cast makes a four-byte field signed, so FF FF FF FF reads as
    // -1, while two-byte fields stay positive.
    return static_cast<int32_t>(value);
}

unsigned index_at(std::string_view row, int x, int bits)
{
    const int first_bit = x * bits;
    // The leftmost pixel is in the highest bits. With 4 bits, x = 3 starts at bit 12: byte 1,
    // shifted by 0, the low half.
    return static_cast<uint8_t>(row[first_bit / 8]) >> (8 - bits - first_bit % 8) & ((1U << bits) - 1);
}

// The lowest of equally frequent ones.
Pixel most_frequent(std::span<const Pixel> indexes)
{
    std::array<int, 256> counts{};
    for (Pixel index : indexes)
        ++counts[index];
    return static_cast<Pixel>(std::ranges::max_element(counts) - counts.begin());
}

} // namespace

std::optional<Surface> decode_silhouette(std::string_view file)
{
    const HeaderLayout& header = read(file, header_size_field) == core_header_size ? core_header : info_header;
    const int bits = static_cast<int>(read(file, header.bits));
    if (!file.starts_with("BM") || (bits != 1 && bits != 4 && bits != 8) || read(file, header.compression) != 0)
        return std::nullopt;

    const int64_t width = read(file, header.width);
    const int64_t height = std::abs(read(file, header.height));
    // The product is taken in 64 bits, where two 32-bit sizes cannot overflow, and is limited
    // before the surface is allocated.
    if (width <= 0 || height == 0 || width * height > max_picture_pixels)
        return std::nullopt;
    // Rows are padded to four bytes: 10 pixels of 4 bits need 5 bytes and occupy 8.
    const int64_t row_length = (width * bits + 31) / 32 * 4;
    const int64_t first_row = read(file, pixel_offset_field);
    // Once all rows are known to lie within the file, the loops below need no bounds checks.
    if (first_row < 0 || first_row + row_length * height > std::ssize(file))
        return std::nullopt;

    // A negative height marks rows stored from the top; otherwise the last stored row is the top
    // one.
    const bool top_down = read(file, header.height) < 0;
    Surface picture({static_cast<int>(width), static_cast<int>(height)});
    for (int y = 0; y < height; ++y) {
        const std::string_view row = file.substr(first_row + row_length * (top_down ? y : height - 1 - y));
        for (int x = 0; x < width; ++x)
            picture.row(y)[x] = index_at(row, x, bits);
    }

    const Pixel background = bits == 1 ? 1 : most_frequent(picture.pixels());
    for (Pixel& pixel : picture.pixels())
        pixel = pixel == background ? white_pixel : black_pixel;
    return picture;
}

} // namespace kv
