// The Gridform column type that each type of the database interface is held as.
#pragma once

#include "dbi/value.h"
#include "gf/definition/column_type.h"

#include <optional>

namespace kv {

// Nothing for a type that a Gridform cannot hold.
std::optional<GfType> gf_type_of(DbiType type);

} // namespace kv
