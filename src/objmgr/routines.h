// Declaring routines, and the routine that is open for compiling: its locals and its constants.
#pragma once

#include "objmgr/context.h"
#include "objmgr/variables.h"

namespace kv {

// The routine id of the class's entry of that name and kind, made when there is none. A script
// routine is emptied of all but its source. Each overload of an external function or a built-in,
// told apart by `word`, has an entry of its own.
int OB_ROUT_DECLARE(ObContext& context, ObGroup& group, ObTypeDesc& desc, std::string_view name, ObTypeWord return_type,
    ObRoutineKind kind = ObRoutineKind::Script, int word = 0);
int OB_EVENT_DECLARE(ObContext& context, ObGroup& group, ObTypeDesc& desc, std::string_view event_name);

// Compiling declares every routine again, and a declaration selects it. The classes of a group compiled
// anew keep instead the event and the function that were selected in the group it replaces: the
// selected event is the one the stored source holds first, so a compile of unchanged source stores it
// unchanged.
void ob_keep_selected_routines(ObContext& context, ObGroup& replaced, ObGroup& compiled);

// The routine id of the class's own script of that function or event, or not_found.
int ob_find_function_routine(const ObTypeDesc& desc, std::string_view name);
int ob_find_event_routine(const ObTypeDesc& desc, std::string_view event_name);
// Null unless the id names a script.
ObRoutine* ob_get_routine_entry(const ObTypeDesc& desc, int routine_id);
// The name of the function, or of the event, that a routine implements; empty for a bad id.
std::string_view ob_get_routine_name_ptr(const ObTypeDesc& desc, int routine_id);
std::string_view ob_get_event_name_ptr(const ObTypeDesc& desc, int routine_id);

// Follows a Reference entry to the class that implements the function, linking it when needed, and
// leaves any other entry alone. False, after the error was raised, when it cannot be resolved.
bool ob_follow_indirect_class(ObContext& context, ObGroup*& group, ObTypeDesc*& desc, int& routine_id);

// Null when the id names no function script, or no event script.
ObRoutine* OB_OPEN_ROUTINE(ObContext& context, ObTypeDesc& desc, int routine_id);
ObRoutine* OB_OPEN_EVENT_ROUTINE(ObContext& context, ObTypeDesc& desc, int routine_id);
void OB_CLOSE_ROUTINE(ObContext& context);

// These work on the open routine, or on the group while none is open.
int OB_LOCAL_VAR_DECLARE(
    ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags, ObTypeWord type);
int OB_LOCAL_ARRAY_DECLARE(ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags,
    ObTypeWord type, const ObArrayDef& array);
// For an alias, a cursor or a procedure: the index or offset that the variable holds.
void OB_LOCAL_SET_VAR(ObContext& context, ObGroup& group, int number, std::int32_t datum);
// Nothing when the pool is full.
std::optional<ObConstOffset> OB_SET_CONST(ObContext& context, ObGroup& group, std::string_view data);
// The same for a zero-terminated text, which shares the place of an equal one.
std::optional<ObConstOffset> ob_set_const_text(ObContext& context, ObGroup& group, std::string_view text);
// Makes room in the constant pool for the variables' initial values; false when they do not fit.
bool OB_CONVERT_VARS_TO_CONST(ObContext& context, ObGroup& group);

// Nothing while no routine is open.
std::optional<ObVarRef> OB_LOCAL_VAR_REFERENCE(ObContext& context, std::string_view name);

// The pool that an offset belongs to: the group's, or the open routine's.
ObConstPool& ob_const_pool_of(ObContext& context, ObGroup& group, ObConstOffset offset);
// The bytes from the offset to the end of its pool.
std::string_view OB_GET_CONST(ObContext& context, ObGroup& group, ObConstOffset offset);

} // namespace kv
