// The ids and names of the system events, to which classes bind their events.
#pragma once

#include "typedefs/ids.h"

#include <string_view>

namespace kv {

enum SystemEventId : std::int16_t {
    no_system_event = not_found,
#define KV_SYSTEM_EVENT(id, name) name = id,
#include "typedefs/system_event_list.inc"
#undef KV_SYSTEM_EVENT
};

int FN_SYSEVTCOUNT();

// With the "kvm_" prefix; empty for an id or position out of range.
std::string_view FN_SYSEVTNAME(int id);
std::string_view FN_SYSEVTNAMESORTED(int position);

// The id of the event of that name, in any case; not_found when there is none.
int FN_SYSEVTSRCH(std::string_view name);

} // namespace kv
