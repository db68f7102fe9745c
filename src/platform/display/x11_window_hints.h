// What a window manager is told about a framed window beyond what the windowing library tells it: whether
// it is a dialog, and which of the caption's buttons and the frame's functions it offers.
#pragma once

struct SDL_Window;

namespace kv {

struct FrameHints {
    bool is_dialog = false;
    bool is_resizable = false;
    bool has_close_box = true;
    bool has_minimize_box = true;
    bool has_maximize_box = true;

    bool operator==(const FrameHints&) const = default;
};

// Best set before the window is first shown, as some window managers read them only then. Does nothing on a
// desktop other than X11.
void tell_window_manager(SDL_Window* window, const FrameHints& hints);

} // namespace kv
