// What compiled scripts compute.
#include "support/script_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// type is the type given to the variable result, which the script sets; expected is its final
// value as text.
struct Case {
    std::string_view type;
    std::string_view script;
    std::string_view expected;
};

// Each case is a run of its own, with others compiled in beside it, and a mismatch prints the
// script that caused it.
void expect_results(std::initializer_list<Case> cases, const std::vector<ObjectSource>& others = {})
{
    for (const Case& c : cases)
        EXPECT_EQ(script_result(c.type, c.script, others), c.expected) << c.script;
}

TEST(Language, OperatorsBindAndConvertAsDocumented)
{
    // Several values tell two readings apart. Unary minus binds before ^ and ^ groups from the
    // left: (-2)^2 + 6 - (2^3)^2 = 4 + 6 - 64 = -54. 30000 + 30000 exceeds an int, so int sums are
    // made as long. 1.005 is rounded to 1.01 in a dec{2}, which gives -0.51. Assigning back to an
    // int truncates: 7 + 2.9 becomes 9, then 27, 13.5 becomes 13, and 13 squared is 169, which the
    // remaining steps leave unchanged.
    expect_results({
        {"long", "int i = 30000; result = i + i", "60000"},
        {"double", "int i = 7, j = 2; result = i / j", "3.5"},
        {"long", "result = -2 ^ 2 + 2 * 3 - 2 ^ 3 ^ 2", "-54"},
        {"double", "result = 1 + &\n 2.5e0 * -1e39 / -1e39", "3.5"},
        {"dec", "dec{2} d = 1.005; result = -d - -0.5", "-0.51"},
        {"ulong", "uint u = 1; result = u - 2", "4294967295"},
        {"boolean", "boolean b = true; result = not b = false and 1 < 1.5 or false", "true"},
        {"boolean", "result = 1996-02-29 < 1996-03-01 and 12:00:01 > 12:00:00 and 'a' < 'b'", "true"},
        {"boolean", "alignment a = center!; result = a <> left! and {1, 2} = {1, 2}", "true"},
        {"string", "char c = 'x', cs[] = 'yz'; result = c + cs + '~t' + c", "xyz\tx"},
        {"int", "int i = 7; i += 2.9; i *= 3; i /= 2; i ^= 2; i -= 1; i++; i++; i--; result = i", "169"},
        {"dec[]", "result = {1, 2.5}", "{1, 2.5}"},
        {"int", "int a[-1 to 1, 2]; a[-1, 2] = 5; a[1, 1] = 2; result = a[-1, 2] * a[1, 1]", "10"},
    });
}

TEST(Language, ControlStatementsJumpWhereTheySay)
{
    // The limit of a for loop is read again on each pass, so raising n from 3 to 5 inside the body
    // gives five passes. "continue" in a "do ... loop while" goes back to the body without testing
    // the condition: with "loop while false" the count still reaches 4, where a test would have
    // ended it at 1. "exit" leaves only the innermost loop but passes through a choose case, so i
    // = 12 ends the for loop before another ">" is added. The counting loop visits 10, 7, 4 and 1,
    // giving 10070401.
    expect_results({
        {"string", R"(int i
for i = 1 to 4
    if i = 1 then
        result = result + "a"
    elseif i = 2 then
        result = result + "b"
    elseif i = 3 then
        continue
    else
        if i > 9 then result = "?" else result = result + "c"
    end if
    result = result + "."
next)",
            "a.b.c."},
        {"long", "int i; for i = 10 to 1 step -3; result = result * 100 + i; end for", "10070401"},
        {"double", "dec d; for d = 0 to 1 step 0.25; result += d; next", "2.5"},
        {"long", "long i, n = 3; for i = 1 to n; n = 5; result++; next", "5"},
        {"int", "do while result < 3; result++; loop; do until result > 5; result += 2; loop", "7"},
        {"int", "do; result++; if result < 4 then continue; loop while false", "4"},
        {"int", "do; result++; do while true; exit; loop; loop until result = 3", "3"},
        {"int", "goto b\na: result += 10\ngoto c\nb:\nresult = 1; goto a\nc: return\nresult = 0", "11"},
        {"int", "result = 1; halt; result = 2", "1"},
        {"string", R"(int i
for i = 0 to 12 step 2
    choose case i + 0
    case is < 1
        result = result + "<"
    case 2, 5 to 6
        result = result + "r"
    case is >= 10, is <= -1, is > 99
        if i = 12 then exit
        result = result + ">"
    case else
        result = result + "e"
    end choose
next)",
            "<rere>"},
        {"int", "choose case 'b'; case 'b'; choose case right!; case right!; result = 1; end choose; end choose", "1"},
    });
}

