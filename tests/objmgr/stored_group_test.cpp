// The stored form of a group: what it keeps, and what a damaged one does.
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/migration.h"
#include "objmgr/source_entry.h"
#include "objmgr/stored_group.h"
#include "objmgr/types.h"
#include "sample_objects.h"
#include "support/sandbox.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using StoredGroup = SavedWindows;

TEST(StoredValues, InitialValuesOfEveryTypeComeBack)
{
    // Each declaration must hold an "@" for the name, and shown is the text that global_text gives
    // after the reload. Several cases rest on filling or rounding: "int @[4] = {1, 2}" leaves two
    // elements at 0, and decimal{2} turns 1.005 into 1.01.
    const struct {
        std::string declaration; // of "@"
        std::string shown;
    } cases[] = {
        {"int @ = -3", "-3"},
        {"uint @ = 65535", "65535"},
        {"long @ = -100000", "-100000"},
        {"real @ = 1.5", "1.5"},
        {"double @ = -2.25e3", "-2250"},
        {"decimal{2} @ = 1.005", "1.01"},
        {"string @ = \"a~tb\"", "a\tb"},
        {"string @", ""},
        {"char @ = 'x'", "x"},
        {"boolean @ = true", "true"},
        {"date @ = 1996-02-29", "1996-02-29"},
        {"date @", "1900-01-01"},
        {"time @ = 13:05:09", "13:05:09:000000"},
        {"blob{3} @", std::string(3, '\0')},
        {"int @[4] = {1, 2}", "{1, 2, 0, 0}"},
        {"string @[] = {\"a\", \"\", \"\"}", "{a, , }"},
        {"double @[0 to 1, 2] = {0.5, 0, 3}", "{0.5, 0, 3, 0}"},
    };
    // Each as a global, and as a local that is copied to a second global.
    std::string globals = "long big[20000] = {7}\n";
    std::string script;
    for (const auto& variable : cases) {
        const auto named = [&](std::string_view prefix) {
            // The case's number is its distance from the start of the array, so the loop must bind
            // by reference: the address of a copy would give no index. Without an "@", find gives
            // npos and replace throws.
            std::string text = variable.declaration;
            return text.replace(text.find('@'), 1, fmt::format("{}{}", prefix, &variable - cases));
        };
        // The copy is declared without its value, so that whatever it shows came through the
        // script. Case 0 gives "int g0 = -3" and "int copy0". "string @" has no " =", and substr
        // up to npos then keeps the whole line.
        globals += named("g") + "\n" + named("copy").substr(0, named("copy").find(" =")) + "\n";
        // Case 0 adds "int l0 = -3" and "copy0 = l0". The declaration goes in as an argument, so
        // the braces of its array values are not read as format fields.
        script += fmt::format("{0}\ncopy{1} = l{1}\n", named("l"), &variable - cases);
    }
    ScriptFixture app;
    ASSERT_TRUE(app.compile({application(script, globals)})) << app.errors();
    ASSERT_TRUE(app.save_and_reload());
    ASSERT_TRUE(app.run());
    for (const auto& variable : cases) {
        EXPECT_EQ(app.global_text(fmt::format("g{}", &variable - cases)), variable.shown) << variable.declaration;
        EXPECT_EQ(app.global_text(fmt::format("copy{}", &variable - cases)), variable.shown) << variable.declaration;
    }
    EXPECT_TRUE(app.global_text("big").starts_with("{7, 0, 0"));
}

TEST(StoredValues, MoreConstantsThanAPoolHoldsFailTheCompile)
{
    // The number is padded on the left with x to 900 characters, so the texts end in 0 to 39 and
    // no two are equal. Equal texts could share one constant; these need 40 * 900 = 36000
    // characters.
    std::string globals;
    for (int count = 0; count < 40; ++count)
        globals += fmt::format("string s{0} = \"{0:x>900}\"\n", count);
    ScriptFixture app;
    EXPECT_FALSE(app.compile({application("", globals)}));
    EXPECT_NE(app.errors().find("C0111"), std::string::npos) << app.errors();
}

