// The Gridforms that the system's own dialogs show. They are kept as source within the engine, and loaded like the
// entries of a library: a control's text is "kvgfo030.dll(sort_expr)".
#pragma once

#include "gf/definition/language.h"

namespace kv {

inline constexpr std::string_view gf_dialog_library_name = "kvgfo030.dll";

// Null for a name that it does not have.
GfHandle gf_load_dialog_gridform(std::string_view name);

} // namespace kv
