// Linking, executables with dynamic libraries, and reference reports.
#include "compiler/compiler.h"
#include "objmgr/classes.h"
#include "objmgr/executable.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/reports.h"
#include "objmgr/variables.h"
#include "platform/kernel/file.h"
#include "sample_objects.h"
#include "support/sandbox.h"
#include "typedefs/system_types.h"

#include <fmt/format.h>
#include <functional>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

// The application's global `result` after its open event, in an object manager of its own.
std::string result_of_running(const std::string& path)
{
    // The file is opened in a fresh context, so the answer rests on what lies on disk at the path
    // and not on groups that the test's own context still holds loaded.
    const auto context = OB_MGR_INIT();
    OB_SET_MODE(*context, ObContextMode::Deployed);
    const auto run = RT_INIT(*context);
    const ObClassId application = OB_INIT_EXECUTABLE(*context, path);
    if (application.is_none())
        return "no application";
    RT_START_RUN(*run);
    // The open event below goes to run->app_instance, so the run is started and an instance made
    // for the application class first.
    RT_SET_CLASS_HANDLE(*run, application, OB_CREATE_OBINST(*context, application));
    RT_EVT_HANDLER(*run, run->app_instance, sys::application::open_event);
    // The text is copied out before the run is stopped. An error that the application's own
    // systemerror script takes does not end as "failed": the text which that script added comes
    // back, as in "one5 R21".
    const std::string result = run->failed ? "failed" : OB_GET_GLOBAL_VAR_DATA(*context, "result")->text();
    RT_STOP_RUN(*run);
    return result;
}

// Writes the tree depth first, with the children of a node in parentheses and a "?" behind a node
// that has no library. A root app with the children w_leaf and w_base gives "app(w_leaf w_base)",
// and a missing w_base under w_child gives "w_child(w_base?)".
std::string tree_text(const ObReportNode& node)
{
    std::string text = node.name + (node.library.empty() ? "?" : "");
    // The first child is told by its address, so the loop variable has to stay a reference; with a
    // copy, no child would open the parenthesis.
    for (const ObReportNode& child : node.children)
        text += (&child == &node.children.front() ? "(" : " ") + tree_text(child);
    return node.children.empty() ? text : text + ")";
}

class Delivery : public SavedWindows {
protected:
    // Returns void because ASSERT macros return from the function they stand in; a failure here
    // ends the helper and is recorded against the test. The window is saved and reloaded as well
    // as compiled, since the tests name it by its library.
    void add_picture_window(const std::string& attributes)
    {
        ASSERT_TRUE(app.compile({{"w_logo.srw",
            "global type w_logo from window\nstring icon = \"information!\"\nend type\n" + attributes}}))
            << app.errors();
        ASSERT_TRUE(app.save_and_reload());
    }

    const std::string executable = scratch_path("shop");
};

TEST_F(Delivery, AnExecutableRunsWithItsDynamicLibraryAlone)
{
    // The middle generation goes out, so references lead both ways between the two files.
    const std::string dynamic = scratch_path("middle.kvl");
    // The library has to exist before a group can be moved into it, and both libraries go on the
    // list before linking so that references across the two files resolve.
    LMI_CREATE_LIBRARY(dynamic);
    ASSERT_TRUE(OB_MOVE_GROUP_WITH_NAME(context(), "w_child.win", app.library(), dynamic));
    OB_SET_LIBLIST(context(), Names{app.library(), dynamic});
    // The flag beside each library tells whether it stays a dynamic one. Entries of the library
    // marked false are put into the executable; w_child, in the one marked true, is absent from
    // the entries checked next.
    ASSERT_TRUE(OB_CREATE_EXECUTABLE(context(), {executable, {}, {{false, app.library()}, {true, dynamic}}}));
    EXPECT_EQ(ob_list_entries(context(), executable), (Names{"app.apl", "ob.exe", "w_base.win", "w_leaf.win"}));

    // With the source library deleted and the executable moved to another folder, the run can use
    // just what was delivered. It fails while the dynamic library is missing there, and works once
    // that library lies beside it with the extension kvd.
    delete_file(app.library());
    make_folders(scratch_path("elsewhere"));
    rename_file(executable, scratch_path("elsewhere/shop"));
    EXPECT_EQ(result_of_running(scratch_path("elsewhere/shop")), "failed");
    rename_file(dynamic, scratch_path("elsewhere/middle.kvd"));
    EXPECT_EQ(result_of_running(scratch_path("elsewhere/shop")), "childOKChild");
}

