// A painter sheet on the display: the painted window's controls live on its surface, the user works
// them as a designer, and the commands on the painted object reach its source.
#include "surface_fixture.h"

#include "frame/messages.h"
#include "frame/services.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/sheet/sheet_window.h"
#include "painters/surface/sheet/surface.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Holds one window-painter sheet in a 760 by 560 top window, with the driver that pumps its
// messages and reads its pixels. Tests create the surface themselves with KVWS_CREATEPAINTSURFACE,
// because some of them open a saved object instead of a new one.
class SheetOnScreen : public testing::Test {
protected:
    SheetOnScreen()
        : painted(KvwsPainterKind::Window, scratch_path("sheet.kvl"))
    {
        // Runs in the body because it needs the finished sheet, and settle() lets the window's
        // first messages pass before a test starts.
        main = kvws_create_sheet_window(painted.sheet, {}, {0, 0, 760, 560});
        ui.settle();
    }
    // The destructor body runs before the members are destroyed, so the window goes while the
    // sheet it shows still exists.
    ~SheetOnScreen() override { DestroyWindow(main); }

    KvwsControl& place(int tool, RECT at)
    {
        // Goes through the same request as a placement with a tool: the tool number gives the
        // kind, and the rectangle is in surface pixels, so tests can work out where to read a
        // pixel.
        KvwsControl* control = kvws_new_control(painted.sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
        EXPECT_NE(control, nullptr);
        return *control;
    }

    PaintedObject painted;
    UiDriver ui;
    HWND main;
};

TEST_F(SheetOnScreen, PlacedControlsAreLiveOnTheSurfaceAndTakeNoInput)
{
    // The surface has to exist before anything is placed, since the placed controls become its
    // children.
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    const HWND surface = painted.sheet.surface;
    ASSERT_TRUE(surface);
    EXPECT_EQ(GetParent(surface), painted.sheet.painter_window);
    KVWS_RESETMAINCOLOR(painted.sheet, RGB(192, 192, 192));
    KvwsControl& check = place(kvws_tool_check_box, {20, 20, 140, 40});
    KvwsControl& button = place(kvws_tool_command_button, {20, 60, 120, 84});
    KvwsControl& rectangle = place(kvws_tool_rectangle, {160, 20, 260, 80});
    // Writes straight into the shape's record. The shape has no window of its own, so these
    // colours show only in what the surface paints.
    rectangle.record->data<FnShapeData>().line_color = RGB(0, 0, 128);
    rectangle.record->data<FnShapeData>().fill_color = RGB(255, 255, 0);
    place(kvws_tool_single_line_edit, {20, 100, 200, 124});
    ui.settle();
    ASSERT_TRUE(check.window());
    EXPECT_EQ(GetParent(button.window()), surface);
    EXPECT_TRUE(IsWindowVisible(button.window()));
    // All placed controls end by x 260 and y 124, so (300, 200) can only show the main colour set
    // above.
    EXPECT_EQ(ui.pixel(surface, {300, 200}), RGB(192, 192, 192));
    // The record was changed directly, so a full repaint with erase is requested before the
    // shape's pixels are read.
    InvalidateRect(surface, nullptr, true);
    ui.settle();
    // The rectangle spans x 160 to 260 and y 20 to 80: (160, 50) is on its left edge, and (210,
    // 50) is its centre.
    EXPECT_EQ(ui.pixel(surface, {160, 50}), RGB(0, 0, 128)) << "the rectangle's edge";
    EXPECT_EQ(ui.pixel(surface, {210, 50}), RGB(255, 255, 0)) << "and its fill";

    // A designer's click selects; it does not check the box.
    ui.click(check.window());
    // A check box that received the click would answer 1 here.
    EXPECT_EQ(SendMessage(check.window(), BM_GETCHECK, 0, 0), 0);
    ui.screenshot("surface_sheet_new_window", main);
}

TEST_F(SheetOnScreen, TheWindowTypeCommandsReachTheSource)
{
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    // Gives the window a scroll bar and a sizing frame, so that the checks at the end can show
    // that a change of type took them away.
    painted.object.style |= WS_HSCROLL | WS_THICKFRAME;
    const std::pair<int, std::string_view> types[] = {
        {kvws_type_response, "WindowType WindowType=response!"},
        {kvws_type_popup, "WindowType WindowType=popup!"},
        {kvws_type_child, "WindowType WindowType=child!"},
        {kvws_type_mdi_help, "WindowType WindowType=mdihelp!"},
    };
    for (const auto& [command, line] : types) {
        // SendMessage returns after the command has been handled, so the source can be read at
        // once.
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
        EXPECT_THAT(painted.source().object.definition, HasSubstr(std::string(line) + "\r\n"));
    }
    // The last type of the loop, MDI with help, also brings a client control that is written as a
    // type of its own.
    EXPECT_THAT(painted.text(), HasSubstr("type mdi_1 from mdiclient within w0\r\nlong BackColor=268435456\r\n"));
    // Main is the default type, so going back to it leaves no WindowType line at all, and the
    // client control goes too.
    SendMessage(main, WM_COMMAND, kvws_type_main, 0);
    const std::string text = painted.text();
    EXPECT_THAT(text, Not(HasSubstr("WindowType")));
    EXPECT_THAT(text, Not(HasSubstr("mdi_1")));
    EXPECT_THAT(text, Not(HasSubstr("HScrollBar"))) << "a response window has no scroll bars, and keeps none";
    EXPECT_THAT(text, Not(HasSubstr("Resizable")));
    EXPECT_TRUE(painted.sheet.modified);
}

TEST_F(SheetOnScreen, ASavedWindowOpensLiveWithWhatItWasSavedWith)
{
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    place(kvws_tool_static_text, {20, 20, 200, 40}).record->text = "Customer";
    place(kvws_tool_drop_down_list_box, {20, 60, 200, 160}).record->data<FnListData>().items = {"north", "south"};
    place(kvws_tool_oval, {220, 20, 300, 80});
    // Stands in for the save dialog and answers with a fixed name and library, so the save runs
    // without a user.
    painted.sheet.save_dialog = [this](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{.name = "w_live", .library = painted.library(), .status = PlSaveStatus::saved};
    };
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    // Taken after the save, so that anything the save itself sets is on both sides of the later
    // comparison.
    const std::string saved = painted.text();

    // Empties the sheet first, which proves that the three controls found later were read from the
    // library.
    KVWS_MAINOBJECTINITIALIZE(painted.sheet);
    EXPECT_TRUE(painted.sheet.controls.empty());
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_live", painted.library()));
    ui.settle();
    ASSERT_EQ(painted.sheet.controls.size(), 3u);
    // st_1 is the default name of the first static text, as the test gave it none.
    const KvwsControl* text = painted.sheet.find_control("st_1");
    ASSERT_TRUE(text && text->window());
    EXPECT_EQ(GetParent(text->window()), painted.sheet.surface);
    EXPECT_EQ(painted.text(), saved);
    ui.screenshot("surface_sheet_reopened", main);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The grid steps divide positions and step the dot loops, so a step below 1 from the profile is 8.
TEST(SheetSettings, AGridStepBelowOneIsEight)
{
    // Both settings are written before the sheet exists. Zero and a negative number are tried, one
    // for each axis, and both must end as 8.
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridX", "0"));
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridY", "-3"));
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridShow", "1"));
    {
        PaintedObject painted;
        UiDriver ui;
        const HWND main = kvws_create_sheet_window(painted.sheet, {}, {0, 0, 400, 300});
        EXPECT_EQ(painted.sheet.grid_x, 8);
        EXPECT_EQ(painted.sheet.grid_y, 8);
        EXPECT_TRUE(painted.sheet.grid_show);

        // The user object to place next is copied, and names the tool; none changes nothing.
        const std::string name = "u_panel";
        // The message carries the address of a local string, which is valid because SendMessage
        // waits for the handler.
        SendMessage(main, kvws_place_user_object, 0, reinterpret_cast<LPARAM>(&name));
        EXPECT_EQ(painted.sheet.user_object_to_place, "u_panel");
        EXPECT_EQ(painted.sheet.current_tool, kvws_tool_user_object);
        SendMessage(main, kvws_place_user_object, 0, 0);
        EXPECT_EQ(painted.sheet.user_object_to_place, "u_panel");

        SysToolbarQuery bar;
        // The return value is the number of entries, and the query receives the commands. Entry 11
        // is a gap, so gaps count among the 22.
        EXPECT_EQ(SendMessage(main, kvws_toolbar_layout, 0, reinterpret_cast<LPARAM>(&bar)), 22);
        EXPECT_EQ(bar.commands[0], kvws_tool_command_button);
        EXPECT_EQ(bar.commands[11], sys_toolbar_gap);
        // Layout 1 is asked for without a query to fill, and the count still comes back.
        EXPECT_EQ(SendMessage(main, kvws_toolbar_layout, 1, 0), 6);
        DestroyWindow(main);
    }
    // Given neither a key nor a value, the call drops the section, so later tests do not inherit
    // these settings. It stands outside the block, after the sheet is gone.
    SYS_PROFILE_SET_STRING(nullptr, "Window", std::nullopt, std::nullopt);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(SheetOnScreen, EveryKindIsLiveOnTheSurfaceBeforeAndAfterASave)
{
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    KVWS_RESETMAINCOLOR(painted.sheet, RGB(192, 192, 192));
    const int tools[] = {kvws_tool_command_button, kvws_tool_picture_button, kvws_tool_static_text,
        kvws_tool_single_line_edit, kvws_tool_edit_mask, kvws_tool_multi_line_edit, kvws_tool_list_box,
        kvws_tool_check_box, kvws_tool_radio_button, kvws_tool_gridform, kvws_tool_drop_down_list_box,
        kvws_tool_picture, kvws_tool_group_box, kvws_tool_graph, kvws_tool_hscroll_bar, kvws_tool_vscroll_bar,
        kvws_tool_line, kvws_tool_oval, kvws_tool_rectangle, kvws_tool_round_rectangle};
    int at = 0;
    for (const int tool : tools) {
        // Four columns 130 apart and rows 64 apart. The last of the 20 tools, number 19, gets
        // column 3 and row 4, so its corner is at (400, 266).
        const int x = 10 + (at % 4) * 130;
        const int y = 10 + (at / 4) * 64;
        // The height of a drop-down list box includes its opened list, so it gets 90 instead of 56
        // and may reach into the row below.
        KvwsControl& control = place(tool, {x, y, x + 120, y + (tool == kvws_tool_drop_down_list_box ? 90 : 56)});
        // Only windowless controls carry a shape record, so the flag must be tested before the
        // record is read as one.
        if (control.has(kvws_windowless))
            control.record->data<FnShapeData>().line_color = 0;
        ++at;
    }
    ui.settle();
    for (const auto& control : painted.sheet.controls) {
        // Windowless controls are painted by the surface and have no window whose parent could be
        // checked.
        if (!control->has(kvws_windowless))
            EXPECT_EQ(GetParent(control->window()), painted.sheet.surface) << control->name;
    }
    painted.sheet.save_dialog = [this](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{.name = "w_kinds", .library = painted.library(), .status = PlSaveStatus::saved};
    };
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    const std::string saved = painted.text();
    ui.screenshot("surface_every_kind_placed", main);

    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_kinds", painted.library()));
    ui.settle();
    // The sheet was not emptied before opening, so an equal count also shows that the opened
    // controls replaced the placed ones instead of joining them.
    ASSERT_EQ(painted.sheet.controls.size(), std::size(tools));
    for (const auto& control : painted.sheet.controls) {
        if (!control->has(kvws_windowless))
            EXPECT_TRUE(IsWindowVisible(control->window())) << control->name;
    }
    EXPECT_EQ(painted.text(), saved);
    // The last column ends at x 520, so x 528 lies just to the right of the bottom row and must
    // show the background.
    EXPECT_EQ(ui.pixel(painted.sheet.surface, {528, 300}), RGB(192, 192, 192));
    ui.screenshot("surface_every_kind_reopened", main);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SheetLinks, ASheetThatWorkedForAnotherTellsItWhenItCloses)
{
    PaintedObject opener;
    // The second sheet has a library file of its own, so the two sheets do not share one.
    PaintedObject worker(KvwsPainterKind::Window, scratch_path("worker.kvl"));
    UiDriver ui;
    const HWND first = kvws_create_sheet_window(opener.sheet, {}, {0, 0, 300, 200});
    const HWND second = kvws_create_sheet_window(worker.sheet, {}, {0, 0, 300, 200});
    // Sets up the opener's half of the link by hand: the sheet it waits for, and the command to
    // carry out when that sheet is done.
    opener.sheet.linked_sheet = second;
    opener.sheet.pending_link = std::make_unique<KvwsPendingLink>(KvwsPendingLink{.command = kvws_type_response});
    // The worker's half: the message tells it which sheet to report to when it closes.
    SendMessage(second, sysm_link, first.value, 0);
    EXPECT_EQ(worker.sheet.caller_sheet, first);

    // A sheet that it does not wait for changes nothing.
    SendMessage(first, sysm_link_ended, first.value, 0);
    EXPECT_EQ(opener.sheet.linked_sheet, second);

    // Closing the worker makes it notify the opener, which clears both fields and runs the stored
    // command. The response flag on the object is the proof that it ran.
    DestroyWindow(second);
    ui.settle();
    EXPECT_FALSE(opener.sheet.linked_sheet);
    EXPECT_FALSE(opener.sheet.pending_link);
    EXPECT_TRUE(opener.object.has(kvws_object_response)) << "the pending command came back";
    DestroyWindow(first);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A control's default name is the prefix that the profile gives its class, however long, and the
// first number that no control has yet.
TEST(SheetSettings, ANamePrefixFromTheProfileIsTakenWhole)
{
    // The prefix is 181 characters long, so each expected name has 182. A cut anywhere in the
    // prefix would make the comparison fail.
    const std::string prefix = std::string(180, 'p') + "_";
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "commandbutton", prefix));
    {
        PaintedObject painted;
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        std::vector<std::string> names;
        // Two buttons are placed so that the second finds number 1 taken and gets 2.
        for (const RECT at : {RECT{10, 10, 90, 34}, RECT{10, 60, 90, 84}}) {
            KvwsControl* button = kvws_new_control(
                painted.sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), at));
            ASSERT_NE(button, nullptr);
            names.push_back(button->name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{prefix + "1", prefix + "2"}));
    }
    SYS_PROFILE_SET_STRING(nullptr, "Window", std::nullopt, std::nullopt);
}

} // namespace
} // namespace kv::test
