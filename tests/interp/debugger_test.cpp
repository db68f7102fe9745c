// The debugger's hooks, the trace, and code that is damaged.
#include "interp/debugger.h"
#include "interp/script_run.h"
#include "objmgr/group_table.h"
#include "objmgr/opcodes.h"
#include "objmgr/routines.h"
#include "objmgr/types.h"
#include "objmgr/value_queries.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Keeps one loaded application together with the identity of its open script, since a breakpoint
// is named by class, routine word and line. Tests follow the running script through the hook
// passed to RT_START_DEBUG, which records its stops in lines.
class Debugger : public testing::Test {
protected:
    Debugger()
    {
        app.load("int n = 1\n"
                 "n = n + 1\n"
                 "// no code\n"
                 "add(n)\n"
                 "result = n\n"
                 "\n"
                 "result++",
            "int result",
            {global_function("add (ref int to_this)", "int amounts[2] = {10, 20}\nto_this += amounts[2]")});
        const ObClass owner = OB_GET_APPL_INFO(app.context());
        entry = &owner.desc->routines[ob_find_event_routine(*owner.desc, "open")];
        app_class = owner.id();
    }

    RtBreakpoint at(int line) const { return {app_class, entry->word, line}; }
    // Looks the name up in whichever routine is open at that moment, so it has to be called while
    // the hook holds the run inside the routine that owns the variable.
    int local(std::string_view name) { return app.context().open_routine->locals.reference(name); }

    ScriptRun app;
    ObRoutineEntry* entry = nullptr;
    ObClassId app_class;
    std::vector<int> lines;
};

} // namespace

TEST_F(Debugger, StopsStepsAndChangesVariables)
{
    RT_START_DEBUG(app.runtime(), [&](const RtBreakpoint& hit) {
        const bool in_function = !hit.class_id.is_none() && hit.class_id != app_class;
        lines.push_back(in_function ? -hit.line : hit.line);
        if (in_function) {
            EXPECT_EQ(OT_GET_LOCAL_VAR(app.context(), local("to_this"))->as_int(), 2);
            const std::vector<ObVarInfo> locals = OB_GET_LOCAL_VAR_INFO(app.context());
            const auto shown = std::ranges::find(locals, "to_this", &ObVarInfo::name);
            EXPECT_TRUE(shown != locals.end() && shown->value->as_int() == 2);
            EXPECT_NE(std::ranges::find(locals, "amounts", &ObVarInfo::name), locals.end());
            EXPECT_TRUE(OT_SET_LOCAL_VAR(app.context(), local("to_this"), OtValue::of_double(100.5)));
            EXPECT_TRUE(OT_SET_LOCAL_ARRAY_ITEM(app.context(), local("amounts"), 2, OtValue::of_int(7)));
            // The array has two items, so index 3 must be refused and must not grow it.
            EXPECT_FALSE(OT_SET_LOCAL_ARRAY_ITEM(app.context(), local("amounts"), 3, OtValue::of_int(7)));
        }
        return RtDebugReply::Step;
    });
    ASSERT_TRUE(RT_BREAKPOINT(app.runtime(), true, at(4)));
    EXPECT_EQ(app.outcome(), "108");
    EXPECT_THAT(lines, ElementsAre(4, -2, 4, 5, 7, 0));
}

TEST_F(Debugger, ABreakpointOnACallFiresOnceWhenTheRunContinues)
{
    RT_START_DEBUG(app.runtime(), [&](const RtBreakpoint& hit) {
        lines.push_back(hit.line);
        return RtDebugReply::Continue;
    });
    ASSERT_TRUE(RT_BREAKPOINT(app.runtime(), true, at(4)));
    ASSERT_TRUE(RT_BREAKPOINT(app.runtime(), true, at(5)));
    EXPECT_EQ(app.outcome(), "23");
    EXPECT_THAT(lines, ElementsAre(4, 5));
}

TEST_F(Debugger, ABreakpointWithoutCodeFiresAtTheLineBefore)
{
    EXPECT_FALSE(RT_BREAKPOINT(app.runtime(), true, at(6)));
    RT_START_DEBUG(app.runtime(), [&](const RtBreakpoint& hit) {
        lines.push_back(hit.line);
        RT_STOP_DEBUG(app.runtime());
        return RtDebugReply::Stop;
    });
    EXPECT_TRUE(RT_IS_LINE_EXECUTABLE(app.runtime(), at(5)));
    EXPECT_FALSE(RT_IS_LINE_EXECUTABLE(app.runtime(), at(6)));
    RT_BREAKPOINT(app.runtime(), true, at(2));
    RT_BREAKPOINT(app.runtime(), true, at(6));
    EXPECT_TRUE(RT_BREAKPOINT(app.runtime(), false, at(2)));
    EXPECT_FALSE(RT_BREAKPOINT(app.runtime(), false, at(2)));

    EXPECT_EQ(app.outcome(), "stopped");
    EXPECT_THAT(lines, ElementsAre(6));
    EXPECT_EQ(app.global_text("result"), "0");
}

