// The tab order of the painted object's controls, and the mode in which the user edits it: every
// control shows its value in a small box; a click makes a control current and digits give its value.
//
// Values are renumbered 10, 20, 30 ... in their order whenever the mode is switched or a control comes
// or goes, so the gaps leave room for values typed in between. Equal values keep the list's order.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

void kvws_toggle_tab_order(KvwsSheet& sheet);
void kvws_renumber_tab_order(KvwsSheet& sheet);
// Gives a new control the value after the control that precedes it in reading order, then renumbers.
void kvws_tab_order_of_new(KvwsSheet& sheet, KvwsControl& control);
// Whether a control of this class takes part in the tab order when it is placed.
bool kvws_takes_tab_order(ObTypeWord system_class);

void kvws_tab_order_click(KvwsSheet& sheet);
void kvws_tab_order_key(KvwsSheet& sheet, int key);
void kvws_tab_order_next(KvwsSheet& sheet, bool backward);
void kvws_set_tab_order_control(KvwsSheet& sheet, KvwsControl* control);

RECT kvws_tab_number_rect(const KvwsSheet& sheet, const FnControlRecord& record);
void kvws_draw_tab_number(KvwsSheet& sheet, const KvwsControl& control);
void kvws_draw_tab_numbers(KvwsSheet& sheet);

} // namespace kv
