// Go To in the list of a library entry's compile errors, after an import or a regenerate that failed,
// leads into the script painter at the line, where the user can mend the object.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "compiler/compiler.h"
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

constexpr std::string_view broken = "forward\r\nglobal type w_broken from window\r\nend type\r\ntype cb_ok from "
                                    "commandbutton within w_broken\r\nend type\r\nend forward\r\n\r\n"
                                    "global type w_broken from window\r\nint Width=400\r\nint Height=300\r\n"
                                    "cb_ok cb_ok\r\nend type\r\nglobal w_broken w_broken\r\n\r\n"
                                    "on w_broken.create\r\nthis.cb_ok=create cb_ok\r\nthis.Control[]={this.cb_ok}\r\n"
                                    "end on\r\n\r\non w_broken.destroy\r\ndestroy(this.cb_ok)\r\nend on\r\n\r\n"
                                    "type cb_ok from commandbutton within w_broken\r\nint X=10\r\nint Y=10\r\n"
                                    "int Width=80\r\nint Height=24\r\nstring Text=\"OK\"\r\nend type\r\n\r\n"
                                    "on cb_ok.clicked\r\nint n\r\nClose(parent\r\nend on\r\n\r\n";

TEST(CompileErrors, GoToAfterAFailedImportOpensTheScriptAtTheLine)
{
    delete_file(environment_profile_path());
    const std::string library = test::scratch_path("compile_errors.kvl");
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
    const std::string file = test::scratch_path("w_broken.srw");
    test::write_file(file, "$KVExportHeader$w_broken.srw\r\n" + std::string(broken));
    sys_clear_painter_registry();
    register_painters();
    test::UiDriver ui;
    auto context = sys_open_environment({library, "app"});
    ASSERT_TRUE(context);
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.settle();
    ui.start([&] {
        PlRun importing{*context, context->frame};
        pl_import_files(importing, {file}, library);
    });
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors);
    ui.click(ui.find("Go To", errors));
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    const HWND script = sys_active_sheet(*context);
    ASSERT_TRUE(script);
    EXPECT_THAT(GetWindowText(script), testing::HasSubstr("clicked"));
    ui.screenshot("compile_errors_go_to", context->frame);

    // Mended there, the window is stored whole.
    ui.press(VK_END);
    ui.type(")");
    ui.answer_box(IDYES); // Do you want to save changes?
    ui.press(VK_F4, test::with_control);
    ui.settle();
    EXPECT_FALSE(IsWindow(script));
    const std::size_t asked = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked) << ui.boxes().back().text;
    std::string source;
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        lmi_load_entry(*handle, "w_broken.srw", source);
    }
    EXPECT_THAT(source, testing::HasSubstr("Close(parent)\r\n"));
    EXPECT_THAT(source, testing::HasSubstr("this.cb_ok=create cb_ok"));
    EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(*context->ob_context, library, "w_broken.win")) << "the library holds it whole";
    sys_close_environment(*context);
    sys_clear_painter_registry();
}

} // namespace
} // namespace kv
