// Functions, their arguments, and the built-ins' view of a call.
#include "interp/arg_list.h"
#include "interp/script_run.h"
#include "objmgr/functions.h"
#include "typedefs/builtins.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <iterator>

namespace kv::test {

using testing::ElementsAre;
using testing::StartsWith;

// Exercises calls between scripts, from scripts to built-ins and from native code into scripts:
// how arguments and results are passed, converted and kept, and how a failing call is reported.
// Value tests hand tables of scripts and helper functions to expect_outcomes. Tests of errors,
// built-ins and native calls use a ScriptRun directly: load compiles the sources, native code may
// then set globals or the runtime, and run or outcome executes. Error texts are read from
// app.boxes after the run, so setup has to be complete before it.
TEST(Calls, ArgumentsAndResults)
{
    // The functions cover by value, ref and readonly parameters. relay passes its own references
    // on, and partial can end without returning a value, which is R0018.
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
    // Passing a[500] by reference grows the array after a[1] has been passed, and both references
    // must still work. The same holds for a[1] = grow(a), where the call grows the array being
    // assigned to. n + bump(n) gives 2 because n is read after the call has raised it. Both sides
    // of and and or are evaluated, so seen runs twice. depth(3000) is 3000 * 3001 / 2.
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
// the cell may still hold a string, a decimal or a null, as that of a call does its first argument, and the
// number is still of the function's type.
TEST(Calls, ReturnsOfNumbersOverWhateverTheCallersCellHeld)
{
    // The _after functions take a string or decimal first, so the cell that receives the number
    // held something of another kind.
    const std::vector<ObjectSource> functions = {
        global_function("long low (long n)", "if n < 2 then return n\nreturn n - 1"),
        global_function("uint top (uint n)", "if n >= 40000 then return 40000\nreturn n * 2"),
        global_function("int sign (int n)", "if n < 0 then return -1\nreturn 1"),
        global_function("long twice (long n)", "return n + n"),
        global_function("long low_after (string s, long n)", "if n < 2 then return n\nreturn n - 1"),
        global_function("long twice_after (string s, long n)", "return n + n"),
        global_function("long down (long n)", "if n < 1 then return 1 / n\nreturn down(n - 1) * 2"),
        global_function("decimal exact_after (decimal d, long n)", "if n < 2 then return n\nreturn n + n"),
        global_function("int narrow (long n)", "if n < 2 then return n\nreturn n + n"),
    };
    // Results keep the function's type: narrow(40000) is 80000 - 65536 = 14464, and
    // twice(2147483647) wraps to -2. exact_after must return a true decimal, or the divisions
    // would not yield thirty digits. down(3) reaches 1 / 0 at the bottom of its recursion, while
    // down(-1) is simply -1.
    const ScriptCase cases[] = {
        {"long result[]", "result = {low(1), low(-7), low(2), low(9)}", "{1, -7, 1, 8}"},
        {"long result[]", "result = {low(null_long), twice(null_long)}", "{null, null}"},
        {"uint result[]", "result = {top(50000), top(30000), top(3)}", "{40000, 60000, 6}"},
        {"int result[]", "result = {sign(-5), sign(0)}", "{-1, 1}"},
        {"long result", "result = twice(2147483647)", "-2"},
        {"long result", "result = low_after('x' + 'y', 1) + twice_after('x' + 'y', 3)", "7"},
        {"long result", "result = down(-1) + down(3)", "R0001"},
        {"decimal result[]", "result = {exact_after(2.5, 1) / 3, exact_after(null_dec, 3) / 9}",
            "{0.333333333333333333333333333333, 0.666666666666666666666666666667}"},
        {"long result[]", "result = {narrow(40000), narrow(1) + 32767}", "{14464, 32768}"},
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
    // The sum wraps in the variable's type before the call: 40000 * 2 becomes 14464 as a uint, and
    // twice makes that 28928. Conversion to the parameter comes afterwards, so 69999 arrives in
    // narrow as 4463. echo(m - 1) is repeated, also after m turns null, to show that an earlier
    // result is not reused.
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
    // A depth of 3000 has to succeed before the endless call fails, so the limit must lie above
    // it. The last assignment is not reached, which is why result still holds 3000.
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
    // The script belongs to u_base but runs on a u_kid, and the message has to name both classes.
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
    // The search picks the function by name and argument types, so these must match its two
    // doubles.
    const ObTypeWord types[] = {type_double, type_double};
    ObFuncError error{};
    const auto function = OB_FUNC_SEARCH(app.context(), "slow_ratio", types, error);
    // The function is dereferenced in the lambda below, so the test stops here if it was not
    // found.
    ASSERT_TRUE(function);
    const auto ratio = [&](double a, double b) {
        return OT_FUNC_CALL(app.context(), *function, {OtValue::of_double(a), OtValue::of_double(b)});
    };

    // Each call runs long enough for the function's group to be unloaded after it.
    EXPECT_EQ(ratio(1, 4).value().as_double(), 0.25);
    // Division by zero gives an empty result and one message box. The next call must work as if
    // nothing had happened.
    EXPECT_FALSE(ratio(1, 0));
    EXPECT_THAT(app.boxes, ElementsAre(StartsWith("Korvane Application Execution Error (R0001)")));
    EXPECT_EQ(ratio(3, 2).value().as_double(), 1.5);
}

TEST(Calls, ABuiltInKeepsItsArgumentsWhileItRunsAScript)
{
    // Stands in for the library of built-ins: apart from SetNull, any number is handled as left,
    // and the text comes back uncut.
    struct Builtins final : RtBuiltins {
        void FN_SYSFUNCCALL(int number, OtArgList& args) override
        {
            if (static_cast<Builtin>(number) == Builtin::SetNull)
                return args.assign(0, OtValue::null(args.type(0)));
            // The outer call has a length of 2.5, read as 2, and runs nested before looking at its
            // other arguments. The inner call passes 1 and so goes no deeper. The result set here
            // is replaced below.
            if (args.int_value(1) > 1)
                args.set_result(OtValue::of_double(RT_DEBUG_EXPORT(args.run(), "nested", {})));
            // The arguments are read after the nested run, so they must still be those of this
            // call. Neither script passes a third argument, and one that is absent has to read as
            // null, or a question mark is added.
            seen.push_back(args.text(0) + std::to_string(args.long_value(1)) + (args.is_null(2) ? "" : "?"));
            args.set_result(OtValue::of_string(args.text(0)));
        }
        std::vector<std::string> seen;
    } builtins;

    // The run is declared after builtins and so is destroyed first, which keeps the pointer it is
    // given valid throughout.
    ScriptRun app;
    app.load("char c[] = 'outer'; result[1] = left(c, 2.5); setnull(result[2])", "string result[]",
        {global_function("int nested ()", "left('inner', 1); return 1")});
    app.runtime().builtins = &builtins;
    EXPECT_EQ(app.outcome(), "{outer, null}");
    // The inner call records itself first, because the outer one is still waiting for it.
    EXPECT_THAT(builtins.seen, ElementsAre("inner1", "outer2"));
}

namespace {

// A kind of value, a statement that puts one into `v`, and how the result shows it; `seen` reads the
// contents of a structure or an object from its field, which `result` declares.
struct ValueKind {
    std::string_view type;
    // Goes into the names of functions, fields and globals, such as back_dec and f_dec, so it has
    // to be unique and valid in a name.
    std::string_view name;
    // Runs after v and b are declared and b is created.
    std::string_view fill;
    std::string_view expected;
    std::string_view seen = {};
    // Left empty when result has the type of the kind itself.
    std::string_view result = {};
};

// Numbers wider than a word, texts, structures and objects held outside the value, and the small kinds
// with a mark or a group beside their number.
const ValueKind value_kinds[] = {
    {"decimal", "dec", "v = -12345678901234.5678", "-12345678901234.5678"},
    {"double", "dbl", "v = -1.25e300", "-1.25e+300"},
    {"long", "lng", "v = -2147483647", "-2147483647"},
    {"ulong", "ulg", "v = 4294967295", "4294967295"},
    {"real", "rea", "v = 0.75", "0.75"},
    {"boolean", "boo", "v = true", "true"},
    {"char", "chr", "v = 'q'", "q"},
    {"date", "dat", "v = 1996-02-29", "1996-02-29"},
    {"time", "tim", "v = 23:59:58.123456", "23:59:58:123456"},
    {"datetime", "dtm", "v = g_moment", "1996-02-29 23:59:58:123456"},
    {"string", "str", "v = 'a text longer than the sixteen bytes of a value'",
        "a text longer than the sixteen bytes of a value"},
    {"blob", "blb", "v = g_bytes", "bytes of a blob, wider than a word"},
    {"alignment", "enu", "v = right!", "2"},
    {"s_pair", "stc", "v.d = 1.0000000000000000001; v.s = 'in a structure'", "1.0000000000000000001", ".d", "decimal"},
    {"u_box", "obj", "v = create u_box; v.d = 2.0000000000000000002", "2.0000000000000000002", ".d", "decimal"},
};

// How the case reads `value`: as it is, or a field of it.
std::string shown(const ValueKind& kind, std::string_view value)
{
    // For a structure this turns pass_stc(v) into pass_stc(v).d, so the field is read straight
    // from the call's result.
    return std::string(value) + std::string(kind.seen);
}

} // namespace

// Each kind of value goes through a call by value and by reference, a return from a local, an argument and
// a field, a return of a number fused into the caller's cell that still holds a value of this kind or its
// null, a field of an object and an unbounded array's element, and comes back whole.
TEST(Calls, EveryKindOfValueComesBackWhole)
{
    std::vector<ObjectSource> sources = {structure("s_pair", "decimal d\nstring s")};
    std::string box_fields;
    std::string box_functions;
    std::string box_prototypes;
    // All kinds go into one set of sources, with a single u_box that has a field and two functions
    // for each of them, its own type included.
    for (const ValueKind& kind : value_kinds) {
        const std::string type(kind.type);
        const std::string name(kind.name);
        // These supply the pass_, put_ and low_ functions that the cases call.
        std::ranges::move(value_kind_functions(type, name), std::back_inserter(sources));
        // Returns a local, whose contents must outlive the function that owned it.
        sources.push_back(
            global_function(type + " back_" + name + " (" + type + " v)", type + " kept\nkept = v\nreturn kept"));
        box_fields += type + " f_" + name + "\n";
        box_prototypes +=
            "public function " + type + " get_" + name + " ()\npublic function " + type + " load_" + name + " ()\n";
        // get returns the field directly, while load goes by way of a local, so both kinds of
        // return are covered.
        box_functions += "public function " + type + " get_" + name + " ();return f_" + name + "\nend function\n";
        box_functions += "public function " + type + " load_" + name + " ();" + type + " t\nt = f_" + name
            + "\nreturn t\nend function\n";
    }
    sources.push_back(user_object("u_box", "nonvisualobject",
        "type variables\ndecimal d\nstring s\n" + box_fields + "end variables\nforward prototypes\n" + box_prototypes
            + "end prototypes\n" + box_functions));

    for (const ValueKind& kind : value_kinds) {
        const std::string type(kind.type);
        const std::string name(kind.name);
        // A structure or an object cannot be compared as text, so for those result takes the type
        // of the field that is read.
        const std::string result = (kind.result.empty() ? type : std::string(kind.result)) + " result";
        const std::string start = type + " v, w, a[]\nu_box b\nb = create u_box\n" + std::string(kind.fill) + "\n";
        const std::string expected(kind.expected);
        struct Case {
            std::string result, script, expected;
        };
        // The 40000 case grows the array while an element is passed by reference. In the low_
        // cases the caller's cell first holds a value of the kind, an untouched element or a null,
        // and 106 is 1 * 100 + 6. The last case checks that v survives being the argument of two
        // such calls.
        const std::vector<Case> cases = {
            {result, "result = " + shown(kind, "pass_" + name + "(v)"), expected},
            {result, "put_" + name + "(w, v); result = " + shown(kind, "w"), expected},
            {result, "result = " + shown(kind, "back_" + name + "(v)"), expected},
            {result, "a[3] = v; result = " + shown(kind, "a[3]"), expected},
            {result, "a[3] = pass_" + name + "(v); w = a[3]; result = " + shown(kind, "w"), expected},
            {result, "put_" + name + "(a[40000], v); result = " + shown(kind, "pass_" + name + "(a[40000])"), expected},
            {result, "b.f_" + name + " = v; result = " + shown(kind, "b.get_" + name + "()"), expected},
            {result, "b.f_" + name + " = v; result = " + shown(kind, "b.load_" + name + "()"), expected},
            {result, "a[2] = v; b.f_" + name + " = a[2]; w = b.f_" + name + "; result = " + shown(kind, "w"), expected},
            {"long result", "result = low_" + name + "(v, 1) * 100 + low_" + name + "(v, 3)", "106"},
            {"long result",
                "a[9] = v; result = low_" + name + "(a[7], 1) * 100 + low_" + name + "(g_null_" + name + ", 3)", "106"},
            {result, "long n; n = low_" + name + "(v, 3) + low_" + name + "(v, 0); result = " + shown(kind, "v"),
                expected},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(type + ": " + test.script);
            // A new run for every case keeps its globals apart from those of the others. The
            // moment set below counts years from 1900 and months from 0, so 96, 1, 29 is
            // 1996-02-29.
            ScriptRun app;
            try {
                app.load(start + test.script,
                    test.result + "\ndatetime g_moment\nblob g_bytes\n" + type + " g_null_" + name, sources);
            } catch (const std::runtime_error& error) {
                // A case that does not load is recorded as a failure and skipped, so the remaining
                // kinds are still tried.
                ADD_FAILURE() << error.what();
                continue;
            }
            *app.global("g_moment") = OtValue::of_datetime({123456, 96, 1, 29, 23, 59, 58});
            // Globals exist once the script is loaded and must be filled before outcome runs it.
            app.global("g_bytes")->take_contents(OtValue::of_blob("bytes of a blob, wider than a word"));
            app.global("g_bytes")->set_storage(storage_owned);
            // Read by the low_ case that passes a null as its first argument.
            app.global("g_null_" + name)->set_null();
            EXPECT_EQ(app.outcome(), test.expected);
        }
    }
}

// An error that a call or an element raises is told by its number and its text, wherever the call or the
// element is made.
TEST(Calls, ErrorsOfCallsAndElementsKeepTheirNumbersAndTexts)
{
    const std::vector<ObjectSource> sources = {
        global_function("long deep (long n)", "return deep(n + 1) + 1"),
        global_function("long pass (long n)", "return n"),
        global_function("put (ref long v)", "v = 1"),
        user_object("u_box", "nonvisualobject",
            "type variables\nlong f\nend variables\nforward prototypes\npublic function long get ()\n"
            "public function long sink (long n)\nend prototypes\npublic function long get ();return f\nend function\n"
            "public function long sink (long n);return sink(n + 1) + f\nend function\n"),
    };
    const auto execution_error = [](std::string_view number, std::string_view text) {
        return "Korvane Application Execution Error (" + std::string(number)
            + "): Application terminated.\n\nError: " + std::string(text) + " at line 1 in open event of object app.";
    };
    const std::string null_object = execution_error("R0002", "Null object reference");
    const std::string bounds = execution_error("R0003", "Array boundary exceeded");
    // Endless recursion is told without a number and names the function instead. A missing element
    // of an object array counts as a null object, whereas one of a long array is a boundary error.
    const std::pair<std::string_view, std::string> cases[] = {
        {"result = deep(1)", "Korvane Unable To Continue: Occurred at line 1 of function deep"},
        {"u_box b; b = create u_box; result = b.sink(1)",
            "Korvane Unable To Continue: Occurred at line 1 of sink for u_box of u_box"},
        {"u_box b; result = b.get()", null_object},
        {"u_box b; b = create u_box; destroy b; result = b.get()", null_object},
        {"u_box b[]; result = b[2].get()", null_object},
        {"long a[]; result = pass(a[2])", bounds},
        {"long a[3]; put(a[4])", bounds},
        {"long a[3]; a[4] = pass(1)", bounds},
        {"long a[]; result = a[0]", bounds},
    };
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        ScriptRun app;
        app.load(script, "long result", sources);
        EXPECT_FALSE(app.run());
        // Exactly one box is expected, so an error must not be reported a second time on its way
        // out.
        EXPECT_THAT(app.boxes, ElementsAre(expected));
    }

    // A global function compiled again since its caller takes other arguments: found again by them, or, in an
    // executable, called by its compiled number.
    for (const auto& [late, head, expected] :
        {std::tuple(true, "long pass (long n, long m)", execution_error("R0021", "Bad runtime function reference")),
            std::tuple(
                false, "long pass ()", execution_error("R0024", "Function call doesn't match its definition"))}) {
        SCOPED_TRACE(head);
        ScriptRun app;
        app.load("result = pass(2)", "long result", sources);
        // The program is stopped before pass is compiled again with other arguments. The loaded
        // caller still makes its old call with one long.
        app.stop();
        ASSERT_TRUE(app.compile({global_function(head, "return 1")})) << app.errors();
        // When true, the function is looked up by its argument types, and none takes a single
        // long, so the reference is bad. When false, the number still leads to a function, but one
        // without parameters, so the definitions do not match.
        app.runtime().late_field_check = late;
        EXPECT_FALSE(app.run());
        EXPECT_THAT(app.boxes, ElementsAre(expected));
    }
}

} // namespace kv::test
