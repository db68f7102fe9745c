// Describing functions, and finding classes by name, by instance and by kind.
#include "objmgr/class_queries.h"

#include "objmgr/ancestry.h"
#include "objmgr/basic_types.h"
#include "objmgr/classes.h"
#include "objmgr/functions.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/script_index.h"

namespace kv {
namespace {

// The type words in a function entry belong to the group that declares the function, so group has
// to be that one, not the group of a descendant through which the function was reached.
ObFuncInfo describe(ObContext& context, ObGroup* group, const ObFuncEntry& function)
{
    ObFuncInfo info{
        function.name, OT_GET_CLASS_NAME(context, group, function.return_type), function.access, function.library, {}};
    for (const ObFuncArg& argument : function.arguments) {
        ObArgInfo& described = info.arguments.emplace_back();
        described.name = argument.name;
        described.pass_mode = argument.pass_mode;
        // A variable list leaves its type word unread, so type_name keeps its empty default.
        if (argument.pass_mode != ObArgPassMode::VariableList)
            described.type_name = OT_GET_CLASS_NAME(context, group, argument.type);
        if (argument.array)
            described.bounds = ob_array_bounds_text(*argument.array);
    }
    return info;
}

// Turns the result of a search into the owning class and a script function index. The index in the
// search result is not returned as it stands: ob_script_func_index converts it, and needs the
// resolved class to do so.
ObFuncLocation locate(ObContext& context, ObGlobalRef function)
{
    const ObClassId owner{function.group, function.type};
    return {owner, ob_script_func_index(ob_resolve_class(context, owner), function.index)};
}

// Keeps the types that pass the test, in the order of ob_get_types. The test is used only during
// the call, so a lambda may capture the caller's locals by reference.
template <typename Test>
std::vector<ObClassEntry> types_of_group(ObContext& context, ObGroupIndex index, Test is_wanted)
{
    ObGroup* group = OB_GROUP_DATA(context, index);
    // A group without data gives the same empty list as a group in which nothing matches.
    if (!group)
        return {};
    std::vector<ObClassEntry> entries;
    for (const ObClass& type : ob_get_types(*group)) {
        if (is_wanted(type))
            entries.push_back({type.name(), type.id()});
    }
    return entries;
}

} // namespace

std::vector<ObEventInfo> OB_GET_CLASS_EVENT_INFO(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    // An absent answer becomes an empty list, so a caller cannot tell it from a class without
    // events.
    return OB_GET_TYPE_EVENT_INFO(context, owner.group, owner.type()).value_or(std::vector<ObEventInfo>());
}

std::vector<ObEnumValue> OB_GET_ENUM_INFO(ObContext& context, ObClassId id)
{
    const ObClass enumeration = ob_resolve_class(context, id);
    // The values are copied out of the descriptor, so the result does not depend on the group
    // staying loaded.
    return enumeration ? enumeration.desc->values : std::vector<ObEnumValue>();
}

std::optional<ObFuncInfo> OB_GET_FUNC_INFO(ObContext& context, ObClassId id, int slot)
{
    const ObClass owner = ob_resolve_class(context, id);
    // The function may belong to another class than the one asked about, so it is described with
    // the group of found.owner; in owner.group its type words could mean other types.
    const ObFuncRef found = ob_find_func_entry_by_slot(context, owner.group, owner.type(), slot);
    return found ? std::optional(describe(context, found.owner.group, *found.function)) : std::nullopt;
}

// Goes from the function index to a routine id, then looks for the function entry with that id, as
// the entries are not addressed by this index.
std::optional<ObFuncInfo> OB_GET_FUNCARG_INFO(ObContext& context, ObClassId id, int function_index)
{
    const ObClass owner = ob_resolve_class(context, id);
    const int routine_id = ob_function_routine_at(owner, function_index);
    if (routine_id == not_found)
        return std::nullopt;
    for (const auto& function : owner.desc->functions) {
        if (function.value.routine_id == routine_id)
            return describe(context, owner.group, function.value);
    }
    // A routine without a function entry is known by name only: the other fields of the temporary
    // entry keep their defaults, and the argument list comes out empty.
    return describe(context, owner.group, {.name = owner.desc->routines.name(routine_id)});
}

std::vector<std::string> OB_GET_DLL_FUNC_NAMES(ObContext& context)
{
    const ObClass application = OB_GET_APPL_INFO(context);
    if (!application)
        return {};
    std::vector<std::string> names;
    for (const auto& function : application.desc->functions) {
        if (function.value.kind == ObRoutineKind::External)
            names.push_back(function.name);
    }
    return names;
}

ObFuncLocation OB_GET_GLOBAL_FUNC_INDEX(ObContext& context, std::string_view name)
{
    return locate(context, OB_GLOBAL_FUNC_DECL_SEARCH(context, name));
}

ObFuncLocation OB_GET_FUNC_INDEX_IN_LIB(ObContext& context, std::string_view name, std::string_view library)
{
    return locate(context, ob_find_func_in_lib(context, name, library));
}

ObClassId OB_GLOBAL_REFERENCE(ObContext& context, std::string_view name)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_global_reference");
    // The view need not end in a zero byte, which %s requires, hence the temporary string.
    ob_trace_printf(*context.trace, trace_queries, "Name: %s\n", std::string(name).c_str());
    const ObGlobalRef found = ob_global_class_search(context, name);
    return {found.group, found.type};
}

