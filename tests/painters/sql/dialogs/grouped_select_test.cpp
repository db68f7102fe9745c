// A grouped, filtered select with a retrieval argument, built in the clause dialogs by keys and clicks, runs
// on each DBMS; and the computed-column and grouping dialogs on their own.
#include "dbi/kvselect.h"
#include "dialog_fixture.h"

#include "platform/display/keys.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv::test {
namespace {

// Builds computed columns, a filter and a GROUP BY through their dialogs and checks both the
// statement and the rows it returns. The parameterized test chains the dialogs on one statement
// and runs the result on every DBMS in the list; the other tests take one dialog at a time on the
// default database. Dialogs change the shared statement when they are confirmed, so each step
// builds on the one before, while a cancelled dialog must leave it alone.
constexpr int expression_box = 4301;
constexpr int columns_list = 4215;
constexpr int variables_list = 4216;
constexpr int variables_label = 4267;
constexpr int first_group_row = 4307;
constexpr int group_all_box = 4349;
constexpr int insert_button = 4266;
constexpr int delete_button = 4201;

constexpr std::string_view department_ids = R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.dept_id")))";

// Clicks the list's item that shows this text.
void pick(UiDriver& ui, HWND dialog, int id, std::string_view text)
{
    const HWND list = GetDlgItem(dialog, id);
    const auto index = static_cast<int>(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(std::string(text).c_str())));
    ASSERT_GE(index, 0) << text << " is not listed";
    // The item is scrolled into view before its rectangle is read, as an item outside the visible
    // part of the list cannot be clicked.
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index));
    const RECT place = [&] {
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&item));
        return item;
    }();
    ui.click(list, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    ui.settle();
}

// Without an ORDER BY a DBMS may return the groups in any order, so rows are sorted before they
// are compared.
std::vector<std::string> sorted(std::vector<std::string> rows)
{
    std::ranges::sort(rows);
    return rows;
}

// The parameter reaches the base constructor, so the tables are created and filled on the DBMS
// under test.
class GroupedSelect : public testing::TestWithParam<Dbms>, public DialogFixture {
protected:
    GroupedSelect()
        : DialogFixture(GetParam())
    {
    }
};
INSTANTIATE_TEST_SUITE_P(, GroupedSelect, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(GroupedSelect, BuiltInTheDialogsItRunsWithItsArgument)
{
    load(department_ids);

    // A null column asks the dialog to create one; on success the pointer is set to the new
    // column, which is also the last of the selection.
    PdvColumn* current = nullptr;
    PdvComputeResult computed = PdvComputeResult::Nothing;
    HWND dialog = open([&] { computed = pdv_computed_column_dialog({}, scope, current); }, "Create Computed Column");
    ui.type("count(*)");
    ui.screenshot("computed_column_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_EQ(computed, PdvComputeResult::Created) << last_box();
    ASSERT_TRUE(current);
    EXPECT_EQ(statement->selection.back(), current);

    std::optional<PdvArgumentList> given;
    dialog = open([&] { given = pdv_args_dialog({}, nullptr); }, "Specify Retrieval Arguments");
    // The line break confirms the dialog from the keyboard, so no button is pressed before the
    // result is checked.
    ui.type("low\n");
    ui.settle();
    ASSERT_TRUE(given) << last_box();
    // The scope already points to this optional, so the criteria dialog below lists :low.
    arguments = given;

    PdvCriteriaWork work;
    PdvCriteriaOutcome outcome{};
    dialog = open([&] { outcome = pdv_criteria_dialog({}, scope, PdvClause::Where, work); }, "Where Criteria");
    EXPECT_EQ(GetDlgItemText(dialog, variables_label), "Retrieval Arguments:");
    ui.type("employee.salary");
    choose(dialog, 4218, ">");
    // The value field is clicked first because the picked variable goes to the field being edited.
    ui.click(GetDlgItem(dialog, 4219));
    pick(ui, dialog, variables_list, ":low");
    EXPECT_EQ(GetDlgItemText(dialog, 4219), ":low ");
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();

    bool grouped = false;
    dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, group_all_box))) << "the DBMS has no GROUP BY ALL";
    pick(ui, dialog, columns_list, "dept_id");
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "employee.dept_id");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, first_group_row + 1))) << "the next free row";
    ui.screenshot("grouping_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(grouped);

    const std::string text = kvselect();
    // The SQL is made in two ways, from the written KVSELECT text and straight from the statement,
    // and both must give the same rows.
    std::string runtime_sql = DBI_KVTOSQL(text, *session);
    std::string painted_sql = sql();
    for (std::string* sql : {&runtime_sql, &painted_sql}) {
        const std::size_t at = sql->find(":low");
        ASSERT_NE(at, std::string::npos) << *sql;
        // The four characters of :low are replaced by a number, since the text is run without
        // binding an argument.
        sql->replace(at, 4, "1000");
    }
    // Salaries above 1000 leave 1500 and 1800 in department 10, 1200 in 20 and 2000 without a
    // department; 900 is dropped. That makes counts of 2, 1 and 1.
    const std::vector<std::string> expected{"10|2", "20|1", "NULL|1"};
    EXPECT_EQ(sorted(rows_of(*session, painted_sql)), expected) << painted_sql;
    EXPECT_EQ(sorted(rows_of(*session, runtime_sql)), expected) << runtime_sql;
}

