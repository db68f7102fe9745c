// What a window keeps of its grid columns. Shared by their layout, their lines and the mouse.
#pragma once

#include "gf/window/grid.h"

namespace kv {

struct GfGridColumn {
    GfObjectRef leader;               // a column or computed field of the detail band
    std::vector<GfObjectRef> objects; // the leader first, then all that stand above and below it
};

struct GfGridColumns {
    std::vector<GfGridColumn> entries; // from the left
    // Texts that lie in no column, between two or behind the last, as the heading of a column that left the SELECT:
    // hidden, so as not to be drawn over another column's, until a column is there again.
    std::vector<GfObjectRef> outside;

    int hit_column = -1;       // under the mouse in the header
    bool moving = false;       // the mouse is inside that column, not on its border
    int drop_target = 0;       // the column before which it would go
    std::optional<int> mark_x; // of the line that a drag drew last

    int count() const { return static_cast<int>(entries.size()); }
};

// In pixels from the definition's left edge.
struct GfGridSpan {
    GfPixels left = 0;
    GfPixels width = 0;

    GfPixels right() const { return left + width; }
};

// One for each entry; none before the columns are built.
std::vector<GfGridSpan> gf_grid_spans(GfInstance& instance);

bool gf_grid_lines_shown(const GfInstance& instance);

// Widens or narrows a column, and shifts those behind it.
void gf_resize_grid_column(GfInstance& instance, int index, GfPixels delta);

} // namespace kv
