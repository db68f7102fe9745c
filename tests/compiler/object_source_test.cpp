// Compiling whole objects: source as the painters write it, passes, recompiling, and the system types.
#include "compiler_fixture.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "objmgr/source_entry.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "support/sandbox.h"
#include "typedefs/builtins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;

// Turns line feeds into CR LF, which assumes the files are stored with bare line feeds; one that
// already had CR LF would get a second CR. A file added to the folder joins the test without a
// change here.
std::vector<ObjectSource> painted_objects()
{
    const std::string folder = source_path("tests/compiler/objects/");
    std::vector<ObjectSource> sources;
    for (const FileInfo& file : list_folder(folder))
        sources.push_back({file.name, replace_all(read_file(folder + file.name), "\n", "\r\n")});
    return sources;
}

// The recompile after the reload is given only a group index, so it has to work from the source
// kept in the saved group. The application runs last, on the recompiled groups, so a fault in
// saving, loading or recompiling would also show in the result. The steps that later ones depend
// on are asserted, which ends the test at the first that fails.
TEST(ObjectSource, WhatThePaintersWriteCompilesAndRuns)
{
    ScriptFixture app;
    const std::vector<ObjectSource> sources = painted_objects();
    ASSERT_TRUE(app.compile(sources)) << app.errors();
    ASSERT_TRUE(app.save_and_reload());
    for (const ObjectSource& source : sources)
        EXPECT_TRUE(CM_GROUP_COMPILE(app.compiler(), app.group(source.entry)->index)) << source.entry;
    ASSERT_TRUE(app.run());
    EXPECT_EQ(app.global_text("result"), "Ann Customer OK -");
}

// An initial value of 20000 characters must come back whole, while one of 33000 overflows the
// pool. The second script is empty, so its C0111 can come only from the structure, and
// script_result hands back the error text in place of a value.
TEST(ObjectSource, LongPropertyTextsAreKeptUntilThePoolIsFull)
{
    auto holder = [](std::size_t length) {
        return std::vector{structure("s", "string text = '" + std::string(length, 'x') + "'")};
    };
    EXPECT_EQ(script_result("string", "s s; result = s.text", holder(20000)), std::string(20000, 'x'));
    EXPECT_THAT(script_result("string", "", holder(33000)), HasSubstr("C0111"));
}

// Found with BLOCK_ORDERS_SEED=1, case 0: the external functions of a class, written after one of its
// functions, left that function undeclared for the scripts after them.
TEST(ObjectSource, ExternalFunctionsAfterAFunctionLeaveItDeclared)
{
    const std::string blocks =
        "forward prototypes\nfunction long of_a (long a)\nend prototypes\n"
        "function long of_a (long a);return a * 2\nend function\n"
        "type prototypes\nfunction long atoi (string text) library \"libc.so.6\"\nend prototypes\n"
        "function long of_b (long a);return of_a(a) + 1\nend function\n";
    // of_a(3) gives 6 and of_b adds 1. With of_a undeclared, of_b would not compile and the result
    // would be an error text instead of 7.
    EXPECT_EQ(script_result("long", "n_obj o\no = create n_obj\nresult = o.of_b(3)",
                  {user_object("n_obj", "nonvisualobject", blocks)}),
        "7");
}

