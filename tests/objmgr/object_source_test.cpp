// An object's source on its way between a painter, its group and the library.
#include "library/library.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "objmgr/source_entry.h"
#include "platform/kernel/path.h"
#include "sample_objects.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace kv::test {
namespace {

class ObjectSourceTest : public SavedWindows {
protected:
    // Routines are addressed by their position in the class's name list, so tests look the
    // position up instead of fixing a number. A name that is not in the list gives the list's
    // size, one past the last valid index, and no failure here.
    int event_index(ObClassId id, const std::string& name)
    {
        const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(context(), id);
        return static_cast<int>(std::ranges::find(names, name) - names.begin());
    }
};

// The text is compared whole before and after, so a save or a compile that moved a blank line or
// changed a line ending would fail as surely as one that lost a block.
TEST_F(ObjectSourceTest, SourceSurvivesSavingAndRegeneratingUnchanged)
{
    for (const ObjectSource& source : {base_window(), child_window(), leaf_window()}) {
        EXPECT_EQ(stored_source(source.entry), source.text);
        ASSERT_TRUE(OB_GROUP_SAVE(context(), app.group(source.entry)->index, app.library()));
        ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), source.entry));
        EXPECT_EQ(stored_source(source.entry), source.text);
    }
}

// Compiling the source an object was compiled from again is no change; compiling source that was stored
// since is, so that what was compiled against the object's old fields finds them by name when it runs.
TEST_F(ObjectSourceTest, RegeneratingSourceStoredSinceTheCompileMarksTheObjectChanged)
{
    // Reads the header from the library on each call, so it reports what the last compile stored
    // and not what the loaded group remembers.
    const auto change_stamp = [&] {
        return ob_load_group(context(), app.library(), "w_base.win", ObReadExtent::Header).group->change_stamp;
    };
    const std::uint32_t compiled = change_stamp();
    // Stamps count whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // More than two seconds have passed, so a stamp taken afresh would differ. Equality shows that
    // the old one was carried over.
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_base.win"));
    EXPECT_EQ(change_stamp(), compiled);

    // Puts the new source in a later second than the compile just done. The case where both fall
    // in the same second has a test of its own below.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string source = stored_source("w_base.srw");
    // 13 is the length of "int level = 1", so the old declaration is put back after the new field.
    // The object gains a field ahead of level, which shifts the layout that descendants were
    // compiled against.
    source.replace(source.find("int level = 1"), 13, "string added\r\nint level = 1");
    ASSERT_EQ(ob_write_entry(context(), app.library(), "w_base.srw", source), ObIoStatus::Done);
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_base.win"));
    EXPECT_GT(change_stamp(), compiled);
}

