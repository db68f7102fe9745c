// The relation between a DC's logical and device units: an offset and a scale on each axis.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/kernel/mul_div.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

class Axis {
public:
    int window_origin = 0;
    int window_extent = 1;
    int viewport_origin = 0;
    int viewport_extent = 1;

    int to_device(int64_t logical) const
    {
        return limited(scaled(logical - window_origin, viewport_extent, window_extent) + viewport_origin);
    }
    int to_logical(int64_t device) const
    {
        return limited(scaled(device - viewport_origin, window_extent, viewport_extent) + window_origin);
    }

    // These keep the sign of the length, whichever way the axis runs.
    int device_length(int64_t logical) const
    {
        return limited(scaled(logical, std::abs(viewport_extent), std::abs(window_extent)));
    }
    int logical_length(int64_t device) const
    {
        return limited(scaled(device, std::abs(window_extent), std::abs(viewport_extent)));
    }

    int direction() const { return (window_extent < 0) == (viewport_extent < 0) ? 1 : -1; }

private:
    // Coordinates stop here, so that the sums and differences made of them cannot overflow.
    static int limited(int64_t value)
    {
        constexpr int64_t farthest = 1 << 27;
        return static_cast<int>(std::clamp(value, -farthest, farthest));
    }

    static int64_t scaled(int64_t value, int numerator, int denominator)
    {
        return numerator == denominator ? value : MulDiv(limited(value), numerator, denominator);
    }
};

struct Mapping {
    int mode = MM_TEXT;
    Axis x;
    Axis y;

    POINT to_device(POINT point) const { return {x.to_device(point.x), y.to_device(point.y)}; }
    POINT to_logical(POINT point) const { return {x.to_logical(point.x), y.to_logical(point.y)}; }

    // Corner by corner, so the result may be upside down.
    RECT to_device(const RECT& rect) const
    {
        return {x.to_device(rect.left), y.to_device(rect.top), x.to_device(rect.right), y.to_device(rect.bottom)};
    }
    RECT to_logical(const RECT& rect) const
    {
        return {x.to_logical(rect.left), y.to_logical(rect.top), x.to_logical(rect.right), y.to_logical(rect.bottom)};
    }
    RECT to_device(int left, int top, int width, int height) const
    {
        return {x.to_device(left), y.to_device(top), x.to_device(int64_t{left} + width),
            y.to_device(int64_t{top} + height)};
    }
};

} // namespace kv
