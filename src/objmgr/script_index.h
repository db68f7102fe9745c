// The scripts of a class as the painters and the debugger count them.
//
// An event index is the event's number less 2. A function index counts the class's own functions that
// are not external. A routine number, which a breakpoint holds, has bit 15 set for an event script.
// Each query answers not_found when there is no such script.
#pragma once

#include "objmgr/types.h"

namespace kv {

constexpr int OB_GET_EVTID_FROM_INDEX(int event_index)
{
    return event_index + first_declared_event;
}

bool OB_IS_VALID_EVENT_INDEX(ObContext& context, ObClassId id, int event_index);

// From an index to a routine number and back.
int OB_GET_ROUTID_FROM_INDEX(ObContext& context, ObClassId id, int event_index);
int OB_GET_INDEX_FROM_ROUTID(ObContext& context, ObClassId id, int routine_number);
int OB_GET_FUNCID_FROM_INDEX(ObContext& context, ObClassId id, int function_index);
int OB_GET_INDEX_FROM_FUNCID(ObContext& context, ObClassId id, int routine_number);

// The class's own scripts; those of "create" and "destroy" do not count.
bool OB_HAS_SCRIPTS(ObContext& context, ObClassId id);
bool OB_HAS_FUNC_SCRIPTS(ObContext& context, ObClassId id);

// From an index to a routine id and back.
int ob_event_routine_at(ObContext& context, ObClass owner, int event_index);
int ob_function_routine_at(ObClass owner, int function_index);
int ob_script_func_index(ObClass owner, int routine_id);
// The routine ids by function index. Routines that no compile has declared yet come last.
std::vector<int> ob_script_functions(ObClass owner);

} // namespace kv
