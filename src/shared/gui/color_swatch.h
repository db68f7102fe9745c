// How a stored colour value looks wherever one is picked: in the colour lists, the colour menus and the colour
// bar. The low 24 bits are an RGB value and the high byte holds at most one flag. A special colour carries a
// label, so that transparent, which has no colour of its own, passes neither for white nor for black.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string_view>

namespace kv {

enum class SwatchLabel : std::uint8_t {
    full,  // "Transparent", as in a list
    short_ // "t", as in a menu or on a bar
};

// The label of a colour value's flag; empty for a plain colour.
std::string_view shr_color_label(std::uint32_t value, SwatchLabel kind);

enum class SwatchLabelAt : std::uint8_t {
    left_edge, // inside the left edge, as in a list or menu
    middle     // alone in a small swatch, where the edge would cut it
};

// Fills the rectangle with the colour, white for transparent, and writes its label inside it.
void SHR_DRAW_COLOR_SWATCH(
    HDC dc, const RECT& swatch, std::uint32_t value, SwatchLabel kind, SwatchLabelAt at = SwatchLabelAt::left_edge);

} // namespace kv
