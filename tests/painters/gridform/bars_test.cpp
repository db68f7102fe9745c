// Where the painter's text style and colour bars stand, as its Design menu and the profile put them.
#include "new_gridform_fixture.h"

#include "frame/sheets.h"
#include "gf/window/control.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "platform/user/menu.h"
#include "platform/user/screen.h"
#include "rtfunc/toolbars/toolbar.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

class GridformBars : public NewGridform {
protected:
    DavSheet* open_tabular()
    {
        const HWND dialog = open_new();
        if (!dialog)
            return nullptr;
        ui.click(GetDlgItem(dialog, tabular));
        ui.press(VK_RETURN);
        quick_select_parts();
        ui.settle();
        return active_sheet();
    }
};

TEST_F(GridformBars, AHiddenTextStyleBarIsKeptHiddenForTheNextSheet)
{
    DavSheet* sheet = open_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Text Style Toolbar", "Hide"}));
    ui.settle();
    EXPECT_EQ(sheet->bars.style_placement, SysBarPlacement::Hidden);
    EXPECT_FALSE(IsWindowVisible(sheet->bars.text_box));
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "StyleBar", 1), -1) << "as the next start will read it";

    // The next sheet takes the bar's place from the frame.
    sheet = open_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    EXPECT_EQ(sheet->bars.style_placement, SysBarPlacement::Hidden);
    EXPECT_FALSE(IsWindowVisible(sheet->bars.text_box));
    EXPECT_FALSE(IsWindowVisible(SYS_GET_STYLEBAR_CONTROL(*context, sheet->sheet, sys_style_face)));
    ui.screenshot("gridform_style_bar_hidden", context->frame);
}

// An item that opens a submenu runs no command, and what the menu tells of it is the submenu's handle, which
// may be any command's number: the status line says what the submenu is for, and nothing of another item.
TEST_F(GridformBars, AnItemThatOpensASubmenuShowsNoOtherItemsTextOnTheStatusLine)
{
    const auto next_menu = [] {
        const HMENU menu = CreateMenu();
        DestroyMenu(menu);
        return menu.value + 1;
    };
    const auto text_style_submenu = [&]() -> int {
        const HMENU bar = GetMenu(context->frame);
        for (int position = 0; position < GetMenuItemCount(bar); ++position) {
            const HMENU popup = GetSubMenu(bar, position);
            for (int item = 0; popup && item < GetMenuItemCount(popup); ++item) {
                if (GetMenuString(popup, item, MF_BYPOSITION) == "Te&xt Style Toolbar")
                    return GetSubMenu(popup, item).value;
            }
        }
        return 0;
    };
    // Where among a sheet's menus the submenu comes; the next sheet's is given the number of Preview.
    const int first = next_menu();
    ASSERT_TRUE(open_tabular());
    const int target = dav_cmd_preview - (text_style_submenu() - first);
    while (next_menu() != target) {}
    ASSERT_TRUE(open_tabular());
    ASSERT_EQ(text_style_submenu(), dav_cmd_preview);

    ui.press('D', with_alt);
    EXPECT_EQ(sys_status_text(*context), "Preview the Gridform with data");
    // Gridform Style, Tab Order, Zoom, Show Edges, Object Status and Grid/Ruler come before the submenus.
    for (int step = 0; step < 7; ++step)
        ui.press(VK_DOWN);
    EXPECT_EQ(sys_status_text(*context), "Show or hide the text style bar") << "on Text Style Toolbar";
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
}

// The painter toolbar draws each tool greyed as its menu item is, from the moment the Gridform is shown and
// as the selection changes, wherever the text style bar is.
TEST_F(GridformBars, ToolsAreDrawnAsTheMenuStandsWhereverTheStyleBarIs)
{
    for (const std::string place : {"Style Bar in Painter", "Style Bar on Frame"}) {
        SCOPED_TRACE(place);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", place}));
        DavSheet* sheet = open_tabular();
        ASSERT_TRUE(sheet && sheet->loaded);
        const FnToolbar& toolbar = *context->toolbar;
        const auto tools =
            std::ranges::find(toolbar.groups, sys_frame_record(*context)->painter_tools, &FnToolGroup::id);
        ASSERT_NE(tools, toolbar.groups.end());
        const HWND bar = (*tools)->window;
        const auto drawn = [&] {
            ui.settle();
            const Surface shown = capture_screen(GetWindowRect(bar));
            return std::vector<Pixel>(shown.pixels().begin(), shown.pixels().end());
        };
        const auto drawn_as_the_menu_stands = [&] {
            const std::vector<Pixel> now = drawn();
            SYS_REFRESH_TOOLBAR_STATES(*context);
            return now == drawn();
        };
        EXPECT_TRUE(drawn_as_the_menu_stands()) << "as the Gridform is shown";
        ui.screenshot("gridform_tools_as_shown", bar);
        const int header = dav_surface_band(sheet->view, {DavBandRef::Kind::header, 0});
        ui.click(sheet->surface, {20, gfd_units_to_pixels_y(sheet->surface, gfd_band_top(sheet->surface, header)) + 4});
        ASSERT_FALSE(gfd_selection(sheet->surface).empty());
        EXPECT_TRUE(drawn_as_the_menu_stands()) << "once a text is selected";
    }
}

// The preview retrieves after it is shown; once its rows are there its bar is drawn as its menu then stands
// (Delete enabled), not as it stood while the preview had no row yet.
TEST_F(GridformBars, ThePreviewsBarIsDrawnAsTheMenuStandsOnceItsRowsAreRetrieved)
{
    DavSheet* sheet = open_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    pgft_register_painter();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    ui.settle();
    const PgftSheet* preview = pgft_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(preview && preview->gridform);
    ASSERT_EQ(SendMessage(preview->gridform, GFM_ROW_COUNT), 3);
    const FnToolbar& toolbar = *context->toolbar;
    const auto tools = std::ranges::find(toolbar.groups, sys_frame_record(*context)->painter_tools, &FnToolGroup::id);
    ASSERT_NE(tools, toolbar.groups.end());
    const HWND bar = (*tools)->window;
    const auto drawn = [&] {
        ui.settle();
        const Surface shown = capture_screen(GetWindowRect(bar));
        return std::vector<Pixel>(shown.pixels().begin(), shown.pixels().end());
    };
    const std::vector<Pixel> retrieved = drawn();
    ui.screenshot("gridform_preview_bar_retrieved", bar);
    SYS_REFRESH_TOOLBAR_STATES(*context);
    EXPECT_TRUE(retrieved == drawn()) << "Delete is drawn greyed while Rows > Delete is enabled";
}

} // namespace
} // namespace kv::test
