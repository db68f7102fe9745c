// Regions over cairo's banded rectangles, and the table of region handles.
#include "platform/gdi/region.h"

#include "platform/gdi/shape.h"
#include "platform/kernel/handle_table.h"

#include "platform/gdi/drawing_calls.h"
#include <algorithm>

namespace kv {
namespace {

// Wide enough for anything that is drawn, and narrow enough that a width never overflows.
constexpr RECT representable{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
// A curved region costs a rectangle a row, so it is cut to 16-bit coordinates.
constexpr RECT curved_limit{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

cairo_rectangle_int_t to_cairo(const RECT& rect)
{
    // With both edges within 2^29 of zero, a width is at most 2^30 and fits an int.
    const RECT sound = rect.intersected(representable);
    return {sound.left, sound.top, sound.width(), sound.height()};
}

RECT from_cairo(const cairo_rectangle_int_t& rect)
{
    return RECT::at({rect.x, rect.y}, {rect.width, rect.height});
}

// Built on first use, so it is ready even for calls made during static initialisation.
HandleTable<HRGN, Region>& regions()
{
    static HandleTable<HRGN, Region> table;
    return table;
}

} // namespace

Region::Region()
    : region_(cairo_region_create())
{
}

Region::Region(const RECT& rect)
{
    const cairo_rectangle_int_t converted = to_cairo(rect);
    region_ = cairo_region_create_rectangle(&converted);
}

Region::Region(std::span<const RECT> rects)
{
    std::vector<cairo_rectangle_int_t> converted;
    for (const RECT& rect : rects) {
        if (!rect.empty())
            converted.push_back(to_cairo(rect));
    }
    region_ = cairo_region_create_rectangles(converted.data(), static_cast<int>(converted.size()));
}

Region::Region(const Region& other)
    : region_(cairo_region_copy(other.region_))
{
}

// Starts as a valid empty region and swaps, so the moved-from object still holds a region it can
// use and destroy.
Region::Region(Region&& other) noexcept
    : Region()
{
    std::swap(region_, other.region_);
}

// The parameter is already a copy or a moved value. Swapping therefore handles self-assignment,
// and the old region is destroyed with the parameter.
Region& Region::operator=(Region other) noexcept
{
    std::swap(region_, other.region_);
    return *this;
}

Region::~Region()
{
    cairo_region_destroy(region_);
}

bool Region::operator==(const Region& other) const
{
    // Two empty regions count as equal whatever extents cairo keeps for them.
    return (empty() && other.empty()) || cairo_region_equal(region_, other.region_);
}

bool Region::empty() const
{
    return cairo_region_is_empty(region_);
}

RECT Region::bounds() const
{
    cairo_rectangle_int_t extents{};
    cairo_region_get_extents(region_, &extents);
    // An empty region gives RECT{}, not a zero-sized rectangle at some leftover position.
    return empty() ? RECT{} : from_cairo(extents);
}

bool Region::contains(POINT point) const
{
    return cairo_region_contains_point(region_, point.x, point.y);
}

bool Region::intersects(const RECT& rect) const
{
    const cairo_rectangle_int_t converted = to_cairo(rect);
    // Partly and wholly covered rectangles both count; only one that shares no pixel with the
    // region does not. An empty rectangle never intersects.
    return !rect.empty() && cairo_region_contains_rectangle(region_, &converted) != CAIRO_REGION_OVERLAP_OUT;
}

std::vector<RECT> Region::rects() const
{
    std::vector<RECT> result(cairo_region_num_rectangles(region_));
    for (std::size_t i = 0; i < result.size(); ++i) {
        cairo_rectangle_int_t rect{};
        cairo_region_get_rectangle(region_, static_cast<int>(i), &rect);
        result[i] = from_cairo(rect);
    }
    return result;
}

Region& Region::unite(const Region& other)
{
    cairo_region_union(region_, other.region_);
    return *this;
}

Region& Region::intersect(const Region& other)
{
    cairo_region_intersect(region_, other.region_);
    return *this;
}

Region& Region::subtract(const Region& other)
{
    cairo_region_subtract(region_, other.region_);
    return *this;
}

Region& Region::exclusive_or(const Region& other)
{
    cairo_region_xor(region_, other.region_);
    return *this;
}

Region& Region::offset(int dx, int dy)
{
    cairo_region_translate(region_, dx, dy);
    return *this;
}

HRGN create_region(Region region)
{
    return regions().add(std::make_shared<Region>(std::move(region)));
}

// The table keeps ownership. Callers change the region in place through this pointer, and the
// handle then shows the change.
Region* find_region(HRGN region)
{
    return regions().find(region);
}

int region_kind(const Region& region)
{
    if (region.empty())
        return NULLREGION;
    // A region is simple when it fills its own bounding box. Two squares that touch only at a
    // corner have a box larger than themselves, so they are complex.
    return region == Region(region.bounds()) ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return CreateRectRgnIndirect({left, top, right, bottom});
}

HRGN CreateRectRgnIndirect(const RECT& rect)
{
    // Corners may come in either order: {10, 20, 0, 5} becomes {0, 5, 10, 20}.
    return create_region(normalized(rect));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const RECT box = normalized({left, top, right, bottom});
    // Rounding corners as large as the box itself leaves no straight sides, which makes the
    // ellipse.
    return create_region(box_region(box, box.size(), curved_limit));
}

HRGN CreatePolygonRgn(std::span<const POINT> points, int fill_mode)
{
    // Any mode but WINDING fills alternately.
    return create_region(polygon_region(points, fill_mode == WINDING, curved_limit));
}

bool DeleteObject(HRGN region)
{
    return regions().remove(region) != nullptr;
}

void SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    // Assigns to the region behind the handle, so the handle stays the same. A stale handle is
    // ignored.
    if (Region* region = find_region(handle))
        *region = normalized({left, top, right, bottom});
}

int CombineRgn(HRGN result, HRGN first, HRGN second, int mode)
{
    Region* target = find_region(result);
    const Region* a = find_region(first);
    const Region* b = find_region(second);
    // The second operand may be missing only for RGN_COPY, the one mode that does not read it. On
    // an error the result region keeps its old pixels.
    if (!target || !a || (!b && mode != RGN_COPY))
        return RGN_ERROR;

    // Works on a copy because `result` may be the same handle as `first` or `second`, which must
    // be read before it is overwritten. RGN_COPY matches no branch below and leaves the copy as it
    // is.
    Region combined = *a;
    if (mode == RGN_AND)
        combined.intersect(*b);
    else if (mode == RGN_OR)
        combined.unite(*b);
    else if (mode == RGN_XOR)
        combined.exclusive_or(*b);
    else if (mode == RGN_DIFF)
        combined.subtract(*b);
    *target = std::move(combined);
    return region_kind(*target);
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    Region* region = find_region(handle);
    return region ? region_kind(region->offset(dx, dy)) : RGN_ERROR;
}

int GetRgnBox(HRGN handle, RECT& bounds)
{
    const Region* region = find_region(handle);
    // The caller's rectangle is written even for a stale handle, as RECT{}.
    bounds = region ? region->bounds() : RECT{};
    return region ? region_kind(*region) : RGN_ERROR;
}

bool PtInRegion(HRGN handle, int x, int y)
{
    const Region* region = find_region(handle);
    return region && region->contains({x, y});
}

bool RectInRegion(HRGN handle, const RECT& rect)
{
    const Region* region = find_region(handle);
    // Without normalizing, a rectangle with swapped corners would count as empty and never be
    // found inside.
    return region && region->intersects(normalized(rect));
}

} // namespace kv
