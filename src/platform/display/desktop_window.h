// One window of the desktop. It remembers what was last asked of it and what the desktop last made
// of that, so that neither side's change is echoed back to it.
#pragma once

#include "platform/display/display.h"

struct SDL_Surface;
struct SDL_Window;

namespace kv {

// Lends SDL the pixels, with their transparency.
using LentSurface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
LentSurface lend_pixels(const PixelView& pixels);

class NativeWindow {
public:
    // A window that the window manager maps is asked for and shown at its first present, once its pixels are
    // copied, or by finish_mapping.
    NativeWindow(const DesktopWindow& wanted, const NativeWindow* owner);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    Decoration decoration() const { return requested_.decoration; }
    // Where the window system believes the content to be, or soon will.
    POINT origin() const { return actual_content_.origin(); }

    void finish_mapping();
    void update(const DesktopWindow& wanted);
    void present(const PixelView& pixels, RECT damage);
    void expose() { is_exposed_ = true; }
    // The event for a change of place or state that the desktop made, if there is one.
    std::optional<DisplayEvent> take_placement();

private:
    void show_mapped();
    // Returns the rectangle copied.
    RECT copy_to_surface(SDL_Surface& surface, const PixelView& pixels, RECT damage) const;
    void apply_icon(const PixelView& icon);
    void apply_state(ShowState state);
    void apply_content(const RECT& content);

    SDL_Window* window_ = nullptr;
    DesktopWindow requested_;
    RECT actual_content_;
    RECT normal_content_;
    ShowState actual_state_ = ShowState::normal;
    bool is_exposed_ = true;
    // Placed by the frame's size before it was mapped, or else to be moved once shown from where it was made.
    bool is_placed_ = false;
    POINT placed_corner_;
    bool is_mapping_ = false; // asked for, not yet shown
};

} // namespace kv
