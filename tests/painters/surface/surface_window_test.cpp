// The surface window itself: the grid, the keyboard, the status window, and how it all looks.

#include "edit_fixture.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/style_services.h"

#include "frame/services.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// With a step of 8 the place 21 goes down to 16, although 24 is nearer, and one arrow key then
// moves the button to 24. Zero and a negative step are both tried, one on each axis.
TEST(SurfaceWindow, GridStepsBelowOneReadAsEight)
{
    EditedSurface edited;
    edited.sheet.grid_x = 0;
    edited.sheet.grid_y = -3;
    KvwsControl& button = edited.place(kvws_tool_command_button, {21, 21});
    EXPECT_EQ(button.record->x, 16);
    EXPECT_EQ(button.record->y, 16);
    edited.ui.press(VK_RIGHT);
    edited.ui.press(VK_DOWN);
    EXPECT_EQ(button.record->x, 24);
    EXPECT_EQ(button.record->y, 24);
    // 200 is 25 * 8, so a dot falls there. The pixel beside it must differ, or a surface filled
    // with black would pass too.
    EXPECT_EQ(edited.ui.pixel(edited.surface, {200, 200}), RGB(0, 0, 0)) << "a dot every 8 pixels";
    EXPECT_NE(edited.ui.pixel(edited.surface, {201, 200}), RGB(0, 0, 0));
}

TEST(SurfaceWindow, ArrowKeysStopAtTheEdgeAndShiftSizes)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {8, 8});
    // The button starts one grid step from the edge, so the first press uses up all the room and
    // the second has nowhere to go.
    edited.ui.press(VK_LEFT);
    EXPECT_EQ(button.record->x, 0);
    edited.ui.press(VK_LEFT);
    EXPECT_EQ(button.record->x, 0) << "nothing moves past the edge";
    const int width = button.record->width;
    edited.ui.press(VK_RIGHT, with_shift);
    EXPECT_EQ(button.record->width, width + 8);
    // The record and the control's window are sized separately, so both are compared with the
    // width before the key.
    EXPECT_EQ(edited.rect_of(button).width(), width + 8);
    edited.expect_no_stray_pixels("after the keys");
}

TEST(SurfaceWindow, TabStepsThroughTheControls)
{
    EditedSurface edited;
    edited.place(kvws_tool_command_button, {16, 16});
    edited.place(kvws_tool_command_button, {16, 80});
    // Placing a control leaves it selected. The click on empty surface drops that selection, so
    // Shift+Tab starts from nothing and takes the last control.
    edited.ui.click(edited.surface, {400, 300});
    edited.ui.press(VK_TAB, with_shift);
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{edited.sheet.controls.back().get()});
    // Tab from the last control has none after it and wraps to the first.
    edited.ui.press(VK_TAB);
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{edited.sheet.controls.front().get()});
}

