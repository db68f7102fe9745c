// Evaluating a piece of code that leaves one value: an initial value while compiling, or a host
// variable of embedded SQL while running.
#pragma once

#include "interp/lvalue.h"

#include <optional>

namespace kv {

struct ObGroup;
struct ObPcodeBlock;

// Runs the block in the group, for the class with that type word. Locals and constants are the open
// routine's. Nothing when the block does not run to its end. Needs no RtContext while compiling.
std::optional<OtValue> OT_EVAL_EXPR(
    ObContext& context, ObGroup& group, ObTypeWord class_type, const ObPcodeBlock& block);

// The same for an expression block in a constant pool, as a value or as the place it names.
std::optional<OtValue> ot_eval_const_block(ObContext& context, ObGroup& group, ObConstOffset block);
std::optional<OtLvalueDesc> ot_eval_lvalue_block(ObContext& context, ObGroup& group, ObConstOffset block);

} // namespace kv
