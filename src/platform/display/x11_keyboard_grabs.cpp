// Kept apart because the X11 headers claim many common names. The windowing library ignores the focus that
// a keyboard grab moves, since it comes straight back; but the keys pressed meanwhile went to the grabber,
// and a press of Alt that came before them was no lone press.

#include "platform/display/x11_keyboard_grabs.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kv {

void pass_on_window_system_events()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool is_keyboard_taken_by_desktop(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const SDL_SysWMmsg* message = event.type == SDL_SYSWMEVENT ? event.syswm.msg : nullptr;
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& native = message->msg.x11.event;
    return native.type == FocusOut && native.xfocus.mode == NotifyGrab;
#else
    return false;
#endif
}

} // namespace kv
