// Linking, executables with dynamic libraries, and reference reports.
#include "objmgr/executable.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/objects.h"
#include "objmgr/reports.h"
#include "objmgr/variables.h"
#include "platform/kernel/file.h"
#include "sample_objects.h"
#include "support/sandbox.h"
#include "typedefs/system_types.h"

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

// The application's global `result` after its open event, in an object manager of its own.
std::string result_of_running(const std::string& path)
{
    const auto context = OB_MGR_INIT();
    OB_SET_MODE(*context, ObContextMode::Deployed);
    const auto run = RT_INIT(*context);
    const ObClassId application = OB_INIT_EXECUTABLE(*context, path);
    if (application.is_none())
        return "no application";
    RT_START_RUN(*run);
    RT_SET_CLASS_HANDLE(*run, application, OB_CREATE_OBINST(*context, application));
    RT_EVT_HANDLER(*run, run->app_instance, sys::application::open_event);
    const std::string result = run->failed ? "failed" : OB_GET_GLOBAL_VAR_DATA(*context, "result")->text();
    RT_STOP_RUN(*run);
    return result;
}

std::string tree_text(const ObReportNode& node)
{
    std::string text = node.name + (node.library.empty() ? "?" : "");
    for (const ObReportNode& child : node.children)
        text += (&child == &node.children.front() ? "(" : " ") + tree_text(child);
    return node.children.empty() ? text : text + ")";
}

class Delivery : public SavedWindows {
protected:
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
    LMI_CREATE_LIBRARY(dynamic);
    ASSERT_TRUE(OB_MOVE_GROUP_WITH_NAME(context(), "w_child.win", app.library(), dynamic));
    OB_SET_LIBLIST(context(), Names{app.library(), dynamic});
    ASSERT_TRUE(OB_CREATE_EXECUTABLE(context(), {executable, {}, {{false, app.library()}, {true, dynamic}}}));
    EXPECT_EQ(ob_list_entries(context(), executable), (Names{"app.apl", "ob.exe", "w_base.win", "w_leaf.win"}));

    delete_file(app.library());
    make_folders(scratch_path("elsewhere"));
    rename_file(executable, scratch_path("elsewhere/shop"));
    EXPECT_EQ(result_of_running(scratch_path("elsewhere/shop")), "failed");
    rename_file(dynamic, scratch_path("elsewhere/middle.kvd"));
    EXPECT_EQ(result_of_running(scratch_path("elsewhere/shop")), "childOKChild");
}

TEST_F(Delivery, ALibraryRunsLikeAnExecutable)
{
    EXPECT_EQ(result_of_running(app.library()), "childOKChild");
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "app", class_application);
    EXPECT_EQ(result_of_running(app.library()), "no application");
}

TEST_F(Delivery, LinkErrorsNameTheReferrerAndLeaveNoFile)
{
    ASSERT_TRUE(app.compile({application("f_outer()", "long counter"),
        global_function("f_outer ()", "counter = f_inner()\nw_leaf = create w_leaf"),
        global_function("int f_inner ()", "return 1")}))
        << app.errors();
    ASSERT_TRUE(app.compile({application("f_outer()")}) && app.save_and_reload());
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "f_inner", class_function);
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "w_base", class_window);

    EXPECT_FALSE(OB_CREATE_EXECUTABLE(context(), {executable}));
    EXPECT_FALSE(file_exists(executable));
    const Names& errors = OB_GET_LINK_ERROR_LIST(context());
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
    EXPECT_EQ(OB_GET_LINK_ERROR_LIST(context()),
        (Names{"Unresolved resource 'logo.bmp' referenced from object 'w_logo'",
            "Unresolved Gridform 'd_list' referenced from object 'w_logo'"}));

    write_file(scratch_path("logo.bmp"), "pixels");
    ob_write_entry(context(), app.library(), "d_list.gfo", "image");
    ASSERT_TRUE(OB_CREATE_LAUNCHER(context(), {executable}, {&window, 1}));
    std::string content;
    EXPECT_EQ(ob_read_entry(context(), executable, "logo.bmp", content), ObIoStatus::Done);
    EXPECT_EQ(ob_read_entry(context(), executable, "d_list.gfo", content), ObIoStatus::Done);
    EXPECT_EQ(tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_logo", class_window)), "w_logo(d_list)");
}

TEST_F(Delivery, ReportsShowEachObjectsReferencesOnce)
{
    EXPECT_EQ(tree_text(*OB_CREATE_APPL_REPORT(context())), "app(w_leaf(w_child(w_base)) w_base)");
    EXPECT_EQ(tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_leaf", class_window)), "w_leaf(w_child)");
    OB_DELETE_GROUP_WITH_NAME(context(), app.library(), "w_base", class_window);
    EXPECT_EQ(
        tree_text(*OB_CREATE_OBJECT_REPORT(context(), app.library(), "w_child", class_window)), "w_child(w_base?)");
    EXPECT_TRUE(OB_GET_LINK_ERROR_LIST(context()).empty());
}

} // namespace
} // namespace kv::test
