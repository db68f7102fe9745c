// Showing and hiding, as both the built-ins and an assignment to Visible do it.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// A sheet stays as it is.
void fn_show_window_object(const FnEntryRef& entry, bool shown);

// Layers the sheets of an MDI client: each that is no icon is restored if maximized and given the client's
// whole area; the icons are then arranged.
void fn_layer_sheets(HWND client);

} // namespace kv
