// Library entries that an older release wrote.
#pragma once

#include "objmgr/context.h"

namespace kv {

// Whether the entry is in the current form and fully compiled. When it is found but is not,
// search_status says OutOfDate or TypesOnly.
bool OB_IS_VERS2_OBJ(ObContext& context, std::string_view library, std::string_view entry_name, bool* found = nullptr);

// Gives the source of a first-release global function the forward prototypes it now needs, and leaves
// any other entry alone. False when the entry cannot be read, understood or written.
bool OB_CONVERT_TO_VER2_SOURCE(ObContext& context, std::string_view library, std::string_view entry_name);

} // namespace kv
