// Turns p-code into steps. Code that is damaged decodes into one step, which raises R0011.
#pragma once

#include "interp/code.h"

#include <span>

namespace kv {

class ObConstPool;

struct RtCodeSource {
    std::span<const std::uint16_t> code;
    const ObConstPool* group_constants = nullptr;
    const ObConstPool* routine_constants = nullptr;
};

// The routine's locals take the first cells. Observed code has an rt_op_observe step before each instruction.
std::unique_ptr<RtSteps> rt_decode_routine(const RtCodeSource& source, std::span<const OtValue> locals, bool observed);

enum class RtYield : std::uint8_t { Value, Place };

// An expression block has no locals of its own, and yields what it leaves on the stack.
std::unique_ptr<RtSteps> rt_decode_expression(const RtCodeSource& source, RtYield yield);

} // namespace kv
