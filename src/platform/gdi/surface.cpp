// Filling, copying and resizing pixels in memory.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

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

// Writes one colour over many pixels: a run of them, then copies of that run, which the C library
// makes as fast as memory allows whatever the build.
void fill_pixels(Pixel* first, std::size_t count, Pixel pixel)
{
    constexpr std::size_t run = 1024;
    const std::size_t head = std::min(count, run);
    std::fill_n(first, head, pixel);
    for (std::size_t done = head; done < count; done += run)
        std::memcpy(first + done, first, std::min(run, count - done) * sizeof(Pixel));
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
    , capacity_(pixel_count(size_))
{
    if (capacity_ == 0)
        return;
    pixels_ = static_cast<Pixel*>(allocate_pixels(capacity_ * sizeof(Pixel)));
    fill_pixels(pixels_, capacity_, fill);
}

Surface::Surface(const Surface& other)
    : size_(other.size_)
    , capacity_(other.count())
{
    if (capacity_ == 0)
        return;
    pixels_ = static_cast<Pixel*>(allocate_pixels(capacity_ * sizeof(Pixel)));
    std::memcpy(pixels_, other.pixels_, capacity_ * sizeof(Pixel));
}

Surface::Surface(Surface&& other) noexcept
    : size_(std::exchange(other.size_, {}))
    , pixels_(std::exchange(other.pixels_, nullptr))
    , capacity_(std::exchange(other.capacity_, 0))
{
}

Surface& Surface::operator=(const Surface& other)
{
    if (this != &other)
        *this = Surface(other);
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        release();
        size_ = std::exchange(other.size_, {});
        pixels_ = std::exchange(other.pixels_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

Surface::~Surface()
{
    release();
}

void Surface::release()
{
    if (pixels_)
        free_pixels(pixels_, capacity_ * sizeof(Pixel));
    pixels_ = nullptr;
    capacity_ = 0;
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
    size = at_least_empty(size);
    if (pixel_count(size) > capacity_) {
        *this = Surface(size, fill);
        return;
    }
    size_ = size;
    if (pixels_)
        fill_pixels(pixels_, count(), fill);
}

} // namespace kv
