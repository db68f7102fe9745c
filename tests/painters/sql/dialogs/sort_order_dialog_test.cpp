// Sort Order as its user works it.
#include "dialog_fixture.h"

#include "platform/user/input.h"

namespace kv::test {
namespace {

constexpr int pick_list = 4263;
constexpr int first_item = 4284;
// An item has three controls in a row: its text, Asc and Desc. The first item has 4284, 4285 and
// 4286, and the second starts at 4287.
constexpr int row_step = 3;
constexpr int delete_button = 4201;

class SortOrderDialog : public testing::Test, public DialogFixture {
protected:
    HWND open_sort()
    {
        dialog = open([this] { confirmed = pdv_sort_order_dialog({}, scope); }, "Sort Order");
        return dialog;
    }

    // Clicks the middle of a line, taking its place from the list itself so that no line height is
    // assumed. The dialog has to be open, since the list is found through it.
    void pick(int index)
    {
        const HWND list = GetDlgItem(dialog, pick_list);
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&place));
        ui.click(list, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        ui.settle();
    }

    HWND dialog{};
    bool confirmed = false;
};

TEST_F(SortOrderDialog, ItemsArePickedFromTheSelectListWithTheirDirections)
{
    // The statement already sorts by dept_id, the second of the three selected items, so that line
    // of the pick list is marked from the start.
    load(R"x(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_name") COLUMN(NAME="employee.dept_id"))x"
         R"x( COMPUTE(NAME="salary / 100")) ORDER(NAME="employee.dept_id" ASC=yes))x");
    open_sort();
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETCOUNT), 3);
    EXPECT_EQ(GetDlgItemText(dialog, first_item), "employee.dept_id");
    EXPECT_EQ(IsDlgButtonChecked(dialog, first_item + 1), 1);
    pick(1);
    EXPECT_GE(ui.beeps(), 1) << "a listed column is refused";
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSEL, 1), 1) << "and keeps its mark";
    pick(2);
    EXPECT_EQ(GetDlgItemText(dialog, first_item + row_step), "salary / 100");
    // Offset 2 is the Desc button of the second item, 4284 + 3 + 2 = 4289, and the check below
    // reads its Asc button, 4288.
    ui.click(GetDlgItem(dialog, first_item + row_step + 2));
    EXPECT_EQ(IsDlgButtonChecked(dialog, first_item + row_step + 1), 0) << "Desc unchecks Asc";
    pick(0);
    ui.screenshot("sort_order_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(confirmed);
    // The items apply in the order picked: dept_id ascending, then salary / 100 descending.
    // Department 10 therefore gives bob with 18 before ann with 15, and the row with a NULL
    // department comes first.
    EXPECT_EQ(rows_of(*session, sql()),
        (std::vector<std::string>{"di|NULL|20", "bob|10|18", "ann|10|15", "O'Brien|20|12", "cy|20|9"}))
        << sql();

    // Deleting an item unmarks it; with none left the statement has no ORDER BY.
    open_sort();
    // Three items were confirmed above, dept_id, the computed column and emp_name, so three
    // deletions empty the dialog.
    for (int left = 3; left > 0; --left) {
        ui.click(dialog, {2, 2});
        press_button(dialog, delete_button);
    }
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSELCOUNT), 0);
    press_button(dialog, IDOK);
    EXPECT_TRUE(statement->order_by.empty());
    EXPECT_EQ(sql().find("ORDER BY"), std::string::npos);
}

} // namespace
} // namespace kv::test
