// Showing and hiding, as both the built-ins and an assignment to Visible do it.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// A sheet stays as it is.
void fn_show_window_object(const FnEntryRef& entry, bool shown);

} // namespace kv
