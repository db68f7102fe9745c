// What a window or custom user object paints on itself: its lines and shapes, and the 3D borders
// around its controls. The exported routines work from the record alone.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

void fn_paint_drawing_objects(RtContext& run, const FnControlRecord& parent, HDC dc);
// A group box covers its parent, so it paints again the borders of the controls that lie on it.
void fn_paint_borders_on(const FnControlRecord& group_box, HDC dc);
// Moves them all, as the parent scrolls.
void fn_scroll_drawing_objects(const FnEntry& parent, POINT distance);

void FN_DRAWLINE(const FnControlRecord& line, HDC dc);
// Also an oval or a round rectangle.
void FN_DRAWRECTANGLE(const FnControlRecord& shape, HDC dc);
// The inner edge, and the border in the parent's DC.
void FN_DRAW3DBORDER(RtContext& run, const FnControlRecord& control, HWND parent, HDC dc);

// Covers two sides of the control's black frame, so that its 3D border looks of a piece.
void fn_draw_inner_edge(RtContext& run, const FnControlRecord& control);
// Has the parent repaint the strips around a control where any 3D border or shadow would lie.
void fn_invalidate_control_shadow(const FnControlRecord& control, bool update);
// The same, later, and only for a control that has one.
void fn_invalidate_border(const FnControlRecord& control);

// All the pixels that a drawing object may touch.
RECT fn_drawobj_area(ObTypeWord system_class, const FnControlAttributes& shape);
void fn_invalidate_drawobj(const FnControlRecord& shape);

// For Show, Hide, Move and Resize. These repaint, and write the change to the object. Of a line,
// the place is its beginning and the size its end.
void fn_show_drawobj(const FnEntry& shape);
void fn_hide_drawobj(const FnEntry& shape);
void fn_move_drawobj(const FnEntry& shape, POINT place);
void fn_resize_drawobj(const FnEntry& shape, SIZE size);

// Lines through the points, one pixel wide, without the last pixel.
void fn_draw_polyline(HDC dc, int system_color, std::initializer_list<POINT> points);

} // namespace kv
