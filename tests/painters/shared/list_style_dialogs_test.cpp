// The DropDownListBox, CheckBox and RadioButtons dialogs: each stores a style that reads back and works on a
// column, and refuses what it must.
#include "style_column.h"
#include "style_dialog_fixture.h"

namespace kv::test {
namespace {

namespace list_id {
enum { limit = 111, sorted = 114, allow_edit = 115, show_list = 116, code_table = 120, case_list = 123, name = 127 };
}
namespace check_id {
enum { text = 111, three_states = 113, on = 114, off = 115, other = 116, other_label = 117, name = 119 };
}
namespace radio_id {
enum { columns = 111, code_table = 116, name = 118 };
}

using ListStyleDialogs = StyleDialogTest;

// Follows one style from the dialog through its catalog rows and the decoded block to a live
// column, so a break in any of these steps shows.
TEST_F(ListStyleDialogs, ADropDownListBoxStyleIsStoredAndPicksFromItsList)
{
    open_catalog(PDXCOLEDITCOMBODIALOG);
    EXPECT_FALSE(IsWindowEnabled(item(list_id::case_list)));
    enter(list_id::name, "colours");
    click("Always Show List");
    EXPECT_TRUE(checked(list_id::allow_edit)); // showing the list means it can be typed into
    EXPECT_TRUE(IsWindowEnabled(item(list_id::case_list)));
    // The link between the two boxes works one way: showing the list turns editing on, but turning
    // editing off leaves the list shown. The stored flags therefore hold show_list without an
    // editing bit.
    click("Allow Editing");
    EXPECT_TRUE(checked(list_id::show_list));
    EXPECT_FALSE(IsWindowEnabled(item(list_id::case_list)));
    choose(list_id::case_list, "UPPER"); // not stored without editing
    focus_dialog_item(dialog, list_id::code_table);
    // The click puts the caret into the first row. Tab then moves on to the data column, and Add
    // leaves the focus in the new row, so "Blue" can be typed without another click.
    ui.click(item(list_id::code_table), {60, 30});
    ui.type("Red\tR");
    click("Add");
    ui.type("Blue\tB");
    ui.screenshot("list_box_style_dialog", dialog);
    click("OK");
    ASSERT_EQ(result, 1);

    // The first row stands for the style itself and the entries follow with display and data in
    // rows of their own, so two entries take 1 + 2 * 2 = 5 rows.
    EXPECT_EQ(stored("colours"),
        (std::vector<std::string>{"1|87|0|NULL", "2|87|Red|NULL", "3|87|R|NULL", "4|87|Blue|NULL", "5|87|B|NULL"}));
    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "colours");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x2 | dav_list::show_list);
    EXPECT_EQ(style->values, "Red\tR/Blue\tB/");

    StyleColumn column(ui, *session, "colours");
    column.click(column.area().center());
    ui.press(VK_DOWN);
    // The column holds the data value "R", not the "Red" that the list shows.
    EXPECT_EQ(column.item(), "R");
}

// Values enough for the scroll bar, and the focus in the data column: the rows stay beside the row marker rather
// than scroll sideways under it.
TEST_F(ListStyleDialogs, TheCodeTableFitsBesideItsScrollBar)
{
    DavEditStyleBlock block;
    open(PDXCOLEDITRADIODIALOG, block);
    const HWND table = item(radio_id::code_table);
    ui.click(table, {60, 30});
    // Six values are added here and a seventh is typed after the loop, which leaves the focus in
    // the data column, where a table too wide for its space would scroll sideways.
    for (const char* value : {"North", "South", "East", "West", "Inland", "Coast"}) {
        ui.type(std::string(value) + "\t" + value);
        click("Add");
    }
    ui.type("Islands\tI");
    ui.settle();
    ui.screenshot("code_table_rows", dialog);
    EXPECT_EQ(GFDESCRIBE(table, "gridform.horizontalscrollposition"), "0");
}

TEST_F(ListStyleDialogs, AnEmptyListIsOneEmptyRowAndAGapIsRefused)
{
    // Starts from one complete entry, so the row that Add appends is the gap that OK must refuse.
    DavEditStyleBlock block{.flags = 0x2, .values = "One\t1/"};
    open(PDXCOLEDITCOMBODIALOG, block);
    click("Add");
    click("OK");
    EXPECT_EQ(ui.boxes().back().text, "Display values must be entered.");
    // The first Delete takes away the blank row; the second meets the only row left and does not
    // remove it.
    click("Delete");
    click("Delete"); // the last row stays, and may be empty
    EXPECT_EQ(SendMessage(item(list_id::code_table), GFM_ROW_COUNT), 1);
    // A single blank row means an empty list and is accepted, while a blank row beside a filled
    // one is not.
    GFSETITEMSTRING(item(list_id::code_table), 1, 1, "");
    click("OK");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(block.values, "");
}

