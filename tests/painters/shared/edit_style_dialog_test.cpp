// The Edit style dialog: a style typed in it is stored in the catalog, read back equal, and edits a column.
#include "gf/definition/generator.h"
#include "painters/shared/edit_styles/edit_style_forms.h"
#include "style_column.h"
#include "style_dialog_fixture.h"

namespace kv::test {
namespace {

// Follows an edit style from the dialog's controls into a block or the catalog, and from there
// into a column that obeys it. The catalog tests compare the raw rows, the block read back and the
// reopened dialog, so that a loss at one of these stages shows. The others start from a block in
// memory and check that refused input leaves it alone, that flags of another kind of style are
// dropped, and that a named style keeps its name only while unchanged.
enum {
    id_limit = 111,
    id_case = 112,
    id_password = 113,
    id_use_code_table = 119,
    id_validate = 123,
    id_code_table = 124,
    id_auto_select = 125,
    id_accelerator = 126,
    id_format = 129,
    id_required = 130,
    id_name_combo = 132,
    id_name_edit = 133,
};

using EditStyleDialog = StyleDialogTest;

TEST_F(EditStyleDialog, StoresANewStyleThatReadsBackAndEditsAColumn)
{
    open_catalog(PDXCOLEDITDIALOG);
    ASSERT_EQ(GetWindowText(dialog), "Edit Style");
    // A new catalog style gets its name in the edit field; the combo box of existing names is for
    // choosing a style for a column.
    EXPECT_FALSE(IsWindowVisible(item(id_name_combo)));
    enter(id_name_edit, "code_upper");
    enter(id_limit, "5");
    choose(id_case, "UPPER");
    enter(id_accelerator, "k");
    click("Required Field");
    // Ticking the box also moves the focus into the table's first cell, which is why typing
    // follows without a click.
    click("Use code table");
    ui.type("Yes\tY");
    click("Add");
    // No data value is given for this row, so the display value serves as both: it is stored as
    // "No" twice.
    ui.type("No");
    click("Add");
    // A slash ends a row in the values string, so one inside a value is doubled there: a/b becomes
    // a//b. The catalog rows hold it undoubled.
    ui.type("a/b\t1");
    ui.screenshot("edit_style_dialog", dialog);
    click("OK");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(request.style_name, "code_upper");

    // The first row carries the limit and the accelerator. From the third on, each code table
    // entry takes two rows, display value first and data value second.
    EXPECT_EQ(stored("code_upper"),
        (std::vector<std::string>{"1|89|5|k", "2|89|NULL|NULL", "3|89|Yes|NULL", "4|89|Y|NULL", "5|89|No|NULL",
            "6|89|No|NULL", "7|89|a/b|NULL", "8|89|1|NULL"}));
    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "code_upper");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x1 | dav_edit::upper | dav_edit::required | dav_edit::code_table);
    EXPECT_EQ(style->limit, 5);
    EXPECT_EQ(style->accelerator, 'k');
    EXPECT_EQ(style->values, "Yes\tY/No\tNo/a//b\t1/");

    // Opened again, the dialog shows what it stored.
    open_catalog(PDXCOLEDITDIALOG, "code_upper");
    // The name of a style that is already stored can't be edited.
    EXPECT_FALSE(IsWindowEnabled(item(id_name_edit)));
    EXPECT_EQ(GetWindowText(item(id_limit)), "5");
    EXPECT_EQ(GetWindowText(item(id_case)), "UPPER");
    EXPECT_TRUE(checked(id_use_code_table));
    EXPECT_EQ(cell(id_code_table, 3, 1), "a/b");
    click("Cancel");
    // Cancel gives 0, whereas a dialog that is still open has given no result at all.
    EXPECT_EQ(result, 0);

    // A column with the style takes typing in upper case, and at most five characters of it.
    StyleColumn column(ui, *session, "code_upper");
    column.click(column.area().center());
    ui.type("abcdefg");
    // Both rules act on the typing: abcdefg is cut after five characters and raised to ABCDE.
    EXPECT_EQ(column.item(), "ABCDE");
}

