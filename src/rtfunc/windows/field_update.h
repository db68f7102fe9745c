// Carries a script's assignment to an attribute over to the live window. The object already has the
// new value. Outside a run, and for an object that is not open, nothing more happens.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

void FN_FIELDUPDATE(RtContext& run, ObInstanceRef instance, int field);
// The element counts from 0. Only a VBX control follows the elements of its arrays.
void FN_FIELDITEMUPDATE(RtContext& run, ObInstanceRef instance, int field, std::int32_t element);

// The runtime error for an attribute that cannot change while its object is open.
void fn_report_field_not_supported(RtContext& run, ObInstanceRef instance, int field);

} // namespace kv
