// The colours of a graph's elements, and the palette that automatic colours come from.
#pragma once

#include "bgraph/graph_types.h"

namespace kv {

inline constexpr int bgr_palette_size = 14;

// Keeps the flags, so a system colour stays one and follows later changes.
BgrColor bgr_resolve_color(BgrColor color);
// Resolved, and without the flags.
COLORREF bgr_rgb(BgrColor color);
// At half the intensity.
BgrColor bgr_shade_of(BgrColor color);
// The palette repeats; a negative index is black.
BgrColor bgr_pie_colour(int index);

enum class BgrColorRole { main, background, shade };

struct BgrColorSet {
    BgrColor color = 0x000000;
    BgrColor background = 0xFFFFFF;
    BgrColor shade = 0x7F7F7F;
    int fill = bgr_solid_fill;

    // Resolved.
    BgrColor get(BgrColorRole role) const;
    // These answer bgr_done or bgr_unchanged.
    int assign(BgrColorRole role, BgrColor value);
    int assign_fill(int value);
};

} // namespace kv
