// Every message, the line it names, and what the compiler does after it.
#include "compiler_fixture.h"
#include "objmgr/routines.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string_view>>;

// A count of zero or less gives an empty string.
std::string repeated(std::string_view text, int count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

void expect_body_messages(Cases cases)
{
    WindowScripts scripts;
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(scripts.compile_body("int i, a[]; string s; " + body), expected) << body.substr(0, 100);
}

// Each case expects exactly one message, so an error in an operand must not cause others further
// out: "i = 1 + s" gives C0011 for the addition and no C0008 for assigning its result to i.
// Likewise the stray bar in "i = 1 | " is reported by the scanner alone, without a syntax error
// after it. The string of 1025 characters is one over the limit for a literal.
TEST(Messages, OfExpressionsAndCalls)
{
    expect_body_messages({
        {"i = a['x']", "C0002@1"},
        {"i = s", "C0008@1"},
        {"s += 'x'", "C0008@1"},
        {"a = {a}", "C0010@1"},
        {"i = 1 + s", "C0011@1"},
        {"boolean b = true > false", "C0011@1"},
        {"boolean b; b = this = sqlca", "C0011@1"},
        {"boolean b; b = left! = main!", "C0011@1"},
        {"boolean b; b = nothing() = 1", "C0020@1"},
        {"boolean b; b = i and true", "C0013@1"},
        {"i = unknown", "C0015@1"},
        {"s = -s", "C0016@1"},
        {"i = not i", "C0017@1"},
        {"this.unknown = 1", "C0019@1"},
        {"u_secret u; i = u.hidden", "C0019@1"},
        {"by_ref(nothing())", "C0020@1"},
        {"boolean b = 1 < 2 < 3", "C0031@1"},
        {"call open", "C0031@1"},
        {"i = 1 | ", "C0036@1"},
        {"s = 'x", "C0037@1"},
        {"i = create alignment", "C0047@1"},
        {"boolean b; destroy b", "C0048@1"},
        {"unknown()", "C0051@1"},
        {"upperbound(1, 2, 3)", "C0084@1"},
        {"len(1996-01-01)", "C0052@1"},
        {"i = unknown!", "C0060@1"},
        {"parent.x = 1", "C0061@1"},
        {"i.x = 1", "C0063@1"},
        {"i = a + 1", "C0068@1"},
        {"a++", "C0068@1"},
        {"i[1] = 1", "C0069@1"},
        {"a = 1", "C0070@1"},
        {"by_ref(-i)", "C0082@1"},
        {"by_ref()", "C0084@1"},
        {"s = '" + repeated("x", 1025) + "'", "C0089@1"},
        {"a = {1, 'x'}", "C0090@1"},
        {"i = a[1, 2]", "C0096@1"},
        {"nothing(); i", "C0097@1"},
        {"this.by_ref(i) = 1", "C0097@1"},
        {"menu::hide()", "C0098@1"},
        {"u_secret u; u.secret()", "C0109@1"},
        {"a = {'x'}", "C0112@1"},
        {"by_ref(total)", "C0116@1"},
        {"s++", "C0117@1"},
        {"s--", "C0118@1"},
    });
}

TEST(Messages, OfStatementsAndLocals)
{
    expect_body_messages({
        {"unknown u", "C0001@1"},
        {"vartype v", "C0001@1"},
        {"if i then\nend if", "C0003@1"},
        {"if true then\nelseif s then\nend if", "C0004@2"},
        {"do while i\nloop", "C0005@1"},
        {"do\nloop until i", "C0005@2"},
        {"goto x\nx:\nx:\ngoto y", "C0006@3 C0007@4"},
        {"global int g", "C0021@1"},
        {"/* open\n", "C0035@3 C0031@3"},
        {"for s = 1 to 2\nnext", "C0055@1"},
        {"for i = s to 2\nnext", "C0056@1"},
        {"for i = 1 to s\nnext", "C0057@1"},
        {"if true then exit", "C0058@1"},
        {"continue", "C0059@1"},
        {"for a = 1 to 2\nnext", "C0067@1"},
        {"dec{19} d", "C0072@1"},
        {"blob{4000000000} b", "C0072@1"},
        {"long{5} n", "C0073@1"},
        {"int b[5 to 1]", "C0074@1"},
        {"int i", "C0081@1"},
        {"long i[2]", "C0081@1"},
        {"for i = 1 to 2 step 0.5\nnext", "C0083@1"},
        {"int j = by_ref(i)", "C0085@1"},
        {"int j = 1 / 0", "C0085@1"},
        {"return 1", "C0092@1"},
        {"int type", "C0095@1"},
        {"blob{5} b[2]", "C0099@1"},
        {"blob b = s", "C0100@1"},
        {"uint u; for u = 1 to i\nnext", "C0110@1"},
        {"int b[70000]", "C0115@1"},
        {"int b[0 to 32768]", "C0115@1"},
        {"int b[300, 300]", "C0115@1"},
    });
}

TEST(Messages, OfLimits)
{
    std::string texts;
    for (int n = 0; n < 33; ++n)
        texts += "s = '" + std::to_string(n) + repeated("x", 1000) + "'\n";
    expect_body_messages({
        {texts, "C0111@33"},
        {"i = 1" + repeated(" + 1", 8000), "C0111@1"},
        {"\n" + repeated("for i = 1 to 2\n", 3000) + repeated("next\n", 3000), "C0111@1393"},
        {"\n" + repeated("if i = 1 then\n", 5000) + repeated("end if\n", 5000), "C0111@3202"},
        {"i = " + repeated("(", 40000), "C0030@1"},
        {"i = " + repeated("x", 100), "C0031@1"},
    });
}

TEST(Messages, OfDefinitions)
{
    // A named initializer_list keeps its array alive for as long as the name itself, so the loop
    // below can read the pairs safely after this statement.
    const Cases cases = {
        {"", "C0031@1"},
        {"type e enumerated\na!\nb! = 3\nend type", "C0024@3"},
        {"type cb_1 from cb_1\nend type", "C0025@1"},
        {"type t from alignment\nend type", "C0026@1"},
        {"type e enumerated\na!\nend type\nsubroutine f ()\nend subroutine", "C0027@4"},
        {"on clicked2;\nend on", "C0028@1"},
        {"type t from window\nevent e kvm_unknown\nend type", "C0029@2"},
        {"type t from window within alignment\nend type", "C0046@1"},
        {"on cb_1.clicked;cb_1 c; c = create cb_1\nend on", "C0050@1"},
        {"function dec{2} f ();return 1\nend function", "C0075@1"},
        {"type prototypes\nsubroutine f () library 'x'\nsubroutine f () library 'x'\nend prototypes", "C0076@3"},
        {"on unknown.open;\nend on", "C0080@1"},
        {"subroutine f (int n, long n)\nend subroutine", "C0081@1"},
        {"type variables\nint n\nint n\nint title\nend variables", "C0086@3 C0087@4"},
        {"type t from structure\nint n, n\nend type", "C0088@2"},
        {"function int f ();int a[]; return a\nreturn 1\nend function", "C0091@1"},
        {"function int f ();return 1\nreturn 'x'\nend function", "C0093@2"},
        {"function int f ();return\nend function", "C0094@1"},
        {"function int f ()\n\nend function", "C0094@3"},
        {"type t\nend type\non create;call super::create\nend on", "C0106@3"},
    };
    // A fresh window for each case, because definitions that compile would otherwise stay and
    // clash with later ones; several cases define an f or a t. A missing return is reported at the
    // line of "end function", as the case with the blank line shows with C0094@3, while a bare
    // "return" is reported where it stands.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WindowScripts().compile(text), expected) << text;
}

TEST(Messages, OneScriptGivesAllItsErrorsAndNoOthers)
{
    WindowScripts scripts;
    EXPECT_EQ(scripts.compile_body(R"(int i
i = len(unknown)
nothing()
close c1
if i > 1 then
    i = = 2
    for i = 1 to &
        "x"
        i = 0
    next
    /* two
    lines */ i = "text"
end if
do while i < 5
    i = 1 + &
        missing
    exit
loop
choose case i
case "a"
end choose
goto nowhere)"),
        "C0015@2 C0031@4 C0031@6 C0057@8 C0008@12 C0015@16 C0011@20 C0007@22");

    // The string from compile_body holds just codes and lines; the wording, the kind and the
    // four-digit line are checked on the entry itself.
    const CmErrorEntry& first = CM_GET_ERROR_LIST(scripts.fixture.compiler()).front();
    EXPECT_EQ(first.text, "(0002): Error C0015: Undefined variable: unknown");
    EXPECT_EQ(first.kind, CmMessageKind::Error);
}

TEST(Messages, CheckingWarnsOnceOfAnUnknownNameAndMakesNoCode)
{
    WindowScripts scripts;
    EXPECT_EQ(
        scripts.check_body("u = 1\nu.a.b(u + u)\nfor u = 1 to len(u) step 2\nnext\nint i = 'x'"), "C0014@1 C0008@5");
    EXPECT_EQ(
        CM_GET_ERROR_LIST(scripts.fixture.compiler()).front().text, "(0001): Warning C0014: Undefined variable: u");
    EXPECT_EQ(scripts.open_event().pcode.code_length(), 0);
}

// The new function takes a string where the existing one takes an integer by reference, yet it is
// refused: functions are told apart by name alone, not by parameters. The length of the code shows
// that the refused text did not wipe the body already compiled.
TEST(Messages, ASecondFunctionOfOneNameLeavesTheFirstAlone)
{
    WindowScripts scripts;
    EXPECT_EQ(scripts.compile("function int by_ref (string s);return 2\nend function"), "C0076@1");
    const ObTypeDesc& desc = *scripts.window.desc;
    EXPECT_GT(ob_get_routine_entry(desc, ob_find_function_routine(desc, "by_ref"))->pcode.code_length(), 0);
}

TEST(Messages, OfObjectSourceSayWhereTheyArose)
{
    const std::string type = "global type w from window\nend type\n";
    const Cases cases = {
        {"forward\nnope x\nend forward", "C0001: Illegal data type: nope at line 2 of forward declarations"},
        {"global variables\n=\nend variables", "C0031: Syntax error at line 2 of global variables"},
        {"shared variables\n=\nend variables", "C0031: Syntax error at line 2 of shared variables"},
        {"global nope x", "C0001: Illegal data type: nope at line 1 of object variable declarations"},
        {"global type w from window\n=\nend type", "C0031: Syntax error at line 2 of w type declaration"},
        {type + "on open;=\nend on", "C0031: Syntax error at line 1 of open event of object w"},
        // A script's head on a line of its own takes no line of the script, which begins on the line after it.
        {type + "on open\nint i\n=\nend on", "C0031: Syntax error at line 2 of open event of object w"},
        {type + "subroutine f ()\n=\nend subroutine", "C0031: Syntax error at line 1 of function f of object w"},
        {type + "global subroutine f ()\n=\nend subroutine", "C0031: Syntax error at line 1 of function f"},
        {type + "type prototypes\n=\nend prototypes",
            "C0031: Syntax error at line 2 of external function declarations"},
        {type + "type variables\n=\nend variables", "C0031: Syntax error at line 2 of instance variables"},
        {type + "forward prototypes\n=\nend prototypes",
            "C0031: Syntax error at line 2 of forward prototype declarations"},
    };
    ScriptFixture fixture;
    for (const auto& [source, expected] : cases) {
        // The same fixture compiles all the cases, so the front entry is the right one only
        // because each compile starts with an empty error list.
        ASSERT_FALSE(fixture.compile({{"w.srw", source}})) << source;
        EXPECT_EQ(CM_GET_ERROR_LIST(fixture.compiler()).front().text, "Error " + std::string(expected));
    }

    fixture.compile({{"w.srw", type + "\non open;\nunused:\nnope = 1\nend on"}});
    EXPECT_EQ(fixture.errors(), "w.srw:6: C0015: Undefined variable: nope\n");
    fixture.compile({{"w.srw", type + "\non open;\n"}});
    EXPECT_EQ(fixture.errors(), "w.srw:4: C0114: Error scanning object source entry.\n");
}

// The variables blocks of an object stand after the forward block, before its types. One among the types
// would take the script or section after it as its own, unless that names its type; it is the block that is
// refused, where it stands.
TEST(Messages, AVariablesBlockAmongTheTypesIsRefusedWhereItStands)
{
    const std::string forward = "forward\nglobal type w from window\nend type\nend forward\n\n";
    const std::string type = "global type w from window\nend type\nglobal w w\n\n";
    const std::string control = "type cb from commandbutton within w\nend type\non clicked;this.text = 'x'\nend on\n";
    const std::string open = "on open;this.title = 'open'\nend on\n";
    const std::string function = "public function long count ();return 1\nend function\n";
    ScriptFixture fixture;
    for (const char* block : {"shared", "global"}) {
        const std::string variables = std::string(block) + " variables\nint n\nend variables\n";
        EXPECT_TRUE(fixture.compile({{"w.srw", forward + variables + type + open + function}})) << fixture.errors();
        EXPECT_TRUE(fixture.compile({{"w.srw", forward + type + open + function + variables}})) << "at the end";
        // The control's header names its own type, so the script after it cannot be taken for part
        // of the variables block. The "on w.create" case below passes for the same reason.
        EXPECT_TRUE(fixture.compile({{"w.srw", forward + type + variables + control}})) << fixture.errors();
        EXPECT_TRUE(fixture.compile({{"w.srw", forward + type + variables + "on w.create\nend on\n" + open}}))
            << "a script that names its type: " << fixture.errors();
        // None of these three names the type it belongs to, so the block before it is refused, at
        // its own first line and not at that of the script.
        for (const std::string& script : {open, function, std::string("type variables\nint k\nend variables\n")}) {
            EXPECT_FALSE(fixture.compile({{"w.srw", forward + type + variables + script}}));
            EXPECT_EQ(fixture.errors(), "w.srw:10: C0031: Syntax error\n");
            EXPECT_EQ(CM_GET_ERROR_LIST(fixture.compiler()).front().text,
                fmt::format("Error C0031: Syntax error at line 1 of {} variables", block));
        }
    }
}

// Such a structure could never be copied, compared or passed whole. An unbounded array of itself holds none to begin
// with, and is a tree. Structures that hold each other are built together, by korvane.
TEST(Messages, AStructureThatHoldsItselfIsRefused)
{
    const auto structure = [](std::string_view name, std::string_view fields) {
        return "global type " + std::string(name) + " from structure\n" + std::string(fields) + "\nend type\n";
    };
    const std::string tree = structure("s_a", "string name\ns_a children[]");
    ScriptFixture fixture;
    EXPECT_FALSE(fixture.compile({{"s_a.srs", structure("s_a", "int n\ns_a inner")}}));
    EXPECT_EQ(fixture.errors(), "s_a.srs:3: C0001: Illegal data type: s_a (s_a holds s_a)\n");
    // A fixed array holds its elements from the start, so two of itself are as impossible as one.
    EXPECT_FALSE(fixture.compile({{"s_a.srs", structure("s_a", "s_a pair[2]")}}));
    EXPECT_EQ(fixture.errors(), "s_a.srs:2: C0001: Illegal data type: s_a (s_a holds s_a)\n");
    EXPECT_TRUE(fixture.compile({{"s_a.srs", tree}})) << fixture.errors();
}

} // namespace
} // namespace kv::test