// Found with BLOCK_ORDERS_SEED=7: a class's second instance-variables section took away the variables of its
// first, in source and in a text compiled alone into the class, as a declaration dialog compiles one.
TEST(ObjectSource, SectionsOfOneKindAddToEachOther)
{
    // Each term of of_sum comes from a different section: 1 and 2 from the two variables blocks, 3
    // from atoi and 4 from labs. That makes 10, and o.a adds 1 more for 11. A section that
    // replaced an earlier one would leave a name undefined and stop the compile.
    const std::string blocks =
        "type variables\nlong a = 1\nend variables\n"
        "type prototypes\nfunction long atoi (string text) library \"libc.so.6\"\nend prototypes\n"
        "type variables\nlong b = 2\nend variables\n"
        "type prototypes\nfunction long labs (long n) library \"libc.so.6\"\nend prototypes\n"
        "function long of_sum ();return a + b + atoi(\"3\") + labs(-4)\nend function\n";
    EXPECT_EQ(script_result("long", "n_obj o\no = create n_obj\nresult = o.of_sum() + o.a",
                  {user_object("n_obj", "nonvisualobject", blocks)}),
        "11");

    // The same rule for text compiled straight into an existing class. The bodies use a name from
    // both sections, so they compile without messages only if the first section survived the
    // second.
    WindowScripts scripts;
    EXPECT_EQ(scripts.compile("type variables\nlong a\nend variables\ntype variables\nlong b\nend variables\n"), "");
    EXPECT_EQ(scripts.compile_body("a = 1\nb = 2"), "");
    EXPECT_EQ(
        scripts.compile("type prototypes\nfunction long atoi (string text) library \"libc.so.6\"\nend prototypes\n"
                        "type prototypes\nfunction long labs (long n) library \"libc.so.6\"\nend prototypes\n"),
        "");
    EXPECT_EQ(scripts.compile_body("a = atoi('1') + labs(-1)"), "");
}

TEST(ObjectSource, ScriptsMayFollowInAPassOfTheirOwn)
{
    ScriptFixture app;
    const std::string source = read_file(source_path("tests/compiler/objects/m_main.srm"));
    const auto blocks = OB_SCAN_SOURCE_BLOCKS(app.context(), source).value();
    ObGroup* group = ob_new_group(app.context(), app.library(), "m_main.men");
    // Looks the class up again on each call, so no pointer to its description is held across a
    // compile.
    auto has_clicked_script = [&] {
        const ObClass item = ob_resolve_class(app.context(), group, OB_TYPE_REFERENCE(app.context(), group, "m_open"));
        return ob_find_event_routine(*item.desc, "clicked") != not_found;
    };

    // The two passes go in this order over the same blocks and the same group: the first leaves
    // the types without scripts, and the second adds the scripts to them and raises the state to
    // Compiled.
    ASSERT_TRUE(CM_SRC_BLOCK_COMPILE(app.compiler(), group->index, blocks, CmCompilePass::Declarations));
    EXPECT_EQ(group->compile_state, ObCompileState::TypesOnly);
    EXPECT_FALSE(has_clicked_script());
    ASSERT_TRUE(CM_SRC_BLOCK_COMPILE(app.compiler(), group->index, blocks, CmCompilePass::Scripts));
    EXPECT_EQ(group->compile_state, ObCompileState::Compiled);
    EXPECT_TRUE(has_clicked_script());
}

// Bad source is put straight into the group's own variables text, which is what a recompile reads.
// After the failure the same group object must still be found under its name, and the context must
// be back in Idle so that later work can start.
TEST(ObjectSource, AFailedRecompileKeepsTheOldGroup)
{
    WindowScripts scripts;
    ObGroup* const old = scripts.window.group;
    scripts.window.desc->instance_variables.set("type variables\r\nnope x\r\nend variables\r\n");
    EXPECT_FALSE(CM_GROUP_COMPILE(scripts.fixture.compiler(), old->index));
    EXPECT_EQ(scripts.fixture.group("w_test.srw"), old);
    EXPECT_EQ(scripts.fixture.context().mode, ObContextMode::Idle);

    // A group that was only created has no source to compile from, and that is an error of its
    // own, number 113, not an empty success.
    const ObGroupIndex empty = ob_new_group(scripts.fixture.context(), scripts.fixture.library(), "w_none.win")->index;
    EXPECT_FALSE(CM_GROUP_COMPILE(scripts.fixture.compiler(), empty));
    EXPECT_EQ(CM_GET_ERROR_LIST(scripts.fixture.compiler()).back().number, 113);
}

