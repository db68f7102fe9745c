// The comment and font dialogs, opened by the table dialog's Comment... and Font... buttons.
#include "painters/table/dialogs/attribute_dialogs.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/table_dialog.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "table_fixture.h"

namespace kv::test {
namespace {

// Every test runs once for each entry of all_dbms, with a fresh table sheet made for that one.
class AttributeDialogTest : public testing::TestWithParam<Dbms> {
protected:
    TableSheet t{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(, AttributeDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(AttributeDialogTest, OkSetsTheTablesCommentAndCancelKeepsIt)
{
    pdt_register_key_dialogs();
    // The dialog is opened through start() so that the test can go on and work its controls while
    // it is up.
    t.ui.start([&] { pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    // The click gives the field the focus, and the typed text goes to whatever has it.
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("notes");
    t.ui.click(GetDlgItem(table_dialog, 6058));
    // The title carries the name just typed, so finding the dialog also shows that the name was
    // taken over before the button's work began.
    HWND dialog = t.ui.find("Comments for notes");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 6881), "Enter table comment:");
    t.ui.type("Every note of the day");
    t.ui.screenshot("comment_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    EXPECT_EQ(t.sheet.current_table->comment, "Every note of the day");

    t.ui.click(GetDlgItem(table_dialog, 6058));
    dialog = t.ui.find("Comments for notes");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 6880), "Every note of the day");
    // Changes the field before Cancel, as an untouched field would prove nothing. The stored
    // comment must stay without the x.
    t.ui.type("x");
    t.ui.click(GetDlgItem(dialog, IDCANCEL));
    t.ui.settle();
    EXPECT_EQ(t.sheet.current_table->comment, "Every note of the day");
    // Closes the table dialog as well, so that the call begun by start() does not outlast the
    // test.
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_P(AttributeDialogTest, FontsAreSetPerKindAndABadSizeIsRefused)
{
    pdt_register_key_dialogs();
    t.ui.start([&] { pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("notes");
    // The table gets a column as well as a name before its fonts are opened.
    t.ui.click(GetDlgItem(table_dialog, 6600));
    t.ui.type("id");
    t.ui.click(GetDlgItem(table_dialog, 6057));
    HWND dialog = t.ui.find("Font");
    ASSERT_TRUE(dialog);
    // A copy, so that it still holds the old font after the dialog has changed the table's.
    const DbiFont data_before = t.sheet.current_table->data_font;
    EXPECT_NE(data_before.height, 0) << "a table without fonts gets the default ones";
    t.ui.click(GetDlgItem(dialog, 6168)); // Headings
    t.ui.click(GetDlgItem(dialog, 6160));
    // The bad size is noticed only when the next button makes the dialog read the field. Clicking
    // Bold therefore brings up the message, and the style change is refused along with the size.
    SetDlgItemText(dialog, 6160, "0");
    // The default weight is not assumed. Bold is read first, and after the one accepted click the
    // weight must be the opposite: 400 if it was bold, 700 if not.
    const bool bold = IsDlgButtonChecked(dialog, 6172) != 0;
    t.ui.click(GetDlgItem(dialog, 6172)); // Bold
    t.ui.settle();
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_EQ(t.ui.boxes().back().text, "Invalid number entered");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 6172) != 0, bold) << "the style keeps its state";
    SetDlgItemText(dialog, 6160, "14");
    t.ui.click(GetDlgItem(dialog, 6172));
    t.ui.screenshot("font_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    // A size is stored as a negative height, 14 as -14, which in a Windows font means the height
    // of the characters without their internal leading.
    EXPECT_EQ(t.sheet.current_table->heading_font.height, -14);
    EXPECT_EQ(t.sheet.current_table->heading_font.weight, bold ? 400 : 700);
    EXPECT_EQ(t.sheet.current_table->data_font.height, data_before.height) << "the data font keeps its size";
    EXPECT_EQ(t.sheet.current_table->data_font.face, data_before.face);
    // Taken after OK, as the state the second visit must come back to.
    const DbiFont data_after = t.sheet.current_table->data_font;

    t.ui.click(GetDlgItem(table_dialog, 6057));
    dialog = t.ui.find("Font");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, 6160, "30");
    t.ui.click(GetDlgItem(dialog, 6169)); // Labels: the data font takes size 30 first
    t.ui.click(GetDlgItem(dialog, IDCANCEL));
    t.ui.settle();
    // Going over to Labels has already handed the 30 to the data font, so Cancel has to undo a
    // change made earlier and not merely ignore the open field.
    EXPECT_EQ(t.sheet.current_table->data_font, data_after) << "Cancel puts every font back";
    EXPECT_EQ(t.sheet.current_table->heading_font.height, -14);
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_P(AttributeDialogTest, HeadingAndLabelAreSetOnOkOnly)
{
    t.new_table("parts", {t.row("code", DBI_TYPECHAR, 8)});
    // A reference to the sheet's own row. The dialog writes to it directly, so the checks read it
    // without fetching the column again.
    PdtColumnDef& column = t.sheet.edit_rows.front();
    // Neither of the dialog's results, 1 for OK and 0 for Cancel, so a call that has not returned
    // cannot pass for either.
    int result = -1;
    t.ui.start([&] { result = pdt_open_heading_dialog(t.sheet, {}, column); });
    HWND dialog = t.ui.find("Column Header for parts.code");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 6108), "code") << "a column without a label shows its name";
    // Four backspaces take away the four letters of "code" that the field starts with, and then
    // the label is typed.
    t.ui.type("\b\b\b\bPart code:");
    t.ui.click(GetDlgItem(dialog, 6105));
    SetDlgItemText(dialog, 6105, "Part\ncode");
    // The position is chosen from the keyboard: the letter c picks the centred entry.
    SetFocus(GetDlgItem(dialog, 6116));
    t.ui.type("c");
    t.ui.screenshot("heading_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(column.label, "Part code:");
    EXPECT_EQ(column.heading, "Part\ncode");
    EXPECT_EQ(column.heading_position, PDT_POSITION_CENTER);

    t.ui.start([&] { result = pdt_open_heading_dialog(t.sheet, {}, column); });
    dialog = t.ui.find("Column Header for parts.code");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, 6108, "Other");
    t.ui.click(GetDlgItem(dialog, IDCANCEL));
    t.ui.settle();
    // The earlier 1 must be replaced by 0, and the label must still be the one accepted before and
    // not "Other".
    EXPECT_EQ(result, 0);
    EXPECT_EQ(column.label, "Part code:");
}

} // namespace
} // namespace kv::test
