// The magnification of the design surface.
#pragma once

#include "platform/types.h"

namespace kv {

// The chosen zoom in percent, 0 when cancelled.
int dav_zoom_dialog(HWND owner, int zoom);

} // namespace kv
