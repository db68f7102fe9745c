// The controls that the runtime paints itself: static texts, pictures, picture buttons and graphs.
#pragma once

#include "platform/user/owner_draw.h"
#include "rtfunc/windows/registry.h"

namespace kv {

// Loads the pictures, or builds the graph, into the record's `owner_draw`.
void FN_OWNERINIT(RtContext& run, FnControlRecord& record);
// False when the record is of no such class.
bool FN_OWNERDRAW(RtContext& run, FnControlRecord& record, const DRAWITEMSTRUCT& item);

} // namespace kv
