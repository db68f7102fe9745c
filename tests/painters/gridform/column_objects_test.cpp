// Placing columns: right of everything else, by number or through the Select Column dialog, which offers
// the first column not yet shown; a grid gets a heading for it.
#include "painters/gridform/objects/column_objects.h"
#include "painters/kit/kit.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The text ends at 10 + 90 = 100 and the line starts at 150, so the line decides where the next
// column goes. Column 0 has a length, column 1 has none, which gives the tests both ways to a
// width.
DavGridformModel two_columns()
{
    DavGridformModel model;
    model.table.columns = {{.length = 10, .name = "emp_name"}, {.length = 0, .name = "salary", .type = 2}};
    model.add({.kind = DavObjectKind::Text, .x = 10, .width = 90});
    model.add({.kind = DavObjectKind::Line, .x = 150, .width = 40});
    return model;
}

TEST(ColumnObjects, APlacedColumnGoesRightOfEverythingAndAGridHeadsIt)
{
    DavGridformModel model = two_columns();
    model.processing = DavProcessing::grid;
    const int id = dav_place_column(model, {.column_number = 0, .char_width = 7, .char_height = 16}, {});
    const DavDesignObject& column = *model.find(id);
    // One past the line's x of 150; the line's width of 40 is not added, or this would be 191.
    EXPECT_EQ(column.x, 151);
    // Ten characters of 7 each.
    EXPECT_EQ(column.width, 70);
    EXPECT_EQ(column.name, "emp_name");
    // The heading is added after the column, so the last object is the heading and the column has
    // to be found by its id.
    EXPECT_EQ(model.objects.back().kind, DavObjectKind::Text);
    EXPECT_EQ(model.objects.back().text, "Emp Name");
    EXPECT_EQ(model.objects.back().band.kind, DavBandRef::Kind::header);

    const int salary = dav_place_column(model, {.column_number = 1, .char_width = 0, .char_height = 16}, {});
    // A length of 0 counts as 33 characters and a character width of 0 as 8, which makes 264.
    EXPECT_EQ(model.find(salary)->width, 33 * 8); // no length and no width of the font
    EXPECT_EQ(model.find(salary)->x, 151 + 70 + 1);

    // A heading reads as the New Gridform dialog's do, whatever the case of the name.
    model.table.columns.push_back({.length = 8, .name = "ORDER_TOTAL", .type = 2});
    dav_place_column(model, {.column_number = 2, .char_width = 7, .char_height = 16}, {});
    EXPECT_EQ(model.objects.back().text, "Order Total");
}

TEST(ColumnObjects, DecorationsAndLooksFollowTheStyle)
{
    // Without the arrow flag a list gets no decoration, 0. With it the result is 7, which
    // allow_edit raises to 8 and show_list to 9.
    EXPECT_EQ(dav_field_decoration(0x2 | dav_list::show_arrow), 7);
    EXPECT_EQ(dav_field_decoration(0x2 | dav_list::show_arrow | dav_list::allow_edit), 8);
    EXPECT_EQ(dav_field_decoration(0x2 | dav_list::show_arrow | dav_list::show_list), 9);
    EXPECT_EQ(dav_field_decoration(0x2), 0);
    EXPECT_EQ(dav_field_decoration(0x20 | dav_mask::spin), 10);
    EXPECT_EQ(dav_field_decoration(0x10 | dav_gridform::show_arrow), 7);
    // With scale the look is 2 if three_d is set too and 1 if not; with neither flag it is 3.
    EXPECT_EQ(dav_button_look(0x4 | dav_check::three_d | dav_check::scale), 2);
    EXPECT_EQ(dav_button_look(0x8 | dav_radio::scale), 1);
    EXPECT_EQ(dav_button_look(0x8), 3);
}

TEST(ColumnObjects, TheDialogOffersTheFirstColumnNotShownAndNamesARow)
{
    kvc_init_library();
    UiDriver ui;
    DavGridformModel model = two_columns();
    model.rows_per_detail = 2;
    // A given column number places the column at once, without a dialog. With column 0 shown, the
    // dialog below has to start on index 1.
    dav_place_column(model, {.column_number = 0, .char_width = 7, .char_height = 16}, {});
    int placed = -1;
    // No column number is given here, which is what brings up the dialog; placed stays -1 until it
    // returns.
    ui.start([&] { placed = dav_place_column(model, {.char_width = 7, .char_height = 16}, {}); });
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(SendDlgItemMessage(dialog, 110, LB_GETCURSEL), 1);
    focus_dialog_item(dialog, 113);
    ui.type("3"); // beyond the rows per detail
    ui.click(ui.find("OK", dialog));
    // The refused row 3 leaves the dialog open, so the same dialog is corrected and accepted
    // below.
    EXPECT_EQ(placed, -1);
    focus_dialog_item(dialog, 113);
    ui.type("2");
    ui.screenshot("select_column_dialog", dialog);
    ui.click(ui.find("OK", dialog));
    ASSERT_GT(placed, 0);
    // The row is appended to the column's name, so salary in row 2 becomes salary_2.
    EXPECT_EQ(model.find(placed)->name, "salary_2");
    EXPECT_EQ(model.find(placed)->column.row_in_detail, 2);
}

} // namespace
} // namespace kv::test
