// Crosstabs: the style, and the objects that show one in a child Gridform (GfObjectState::crosstab_window).
#pragma once

#include "gf/window/paint.h"

namespace kv {

// Called when a placed crosstab is painted.
void gf_show_crosstab_child(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect);
void gf_destroy_crosstab_windows(GfInstance& instance);

// The Gridform window that shows a placed crosstab; none until it was painted.
inline HWND gf_crosstab_window(const GfObject& object)
{
    return object.state ? object.state->crosstab_window : HWND{};
}

} // namespace kv
