// Telling the parent, which may destroy the window meanwhile; gf_notify_parent then throws GfEscape.
#pragma once

#include "gf/definition/guard.h"
#include "gf/window/control.h"

namespace kv {

// Gives the code that the parent set with GFSETRC, or 0. Throws GfEscape when the parent destroyed the window.
int32_t gf_notify_parent(GfInstance& instance, GfNotification code);

} // namespace kv
