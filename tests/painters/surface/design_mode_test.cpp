// Live controls in design mode: the mouse works the surface, not the control.

#include "edit_fixture.h"

#include "painters/surface/style_services.h"

#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(DesignMode, AClickIntoAnEditSelectsItAndGivesItNoCaret)
{
    EditedSurface edited;
    KvwsControl& edit = edited.place(kvws_tool_single_line_edit, {16, 16});
    // The click on the empty surface drops the selection that placing left, so that the next click
    // alone accounts for the one checked.
    edited.ui.click(edited.surface, {400, 300});
    edited.ui.click(edit.window(), {10, 6});
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&edit});
    EXPECT_NE(GetFocus(), edit.window());
    edited.ui.type("abc");
    EXPECT_EQ(GetWindowText(edit.window()), "");
}

TEST(DesignMode, ClicksOnADisabledControlStillSelectAndDragIt)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {16, 16});
    // Windows sends no mouse messages to a disabled child; they go to its parent. The surface
    // therefore has to find the control under the pointer itself.
    EnableWindow(button.window(), false);
    edited.ui.click(edited.surface, {400, 300});
    edited.ui.click(button.window(), {20, 10});
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&button});
    edited.ui.drag(button.window(), {20, 10}, {20 + 32, 10});
    // The drag of 32 takes the button from 16 to 48.
    EXPECT_EQ(button.record->x, 48);
}

TEST(DesignMode, ADropDownKeepsItsStoredSizeWhenItsFontChanges)
{
    EditedSurface edited;
    KvwsControl& combo = edited.place(kvws_tool_drop_down_list_box, {16, 16});
    const int stored = combo.record->height;
    EXPECT_EQ(edited.rect_of(combo).height(), stored) << "selected, it shows its list's place too";
    // A drop-down works out its height anew when it gets a font, which could shrink the window to
    // its closed box. The window and the record must both keep the stored height while it is
    // selected.
    SendMessage(combo.window(), WM_SETFONT, GetStockObject(ANSI_VAR_FONT).value, true);
    EXPECT_EQ(edited.rect_of(combo).height(), stored);
    EXPECT_EQ(combo.record->height, stored);
    edited.ui.click(edited.surface, {400, 300});
    EXPECT_LT(edited.rect_of(combo).height(), stored) << "unselected, only its closed box";
    edited.expect_no_stray_pixels("after the drop-down closed");
}

TEST(DesignMode, ADoubleClickOpensTheStyleDialogOfTheControl)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {16, 16});
    edited.ui.double_click(button.window(), {20, 10});
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindowText(dialog), "CommandButton");
    edited.ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));

    std::vector<KvwsControl*> styled;
    // The real service is kept and put back straight after the double click. The replacement
    // refers to a local vector, so leaving it in place would break later tests that open a style
    // dialog.
    const auto real_dialogs = kvws_style_services().run_style_dialog;
    kvws_style_services().run_style_dialog = [&](KvwsSheet&, KvwsControl& control) {
        styled.push_back(&control);
        return IDOK;
    };
    edited.ui.double_click(button.window(), {20, 10});
    kvws_style_services().run_style_dialog = real_dialogs;
    // One double click must ask for the dialog exactly once, for this control.
    EXPECT_EQ(styled, std::vector<KvwsControl*>{&button});
}

TEST(DesignMode, ARightClickWithAToolGoesBackToSelecting)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {16, 16});
    edited.command(kvws_tool_list_box);
    edited.ui.right_click(button.window(), {20, 10});
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_select);
    // The right click only drops the tool; it must not place a list box.
    EXPECT_EQ(edited.sheet.controls.size(), 1u);
    EXPECT_TRUE(edited.sheet.edit.popup_menu) << "the control's popup opens";
    edited.ui.press(VK_ESCAPE);
}

// A right press opens the popup and drags nothing: the mouse is free again once the popup is gone.
TEST(DesignMode, ARightClickLeavesTheMouseFree)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {16, 16});
    const RECT place = edited.rect_of(button);
    // The same press is tried on the button, on the surface at the button's place, and on an empty
    // spot, as each can reach the surface by a different way.
    for (const auto& [window, point] :
        {std::pair{button.window(), POINT{20, 10}}, std::pair{edited.surface, POINT{place.left + 20, place.top + 10}},
            std::pair{edited.surface, POINT{400, 300}}}) {
        edited.ui.right_click(window, point);
        edited.ui.press(VK_ESCAPE);
        EXPECT_FALSE(GetCapture());
        EXPECT_EQ(edited.sheet.edit.tracking, kvws_tracking_idle);
        // If the pointer were still confined, Windows would pull it back into the allowed
        // rectangle and the position read back would not be (1, 1).
        SetCursorPos(1, 1);
        EXPECT_EQ(GetCursorPos(), (POINT{1, 1})) << "the pointer is not held within the surface";
    }
}

} // namespace
} // namespace kv::test
