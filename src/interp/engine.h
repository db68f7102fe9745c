// Running routines: one RtActivation for each call, nested on the native stack.
#pragma once

#include "interp/cell_stack.h"
#include "interp/frame.h"

namespace kv {

// Nothing when the class has no such script.
std::optional<RtRoutineRef> rt_find_routine(ObClass owner, int routine_id);

// The dispatch loop. False when the block was stopped.
inline bool rt_exec_pcode(ObRoutineFrame& frame, const RtSteps& code)
{
    std::uint64_t executed = 0;
    for (const RtStep* step = code.steps.data(); step; step = step->run(frame, *step)) {
        frame.step = step;
        executed += step->cost;
    }
    frame.run.instr_count += executed;
    return !frame.stopped;
}

// The steps that a routine runs now: decoded when it first runs, and decoded again to report every
// instruction while a debugger or a trace of lines or p-code watches.
const RtSteps& rt_decode_steps(const RtContext& run, const RtRoutineRef& script);

inline const RtSteps& rt_steps_of(const RtContext& run, const RtRoutineRef& script)
{
    const RtCode* code = script.routine->code.get();
    const ObTrace& trace = *run.ob_context.trace;
    if (code && code->plain && !run.debugger && !trace.output_on && code->group == script.owner.group->index) [[likely]]
        return *code->plain;
    return rt_decode_steps(run, script);
}

// A frame with fresh locals. The caller binds the arguments to the first cells and then runs it.
class RtActivation {
public:
    RtActivation(RtContext& run, const RtRoutineRef& script, RtFrameKind kind, RtCell& result)
        : run_(run)
        , script_(script)
        , kind_(kind)
        , result_(result)
        , steps_(rt_steps_of(run, script))
        , lease_(*run.cells, steps_.cell_count)
    {
    }

    const RtCode& code() const { return *script_.routine->code; }
    RtCell& cell(std::size_t number) const { return lease_.cells()[number]; }

    // Runs the routine on that instance, having given the locals beyond the bound arguments their
    // initial values. False when it did not run to its end.
    bool execute(ObInstanceRef self, std::size_t bound_arguments);

private:
    RtContext& run_;
    RtRoutineRef script_;
    RtFrameKind kind_;
    RtCell& result_;
    const RtSteps& steps_;
    RtCellStack::Lease lease_;
};

// Gives an argument passed by value to the cell of the local that is declared for it.
void rt_bind_value(ObContext& context, RtCell& cell, const OtValue& declared, OtValue value);

// When no routine is running any more, unloads the groups that have become useless.
void rt_release_idle_groups(RtContext& run);

// Brackets a script with two lines on the trace's call channel.
class RtCallTrace {
public:
    RtCallTrace(ObContext& context, const char* begin, const char* end, std::string_view name, ObClass owner)
        : trace_(*context.trace)
    {
        if (trace_.output_on) [[unlikely]]
            open(begin, end, name, owner);
    }
    RtCallTrace(const RtCallTrace&) = delete;
    RtCallTrace& operator=(const RtCallTrace&) = delete;
    ~RtCallTrace()
    {
        if (closing_line_) [[unlikely]]
            close();
    }

private:
    void open(const char* begin, const char* end, std::string_view name, ObClass owner);
    void close();

    ObTrace& trace_;
    std::unique_ptr<std::string> closing_line_;
    bool indented_ = false;
};

// "MESSAGE NAME for class CLASS, lib entry ENTRY"
std::string rt_trace_script_line(std::string_view message, std::string_view name, ObClass owner);

// Ends the run's windows and halts it, after an error has been shown.
void rt_shut_down(RtContext& run);

// The lowest native stack address at which this thread may start a routine.
std::uintptr_t rt_native_stack_floor();

} // namespace kv
