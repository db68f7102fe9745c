// Storing and fetching the blocks of an object's source.
//
// The source entry is read before any slot is touched, even to store: a later read would otherwise
// put the old text back.
#include "objmgr/object_source.h"

#include "objmgr/events.h"
#include "objmgr/functions.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "objmgr/script_index.h"
#include "objmgr/source_entry.h"
#include "objmgr/source_slots.h"
#include "shared/strings.h"

namespace kv {
namespace {

using Slot = ObSourceSlot ObTypeDesc::*;

ObClass with_source(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    if (!owner || is_system_type(owner.type()))
        return {};
    OB_LOAD_GROUP_SOURCE(context, owner.group->index);
    return owner;
}

std::string fetch(ObContext& context, ObClassId id, Slot slot)
{
    const ObClass owner = with_source(context, id);
    return owner ? (owner.desc->*slot).text : std::string();
}

void store_declaration(ObContext& context, ObClassId id, Slot slot, std::string text)
{
    if (const ObClass owner = with_source(context, id)) {
        (owner.desc->*slot).set(std::move(text));
        owner.group->unsaved_changes = true;
        ob_stamp_group(context, *owner.group);
    }
}

ObClassId declare_pseudo_type(ObContext& context, ObGroupIndex index, std::string_view name, ObTypeKind kind)
{
    ObGroup* group = OB_GROUP_DATA(context, index);
    return {index, group ? OB_TYPE_DECLARE(context, *group, name, ObTypeScope::Group, kind) : no_type};
}

void store_variables(ObContext& context, ObGroupIndex index, std::string_view name, std::string text)
{
    if (const ObClass owner =
            with_source(context, declare_pseudo_type(context, index, name, ObTypeKind::VariablesBlock))) {
        owner.desc->definition.set(std::move(text));
        owner.group->unsaved_changes = true;
    }
}

std::string fetch_variables(ObContext& context, ObGroupIndex index, std::string_view name)
{
    OB_LOAD_GROUP_SOURCE(context, index);
    return fetch(
        context, {index, OB_TYPE_REFERENCE(context, OB_GROUP_DATA(context, index), name)}, &ObTypeDesc::definition);
}

ObRoutine* routine_of(ObClass owner, int routine_id)
{
    return owner ? ob_get_routine_entry(*owner.desc, routine_id) : nullptr;
}

void delete_routine(ObContext& context, ObClass owner, int routine_id)
{
    owner.desc->routines.remove(routine_id);
    owner.group->unsaved_changes = true;
    ob_forget_members(context, owner.group->index);
}

void store_built_in_event(ObContext& context, ObClassId id, std::string_view event_name, std::string text)
{
    const ObClass owner = with_source(context, id);
    if (!owner)
        return;
    int routine_id = ob_find_event_routine(*owner.desc, event_name);
    if (text.empty())
        return delete_routine(context, owner, routine_id);
    if (routine_id == not_found)
        routine_id = OB_EVENT_DECLARE(context, *owner.group, *owner.desc, event_name);
    routine_of(owner, routine_id)->script = std::move(text);
    owner.group->unsaved_changes = true;
}

// A function that is declared anew changes what scripts compiled against the group may call, as a stored
// prototype block does: the group's change stamp tells a run to find its functions again by name.
void rebuild_prototypes(ObContext& context, ObClass owner)
{
    const std::string before = owner.desc->forward_prototypes.text;
    ob_build_prototype_block(*owner.desc);
    if (owner.desc->forward_prototypes.text != before)
        ob_stamp_group(context, *owner.group);
}

int declare_routine(ObContext& context, ObClass owner, std::string_view name)
{
    return owner ? OB_ROUT_DECLARE(context, *owner.group, *owner.desc, ascii_lower(name), no_type) : not_found;
}

} // namespace

void OB_INIT_SOURCE(ObContext& context, ObGroupIndex group, std::string_view forward_declarations)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_init_source");
    store_declaration(context, declare_pseudo_type(context, group, forward_block_type, ObTypeKind::ForwardBlock),
        &ObTypeDesc::definition, "forward\r\n" + std::string(forward_declarations) + "end forward\r\n");
}

void OB_STORE_GLOBAL_SRC(ObContext& context, ObGroupIndex group, std::string text)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_store_global_src");
    store_variables(context, group, global_variables_type, std::move(text));
}

void OB_STORE_SHARED_SRC(ObContext& context, ObGroupIndex group, std::string text)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_store_shared_src");
    store_variables(context, group, shared_variables_type, std::move(text));
}

std::string OB_GET_GLOBAL_SRC(ObContext& context, ObGroupIndex group)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_get_global_src");
    return fetch_variables(context, group, global_variables_type);
}

std::string OB_GET_SHARED_SRC(ObContext& context, ObGroupIndex group)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_get_shared_src");
    return fetch_variables(context, group, shared_variables_type);
}

void OB_STORE_SOURCE(ObContext& context, ObClassId id, std::string text)
{
    store_declaration(context, id, &ObTypeDesc::definition, std::move(text));
}

void OB_STORE_PROTOTYPE_SOURCE(ObContext& context, ObClassId id, std::string text)
{
    store_declaration(context, id, &ObTypeDesc::type_prototypes, std::move(text));
}