ObClassId OB_GLOBAL_REFERENCE_OF_CLASS(ObContext& context, std::string_view name, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_global_reference_of_class");
    ObClassId found = OB_GLOBAL_REFERENCE(context, name);
    if (found.is_none())
        return found;
    ObGroup* group = OB_GROUP_DATA(context, found.group);
    bool of_kind = OB_IS_AN_ANCESTOR(context, group, found.type, nullptr, system_class);
    // A user object is visual or nonvisual; both kinds are kept and listed as user objects.
    if (!of_kind && system_class == class_user_object && context.typedef_group) {
        const ObTypeWord nonvisual = OB_TYPE_REFERENCE(context, context.typedef_group, "nonvisualobject");
        // Suppose a class descends from nonvisualobject and fails the first test. Asked for as
        // class_user_object, it passes here and keeps its type; asked for as class_window, it
        // never gets here and loses it.
        of_kind = nonvisual != no_type && OB_IS_AN_ANCESTOR(context, group, found.type, nullptr, nonvisual);
    }
    // Only the type is cleared. The group of the class found stays in the id, so a caller has to
    // look at the type to see that the kind was wrong.
    if (!of_kind)
        found.type = no_type;
    return found;
}

ObClassId OB_GLOBAL_REFERENCE_IN_LIB(
    ObContext& context, std::string_view name, std::string_view library, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_global_reference_in_lib");
    ob_trace_printf(
        *context.trace, trace_queries, "Name: %s, Lib: %s\n", std::string(name).c_str(), std::string(library).c_str());
    // The entry name is made from the name and the system class together, so the right system
    // class is needed to open the right entry.
    const ObGroup* group = ob_open_group_entry(context, library, ob_entry_name(name, system_class));
    return group ? OB_CLASS_REFERENCE(context, group->index, name) : ObClassId();
}

ObTypeWord OB_GET_SYSTEM_CLASS(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_system_class");
    return ob_system_class_of(context, ob_resolve_class(context, id));
}

ObTypeWord OB_GET_OBINST_SYSTEM_CLASS(ObContext& context, ObInstanceRef instance)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_obinst_system_class");
    return ob_system_class_of(context, ob_resolve_class(context, ob_get_obinst_class(context, instance)));
}

std::string OB_GET_OBINST_CLASS_NAME(ObContext& context, ObInstanceRef instance)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_obinst_class_name");
    return OB_CLASS_NAME(context, ob_get_obinst_class(context, instance));
}

ObClassId OB_GET_OBINST_CLASS_HNDL(ObContext& context, ObInstanceRef instance)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_obinst_class_hndl");
    return ob_get_obinst_class(context, instance);
}

std::vector<ObClassEntry> OB_GET_CLASSES_WITHIN_GROUP(ObContext& context, ObGroupIndex group, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_classes_within_group");
    // Resolved once, before the walk, since ob_descends_from takes classes rather than type words.
    const ObClass wanted = ob_resolve_class(context, ObClassId{group, type});
    return types_of_group(
        context, group, [&](ObClass candidate) { return ob_descends_from(context, candidate, wanted); });
}

std::vector<ObClassEntry> OB_GET_ENUMS_WITHIN_GROUP(ObContext& context, ObGroupIndex group)
{
    return types_of_group(
        context, group, [](ObClass candidate) { return candidate.desc->kind == ObTypeKind::Enumeration; });
}

} // namespace kv
