// Constants in expressions. A number that is pushed by one instruction is negated and converted by
// rewriting that instruction, so neither costs anything at run time.
#pragma once

#include "compiler/context.h"

namespace kv {

// Emits the push of a number of any numeric type, and pushes its entry.
bool cm_push_number(CmContext& cm, const OtValue& number);

OtValue cm_negated(const OtValue& number);

// Makes the push of an operand that has a literal push another number.
bool cm_rewrite_literal(CmContext& cm, CmTypeEntry& operand, const OtValue& number);

} // namespace kv
