// What the windowing library leaves out when it turns the window system's events into its own: that
// another program took the keyboard for a moment, as a window manager does for the keys it keeps for itself
// such as Alt+F4; which of Shift, Ctrl and Alt were held at each key; and where on the screen the pointer was
// at each pointer event.
#pragma once

#include "platform/types.h"

#include <optional>

union SDL_Event;
struct SDL_Window;

namespace kv {

// The windowing library passes the window system's events on untranslated only once asked to, which
// this does. Each comes just ahead of what the library makes of it.
void pass_on_window_system_events();
bool is_keyboard_taken_by_desktop(const SDL_Event& event);

// What the window system says of Shift, Ctrl and Alt at one of its events, in SDL's KMOD_ bits.
struct ModifierReport {
    enum class Kind {
        key_down, // `key` is the modifier that went down, if it is one; `held` what was held before
        key_up,
        keyboard, // the whole keyboard, as a window gets it or the pointer: `held`
    };
    Kind kind = Kind::keyboard;
    unsigned key = 0;
    // A key's report says only that a Shift, a Ctrl or an Alt was held, and gives both bits of each.
    unsigned held = 0;
    unsigned long window = 0; // the window system's, for a key
    // The key is the Linefeed key, which the windowing library makes no event of. Paste tools, key remappers and
    // remote desktops send it for a new line, as xdotool does for the line breaks of the text it types.
    bool is_line_feed = false;
    // Whether the keypad typed digits at this key: Num Lock on, or its key held, as key-sending tools hold it for
    // a digit. The windowing library only toggles its own Num Lock at each press of the key, which makes the
    // digit a tool sends while it turns Num Lock off a key of the cursor's.
    bool num_locked = false;
};
// Whether it can be told at all, once the windowing library is running on the window system.
bool reports_modifiers();
std::optional<ModifierReport> modifier_report(const SDL_Event& event);
// The window system's name of the window, to match a key's report with.
unsigned long window_system_id(SDL_Window* window);
// For an event of the pointer's: where it was on the screen as the event happened.
std::optional<POINT> pointer_on_screen(const SDL_Event& event);

} // namespace kv
