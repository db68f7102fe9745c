// The user's desktop, through SDL.
#pragma once

#include "platform/display/display.h"

namespace kv {

// Null if the desktop cannot be reached.
std::unique_ptr<Display> open_desktop_display();

} // namespace kv
