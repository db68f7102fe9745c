// Check boxes, radio buttons and group boxes with a raised or lowered look, and the groups that radio
// buttons form. The platform's buttons draw only on WM_PAINT, so that is all there is to take over.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// These work from the record alone. They answer false, having done nothing, when the border style is
// neither raised nor lowered. `paint` says that a WM_PAINT is being answered; for a group box it always is.
bool FN_DRAW3DCHECKBOX(RtContext& run, const FnControlRecord& record, bool paint, bool draw_box, bool draw_text);
bool FN_DRAW3DRADIOBUTTON(RtContext& run, const FnControlRecord& record, bool paint, bool draw_box, bool draw_text);
bool FN_DRAW3DGROUPBOX(RtContext& run, const FnControlRecord& record);

// The WM_PAINT of a check box or radio button, likewise.
bool fn_paint_3d_button(const FnEntry& button);

// Works out the groups among the children of a window or user object and gives each consecutive ids.
void fn_number_radio_groups(RtContext& run, HWND parent);
// To the checked button of the box's group, or else to its first.
void fn_focus_radio_group(const FnEntry& group_box);

} // namespace kv
