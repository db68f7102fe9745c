// The sheet menus: where their items stand, their bitmap items, and what is enabled as they open.

#include "edit_fixture.h"

#include "painters/surface/editing/menus.h"
#include "painters/surface/sheet/module.h"

#include "platform/kernel/module.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kv::test {
namespace {

// Builds the two sheet menus from the module's resources and checks them the way painters use
// them: by position, by command number and by state. The menu tests work on a handle from load,
// which is null when no such resource is found, and destroy it when they are through. Tests that
// need a live sheet create an EditedSurface, change its selection or send it commands, and then
// read the resulting menu states, window title or bar placements.
HMENU load(int id)
{
    const auto* items = FindResource<std::vector<MenuTemplate>>(kvws_module(), id);
    return items ? LoadMenuIndirect(*items) : HMENU{};
}

// The state is a set of bits, so only MF_GRAYED is looked at. The item is a command number by
// default; popups are asked for by index and need MF_BYPOSITION.
bool enabled(HMENU menu, int item, unsigned by = MF_BYCOMMAND)
{
    return (GetMenuState(menu, item, by) & MF_GRAYED) == 0;
}

TEST(SheetMenus, BothMenusKeepTheirItemsWhereThePaintersLookForThem)
{
    for (const int id : {kvws_window_menu, kvws_user_object_menu}) {
        const HMENU menu = load(id);
        ASSERT_TRUE(menu) << id;
        // Positions count from zero, so this is the bar's second popup. An item inserted ahead of
        // those checked below would shift them and fail the test.
        const HMENU edit = GetSubMenu(menu, 1);
        EXPECT_EQ(GetMenuString(edit, 11, MF_BYPOSITION), "Al&ign Controls");
        EXPECT_EQ(GetMenuString(edit, 12, MF_BYPOSITION), "S&pace Controls");
        EXPECT_EQ(GetMenuString(edit, 13, MF_BYPOSITION), "Si&ze Controls");
        EXPECT_EQ(GetMenuString(menu, 3, MF_BYPOSITION), "&Design");
        DestroyMenu(menu);
    }
    const HMENU window = load(kvws_window_menu);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(window, 3), 0), 5010) << "the preview finds the Design menu by it";
    DestroyMenu(window);
}

// Two items of one menu that answer to one letter leave the user one of them out of reach from the
// keyboard; the frame's Window and Help menus join the bar.
void expect_distinct_mnemonics(HMENU menu, const std::string& where, std::map<char, std::string> owners = {})
{
    // The map is passed by value and a nested call starts with an empty one, so a letter has to be
    // unique within one menu only and may return in a popup.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const std::string text = GetMenuString(menu, i, MF_BYPOSITION);
        if (const HMENU popup = GetSubMenu(menu, i))
            expect_distinct_mnemonics(popup, text);
        const auto amp = text.find('&');
        // Items with no ampersand, or with nothing after it, claim no letter.
        if (amp == std::string::npos || amp + 1 >= text.size())
            continue;
        // The cast to unsigned char comes first because tolower is undefined for a negative char.
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
        // An emplace on a taken letter leaves the first owner in place, so the message can name
        // both items.
        const auto [at, fresh] = owners.emplace(letter, text);
        EXPECT_TRUE(fresh) << where << ": \"" << at->second << "\" and \"" << text << "\"";
    }
}

TEST(SheetMenus, NoTwoItemsOfAMenuShareAMnemonic)
{
    for (const int id : {kvws_window_menu, kvws_user_object_menu}) {
        const HMENU menu = load(id);
        ASSERT_TRUE(menu) << id;
        expect_distinct_mnemonics(menu, "the bar", {{'w', "&Window"}, {'h', "&Help"}});
        DestroyMenu(menu);
    }
}

// The environment's own commands end the File menu, as on every painter's sheet: Printer Setup takes "u", since
// Inherit holds "i".
TEST(SheetMenus, TheFileMenuEndsWithTheEnvironmentsCommands)
{
    for (const int id : {kvws_window_menu, kvws_user_object_menu}) {
        const HMENU menu = load(id);
        ASSERT_TRUE(menu) << id;
        const HMENU file = GetSubMenu(menu, 0);
        const int count = GetMenuItemCount(file);
        // Keeps the positions counted back from the end from going negative: with 12 items they
        // are 7, 9 and 11.
        ASSERT_GE(count, 5);
        EXPECT_EQ(GetMenuItemID(file, count - 5), 101) << id;
        EXPECT_EQ(GetMenuString(file, count - 3, MF_BYPOSITION), "Printer Set&up...") << id;
        EXPECT_EQ(GetMenuItemID(file, count - 3), 103) << id;
        EXPECT_EQ(GetMenuString(file, count - 1, MF_BYPOSITION), "E&xit Korvane") << id;
        EXPECT_EQ(GetMenuItemID(file, count - 1), 104) << id;
        DestroyMenu(menu);
    }
}

