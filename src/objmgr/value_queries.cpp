// Gathering variables and fields into lists.
#include "objmgr/value_queries.h"

#include "objmgr/ancestry.h"
#include "objmgr/basic_types.h"
#include "objmgr/enumerations.h"
#include "objmgr/fields.h"
#include "objmgr/group_table.h"
#include "objmgr/interpreter_services.h"
#include "objmgr/objects.h"
#include "objmgr/variables.h"
#include "shared/strings.h"

namespace kv {
namespace {

// `declared` has a type word of the group; `value` is what to show.
ObVarInfo describe(ObContext& context, int number, std::string_view name, ObGroup* group, const OtValue& declared,
    const OtValue* value)
{
    // The type name comes from the declaration's type word, read in the group passed with it; the
    // type of the value shown is not consulted.
    ObVarInfo info{number, std::string(name), OT_GET_CLASS_NAME(context, group, declared.type), value, {}};
    // Enumerated values are kept as words, so other storages are passed by. A null word still
    // carries a datum, which must not be shown under a value's name.
    if (value && value->storage() == storage_word && !value->is_null())
        info.value_name = ob_enum_value_name(context, group, declared.type, value->as_int());
    return info;
}

std::vector<ObVarInfo> without_hidden(std::vector<ObVarInfo> variables)
{
    // Entries without a value go too, so whoever receives a list that went through here can follow
    // the value pointer untested.
    std::erase_if(variables, [](const ObVarInfo& info) { return info.is_hidden() || !info.value; });
    return variables;
}

template <typename Test>
std::vector<ObVarInfo> group_variables(ObContext& context, ObGroupIndex index, bool shared, bool global, Test is_wanted)
{
    ObGroup* group = OB_GROUP_DATA(context, index);
    if (!group)
        return {};
    std::vector<ObVarInfo> variables;
    for (auto& entry : group->variables) {
        // An alias merely stands for a global variable; listing it would show that variable as one
        // of this group's own.
        if (!entry.in_use || entry.value.pass_mark() == pass_alias)
            continue;
        // What makes a variable global is a declaration of its name in the group's symbol table,
        // not a flag on the variable itself.
        const bool is_global =
            ob_glbsym_find(group->symbols, entry.name, ObSymbolKind::Variable, ObSymbolScope::Declaration) != not_found;
        // With shared true and global false, for instance, a variable that has a declaration
        // symbol is left out and one without is kept.
        if (!(is_global ? global : shared) || !is_wanted(*group, entry))
            continue;
        // While a run state exists the interpreter supplies the current variable, which may be
        // null; otherwise the entry's own contents are shown. The pointer leads into the table, so
        // the loop must take entries by reference.
        const OtValue* value =
            context.run_state ? ob_interpreter().shared_variable(context, index, entry.index) : &entry.value;
        variables.push_back(describe(context, entry.index, entry.name, group, entry.value, value));
    }
    return variables;
}

std::vector<ObFieldInfo> fields_of(ObContext& context, ObClass owner)
{
    // A class without field information counts as one without fields.
    return OB_GET_TYPE_FIELD_INFO(context, owner.group, owner.type()).value_or(std::vector<ObFieldInfo>());
}

bool is_instance_variable(const ObFieldInfo& field)
{
    return (field.declared->flags & value_quiet) != 0;
}

// `value_of` gives what to show for a field and its number, or null to leave it out.
template <typename Value>
std::vector<ObVarInfo> class_fields(ObContext& context, ObClass owner, Value value_of)
{
    std::vector<ObVarInfo> fields;
    // The number counts the fields that are left out as well, so it remains the field's place in
    // the class. If the first of three is left out, the other two are listed as 1 and 2.
    // OB_GET_OBINST_FIELD_INFO depends on this when it fetches data by number.
    int number = 0;
    for (const ObFieldInfo& field : fields_of(context, owner)) {
        // An inherited field's type word has to be read in the group of the class that owns the
        // field, so that group is passed rather than the one of the class being listed.
        if (const OtValue* value = value_of(field, number))
            fields.push_back(describe(context, number, field.name, field.owner.group, *field.declared, value));
        ++number;
    }
    return fields;
}

} // namespace

std::vector<ObVarInfo> OB_GET_SHARED_VAR_INFO(ObContext& context, ObGroupIndex group, bool shared, bool global)
{
    return without_hidden(group_variables(context, group, shared, global,
        [](const ObGroup& owner, const ObVarTable::Entry& entry) { return !ascii_iequals(entry.name, owner.name); }));
}

std::vector<ObVarInfo> OB_GET_SHARED_VARS_OF_CLASS(
    ObContext& context, ObGroupIndex group, bool shared, bool global, ObTypeWord type)
{
    return without_hidden(
        group_variables(context, group, shared, global, [&](ObGroup& owner, const ObVarTable::Entry& entry) {
            // The owner is passed twice because the variable's type word and the wanted one are
            // both read in this group.
            return ob_class_matches(context, &owner, entry.value.type, &owner, type);
        }));
}

std::vector<ObVarInfo> OB_GET_LOCAL_VAR_INFO(ObContext& context)
{
    ObInterpreterServices& interpreter = ob_interpreter();
    const ObRunningRoutine running = interpreter.running_routine(context);
    if (!running.routine)
        return {};
    std::vector<ObVarInfo> locals;
    for (const auto& entry : running.routine->locals) {
        // The entry gives only the declaration. The value comes from the interpreter under the
        // same number, and a local for which it answers null is dropped at the end.
        if (entry.in_use && entry.value.pass_mark() != pass_alias)
            locals.push_back(describe(context, entry.index, entry.name, running.group, entry.value,
                interpreter.local_variable(context, entry.index)));
    }
    return without_hidden(std::move(locals));
}

std::vector<ObVarInfo> OB_GET_OBINST_FIELD_INFO(ObContext& context, ObInstanceRef instance)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_obinst_field_info");
    // The class supplies names and types, the instance supplies the data, and the two are matched
    // by field number alone.
    return without_hidden(class_fields(context, ob_resolve_class(context, ob_get_obinst_class(context, instance)),
        [&](const ObFieldInfo&, int number) { return OB_GET_FIELD_DATA(context, instance, number); }));
}

