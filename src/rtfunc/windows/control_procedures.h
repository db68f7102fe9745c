// The window procedures of a run's controls. Each keeps its object's attributes in step with the
// window, fires the events that its messages stand for, and leaves the rest to the procedure that
// the window had before.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

void fn_subclass_control(FnControlRecord& record);
void fn_unsubclass_control(FnControlRecord& record);
// The procedure that the window had before it was subclassed.
LRESULT fn_call_base_procedure(HWND window, FnMessage message);

// Lends the runtime's class procedure to a control window that no run opened, such as a painter's, for
// a caller that calls it from a procedure of its own: the window is tied to its record as an entry that
// is not open, so the procedure gives what the record says (a display-only edit refuses typing) but fires
// no events, and ends in `base`. Null for a kind that has no class procedure. Returned with
// fn_return_class_procedure.
WNDPROC fn_lend_class_procedure(RtContext& run, std::shared_ptr<FnControlRecord> record, HWND parent, WNDPROC base);
void fn_return_class_procedure(HWND window);

// The class procedure of custom user objects.
LRESULT FN_USERCUSTOMWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
