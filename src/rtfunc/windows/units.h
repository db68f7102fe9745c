// Layout units, in which objects hold places and sizes: 1/32 of the system font's width across and
// 1/64 of its height down. The font's cell is fixed, so a pixel is four units either way.
#pragma once

#include "platform/types.h"
#include "typedefs/system_types.h"

namespace kv {

// From pixels the result is one unit more than the exact value, as stored objects expect.
constexpr std::int16_t FN_CONVERTUNITS(int value, sys::UnitConversion kind)
{
    constexpr SIZE font_cell{8, 16};
    constexpr SIZE units_a_cell{32, 64};
    switch (kind) {
    case sys::UnitConversion::XPixelsToUnits:
        return static_cast<std::int16_t>(value * units_a_cell.cx / font_cell.cx + 1);
    case sys::UnitConversion::YPixelsToUnits:
        return static_cast<std::int16_t>(value * units_a_cell.cy / font_cell.cy + 1);
    case sys::UnitConversion::XUnitsToPixels:
        return static_cast<std::int16_t>(value * font_cell.cx / units_a_cell.cx);
    case sys::UnitConversion::YUnitsToPixels:
        return static_cast<std::int16_t>(value * font_cell.cy / units_a_cell.cy);
    }
    return 0;
}

constexpr std::int16_t x_to_units(int pixels)
{
    return FN_CONVERTUNITS(pixels, sys::UnitConversion::XPixelsToUnits);
}
constexpr std::int16_t y_to_units(int pixels)
{
    return FN_CONVERTUNITS(pixels, sys::UnitConversion::YPixelsToUnits);
}
constexpr int x_to_pixels(int units)
{
    return FN_CONVERTUNITS(units, sys::UnitConversion::XUnitsToPixels);
}
constexpr int y_to_pixels(int units)
{
    return FN_CONVERTUNITS(units, sys::UnitConversion::YUnitsToPixels);
}

} // namespace kv
