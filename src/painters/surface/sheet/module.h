// The surface library as a module: the owner of its window classes and of the sheet menus that the
// frame loads with a painter sheet.
#pragma once

#include "platform/types.h"

namespace kv {

// Registered once, with the sheet menus among its resources and the surface's classes made.
HINSTANCE kvws_module();

} // namespace kv
