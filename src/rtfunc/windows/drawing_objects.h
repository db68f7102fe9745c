// What a window or custom user object paints on itself: its lines and shapes, and the 3D borders
// around its controls.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

void fn_paint_drawing_objects(RtContext& run, const FnControlRecord& parent, HDC dc);
// Moves them all, as the parent scrolls.
void fn_scroll_drawing_objects(const FnEntry& parent, POINT distance);

void fn_draw_inner_edge(RtContext& run, const FnControlRecord& control);
// Has the parent repaint the strips that the control's 3D border takes.
void fn_invalidate_border(const FnControlRecord& control);

// For Show, Hide, Move and Resize. These repaint, and write the change to the object.
void fn_show_drawobj(const FnEntry& shape);
void fn_hide_drawobj(const FnEntry& shape);
void fn_move_drawobj(const FnEntry& shape, POINT place);
void fn_resize_drawobj(const FnEntry& shape, SIZE size);

} // namespace kv
