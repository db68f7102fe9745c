// A live Gridform as its holders see it, and the one that a window shows. Light, for the control's callers.
#pragma once

#include "platform/types.h"

#include <memory>

namespace kv {

struct GfInstance;
using GfHandle = std::shared_ptr<GfInstance>;

// Null for a window that is no Gridform, or has no definition.
GfHandle gf_instance_of(HWND window);

} // namespace kv
