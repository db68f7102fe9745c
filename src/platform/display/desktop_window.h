// One window of the desktop. It remembers what was last asked of it and what the desktop last made
// of that, so that neither side's change is echoed back to it.
#pragma once

#include "platform/display/display.h"

#include <functional>

struct SDL_Surface;
struct SDL_Window;

namespace kv {

// Lends SDL the pixels, with their transparency.
using LentSurface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
LentSurface lend_pixels(const PixelView& pixels);

class NativeWindow {
public:
    // `while_mapping`, if given, is done while the window manager maps the window, where the two can overlap.
    NativeWindow(const DesktopWindow& wanted, const NativeWindow* owner, const std::function<void()>& while_mapping);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    Decoration decoration() const { return requested_.decoration; }
    // Where the window system believes the content to be, or soon will.
    POINT origin() const { return actual_content_.origin(); }

    void update(const DesktopWindow& wanted);
    void present(const PixelView& pixels, RECT damage);
    void expose() { is_exposed_ = true; }
    // The event for a change of place or state that the desktop made, if there is one.
    std::optional<DisplayEvent> take_placement();

private:
    void apply_icon(const PixelView& icon);
    void apply_state(ShowState state);
    void apply_content(const RECT& content);

    SDL_Window* window_ = nullptr;
    DesktopWindow requested_;
    RECT actual_content_;
    RECT normal_content_;
    ShowState actual_state_ = ShowState::normal;
    bool is_exposed_ = true;
};

} // namespace kv
