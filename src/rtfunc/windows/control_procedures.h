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

// The class procedure of custom user objects.
LRESULT FN_USERCUSTOMWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
