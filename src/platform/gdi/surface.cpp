// Filling, copying and resizing pixels in memory.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace kv {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

SIZE at_least_empty(SIZE size)
{
    return {std::max(size.cx, 0), std::max(size.cy, 0)};
}

std::size_t pixel_count(SIZE size)
{
    return static_cast<std::size_t>(size.cx) * size.cy;
}

} // namespace

void* allocate_pixels(std::size_t bytes)
{
    if (bytes < huge_page)
        return ::operator new(bytes);
    void* const pixels = ::operator new(bytes, std::align_val_t{huge_page});
    // Only whole huge pages, so that no more memory is used than was asked for.
    madvise(pixels, bytes / huge_page * huge_page, MADV_HUGEPAGE);
    return pixels;
}

void free_pixels(void* pixels, std::size_t bytes)
{
    if (bytes < huge_page)
        ::operator delete(pixels);
    else
        ::operator delete(pixels, std::align_val_t{huge_page});
}

// The pixels are written once, as they are made: a large picture's memory is new to the process, and
// each page of it costs a fault when first touched.
Surface::Surface(SIZE size, Pixel fill)
    : size_(at_least_empty(size))
    , pixels_(pixel_count(size_), fill)
{
}

void Surface::fill(const RECT& area, Pixel pixel)
{
    const RECT part = area.intersected(bounds());
    if (part.empty())
        return;
    Pixel* first = row(part.top) + part.left;
    std::fill_n(first, part.width(), pixel);
    for (int y = part.top + 1; y < part.bottom; ++y)
        std::memcpy(row(y) + part.left, first, part.width() * sizeof(Pixel));
}

void Surface::copy_from(const Surface& source, const RECT& from, POINT to)
{
    const POINT shift = to - from.origin();
    const RECT part = from.intersected(source.bounds()).moved(shift.x, shift.y).intersected(bounds());
    for (int i = 0; i < part.height(); ++i) {
        const int y = shift.y > 0 ? part.bottom - 1 - i : part.top + i;
        std::memmove(row(y) + part.left, source.row(y - shift.y) + part.left - shift.x, part.width() * sizeof(Pixel));
    }
}

void Surface::resize(SIZE size, Pixel fill)
{
    if (size == size_)
        return;
    Surface resized(size, fill);
    resized.copy_from(*this, bounds(), {});
    *this = std::move(resized);
}

void Surface::reset(SIZE size, Pixel fill)
{
    size_ = at_least_empty(size);
    pixels_.assign(pixel_count(size_), fill);
}

} // namespace kv
