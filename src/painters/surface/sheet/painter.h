// The surface's place in the environment: its sheet, reachable through the frame's painter registry.
#pragma once

#include "frame/context.h"

namespace kv {

// Opens a sheet that paints a window (mode 1) or a user object (mode 0): the object a PlObjectRequest
// names, or a new one.
HWND KVWS_OPENSHEET(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);

// Registers the sheet's entry, and the Window and User Object buttons until their painters take them.
void kvws_register_painter();

} // namespace kv
