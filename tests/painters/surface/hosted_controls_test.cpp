// Hosted (VBX) controls on the painting surface: made live through the VBX host as a run makes them,
// styled in their own dialog from a double-click, and saved with the values that dialog set.
#include "frame/current_application.h"
#include "frame/frame.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/object_source.h"
#include "painters/surface/sheet.h"
#include "painters/surface/sheet/painter.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/userobject/userobject_painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"
#include "vbx/vbx_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;

// Each test starts from a scratch library that holds just an application object, an open
// environment and a registry with the user object painter. The helpers work real windows and
// dialogs through the UI driver, then results are read back from two places: the VBX host for live
// property values, and the library entry for saved source.
class HostedControls : public testing::Test {
protected:
    void SetUp() override
    {
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The filter dereferences the context for each message, so it is installed after the check
        // that the environment opened.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        delete_file(library);
        ProjectBuilder builder(library);
        // The application is the sole entry at first; u_gauge and w_gauge come into being when the
        // test saves them.
        ASSERT_TRUE(
            builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        // The registry calls take no context, so their state outlives a fixture. It is emptied
        // here before registering and again in TearDown, so no test inherits another's painters.
        sys_clear_painter_registry();
        pu_register_painter();
        kvws_register_style_dialogs();
        ui.settle();
    }

    void TearDown() override
    {
        sys_clear_painter_registry();
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the context can still
        // be null here.
        if (context)
            sys_close_environment(*context);
    }

    // A new VBX user object of the sample gauge, made through the New User Object dialog.
    KvwsSheet* new_gauge()
    {
        const PlObjectRequest request{.library = library, .mode = PlOpenMode::New};
        const HWND window = sys_open_painter_command(*context, sys_painter_user_object, &request);
        ui.start([] {});
        ui.settle();
        const HWND dialog = ui.find("New User Object");
        if (!dialog)
            return nullptr;
        ui.click(GetDlgItem(dialog, 2303));
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        const HWND select = ui.find("Select VBX Control");
        if (!select)
            return nullptr;
        SetDlgItemText(select, 1152, "kvgauge.vbx");
        ui.click(GetDlgItem(select, 2337));
        ui.settle();
        ui.click(GetDlgItem(select, IDOK));
        ui.settle();
        // The sheet is looked up once both dialogs have been answered. A dialog that never appears
        // yields null instead, which the caller must check.
        return kvws_find_sheet(window);
    }

    KvwsSheet* open_user_object(std::string_view name)
    {
        const PlObjectRequest request{.name = std::string(name), .library = library, .mode = PlOpenMode::Open};
        const HWND window = sys_open_painter_command(*context, sys_painter_user_object, &request);
        ui.settle();
        return window ? kvws_find_sheet(window) : nullptr;
    }

    void save_as(KvwsSheet& painted, std::string name)
    {
        // Replaces the save dialog with a canned answer, so no window waits for input. The
        // callback stays on the sheet after this function returns, hence the name is captured by
        // value.
        painted.save_dialog = [this, name](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = name, .library = library, .status = PlSaveStatus::saved};
        };
        SendMessage(painted.sheet_window, WM_COMMAND, 5022);
        ui.settle();
    }

    // Unlike save_as, which sends the sheet window a command, this calls the save directly and
    // checks its result. A failed ASSERT leaves just this helper, and the caller carries on.
    void save_window(KvwsSheet& painted, std::string name)
    {
        painted.save_dialog = [this, name](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = name, .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(painted, true));
        ui.settle();
    }

    // Goes through the MDI client, as MDI children must. Treat the sheet and references to its
    // controls as gone afterwards; read whatever is needed first.
    void close(const KvwsSheet& painted)
    {
        SendMessage(context->mdi_client, WM_MDIDESTROY, painted.main_window.value);
        ui.settle();
    }

    // Gives an empty string when the library can't be opened, so a caller comparing two results
    // should first check that one of them has content.
    std::string entry_text(std::string_view entry) const
    {
        std::string text;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            lmi_load_entry(*handle, entry, text);
        return text;
    }

    // Double-clicks the control and, in its style dialog, sets one property to a typed value.
    void set_in_style_dialog(KvwsControl& control, int row, std::string_view value)
    {
        ui.double_click(control.window(), {6, 6});
        const HWND dialog = GetActiveWindow();
        ASSERT_EQ(GetWindowText(dialog), "VBX") << "the hosted control's style dialog";
        const HWND list = GetDlgItem(dialog, vbx::style_properties);
        // Aims two pixels below the top of the row: with items 16 pixels high, row 1 is clicked at
        // y = 18. This holds while the list is scrolled to its top and the row is in view.
        ui.click(list, {20, row * static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT)) + 2});
        const HWND box = GetDlgItem(dialog, vbx::style_value);
        ui.click(combo_edit(box), {4, 4});
        // Home, then Shift+End, selects the whole text and Backspace removes it, so the typed
        // value replaces what was there and isn't joined to it.
        ui.press(VK_HOME);
        ui.press(VK_END, with_shift);
        ui.press(VK_BACK);
        ui.type(value);
        ui.click(GetDlgItem(dialog, vbx::style_set));
        ui.screenshot("surface_vbx_style_dialog", dialog);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog));
    }

    // Asks the VBX host for the control's current value, so it proves what the live control holds
    // and not what the painter recorded. Failures come back as text in parentheses, which makes a
    // failed comparison say which step went wrong.
    static std::string property(const KvwsControl& control, std::string_view name)
    {
        VbxControl* hosted = nullptr;
        if (!control.window() || VBX_GETHWNDCONTROL(control.window(), hosted) != 0)
            return "(not hosted)";
        VbxPropertyInfo info;
        if (VBX_GETPROPERTYINFO(hosted, VBX_GETPROPERTYINDEX(hosted, name), &info) != 0)
            return "(no such property)";
        return info.value;
    }

    const std::string library = scratch_path("hosted.kvl");
    std::unique_ptr<SysPainterContext> context;
    // Declared after the context and so destroyed before it, since its message filter reaches the
    // context through the fixture.
    UiDriver ui;
};

