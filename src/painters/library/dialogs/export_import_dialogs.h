// The file dialog of the library painter's Import command; that of Export is in painters/library/operations.h.
#pragma once

#include "platform/types.h"

namespace kv {

struct PlRun;

// Imports the files chosen into the library chosen, as often as the user asks, until closed.
void pl_import_dialog(PlRun& run, HWND owner);

} // namespace kv
