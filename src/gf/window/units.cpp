// Unit conversions. Every product is taken before its division, and every division truncates.
#include "gf/window/units.h"

#include "gf/data/window_state.h"
#include "platform/gdi/dc.h"

#include <algorithm>

namespace kv {
namespace {

// Converts lengths between the definition's units and device pixels. Going to pixels, the unit and
// resolution are applied first, then the instance's zoom and the preview's; the way back converts
// to units first and then divides by the same two zooms.
constexpr int64_t full_size = 100;
constexpr int64_t thousandths_per_inch = 1000;
constexpr int64_t metric_thousandths_per_inch = 2540;

// A character of the system font is 8 by 16 pixels and 32 by 64 units.
constexpr int64_t character_units_per_pixel = 4;

// The printer's resolution counts only while printing and when it is positive. The member pointer
// selects the axis.
int64_t device_dpi(const GfInstance& instance, int GfWindowState::* dpi)
{
    const GfWindowState* view = instance.view.get();
    return view && view->printing && view->*dpi > 0 ? view->*dpi : screen_dpi;
}

// Zero means no preview zoom; the loops over the zooms skip it.
int64_t preview_zoom(const GfInstance& instance)
{
    return gf_in_preview(instance) ? instance.view->preview_zoom : 0;
}

int64_t to_pixels(GfUnits units, int64_t value, int64_t dpi)
{
    // For positive values a half goes down: with 1000 per inch, a product of 1500 gives 1999 /
    // 1000 = 1, and 1501 gives 2.
    const auto nearest = [&](int64_t per_inch) { return (value * dpi + per_inch / 2 - 1) / per_inch; };
    switch (units) {
    case GfUnits::Pixels:
        return value * dpi / screen_dpi;
    case GfUnits::Inches:
        return nearest(thousandths_per_inch);
    case GfUnits::Centimetres:
        return nearest(metric_thousandths_per_inch);
    default:
        // The remainder of the first division is lost, so 35 units are 8 pixels at screen
        // resolution.
        return value / character_units_per_pixel * dpi / screen_dpi;
    }
}

int64_t to_units(GfUnits units, int64_t pixels, int64_t dpi)
{
    switch (units) {
    case GfUnits::Pixels:
        return pixels * screen_dpi / dpi;
    case GfUnits::Inches:
        return pixels * thousandths_per_inch / dpi;
    case GfUnits::Centimetres:
        return pixels * metric_thousandths_per_inch / dpi;
    default:
        // At screen resolution 8 pixels become 33 units, which convert back to 8.
        return (pixels * character_units_per_pixel + 1) * screen_dpi / dpi;
    }
}

int64_t unzoomed(const GfInstance& instance, int64_t value)
{
    for (const int64_t zoom : {int64_t{instance.zoom}, preview_zoom(instance)}) {
        if (zoom > 0)
            value = value * full_size / zoom;
    }
    return value;
}

} // namespace

int64_t gf_zoomed(const GfInstance& instance, int64_t pixels)
{
    // Each zoom truncates on its own: 101 pixels at 50 and then 50 percent become 50, then 25. The
    // way back gives 100, not 101.
    for (const int64_t zoom : {int64_t{instance.zoom}, preview_zoom(instance)}) {
        if (zoom > 0)
            pixels = pixels * zoom / full_size;
    }
    return pixels;
}

int64_t gf_units_to_pixels_x(const GfInstance& instance, int64_t units)
{
    return gf_zoomed(instance, to_pixels(instance.units, units, device_dpi(instance, &GfWindowState::dpi_x)));
}

int64_t gf_units_to_pixels_y(const GfInstance& instance, int64_t units)
{
    return gf_zoomed(instance, to_pixels(instance.units, units, device_dpi(instance, &GfWindowState::dpi_y)));
}

int64_t gf_pixels_to_units_x(const GfInstance& instance, int64_t pixels)
{
    // Dividing the units instead of the pixels keeps more detail. In thousandths of an inch at 100
    // dpi and a zoom of 200, 3 pixels give 30 and then 15; halving the pixels first would give 10.
    return unzoomed(instance, to_units(instance.units, pixels, device_dpi(instance, &GfWindowState::dpi_x)));
}

int64_t gf_full_size_pixels_to_units_x(const GfInstance& instance, int64_t pixels)
{
    return to_units(instance.units, pixels, device_dpi(instance, &GfWindowState::dpi_x));
}

int64_t gf_pixels_to_units_y(const GfInstance& instance, int64_t pixels)
{
    return unzoomed(instance, to_units(instance.units, pixels, device_dpi(instance, &GfWindowState::dpi_y)));
}

int gf_clamp_pixels(int64_t pixels)
{
    constexpr int64_t limit = 1 << 22; // cairo's coordinates have 24 bits
    // Limited while still 64 bits wide, so that the narrowing cannot wrap: 5000000 becomes
    // 4194304.
    return static_cast<int>(std::clamp(pixels, -limit, limit));
}

} // namespace kv
