// The search that the object dialogs' Browse... buttons open: a text over the objects of one kind in
// the chosen libraries of the search path; opening a match chooses its object.
#pragma once

#include "frame/objects/object_records.h"
#include "platform/types.h"

namespace kv {

struct SysPainterContext;

PlObjectSelection pl_browse_on_open(SysPainterContext& context, PlObjectType type, HWND owner);

} // namespace kv
