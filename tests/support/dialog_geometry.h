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

// The tab stops of the dialog in the order that Tab visits them, each as "text (left,top)", and where that
// order goes back up and to the left, against the way the eye reads, one line for each such step.
std::vector<std::string> dialog_tab_order_turns(HWND dialog);

} // namespace kv::test
