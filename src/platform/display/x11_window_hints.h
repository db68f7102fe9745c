// What a window manager is told about a top-level window beyond what the windowing library tells it: whether
// it is a dialog, and which of the caption's buttons and the frame's functions it offers.
#pragma once

struct SDL_Window;

namespace kv {

struct FrameHints {
    bool is_resizable = false;
    bool has_close_box = true;
    bool has_minimize_box = true;
    bool has_maximize_box = true;

    bool operator==(const FrameHints&) const = default;
};

// Both are best set before the window is first shown, as some window managers read them only then. They
// do nothing on a desktop other than X11.
void declare_window_type(SDL_Window* window, bool is_dialog);
// For a window that the window manager frames.
void ask_for_frame(SDL_Window* window, const FrameHints& hints);

} // namespace kv
