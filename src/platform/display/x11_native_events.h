// What the windowing library leaves out when it turns the window system's events into its own: that
// another program took the keyboard for a moment, as a window manager does for the keys it keeps for itself
// such as Alt+F4; where on the screen the pointer was at each pointer event; and which key events come from
// the keyboard.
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
// For a key going down or up: the modifiers held just before it, as the library's masks. The library's own
// key events also come from it releasing every key of a window that goes away.
std::optional<unsigned> modifiers_before_key(const SDL_Event& event);

} // namespace kv
