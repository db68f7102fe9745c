/*
 * Checks how typed script bodies are wrapped into stored source and unwrapped again, for events,
 * functions and declaration blocks. The builders put a heading and an end line around the body,
 * and the readers must give back exactly what was typed, down to its line ends. Most checks
 * compare whole strings, so a change to one side of the pair shows up here. Blank text and the
 * spelling of names are checked apart from that.
 */
#include "painters/script/script_source.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

const PsEventTarget inherited_open{"open", "open", "w_a", true};

TEST(ScriptSource, AnExtendingScriptCallsItsAncestorOnTheUsersFirstLine)
{
    EXPECT_EQ(
        ps_build_script_source(inherited_open, "x = 1\r\ny = 2"), "on open;call w_a::open;x = 1\r\ny = 2\r\nend on");
    PsEventTarget overriding = inherited_open;
    overriding.extend = false;
    EXPECT_EQ(ps_build_script_source(overriding, "x = 1"), "on open;x = 1\r\nend on");
    // With no ancestor named there is no call, although extend is true; the heading uses the
    // second name, u_box::clicked.
    EXPECT_EQ(ps_build_script_source({"clicked", "u_box::clicked", "", true}, ""), "on u_box::clicked;\r\nend on");
}

TEST(ScriptSource, BodiesComeBackAsTheyWereTyped)
{
    struct Case {
        std::string_view stored;
        PsEventTarget target;
        std::string_view body;
        bool extends;
    };
    const PsEventTarget plain{"open", "open", "", false};
    // The extends result follows the stored text: the third case has a target with extend set, yet
    // gives false because no ancestor call is there. One line end before "end on" belongs to the
    // wrapping, so a second one stays in the body.
    const Case cases[] = {
        {"on open;call w_a::open;x = 1\r\nend on\r\n", inherited_open, "x = 1", true},
        {"on open;CALL W_A::Open;x = 1\r\nend on", inherited_open, "x = 1", true},
        // An overriding script whose first line holds ";" keeps its first statement.
        {"on open;x = 1;y = 2\r\nz = 3\r\nend on", inherited_open, "x = 1;y = 2\r\nz = 3", false},
        {"on open;x = 1\r\n\r\nend on\r\n", plain, "x = 1\r\n", false},
        {"on open\nx = 1\nend on\n", plain, "x = 1", false},
        {"", inherited_open, "", true},
    };
    for (const Case& c : cases) {
        const PsScriptBody body = ps_script_body(c.stored, c.target);
        EXPECT_EQ(body.text, c.body) << c.stored;
        EXPECT_EQ(body.extends, c.extends) << c.stored;
    }
    // The first line holds a ";" of its own, so the reader must cut at the heading's ";" and no
    // later one.
    const std::string typed = "a = 1;b = 2\r\n\tc = 3";
    PsEventTarget overriding = inherited_open;
    overriding.extend = false;
    EXPECT_EQ(ps_script_body(ps_build_script_source(overriding, typed), overriding).text, typed);
}

TEST(ScriptSource, FunctionSourceKeepsTheBodyOnItsLines)
{
    // A return type of "(none)" makes a subroutine, and a value argument gets no keyword.
    PsFunctionDeclaration f{"f", "(none)", PsAccess::public_access,
        {{"a", "integer", PsPassing::value}, {"b", "string", PsPassing::reference}}, true};
    EXPECT_EQ(ps_function_source(f, "b = string(a)"),
        "global subroutine f (integer a, ref string b);b = string(a)\r\nend subroutine");
    f.global = false;
    f.access = PsAccess::protected_access;
    f.return_type = "long";
    f.arguments = {{"c", "long", PsPassing::readonly}};
    // The body's own line end is kept and another is added before "end function"; reading back
    // removes just the added one.
    const std::string source = ps_function_source(f, "return c\r\n");
    EXPECT_EQ(source, "protected function long f (readonly long c);return c\r\n\r\nend function");
    EXPECT_EQ(ps_declaration_body(source), "return c\r\n");
}

TEST(ScriptSource, DeclarationBlocksShowOnlyTheLinesBetween)
{
    EXPECT_EQ(ps_variable_block(PsScope::instance, "int n"), "type variables\r\nint n\r\nend variables");
    // The ";" inside the string must not be taken for the end of a heading, which here is the
    // whole first line.
    EXPECT_EQ(ps_declaration_body("global variables\r\nint a\r\nstring s = ';'\r\nend variables\r\n"),
        "int a\r\nstring s = ';'");
    EXPECT_EQ(ps_declaration_body(ps_prototype_block("")), "");
    EXPECT_EQ(ps_declaration_body(""), "");
    EXPECT_TRUE(ps_is_blank(" \t\r\n"));
    EXPECT_FALSE(ps_is_blank(" x"));
}

TEST(ScriptSource, ValidNames)
{
    // A name starts with a letter; brackets and commas may follow, and the bracket need not be
    // closed.
    for (std::string_view good : {"a", "ab_1", "x$%#-", "a[2,3", "z[]"})
        EXPECT_TRUE(ps_is_valid_name(good)) << good;
    for (std::string_view bad : {"", "1a", "_a", "a b", "a.b"})
        EXPECT_FALSE(ps_is_valid_name(bad)) << bad;
}

} // namespace
} // namespace kv::test