TEST(ObjectSource, ReservedWordsAreKnownInAnyCase)
{
    EXPECT_TRUE(CM_IS_WORD_RESERVED("If") && CM_IS_WORD_RESERVED("_DEBUG") && CM_IS_WORD_RESERVED("within"));
    // "loops" begins with a reserved word, which shows that the whole word has to match; an empty
    // word counts as not reserved.
    EXPECT_FALSE(CM_IS_WORD_RESERVED("loops") || CM_IS_WORD_RESERVED(""));
}

// Gathers the defines of a header without regard to their order. A multiset keeps repeated lines,
// so a define that appears twice in one header and once in the other still makes them differ.
std::multiset<std::string> ids_in(const std::string& header)
{
    std::multiset<std::string> ids;
    const std::string text = read_file(header);
    for (std::string_view line : split(text, '\n')) {
        // The forward block's pseudo-type only takes up a number.
        if (line.starts_with("#define") && !line.starts_with("#define TYP__"))
            ids.emplace(trim(line));
    }
    return ids;
}

TEST(SystemTypes, TheCompilerNumbersThemAsTheRuntimeDoes)
{
    const auto compiled = ids_in(build_path("src/compiler/obtypeid.h"));
    EXPECT_EQ(compiled, ids_in(build_path("src/typedefs/obtypeid.h")));
    // Comparing the two headers would not notice a number that changed in both, so one is pinned
    // by its value.
    EXPECT_TRUE(compiled.contains("#define TYP_WINDOW 16462"));
}

// The compiler binds a system prototype to the built-in of its name; one that binds to none would
// never be called, and a built-in without one could never be compiled.
TEST(SystemTypes, EveryBuiltInHasAPrototype)
{
    ScriptFixture app;
    std::set<int> bound;
    for (const ObClass& type : ob_get_types(*app.context().typedef_group)) {
        for (const auto& function : type.desc->functions) {
            // Slots not in use are passed over, and prototypes that share a built-in count once
            // because bound is a set.
            if (function.in_use && function.value.kind == ObRoutineKind::BuiltIn)
                bound.insert(function.value.builtin_number);
        }
    }
    for (int number = 0; number < FN_SYSFUNCCOUNT(); ++number)
        EXPECT_TRUE(bound.contains(number)) << FN_SYSFUNCNAME(number);
    // With the loop above this also shows whether any number lies outside the table. The count has
    // to be changed whenever built-ins are added or removed.
    EXPECT_EQ(std::ssize(bound), 356);
}

// The channels are set and tracing is switched on before the compiler is initialised, since the
// traces wanted are those of initialisation itself. The first attempt is expected to fail because
// typdef.scr is written only after it; the second builds the types from that file.
TEST(SystemTypes, TraceChannelsRebuildThemAndShowTheCompile)
{
    const auto context = OB_MGR_INIT();
    ob_trace_set_outfile(*context->trace, "trace.txt");
    for (int channel : {trace_typedef_build, trace_parse_tables, trace_tokens, trace_emission})
        ob_trace_add_channel(*context->trace, channel);
    ob_trace_on(*context->trace);
    EXPECT_FALSE(CM_INIT_SCRIPT_COMPILER(*context));

    write_file(scratch_path("typdef.scr"), "system type rectangles\nint x = 5\nevent clicked\nend type\n");
    EXPECT_TRUE(CM_INIT_SCRIPT_COMPILER(*context));
    // The type keeps its full name, but the names of its field and event use only the first eight
    // letters, RECTANGL.
    EXPECT_THAT(read_file("obtypeid.h"),
        HasSubstr("TYP_RECTANGLES 16384\r\n\r\n#define FLD_RECTANGL_X 0\r\n#define EVT_RECTANGL_CLICKED 2\r\n"));
    EXPECT_TRUE(file_exists("kvtyp030.dll") && file_exists("dump_out"));
    for (const char* line :
        {"C0034", "Token = IDENT = \"rectangles\"", "pcode #0 (SM_PUSH_CONST_LONG, 5, 0) at line 2"})
        EXPECT_THAT(read_file("trace.txt"), HasSubstr(line));
}

} // namespace
} // namespace kv::test
