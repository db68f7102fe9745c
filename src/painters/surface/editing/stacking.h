// The stacking of the controls: where a control goes in the window order and in the control list,
// Bring to Front and Send to Back, and deleting controls.
//
// Group boxes stay behind the other controls, so a click inside a group reaches its buttons. In a
// descendant object the inherited controls come first and keep their order.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// Places a control's window in the stacking order by the surface's rule.
void kvws_place_in_z_order(KvwsSheet& sheet, KvwsControl& control);
// Moves a node that is in the control list to its place by the list's rule.
void kvws_insert_node(KvwsSheet& sheet, KvwsControl& control);
void kvws_bring_selection_to_front(KvwsSheet& sheet);
void kvws_send_to_back(KvwsSheet& sheet);
// Deletes the selected controls (`all`) or the current control, after asking on window and
// user-object sheets. Inherited controls stay, and stay selected.
void kvws_delete_selection(KvwsSheet& sheet, bool all);

} // namespace kv