class ComputedColumn : public testing::Test, public DialogFixture {};

TEST_F(ComputedColumn, ItIsChangedOrDeletedAndNothingReachesBeyondIt)
{
    load(department_ids);
    PdvColumn* current = nullptr;
    PdvComputeResult result = PdvComputeResult::Nothing;
    // The caption is chosen from the column at the moment of the call, so finding the window also
    // proves that the dialog opened in the right mode.
    const auto open_computed = [&] {
        return open([&] { result = pdv_computed_column_dialog({}, scope, current); },
            current ? "Modify Computed Column" : "Create Computed Column");
    };

    // These texts would end the expression early, hide what follows it, or leave a parenthesis or
    // quote unmatched, and so change the SQL around the column. Each must be refused with the
    // dialog still open and no column made.
    for (const std::string_view hostile :
        {"1; drop table department", "max(salary) -- and more", "(salary", "salary)", "'open", "1 /* comment */"}) {
        const HWND dialog = open_computed();
        ui.type(hostile);
        press_button(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog)) << hostile;
        EXPECT_NE(last_box().find("cannot be used"), std::string::npos) << hostile;
        press_button(dialog, IDCANCEL);
        EXPECT_EQ(result, PdvComputeResult::Nothing);
        EXPECT_TRUE(statement->computed.empty()) << hostile;
    }

    HWND dialog = open_computed();
    pick(ui, dialog, columns_list, "salary");
    // A pick adds a space after the name, so the operator button and the typed 2 give
    // "employee.salary * 2" without further spacing.
    EXPECT_EQ(GetDlgItemText(dialog, expression_box), "employee.salary ");
    press_button(dialog, 4210);
    ui.type("2");
    press_button(dialog, IDOK);
    ASSERT_EQ(result, PdvComputeResult::Created);
    EXPECT_EQ(current->name, "employee.salary * 2");

    dialog = open_computed();
    // The stored name has no trailing space, but the reopened text has one, so the next part can
    // be typed right on.
    EXPECT_EQ(GetDlgItemText(dialog, expression_box), "employee.salary * 2 ");
    ui.type("+ 1");
    press_button(dialog, IDOK);
    EXPECT_EQ(result, PdvComputeResult::Changed);
    EXPECT_EQ(current->name, "employee.salary * 2 + 1");
    // The first employee earns 1500, and 1500 * 2 + 1 is 3001.
    EXPECT_EQ(rows_of(*session, sql()).front(), "10|3001");

    // Emptied, the expression asks for the column to go; the painter deletes it from the list.
    dialog = open_computed();
    ui.press('A', with_control);
    ui.press(VK_DELETE);
    press_button(dialog, IDOK);
    EXPECT_EQ(result, PdvComputeResult::DeleteAsked);
    PdvComputedListChoice choice;
    dialog = open([&] { choice = pdv_computed_columns_dialog({}, scope); }, "Computed Columns");
    // The request to delete has not removed anything yet, so the column is still listed.
    EXPECT_EQ(SendDlgItemMessage(dialog, 4200, LB_GETCOUNT), 1);
    press_button(dialog, 4331);
    EXPECT_TRUE(choice.deleted);
    EXPECT_TRUE(statement->computed.empty());
    // Deleting the column also takes it out of the selection, which is back to dept_id alone.
    EXPECT_EQ(statement->selection.size(), 1U);
}

TEST_F(ComputedColumn, InAViewCancellingItsAliasLeavesTheStatementAsItWas)
{
    load(department_ids, PdvCallerMode::CreateView);
    PdvColumn* current = nullptr;
    PdvComputeResult result = PdvComputeResult::Nothing;
    const HWND dialog =
        open([&] { result = pdv_computed_column_dialog({}, scope, current); }, "Create Computed Column");
    ui.type("sum(salary)");
    press_button(dialog, IDOK);
    // In a view a computed column needs a name, so OK brings up a second dialog before the column
    // is created.
    const HWND alias = ui.find("Alias");
    ASSERT_TRUE(alias);
    // The proposed alias replaces each parenthesis by an underscore, hence the one at the end.
    EXPECT_EQ(GetDlgItemText(alias, 4304), "sum_salary_");
    press_button(alias, IDCANCEL);
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
    EXPECT_TRUE(statement->computed.empty());
    EXPECT_EQ(statement->selection.size(), 1U);
    // The expression is still in the dialog, so OK alone asks for the alias again.
    press_button(dialog, IDOK);
    const HWND again = ui.find("Alias");
    ASSERT_TRUE(again);
    type_into(again, 4304, "total");
    press_button(again, IDOK);
    ASSERT_EQ(result, PdvComputeResult::Created) << last_box();
    EXPECT_EQ(current->alias, "total");
}

