// The Control Status window: a small captioned child at the painter window's lower right that shows
// the selected control's name, place and size in the painted object's units, live while it is dragged.
//
// During a drag only the values are overdrawn, each over blanks as wide as the longest number, so the
// window does not flicker; it is erased only when what it shows changes kind.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

LRESULT KVWS_STATUSPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void kvws_register_status_class(HINSTANCE module);

// Shows or hides it: from the profile's [Window] Status, or the opposite of now (and then the
// profile keeps the new state).
void kvws_status_window_switch(KvwsSheet& sheet, bool from_profile);
void kvws_refresh_status_window(KvwsSheet& sheet);
// Back to the painter window's lower right corner, after the painter window changed size.
void kvws_place_status_window(KvwsSheet& sheet);

} // namespace kv
