// What the windowing library leaves out when it turns the window system's events into its own: that
// another program took the keyboard for a moment, as a window manager does for the keys it keeps for itself
// such as Alt+F4; and where on the screen the pointer was at each pointer event.
#pragma once

#include "platform/types.h"

#include <optional>

union SDL_Event;

namespace kv {

// The windowing library passes the window system's events on untranslated only once asked to, which
// this does. Each comes just ahead of what the library makes of it.
void pass_on_window_system_events();
bool is_keyboard_taken_by_desktop(const SDL_Event& event);
// For an event of the pointer's: where it was on the screen as the event happened.
std::optional<POINT> pointer_on_screen(const SDL_Event& event);

} // namespace kv