void OB_STORE_INSTVAR_SOURCE(ObContext& context, ObClassId id, std::string text)
{
    store_declaration(context, id, &ObTypeDesc::instance_variables, std::move(text));
}

std::string ob_get_type_text(ObContext& context, ObClassId id)
{
    return fetch(context, id, &ObTypeDesc::definition);
}

std::string OB_GET_PROTOTYPE_SOURCE(ObContext& context, ObClassId id)
{
    return fetch(context, id, &ObTypeDesc::type_prototypes);
}

std::string OB_GET_INSTVAR_SOURCE(ObContext& context, ObClassId id)
{
    return fetch(context, id, &ObTypeDesc::instance_variables);
}

std::vector<std::string> OB_GET_ROUTINE_NAMES(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    std::vector<std::string> names;
    if (const auto events = OB_GET_TYPE_EVENT_INFO(context, owner.group, owner.type())) {
        for (const ObEventInfo& event : *events)
            names.push_back(event.name);
    }
    return names;
}

std::string OB_GET_ROUTINE_NAME(ObContext& context, ObClassId id, int event_index)
{
    const ObClass owner = ob_resolve_class(context, id);
    const int routine_id = ob_event_routine_at(context, owner, event_index);
    return owner ? std::string(ob_get_event_name_ptr(*owner.desc, routine_id)) : std::string();
}

int OB_NEW_ROUTINE(ObContext& context, ObClassId id, std::string_view name)
{
    declare_routine(context, with_source(context, id), name);
    return OB_GET_CURR_ROUTINE(context, id);
}

void OB_DELETE_ROUTINE(ObContext& context, ObClassId id, int event_index)
{
    const ObClass owner = with_source(context, id);
    if (const int routine_id = ob_event_routine_at(context, owner, event_index); routine_id != not_found)
        delete_routine(context, owner, routine_id);
}

std::string OB_GET_ROUTINE_SRC(ObContext& context, ObClassId id, int event_index)
{
    const ObClass owner = with_source(context, id);
    if (owner && OB_IS_VALID_EVENT_INDEX(context, id, event_index))
        owner.desc->current_event = event_index;
    const ObRoutine* routine = routine_of(owner, ob_event_routine_at(context, owner, event_index));
    return routine ? routine->script : std::string();
}

void OB_STORE_ROUTINE_SRC(ObContext& context, ObClassId id, int event_index, std::string text)
{
    const ObClass owner = with_source(context, id);
    if (ObRoutine* routine = routine_of(owner, ob_event_routine_at(context, owner, event_index))) {
        routine->script = std::move(text);
        owner.desc->current_event = event_index;
        owner.group->unsaved_changes = true;
    }
}

int OB_GET_CURR_ROUTINE(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    return owner ? owner.desc->current_event : not_found;
}

void OB_STORE_CREATE_SRC(ObContext& context, ObClassId id, std::string text)
{
    store_built_in_event(context, id, "create", std::move(text));
}

void OB_STORE_DESTROY_SRC(ObContext& context, ObClassId id, std::string text)
{
    store_built_in_event(context, id, "destroy", std::move(text));
}

std::vector<std::string> OB_GET_FUNCTION_NAMES(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    std::vector<std::string> names;
    for (const int routine_id : ob_script_functions(owner))
        names.push_back(owner.desc->routines.name(routine_id));
    return names;
}

int OB_TOTAL_NUMBER_OF_FUNCS(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    return ob_func_count_with_ancestors(context, owner.group, owner.type());
}

std::string OB_GET_FUNCTION_NAME(ObContext& context, ObClassId id, int function_index)
{
    const ObClass owner = ob_resolve_class(context, id);
    const int routine_id = ob_function_routine_at(owner, function_index);
    return routine_id == not_found ? std::string() : owner.desc->routines.name(routine_id);
}

int OB_NEW_FUNCTION(ObContext& context, ObClassId id, std::string_view name)
{
    const ObClass owner = with_source(context, id);
    return ob_script_func_index(owner, declare_routine(context, owner, name));
}

void OB_DELETE_FUNCTION(ObContext& context, ObClassId id, int function_index)
{
    const ObClass owner = with_source(context, id);
    const int routine_id = ob_function_routine_at(owner, function_index);
    if (routine_id == not_found)
        return;
    ob_type_func_delete(context, *owner.group, owner.type(), owner.desc->routines.name(routine_id));
    delete_routine(context, owner, routine_id);
    rebuild_prototypes(context, owner);
}

std::string OB_GET_FUNCTION_SRC(ObContext& context, ObClassId id, int function_index)
{
    const ObClass owner = with_source(context, id);
    const ObRoutine* routine = routine_of(owner, ob_function_routine_at(owner, function_index));
    return routine ? routine->script : std::string();
}

void OB_STORE_FUNCTION_SRC(ObContext& context, ObClassId id, int function_index, std::string text)
{
    const ObClass owner = with_source(context, id);
    if (ObRoutine* routine = routine_of(owner, ob_function_routine_at(owner, function_index))) {
        routine->script = std::move(text);
        owner.group->unsaved_changes = true;
        rebuild_prototypes(context, owner);
    }
}

int OB_GET_CURR_FUNCTION(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    return owner ? ob_script_func_index(owner, owner.desc->current_function) : not_found;
}

} // namespace kv
