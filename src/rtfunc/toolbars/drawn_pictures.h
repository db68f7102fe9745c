// The stock pictures that the icon set has nothing for, as text art.
#pragma once

#include <string_view>

namespace kv {

// Empty for any other name.
std::string_view fn_drawn_picture(std::string_view name);

} // namespace kv
