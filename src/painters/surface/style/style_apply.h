// Bringing a live control into line with its node after a style change.
//
// The flags of the node and its runtime record already hold the new values. What a window can take
// after it was made (a window style, a button's look, a check, a limit, colours) is set in place;
// what it cannot (the styles of lists, combo boxes and edits, another Gridform object) makes a new
// window from a new record, which takes the old one's place in the surface's order. When the new
// window cannot be made the old record and window stay, and the node is as it was before the change.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// The window style that the node's flags ask of a windowed control of its kind.
std::uint32_t kvws_control_window_style(const KvwsSheet& sheet, const KvwsControl& control);

// Brings the control's window into line with its record; `before` is the record as it was before the
// change. False when a re-creation failed and the control was left as it was before.
bool kvws_apply_control_attrs(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before);

// Makes a new window for the control from a copy of its record with the given style. On failure the
// record and window stay as they were and the answer is false.
bool kvws_recreate_control(KvwsSheet& sheet, KvwsControl& control, std::uint32_t style);

// The window shows the node's Visible and Enabled.
void kvws_show_enabled_state(KvwsSheet& sheet, KvwsControl& control);

// Puts a list box's or drop-down's items into its window again.
void kvws_refill_list(const KvwsControl& control);

} // namespace kv
