// A rectangle of pixels in memory: a window's retained picture, a bitmap or an icon.
#pragma once

#include "platform/types.h"

#include <span>
#include <string>

namespace kv {

// 0xAARRGGBB. Only icons and decoded pictures are ever less than opaque, and are not premultiplied.
using Pixel = uint32_t;

inline constexpr Pixel opaque_alpha = 0xFF000000;
inline constexpr Pixel black_pixel = 0xFF000000;
inline constexpr Pixel white_pixel = 0xFFFFFFFF;
inline constexpr Pixel clear_pixel = 0;

constexpr Pixel to_pixel(COLORREF color)
{
    return opaque_alpha | RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

constexpr COLORREF to_colorref(Pixel pixel)
{
    return RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
}

// Memory for pixels. A picture the size of a window is a few megabytes that are new to the process, and
// faulting them in a page of 4 KB at a time costs milliseconds; so such a picture is laid on 2 MB pages
// where the system offers them, which fault in as one.
void* allocate_pixels(std::size_t bytes);
void free_pixels(void* pixels, std::size_t bytes);

// Rows run from the top and follow each other without a gap.
class Surface {
public:
    Surface() = default;
    explicit Surface(SIZE size, Pixel fill = black_pixel);
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    int width() const { return size_.cx; }
    int height() const { return size_.cy; }
    SIZE size() const { return size_; }
    RECT bounds() const { return RECT::at({}, size_); }

    std::span<Pixel> pixels() { return {pixels_, count()}; }
    std::span<const Pixel> pixels() const { return {pixels_, count()}; }
    Pixel* row(int y) { return pixels_ + static_cast<std::size_t>(y) * size_.cx; }
    const Pixel* row(int y) const { return pixels_ + static_cast<std::size_t>(y) * size_.cx; }

    // These clip to the surfaces. A copy may overlap itself.
    void fill(const RECT& area, Pixel pixel);
    void copy_from(const Surface& source, const RECT& from, POINT to);
    // Keeps the pixels that both sizes share.
    void resize(SIZE size, Pixel fill = black_pixel);
    // Takes another size, all of one colour, in the memory that it holds already when that is enough.
    void reset(SIZE size, Pixel fill = black_pixel);

private:
    std::size_t count() const { return static_cast<std::size_t>(size_.cx) * size_.cy; }
    void release();

    SIZE size_;
    // The pixels are plain numbers: they are only ever written whole, never constructed one by one.
    Pixel* pixels_ = nullptr;
    std::size_t capacity_ = 0; // pixels
};

// The bytes of a PNG file.
std::string encode_png(const Surface& surface);

} // namespace kv
