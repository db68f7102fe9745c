// The painting surface: the window that stands for the client area of the painted window or user
// object. Its children are the live controls in design mode; lines and shapes, which have no window,
// it draws itself, with the grid dots, the selection handles and, in tab-order mode, the numbers.
//
// The grid is drawn only inside the update rectangle, on the same raster as a full repaint.
#pragma once

#include "painters/surface/sheet/surface.h"

namespace kv {

inline constexpr int kvws_surface_id = 3005;

LRESULT KVWS_SURFACEPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
// Registers the surface's and the status window's classes once.
void kvws_register_surface_classes(HINSTANCE module);

void kvws_paint_surface(KvwsSheet& sheet);
// Dragging the surface's right or bottom edge sizes the painted object.
void kvws_resize_surface_by_mouse(KvwsSheet& sheet, unsigned message, POINT point);
void kvws_type_into_stylebar(KvwsSheet& sheet, char character);
// The painter window's vertical scroll bar; the answer is the position now.
int kvws_scroll_surface_vert(KvwsSheet& sheet, int code, int position);
// The kinds whose raised, lowered or shadow border is drawn on their parent around the window.
bool kvws_has_3d_border(ObTypeWord system_class);

} // namespace kv
