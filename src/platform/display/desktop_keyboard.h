// Turns SDL's key and text events into key events that carry the character they type.
#pragma once

#include "platform/display/display.h"

#include <SDL_events.h>

namespace kv {

class DesktopKeyboard {
public:
    void on_key(const SDL_KeyboardEvent& key, HWND window, std::vector<DisplayEvent>& events);
    void on_text(std::string_view utf8, HWND window, std::vector<DisplayEvent>& events);
    // Makes up for Shift, Ctrl and Alt having gone down or up while another program had the keyboard.
    void match_modifiers(unsigned sdl_modifiers, HWND window, std::vector<DisplayEvent>& events);

private:
    unsigned modifiers_ = 0;
};

} // namespace kv
