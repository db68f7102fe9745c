// Placing a control of a user object that is stored in a library.
#pragma once

#include "painters/surface/sheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The new control at that point of the surface, selected; null, after saying why, when the user
// object cannot be found, would hold itself, or is being changed in another painter.
KvwsControl* kvws_place_user_object(KvwsSheet& sheet, std::string_view name, POINT at);

// The user object that the User Object tool places, chosen by the user from the libraries; nothing
// when the choice is cancelled.
std::optional<std::string> kvws_choose_user_object(KvwsSheet& sheet);

} // namespace kv
