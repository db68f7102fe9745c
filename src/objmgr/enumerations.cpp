// Declaring enumerated values and looking them up.
#include "objmgr/enumerations.h"

#include <algorithm>

namespace kv {

// Gathers the values of an enumeration one declaration at a time and answers questions about them.
// A declared value goes at once into the group's name table and also waits in context.pending,
// until OB_ENUM_DECL_PROCESS moves the waiting ones into the type's description. Lookup by name
// alone reads the table; lookups by type read the description, so they see the values only after
// that step.
void OB_ENUM_ENTRY_DECL(
    ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name, std::optional<std::int16_t> value)
{
    std::vector<ObEnumValue>& pending = context.pending.values;
    // The count decides, not the previous value: after a first entry with value 5, a second
    // without one gets 1.
    const std::int16_t number = value.value_or(static_cast<std::int16_t>(pending.size()));
    ObNamedTable<ObEnumEntry>& by_name = group.types.enum_values;
    by_name[by_name.declare(name)] = {type, number};
    pending.push_back({std::string(name), number});
}

int OB_ENUM_DECL_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_enum_decl_process");
    // The pending list is emptied even when the type is not found, so the next enumeration counts
    // from 0 again.
    std::vector<ObEnumValue> values = std::exchange(context.pending.values, {});
    ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return 0;
    std::ranges::sort(values, {}, &ObEnumValue::name);
    desc->values = std::move(values);
    return static_cast<int>(desc->values.size());
}

std::optional<ObEnumEntry> OB_ENUM_REFERENCE(ObContext& context, const ObGroup& group, std::string_view name)
{
    for (const ObGroup* searched : {&group, static_cast<const ObGroup*>(context.typedef_group)}) {
        const int index = searched ? searched->types.enum_values.reference(name) : not_found;
        if (index != not_found)
            return searched->types.enum_values[index];
    }
    return std::nullopt;
}

std::span<const ObEnumValue> OB_GET_TYPE_ENUM_INFO(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObClass enumeration = ob_resolve_class(context, group, type);
    if (!enumeration)
        return {};
    return enumeration.desc->values;
}

bool OB_IS_TYPE_ENUM(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObClass found = ob_resolve_class(context, group, type);
    return found && found.desc->kind == ObTypeKind::Enumeration;
}

std::string_view ob_enum_value_name(ObContext& context, ObGroup* group, ObTypeWord type, int value)
{
    const std::span<const ObEnumValue> values = OB_GET_TYPE_ENUM_INFO(context, group, type);
    // Values are in name order, so when crimson and red both have value 1, crimson is the answer.
    const auto found = std::ranges::find(values, value, &ObEnumValue::value);
    return found == values.end() ? std::string_view() : found->name;
}

} // namespace kv
