// The user's desktop, through SDL. It lives in a module of its own, loaded when the display is first
// opened, so that a program that never shows a window does not load the windowing library and the
// fifty libraries that come with it (X11, Wayland, the sound servers).
#pragma once

#include "platform/display/display.h"

namespace kv {

// Null if the desktop cannot be reached, or its module cannot be loaded, which `complaint` then says.
std::unique_ptr<Display> open_desktop_display(std::string& complaint);

} // namespace kv

// The module's one entry. Null if the desktop cannot be reached; otherwise the caller owns it.
extern "C" kv::Display* kv_open_desktop_display();
