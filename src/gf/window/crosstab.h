// Crosstabs: the style, and the objects that show one in a child Gridform (GfObjectState::crosstab_window).
#pragma once

#include "gf/window/paint.h"

namespace kv {

// The crosstab style: fills the primary buffer with the cross table of the rows of `source`, a windowless instance
// whose columns the crosstab's expressions name. Unless the columns are static, new column values add columns.
void gf_build_crosstab_data(GfInstance& instance, GfInstance& source);

// For the painter: the source of a crosstab Gridform whose columns are those that the present rows give.
// Nothing without a crosstab that is the whole presentation, without rows, or when one of its lists is empty.
GfText GFCROSSTABDEF(GfInstance& instance);

// Called when a placed crosstab is painted.
void gf_show_crosstab_child(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect);
void gf_destroy_crosstab_windows(GfInstance& instance);

// The Gridform window that shows a placed crosstab; none until it was painted.
inline HWND gf_crosstab_window(const GfObject& object)
{
    return object.state ? object.state->crosstab_window : HWND{};
}

} // namespace kv
