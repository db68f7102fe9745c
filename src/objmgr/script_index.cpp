// Conversions among event and function indexes, routine ids and routine numbers.
#include "objmgr/script_index.h"

#include "objmgr/events.h"
#include "objmgr/routines.h"

#include <algorithm>

namespace kv {
namespace {

// Converts between the index a script has in a list, its routine id in the class's table and the
// routine number stored as the entry's word. Each public conversion resolves the class and then
// goes by way of the routine id: an event index becomes an event name and is looked up by it,
// while a function index is a place in ob_script_functions. A missing step yields not_found, which
// the next one hands on. Because of that order this helper never touches an unresolved class,
// whose routine id is already not_found.
int routine_number(ObClass owner, int routine_id)
{
    return routine_id == not_found ? not_found : owner.desc->routines[routine_id].word;
}

int routine_with_number(ObClass owner, int number)
{
    if (!owner)
        return not_found;
    for (const auto& entry : owner.desc->routines) {
        // The routine is tested first because other kinds use the word for something else: a
        // Reference whose word is 3 must not be found as function number 3.
        if (entry.value.routine && entry.value.word == number)
            return entry.index;
    }
    return not_found;
}

int event_index_of(ObContext& context, ObClass owner, int routine_id)
{
    if (routine_id == not_found || !owner.desc->routines[routine_id].is_event())
        return not_found;
    const int number =
        OB_TYPE_EVENT_REF(context, owner.group, owner.type(), ob_get_event_name_ptr(*owner.desc, routine_id));
    // Event number 7 is index 5. Numbers below first_declared_event have no index, so a script for
    // one of those events gives not_found.
    return number < first_declared_event ? not_found : number - first_declared_event;
}

std::string event_name_at(ObContext& context, ObClass owner, int event_index)
{
    // Without this test an index of -1 would become event number 1, which lies below the first
    // event that has an index.
    if (event_index < 0)
        return {};
    return ob_get_event_name(context, owner.group, owner.type(), OB_GET_EVTID_FROM_INDEX(event_index));
}

} // namespace

int ob_event_routine_at(ObContext& context, ObClass owner, int event_index)
{
    return owner ? ob_find_event_routine(*owner.desc, event_name_at(context, owner, event_index)) : not_found;
}

std::vector<int> ob_script_functions(ObClass owner)
{
    if (!owner)
        return {};
    const ObTypeDesc& desc = *owner.desc;
    std::vector<int> ids;
    // Declared functions come first, in the order of their declaration table. With f on routine 4,
    // an external g and h on routine 2, the ids are 4 and 2, so h has function index 1.
    for (const auto& function : desc.functions) {
        if (function.value.kind != ObRoutineKind::External && desc.routines.in_use(function.value.routine_id))
            ids.push_back(function.value.routine_id);
    }
    for (const auto& entry : desc.routines) {
        // Adds function scripts whose name the declaration table lacks; the name test keeps those
        // above from being listed twice.
        if (entry.value.is_function() && desc.functions.reference(entry.name) == not_found)
            ids.push_back(entry.index);
    }
    return ids;
}

int ob_function_routine_at(ObClass owner, int function_index)
{
    // The list is built anew on each call, so an index holds only until the class's functions
    // change.
    const std::vector<int> ids = ob_script_functions(owner);
    if (function_index < 0 || function_index >= std::ssize(ids))
        return not_found;
    return ids[static_cast<std::size_t>(function_index)];
}

int ob_script_func_index(ObClass owner, int routine_id)
{
    const std::vector<int> ids = ob_script_functions(owner);
    const auto found = std::ranges::find(ids, routine_id);
    return found == ids.end() ? not_found : static_cast<int>(found - ids.begin());
}

bool OB_IS_VALID_EVENT_INDEX(ObContext& context, ObClassId id, int event_index)
{
    return !event_name_at(context, ob_resolve_class(context, id), event_index).empty();
}

int OB_GET_ROUTID_FROM_INDEX(ObContext& context, ObClassId id, int event_index)
{
    const ObClass owner = ob_resolve_class(context, id);
    return routine_number(owner, ob_event_routine_at(context, owner, event_index));
}

int OB_GET_INDEX_FROM_ROUTID(ObContext& context, ObClassId id, int routine_number)
{
    const ObClass owner = ob_resolve_class(context, id);
    return event_index_of(context, owner, routine_with_number(owner, routine_number));
}

int OB_GET_FUNCID_FROM_INDEX(ObContext& context, ObClassId id, int function_index)
{
    const ObClass owner = ob_resolve_class(context, id);
    return routine_number(owner, ob_function_routine_at(owner, function_index));
}

int OB_GET_INDEX_FROM_FUNCID(ObContext& context, ObClassId id, int routine_number)
{
    const ObClass owner = ob_resolve_class(context, id);
    return ob_script_func_index(owner, routine_with_number(owner, routine_number));
}

bool OB_HAS_SCRIPTS(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    // Every entry can be passed in, because event_index_of turns away those that are not event
    // scripts.
    return owner && std::ranges::any_of(owner.desc->routines, [&](const auto& entry) {
        return event_index_of(context, owner, entry.index) != not_found;
    });
}

bool OB_HAS_FUNC_SCRIPTS(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    return owner
        && std::ranges::any_of(owner.desc->routines, [](const auto& entry) { return entry.value.is_function(); });
}

} // namespace kv
