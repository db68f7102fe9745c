// The stock pictures of toolbar buttons, 16 by 15 pixels. A name ends in "!", or in "%" for the form
// that goes on a pressed button; case does not matter.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::string_view fn_missing_picture_name = "NotFound!";

// In the order in which painters list them.
const std::vector<std::string>& fn_stock_picture_names();
// A file's name stays as it is.
std::string fn_pressed_picture_name(std::string_view name);
// The picture that goes with a command of the development environment.
std::string_view fn_command_picture_name(int command);

// A new bitmap; none when there is no such picture.
HBITMAP fn_load_stock_picture(std::string_view name);

} // namespace kv
