// Gridform source of the first release: statements on labelled records, in place of clauses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The same definition as source of release 2. Nothing, with the line and column in `error`, for a bad text.
std::optional<std::string> gf_convert_release1(std::string_view source, std::string& error);

} // namespace kv
