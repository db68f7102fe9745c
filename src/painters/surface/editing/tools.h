// The control tools and what a mouse press on the surface or inside a control does: placing a new
// control with the current tool, finding the control under the mouse (drawn shapes by their shape),
// and sending the click on to selection, dragging, the style dialog, the popup or the rubber band.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

struct KvwsHitMode {
    bool double_click = false;
    bool z_order = false; // search the windows from the top; otherwise the control list from its end
};

struct KvwsClick {
    bool right = false;
    unsigned message = WM_LBUTTONDOWN;
};

// Places a control of the current tool at the point (surface client coordinates).
void kvws_place_new_control(KvwsSheet& sheet, unsigned key_flags, POINT point);
// The control under the point, after the click has been dispatched; null for the empty surface.
KvwsControl* kvws_hit_test(KvwsSheet& sheet, POINT point, KvwsHitMode mode, KvwsClick click, bool second_pass = false);
// The control under the point, without dispatching anything.
KvwsControl* kvws_control_at(KvwsSheet& sheet, POINT point, bool z_order);
// A press inside a control window; the point is in its client coordinates, or on the screen for
// non-client presses.
KvwsControl* kvws_control_mouse_down(KvwsSheet& sheet, HWND window, unsigned message, POINT point, bool right_click);
void kvws_control_double_click(KvwsSheet& sheet, HWND window);
// Moves and releases over the surface while its cursor is the cross, and during drags.
void kvws_surface_mouse_move(KvwsSheet& sheet, unsigned message, POINT point);

// Back to the Select Control tool, with the frame's tool button released.
void kvws_reset_tool(KvwsSheet& sheet);

} // namespace kv
