// Variables, fields and objects as operands.
#pragma once

#include "compiler/names.h"

namespace kv {

// Emits the push of the variable, and pushes its entry.
bool cm_push_variable(CmContext& cm, const CmVariable& variable);
// The same for a variable or a field by its name.
bool cm_push_identifier(CmContext& cm, const std::string& name);

// Whether a dot may follow the operand; false after a message.
bool cm_check_dot_operand(CmContext& cm, const CmTypeEntry& object);

} // namespace kv
