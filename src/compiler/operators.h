// The type rules of the operators that other parts of the compiler share.
#pragma once

#include "compiler/context.h"

namespace kv {

// The operand of a conversion instruction: which entry of the value stack it converts.
inline constexpr int top_of_stack = 1;
inline constexpr int below_top = 2;

// The type in which two numbers are compared, and that of an array list which holds both.
ObTypeWord cm_common_numeric_type(ObTypeWord a, ObTypeWord b);

// Whether both operands are of the very same class or enumeration.
bool cm_same_class(CmContext& cm, const CmTypeEntry& a, const CmTypeEntry& b);

} // namespace kv
