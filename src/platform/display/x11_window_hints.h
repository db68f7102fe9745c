// What a window manager is told about a top-level window beyond what the windowing library tells it: whether
// it is a dialog, and which of the caption's buttons and the frame's functions it offers.
#pragma once

#include <optional>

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

// How far the frame's outer corner will lie from the content's, asked of the window manager before the
// window is mapped and after its frame hints are set, then awaited. Nothing when it does not answer at
// once, or this is not X11.
struct FrameInset {
    int left = 0;
    int top = 0;
};
bool request_frame_inset(SDL_Window* window);
std::optional<FrameInset> await_frame_inset(SDL_Window* window);
// Moves a window that is not yet mapped, without waiting for the move to be made; the map that follows
// is ordered after it.
void move_unmapped(SDL_Window* window, int x, int y);
// Maps a window and returns at once, so that the program may work while the window manager frames and shows
// it; await_mapped then waits until it has, after which the windowing library, told to show the window,
// finds it shown. False where this is not X11, and the windowing library maps the window itself.
bool map_unawaited(SDL_Window* window);
void await_mapped(SDL_Window* window);

} // namespace kv
