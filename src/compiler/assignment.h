// Storing a value of one type into a place of another.
#pragma once

#include "compiler/context.h"

namespace kv {

// Checks that the source fits the target. Nothing after a message.
std::optional<OtTypeCheck> cm_assign_check(CmContext& cm, const CmTypeEntry& target, const CmTypeEntry& source);

// Converts the value on top of the stack for the target, when it needs it.
bool cm_emit_assign_conversion(CmContext& cm, const CmTypeEntry& target, const CmTypeEntry& source);

} // namespace kv