TEST_F(StoredGroup, WritingWhatWasReadGivesTheSameBytes)
{
    // The optional result is compared with the string directly, so a write that gives nothing
    // counts as a difference too.
    for (const std::string_view entry : {"app.apl", "w_base.win", "w_leaf.win"})
        EXPECT_TRUE(ob_group_write(context(), *app.group(entry)) == stored_source(entry)) << entry;
}

TEST_F(StoredGroup, CompilingAndStoringAreTraced)
{
    const std::string path = scratch_path("store.dbg");
    // Reloading gives the fixture a context of its own.
    const std::shared_ptr<ObTrace> trace = context().trace;
    ob_trace_set_outfile(*trace, path);
    ob_trace_add_channel(*trace, trace_model);
    ob_trace_add_channel(*trace, trace_storage);
    ob_trace_on(*trace);
    ASSERT_TRUE(app.compile({base_window()})) << app.errors();
    ASSERT_TRUE(app.save_and_reload());
    // context() now answers with the context that the reload made, so the trace is ended through
    // the pointer taken before it, and before its file is read.
    ob_trace_off(*trace);

    // w_base holds the window, its button, its structure and the pseudo-types of its blocks.
    const std::string text = read_file(path);
    using testing::HasSubstr;
    EXPECT_THAT(text, HasSubstr("Entering ob_open_routine"));
    EXPECT_THAT(text, HasSubstr("Leaving ob_close_routine"));
    EXPECT_THAT(text, HasSubstr("Entering ob_glbsym_write"));
    EXPECT_THAT(text, HasSubstr("Begin class entry loop, no_slots = 5, no_def_slots = 3"));
    EXPECT_THAT(text, HasSubstr("Class slot = 3"));
}

// Reaches every class, the last first, as a run might.
void read_classes_backwards(ObGroup& group)
{
    // The index is signed, so an empty group starts at -1 and the loop does not run. ob_type_desc
    // is called for its effect, and its result is dropped.
    for (int index = group.types.names.size() - 1; index >= 0; --index)
        ob_type_desc(group, group.types.names[index]);
}

TEST_F(StoredGroup, ClassesReadWhenReachedComeBackAsStored)
{
    std::string system_types;
    ASSERT_EQ(ob_read_entry(context(), typedef_library_name, typedef_entry_name, system_types), ObIoStatus::Done);
    // The window holds scripts, fields, a control and a structure; the system classes built-in functions.
    for (const std::string& bytes : {stored_source("w_base.win"), system_types}) {
        // Opening leaves the members unread; the backward walk then brings them in, in the reverse
        // of their stored order. Equal bytes afterwards show that the order of reading does not
        // reach what is written.
        const ObReadResult read =
            ob_group_read_classes_on_demand(std::make_shared<const std::string>(bytes), ObContextMode::Idle);
        ASSERT_TRUE(read.group);
        read_classes_backwards(*read.group);
        EXPECT_TRUE(ob_group_write(context(), *read.group) == bytes);
    }
    // Opened through the library list, the system classes are left to be read.
    ObGroup* system = ob_open_group_entry(context(), typedef_library_name, typedef_entry_name);
    ASSERT_TRUE(system);
    const int application = system->types.names.reference("application");
    ASSERT_NE(application, not_found);
    // stored_members is set while a class still has to be read. ob_get_types reads the group's
    // classes, after which the same entry must have it cleared.
    EXPECT_TRUE(system->types.names[application].stored_members);
    EXPECT_FALSE(ob_get_types(*system).empty());
    EXPECT_FALSE(system->types.names[application].stored_members);
}

TEST_F(StoredGroup, EveryTruncationIsRefused)
{
    const std::string bytes = stored_source("w_child.win");
    // The lengths run from 0 to one byte short of the whole. The on-demand reader must refuse them
    // on opening as well, before a class is reached.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_EQ(ob_group_read(bytes.substr(0, length), ObContextMode::Idle).status, ObIoStatus::ReadFailed) << length;
        const auto part = std::make_shared<const std::string>(bytes.substr(0, length));
        ASSERT_EQ(ob_group_read_classes_on_demand(part, ObContextMode::Idle).status, ObIoStatus::ReadFailed) << length;
    }
}

