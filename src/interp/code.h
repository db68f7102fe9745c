// Decoded code: the form in which p-code runs.
//
// P-code is a stack code, but what lies on the stack at each instruction is known beforehand. So the
// decoder gives every stack entry a cell of the frame and turns each operator into a step that names
// its operands: a local, a constant or a cell. Pushes of locals and constants vanish, which also keeps
// the rule that an operator reads a variable when it runs, not when the variable was pushed.
#pragma once

#include "interp/lvalue.h"

#include <deque>
#include <memory>
#include <vector>

namespace kv {

struct ObRoutineFrame;
struct RtStep;

// One local or one stack entry. Whether the value or the place counts is fixed by the decoder.
struct alignas(64) RtCell {
    OtValue value;
    OtLvalueDesc place;
};

// Answers the step to run next, or null when the block is over.
using RtOpHandler = const RtStep* (*)(ObRoutineFrame& frame, const RtStep& step);

struct RtOperand {
    enum class Kind : std::uint8_t {
        Constant,
        Local,     // the cell's value, a variable
        Temporary, // the cell's value, which its reader may take
        Place,     // the cell's place
    };

    const OtValue* constant = nullptr;
    std::uint32_t cell = 0;
    Kind kind = Kind::Constant;
    bool may_be_grown = false; // the cell's place came from a subscript, so test its `grown`
};

// What a step needs beyond its operands, and what it has looked up and remembers.
struct RtSite {
    virtual ~RtSite() = default;
};

struct RtStep {
    RtOpHandler run = nullptr;
    RtOperand left; // also the target of an assignment
    RtOperand right;
    std::uint32_t result = 0;     // a cell
    std::uint16_t offset = 0;     // of the instruction in the p-code
    std::uint16_t cost = 0;       // the number of instructions it stands for
    std::uint16_t words[2] = {};  // the meaning is the handler's
    std::uint32_t index_cell = 0; // of a step on an element: the cell that holds its one subscript
    const RtStep* jump = nullptr;
    RtSite* site = nullptr;

    const RtStep* next() const { return this + 1; }

    template <typename Site>
    Site& site_as() const
    {
        return static_cast<Site&>(*site);
    }
};

// Steps point into this record, so it is never copied.
struct RtSteps {
    std::vector<RtStep> steps; // the last one ends the block
    std::deque<OtValue> constants;
    std::vector<std::unique_ptr<RtSite>> sites;
    std::uint32_t cell_count = 0;
};

// What the interpreter keeps on a routine once it has run.
struct RtCode {
    std::vector<OtValue> locals; // as every frame starts with them
    bool has_reference_arguments = false;
    bool locals_lie_inline = true; // every local is a number or a boolean, so a frame copies them in plainly
    ObGroupIndex group = no_group;
    std::unique_ptr<RtSteps> plain;
    std::unique_ptr<RtSteps> observed; // reports every instruction to the trace and the debugger
};

} // namespace kv
