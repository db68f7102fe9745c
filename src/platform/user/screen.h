// Brings the top-level windows' retained pixels to the display.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace kv {

// What a part of the screen shows of this application, frames and caret included.
Surface capture_screen(const RECT& area);

namespace user {

struct Window;

// Tells the display how every top-level window should be, and what of it has been drawn on.
void present();
// The same, but only if that was last done long enough ago for the user to notice.
void present_if_overdue();
void take_off_display(Window& window);
// Carried out at the next presenting, when the window is there.
void request_desktop_focus(HWND window);
// Presents at once when a focus is waiting to be asked for, so that the desktop hears of it before what
// it reports of the keyboard is read.
void present_before_reading_input();

} // namespace user
} // namespace kv
