// The maps between messages or notification codes and system events.
#pragma once

#include "rtfunc/windows/control_record.h"
#include "typedefs/system_events.h"

namespace kv {

// Both answer no_system_event for what stands for none.
SystemEventId fn_get_message_event(const FnControlRecord& receiver, unsigned message);
SystemEventId fn_get_notify_event(FnControlKind kind, int code);

// The code by which a control of this kind tells its parent of the event.
std::optional<int> fn_notify_code_of(FnControlKind kind, SystemEventId event);

} // namespace kv
