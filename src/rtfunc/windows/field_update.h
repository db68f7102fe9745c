// Carries a script's assignment to an attribute over to the live window.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

void FN_FIELDUPDATE(RtContext& run, ObInstanceRef instance, int field);
// The element counts from 0.
void FN_FIELDITEMUPDATE(RtContext& run, ObInstanceRef instance, int field, std::int32_t element);

} // namespace kv
