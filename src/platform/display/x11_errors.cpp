// Kept apart because the X11 headers claim many common names. The library is reached through the copy that
// SDL has already loaded, so that nothing links against it.

#include "platform/display/x11_errors.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kv {

#ifdef SDL_VIDEO_DRIVER_X11
namespace {

int let_the_request_fail(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace
#endif

void survive_x11_request_errors()
{
#ifdef SDL_VIDEO_DRIVER_X11
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (const auto set_handler =
            reinterpret_cast<decltype(&XSetErrorHandler)>(library ? dlsym(library, "XSetErrorHandler") : nullptr))
        set_handler(let_the_request_fail);
#endif
}

} // namespace kv