TEST_F(ListStyleDialogs, ACheckBoxStyleKeepsItsTextInEachValueAndTogglesAColumn)
{
    open_catalog(PDXCOLEDITCHECKDIALOG);
    EXPECT_FALSE(IsWindowVisible(item(check_id::other)));
    enter(check_id::name, "paid");
    enter(check_id::text, "Paid");
    enter(check_id::on, "Y");
    click("3 State");
    EXPECT_TRUE(IsWindowVisible(item(check_id::other)));
    EXPECT_TRUE(IsWindowVisible(item(check_id::other_label)));
    click("OK");
    // Off is empty at this point too, but the missing Other value is reported first. The order of
    // these two checks decides which message the user sees.
    EXPECT_EQ(ui.boxes().back().text, "Need OTHER data value.");
    enter(check_id::other, "?");
    click("OK");
    EXPECT_EQ(ui.boxes().back().text, "Need OFF data value.");
    enter(check_id::off, "N");
    ui.screenshot("check_box_style_dialog", dialog);
    click("OK");
    ASSERT_EQ(result, 1);

    // The catalog keeps the label once, followed by the on, off and other values. Decoding puts
    // the label back before each value, so four rows give three entries.
    EXPECT_EQ(
        stored("paid"), (std::vector<std::string>{"1|85|Paid|NULL", "2|85|Y|NULL", "3|85|N|NULL", "4|85|?|NULL"}));
    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "paid");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x4 | dav_check::three_states);
    EXPECT_EQ(style->values, "Paid\tY/Paid\tN/Paid\t?");

    // Without three states an empty Other is no matter, and no third value is kept.
    DavEditStyleBlock block;
    open(PDXCOLEDITCHECKDIALOG, block);
    enter(check_id::on, "1");
    enter(check_id::off, "0");
    click("OK");
    EXPECT_EQ(result, 1);
    // With no label each entry starts at its tab, and only the on and off values are written.
    EXPECT_EQ(block.values, "\t1/\t0");

    StyleColumn column(ui, *session, "paid");
    column.click(column.area().center());
    EXPECT_EQ(column.item(), "Y");
}

TEST_F(ListStyleDialogs, RadioButtonsNeedColumnsAcrossAndButtons)
{
    open_catalog(PDXCOLEDITRADIODIALOG);
    enter(radio_id::name, "sizes");
    // Zero is refused just like a negative count, and the focus returns to the field so that the
    // user can correct it.
    for (const char* columns : {"0", "-1"}) {
        enter(radio_id::columns, columns);
        click("OK");
        EXPECT_EQ(ui.boxes().back().text, "Number of columns must be between 0 and 99.");
        EXPECT_EQ(GetFocus(), item(radio_id::columns));
    }
    enter(radio_id::columns, "2");
    click("OK");
    // The column count is checked before the buttons, so this message appears only once the count
    // is accepted.
    EXPECT_EQ(ui.boxes().back().text, "Display values must be entered.");
    ui.click(item(radio_id::code_table), {60, 30});
    ui.type("Small\tS");
    click("Add");
    ui.type("Large\tL");
    ui.screenshot("radio_buttons_style_dialog", dialog);
    click("OK");
    ASSERT_EQ(result, 1);

    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "sizes");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x8U);
    // Radio buttons keep their number of columns in the limit field.
    EXPECT_EQ(style->limit, 2);
    EXPECT_EQ(style->values, "Small\tS/Large\tL/");

    StyleColumn column(ui, *session, "sizes");
    EXPECT_EQ(column.describe("code.radiobuttons.columns"), "2");
    const RECT area = column.area();
    // With two columns a quarter of the width is the middle of the first: in an area 200 wide, x
    // is 50 and the first column ends at 100. The click therefore lands on "Small".
    column.click({area.left + area.width() / 4, area.top + 8});
    EXPECT_EQ(column.item(), "S");
}

} // namespace
} // namespace kv::test