TEST_F(HostedControls, AreLiveOnTheSurfaceAndKeepWhatTheirStyleDialogSet)
{
    KvwsSheet* painted = new_gauge();
    ASSERT_NE(painted, nullptr);
    ASSERT_EQ(painted->controls.size(), 1u);
    KvwsControl& gauge = *painted->controls.front();
    ASSERT_TRUE(gauge.window());
    EXPECT_THAT(GetClassName(gauge.window()), HasSubstr("KvGauge")) << "a live control, not a frame in its place";
    // An empty caption at the start means that "Level" further down can only have come from the
    // dialog.
    EXPECT_EQ(property(gauge, "Caption"), "");

    set_in_style_dialog(gauge, 0, "Level");
    EXPECT_EQ(property(gauge, "Caption"), "Level");
    EXPECT_TRUE(painted->modified);
    ui.screenshot("surface_vbx_user_object", painted->main_window);
    save_as(*painted, "u_gauge");
    const std::string saved = entry_text("u_gauge.sru");
    // The leading newline pins the assignment to the start of a line, with no indent. A match also
    // rules out empty text, which gives the later equality check its meaning.
    EXPECT_THAT(saved, HasSubstr("\nstring Caption=\"Level\"\r\n"));
    close(*painted);

    // Opened again, the control takes its values from the object.
    KvwsSheet* again = open_user_object("u_gauge");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->controls.size(), 1u);
    EXPECT_EQ(property(*again->controls.front(), "Caption"), "Level");
    save_as(*again, "u_gauge");
    // Saving with no edits in between must reproduce the entry exactly, so loading and writing
    // lose nothing.
    EXPECT_EQ(entry_text("u_gauge.sru"), saved);
    close(*again);

    // Placed on a window, the user object shows its control as a run would, and styles it the same way.
    const HWND window = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
    ui.settle();
    KvwsSheet* sheet = sys_sheet_data<KvwsSheet>(nullptr, window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(*sheet, KvwsSurfaceRequest::New));
    ui.settle();
    // The object and the tool are set directly on the sheet, and must both be in place before the
    // click that puts the control down.
    sheet->user_object_to_place = "u_gauge";
    sheet->current_tool = kvws_tool_user_object;
    ui.click(sheet->surface, {20, 20});
    ASSERT_EQ(sheet->controls.size(), 1u);
    KvwsControl& placed = *sheet->controls.front();
    EXPECT_THAT(GetClassName(placed.window()), HasSubstr("KvGauge"));
    EXPECT_EQ(property(placed, "Caption"), "Level");
    // Its values are its user object's: here the dialog names the control and sets nothing.
    ui.double_click(placed.window(), {6, 6});
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "VBX");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, vbx::style_set)));
    ui.screenshot("surface_vbx_placed_style", dialog);
    SetDlgItemText(dialog, vbx::style_name, "uo_level");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(placed.name, "uo_level");
    // Checks the source generated in memory before any save. The match stops at "within" because
    // the window gets its name, w_gauge, in the save that follows; the saved entry is then matched
    // in full.
    EXPECT_THAT(
        kvws_write_object_source(*sheet, *context->ob_context).text(), HasSubstr("type uo_level from u_gauge within"));
    ui.screenshot("surface_vbx_placed", context->frame);
    save_window(*sheet, "w_gauge");
    const std::string window_source = entry_text("w_gauge.srw");
    EXPECT_THAT(window_source, HasSubstr("type uo_level from u_gauge within w_gauge"));
    close(*sheet);

    // Opened again, the window shows its live control once more and saves the same source.
    const HWND again_window = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
    ui.settle();
    KvwsSheet* reopened = sys_sheet_data<KvwsSheet>(nullptr, again_window);
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(*reopened, KvwsSurfaceRequest::Open, "w_gauge", library));
    ASSERT_EQ(reopened->controls.size(), 1u);
    EXPECT_THAT(GetClassName(reopened->controls.front()->window()), HasSubstr("KvGauge"));
    EXPECT_EQ(property(*reopened->controls.front(), "Caption"), "Level");
    // Nothing was edited since opening, so the sheet is marked as changed by hand before saving.
    reopened->modified = true;
    save_window(*reopened, "w_gauge");
    EXPECT_EQ(entry_text("w_gauge.srw"), window_source);
    close(*reopened);
}

} // namespace
} // namespace kv::test