TEST(Language, ArgumentsArePassedByTheirMode)
{
    // In the second case copy++ leaves i at 1, place++ turns the 6 in result[2] into 7, and all[3]
    // = 9 extends the same array while one of its elements is also passed by reference. Assigning
    // i to result[1] then gives {1, 7, 9}. In the last case b and ps hold copies of the structure,
    // so setting a.x to 3 afterwards does not change the 2.
    expect_results(
        {
            {"long", "result = fib(10)", "55"},
            {"int[]", "int i = 1; result = {5, 6}; change(i, result[2], result); result[1] = i", "{1, 7, 9}"},
            {"double", "int i = 3; result = half(i)", "1.5"},
            {"int", "point a, b; a.x = 2; b = a; a.x = 3; point ps[]; ps = {a, b}; result = ps[2].x", "2"},
        },
        {
            global_function("long fib (long n)", "if n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)"),
            global_function("change (int copy, ref int place, ref int all[])", "copy++; place++; all[3] = 9"),
            global_function("double half (readonly double d)", "return d / 2"),
            structure("point", "int x"),
        });
}

TEST(Language, OtherObjectsReachEachOverloadOfAnExternalFunction)
{
    // Both prototypes share one name and differ only in their argument, so the right one must be
    // picked at each call. 257 is 0x0101, two nonzero bytes, so the array reads as four characters
    // before the zero word ends it: 3 * 10 + 4 = 34.
    ScriptFixture app;
    const bool compiled = app.compile({
        application("result = both()", "long result", R"(type prototypes
function long strlen (string text) library "libc.so.6"
function long strlen (ref int words[]) library "libc.so.6"
end prototypes)"),
        global_function("long both ()", "int words[] = {257, 257, 0}; return strlen('abc') * 10 + strlen(words)"),
    });
    ASSERT_TRUE(compiled) << app.errors();
    ASSERT_TRUE(app.save_and_reload());
    ASSERT_TRUE(app.run());
    EXPECT_EQ(app.global_text("result"), "34");
}

TEST(Language, ObjectsMayNameEachOther)
{
    // Each object declares a variable of the other's type, so neither can be compiled completely
    // before the other is known. The case then follows the references from u_a to u_b and back.
    auto holder = [](const std::string& name, const std::string& other) {
        return user_object(name, "nonvisualobject", "type variables\n" + other + " other\nint n = 7\nend variables");
    };
    expect_results(
        {{"int", "u_a a; a = create u_a; a.other = create u_b; a.other.other = a; result = a.other.other.n", "7"}},
        {holder("u_a", "u_b"), holder("u_b", "u_a")});
}

TEST(Language, CallsAndNamesAreResolvedInOrder)
{
    // The application creates w_child and calls begin, which creates a button; the button's create
    // event runs the clicked script inherited from w_base`cb_1. The last call, shout(w), names no
    // global function and reaches the window's own shout through its argument. The shared
    // variables must be initialised in order, as twice needs seed: 42 * 2 = 84, and clicked writes
    // nothing unless that holds.
    ScriptFixture app;
    const bool compiled = app.compile({
        application("w_child w; w = create w_child; w.begin(); shout(w)", "string out"),
        global_function("string who ()", "return 'global '"),
        {"w_base.srw", R"(forward
global type w_base from window
end type
type cb_1 from commandbutton within w_base
end type
end forward
shared variables
int seed = 6 * 7, twice = seed * 2
end variables
global type w_base from window
string title = "base"
cb_1 cb_1
end type
type variables
protected:
int count = 3
end variables
forward prototypes
public function string who ()
public function string name ()
public subroutine note (string s)
end prototypes
public function string who ();return "hidden "
end function
public function string name ();return "base "
end function
public subroutine note (string s);out = out + s
end subroutine
on w_base.create
this.cb_1 = create cb_1
this.control[] = {this.cb_1}
end on
type cb_1 from commandbutton within w_base
string text = "button "
end type
on clicked;if twice = 84 and count = 3 then note(text + title + " " + who() + name())
end on
)"},
        {"w_child.srw", R"(forward
global type w_child from w_base
end type
type button from w_base`cb_1 within w_child
end type
end forward
global type w_child from w_base
string title = "child"
end type
forward prototypes
public function string name ()
public subroutine begin ()
public subroutine shout ()
end prototypes
public function string name ();return "child of " + super::name()
end function
public subroutine begin ();button b; b = create button
end subroutine
public subroutine shout ();note("!")
end subroutine
on w_child.create
call w_base::create
end on
type button from w_base`cb_1 within w_child
end type
on create;call super::clicked
end on
)"},
    });
    ASSERT_TRUE(compiled) << app.errors();
    // Running after a reload makes the inheritance and the resolved calls depend on what was
    // saved.
    ASSERT_TRUE(app.save_and_reload());
    ASSERT_TRUE(app.run());
    // The parts come from different places: "button " is the control's inherited text, and "child"
    // is the title of the window the control sits in, not the "base" of the window where the
    // script was written. who() in a control's script finds the global function before the
    // window's function of that name, so "hidden " never appears. name() runs the override in
    // w_child, which adds "base " through super. The "!" comes from shout.
    EXPECT_EQ(app.global_text("out"), "button child global child of base !");
}

} // namespace
} // namespace kv::test
