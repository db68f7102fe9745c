// Kept apart because the X11 headers claim many common names.
//
// The windowing library ignores the focus that a keyboard grab moves, since it comes straight back; but the
// keys pressed meanwhile went to the grabber, and a press of Alt that came before them was no lone press.
// It gives pointer events only their place within the window, counted from where the window was as the
// event happened, which lags behind a window that is moving with the pointer; the X server gives their place
// on the screen as well.

#include "platform/display/x11_native_events.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kv {

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
const XEvent* x11_event(const SDL_Event& event)
{
    const SDL_SysWMmsg* message = event.type == SDL_SYSWMEVENT ? event.syswm.msg : nullptr;
    return message && message->subsystem == SDL_SYSWM_X11 ? &message->msg.x11.event : nullptr;
}
#endif

} // namespace

void pass_on_window_system_events()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool is_keyboard_taken_by_desktop(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const XEvent* native = x11_event(event);
    return native && native->type == FocusOut && native->xfocus.mode == NotifyGrab;
#else
    return false;
#endif
}

std::optional<POINT> pointer_on_screen(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const XEvent* native = x11_event(event);
    if (!native)
        return std::nullopt;
    switch (native->type) {
    case MotionNotify:
        return POINT{native->xmotion.x_root, native->xmotion.y_root};
    case ButtonPress:
    case ButtonRelease:
        return POINT{native->xbutton.x_root, native->xbutton.y_root};
    case EnterNotify:
    case LeaveNotify:
        return POINT{native->xcrossing.x_root, native->xcrossing.y_root};
    default:
        return std::nullopt;
    }
#else
    return std::nullopt;
#endif
}

} // namespace kv
