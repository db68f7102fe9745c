// Enumerated types. A value is found by its name alone, in its group or among the system's.
#pragma once

#include "objmgr/types.h"

#include <span>

namespace kv {

// Without a value, an entry takes its position.
void OB_ENUM_ENTRY_DECL(
    ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name, std::optional<std::int16_t> value);
// Installs the entries declared since OB_TYPE_INIT_PROCESS and answers their number.
int OB_ENUM_DECL_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type);

// The type word of the answer is valid in the given group.
std::optional<ObEnumEntry> OB_ENUM_REFERENCE(ObContext& context, const ObGroup& group, std::string_view name);
// Sorted by name; empty for any other type.
std::span<const ObEnumValue> OB_GET_TYPE_ENUM_INFO(ObContext& context, ObGroup* group, ObTypeWord type);
bool OB_IS_TYPE_ENUM(ObContext& context, ObGroup* group, ObTypeWord type);
// Empty when the type has no such value.
std::string_view ob_enum_value_name(ObContext& context, ObGroup* group, ObTypeWord type, int value);

} // namespace kv
