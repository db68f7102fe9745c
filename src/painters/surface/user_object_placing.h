// Placing a control of a user object that is stored in a library.
#pragma once

#include "painters/surface/sheet.h"

#include <string_view>

namespace kv {

// The new control at that point of the surface, selected; null, after saying why, when the user
// object cannot be found, would hold itself, or is being changed in another painter.
KvwsControl* kvws_place_user_object(KvwsSheet& sheet, std::string_view name, POINT at);

} // namespace kv
