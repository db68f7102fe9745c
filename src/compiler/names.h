// What a name in a script stands for, and how a variable of a type is stored.
#pragma once

#include "compiler/context.h"
#include "objmgr/variables.h"

namespace kv {

struct CmVariable : ObVarRef {
    bool of_group = false; // a shared or global variable of the compiled group, rather than a local

    bool exists() const { return number != not_found; }
};

// A local, a variable of the group, or else a global of another group, which gets an alias on first
// use. One that does not exist when the name is no variable; nothing after a message.
std::optional<CmVariable> cm_find_variable(CmContext& cm, const std::string& name);

// Declares a variable that leads to the global of that name, and answers its number.
int cm_declare_global_alias(CmContext& cm, const std::string& name, const ObVarRef& global);

// The record as it was declared; for an alias, the global's, and `group` becomes its group.
const OtValue* cm_declared_value(CmContext& cm, const CmVariable& variable, ObGroup*& group);

// The compiled group's word for a type that `group` names.
ObTypeWord cm_import_type(CmContext& cm, ObGroup* group, ObTypeWord type, ObDependencyLevel level = depends_on_name);

// no_type for an unknown name; nothing after a message.
std::optional<ObTypeWord> cm_find_type(CmContext& cm, const std::string& name);

// The class around the compiled one, and the outermost class when that is yet another.
ObClass cm_parent_class(CmContext& cm);
ObClass cm_distinct_primary_class(CmContext& cm);

// The name under which other groups link to a function of the table. Links go by name alone, so each
// further overload of an external function has a number added: "beep", "beep/2".
std::string cm_link_name(const ObFuncTable& functions, const ObFuncEntry& function);

// These take a type word of the compiled group.
OtStorage cm_storage_code(CmContext& cm, ObTypeWord type);
std::uint16_t cm_low_flags(CmContext& cm, ObTypeWord type);
// The flag word of a plain variable of the type.
std::uint16_t cm_variable_flags(CmContext& cm, ObTypeWord type, std::uint16_t low_flags);

std::string cm_type_text(CmContext& cm, const CmTypeEntry& entry);
bool cm_is_enumeration(CmContext& cm, const CmTypeEntry& entry);

} // namespace kv