TEST_F(StoredGroup, AClassDamagedWhereItsMembersLieEndsTheProgramWhenReached)
{
    auto bytes = std::make_shared<std::string>(stored_source("w_base.win"));
    const ObReadResult read = ob_group_read_classes_on_demand(bytes, ObContextMode::Idle);
    ASSERT_TRUE(read.group);
    // The group shares this string, so its bytes change after the opening succeeded and before a
    // member is read. The size stays the same; the damage is met in the walk, which EXPECT_DEATH
    // runs in a child process.
    std::ranges::fill(*bytes, '\xFF');
    EXPECT_DEATH(
        read_classes_backwards(*read.group), "The system classes cannot be read: the stored class .* is damaged");
}

TEST_F(StoredGroup, UnsoundCodeIsRefused)
{
    constexpr std::uint16_t jump = 4;
    // The code 282 alone, a jump without its operand, and jumps with the operands 2 and 100 in
    // code that is two words long.
    const std::vector<std::uint16_t> cases[] = {{282}, {jump}, {jump, 2}, {jump, 100}};
    ObGroup& group = *app.group("w_child.win");
    ObRoutine& routine = *ob_get_types(group).front().desc->routines[0].routine;
    for (const auto& code : cases) {
        // The routine is changed inside the loaded group. The writer still gives bytes, which are
        // dereferenced here, so it is the reader that must refuse them.
        routine.pcode = {code, {}};
        EXPECT_EQ(ob_group_read(*ob_group_write(context(), group), ObContextMode::Idle).status, ObIoStatus::ReadFailed);
    }
}

TEST_F(StoredGroup, OldAndHalfCompiledEntriesAreToldApart)
{
    std::string old = stored_source("w_leaf.win");
    // Changing the first byte is enough to make a full load answer OutOfDate, while a load of the
    // symbols alone still gives the group.
    old[0] = 0x10;
    ob_write_entry(context(), app.library(), "w_leaf.win", old);
    EXPECT_EQ(ob_load_group(context(), app.library(), "w_leaf.win").status, ObIoStatus::OutOfDate);
    EXPECT_TRUE(ob_load_group(context(), app.library(), "w_leaf.win", ObReadExtent::Symbols).group);

    ASSERT_TRUE(OB_COMPILE_LIB_TYPEDEFS(context(), app.library(), "w_child.win"));
    bool found = false;
    // The answer is false although the entry exists, so found and search_status are what tell a
    // half-compiled entry from a missing one. The load refused below succeeds once the context is
    // in Compile mode.
    EXPECT_FALSE(OB_IS_VERS2_OBJ(context(), app.library(), "w_child.win", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(context().search_status, ObIoStatus::TypesOnly);
    EXPECT_EQ(ob_load_group(context(), app.library(), "w_child.win").status, ObIoStatus::TypesOnly);
    const ObModeScope compiling(context(), ObContextMode::Compile);
    EXPECT_TRUE(ob_load_group(context(), app.library(), "w_child.win").group);
}

TEST_F(StoredGroup, AFirstReleaseFunctionIsConvertedOnceAndCompiles)
{
    const std::string definition = "global type f_old from function_object\r\nend type\r\n";
    const std::string script = "global function int f_old (int n);return n\r\nend function\r\n";
    // The length is given because the text holds null bytes: built from the pointer alone, the
    // string would end after its first byte.
    ob_write_entry(context(), app.library(), "f_old.fun", std::string("\5\0\0\0\0\0\0\0", 8));
    ob_write_entry(context(), app.library(), "f_old.srf", definition + script);
    EXPECT_TRUE(OB_CONVERT_TO_VER2_SOURCE(context(), app.library(), "f_old.fun"));
    // The second call must succeed and change nothing. The comparison below would show a second
    // block of forward prototypes.
    EXPECT_TRUE(OB_CONVERT_TO_VER2_SOURCE(context(), app.library(), "f_old.fun"));
    EXPECT_EQ(stored_source("f_old.srf"),
        definition + "forward prototypes\r\nglobal function int f_old (int n)\r\nend prototypes\r\n" + script);
    EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "f_old.fun"));
    EXPECT_TRUE(OB_IS_VERS2_OBJ(context(), app.library(), "f_old.fun"));
}

} // namespace
} // namespace kv::test
