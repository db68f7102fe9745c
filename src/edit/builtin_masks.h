// The masks that come from the user's international settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The mask that "[date]", "[time]", "[date] [time]" or "[currency(n)]" stands for. Nothing for any other
// text, and for a setting that no mask can express.
std::optional<std::string> kve_builtin_mask(std::string_view keyword);

// The separator as masks have it: the first character of the user's.
char kve_thousands_separator();
std::string_view kve_marker(bool evening);

} // namespace kv
