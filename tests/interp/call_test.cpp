// Functions, their arguments, and the built-ins' view of a call.
#include "interp/arg_list.h"
#include "interp/script_run.h"
#include "objmgr/functions.h"
#include "typedefs/builtins.h"

#include <gmock/gmock.h>

namespace kv::test {

using testing::ElementsAre;
using testing::StartsWith;

TEST(Calls, ArgumentsAndResults)
{
    const std::vector<ObjectSource> functions = {
        global_function("long fib (long n)", "if n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)"),
        global_function("swap (ref int a, ref int b)", "int t; t = a; a = b; b = t"),
        global_function("relay (ref int a, ref int b)", "swap(a, b)"),
        global_function("int grow (ref int a[])", "a[500] = 1; return 7"),
        global_function("int bump (ref int n)", "n++; return 0"),
        global_function(
            "long sum (readonly long a[], readonly long n)", "long i, s; for i = 1 to n; s += a[i]; next; return s"),
        global_function("int whole (int n)", "return n"),
        global_function(
            "long depth (readonly long n)", "long m\nif n = 0 then return 0\nm = n - 1\nreturn depth(m) + n"),
        global_function("int partial (boolean b)", "if b then return 1"),
        global_function("boolean seen (ref int n)", "n++; return true"),
        global_function("real square (real x)", "return x * x"),
        global_function("long less (long n)", "return -n"),
    };
    const ScriptCase cases[] = {
        {"long result", "result = fib(15)", "610"},
        {"int result[]", "result = {1, 2}; relay(result[1], result[2])", "{2, 1}"},
        {"int result[]", "int a[]; a[1] = 3; swap(a[1], a[500]); result = {a[1], a[500]}", "{0, 3}"},
        {"int result", "int a[]; a[1] = grow(a); result = a[1]", "7"},
        {"long result", "int n = 1; result = n + bump(n)", "2"},
        {"long result[]", "long a[] = {1, 2, 3}; int b[] = {4, 5}, n = 2; result = {sum(a, 3), sum(b, n)}", "{6, 9}"},
        {"int result[]", "result = {whole(2.9), whole(null_double)}", "{2, null}"},
        {"long result", "result = depth(3000)", "4501500"},
        {"int result", "int a[]; result = whole(a[1])", "R0003"},
        {"int result", "result = partial(false)", "R0018"},
        {"int result", "boolean b; b = false and seen(result); b = true or seen(result)", "2"},
        {"real result", "result = square(1.5) + square(null_double)", "null"},
        {"real result", "result = square(1e30)", "R0025"},
        {"long result", "result = less(less(5)) * 10 + less(-2)", "52"},
    };
    expect_outcomes(cases, functions);
}

// A test against a constant that returns, and a sum that is returned, write the caller's cell themselves;
// the cell may still hold a string, as that of a call does its first argument.
TEST(Calls, ReturnsOfNumbersOverWhateverTheCallersCellHeld)
{
    const std::vector<ObjectSource> functions = {
        global_function("long low (long n)", "if n < 2 then return n\nreturn n - 1"),
        global_function("uint top (uint n)", "if n >= 40000 then return 40000\nreturn n * 2"),
        global_function("int sign (int n)", "if n < 0 then return -1\nreturn 1"),
        global_function("long twice (long n)", "return n + n"),
        global_function("long low_after (string s, long n)", "if n < 2 then return n\nreturn n - 1"),
        global_function("long twice_after (string s, long n)", "return n + n"),
        global_function("long down (long n)", "if n < 1 then return 1 / n\nreturn down(n - 1) * 2"),
    };
    const ScriptCase cases[] = {
        {"long result[]", "result = {low(1), low(-7), low(2), low(9)}", "{1, -7, 1, 8}"},
        {"long result[]", "result = {low(null_long), twice(null_long)}", "{null, null}"},
        {"uint result[]", "result = {top(50000), top(30000), top(3)}", "{40000, 60000, 6}"},
        {"int result[]", "result = {sign(-5), sign(0)}", "{-1, 1}"},
        {"long result", "result = twice(2147483647)", "-2"},
        {"long result", "result = low_after('x' + 'y', 1) + twice_after('x' + 'y', 3)", "7"},
        {"long result", "result = down(-1) + down(3)", "R0001"},
    };
    expect_outcomes(cases, functions);
}

// A call computes an argument made of a variable and a constant itself; whichever way it is then made, the
// argument is the operator's, with its wrap-around and its null.
TEST(Calls, ArgumentsComputedFromAVariableAndAConstant)
{
    const std::vector<ObjectSource> functions = {
        global_function("long echo (long n)", "return n"),
        global_function("long diff (long a, long b)", "return a - b"),
        global_function("long pick (string s, long n)", "return n"),
        global_function("uint twice (uint n)", "return n + n"),
        global_function("int narrow (int n)", "return n"),
        global_function("long count_down (long n)", "if n < 1 then return 0\nreturn count_down(n - 1) + 1"),
    };
    const ScriptCase cases[] = {
        {"long result[]", "long m = 5; result = {echo(m - 1), echo(m + 1), echo(m * 3), echo(m - 1)}", "{4, 6, 15, 4}"},
        {"long result", "long m = -2147483647; m = m - 1; result = echo(m - 1)", "2147483647"},
        {"long result[]", "long m = 2; result = {echo(m - 1), echo(m - 1)}; m = null_long; result[3] = echo(m - 1)",
            "{1, 1, null}"},
        {"long result", "long m = 9; result = diff(m, m * 3) * 10 + diff(m - 1, m - 2)", "-179"},
        {"long result", "long m = 9; result = pick('x' + 'y', m + 1) + pick('z', m - 1)", "18"},
        {"uint result[]", "uint u = 40000; result = {twice(u - 10000), twice(u * 2)}", "{60000, 28928}"},
        {"int result", "long m = 70000; result = narrow(m - 1)", "4463"},
        {"long result", "result = count_down(3000)", "3000"},
    };
    expect_outcomes(cases, functions);
}

TEST(Calls, EndlessRecursionEndsTheRun)
{
    ScriptRun app;
    app.load("result = deep(3000); forever(); result = 0", "long result",
        {global_function("forever ()", "forever()"),
            global_function("long deep (long n)", "if n = 0 then return 0\nreturn deep(n - 1) + 1")});
    EXPECT_FALSE(app.run());
    EXPECT_THAT(app.boxes, ElementsAre("Korvane Unable To Continue: Occurred at line 1 of function forever"));
    EXPECT_EQ(app.global_text("result"), "3000");
}

TEST(Calls, EndlessRecursionInAnInheritedScriptNamesTheInstancesClass)
{
    ScriptRun app;
    app.load("u_kid k; k = create u_kid; k.forever()", "",
        {user_object("u_base", "nonvisualobject",
             "forward prototypes\npublic subroutine forever ()\nend prototypes\n"
             "public subroutine forever ();forever()\nend subroutine"),
            user_object("u_kid", "u_base", "")});
    EXPECT_FALSE(app.run());
    EXPECT_THAT(
        app.boxes, ElementsAre("Korvane Unable To Continue: Occurred at line 1 of forever for u_kid of u_base"));
}

TEST(Calls, NativeCodeCallsAScriptWhoseErrorsDoNotEndTheRun)
{
    ScriptRun app;
    app.load("", "",
        {global_function("double slow_ratio (double a, double b)", "long i; for i = 1 to 5000; next; return a / b")});
    const ObTypeWord types[] = {type_double, type_double};
    ObFuncError error{};
    const auto function = OB_FUNC_SEARCH(app.context(), "slow_ratio", types, error);
    ASSERT_TRUE(function);
    const auto ratio = [&](double a, double b) {
        return OT_FUNC_CALL(app.context(), *function, {OtValue::of_double(a), OtValue::of_double(b)});
    };

    // Each call runs long enough for the function's group to be unloaded after it.
    EXPECT_EQ(ratio(1, 4).value().as_double(), 0.25);
    EXPECT_FALSE(ratio(1, 0));
    EXPECT_THAT(app.boxes, ElementsAre(StartsWith("Korvane Application Execution Error (R0001)")));
    EXPECT_EQ(ratio(3, 2).value().as_double(), 1.5);
}

TEST(Calls, ABuiltInKeepsItsArgumentsWhileItRunsAScript)
{
    struct Builtins final : RtBuiltins {
        void FN_SYSFUNCCALL(int number, OtArgList& args) override
        {
            if (static_cast<Builtin>(number) == Builtin::SetNull)
                return args.assign(0, OtValue::null(args.type(0)));
            if (args.int_value(1) > 1)
                args.set_result(OtValue::of_double(RT_DEBUG_EXPORT(args.run(), "nested", {})));
            seen.push_back(args.text(0) + std::to_string(args.long_value(1)) + (args.is_null(2) ? "" : "?"));
            args.set_result(OtValue::of_string(args.text(0)));
        }
        std::vector<std::string> seen;
    } builtins;

    ScriptRun app;
    app.load("char c[] = 'outer'; result[1] = left(c, 2.5); setnull(result[2])", "string result[]",
        {global_function("int nested ()", "left('inner', 1); return 1")});
    app.runtime().builtins = &builtins;
    EXPECT_EQ(app.outcome(), "{outer, null}");
    EXPECT_THAT(builtins.seen, ElementsAre("inner1", "outer2"));
}

} // namespace kv::test