// An executable finds the fields and functions of its dynamic library's objects by name, so that one which
// no longer fits the script that uses it stops that script; the application's error event is told which.
// A function is changed as its painter changes it, in place; a user object is compiled again from its source.
TEST_F(Delivery, WhatNoLongerFitsInADynamicLibraryStopsTheScript)
{
    // Gives the source of a box whose one field has the name passed in and starts at 5. of_size
    // returns 'size2' whatever its argument, so a changed result comes from a changed declaration.
    const auto box = [](std::string_view field) {
        return user_object("n_box", "nonvisualobject",
            fmt::format("type variables\nlong {} = 5\nend variables\nforward prototypes\npublic function string "
                        "of_size (long n)\nend prototypes\npublic function string of_size (long n);return 'size2'\n"
                        "end function\n",
                field));
    };
    // The open script adds to result step by step, so the text shows how far it came: f_fill gives
    // "one", the field adds "5" and of_size adds "size2". The systemerror script then appends the
    // number of the error that stopped it.
    ASSERT_TRUE(app.compile({application("n_box b\nstring s\nb = create n_box\nresult = f_fill(1)\n"
                                         "if b.width = 5 then result = result + '5'\ns = b.of_size(2)\n"
                                         "if s = 'size2' then result = result + s",
                                 "string result",
                                 "on app.systemerror;if error.number = 13 then result = result + ' R13'\n"
                                 "if error.number = 21 then result = result + ' R21'\nend on"),
        global_function("string f_fill (long n)", "return 'one'"), box("width")}))
        << app.errors();
    // The objects of the dynamic library were made a minute before the application was compiled.
    const std::uint32_t compiled = app.group("app.sra")->compile_stamp;
    for (const char* entry : {"f_fill.srf", "n_box.sru"})
        app.group(entry)->change_stamp = app.group(entry)->compile_stamp = compiled - 60;
    ASSERT_TRUE(app.save_and_reload());
    const std::string dynamic = scratch_path("parts.kvl");
    // Clears whatever already lies at this path, so that the library holds just the two groups
    // moved into it below.
    delete_file(dynamic);
    LMI_CREATE_LIBRARY(dynamic);
    for (const char* entry : {"f_fill.fun", "n_box.udo"})
        ASSERT_TRUE(OB_MOVE_GROUP_WITH_NAME(context(), entry, app.library(), dynamic)) << entry;
    OB_SET_LIBLIST(context(), Names{app.library(), dynamic});
    ASSERT_TRUE(OB_CREATE_EXECUTABLE(context(), {executable, {}, {{false, app.library()}, {true, dynamic}}}));
    make_folders(scratch_path("beside"));
    delete_file(scratch_path("beside/shop"));
    ASSERT_TRUE(rename_file(executable, scratch_path("beside/shop")));
    // The library is edited as parts.kvl and copied to parts.kvd before each run. The executable
    // is not linked again, so it meets changed objects with the references it was built with.
    const auto delivered_run = [&] {
        write_file(scratch_path("beside/parts.kvd"), read_file(dynamic));
        return result_of_running(scratch_path("beside/shop"));
    };
    // Shows that the delivered pair works before anything is changed; without this, the errors
    // below could have another cause.
    ASSERT_EQ(delivered_run(), "one5size2");

    // Replaces the one function of a group, at index 0, with a new one made from the text. The
    // group is then compiled and written back to the dynamic library, in that order, since
    // delivered_run copies the file and not what is in memory.
    const auto redeclare = [&](std::string_view object, ObTypeWord system_class, std::string_view text) {
        const ObGroupIndex group = OB_GROUP_REFERENCE(context(), dynamic, object, system_class);
        const ObClassId owner = OB_CLASS_REFERENCE(context(), group, object);
        ASSERT_FALSE(owner.is_none());
        OB_DELETE_FUNCTION(context(), owner, 0);
        const int function = OB_NEW_FUNCTION(context(), owner, system_class == class_function ? object : "of_size");
        OB_STORE_FUNCTION_SRC(context(), owner, function, std::string(text));
        ASSERT_TRUE(CM_GROUP_COMPILE(app.compiler(), group));
        ASSERT_TRUE(OB_GROUP_SAVE(context(), group, dynamic));
    };
    const auto fill_taking = [&](std::string_view arguments) {
        redeclare("f_fill", class_function,
            fmt::format("global function string f_fill ({});return 'one'\nend function\n", arguments));
    };
    const auto size_taking = [&](std::string_view arguments) {
        redeclare("n_box", class_user_object,
            fmt::format("public function string of_size ({});return 'size2'\nend function\n", arguments));
    };
    // The box is removed from the dynamic library before it is compiled, then saved in the
    // application's library and moved across. It thus ends up in the dynamic library alone, as it
    // was at the start.
    const auto box_with = [&](std::string_view field) {
        ASSERT_TRUE(OB_DELETE_GROUP_WITH_NAME(context(), dynamic, "n_box", class_user_object));
        ASSERT_TRUE(app.compile({box(field)})) << app.errors();
        const ObGroup* group = app.group("n_box.sru");
        ASSERT_TRUE(group && OB_GROUP_SAVE(context(), group->index, app.library()));
        ASSERT_TRUE(OB_MOVE_GROUP_WITH_NAME(context(), "n_box.udo", app.library(), dynamic));
    };
    struct Case {
        std::string_view what;
        std::function<void()> change, undo;
        std::string_view expected;
    };
    // The expected endings follow from where the script stops. f_fill(1) fails before anything is
    // added, leaving " R21"; of_size(2) fails after "one5"; the renamed field fails after "one",
    // with error 13 in place of 21.
    const Case cases[] = {
        {"a global function's arguments", [&] { fill_taking("long n, int k"); }, [&] { fill_taking("long n"); },
            " R21"},
        {"an object function's arguments", [&] { size_taking("long n, int k"); }, [&] { size_taking("long n"); },
            "one5 R21"},
        {"an instance variable's name", [&] { box_with("height"); }, [&] { box_with("width"); }, "one R13"},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        change.change();
        EXPECT_THAT(delivered_run(), testing::EndsWith(change.expected));
        // Undoing the change and running again ties the error to that change, and gives the next
        // case a working library to start from.
        change.undo();
        EXPECT_EQ(delivered_run(), "one5size2");
    }
}

