// Dragging a control and dropping it on another. There is one drag at a time, in the context's `drag`.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// How a window learns of a drag. A control's parent gets a notification instead.
inline constexpr unsigned FNM_DRAG_DROP = WM_USER + 1025;
inline constexpr unsigned FNM_DRAG_ENTER = WM_USER + 1026;
inline constexpr unsigned FNM_DRAG_LEAVE = WM_USER + 1027;
inline constexpr unsigned FNM_DRAG_WITHIN = WM_USER + 1028;

// Points are in the control's client coordinates. Each answers false when it had nothing to do.
bool fn_begin_drag(const FnEntry& control, POINT point);
bool fn_drag_move(const FnEntry& control, POINT point);
// Drops on what lies under the pointer.
bool fn_end_drag(RtContext& run);
// Gives up the mouse and the drag's pointers, but the drag lasts until it is ended or cancelled.
bool fn_end_drag_capture(RtContext& run);
// Tells no target. False also when the mouse had been given up before.
bool fn_cancel_drag(RtContext& run);

// During a drag and during the event of its drop; otherwise null.
FnEntryRef fn_dragged_control(RtContext& run);
void fn_drag_icon_changed(const FnEntry& control);

} // namespace kv
