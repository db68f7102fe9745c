// The Gridform painter worked by keys alone: the New dialog's pictures and the File menu's letters.
#include "new_gridform_fixture.h"

#include "painters/canvas/canvas.h"
#include "platform/gdi/text_out.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Each set of pictures is one stop: Tab and its box's letter reach the pressed one, the arrows move
// along the set and Enter ends the dialog with both choices.
TEST_F(NewGridform, ThePicturesAreChosenByKeys)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.press('D', with_alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, quick_select)) << "the data source box's letter";
    ui.press(VK_RIGHT);
    EXPECT_TRUE(pressed(dialog, sql_select));
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, tabular)) << "Tab goes on to the pressed style";
    for (int step = 0; step < 4; ++step)
        ui.press(VK_LEFT);
    EXPECT_TRUE(pressed(dialog, grid));
    EXPECT_FALSE(pressed(dialog, tabular));
    for (int step = 0; step < 6 && GetFocus() != GetDlgItem(dialog, sql_select); ++step)
        ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, sql_select)) << "Tab comes round to the pressed source";
    ui.press('S', with_alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, grid)) << "the style box's letter";
    ui.screenshot("gridform_new_dialog_keys", dialog);
    ui.press(VK_RETURN);
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_presentation"), "3");
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_datasource"), "1");
}

// The popup keys open what the right button gives: with nothing selected the Gridform's popup, and after
// Tab has selected an object, that object's.
TEST_F(NewGridform, ThePopupKeysOpenTheGridformsPopupAndTheSelectedObjects)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.press(VK_RETURN);
    ui.settle();
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    ASSERT_EQ(GetFocus(), sheet->surface);
    ASSERT_TRUE(gfd_selection(sheet->surface).empty());

    ui.press(VK_F10, with_shift);
    ASSERT_EQ(open_popup_menus().size(), 1u) << "the Gridform's popup";
    ui.screenshot("gridform_popup_by_keys");
    ASSERT_TRUE(ui.choose_menu({}, {"Units", "Pixels"}));
    EXPECT_EQ(sheet->painter.model.units, 1);

    ui.press(VK_TAB);
    ASSERT_EQ(gfd_selection(sheet->surface).size(), 1u);
    ui.resize(context->frame, 800, 600);
    ui.press(VK_APPS);
    const std::vector<HMENU> open = open_popup_menus();
    ASSERT_EQ(open.size(), 1u) << "the selected object's popup";
    std::vector<std::string> items;
    for (int item = 0; item < GetMenuItemCount(open.front()); ++item)
        items.push_back(GetMenuString(open.front(), item, MF_BYPOSITION));
    EXPECT_EQ(std::ranges::count(items, "&Units"), 0) << "not the Gridform's";
    ui.screenshot("gridform_object_popup_by_keys_800");
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(open_popup_menus().empty());
    EXPECT_EQ(GetFocus(), sheet->surface);
}

// An object that the sheet shows only in part, its middle beyond the screen's foot, has its popup opened by the keys
// where the sheet shows the object, on the screen.
TEST_F(NewGridform, ThePopupKeyOpensAPartlyShownObjectsPopupOnTheScreen)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.press(VK_RETURN);
    ui.settle();
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    ui.press(VK_TAB);
    ASSERT_EQ(gfd_selection(sheet->surface).size(), 1u);
    const auto on_screen = [sheet] {
        const GfdRect r = gfd_get_rect(sheet->surface, gfd_selection(sheet->surface).front());
        const POINT scroll = gfd_scroll_position(sheet->surface);
        POINT corner{};
        ClientToScreen(sheet->surface, corner);
        return RECT{gfd_units_to_pixels_x(sheet->surface, r.left), gfd_units_to_pixels_y(sheet->surface, r.top),
            gfd_units_to_pixels_x(sheet->surface, r.right), gfd_units_to_pixels_y(sheet->surface, r.bottom)}
            .moved(corner.x - scroll.x, corner.y - scroll.y);
    };
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    // The frame reaching below the screen, and the sheet moved down within it, so that the object's top lies just
    // above the screen's foot.
    ui.resize(context->frame, GetSystemMetrics(SM_CXSCREEN), screen_height + 300);
    const RECT place = GetWindowRect(sheet->sheet);
    POINT corner = place.origin();
    ScreenToClient(GetParent(sheet->sheet), corner);
    const RECT object = on_screen();
    MoveWindow(sheet->sheet, corner.x, corner.y + screen_height - object.top - 2, place.width(), place.height(), true);
    ui.settle();
    ASSERT_GT(on_screen().center().y, screen_height);

    ui.press(VK_APPS);
    const std::vector<HMENU> open = open_popup_menus();
    ASSERT_EQ(open.size(), 1u);
    const std::optional<RECT> first = find_menu_item({}, without_prefix(GetMenuString(open.front(), 0, MF_BYPOSITION)));
    ASSERT_TRUE(first);
    EXPECT_EQ(RECT({0, 0, GetSystemMetrics(SM_CXSCREEN), screen_height}).intersected(*first), *first)
        << first->left << ',' << first->top;
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(open_popup_menus().empty());
}

} // namespace
} // namespace kv::test
