// The controls' style popups worked by their letters: every item of one popup has a letter of its
// own, so that the letter chooses it.
#include "edit_fixture.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/style/style_popups.h"

#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/look.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "support/keyboard_reach.h"

#include <gmock/gmock.h>

#include <functional>

namespace kv::test {
namespace {

using testing::IsEmpty;

// Places a control on an edited surface, opens its style popup by a right click and checks the
// letters of the popup's items. The first test goes through the tools listed here, and then the
// window itself, and looks for two items with one letter. The second presses an item's letter and
// asks the control whether the item was carried out. Both read the popup as submenu 0 of
// edit.popup_menu, and both delete a control before the next one is placed.
constexpr int tools[] = {kvws_tool_check_box, kvws_tool_drop_down_list_box, kvws_tool_command_button,
    kvws_tool_group_box, kvws_tool_hscroll_bar, kvws_tool_line, kvws_tool_list_box, kvws_tool_multi_line_edit,
    kvws_tool_oval, kvws_tool_picture_button, kvws_tool_radio_button, kvws_tool_rectangle, kvws_tool_round_rectangle,
    kvws_tool_single_line_edit, kvws_tool_static_text, kvws_tool_vscroll_bar, kvws_tool_gridform, kvws_tool_graph,
    kvws_tool_picture, kvws_tool_edit_mask};

TEST(StylePopupKeys, NoTwoItemsOfAPopupShareALetter)
{
    EditedSurface edited;
    for (const int tool : tools) {
        KvwsControl& control = edited.place(tool, {40, 40});
        KVWS_RIGHTMOUSE(edited.sheet, &control, {100, 100});
        // Without a menu there is no submenu to inspect, so the test stops here and names the
        // tool.
        ASSERT_TRUE(edited.sheet.edit.popup_menu) << tool;
        EXPECT_THAT(
            menu_mnemonic_clashes(GetSubMenu(edited.sheet.edit.popup_menu, 0), std::to_string(tool)), IsEmpty());
        // The popup is dismissed before the delete command, which then works on the surface and
        // not under an open menu.
        edited.ui.press(VK_ESCAPE);
        edited.command(kvws_cmd_delete);
    }
    // A null control stands for the window itself, whose popup is checked once after those of the
    // controls.
    KVWS_RIGHTMOUSE(edited.sheet, nullptr, {100, 100});
    EXPECT_THAT(menu_mnemonic_clashes(GetSubMenu(edited.sheet.edit.popup_menu, 0), "window"), IsEmpty());
    edited.ui.press(VK_ESCAPE);
}

// The letter that the popup shows for the item is pressed, and the item is carried out.
TEST(StylePopupKeys, AnItemsLetterChoosesIt)
{
    struct Case {
        int tool;
        std::string_view item;
        std::function<bool(const KvwsControl&)> done;
    };
    const Case cases[] = {
        {kvws_tool_command_button, "Default", [](const KvwsControl& c) { return c.has(kvws_default_button); }},
        {kvws_tool_command_button, "Drag Auto", [](const KvwsControl& c) { return c.record->drag_auto; }},
        {kvws_tool_gridform, "Maximize Box", [](const KvwsControl& c) { return c.has(kvws_max_box); }},
        {kvws_tool_gridform, "Control Menu", [](const KvwsControl& c) { return c.has(kvws_control_menu); }},
        {kvws_tool_gridform, "H Split Scrolling", [](const KvwsControl& c) { return c.is(kvws_split_scroll); }},
    };
    EditedSurface edited;
    for (const Case& c : cases) {
        KvwsControl& control = edited.place(c.tool, {40, 40});
        // The item has to be off at first, or the check after the keystroke would pass without the
        // letter doing anything.
        ASSERT_FALSE(c.done(control)) << c.item;
        edited.ui.start([&] { KVWS_RIGHTMOUSE(edited.sheet, &control, {100, 100}); });
        const HMENU popup = GetSubMenu(edited.sheet.edit.popup_menu, 0);
        // Stays 0 when no item's text matches, which the assertion after the loop reports.
        char letter = 0;
        for (int at = 0; at < GetMenuItemCount(popup); ++at) {
            const std::string text = GetMenuString(popup, at, MF_BYPOSITION);
            if (without_prefix(text) == c.item)
                letter = mnemonic_of(text);
        }
        ASSERT_NE(letter, 0) << c.item;
        // The letter is typed in lower case, as without Shift: D is sent as d.
        edited.ui.type(std::string(1, AnsiLower(letter)));
        edited.ui.settle();
        EXPECT_TRUE(c.done(control)) << c.item << " by " << letter;
        EXPECT_THAT(open_popup_menus(), IsEmpty()) << "a letter of its own carries the item out";
        edited.command(kvws_cmd_delete);
    }
}

} // namespace
} // namespace kv::test
