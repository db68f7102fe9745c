// A window's scripts opened from the window painter in the environment's frame.
#include "frame/current_application.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/library_list.h"
#include "painters/script/sheet/painter.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/sheet.h"
#include "platform/kernel/file.h"
#include "platform/user/mdi.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(WindowScripts, OpenFromTheWindowPainterAndMarkTheWindowChangedOnceStored)
{
    // Settings left by an earlier run would otherwise shape the environment opened below.
    delete_file(environment_profile_path());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    ASSERT_TRUE(context);
    UiDriver ui;
    // The filter holds a reference to context; ui is declared later and so is destroyed first.
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    const std::string library = scratch_path("window_scripts.kvl");
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
        {"w_main.srw", "global type w_main from window\nend type\nglobal w_main w_main\n"}}));
    const std::string libraries[] = {library};
    OB_SET_LIBLIST(*context->ob_context, libraries);
    // The environment was opened without an application, so the current one is set by hand once
    // its library is in the list.
    context->application =
        std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});

    const HWND window = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
    ASSERT_TRUE(window);
    ui.settle();
    KvwsSheet* painted = sys_sheet_data<KvwsSheet>(nullptr, window);
    ASSERT_TRUE(painted);
    EXPECT_FALSE(painted->modified);
    // The class is looked up by name through the library list, so this has to follow
    // OB_SET_LIBLIST.
    const ObClassId w_main = OB_GLOBAL_REFERENCE(*context->ob_context, "w_main");
    ASSERT_FALSE(w_main.is_none());

    ui.start([&] { KVWS_SCRIPTINVOKE(*painted, w_main); });
    const HWND scripts = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(scripts)) << ui.boxes().size();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text;
    // The window painter remembers the script sheet it opened; closing that sheet must clear the
    // link, as checked further down.
    EXPECT_EQ(painted->linked_sheet, scripts);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("window_scripts_800", context->frame);

    // Text typed and then discarded leaves the window as it was; stored, it changes the window.
    ui.type("beep(1)");
    EXPECT_FALSE(painted->modified);
    // The answer is set up before WM_CLOSE, because the question comes up while SendMessage is
    // still running.
    ui.answer_box(IDNO);
    SendMessage(scripts, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(IsWindow(scripts));
    EXPECT_FALSE(painted->linked_sheet);
    EXPECT_FALSE(painted->modified);

    // The second round needs a new sheet, as the first was closed and its link cleared.
    ui.start([&] { KVWS_SCRIPTINVOKE(*painted, w_main); });
    const HWND again = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(again));
    ui.type("beep(1)");
    ui.answer_box(IDYES);
    SendMessage(again, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(IsWindow(again));
    // Storing the script is what marks the window as changed; typing the same text and answering
    // No left the flag false.
    EXPECT_TRUE(painted->modified);
    sys_close_environment(*context);
}

} // namespace
} // namespace kv::test