TEST_F(EditStyleDialog, RefusesABadLimitOrAGapInTheCodeTable)
{
    DavEditStyleBlock block{.flags = 0x1, .limit = 3};
    // A negative number, a text that is no number, and 32768, which is one above the highest limit
    // allowed.
    for (const char* limit : {"-1", "x", "32768"}) {
        open(PDXCOLEDITDIALOG, block);
        enter(id_limit, limit);
        click("OK");
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, "Limit must be a number between 0 and 32767.") << limit;
        EXPECT_EQ(GetFocus(), item(id_limit));
        click("Cancel");
        // Neither the refused OK nor Cancel may write to the caller's block.
        EXPECT_EQ(block.limit, 3);
    }

    open(PDXCOLEDITDIALOG, block);
    enter(id_limit, "0");
    click("Use code table");
    ui.type("One");
    click("Add");
    // The second Add leaves row 2 empty and goes on to row 3, which makes the gap that OK must
    // find.
    click("Add");
    ui.type("Three");
    click("OK");
    EXPECT_EQ(ui.boxes().back().text, "Display values must be entered.");
    // The refusal also moves the table to the row that lacks its display value.
    EXPECT_EQ(SendMessage(item(id_code_table), GFM_GET_ROW), 2);
    EXPECT_FALSE(result.has_value());

    // Unchecked, the table's rows are gone and no values are stored.
    click("Use code table");
    EXPECT_EQ(SendMessage(item(id_code_table), GFM_ROW_COUNT), 0);
    click("OK");
    EXPECT_EQ(result, 1);
    // The limit of 0 typed before the refusal is kept and accepted, as the low end of the range.
    EXPECT_EQ(block.limit, 0);
    EXPECT_EQ(block.values, "");
    EXPECT_EQ(block.flags & dav_edit::code_table, 0U);
}

TEST_F(EditStyleDialog, StartsWithItsOptionsOffForAnotherKindOfStyle)
{
    // A list box's scroll bar and sorting are bits that would read as Password and UPPER here.
    DavEditStyleBlock block{.flags = 0x2 | dav_list::sorted | dav_list::vscroll_bar};
    open(PDXCOLEDITDIALOG, block);
    EXPECT_FALSE(checked(id_password));
    EXPECT_EQ(GetWindowText(item(id_case)), "Any");
    click("OK");
    // Exactly the edit flag remains: the list box's own kind bit, 0x2, goes along with its
    // options.
    EXPECT_EQ(block.flags, 0x1U);
}

TEST_F(EditStyleDialog, AChosenNamedStyleLosesItsNameWhenASettingChanges)
{
    DavEditStyleBlock named{.flags = 0x1 | dav_edit::auto_select, .format = "###", .limit = 9};
    // The style is put into the catalog without the dialog, so that the block below can refer to
    // it by name alone.
    std::vector<DbiAttrEntry> rows = dav_catalog_rows(named, "nine", true);
    DBI_EDITUPDATE(*session, rows);
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;

    DavEditStyleBlock block{.flags = 0x1, .style_name = "nine"};
    open(PDXCOLEDITDIALOG, block);
    EXPECT_FALSE(IsWindowVisible(item(id_name_edit)));
    EXPECT_EQ(GetWindowText(item(id_name_combo)), "nine");
    // The block holds no format, so this text can only have come from the catalog's style.
    EXPECT_EQ(GetWindowText(item(id_format)), "###");
    EXPECT_TRUE(checked(id_auto_select));
    click("OK");
    EXPECT_EQ(block.style_name, "nine");
    // OK without a change keeps the name and also copies the style's settings into the block.
    EXPECT_EQ(block.limit, 9);

    open(PDXCOLEDITDIALOG, block);
    click("Password");
    // One changed setting means that the block no longer matches the stored style, so the name is
    // cleared at once, before OK, and the settings are kept without a name.
    EXPECT_EQ(GetWindowText(item(id_name_combo)), "");
    click("OK");
    EXPECT_EQ(block.style_name, "");
    EXPECT_TRUE(block.flags & dav_edit::password);
}

} // namespace
} // namespace kv::test