TEST(SheetMenus, TheArrangeItemsArePicturesAndFollowTheSelection)
{
    EditedSurface edited;
    const HMENU menu = load(kvws_window_menu);
    kvws_build_menu_bitmaps(edited.sheet, menu);
    const HMENU edit = GetSubMenu(menu, 1);
    const HMENU align = GetSubMenu(edit, 11);
    ASSERT_EQ(GetMenuItemCount(align), 11);
    for (int i = 0; i < 6; ++i) {
        // The pictures stand at the even positions 0 to 10 with other entries between them, hence
        // 11 in all; i = 3 is position 6 with command 5563.
        EXPECT_EQ(GetMenuItemID(align, 2 * i), 5560 + i);
        EXPECT_TRUE(GetMenuState(align, 2 * i, MF_BYPOSITION) & MF_BITMAP);
    }
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(edit, 12)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(edit, 13), 2), 5581);

    KvwsControl& first = edited.place(kvws_tool_command_button, {16, 16});
    edited.place(kvws_tool_command_button, {16, 80});
    // Placing leaves the second button selected, so the Control click on the first makes two:
    // enough to align, one short for spacing.
    edited.ui.click(first.window(), {4, 4}, with_control);
    ASSERT_EQ(edited.sheet.selection.size(), 2u);
    kvws_init_menu(edited.sheet, menu);
    EXPECT_TRUE(enabled(edit, 11, MF_BYPOSITION));
    EXPECT_FALSE(enabled(edit, 12, MF_BYPOSITION)) << "spacing needs three";
    EXPECT_TRUE(enabled(menu, 1266));

    edited.ui.click(edited.surface, {400, 300});
    kvws_init_menu(edited.sheet, menu);
    EXPECT_FALSE(enabled(edit, 11, MF_BYPOSITION));
    EXPECT_FALSE(enabled(menu, 1266));
    EXPECT_FALSE(enabled(menu, 5007));
    EXPECT_TRUE(enabled(menu, 5008));
    // The menu goes before the bitmaps, so that no item still refers to a picture being freed.
    DestroyMenu(menu);
    kvws_free_menu_bitmaps(edited.sheet);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SheetMenus, TheTitleNamesTheObjectAndItsAncestor)
{
    EditedSurface edited;
    // The title is written to sheet_window, so it is pointed at the window whose text is read
    // back.
    edited.sheet.sheet_window = edited.main;
    kvws_set_sheet_title(edited.sheet, {});
    EXPECT_EQ(GetWindowText(edited.main), "Window - (Untitled)");
    kvws_set_sheet_title(edited.sheet, "w_orders", "w_base");
    EXPECT_EQ(GetWindowText(edited.main), "Window - w_orders inherited from w_base");
    edited.sheet.kind = KvwsPainterKind::UserObject;
    kvws_set_sheet_title(edited.sheet, "u_list");
    EXPECT_EQ(GetWindowText(edited.main), "User Object - u_list");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SheetMenus, TheToolbarPlacementCommandsMoveTheBars)
{
    EditedSurface edited;
    struct Case {
        int command;
        KvwsBarPlacement colour, style;
    };
    const Case cases[] = {
        {5137, KvwsBarPlacement::Painter, KvwsBarPlacement::Frame},
        {5148, KvwsBarPlacement::Hidden, KvwsBarPlacement::Frame},
        {5138, KvwsBarPlacement::Hidden, KvwsBarPlacement::Painter},
        {5147, KvwsBarPlacement::Frame, KvwsBarPlacement::Painter},
        {5145, KvwsBarPlacement::Frame, KvwsBarPlacement::Frame},
    };
    for (const Case& c : cases) {
        // The cases run in order on one sheet, each from the placement the last one left. 5148
        // hides the colour bar and the style bar has to stay in the frame; 5138 then moves the
        // style bar alone.
        edited.command(c.command);
        EXPECT_EQ(edited.sheet.color_bar_placement, c.colour) << c.command;
        EXPECT_EQ(edited.sheet.style_bar_placement, c.style) << c.command;
        EXPECT_FALSE(edited.sheet.toolbar_move_busy);
    }
}

} // namespace
} // namespace kv::test
