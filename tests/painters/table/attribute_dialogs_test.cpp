// The comment dialog, opened by the table dialog's Comment... button.
#include "painters/table/key_dialogs.h"
#include "painters/table/table_dialog.h"
#include "platform/user/dialog.h"
#include "platform/user/keys.h"
#include "platform/user/window.h"
#include "table_fixture.h"

namespace kv::test {
namespace {

class CommentDialogTest : public testing::TestWithParam<Dbms> {
protected:
    TableSheet t{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(, CommentDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(CommentDialogTest, OkSetsTheTablesCommentAndCancelKeepsIt)
{
    pdt_register_key_dialogs();
    t.ui.start([&] { pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("notes");
    t.ui.click(GetDlgItem(table_dialog, 6058));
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
    t.ui.type("x");
    t.ui.click(GetDlgItem(dialog, IDCANCEL));
    t.ui.settle();
    EXPECT_EQ(t.sheet.current_table->comment, "Every note of the day");
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
}

} // namespace
} // namespace kv::test
