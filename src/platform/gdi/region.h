// A set of pixels, as a value and behind a handle.
#pragma once

#include "platform/types.h"

#include <span>
#include <vector>

struct _cairo_region;

namespace kv {

class Region {
public:
    Region();
    Region(const RECT& rect);
    // The rectangles may overlap.
    explicit Region(std::span<const RECT> rects);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region other) noexcept;
    ~Region();

    bool operator==(const Region& other) const;
    bool empty() const;
    RECT bounds() const;
    bool contains(POINT point) const;
    bool intersects(const RECT& rect) const;
    // Disjoint, from top to bottom and left to right.
    std::vector<RECT> rects() const;

    Region& unite(const Region& other);
    Region& intersect(const Region& other);
    Region& subtract(const Region& other);
    Region& exclusive_or(const Region& other);
    Region& offset(int dx, int dy);

private:
    _cairo_region* region_;
};

// What a region turned out to be.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

HRGN create_region(Region region);
// Null for a stale handle.
Region* find_region(HRGN region);
int region_kind(const Region& region);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT& rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(std::span<const POINT> points, int fill_mode);
bool DeleteObject(HRGN region);

void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN result, HRGN first, HRGN second, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT& bounds);
bool PtInRegion(HRGN region, int x, int y);
bool RectInRegion(HRGN region, const RECT& rect);

} // namespace kv