TEST(SurfaceWindow, TheStatusWindowSwitchesAndRemembersItsState)
{
    EditedSurface edited;
    edited.command(kvws_cmd_control_status);
    ASSERT_TRUE(edited.sheet.status_window);
    EXPECT_TRUE(IsWindowVisible(edited.sheet.status_window));
    // The default passed here is 0 and the one after closing is 1, each the opposite of what is
    // expected, so a missing profile entry fails either check.
    EXPECT_EQ(SYS_PROFILE_GET_INT(&edited.painted.context, "Window", "Status", 0), 1);
    const RECT painter = GetClientRect(edited.painter);
    const RECT status = window_rect_in_parent(edited.sheet.status_window);
    EXPECT_EQ(status.right, painter.right + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(status.width(), 10 * GetSystemMetrics(SM_CXSIZE));
    edited.place(kvws_tool_command_button, {16, 16});
    edited.ui.screenshot("surface_status_window", edited.main);
    // The same command closes the window again, and the sheet's handle must be cleared with it, as
    // the handle is what tells whether the window is open.
    edited.command(kvws_cmd_control_status);
    EXPECT_FALSE(edited.sheet.status_window);
    EXPECT_EQ(SYS_PROFILE_GET_INT(&edited.painted.context, "Window", "Status", 1), 0);
}

TEST(SurfaceWindow, APaintedWindowLooksRightOnSmallAndLargeScreens)
{
    const struct {
        SIZE screen, surface;
        const char* name;
    } sizes[] = {{{800, 600}, {700, 480}, "surface_800x600"}, {{1024, 768}, {900, 640}, "surface_1024x768"}};
    // Each size gets a surface of its own. The places are the same for both, so they have to fit
    // the smaller one, 700 by 480.
    for (const auto& size : sizes) {
        EditedSurface edited(size.surface, size.screen);
        edited.place(kvws_tool_group_box, {16, 16});
        edited.place(kvws_tool_radio_button, {32, 40});
        edited.place(kvws_tool_check_box, {32, 72});
        edited.place(kvws_tool_single_line_edit, {200, 24});
        edited.place(kvws_tool_multi_line_edit, {200, 72});
        edited.place(kvws_tool_list_box, {400, 24});
        edited.place(kvws_tool_drop_down_list_box, {400, 136});
        edited.place(kvws_tool_command_button, {16, 200});
        edited.place(kvws_tool_static_text, {120, 200});
        edited.place(kvws_tool_hscroll_bar, {16, 260});
        edited.place(kvws_tool_vscroll_bar, {560, 24});
        edited.place(kvws_tool_rectangle, {200, 260});
        edited.place(kvws_tool_oval, {280, 260});
        edited.place(kvws_tool_line, {360, 260});
        // With everything selected and the status window open, the stray pixel check and the
        // screenshot take in the selection marks and that window as well.
        edited.command(kvws_cmd_select_all);
        edited.command(kvws_cmd_control_status);
        edited.expect_no_stray_pixels(size.name);
        edited.ui.screenshot(size.name, edited.main);
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The first drag grows the object by the distance the mouse travels. The second pulls the corner
// far past the top left, where the size must stop at its lower limit instead of reaching zero or
// less.
TEST(SurfaceWindow, DraggingTheCornerSizesThePaintedObjectButNotBelowASizeBox)
{
    EditedSurface edited({400, 300});
    const RECT whole = GetWindowRect(edited.surface);
    // Two pixels inside the outer rectangle, so that the press lands on the sizing border and not
    // beside the window.
    const POINT corner{whole.width() - 2, whole.height() - 2};
    edited.ui.move_mouse(edited.surface, corner);
    edited.ui.drag(edited.surface, corner, {corner.x + 40, corner.y + 20});
    // The edge follows the mouse, which took hold of it a border inside.
    const SIZE grown_to = GetClientRect(edited.surface).size();
    EXPECT_NEAR(grown_to.cx, 400 + 40, 3);
    EXPECT_NEAR(grown_to.cy, 300 + 20, 3);
    EXPECT_TRUE(edited.sheet.modified);

    // Measured again, because the first drag has moved the corner.
    const RECT grown = GetWindowRect(edited.surface);
    const POINT now{grown.width() - 2, grown.height() - 2};
    edited.ui.move_mouse(edited.surface, now);
    edited.ui.drag(edited.surface, now, {-50, -50});
    EXPECT_EQ(GetWindowRect(edited.surface).width(), GetSystemMetrics(SM_CXSIZE));
    EXPECT_EQ(GetWindowRect(edited.surface).height(), GetSystemMetrics(SM_CYSIZE));
}

// WM_SIZE reports the client area, while the object records the size of the whole window. The
// frame parts its style and menu call for are therefore added: a client width of 300 with borders
// of 1 gives 302.
TEST(SurfaceWindow, ThePaintedObjectKeepsItsOuterSize)
{
    EditedSurface edited;
    KvwsMainObject& object = edited.sheet.main_object;
    // The caption and the menu name are set before the message, since both add to the height
    // worked out from it.
    object.style = WS_BORDER | WS_CAPTION;
    object.menu_name = "m_main";
    SendMessage(edited.surface, WM_SIZE, 0, MAKELONG(300, 200));
    EXPECT_EQ(object.width, 300 + 2 * GetSystemMetrics(SM_CXBORDER));
    // Two borders, the caption and the menu bar are added to the client height. One border is
    // taken off again because SM_CYCAPTION already counts a border line that the caption shares
    // with the frame.
    EXPECT_EQ(object.height,
        200 + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER)
            + GetSystemMetrics(SM_CYMENU));
}

TEST(SurfaceWindow, InvisibleControlsShowOnlyWhenAskedAndAreNotSelectedBySelectAll)
{
    EditedSurface edited;
    KvwsControl& shown = edited.place(kvws_tool_command_button, {16, 16});
    KvwsControl& hidden = edited.place(kvws_tool_command_button, {16, 80});
    // The flag is only the record's side. The window is hidden by hand in the next line so that
    // the two agree before the commands run.
    hidden.set(kvws_visible, false);
    ShowWindow(hidden.window(), SW_HIDE);
    edited.ui.click(edited.surface, {400, 300});
    edited.command(kvws_cmd_select_all);
    // The hidden button is left out although it is still among the sheet's controls.
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&shown});

    edited.command(kvws_cmd_show_invisibles);
    EXPECT_TRUE(IsWindowVisible(hidden.window()));
    edited.command(kvws_cmd_select_all);
    EXPECT_EQ(edited.sheet.selection.size(), 2u);
    edited.command(kvws_cmd_show_invisibles);
    EXPECT_FALSE(IsWindowVisible(hidden.window()));
    // Hiding again must also take the hidden button out of the selection, while the visible one
    // stays selected.
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&shown});
    edited.expect_no_stray_pixels("after hiding again");
}

