// Running routines, each in a frame nested on the native stack: an RtActivation for a script that native
// code runs, and the call step's own native frame for a script that a script calls.
#pragma once

#include "interp/cell_stack.h"
#include "interp/debugger.h"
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

inline constexpr int rt_max_routine_depth = 4000;
inline constexpr std::size_t rt_stack_reserve = 512 << 10; // for the built-ins, and for the box that reports the depth

// Shows the error of a recursion too deep or a native stack too short, and halts the run.
[[gnu::cold]] void rt_refuse_routine(RtContext& run);

// Whether a routine may start below the running one.
[[gnu::always_inline]] inline bool rt_may_start_routine(RtContext& run, int depth)
{
    const auto stack_position = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // Only just below the floor: a position far from it lies on some other stack, such as a coroutine's.
    if (depth <= rt_max_routine_depth && run.stack_floor - stack_position >= rt_stack_reserve) [[likely]]
        return true;
    rt_refuse_routine(run);
    return false;
}

// Sets where the caller goes on, for a debugger.
void rt_note_return_to(RtContext& run, const ObRoutineFrame& caller);

// Runs steps that are ready in `cells` in a frame made the context's current one. False when they did
// not run to their end.
//
// The running frame is the head of the chain of callers, and the context's current group, routine and
// instance are those of the running frame. A global function runs on its caller's instance, so only the
// other kinds change that, and `self` counts only for them.
[[gnu::always_inline]] inline bool rt_run_frame(RtContext& run, const RtRoutineRef& script, RtFrameKind kind,
    const RtSteps& steps, RtCell* cells, RtCell& result, ObInstanceRef self, ObRoutineFrame* caller, int depth)
{
    ObContext& context = run.ob_context;
    assert(context.routine_frame == caller);
    ObRoutineFrame frame{run, context, cells, result, script, kind, caller, depth};
    context.routine_frame = &frame;
    ObGroup* const group = std::exchange(context.run_group, script.owner.group);
    ObRoutine* const routine = std::exchange(context.open_routine, script.routine);
    ObInstanceRef instance = self;
    if (kind != RtFrameKind::GlobalFunction)
        instance = std::exchange(context.this_ref, self);

    const bool ran = rt_exec_pcode(frame, steps);

    context.routine_frame = caller;
    context.run_group = group;
    context.open_routine = routine;
    if (kind != RtFrameKind::GlobalFunction)
        context.this_ref = instance;
    // The caller goes on in the line that made the call: a step shows it again, a breakpoint on it
    // does not fire a second time.
    if (run.debugger && caller) [[unlikely]]
        rt_note_return_to(run, *caller);
    return ran;
}

// Runs a routine in `cells`, whose first `bound_arguments` hold the arguments, having given the other
// locals their initial values. False when it did not run to its end.
[[gnu::always_inline]] inline bool rt_run_routine(RtContext& run, const RtRoutineRef& script, RtFrameKind kind,
    const RtSteps& steps, RtCell* cells, RtCell& result, ObInstanceRef self, std::size_t bound_arguments)
{
    if (run.halt_flag) [[unlikely]]
        return false;
    ObRoutineFrame* caller = run.ob_context.routine_frame;
    const int depth = caller ? caller->depth + 1 : 1;
    if (!rt_may_start_routine(run, depth)) [[unlikely]]
        return false;

    const RtCode& code = *script.routine->code;
    const std::vector<OtValue>& locals = code.locals;
    for (std::size_t number = bound_arguments; number < locals.size(); ++number) {
        RtCell& local = cells[number];
        local.value = locals[number];
        local.place = OtLvalueDesc::of_variable(local.value);
    }
    if (&steps != code.plain.get()) [[unlikely]]
        rt_forget_last_lines(run);
    return rt_run_frame(run, script, kind, steps, cells, result, self, caller, depth);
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
    bool execute(ObInstanceRef self, std::size_t bound_arguments)
    {
        return rt_run_routine(run_, script_, kind_, steps_, lease_.cells(), result_, self, bound_arguments);
    }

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
