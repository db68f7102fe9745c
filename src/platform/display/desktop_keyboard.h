// Turns SDL's key and text events into key events that carry the character they type.
#pragma once

#include "platform/display/display.h"
#include "platform/display/x11_native_events.h"

#include <SDL_events.h>

#include <map>
#include <optional>

namespace kv {

// Where Shift, Ctrl and Alt are followed from: the window system's own word on them, where it gives one in
// order with the keys, or else the windowing library's.
enum class ModifierSource { windowing_library, window_system };

class DesktopKeyboard {
public:
    explicit DesktopKeyboard(ModifierSource source)
        : source_(source)
    {
    }

    void on_key(const SDL_KeyboardEvent& key, HWND window, std::vector<DisplayEvent>& events);
    void on_text(std::string_view utf8, HWND window, std::vector<DisplayEvent>& events);
    // It comes just ahead of the key, if it is one of a key's.
    void on_window_system_report(const ModifierReport& report, HWND window, std::vector<DisplayEvent>& events);

private:
    int keypad_key(SDL_Keycode code, bool goes_down, int key);
    void match_modifiers(unsigned sdl_modifiers, HWND window, std::vector<DisplayEvent>& events);

    ModifierSource source_;
    unsigned held_ = 0;      // as the window system last said, with the sides where it said them
    unsigned modifiers_ = 0; // as passed on
    // The key that the window system last reported was the Linefeed key, given on as the Return key.
    bool line_feed_given_ = false;
    // Whether the keypad typed digits at that key, as the window system said.
    std::optional<bool> num_locked_;
    std::map<SDL_Keycode, int> keypad_held_; // each keypad key held, with the key it went down as
};

} // namespace kv