// A library's entries are stamped in whole seconds and never earlier than the latest stamp it holds, so source
// stored after the compiled entry may carry the same stamp: here every write does, as in a library whose stamps
// ran ahead of this clock. That tie is no proof that the compiled entry was made from the source.
TEST_F(ObjectSourceTest, SourceStoredInTheSecondOfTheCompileMarksTheObjectChanged)
{
    // The stamp is moved through SQLite itself, beneath the library layer, and the connection is
    // closed before the library is used again.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(native_path(app.library()).c_str(), &file), SQLITE_OK);
    // An hour ahead is far longer than the test runs, so the clock cannot catch up and break the
    // ties that the test needs.
    EXPECT_EQ(
        sqlite3_exec(file, "UPDATE library SET last_stamp = last_stamp + 3600", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    const auto change_stamp = [&] {
        return ob_load_group(context(), app.library(), "w_base.win", ObReadExtent::Header).group->change_stamp;
    };
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_base.win"));
    const std::uint32_t compiled = change_stamp();
    // Establishes the tie before anything is concluded from it. If the two entries had different
    // stamps, the checks below would pass without testing the case.
    ASSERT_EQ(
        ob_entry_stamp(context(), app.library(), "w_base.srw"), ob_entry_stamp(context(), app.library(), "w_base.win"));
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_base.win"));
    EXPECT_EQ(change_stamp(), compiled) << "the same source compiled again";

    std::string source = stored_source("w_base.srw");
    source.replace(source.find("int level = 1"), 13, "string added\r\nint level = 1");
    ASSERT_EQ(ob_write_entry(context(), app.library(), "w_base.srw", source), ObIoStatus::Done);
    // The source has changed but its entry stamp still equals the compiled one, so comparing entry
    // stamps cannot reveal the edit.
    ASSERT_EQ(
        ob_entry_stamp(context(), app.library(), "w_base.srw"), ob_entry_stamp(context(), app.library(), "w_base.win"));
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_base.win"));
    // The change stamp has to rise even though the entry stamps stood still, otherwise code
    // compiled against the old fields would take the object for unchanged.
    EXPECT_GT(change_stamp(), compiled);
}

TEST_F(ObjectSourceTest, EachBlockIsFetchedFromItsOwnPlace)
{
    const ObClassId window = class_of("w_base");
    const ObClassId button = class_of("w_base", "cb_ok");
    const int clicked = event_index(button, "clicked");
    EXPECT_EQ(OB_GET_ROUTINE_SRC(context(), button, clicked), "on clicked;level++\r\nend on\r\n");
    // The window and its button both have a clicked event, but only the button has a script for
    // it. An empty answer shows that the button's block is not credited to the window.
    EXPECT_EQ(OB_GET_ROUTINE_SRC(context(), window, event_index(window, "clicked")), "");
    // An index beyond the last routine gives empty text, the same answer as an event without a
    // script.
    EXPECT_EQ(OB_GET_ROUTINE_SRC(context(), window, 999), "");
    // Function indexes follow declaration order from 0: label is 0 and reset is 1.
    EXPECT_TRUE(OB_GET_FUNCTION_SRC(context(), window, 1).starts_with("protected subroutine reset"));
    EXPECT_TRUE(OB_GET_SHARED_SRC(context(), window.group).starts_with("shared variables"));
    EXPECT_EQ(OB_GET_GLOBAL_SRC(context(), window.group), "");
    EXPECT_TRUE(OB_GET_PROTOTYPE_SOURCE(context(), window).starts_with("type prototypes"));

    // Index to id and back must return the starting index, for events here and for functions
    // below.
    EXPECT_EQ(
        OB_GET_INDEX_FROM_ROUTID(context(), button, OB_GET_ROUTID_FROM_INDEX(context(), button, clicked)), clicked);
    EXPECT_EQ(OB_GET_INDEX_FROM_FUNCID(context(), window, OB_GET_FUNCID_FROM_INDEX(context(), window, 1)), 1);
    EXPECT_TRUE(OB_HAS_SCRIPTS(context(), button));
    // w_child has a function but no event script, so functions do not count as scripts here.
    EXPECT_FALSE(OB_HAS_SCRIPTS(context(), class_of("w_child")));
}

// Nothing fetches a source block before the edits, so the save has to combine them with the stored
// text: one block replaced, two removed and the rest carried over.
TEST_F(ObjectSourceTest, EditsMadeBeforeTheSourceWasReadAreKept)
{
    const ObClassId window = class_of("w_base");
    OB_STORE_INSTVAR_SOURCE(context(), window, "type variables\r\nint level = 9\r\nend variables\r\n");
    // Index 1 is reset. The search for its name below covers the whole text, so its prototype has
    // to go along with its body.
    OB_DELETE_FUNCTION(context(), window, 1);
    OB_DELETE_ROUTINE(context(), window, event_index(window, "open"));
    ASSERT_TRUE(CM_GROUP_COMPILE(app.compiler(), window.group));
    ASSERT_TRUE(OB_GROUP_SAVE(context(), window.group, app.library()));

    const std::string text = stored_source("w_base.srw");
    EXPECT_NE(text.find("int level = 9"), std::string::npos);
    // The button's script was not touched, so it must come through a save that rewrites the
    // window's blocks around it.
    EXPECT_NE(text.find("on clicked;level++"), std::string::npos);
    EXPECT_EQ(text.find("reset"), std::string::npos);
    EXPECT_EQ(text.find("on open"), std::string::npos);
}

// Source stored by an import or by another program is filed by its types: a structure within the object has no
// blocks of its own, and the blocks after it stay the window's.
TEST_F(ObjectSourceTest, AStructureWithinAWindowTakesNoneOfItsBlocks)
{
    // The structure stands between the window's type and the window's variables, function and
    // event. Filing blocks under the type seen last would hand all of these to s_pair.
    const std::string written = "global type w_new from window\r\nend type\r\nglobal w_new w_new\r\n"
                                "type s_pair from structure\r\nint a\r\nend type\r\n"
                                "type variables\r\ns_pair kept\r\nend variables\r\n"
                                "function int twice (int n);return n * 2\r\nend function\r\n"
                                "on open;kept.a = twice(1)\r\nend on\r\n";
    ASSERT_EQ(ob_write_entry(context(), app.library(), "w_new.srw", written), ObIoStatus::Done);
    ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_new.win")) << app.errors();
    const std::string stored = stored_source("w_new.srw");
    // Only fragments are looked for, so this step checks that no block was lost and leaves the
    // layout of the saved text open.
    for (const char* block : {"int a\r\n", "s_pair kept\r\n", "return n * 2", "kept.a = twice(1)"})
        EXPECT_NE(stored.find(block), std::string::npos) << block << " in\n" << stored;

    // Read back as it was written, into the object compiled from it.
    ASSERT_EQ(ob_write_entry(context(), app.library(), "w_new.srw", written), ObIoStatus::Done);
    ASSERT_TRUE(app.save_and_reload());
    const ObClassId window = class_of("w_new");
    // Asking the window's class for the blocks proves ownership, which finding them somewhere in
    // the text could not.
    EXPECT_EQ(OB_GET_INSTVAR_SOURCE(context(), window), "type variables\r\ns_pair kept\r\nend variables\r\n");
    EXPECT_EQ(OB_GET_FUNCTION_SRC(context(), window, 0), "function int twice (int n);return n * 2\r\nend function\r\n");
}

TEST_F(ObjectSourceTest, EmptiedBlocksLeaveNoFrameBehind)
{
    const ObClassId base = class_of("w_base");
    const ObClassId child = class_of("w_child");
    // Storing empty text removes the block, and its opening and closing lines must go with it.
    OB_STORE_PROTOTYPE_SOURCE(context(), base, "");
    // label is the only function of w_child, so the list of forward prototypes becomes empty and
    // its frame must vanish too.
    OB_DELETE_FUNCTION(context(), child, 0);
    // The base goes first, so the child is compiled against the base as it now stands.
    for (const ObClassId id : {base, child}) {
        ASSERT_TRUE(CM_GROUP_COMPILE(app.compiler(), id.group) && OB_GROUP_SAVE(context(), id.group, app.library()));
    }
    EXPECT_EQ(stored_source("w_base.srw").find("type prototypes"), std::string::npos);
    EXPECT_EQ(stored_source("w_child.srw").find("forward prototypes"), std::string::npos);
    EXPECT_EQ(stored_source("w_child.srw").find("label"), std::string::npos);
}

// The steps build on each other: the group, then the class in it, then each function or event
// compiled before its source is stored, and the type definition last.
TEST_F(ObjectSourceTest, APainterBuildsANewWindowBlockByBlock)
{
    const ObGroupIndex group = OB_GROUP_DECLARE(context(), app.library(), "w_new", class_window);
    const ObClassId window = OB_CLASS_DECLARE_INH(context(), group, "w_new", class_of("w_base"));
    const std::string activate = "on activate;level = twice(level)\r\nend on\r\n";
    const std::string twice = "public function int twice (int n);return 2 * n\r\nend function\r\n";
    // Declared as "Twice" while the script spells it "twice". The saved prototype is expected in
    // the script's spelling.
    const int function = OB_NEW_FUNCTION(context(), window, "Twice");
    // The function is compiled before the activate script because that script calls it, and its
    // name and signature must be known by then.
    ASSERT_TRUE(CM_RUN_SCRIPT_COMPILER(app.compiler(), window.type, group, twice));
    OB_STORE_FUNCTION_SRC(context(), window, function, twice);
    ASSERT_TRUE(CM_RUN_SCRIPT_COMPILER(app.compiler(), window.type, group, activate));
    OB_STORE_ROUTINE_SRC(context(), window, event_index(window, "activate"), activate);
    const std::string definition = "global type w_new from w_base\r\nend type\r\n";
    OB_INIT_SOURCE(context(), group, definition);
    OB_STORE_SOURCE(context(), window, definition);

    ASSERT_TRUE(OB_GROUP_SAVE(context(), group, app.library()));
    // The saved order is not the order of storing: the event comes before the function although
    // the function was stored first. The prototype was never stored and is made from the
    // function's heading, and the definition appears twice, once inside the forward block.
    EXPECT_EQ(stored_source("w_new.srw"),
        "forward\r\n" + definition + "end forward\r\n\r\n" + definition
            + "\r\nforward prototypes\r\npublic function int twice (int n)\r\nend prototypes\r\n\r\n" + activate
            + "\r\n" + twice + "\r\n");
    // The blocks were compiled one at a time, so this confirms that the assembled object also
    // compiles as a whole.
    EXPECT_TRUE(CM_GROUP_COMPILE(app.compiler(), group));
}

TEST_F(ObjectSourceTest, AFailedCompileChangesNeitherTheLibraryNorTheLoadedGroup)
{
    // Kept as a pointer, so the comparison at the end shows that the very same group is still
    // loaded, not an equal one read again.
    const ObGroup* loaded = app.group("w_child.win");
    const std::string compiled = stored_source("w_child.win");
    // The type is never closed with "end type", so this source fails while being read. The second
    // source below is well formed and fails later, on an ancestor that does not exist.
    ob_write_entry(context(), app.library(), "w_child.srw", "global type w_child from w_base\r\n");
    EXPECT_FALSE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_child.win"));
    // Nor is source that cannot be read replaced by none.
    EXPECT_FALSE(OB_GROUP_SAVE(context(), loaded->index, app.library()));
    ob_write_entry(context(), app.library(), "w_child.srw", "global type w_child from w_none\r\nend type\r\n");
    EXPECT_FALSE(OB_COMPILE_LIB_ENTRY(context(), app.library(), "w_child.win"));
    EXPECT_EQ(app.group("w_child.win"), loaded);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two compiled entries.
    EXPECT_TRUE(stored_source("w_child.win") == compiled);
}

// The compiled and the source entry are one object: a save that cannot write the second leaves the
// first as it was too, and the object can be saved whole once there is room again.
TEST_F(ObjectSourceTest, ASaveThatCannotWriteTheSourceKeepsTheOldPair)
{
    const std::string old_compiled = stored_source("w_base.win");
    const std::string old_source = stored_source("w_base.srw");
    const ObClassId window = class_of("w_base");
    // The filler is a comment, so the block still compiles, while its 400,000 characters far
    // exceed the 64,000 bytes of room given below.
    const std::string big_block =
        "type variables\r\nint level = 9\r\n// " + std::string(400'000, 'x') + "\r\nend variables\r\n";
    OB_STORE_INSTVAR_SOURCE(context(), window, big_block);
    ASSERT_TRUE(CM_GROUP_COMPILE(app.compiler(), window.group));

    // The file may grow by enough for the compiled entry and its journal, not for the source.
    struct stat file{};
    ASSERT_EQ(stat(app.library().c_str(), &file), 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    // The limit is on the size of a file, not on its growth, so the room is added to the library's
    // present size. The hard limit stays as it was, which allows the soft one to be raised again.
    const rlimit room{static_cast<rlim_t>(file.st_size) + 64'000, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    const bool saved = OB_GROUP_SAVE(context(), window.group, app.library());
    // The limit holds for the whole process, so it is lifted before any check on the result. A
    // later failure then cannot leave other tests running under it.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, ignored);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(stored_source("w_base.win") == old_compiled) << "the compiled entry of the failed save was kept";
    EXPECT_EQ(stored_source("w_base.srw"), old_source);
    // The group is saved again without another edit or compile, so the failed save must have left
    // the loaded object ready to be saved.
    ASSERT_TRUE(OB_GROUP_SAVE(context(), window.group, app.library()));
    EXPECT_FALSE(stored_source("w_base.win") == old_compiled);
    EXPECT_NE(stored_source("w_base.srw").find("int level = 9"), std::string::npos);
}

// No comment keeps the entry's, an empty one clears it, and any other replaces it.
TEST_F(ObjectSourceTest, ASaveChangesTheCommentOnlyWhenGivenOne)
{
    // Opens the library anew for each reading, so it sees what the save stored, and the handle is
    // gone before the next save.
    const auto comment = [&] {
        std::string text;
        const LibraryHandle library = LMI_OPEN_LIBRARY(app.library(), LibraryMode::read);
        EXPECT_EQ(LMI_GET_ENTRY_COMMENTS(*library, "w_base.srw", text), LmiResult::ok);
        return text;
    };
    const ObGroupIndex group = class_of("w_base").group;
    // The rows depend on their order, each starting from the comment the one before left. The
    // second shows that no comment keeps "base window", and the fourth that it does not bring a
    // cleared one back.
    const struct {
        std::optional<std::string_view> given;
        std::string_view kept;
    } saves[] = {{"base window", "base window"}, {std::nullopt, "base window"}, {"", ""}, {std::nullopt, ""}};
    for (const auto& [given, kept] : saves) {
        ASSERT_TRUE(OB_GROUP_SAVE(context(), group, app.library(), given));
        EXPECT_EQ(comment(), kept) << given.value_or("(none)");
    }
}

TEST_F(ObjectSourceTest, ARunInTheEnvironmentSeesUnsavedScripts)
{
    const ObClassId child = class_of("w_child");
    // Stored in the painter's context only, with no compile and no save, so the library still
    // holds the old function.
    OB_STORE_FUNCTION_SRC(
        context(), child, 0, "public function string label (int n);return 'edited'\r\nend function\r\n");
    const std::unique_ptr<RtContext> run = RT_CREATE_RUN_CONTEXT(app.runtime());
    ASSERT_TRUE(run);
    ObContext& own = run->ob_context;
    // The run has a context of its own, so the class is looked up there by name instead of reusing
    // the painter's id.
    const ObClassId copy = OB_CLASS_REFERENCE(own, OB_GROUP_REFERENCE(own, {}, "w_child", class_window), "w_child");
    EXPECT_NE(OB_GET_FUNCTION_SRC(own, copy, 0).find("edited"), std::string::npos);
    // The run works on its own group data, apart from the group being edited.
    EXPECT_NE(OB_GROUP_DATA(own, copy.group), OB_GROUP_DATA(context(), child.group));

    // A change that does not compile stops the run before it starts.
    OB_STORE_FUNCTION_SRC(context(), child, 0, "public function string label (int n);return nope\r\nend function\r\n");
    EXPECT_FALSE(RT_CREATE_RUN_CONTEXT(app.runtime()));
}

} // namespace
} // namespace kv::test
