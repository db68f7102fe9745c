// What the status line says as the developer moves between the painter's sheets and through its menus.
#include "new_gridform_fixture.h"

#include "frame/sheets.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "platform/user/menu.h"
#include "support/menu_hints.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kv::test {
namespace {

class GridformStatusLine : public NewGridform {
protected:
    // A new tabular Gridform of every column of the first table offered, and its preview.
    HWND preview_of_first_table()
    {
        const HWND dialog = open_new();
        if (!dialog)
            return {};
        ui.click(GetDlgItem(dialog, tabular));
        ui.press(VK_RETURN);
        quick_select_parts();
        ui.settle();
        pgft_register_painter();
        if (!ui.choose_menu(context->frame, {"Design", "Preview..."}))
            return {};
        ui.settle();
        return sys_active_sheet(*context);
    }

    // Chooses the sheet listed n-th in the Window menu, as the user does.
    void choose_listed_sheet(int n)
    {
        const HMENU bar = GetMenu(context->frame);
        for (int position = 0; position < GetMenuItemCount(bar); ++position) {
            if (GetMenuString(bar, position, MF_BYPOSITION) != "&Window")
                continue;
            const HMENU popup = GetSubMenu(bar, position);
            for (int item = 0; item < GetMenuItemCount(popup); ++item) {
                std::string label = GetMenuString(popup, item, MF_BYPOSITION);
                if (label.starts_with("&" + std::to_string(n) + " ")) {
                    std::erase(label, '&');
                    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", label}));
                    ui.settle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no sheet " << n << " in the Window menu";
    }

    std::string status() const { return sys_status_text(*context); }
};

// Each preview's row counts come back with it, and a design sheet says nothing of another's rows.
TEST_F(GridformStatusLine, TheStatusLineIsTheSheetsThatBecomesActive)
{
    const HWND parts = preview_of_first_table();
    ASSERT_TRUE(pgft_sheet(parts));
    ShowWindow(parts, SW_MAXIMIZE);
    ui.settle();
    EXPECT_EQ(status(), "Rows 1 to 3 of 3");

    database.run("create table bins (id integer primary key, place varchar(10));"
                 "insert into bins values (1, 'a1'), (2, 'a2'), (3, 'b1'), (4, 'b2'), (5, 'c1')");
    const HWND bins = preview_of_first_table();
    ASSERT_TRUE(pgft_sheet(bins));
    ASSERT_NE(bins, parts);
    ui.settle();
    ASSERT_EQ(status(), "Rows 1 to 5 of 5");

    // The previews have the designs' places; both are untitled.
    const std::map<HWND, std::string> said{{parts, "Rows 1 to 3 of 3"}, {bins, "Rows 1 to 5 of 5"}};
    std::set<HWND> visited;
    for (const int n : {1, 2, 1, 2}) {
        choose_listed_sheet(n);
        const HWND active = sys_active_sheet(*context);
        ASSERT_TRUE(said.contains(active));
        visited.insert(active);
        EXPECT_EQ(status(), said.at(active)) << "after Window > " << n;
        if (n == 1)
            ui.screenshot("gridform_preview_status_on_activation", context->frame);
    }
    EXPECT_EQ(visited.size(), 2U);

    // Back in the design, no rows are told of.
    ui.press('T', with_control);
    ui.settle();
    ASSERT_TRUE(dav_sheet(sys_active_sheet(*context)));
    EXPECT_EQ(status(), "Ready");
}

// Each item of the painter's menus says what it does, one that opens a submenu too, down the File menu by the keys
// as the user goes.
TEST_F(GridformStatusLine, EachMenuItemSaysWhatItDoes)
{
    ASSERT_TRUE(preview_of_first_table());
    ui.press('T', with_control);
    ui.settle();
    ASSERT_TRUE(dav_sheet(sys_active_sheet(*context)));
    // Two group levels, whose items the Rows menu's Edit Group and Delete Group then offer.
    for (const char* expression : {"name", "price"}) {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Create Group..."}));
        const HWND groups = ui.find("Specify Group");
        ASSERT_TRUE(groups);
        ui.click(GetDlgItem(groups, 111), {80, 30});
        ui.type(expression);
        ui.click(GetDlgItem(groups, IDOK));
        ui.settle();
    }
    std::map<std::string, std::string> file, rows;
    for (const std::string menu : {"File", "Edit", "Objects", "Design", "Rows"})
        for (const auto& [item, hint] : menu_hints(ui, context->frame, menu, [&] { return status(); })) {
            EXPECT_NE(hint, "Ready") << menu << " > " << item;
            if (menu == "File")
                file[item] = hint;
            if (menu == "Rows")
                rows[item] = hint;
        }
    EXPECT_EQ(rows["Edit Group > 2..."], "Change this group of the rows");
    EXPECT_EQ(rows["Delete Group > 1"], "Delete this group of the rows");
    EXPECT_EQ(file["Close"], "Close painter");
    EXPECT_EQ(file["Connect"], "Connect to the database");
    EXPECT_EQ(file["Open..."], "Open a Gridform of the library");
    EXPECT_EQ(file["Print Specifications..."], "Set the document name, orientation, margins and paper for printing");
}

} // namespace
} // namespace kv::test
