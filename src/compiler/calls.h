// The names of routines. A call's name waits on a stack while its arguments are compiled.
#pragma once

#include "compiler/context.h"

namespace kv {

CmRoutineName cm_pop_routine_name(CmContext& cm);

}
