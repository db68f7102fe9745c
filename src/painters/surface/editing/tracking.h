// Moving and sizing controls by the mouse. While the mouse moves only exclusive-or outlines are drawn
// over the surface and its controls, so neither the windows nor the runtime see the positions in
// between; the release commits them. Drawing an outline twice leaves no trace.
//
// A step costs one outline per selected control, however many controls the surface holds.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// A press on a control (or with no window, on the current drawing object). Selects it and, unless
// `no_track`, starts moving the selection. The control hit, or null.
KvwsControl* kvws_track_start(
    KvwsSheet& sheet, HWND window, unsigned message, unsigned key_flags, POINT point, bool no_track = false);
// A mouse move; the point is in the window's client coordinates, or the surface's with no window.
void kvws_track_move(KvwsSheet& sheet, HWND window, POINT point, unsigned message);
// The release. `normal` ends only through the window that holds the mouse.
void kvws_track_end(KvwsSheet& sheet, HWND window, bool normal = true);
// The mouse taken away in the middle of a drag, as a box that comes up does: the drag, the rubber band or the
// sizing of the surface ends where it stands, with its outline erased and the pointer free again. Nothing moves,
// and the release that follows drops nothing.
void kvws_track_cancel(KvwsSheet& sheet);

// Starts sizing the control through handle `state` (1 to 8) from `point` on the surface.
void kvws_track_begin_sizing(KvwsSheet& sheet, KvwsControl& control, int state, POINT point);

// The sheet's pen for outlines and rubber bands: grey, so that exclusive-or shows it on black, white
// and the button face alike, one border wide and inside the frame. The sheet deletes it.
HPEN kvws_create_tracking_pen();

// The outline of the tracking rectangle, drawn or erased (the same call does both).
void kvws_draw_outline(KvwsSheet& sheet, const KvwsControl& control);
void kvws_draw_outline_rect(KvwsSheet& sheet, const RECT& rect, bool as_line = false);

// Snaps a tracking rectangle to the grid when snapping is on; while moving, the drag's last point
// shifts with it. `line` keeps a zero extent.
void kvws_snap_to_grid(KvwsSheet& sheet, RECT& rect, bool moving, bool line);

// Moves a group box and the unselected radio buttons wholly inside it.
void kvws_move_group_box(KvwsSheet& sheet, KvwsControl& group_box, int x, int y);

} // namespace kv