std::vector<ObVarInfo> OB_GET_CLASS_FIELD_INFO(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_class_field_info");
    // No instance is involved here: the values listed are the initial ones that the class gives
    // its fields.
    return without_hidden(class_fields(
        context, ob_resolve_class(context, id), [](const ObFieldInfo& field, int) { return field.initial; }));
}

std::vector<ObVarInfo> OB_GET_INSTANCE_FIELD_INFO(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_instance_field_info");
    const ObClass owner = ob_resolve_class(context, id);
    return class_fields(context, owner, [&](const ObFieldInfo& field, int) {
        // A class's own fields pass whatever their access bits. Inherited ones pass only with both
        // bits clear, so a field marked 0x4000 is listed for the class that owns it but not for a
        // descendant.
        const bool is_visible = field.owner == owner || (field.declared->flags & value_access) == 0;
        return is_instance_variable(field) && is_visible ? field.initial : nullptr;
    });
}

std::vector<ObClassField> OB_FETCH_FIELDS_OF_CLASS(
    ObContext& context, ObClassId id, ObTypeWord type, ObFieldSelector selector)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_fetch_fields_of_class");
    const ObClass owner = ob_resolve_class(context, id);
    // The wanted type is a word of the owner's group, so the owner must be resolved before it.
    const ObClass wanted = ob_resolve_class(context, owner.group, type);
    std::vector<ObClassField> matches;
    for (const ObFieldInfo& field : fields_of(context, owner)) {
        const auto kind =
            is_instance_variable(field) ? ObFieldSelector::InstanceVariables : ObFieldSelector::Attributes;
        // The type is looked up by name from the owner's side instead of being taken from the
        // field's declaration. The reference also brings the group in which its type word must be
        // read.
        const std::optional<ObFieldRef> seen = OB_TYPE_FIELD_REF(context, owner.group, owner.type(), field.name);
        const ObClass field_class = seen ? ob_resolve_class(context, seen->type_group, seen->type) : ObClass();
        // A field typed with a descendant of the wanted class matches too, and what is recorded is
        // the field's own class, not the wanted one.
        if ((selector == ObFieldSelector::All || selector == kind) && ob_descends_from(context, field_class, wanted))
            matches.push_back({std::string(field.name), field_class.id()});
    }
    return matches;
}

std::vector<ObClassField> OB_GET_FIELDS_OF_CLASS(ObContext& context, ObClassId id, ObTypeWord type)
{
    return OB_FETCH_FIELDS_OF_CLASS(context, id, type, ObFieldSelector::All);
}

bool OB_IS_AN_ENUM(ObContext& context, ObGroupIndex group, const OtValue& value)
{
    // A value learns its group only when it is prepared. Until then its type word is read in the
    // group that the caller names.
    return OB_IS_TYPE_ENUM(context, OB_GROUP_DATA(context, value.group != no_group ? value.group : group), value.type);
}

bool OB_IS_A_TYPEDEF(ObContext& context, const OtValue& value)
{
    // The type is not examined: instance_ref names the structure held or the object referred to,
    // and is no_instance for other values.
    return ob_is_valid_instance(context, value.instance_ref());
}

std::optional<ObArrayInfo> OB_GET_ARRAY_INFO(const OtValue& value)
{
    ObArrayDesc* array = value.array();
    if (!array)
        return std::nullopt;
    // The elements are a view of the array inside the value, not a copy, so the result must not
    // outlive that array.
    ObArrayInfo info{array->items(), array->def().bounds};
    // An array defined without bounds is reported as running from 1 to its count: three elements
    // give 1 to 3, and none gives 1 to 0, an empty range.
    if (info.bounds.empty())
        info.bounds.push_back({1, array->count()});
    return info;
}

std::string OB_GET_ARRAY_BOUNDS_STRING(const OtValue& value)
{
    const ObArrayDesc* array = value.array();
    // This works from the definition alone, so the bounds that OB_GET_ARRAY_INFO derives from the
    // count do not appear here.
    return array ? ob_array_bounds_text(array->def()) : std::string();
}

} // namespace kv
