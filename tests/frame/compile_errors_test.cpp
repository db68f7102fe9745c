// Go To in the list of a library entry's compile errors, after an import or a regenerate that failed,
// leads into the script painter at the line, where the user can mend the object.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "library/library.h"
#include "objmgr/source_entry.h"
#include "painters/library/operations.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "programs/painters.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

// Imports objects whose scripts do not compile and follows Go To from the error list into the
// script painter. Each source below is complete but for one unclosed parenthesis in a clicked
// event, so a single line has to be mended. The fixture opens a real environment with all its
// painters on a small application, and its helper imports a source, clicks Go To and returns the
// sheet that became active. The window test then mends the line, saves and compiles the library's
// entry again; the menu test stops at the opened script.
constexpr std::string_view broken_window =
    "forward\r\nglobal type w_broken from window\r\nend type\r\ntype cb_ok from commandbutton within w_broken\r\n"
    "end type\r\nend forward\r\n\r\nglobal type w_broken from window\r\nint Width=400\r\nint Height=300\r\n"
    "cb_ok cb_ok\r\nend type\r\nglobal w_broken w_broken\r\n\r\non w_broken.create\r\nthis.cb_ok=create cb_ok\r\n"
    "this.Control[]={this.cb_ok}\r\nend on\r\n\r\non w_broken.destroy\r\ndestroy(this.cb_ok)\r\nend on\r\n\r\n"
    "type cb_ok from commandbutton within w_broken\r\nint X=10\r\nint Y=10\r\nint Width=80\r\nint Height=24\r\n"
    "string Text=\"OK\"\r\nend type\r\n\r\non cb_ok.clicked\r\nint n\r\nClose(parent\r\nend on\r\n\r\n";

// The fault is in n = (1, in the event of a menu item. The item is a type within the menu, as the
// button is within the window, so Go To must find its way through the parent object.
constexpr std::string_view broken_menu =
    "forward\r\nglobal type m_broken from menu\r\nend type\r\ntype m_file from menu within m_broken\r\nend type\r\n"
    "end forward\r\n\r\nglobal type m_broken from menu\r\nm_file m_file\r\nend type\r\nglobal m_broken m_broken\r\n\r\n"
    "on m_broken.create\r\nm_broken=this\r\nthis.m_file=create m_file\r\nthis.Item[]={m_file}\r\nend on\r\n\r\n"
    "on m_broken.destroy\r\ndestroy(this.m_file)\r\nend on\r\n\r\ntype m_file from menu within m_broken\r\nend type\r\n"
    "\r\non m_file.create\r\nthis.Text=\"&File\"\r\nend on\r\n\r\non m_file.clicked\r\nint n\r\nn = (1\r\nend on\r\n\r\n";

class CompileErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile outlives an environment. Without deleting it, a test would start with what
        // an earlier one left there.
        delete_file(environment_profile_path());
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(
            builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
        // The registry is global to the process, so it is emptied first. The painters must be in
        // it before the environment opens, and Go To needs the script painter among them.
        sys_clear_painter_registry();
        register_painters();
        context = sys_open_environment({library, "app"});
        ASSERT_TRUE(context);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        // TearDown runs even when an ASSERT in SetUp failed, and then there may be no environment
        // to close.
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // Imports the source, and Go To on the first of its compile errors; the sheet then active.
    HWND go_to_after_import(std::string_view entry, std::string_view source)
    {
        const std::string file = test::scratch_path(std::string(entry));
        test::write_file(file, "$KVExportHeader$" + std::string(entry) + "\r\n" + std::string(source));
        // The import stays in its modal error list until that is closed, so it runs through
        // ui.start and the test goes on beside it. The path is captured by value because the
        // import may need it after this function has moved on.
        ui.start([this, file] {
            PlRun importing{*context, context->frame};
            pl_import_files(importing, {file}, library);
        });
        const HWND errors = ui.find("Compile Errors");
        // An EXPECT, as an ASSERT cannot be used in a function that returns a value; the null
        // handle then stops the caller at its own ASSERT.
        EXPECT_TRUE(errors) << entry;
        if (!errors)
            return {};
        ui.click(ui.find("Go To", errors));
        ui.settle();
        // The message is built only if the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        return sys_active_sheet(*context);
    }

    // Reads the source from the library itself, so a test sees what was saved and not what a
    // painter still holds in memory.
    std::string stored(std::string_view entry)
    {
        std::string text;
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        lmi_load_entry(*handle, entry, text);
        return text;
    }

    std::string library = test::scratch_path("compile_errors.kvl");
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(CompileErrors, GoToAfterAFailedImportOpensTheWindowsScriptAtTheLineToBeMended)
{
    const HWND script = go_to_after_import("w_broken.srw", broken_window);
    ASSERT_TRUE(script);
    EXPECT_EQ(GetWindowText(script), "Script - clicked for cb_ok");
    ui.screenshot("compile_errors_go_to", context->frame);

    // The caret is on the line that failed: mended there, the window is stored whole.
    ui.press(VK_END);
    ui.type(")");
    // The answer is queued first, because the box comes up while the key press that closes the
    // sheet is being handled.
    ui.answer_box(IDYES); // Do you want to save changes?
    ui.press(VK_F4, test::with_control);
    ui.settle();
    EXPECT_FALSE(IsWindow(script));
    // Closing the script has added its question to the boxes, so the count is taken here. Save
    // must add none, neither a compile error nor a question.
    const std::size_t asked = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked) << ui.boxes().back().text;
    const std::string source = stored("w_broken.srw");
    EXPECT_THAT(source, testing::HasSubstr("Close(parent)\r\n"));
    // The create script was not touched. Finding it shows that mending one script did not lose the
    // others that came in with the failed import.
    EXPECT_THAT(source, testing::HasSubstr("this.cb_ok=create cb_ok"));
    EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(*context->ob_context, library, "w_broken.win")) << "the library holds it whole";
}

TEST_F(CompileErrors, GoToAfterAFailedImportOpensTheMenuItemsScript)
{
    // The same steps as for the window, with the entry's extension telling the import that this is
    // a menu.
    const HWND script = go_to_after_import("m_broken.srm", broken_menu);
    ASSERT_TRUE(script);
    EXPECT_THAT(GetWindowText(script), testing::HasSubstr("clicked"));
    EXPECT_THAT(GetWindowText(script), testing::HasSubstr("m_file"));
}

} // namespace
} // namespace kv
