// GetDIBits and SetDIBits over the bitmap's own pixels. Reading to a palette costs a search of the
// table for each new colour, which a small cache keeps to once per colour of the picture.
#include "platform/gdi/dib_bits.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/raster_device.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <unordered_map>

namespace kv {
namespace {

// Copies rows between a bitmap and a caller's buffer, converting between Pixel and either palette
// indices or blue, green and red bytes. Both calls go the same way: check the header, let
// rows_reached cut the scan lines to the DIB, then walk the buffer line by line and ask Rows for
// the matching picture row. GetDIBits chooses the palette itself and writes it into the caller's
// info, while SetDIBits takes the caller's palette as it stands.
constexpr std::array<RGBQUAD, 16> standard_colors{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Depth 16 is refused, so the loops below have two cases: indices of up to 8 bits, and cells of 3
// or 4 bytes.
bool is_supported_depth(int depth)
{
    return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
}

int palette_size(int depth)
{
    return depth <= 8 ? 1 << depth : 0;
}

std::array<RGBQUAD, 256> standard_palette(int depth)
{
    std::array<RGBQUAD, 256> colors{};
    if (depth == 1) {
        colors[1] = {255, 255, 255};
        return colors;
    }
    // Depths 24 and 32 get these 16 as well, though their pixels do not refer to them.
    std::ranges::copy(standard_colors, colors.begin());
    if (depth == 8) {
        constexpr uint8_t levels[] = {0, 51, 102, 153, 204, 255};
        // The colour cube takes 16 to 231, at 16 + 36 * red + 6 * green + blue, counted in levels:
        // pure red is 16 + 36 * 5 = 196. The last 24 entries stay black.
        int index = 16;
        for (uint8_t red : levels) {
            for (uint8_t green : levels) {
                for (uint8_t blue : levels)
                    colors[index++] = {blue, green, red};
            }
        }
    }
    return colors;
}

Pixel pixel_of(const RGBQUAD& color)
{
    return to_pixel(RGB(color.rgbRed, color.rgbGreen, color.rgbBlue));
}

// Holds a reference to the table, which must outlive it and stay unchanged, since cached answers
// are not searched for again.
class NearestColor {
public:
    NearestColor(const std::array<RGBQUAD, 256>& colors, int count)
        : colors_(colors)
        , count_(count)
    {
    }

    uint8_t operator()(Pixel pixel)
    {
        // A new pixel gets 0 as a placeholder, so one lookup serves both the test and the store.
        const auto [place, is_new] = cache_.try_emplace(pixel, 0);
        if (is_new)
            place->second = search(to_colorref(pixel));
        return place->second;
    }

private:
    uint8_t search(COLORREF color) const
    {
        int best = 0;
        int best_distance = std::numeric_limits<int>::max();
        for (int index = 0; index < count_; ++index) {
            const RGBQUAD& entry = colors_[index];
            const int red = entry.rgbRed - GetRValue(color);
            const int green = entry.rgbGreen - GetGValue(color);
            const int blue = entry.rgbBlue - GetBValue(color);
            const int distance = red * red + green * green + blue * blue;
            // The strict comparison gives equal colours to the lowest index, so black is 0 and not
            // one of its repeats further up.
            if (distance < best_distance) {
                best = index;
                best_distance = distance;
            }
        }
        return static_cast<uint8_t>(best);
    }

    const std::array<RGBQUAD, 256>& colors_;
    int count_;
    std::unordered_map<Pixel, uint8_t> cache_;
};

// Which rows of the picture the call reaches. Scan lines count from the bottom of the DIB unless it is
// top-down, and the DIB lies on the picture's top left corner; a row that falls outside is skipped.
struct Rows {
    int first = 0;
    int count = 0;
    bool top_down = false;
    int height = 0;

    int picture_row(int line) const { return top_down ? first + line : height - 1 - (first + line); }
};

Rows rows_reached(const BITMAPINFOHEADER& header, int start_scan, int scan_count)
{
    const int height = std::abs(header.biHeight);
    // `first` is clamped before the count, so that the upper bound of the second clamp is not
    // negative. Of 10 rows, a start of 8 and a count of 5 leave 2; a start past the end leaves
    // none.
    const int first = std::clamp(start_scan, 0, height);
    return {first, std::clamp(scan_count, 0, height - first), header.biHeight < 0, height};
}

// The leftmost pixel has the highest bits: at depth 4, x = 3 is in byte 1 with a shift of (2 - 1 -
// 1) * 4 = 0. Other pixels in the byte are kept. The depth must be 1, 4 or 8.
void put_index(uint8_t* row, int x, int depth, uint8_t index)
{
    const int per_byte = 8 / depth;
    const int shift = (per_byte - 1 - x % per_byte) * depth;
    const auto mask = static_cast<uint8_t>(((1 << depth) - 1) << shift);
    uint8_t& byte = row[x / per_byte];
    byte = static_cast<uint8_t>((byte & ~mask) | (index << shift & mask));
}

// Reads back what put_index writes, with the same shift.
uint8_t get_index(const uint8_t* row, int x, int depth)
{
    const int per_byte = 8 / depth;
    const int shift = (per_byte - 1 - x % per_byte) * depth;
    return static_cast<uint8_t>(row[x / per_byte] >> shift & ((1 << depth) - 1));
}

} // namespace

int dib_row_bytes(int width, int depth)
{
    // A negative width counts as 0. Ten pixels of 1 bit take (10 + 31) / 32 * 4 = 4 bytes.
    return (std::max(width, 0) * depth + 31) / 32 * 4;
}

int GetDIBits(HDC, HBITMAP handle, int start_scan, int scan_count, void* bits, BITMAPINFO& info, unsigned)
{
    const Bitmap* bitmap = object_tables().bitmaps.find(handle);
    if (!bitmap)
        return 0;
    const Surface& picture = bitmap->pixels;
    BITMAPINFOHEADER& header = info.bmiHeader;
    // A depth of 0 asks only for a description of the bitmap. It has to be answered before the
    // check below, which refuses 0, and it leaves the palette and the bits alone.
    if (header.biBitCount == 0) {
        header = {.biWidth = picture.width(),
            .biHeight = picture.height(),
            .biBitCount = static_cast<uint16_t>(bitmap->monochrome ? 1 : 32),
            .biSizeImage = static_cast<uint32_t>(dib_row_bytes(picture.width(), bitmap->monochrome ? 1 : 32))
                * static_cast<uint32_t>(picture.height())};
        return picture.height();
    }
    const int depth = header.biBitCount;
    if (!is_supported_depth(depth) || header.biCompression != BI_RGB || header.biWidth < 0)
        return 0;
    // The caller's buffer is measured by its own header, so a size that it gives is kept.
    if (header.biWidth == 0 || header.biHeight == 0) {
        // One zero replaces both measures, but a negative height stays negative, so the caller
        // still chooses the row order.
        header.biWidth = picture.width();
        header.biHeight = header.biHeight < 0 ? -picture.height() : picture.height();
    }
    const int row_bytes = dib_row_bytes(header.biWidth, depth);
    header.biSizeImage = static_cast<uint32_t>(row_bytes) * static_cast<uint32_t>(std::abs(header.biHeight));
    header.biClrUsed = 0;
    // Replaces the caller's table before `nearest` is built on it, so the indices written belong
    // to the palette that the caller gets back.
    info.bmiColors = standard_palette(depth);
    // By now the header and palette are filled in, so a call without a buffer learns from
    // biSizeImage how much to allocate for the next one.
    if (!bits)
        return std::abs(header.biHeight);

    const Rows rows = rows_reached(header, start_scan, scan_count);
    const int width = std::min(header.biWidth, picture.width());
    NearestColor nearest(info.bmiColors, palette_size(depth));
    auto* out = static_cast<uint8_t*>(bits);
    for (int line = 0; line < rows.count; ++line) {
        uint8_t* row = out + static_cast<std::ptrdiff_t>(line) * row_bytes;
        // Clears the padding, the fourth byte of 32-bit cells and whatever lies outside the
        // picture, where index 0 is black. put_index then has only its own bits to set.
        std::fill_n(row, row_bytes, uint8_t{0});
        const int y = rows.picture_row(line);
        if (y >= picture.height())
            continue;
        const Pixel* source = picture.row(y);
        for (int x = 0; x < width; ++x) {
            if (depth <= 8) {
                put_index(row, x, depth, nearest(source[x]));
                continue;
            }
            const COLORREF color = to_colorref(source[x]);
            uint8_t* cell = row + x * (depth / 8);
            cell[0] = GetBValue(color);
            cell[1] = GetGValue(color);
            cell[2] = GetRValue(color);
        }
    }
    // Lines that fell outside the picture are counted too.
    return rows.count;
}

int SetDIBits(HDC, HBITMAP handle, int start_scan, int scan_count, const void* bits, const BITMAPINFO& info, unsigned)
{
    Bitmap* bitmap = object_tables().bitmaps.find(handle);
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const int depth = header.biBitCount;
    if (!bitmap || !bits || !is_supported_depth(depth) || header.biCompression != BI_RGB || header.biWidth < 0)
        return 0;
    Surface& picture = bitmap->pixels;
    const Rows rows = rows_reached(header, start_scan, scan_count);
    const int width = std::min(header.biWidth, picture.width());
    const int row_bytes = dib_row_bytes(header.biWidth, depth);
    const auto* in = static_cast<const uint8_t*>(bits);
    for (int line = 0; line < rows.count; ++line) {
        const uint8_t* row = in + static_cast<std::ptrdiff_t>(line) * row_bytes;
        const int y = rows.picture_row(line);
        if (y >= picture.height())
            continue;
        Pixel* target = picture.row(y);
        for (int x = 0; x < width; ++x) {
            if (depth <= 8) {
                target[x] = pixel_of(info.bmiColors[get_index(row, x, depth)]);
                continue;
            }
            const uint8_t* cell = row + x * (depth / 8);
            target[x] = to_pixel(RGB(cell[2], cell[1], cell[0]));
        }
        // The converted row is reduced to black and white by the sum of its channels: (200, 200,
        // 0) makes 400, which is at least 384, and turns white, while pure red makes 255 and turns
        // black. Pixels to the right of `width` are left as they were.
        if (bitmap->monochrome) {
            std::ranges::transform(std::span(target, width), target, [](Pixel pixel) {
                const COLORREF color = to_colorref(pixel);
                return GetRValue(color) + GetGValue(color) + GetBValue(color) >= 3 * 128 ? white_pixel : black_pixel;
            });
        }
    }
    return rows.count;
}

} // namespace kv