TEST(DebuggerInALoop, ABreakpointInAFunctionCalledInALoopFiresOnEveryCall)
{
    ScriptRun app;
    app.load("int i\nfor i = 1 to 3\n    result = twice(result + i)\nnext", "int result",
        {global_function("int twice (int n)", "n = n * 2\nreturn n")});
    const ObClass owner = OB_GET_APPL_INFO(app.context());
    const RtBreakpoint call{owner.id(), owner.desc->routines[ob_find_event_routine(*owner.desc, "open")].word, 3};
    std::vector<int> lines;
    RT_START_DEBUG(app.runtime(), [&](const RtBreakpoint& hit) {
        if (hit.class_id == owner.id()) {
            lines.push_back(hit.line);
            return RtDebugReply::Step;
        }
        // Stepped into the function: stop at its first line from now on, and no more at the call.
        lines.push_back(-hit.line);
        RT_BREAKPOINT(app.runtime(), true, hit);
        RT_BREAKPOINT(app.runtime(), false, call);
        return RtDebugReply::Continue;
    });
    ASSERT_TRUE(RT_BREAKPOINT(app.runtime(), true, call));
    // Each pass feeds the last result back in: twice(0 + 1) is 2, twice(2 + 2) is 8 and twice(8 +
    // 3) is 22.
    EXPECT_EQ(app.outcome(), "22");
    EXPECT_THAT(lines, ElementsAre(3, -1, -1, -1));
}

TEST_F(Debugger, TheTraceShowsCallsAndLines)
{
    RT_DBG_OUTFILE(app.runtime(), scratch_path("run.dbg"));
    RT_DBG_SET(app.runtime(), trace_calls);
    RT_DBG_SET(app.runtime(), trace_lines);
    RT_DBG_ON(app.runtime());
    EXPECT_EQ(app.outcome(), "23");
    const std::string trace = read_file(scratch_path("run.dbg"));
    EXPECT_THAT(trace, HasSubstr("Executing event script open for class app, lib entry app"));
    EXPECT_THAT(trace, HasSubstr("End global function add for class add, lib entry add"));
    EXPECT_THAT(trace, HasSubstr("Executing instruction at line 7"));
}

// A trace of calls alone leaves the plain steps to run, so a call that computes its argument makes it the
// general way with the argument computed.
TEST(Trace, CallsOfComputedArgumentsAreTraced)
{
    ScriptRun app;
    app.load("result = fib(10)", "long result",
        {global_function("long fib (long n)", "if n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)")});
    RT_DBG_OUTFILE(app.runtime(), scratch_path("calls.dbg"));
    RT_DBG_SET(app.runtime(), trace_calls);
    RT_DBG_ON(app.runtime());
    EXPECT_EQ(app.outcome(), "55");
    const std::string trace = read_file(scratch_path("calls.dbg"));
    EXPECT_THAT(trace, HasSubstr("Executing global function fib for class fib, lib entry fib"));
    // Only trace_calls was set, so a line entry here would mean that one option switches on the
    // other.
    EXPECT_THAT(trace, Not(HasSubstr("Executing instruction")));
}

TEST_F(Debugger, DamagedCodeIsRefused)
{
    // Each sample becomes the whole code of the open script. Among them are an addition with
    // nothing pushed before it, a number just past the last opcode and a local variable far beyond
    // those the script has.
    const std::vector<std::uint16_t> samples[] = {
        {SM_ADD_LONG},
        {opcode_count},
        {SM_PUSH_CONST_LONG, 1},
        {SM_JUMP, 1},
        {SM_PUSH_LOCAL_VAR, 999},
        {SM_PUSH_CONST_DOUBLE, 0x7000},
        {SM_PUSH_CONST_INT, 1, SM_INCR_INT},
    };
    for (const std::vector<std::uint16_t>& code : samples) {
        entry->routine->pcode.code = code;
        // The same routine serves every sample, so whatever it holds from earlier code is dropped,
        // and the boxes are emptied, before the run starts again.
        entry->routine->code.reset();
        app.boxes.clear();
        RT_START_RUN(app.runtime());
        EXPECT_EQ(app.outcome(), "R0011") << code.front();
    }
}

} // namespace kv::test
