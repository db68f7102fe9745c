// Lists of arguments, subscripts and array elements.
#pragma once

#include "compiler/context.h"

namespace kv {

// Closes the innermost list and answers its members.
std::vector<ObActualArg> cm_pop_arglist(CmContext& cm);

} // namespace kv
