// What a user sees wrong in the way a dialog is laid out: a dialog that reaches past the screen, a control
// cut off by the dialog's edge, two controls drawn over each other, a text wider than its control's one
// line, a list whose rows are wider than it shows with no way to scroll to their ends, and a field that no
// label with a letter names. Only what is shown counts: a part that the dialog's size leaves out wholly, as
// settings that show only while an option is on, does not. A group box or a frame holds the controls inside
// it and overlaps none of them.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace kv::test {

// Each fault as one line that names the dialog and the controls.
std::vector<std::string> dialog_geometry_faults(HWND dialog, SIZE screen);

// Each step of the dialog's Tab round that goes against the way the eye reads: up into a column further left,
// or back to the left along the same row. One line for each, naming both stops.
std::vector<std::string> dialog_tab_order_turns(HWND dialog);

} // namespace kv::test
