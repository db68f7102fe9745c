// The Gridforms that the system's own dialogs show. They are kept as source within the engine, and loaded like the
// entries of a library: a control's text is "kvgfo030.dll(sort_expr)".
#pragma once

#include "gf/definition/language.h"

#include <vector>

namespace kv {

inline constexpr std::string_view gf_dialog_library_name = "kvgfo030.dll";

// Null for a name that it does not have.
GfHandle gf_load_dialog_gridform(std::string_view name);

// What the compiler says of one, for the build's own checks; empty when it compiles.
std::string gf_dialog_gridform_error(std::string_view name);
std::vector<std::string_view> gf_dialog_gridform_names();

} // namespace kv