TEST(SurfaceWindow, StyleShortcutsDoNothingWhileTabIsDown)
{
    EditedSurface edited;
    // A button stands in for the style bar's, to see which is pressed.
    const HWND italic = CreateWindow("static", "", WS_CHILD, 0, 0, 1, 1, edited.main);
    edited.sheet.style_buttons[kvws_button_italic] = italic;
    // Each press adds an "i", so the text counts the presses: a second one would read "ii".
    subclass_window(italic, [](HWND window, unsigned message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN)
            SetWindowText(window, GetWindowText(window) + "i");
        return DefWindowProc(window, message, wParam, lParam);
    });
    // Without Tab held the command does reach the button. This first half shows that the unchanged
    // text further down comes from the key and not from a command that never works.
    edited.command(5551);
    EXPECT_EQ(GetWindowText(italic), "i");
    edited.ui.key_down(VK_TAB);
    edited.command(5551);
    edited.ui.key_up(VK_TAB);
    EXPECT_EQ(GetWindowText(italic), "i") << "Ctrl+I comes as a Tab character";
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceWindow, DeleteAndEnterOnTheSurfaceBecomeTheSheetsCommands)
{
    EditedSurface edited;
    edited.place(kvws_tool_command_button, {16, 16});
    std::vector<KvwsControl*> styled;
    // The services outlive this test and the replacement refers to its local list, so the real
    // function is kept here and put back straight after the key.
    const auto real_dialogs = kvws_style_services().run_style_dialog;
    kvws_style_services().run_style_dialog = [&](KvwsSheet&, KvwsControl& control) {
        styled.push_back(&control);
        return IDOK;
    };
    edited.ui.press(VK_RETURN);
    kvws_style_services().run_style_dialog = real_dialogs;
    // The button is still selected from being placed, so Enter must open the dialog for exactly
    // that control, once.
    EXPECT_EQ(styled, edited.sheet.selection);

    // The answer is given before the key, because the question comes up while the key press is
    // being handled.
    edited.ui.answer_box(IDYES);
    edited.ui.press(VK_DELETE);
    EXPECT_TRUE(edited.sheet.controls.empty());
    // The sheet is empty now, so this press must not ask again: the count of boxes stays at the
    // one from the first Delete.
    edited.ui.press(VK_DELETE);
    EXPECT_EQ(edited.ui.boxes().size(), 1u) << "nothing selected, nothing asked";
}

} // namespace
} // namespace kv::test
