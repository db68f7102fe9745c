// The global and shared variables of groups, and the global symbols by which groups find each other.
//
// A group reaches another's global variable through an alias: a variable whose datum is the index of
// a reference in the group's global symbol table.
#pragma once

#include "objmgr/context.h"

namespace kv {

struct ObVarRef {
    int number = not_found;
    ObTypeWord type = no_type;
    std::uint16_t flags = 0;
};

// The variable's number; not_found for a name that exists while the context's unique_declare is set.
int ob_var_declare(ObContext& context, ObVarTable& table, std::string_view name, std::uint16_t flags, ObTypeWord type);
int ob_array_declare(ObContext& context, ObVarTable& table, std::string_view name, std::uint16_t flags, ObTypeWord type,
    const ObArrayDef& array);
std::optional<ObVarRef> ob_var_reference(const ObVarTable& table, std::string_view name);

int OB_GLOBAL_VAR_DECLARE(
    ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags, ObTypeWord type);
int OB_GLOBAL_ARRAY_DECLARE(ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags,
    ObTypeWord type, const ObArrayDef& array);
std::optional<ObVarRef> OB_SHARED_VAR_REFERENCE(ObContext& context, const ObGroup& group, std::string_view name);
std::optional<ObVarRef> OB_LOOKUP_SHARED_VAR_INFO(ObContext& context, ObGroupIndex group, int number);
void OB_GLOBAL_SET_VAR(ObContext& context, ObGroup& group, int number, std::int32_t datum);

enum class ObVarBlock : std::uint8_t { Global = 1, Shared };
// Deletes the variables of a block that is about to be compiled again.
void OB_CLEAR_SHARED_VARS(ObContext& context, ObGroup& group, ObVarBlock block);

// In the functions below `group` becomes the group that holds the value answered; null is no value.

// A variable of the table, or the global it is an alias of, prepared for use.
OtValue* OB_GET_VAR(ObContext& context, ObGroup*& group, ObVarTable& table, int number);
// The global that a symbol of the group refers to, linked on first use. `index` becomes its number.
OtValue* ob_resolve_var_ref(ObContext& context, ObGroup*& group, int& index);
// For the compiler: aliases are looked up by name without linking, and no instance is created.
// Arguments that are by reference or read-only have no value to prepare.
OtValue* ob_get_unupdated_var(ObContext& context, ObGroup*& group, ObVarTable& table, int number, bool prepare);
OtValue* OB_GET_LOCAL_UNUPDATED_VAR(ObContext& context, ObGroup*& group, int number);
OtValue* OB_GET_UNCONVERTED_VAR(ObContext& context, ObGroup*& group, int number, bool of_group);

// The global variable of that name on the library list, prepared for use.
OtValue* OB_GET_GLOBAL_VAR_DATA(ObContext& context, std::string_view name);

// These answer the index of the symbol, which is made or updated.
int OB_ADD_GLBSYM_VAR(
    ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope, ObTypeWord type, int number);
int OB_ADD_GLBSYM_CLASS(ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope, int level,
    ObClassId definition, ObTypeWord root_class);
int OB_ADD_GLBSYM_FUNC(ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope,
    ObTypeWord declaring_class, int routine_id);
int ob_glbsym_find(const ObGlbsymTable& table, std::string_view name, ObSymbolKind kind, ObSymbolScope scope);

} // namespace kv
