#include "platform/display/desktop_window.h"

#include "platform/display/x11_window_hints.h"

#include <SDL.h>
#include <utility>

namespace kv {

namespace {

// The desktop puts a new window's frame, not its content, where it is asked to. This is how far the
// two lay apart the last time, so that only the first window has to be moved after it appears.
constinit POINT last_frame_inset;

Uint32 creation_flags(const DesktopWindow& wanted)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (wanted.decoration != Decoration::framed)
        flags |= SDL_WINDOW_BORDERLESS;
    if (wanted.decoration == Decoration::drop_down)
        flags |= SDL_WINDOW_POPUP_MENU;
    if (wanted.decoration == Decoration::drop_down || wanted.owner)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (wanted.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (wanted.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// The desktop is asked to draw only the buttons that the window's style gives it.
FrameHints frame_hints(const DesktopWindow& wanted)
{
    return {.is_resizable = wanted.resizable,
        .has_close_box = wanted.has_close_box,
        .has_minimize_box = wanted.has_minimize_box,
        .has_maximize_box = wanted.has_maximize_box};
}

} // namespace

LentSurface lend_pixels(const PixelView& pixels)
{
    constexpr Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    return {SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.first), pixels.size.cx, pixels.size.cy,
                SDL_BITSPERPIXEL(format), pixels.stride * static_cast<int>(sizeof *pixels.first), format),
        SDL_FreeSurface};
}

NativeWindow::NativeWindow(const DesktopWindow& wanted, const NativeWindow* owner)
    : requested_(wanted)
    , actual_content_(wanted.content)
    , normal_content_(wanted.content)
{
    const RECT& content = wanted.content;
    const bool is_framed = wanted.decoration == Decoration::framed;
    const POINT corner = content.origin() - (is_framed ? last_frame_inset : POINT{});
    window_ = SDL_CreateWindow(
        wanted.title.c_str(), corner.x, corner.y, content.width(), content.height(), creation_flags(wanted));
    if (!window_) {
        SDL_Log("A window could not be opened: %s", SDL_GetError());
        return;
    }
    if (owner && owner->window_)
        SDL_SetWindowModalFor(window_, owner->window_); // only keeps it above its owner
    // Told that a box or dialog is one, the desktop keeps it with its owner instead of as a window of its own.
    if (wanted.decoration != Decoration::drop_down)
        declare_window_type(window_, wanted.dialog);
    if (is_framed)
        ask_for_frame(window_, frame_hints(wanted));
    // Placed by its frame's size before it is shown, a window is not moved once it is; moving a shown
    // window waits on the desktop. The window manager works out the size while the icon is sent.
    const bool asks_inset = is_framed && wanted.state == ShowState::normal && request_frame_inset(window_);
    apply_icon(wanted.icon);
    if (const auto inset = asks_inset ? await_frame_inset(window_) : std::nullopt) {
        const POINT frame_inset{inset->left, inset->top};
        if (frame_inset != last_frame_inset)
            move_unmapped(window_, content.left - frame_inset.x, content.top - frame_inset.y);
        last_frame_inset = frame_inset;
        is_placed_ = true;
    }
    placed_corner_ = corner;
    // The window manager takes some milliseconds to frame and show a window, during which its first pixels
    // are made ready; it is shown before they are put on it.
    is_mapping_ = wanted.decoration != Decoration::drop_down && map_unawaited(window_);
    if (!is_mapping_)
        show_mapped();
}

void NativeWindow::show_mapped()
{
    SDL_ShowWindow(window_);
    // The windowing library learns the frame's size from the events of the window manager's answer, and
    // places the window by it when it is next moved: a move before it has read them lands off by the frame.
    if (is_placed_)
        SDL_PumpEvents();
    const RECT& content = requested_.content;
    if (decoration() == Decoration::framed && requested_.state == ShowState::normal && !is_placed_) {
        SDL_PumpEvents();
        SDL_GetWindowBordersSize(window_, &last_frame_inset.y, &last_frame_inset.x, nullptr, nullptr);
        if (placed_corner_ + last_frame_inset != content.origin())
            SDL_SetWindowPosition(window_, content.left, content.top);
    }
    apply_state(requested_.state);
}

void NativeWindow::finish_mapping()
{
    if (!std::exchange(is_mapping_, false))
        return;
    await_mapped(window_);
    show_mapped();
}

NativeWindow::~NativeWindow()
{
    if (window_)
        SDL_DestroyWindow(window_);
}

void NativeWindow::update(const DesktopWindow& wanted)
{
    if (!window_)
        return;
    if (wanted.title != requested_.title)
        SDL_SetWindowTitle(window_, wanted.title.c_str());
    if (wanted.icon.first != requested_.icon.first)
        apply_icon(wanted.icon);
    if (wanted.resizable != requested_.resizable)
        SDL_SetWindowResizable(window_, wanted.resizable ? SDL_TRUE : SDL_FALSE);
    if (decoration() != Decoration::drop_down && wanted.dialog != requested_.dialog)
        declare_window_type(window_, wanted.dialog);
    if (decoration() == Decoration::framed && frame_hints(wanted) != frame_hints(requested_))
        ask_for_frame(window_, frame_hints(wanted));
    if (wanted.topmost != requested_.topmost)
        SDL_SetWindowAlwaysOnTop(window_, wanted.topmost ? SDL_TRUE : SDL_FALSE);
    if (wanted.state != requested_.state)
        apply_state(wanted.state);
    // The desktop itself takes a restored window back to where it was.
    const RECT& expected = requested_.state == ShowState::normal ? requested_.content : normal_content_;
    if (wanted.content != expected && wanted.state == ShowState::normal)
        apply_content(wanted.content);
    requested_ = wanted;
    if (wanted.state == ShowState::normal)
        normal_content_ = wanted.content;
}

void NativeWindow::apply_icon(const PixelView& icon)
{
    if (icon.first)
        SDL_SetWindowIcon(window_, lend_pixels(icon).get());
}

void NativeWindow::apply_state(ShowState state)
{
    if (state == actual_state_)
        return;
    if (state == ShowState::minimized)
        SDL_MinimizeWindow(window_);
    else if (state == ShowState::normal || actual_state_ == ShowState::minimized)
        SDL_RestoreWindow(window_);
    if (state == ShowState::maximized)
        SDL_MaximizeWindow(window_);
}

void NativeWindow::apply_content(const RECT& content)
{
    if (content.size() != actual_content_.size())
        SDL_SetWindowSize(window_, content.width(), content.height());
    if (content.origin() != actual_content_.origin())
        SDL_SetWindowPosition(window_, content.left, content.top);
    actual_content_ = content;
}

void NativeWindow::present(const PixelView& pixels, RECT damage)
{
    if (!window_ || (damage.empty() && !is_exposed_))
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    RECT copied = surface ? copy_to_surface(*surface, pixels, damage) : RECT{};
    // Shown, the window may have another size, and with it a new surface that holds nothing yet.
    if (is_mapping_) {
        finish_mapping();
        if (SDL_Surface* const shown = SDL_GetWindowSurface(window_); shown != surface) {
            surface = shown;
            copied = shown ? copy_to_surface(*shown, pixels, damage) : RECT{};
        }
    }
    if (!surface)
        return;
    is_exposed_ = false;
    if (copied.empty())
        return;
    const SDL_Rect area{copied.left, copied.top, copied.width(), copied.height()};
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

// The damage, or all of the surface once it was exposed.
RECT NativeWindow::copy_to_surface(SDL_Surface& surface, const PixelView& pixels, RECT damage) const
{
    const RECT common = RECT::at({}, pixels.size).intersected({0, 0, surface.w, surface.h});
    damage = is_exposed_ ? common : damage.intersected(common);
    if (damage.empty())
        return {};
    const uint32_t* from = pixels.first + damage.top * pixels.stride + damage.left;
    auto* to = static_cast<uint8_t*>(surface.pixels) + damage.top * surface.pitch
        + damage.left * surface.format->BytesPerPixel;
    SDL_ConvertPixels(damage.width(), damage.height(), SDL_PIXELFORMAT_XRGB8888, from,
        pixels.stride * static_cast<int>(sizeof *from), surface.format->format, to, surface.pitch);
    return damage;
}

std::optional<DisplayEvent> NativeWindow::take_placement()
{
    if (!window_ || decoration() == Decoration::drop_down)
        return std::nullopt;
    POINT origin;
    SIZE size;
    SDL_GetWindowPosition(window_, &origin.x, &origin.y);
    SDL_GetWindowSize(window_, &size.cx, &size.cy);
    const RECT content = RECT::at(origin, size);

    const Uint32 flags = SDL_GetWindowFlags(window_);
    ShowState state = flags & SDL_WINDOW_MAXIMIZED ? ShowState::maximized : ShowState::normal;
    if (flags & SDL_WINDOW_MINIMIZED)
        state = ShowState::minimized;
    if (content == actual_content_ && state == actual_state_)
        return std::nullopt;

    // A move that comes before the desktop has obeyed our request for another state must not undo it.
    const ShowState reported = state == actual_state_ ? requested_.state : state;
    // A state the desktop shows, whether asked for or of its own (its maximize button, say), leaves no
    // other request waiting: the moves that follow it, before the window has heard of it, keep it.
    if (state != actual_state_)
        requested_.state = state;
    actual_content_ = content;
    actual_state_ = state;
    return DisplayEvent{.kind = DisplayEvent::Kind::placed, .content = content, .state = reported};
}

} // namespace kv
