// Kept apart because the X11 headers claim many common names.

#include "platform/display/desktop_bell.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#include <dlfcn.h>

namespace kv {

// Rings through XBell on SDL's own X11 connection, finding the function in the libX11 already
// loaded, since RTLD_NOLOAD loads nothing new; if the window information or the function is
// unavailable, it does nothing.
void ring_desktop_bell([[maybe_unused]] SDL_Window* any_window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(any_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (const auto bell = reinterpret_cast<decltype(&XBell)>(library ? dlsym(library, "XBell") : nullptr))
        bell(info.info.x11.display, 0);
#endif
}

} // namespace kv
