// The window's instance, and the check that it still has its window.
#include "gf/definition/guard.h"

#include "platform/user/window.h"

namespace kv {

GfHandle gf_instance_of(HWND window)
{
    return window_record<GfInstance>(window);
}

void gf_escape_if_destroyed(const GfInstance& instance)
{
    if (instance.view && !instance.window)
        throw GfEscape{};
}

} // namespace kv
