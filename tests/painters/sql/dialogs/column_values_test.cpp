// Insert and Update Column Values as their user works them, and the statements they leave in the database.
#include "dialog_fixture.h"

#include "platform/display/keys.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

namespace kv::test {
namespace {

// Fills in the values of INSERT and UPDATE statements through the dialog, then runs the resulting
// SQL and looks at the table. open_values shows the dialog for the statement that load put in
// `scope`, and its outcome arrives in `result` when it closes. `work` lives as long as the test,
// so it can carry a nested select from one opening to the next. Statements run only after the
// outcome is known to be Accepted.
constexpr int pick_list = 4263;
constexpr int first_name = 4269;
constexpr int first_value = 4271;
// Rows lie four ids apart: the fourth row has its name at 4269 + 12 = 4281 and its value at 4283.
constexpr int row_step = 4;
constexpr int header = 4335;
constexpr int select_button = 4236;
constexpr int null_button = 4264;

constexpr std::string_view employee_table = R"(KVSELECT(TABLE(NAME="employee" )))";

class ColumnValues : public testing::Test, public DialogFixture {
protected:
    HWND open_values(std::string_view caption)
    {
        // `work` is passed to each opening as it stands, whereas `result` is replaced when the
        // dialog returns.
        dialog = open([this] { result = pdv_column_values_dialog({}, scope, work); }, caption);
        return dialog;
    }

    // Index counts from 0, so 3 is salary. The list is asked where the entry is, and the click
    // goes to the middle of that rectangle as a user's would.
    void pick(int index)
    {
        const HWND list = GetDlgItem(dialog, pick_list);
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&place));
        ui.click(list, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        ui.settle();
    }

    void run_statement() { database.run(sql()); }

    HWND dialog{};
    PdvValuesWork work;
    PdvValuesResult result;
};

TEST_F(ColumnValues, ANewInsertListsEveryColumnAndItsValuesReachTheTable)
{
    load(employee_table, PdvCallerMode::Insert);
    open_values("Insert Column Values");
    EXPECT_EQ(GetDlgItemText(dialog, first_name), "emp_id");
    EXPECT_EQ(GetDlgItemText(dialog, first_name + 3 * row_step), "salary");
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSELCOUNT), 4) << "every column is marked";
    type_into(dialog, first_value, "7");
    type_into(dialog, first_value + row_step, "zed");
    // The null button works on the row that has the focus, so the department's value is clicked
    // first.
    ui.click(GetDlgItem(dialog, first_value + 2 * row_step));
    press_button(dialog, null_button);
    // A value of blanks is to count as no value: the row read back at the end has NULL for salary
    // as well.
    type_into(dialog, first_value + 3 * row_step, "   ");
    ui.screenshot("insert_values_dialog", dialog);
    // The focus is in the fourth value, the last, so Down has nowhere to go and must not scroll.
    ui.press(VK_DOWN);
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 4261), SB_CTL), 0) << "four columns: nothing below the last row";
    // Two presses lead from the fourth row over the third to the second.
    ui.press(VK_UP);
    ui.press(VK_UP);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, first_value + row_step)) << "Up goes to the row above";
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, first_value + 2 * row_step)) << "Tab goes to the row below";
    press_button(dialog, IDOK);
    // Stops here if the dialog refused, since there would then be no finished statement to run.
    ASSERT_EQ(result.outcome, PdvValuesOutcome::Accepted) << last_box();
    run_statement();
    EXPECT_EQ(database.rows("select * from employee where emp_id = 7"), std::vector<std::string>{"7|zed|NULL|NULL"});
}

TEST_F(ColumnValues, AValueCannotReachBeyondItsPlace)
{
    // Text with a lone quote is refused. A complete literal is taken as SQL writes it, so
    // 'O''Brien' is stored as O'Brien, and plain text without quotes is stored as typed.
    const struct {
        std::string_view typed;
        std::string_view stored; // empty: refused
    } cases[] = {
        {"x', 'y", ""},
        {"O'Brien", ""},
        {"'O''Brien'", "O'Brien"},
        {"1); delete from employee; --", ""},
        {"a -- b", ""},
        {"plain text", "plain text"},
    };
    for (const auto& c : cases) {
        // Loaded afresh for each case, because an accepted one leaves its values in the statement.
        load(employee_table, PdvCallerMode::Insert);
        open_values("Insert Column Values");
        type_into(dialog, first_value, "8");
        type_into(dialog, first_value + row_step, c.typed);
        press_button(dialog, IDOK);
        // A refusal must keep the dialog open, say why, and leave the statement without values
        // even after Cancel.
        if (c.stored.empty()) {
            EXPECT_TRUE(IsWindow(dialog)) << c.typed;
            EXPECT_NE(last_box().find("cannot be used"), std::string::npos) << c.typed;
            press_button(dialog, IDCANCEL);
            EXPECT_TRUE(statement->insert_values.empty());
            continue;
        }
        ASSERT_EQ(result.outcome, PdvValuesOutcome::Accepted) << c.typed << ": " << last_box();
        run_statement();
        EXPECT_EQ(database.rows("select emp_name from employee where emp_id = 8"),
            std::vector<std::string>{std::string(c.stored)});
        // Frees emp_id 8 for the next case and brings the table back to its five rows for the
        // count below.
        database.run("delete from employee where emp_id = 8");
    }
    // Five rows as at the start: none of the typed text removed or added one.
    EXPECT_EQ(database.rows("select count(*) from employee"), std::vector<std::string>{"5"});
}

