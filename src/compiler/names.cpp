// Name resolution. Locals hide the group's variables, which hide globals, which hide fields.
#include "compiler/names.h"

#include "objmgr/ancestry.h"
#include "objmgr/enumerations.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"

namespace kv {

namespace {

// Resolves the variable and type names of a script, and brings what other groups define into the
// compiled group before it is used. Type words belong to a group, so a foreign type is imported
// and a foreign global gets an alias variable. A search reports an out-of-date group only through
// the shared `search_status`, which must be read before another search replaces it. An empty
// optional means that a message was given, while an unknown name is an ordinary answer.
bool met_outdated_group(const CmContext& cm)
{
    return cm.ob().search_status == ObIoStatus::OutOfDate;
}

std::optional<CmVariable> find_global(CmContext& cm, const std::string& name)
{
    const ObGlobalRef found = OB_GLOBAL_DECL_SEARCH(cm.ob(), name);
    std::optional<ObVarRef> global;
    if (found)
        global = OB_LOOKUP_SHARED_VAR_INFO(cm.ob(), found.group, found.index);
    // A failed search has two meanings: the name is unknown, or its group is out of date. Only the
    // second is an error here; the first lets the caller go on to fields.
    if (!global && met_outdated_group(cm)) {
        CM_COMPILER_ERROR(cm, CmMessage::ObjectOutOfDate, {name});
        return std::nullopt;
    }
    if (!global)
        return CmVariable{};

    // The word found is valid in the global's own group, so it is translated before the alias is
    // declared with it.
    global->type = cm_import_type(cm, OB_GROUP_DATA(cm.ob(), found.group), global->type);
    const int alias = cm_declare_global_alias(cm, name, *global);
    if (alias == not_found) {
        CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
        return std::nullopt;
    }
    // With no routine open, the alias is a variable of the group and not a local. The `pass_alias`
    // mark makes the push go through the reference.
    return CmVariable{
        {alias, global->type, static_cast<std::uint16_t>(global->flags | pass_alias)}, !cm.ob().open_routine};
}

} // namespace

std::optional<CmVariable> cm_find_variable(CmContext& cm, const std::string& name)
{
    if (const auto local = OB_LOCAL_VAR_REFERENCE(cm.ob(), name))
        return CmVariable{*local, false};
    if (const auto shared = OB_SHARED_VAR_REFERENCE(cm.ob(), *cm.group, name))
        return CmVariable{*shared, true};
    return find_global(cm, name);
}

int cm_declare_global_alias(CmContext& cm, const std::string& name, const ObVarRef& global)
{
    // Only the low flags and the array bit describe the global's value; the storage and passing
    // bits must be those of an alias.
    const int kept = global.flags & (value_low_flags | value_array);
    const auto flags = static_cast<std::uint16_t>(kept | value_unprepared | value_quiet | storage_alias | pass_alias);
    const int alias = OB_LOCAL_VAR_DECLARE(cm.ob(), *cm.group, name, flags, global.type);
    if (alias == not_found)
        return not_found;
    const int symbol =
        OB_ADD_GLBSYM_VAR(cm.ob(), *cm.group, name, ObSymbolScope::Reference, global.type, global.number);
    // Ties the two together: the variable holds the symbol, and the symbol holds the global's name
    // and number.
    OB_LOCAL_SET_VAR(cm.ob(), *cm.group, alias, symbol);
    return alias;
}

const OtValue* cm_declared_value(CmContext& cm, const CmVariable& variable, ObGroup*& group)
{
    group = cm.group;
    return OB_GET_UNCONVERTED_VAR(cm.ob(), group, variable.number, variable.of_group);
}

ObTypeWord cm_import_type(CmContext& cm, ObGroup* group, ObTypeWord type, ObDependencyLevel level)
{
    // Words outside the group scope are returned unchanged, as is any word without a group to look
    // it up in.
    if (type_scope(type) != ObTypeScope::Group || !group)
        return type;
    if (const ObClass definition = ob_resolve_class(cm.ob(), group, type))
        return ob_import_class(cm.ob(), *cm.group, definition, level);
    // The definition could not be resolved, so a reference by name stands in for it.
    return OB_TYPE_REFERENCE(cm.ob(), cm.group, ob_type_name(cm.ob(), *group, type));
}

std::optional<ObTypeWord> cm_find_type(CmContext& cm, const std::string& name)
{
    const ObTypeWord type = OB_GET_LOCAL_CLASS(cm.ob(), *cm.group, name, depends_on_name);
    if (!met_outdated_group(cm)) {
        const ObClass found = ob_resolve_class(cm.ob(), cm.group, type);
        const bool is_type =
            found && (found.desc->kind == ObTypeKind::Class || found.desc->kind == ObTypeKind::Enumeration);
        return is_type ? type : no_type;
    }
    // The declarations pass makes do with an untyped placeholder and no message.
    if (cm.declarations_only())
        return type_void;
    CM_COMPILER_ERROR(cm, CmMessage::ObjectOutOfDate, {name});
    return std::nullopt;
}

ObClass cm_parent_class(CmContext& cm)
{
    const ObClass compiled = cm.compiled_class();
    return compiled ? ob_resolve_class(cm.ob(), compiled.group, compiled.desc->within) : ObClass{};
}

ObClass cm_distinct_primary_class(CmContext& cm)
{
    const ObClass parent = cm_parent_class(cm);
    const ObClass primary = parent ? ob_primary_class(cm.ob(), parent) : ObClass{};
    // Empty when the parent is already the outermost class, so that cm_push_identifier does not
    // search one class twice. Without a parent both are empty, hence equal, and the answer is
    // empty too.
    return primary == parent ? ObClass{} : primary;
}

std::string cm_link_name(const ObFuncTable& functions, const ObFuncEntry& function)
{
    if (function.kind != ObRoutineKind::External)
        return function.name;
    int overload = 1;
    int index = functions.reference(function.name);
    // Entries are compared by address, so `function` must be an element of this table and not a
    // copy. For the third "beep" the loop passes two others, `overload` reaches 3 and the name is
    // "beep/3".
    for (; index != not_found && &functions[index] != &function; index = functions.next_reference(index))
        ++overload;
    return overload == 1 ? function.name : fmt::format("{}/{}", function.name, overload);
}

OtStorage cm_storage_code(CmContext& cm, ObTypeWord type)
{
    switch (type) {
    case type_cursor:
    case type_dbproc:
        return storage_constant;
    case type_blob:
        return storage_long;
    case type_void:
    case type_vartype:
    case type_basictype:
        return storage_instance;
    default:
        return is_class_type(type) && OB_IS_TYPE_ENUM(cm.ob(), cm.group, type) ? storage_word : ot_storage_of(type);
    }
}

std::uint16_t cm_low_flags(CmContext& cm, ObTypeWord type)
{
    if (!is_class_type(type))
        return type == type_decimal ? no_decimal_places : 0;
    const ObClass found = ob_resolve_class(cm.ob(), cm.group, type);
    // A type that can't be resolved is flagged like an enumeration.
    if (!found || found.desc->kind != ObTypeKind::Class)
        return value_enumerated;
    // Only the direct ancestor is compared.
    return found.desc->ancestor == class_structure ? value_structure : 0;
}

std::uint16_t cm_variable_flags(CmContext& cm, ObTypeWord type, std::uint16_t low_flags)
{
    return static_cast<std::uint16_t>(low_flags | value_unprepared | cm_storage_code(cm, type));
}

std::string cm_type_text(CmContext& cm, const CmTypeEntry& entry)
{
    return OT_GET_CLASS_NAME(cm.ob(), entry.group, entry.type);
}

bool cm_is_enumeration(CmContext& cm, const CmTypeEntry& entry)
{
    return is_class_type(entry.type) && OB_IS_TYPE_ENUM(cm.ob(), entry.group, entry.type);
}

} // namespace kv