TEST_F(Delivery, ALibraryRunsLikeAnExecutable)
{
    EXPECT_EQ(result_of_running(app.library()), "childOKChild");
    // The deletion reaches the library file itself, as the next run reads it in a context of its
    // own.
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "app", class_application);
    EXPECT_EQ(result_of_running(app.library()), "no application");
}

TEST_F(Delivery, LinkErrorsNameTheReferrerAndLeaveNoFile)
{
    ASSERT_TRUE(app.compile({application("f_outer()", "long counter"),
        global_function("f_outer ()", "counter = f_inner()\nw_leaf = create w_leaf"),
        global_function("int f_inner ()", "return 1")}))
        << app.errors();
    // The application is compiled again without its global counter, while f_outer keeps the
    // reference it was compiled with. Declaring counter first was needed for f_outer to compile at
    // all.
    ASSERT_TRUE(app.compile({application("f_outer()")}) && app.save_and_reload());
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "f_inner", class_function);
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "w_base", class_window);

    EXPECT_FALSE(OB_CREATE_EXECUTABLE(context(), {executable}));
    EXPECT_FALSE(file_exists(executable));
    const Names& errors = OB_GET_LINK_ERROR_LIST(context());
    // Each message has to appear exactly once; other errors may stand in the list beside them.
    for (const char* expected : {"Unresolved external variable 'counter' referenced from object 'f_outer'",
             "Unresolved external function 'f_inner' referenced from object 'f_outer'",
             "Unresolved external class 'w_base' referenced from object 'w_child'"})
        EXPECT_EQ(std::ranges::count(errors, expected), 1) << expected;
    EXPECT_EQ(OB_LINK_PROJECT(context(), no_group), ObLinkError::MissingApplication);
}

TEST_F(Delivery, ResourcesAreCheckedAndCarried)
{
    add_picture_window("type p_1 from picture within w_logo\nstring picturename = \"logo.bmp\"\nend type\n"
                       "type gf_1 from gridform within w_logo\nstring dataobject = \"d_list\"\nend type\n");
    const ObLauncherItem window{app.library(), "w_logo", class_window};
    EXPECT_FALSE(OB_CREATE_LAUNCHER(context(), {executable}, {&window, 1}));
    // The whole list is compared, so the window's icon "information!" must not be reported as a
    // missing resource.
    EXPECT_EQ(OB_GET_LINK_ERROR_LIST(context()),
        (Names{"Unresolved resource 'logo.bmp' referenced from object 'w_logo'",
            "Unresolved Gridform 'd_list' referenced from object 'w_logo'"}));

    // The picture is supplied as a plain file and the gridform as a library entry; the launcher
    // then carries both as entries of the executable.
    write_file(scratch_path("logo.bmp"), "pixels");
    ob_write_entry(context(), app.library(), "d_list.gfo", "image");
    ASSERT_TRUE(OB_CREATE_LAUNCHER(context(), {executable}, {&window, 1}));
    std::string content;
    EXPECT_EQ(ob_read_entry(context(), executable, "logo.bmp", content), ObIoStatus::Done);
    EXPECT_EQ(ob_read_entry(context(), executable, "d_list.gfo", content), ObIoStatus::Done);
    // The report shows the gridform but neither the picture nor the icon.
    EXPECT_EQ(tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_logo", class_window)), "w_logo(d_list)");
}

TEST_F(Delivery, ReportsShowEachObjectsReferencesOnce)
{
    // Once means once under each referrer, not once in the tree: w_base stands below w_child and
    // again directly below app.
    EXPECT_EQ(tree_text(*OB_CREATE_APPL_REPORT(context())), "app(w_leaf(w_child(w_base)) w_base)");
    EXPECT_EQ(tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_leaf", class_window)), "w_leaf(w_child)");
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "w_base", class_window);
    EXPECT_EQ(
        tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_child", class_window)), "w_child(w_base?)");
    // A reference that a report cannot resolve is marked in its tree and adds nothing to the link
    // errors.
    EXPECT_TRUE(OB_GET_LINK_ERROR_LIST(context()).empty());
}

} // namespace
} // namespace kv::test
