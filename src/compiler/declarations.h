// Declaring variables and fields of the type that the declaration being compiled names.
#pragma once

#include "compiler/context.h"

namespace kv {

// The shape written in the declaration's brackets.
ObArrayDef cm_arraydef(CmContext& cm);

// Declares a local of the open routine or, while none is open, a variable of the group. Its number
// becomes declaration.last_declared. False after a message.
bool cm_decl_variable(
    CmContext& cm, const std::string& name, const CmDeclaredType& type, const ObArrayDef* array = nullptr);

// The same for a variable whose flag word is given.
bool cm_declare_with_flags(
    CmContext& cm, const std::string& name, std::uint16_t flags, ObTypeWord type, const ObArrayDef* array);

// Declares a field of the class being defined. Its index becomes declaration.last_declared, which is
// not_found when a warning refused it.
bool cm_declare_instvar(
    CmContext& cm, const std::string& name, const CmDeclaredType& type, const ObArrayDef* array = nullptr);

// The type that an event script names, as "on w_main.create" does, rather than taking the type it follows;
// empty for one that names none.
std::string cm_type_named_by_event(std::string_view script);

} // namespace kv
