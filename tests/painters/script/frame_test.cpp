// The script painter in the environment's own frame: a sheet among the others, its menus and keys
// served by the frame.
#include "frame/current_application.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/script/sheet/painter.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/script_fixture.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Runs the script painter inside a complete environment, where its keys and menus pass through the
// frame. A test deletes the stored profile, so that settings of an earlier run do not carry over,
// registers the painter, opens the environment and routes the driver's messages through
// sys_translate_message. PS_CREATE is called inside ui.start, and the sheet is then reached
// through the frame's active sheet or the returned handle. The environment is closed at the end,
// after the last look at the context and its sheets.
TEST(ScriptPainterInTheFrame, AScriptWithAnErrorIsListedFixedAndStored)
{
    delete_file(environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("total = 1", "long total")})) << compiled.errors();
    // The environment is opened on the library by its path, so the compiled objects have to be
    // stored there first.
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->application);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.settle();

    const ObClassId app = context->application->class_id;
    ASSERT_FALSE(app.is_none());
    const PsCreateRequest request{{}, app};
    ui.start([&] { PS_CREATE({}, 1012, 0, &request, *context); });
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet));
    EXPECT_EQ(GetWindowText(sheet), "Script - open for app");
    ui.resize(context->frame, 1024, 768);
    ui.screenshot("script_painter_in_frame_1024", context->frame);

    ui.press('A', with_control);
    ui.type("total = nope");
    // Ctrl+L compiles and keeps the sheet open: nope is not declared, so one line comes up in the
    // error list.
    ui.press('L', with_control);
    // The reference is to the sheet's own state, so it may be used only until Ctrl+T closes the
    // sheet further down.
    const PsSheet& painter = *ps_sheet(sheet);
    ASSERT_TRUE(IsWindow(painter.error_window));
    EXPECT_EQ(SendMessage(GetDlgItem(painter.error_window, 1), LB_GETCOUNT), 1);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("script_painter_in_frame_800", context->frame);

    ui.press('A', with_control);
    ui.type("total = 7");
    ui.press('T', with_control);
    EXPECT_FALSE(IsWindow(sheet));
    const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(*context->ob_context, app);
    // A routine's source is asked for by its place in the list of names, so "open" has to be
    // looked up first.
    const int open = static_cast<int>(std::ranges::find(events, "open") - events.begin());
    EXPECT_EQ(OB_GET_ROUTINE_SRC(*context->ob_context, app, open), "on open;total = 7\r\nend on");
    sys_close_environment(*context);
}

// The save notice that names the function's library comes before its text compiles; a save that then
// fails leaves no word of a save on the status line.
TEST(ScriptPainterInTheFrame, AFunctionThatDoesNotCompileIsNotSaidToBeSaved)
{
    delete_file(environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application(""), global_function("long twice (long n)", "return 2 * n")}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    const PlObjectRequest request{"twice", compiled.library(), PlOpenMode::Open, 0};
    ui.start([&] { PS_CREATE({}, static_cast<int>(PsPainterKind::function), 0, &request, *context); });
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet));
    ui.press('A', with_control);
    ui.type("return 2 * nope");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    // The error list shows that the save got as far as compiling, which is what makes the check of
    // the status line below mean something.
    ASSERT_TRUE(IsWindow(ps_sheet(sheet)->error_window));
    EXPECT_TRUE(ps_sheet(sheet)->modified);
    EXPECT_FALSE(sys_status_text(*context).starts_with("Saved")) << sys_status_text(*context);
    // The failed save left the sheet modified; clearing the flag lets the environment close
    // without an unsaved change.
    ps_sheet(sheet)->modified = false;
    sys_close_environment(*context);
}

TEST(ScriptPainterInTheFrame, ThereIsOneDebuggerAtATime)
{
    delete_file(environment_profile_path());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    // Both are assigned inside the calls that ui.start runs, so neither may be read before its own
    // start has returned.
    HWND first;
    HWND second;
    ui.start([&] { first = PS_CREATE({}, 1017, 0, nullptr, *context); });
    ASSERT_TRUE(IsWindow(first));
    EXPECT_EQ(GetWindowText(first), "Debug");
    // Counting from here leaves out earlier boxes, so the second call must add exactly one, and it
    // returns a null handle instead of a sheet.
    const std::size_t shown = ui.boxes().size();
    ui.start([&] { second = PS_CREATE({}, 1017, 0, nullptr, *context); });
    EXPECT_FALSE(second);
    ASSERT_EQ(ui.boxes().size(), shown + 1);
    EXPECT_EQ(ui.boxes().back().text, "There already is an instance of the Debugger");
    EXPECT_TRUE(IsWindow(first));
    sys_close_environment(*context);
}

} // namespace
} // namespace kv::test
