// Whether an event that the windowing library passes on untranslated says that another program has taken
// the keyboard for a moment: a window manager does so for the keys it keeps for itself, such as Alt+F4.
#pragma once

union SDL_Event;

namespace kv {

// The windowing library passes such events on only once asked to, which this does.
void pass_on_window_system_events();
bool is_keyboard_taken_by_desktop(const SDL_Event& event);

} // namespace kv
