// Check boxes, radio buttons and group boxes with a 3D look, and the groups that radio buttons form.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// Sees a check box's or radio button's WM_PAINT, WM_ENABLE, BM_SETSTATE and WM_SETFOCUS. True when
// it has done all there is to do.
bool fn_paint_3d_button(const FnEntry& button, FnMessage message);
bool fn_paint_group_box(const FnEntry& group_box);

// Works out the groups among the children of a window or user object and gives each consecutive ids.
void fn_number_radio_groups(RtContext& run, HWND parent);
void fn_focus_radio_group(const FnEntry& group_box);

} // namespace kv