TEST_F(ColumnValues, AnInsertTakesItsRowsFromASelect)
{
    // The archive has the employee table's four columns, so a select of three of them leaves one
    // over.
    database.run("create table archive (emp_id integer, emp_name varchar(20), dept_id integer, salary integer)");
    load(R"(KVSELECT(TABLE(NAME="archive" )))", PdvCallerMode::Insert);
    open_values("Insert Column Values");
    // The button closes the dialog with an outcome of its own. There is no earlier select to edit,
    // so edited_nested stays null.
    press_button(dialog, select_button);
    ASSERT_EQ(result.outcome, PdvValuesOutcome::InsertSelect);
    EXPECT_EQ(work.edited_nested, nullptr);

    PdvReadResult select = pdv_read_kvselect(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id"))"
                                             R"( COLUMN(NAME="employee.emp_name") COLUMN(NAME="employee.dept_id")))",
        PdvCallerMode::Select, pdv_database_loader(*session));
    ASSERT_TRUE(select.statement) << select.error;
    // The finished select goes back through `work`, and the next opening takes its columns as the
    // values.
    work.returned_nested = std::move(select.statement);
    open_values("Insert Column Values");
    EXPECT_EQ(GetDlgItemText(dialog, header), "Select Column");
    EXPECT_EQ(GetDlgItemText(dialog, first_value + row_step), "employee.emp_name");
    // The values now come from the select and cannot be typed over.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, first_value)));
    press_button(dialog, IDOK);
    EXPECT_EQ(last_box(), "This insert and select are not compatible.") << "three columns for four";
    // Salary already has a row, so clicking it in the list must change nothing.
    pick(3);
    EXPECT_GE(ui.beeps(), 1) << "a listed column is refused";
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSEL, 3), 1) << "and keeps its mark";
    // The click makes the fourth row the current one, which the button then deletes. That leaves
    // three columns for the three selected.
    ui.click(GetDlgItem(dialog, first_name + 3 * row_step));
    press_button(dialog, 4201);
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSEL, 3), 0) << "deleted, salary loses its mark";
    press_button(dialog, IDOK);
    ASSERT_EQ(result.outcome, PdvValuesOutcome::Accepted) << last_box();
    ASSERT_TRUE(statement->insert_select);
    EXPECT_EQ(statement->insert_values.size(), 3U);
    run_statement();
    // Each of the five employees was copied, and salary, no longer in the insert, was left null.
    EXPECT_EQ(database.rows("select count(*) from archive where salary is null"), std::vector<std::string>{"5"});
}

TEST_F(ColumnValues, AnUpdateSetsAColumnFromItself)
{
    load(employee_table, PdvCallerMode::Update);
    open_values("Update Column Values");
    // Unlike an insert, an update starts with a blank row, and the user picks what to set.
    EXPECT_EQ(GetDlgItemText(dialog, first_name), "");
    pick(3);
    EXPECT_EQ(GetDlgItemText(dialog, first_name), "salary");
    // The first pick named the column, and the second goes into its value as text with a blank
    // behind it.
    pick(3);
    EXPECT_EQ(GetDlgItemText(dialog, first_value), "salary ") << "a click while the row has a column pastes it";
    EXPECT_EQ(SendDlgItemMessage(dialog, pick_list, LB_GETSEL, 3), 1);
    // The button supplies the plus sign and keeps the focus in the value, so typing 1 completes
    // "salary + 1".
    press_button(dialog, 4208);
    ui.type("1");
    ui.screenshot("update_values_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_EQ(result.outcome, PdvValuesOutcome::Accepted) << last_box();
    ASSERT_EQ(statement->set_values.size(), 1U);
    EXPECT_EQ(statement->set_values[0].value, "salary + 1");
    run_statement();
    // The statement has no WHERE clause and raises each employee by one. The first had 1500.
    EXPECT_EQ(database.rows("select salary from employee where emp_id = 1"), std::vector<std::string>{"1501"});
}

} // namespace
} // namespace kv::test