class GroupingDialog : public testing::Test, public DialogFixture {};

TEST_F(GroupingDialog, InsertLeavesABlankThatAPickFillsAndCancelKeepsTheList)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.dept_id") COLUMN(NAME="employee.emp_name"))"
         R"( GROUP(NAME="employee.dept_id")))");
    bool grouped = false;
    // The flag must be set before the dialog opens, since it decides whether the GROUP BY ALL box
    // is shown.
    scope.capabilities.group_by_all = true;
    HWND dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, group_all_box)));
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "employee.dept_id");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, first_group_row + 1))) << "the free row after the entries";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, first_group_row + 2)));
    // dept_id already fills the first row, so this pick beeps and adds no second entry.
    pick(ui, dialog, columns_list, "dept_id");
    EXPECT_GE(ui.beeps(), 1) << "a column is listed once";
    // The pick goes to the free row, making the list dept_id, emp_name.
    pick(ui, dialog, columns_list, "emp_name");
    ui.click(GetDlgItem(dialog, first_group_row));
    // Insert opens a blank at the row clicked and moves the rest down: blank, dept_id, emp_name.
    press_button(dialog, insert_button);
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "");
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row + 1), "employee.dept_id");
    // The blank is the current row, so the pick fills it instead of going to the end: salary,
    // dept_id, emp_name.
    pick(ui, dialog, columns_list, "salary");
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "employee.salary");
    ui.click(GetDlgItem(dialog, first_group_row + 2));
    press_button(dialog, delete_button);
    ui.click(GetDlgItem(dialog, group_all_box));
    press_button(dialog, IDCANCEL);
    EXPECT_FALSE(grouped);
    ASSERT_TRUE(statement->group_by);
    // Insertion, deletion and the ticked box were all made on the dialog's own copy, so the
    // statement still groups by dept_id alone.
    EXPECT_EQ(statement->group_by->size(), 1U);

    dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    pick(ui, dialog, columns_list, "emp_name");
    ui.click(GetDlgItem(dialog, group_all_box));
    press_button(dialog, IDOK);
    ASSERT_TRUE(grouped);
    EXPECT_TRUE(statement->group_all);
    EXPECT_NE(kvselect().find(R"(GROUP(NAME="employee.emp_name"))"), std::string::npos) << kvselect();

    dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    // Deleting the first row moves the next one up, so clicking the same row twice removes dept_id
    // and then emp_name.
    for (int left = 2; left > 0; --left) {
        ui.click(GetDlgItem(dialog, first_group_row));
        press_button(dialog, delete_button);
    }
    press_button(dialog, IDOK);
    EXPECT_FALSE(statement->group_by) << "no rows: no GROUP BY";
}

// The rows are not typed into: letters typed there act as the dialog's mnemonics, and one that reaches the
// Columns list only moves its selection. From the keyboard Space picks the column the arrows moved to.
TEST_F(GroupingDialog, TypedLettersPickNothingAndSpacePicksTheColumnMovedTo)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) TABLE(NAME="department" ) COLUMN(NAME="department.dept_name")))");
    bool grouped = false;
    HWND dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    ui.click(GetDlgItem(dialog, first_group_row));
    ui.type("sales.category"); // "c" reaches the Columns list, and its "e" lands on emp_id
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "");
    // OK with no rows is a valid answer: the dialog reports success and the statement gets no
    // GROUP BY.
    press_button(dialog, IDOK);
    ASSERT_TRUE(grouped);
    EXPECT_FALSE(statement->group_by) << kvselect();

    dialog = open([&] { grouped = pdv_grouping_dialog({}, scope); }, "Grouping Columns");
    ui.press('C', with_alt); // the first column framed
    // From emp_id, two steps down pass emp_name and reach dept_id. Both tables have a column of
    // that name, and the qualified text below shows that it is the employee one.
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "") << "moving picks nothing";
    ui.press(VK_SPACE);
    EXPECT_EQ(GetDlgItemText(dialog, first_group_row), "employee.dept_id");
    ui.screenshot("grouping_picked_by_keys", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(grouped);
    EXPECT_NE(kvselect().find(R"(GROUP(NAME="employee.dept_id"))"), std::string::npos) << kvselect();
    ASSERT_TRUE(statement->group_by);
    EXPECT_EQ(statement->group_by->size(), 1U);
}

} // namespace
} // namespace kv::test
