// The criteria dialog as its user works it, and the statement it leaves.
#include "dialog_fixture.h"

#include "frame/context.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"

#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

namespace kv::test {
namespace {

// Enters criteria row by row in the dialog, then checks the clause it writes, the SQL made from it
// and the rows that SQL returns. open_where starts the dialog for a clause, fill_row enters one
// criterion, and `outcome` tells how it closed. For a nested select the dialog closes early and
// keeps its rows in `work`; the test puts the finished select there, as the painter would, and
// opens it again. A test that opens it several times therefore shares `statement` and `work`
// between the openings.
constexpr int exp1 = 4217;
constexpr int op = 4218;
constexpr int exp2 = 4219;
constexpr int logic = 4220;
// Each row has four controls with consecutive ids: the second row starts at 4221, and the fourth
// row's logical operator is 4220 + 12 = 4232.
constexpr int row_step = 4;

constexpr std::string_view employees =
    R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))";

class CriteriaDialog : public testing::Test, public DialogFixture {
protected:
    // Where and Having share one dialog and differ in caption, so the caption to wait for depends
    // on the clause.
    HWND open_where(PdvClause clause = PdvClause::Where)
    {
        dialog = open([this, clause] { outcome = pdv_criteria_dialog({}, scope, clause, work); },
            clause == PdvClause::Having ? "Having Criteria" : "Where Criteria");
        return dialog;
    }

    // `row` is a place on the screen from 0 to 3, not the number of the criterion. After the grid
    // has scrolled, the same place belongs to another criterion.
    void fill_row(int row, std::string_view first, std::string_view operation, std::string_view second)
    {
        type_into(dialog, exp1 + row * row_step, first);
        choose(dialog, op + row * row_step, operation);
        type_into(dialog, exp2 + row * row_step, second);
    }

    HWND dialog{};
    // Outlives each dialog: this is where unfinished rows wait while a nested select is being
    // painted.
    PdvCriteriaWork work;
    // Holds the last dialog's answer, and changes when that dialog returns, not while it is open.
    PdvCriteriaOutcome outcome = PdvCriteriaOutcome::Cancelled;
};

TEST_F(CriteriaDialog, ARowTypedInTheGridBecomesTheWhereClause)
{
    load(employees);
    open_where();
    ui.screenshot("criteria_dialog_empty", dialog);
    // Every operator fits its box beside the arrow, as the choice shows and in the list.
    const HWND operators = GetDlgItem(dialog, op);
    // The text has to fit in what the arrow leaves, with four pixels to spare: in a box 100 wide
    // with an arrow of 16 it must be narrower than 80.
    const RECT box = GetClientRect(operators);
    const HDC dc = GetDC(operators);
    // A fresh device context has a default font, so the box's own is selected first or the widths
    // would be wrong.
    const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(operators, WM_GETFONT))});
    for (const std::string_view text : pdv_operator_texts)
        EXPECT_LT(GetTextExtent(dc, text).cx, box.right - GetSystemMetrics(SM_CXVSCROLL) - 4) << text;
    // The earlier font goes back before the context is released.
    SelectObject(dc, old);
    ReleaseDC(operators, dc);
    fill_row(0, "employee.emp_name", "=", "bob");
    // The operator that joins two rows belongs to the first of them.
    choose(dialog, logic, "or");
    fill_row(1, "employee.salary", "<", "1000");
    ui.screenshot("criteria_dialog_two_rows", dialog);
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    // The dialog put quotes around bob, which is compared with a text column, and left the number
    // 1000 as typed.
    EXPECT_EQ(sql(),
        "  SELECT employee.emp_id,   \r\n"
        "         employee.emp_name  \r\n"
        "    FROM employee  \r\n"
        "   WHERE ( employee.emp_name = 'bob' ) OR  \r\n"
        "         ( employee.salary < 1000 )    \r\n");
    EXPECT_EQ(rows_of(*session, sql()), (std::vector<std::string>{"2|bob", "3|cy"}));
    EXPECT_TRUE(changes.dialogs);
}

// Each typed value either reaches the database as the literal the user meant, or is refused with a message.
TEST_F(CriteriaDialog, NoTypedTextReachesBeyondItsPlace)
{
    // Quotes are judged by pairs. O'Brien has a lone one and is refused, a'b'c has two and becomes
    // one literal with both doubled, and a complete literal stays as it is. For numbers, comments,
    // semicolons and parentheses that do not balance are refused, while (1000 + 500) is taken.
    const struct {
        std::string_view first;
        std::string_view operation;
        std::string_view second;
        std::string_view written; // empty: refused
        // What the finished query returns. Empty for a refused case, which is not run, and for a
        // literal that matches no name.
        std::vector<std::string> rows;
    } cases[] = {
        {"employee.emp_name", "=", "O'Brien", "", {}},
        {"employee.emp_name", "=", "'O''Brien'", "'O''Brien'", {"5|O'Brien"}},
        {"employee.emp_name", "=", "a'b'c", "'a''b''c'", {}},
        {"employee.emp_name", "=", "one; two", "'one; two'", {}},
        {"employee.emp_name", "=", "x'; delete from department; --", "", {}},
        {"employee.emp_name", "=", "bob' or 'x", "'bob'' or ''x'", {}},
        {"employee.emp_name", "is", "null", "null", {}},
        {"employee.emp_name", "between", "'a' and 'c'", "'a' and 'c'", {"1|ann", "2|bob"}},
        {"employee.emp_name", "not between", "'a' and 'x'", "'a' and 'x'", {"5|O'Brien"}},
        {"employee.emp_name", "like", "%o%", "%o%", {}},
        {"employee.emp_name", "like", "'%o%'", "'%o%'", {"2|bob", "5|O'Brien"}},
        {"employee.salary", "=", "1; drop table department", "", {}},
        {"employee.salary", "=", "1 -- and the rest", "", {}},
        {"employee.salary", "=", "1 /* and the rest */", "", {}},
        {"employee.salary", ">", "(1000", "", {}},
        {"employee.salary", ">", "1000) or (1 = 1", "", {}},
        {"employee.salary", ">", "(1000 + 500)", "(1000 + 500)", {"2|bob", "4|di"}},
        {"(employee.salary", ">", "1000", "", {}},
    };
    load(employees);
    for (const auto& c : cases) {
        // The cases share one loaded statement, so each must find its clause empty.
        open_where();
        fill_row(0, c.first, c.operation, c.second);
        press_button(dialog, IDOK);
        // A refusal is checked in three steps: the window stays, the message says so, and after
        // Cancel the clause is still empty.
        if (c.written.empty()) {
            EXPECT_TRUE(IsWindow(dialog)) << c.second << " is taken";
            EXPECT_NE(last_box().find("cannot be used"), std::string::npos) << c.second;
            press_button(dialog, IDCANCEL);
            EXPECT_EQ(outcome, PdvCriteriaOutcome::Cancelled);
            EXPECT_TRUE(statement->where.empty());
            continue;
        }
        ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << c.second << ": " << last_box();
        ASSERT_EQ(statement->where.size(), 1U);
        EXPECT_EQ(statement->where.front()->exp2, c.written);
        // A pattern after "like" is written as typed, here without quotes, so this case is judged
        // by its text and not run.
        if (c.written != "%o%")
            EXPECT_EQ(rows_of(*session, sql()), c.rows) << sql();
        // Asked after each accepted case: the text that was quoted stayed text, and both
        // departments are still there.
        EXPECT_EQ(database.rows("select count(*) from department"), std::vector<std::string>{"2"});
        // An accepted criterion would otherwise show up in the next case's dialog.
        statement->where.clear();
    }
}

TEST_F(CriteriaDialog, SixCriteriaWithANestedSelectSurviveReopening)
{
    load(employees);
    open_where();
    fill_row(0, "employee.salary", ">", "1000");
    choose(dialog, logic, "and");
    // The row is filled by hand here, because its right side is to come from the nested select.
    ui.click(GetDlgItem(dialog, exp1 + row_step));
    ui.type("employee.dept_id");
    choose(dialog, op + row_step, "in");
    // The select button works on the row that has the focus, which is why saved_row is 1
    // afterwards.
    ui.click(GetDlgItem(dialog, exp2 + row_step));
    press_button(dialog, 4236);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::NestedSelect);
    EXPECT_EQ(work.saved_row, 1);
    // Null because this row had no nested select to start from.
    EXPECT_EQ(work.edited_nested, nullptr);
    EXPECT_TRUE(statement->where.empty()) << "nothing is written while the nested select is painted";

    // The child painter hands back its statement, and the painter shows the dialog again.
    PdvReadResult nested =
        pdv_read_kvselect(R"(KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_id")"
                          R"() WHERE(    EXP1 ="department.dept_name"   OP ="="    EXP2 ="'sales'" ) ) )",
            PdvCallerMode::NestedSelect, pdv_database_loader(*session));
    ASSERT_TRUE(nested.statement) << nested.error;
    // Ownership moves to `work`, where the next opening finds the select and puts it in the saved
    // row.
    work.returned_nested = std::move(nested.statement);
    open_where();
    EXPECT_EQ(GetDlgItemText(dialog, exp1 + row_step), "employee.dept_id");
    // SQL made for a statement runs over several lines, but the box has one, so the line breaks
    // must be gone.
    const std::string nested_sql = GetDlgItemText(dialog, exp2 + row_step);
    EXPECT_EQ(nested_sql.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(nested_sql.find("department.dept_name = 'sales'"), std::string::npos) << nested_sql;
    // The text only displays the nested select and cannot be edited here.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, exp2 + row_step)));

    choose(dialog, logic + row_step, "and");
    fill_row(2, "employee.emp_name", "<>", "cy");
    choose(dialog, logic + 2 * row_step, "and");
    fill_row(3, "employee.emp_id", "<", "9");
    // Going to the last row's logical operator scrolls the grid up by one, to a blank fourth row.
    ui.click(GetDlgItem(dialog, logic + 3 * row_step));
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 4261), SB_CTL), 1);
    EXPECT_EQ(GetDlgItemText(dialog, exp1 + 2 * row_step), "employee.emp_id");
    EXPECT_EQ(GetDlgItemText(dialog, exp1 + 3 * row_step), "");
    // After scrolling, the third place shows the fourth criterion, so this sets the operator
    // between the fourth and the fifth.
    choose(dialog, logic + 2 * row_step, "and");
    fill_row(3, "employee.emp_id", ">", "0");
    // The same step again: the grid scrolls by one more, and the fourth place is free for the
    // sixth criterion.
    ui.click(GetDlgItem(dialog, logic + 3 * row_step));
    choose(dialog, logic + 2 * row_step, "or");
    fill_row(3, "employee.emp_name", "=", "ed");
    ui.screenshot("criteria_dialog_six_rows", dialog);
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    ASSERT_EQ(statement->where.size(), 6U);
    ASSERT_TRUE(statement->where[1]->nested);
    // The rows have gone into the statement, so `work` no longer holds an unfinished grid.
    EXPECT_FALSE(work.active);
    const std::string written = sql();
    // AND binds before OR, so the first five criteria stand together and leave ann and bob. The
    // sixth, for a name of ed, adds nobody.
    const std::vector<std::string> expected{"1|ann", "2|bob"};
    EXPECT_EQ(rows_of(*session, written), expected) << written;

    // Saved and read back, the clause comes back row for row, and the dialog shows it again.
    const std::string saved = kvselect();
    load(saved);
    EXPECT_EQ(sql(), written);
    EXPECT_EQ(kvselect(), saved);
    open_where();
    // Expressions read back from the saved form are shown with a blank behind them.
    EXPECT_EQ(GetDlgItemText(dialog, exp1), "employee.salary ");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, exp2 + row_step)));
    // Six rows with four showing need two steps to reach the end. The third must leave the grid
    // where it is.
    for (int step = 0; step < 3; ++step)
        SendMessage(dialog, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, 0));
    ui.settle();
    EXPECT_EQ(GetDlgItemText(dialog, exp1 + 3 * row_step), "employee.emp_name ") << "the last row shows";
    EXPECT_EQ(GetDlgItemText(dialog, exp2 + 3 * row_step), "'ed' ");
    // The blanks shown behind the texts must not find their way into the SQL.
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    EXPECT_EQ(sql(), written) << "confirming unchanged rows changes nothing";
    EXPECT_EQ(rows_of(*session, sql()), expected);
}

TEST_F(CriteriaDialog, HavingKeepsItsNestedSelectInParenthesesAndIsNullUnquoted)
{
    // The delimiter x is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string.
    load(R"x(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.dept_id") COMPUTE(NAME="count(*)"))x"
         R"( GROUP(NAME="employee.dept_id")))");
    open_where(PdvClause::Having);
    EXPECT_NE(SendDlgItemMessage(dialog, 4234, CB_GETCOUNT), 0);
    // The x merely fills the box: the nested select takes its place when it comes back.
    fill_row(0, "max(employee.salary)", ">", "x");
    ui.click(GetDlgItem(dialog, exp2));
    // The button is pressed with the focus in the right side of the first row, so the select
    // belongs there.
    press_button(dialog, 4236);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::NestedSelect);
    PdvReadResult nested =
        pdv_read_kvselect(R"x(KVSELECT(TABLE(NAME="employee" ) COMPUTE(NAME="avg(employee.salary)")))x",
            PdvCallerMode::NestedSelect, pdv_database_loader(*session));
    ASSERT_TRUE(nested.statement) << nested.error;
    work.returned_nested = std::move(nested.statement);
    open_where(PdvClause::Having);
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    // The groups whose highest salary exceeds the average are the one without a department, with
    // one employee, and department 10 with two.
    EXPECT_EQ(rows_of(*session, sql()), (std::vector<std::string>{"NULL|1", "10|2"})) << sql();
    // Saved and loaded again, the clause must still run and return the same groups.
    load(kvselect());
    EXPECT_EQ(rows_of(*session, sql()), (std::vector<std::string>{"NULL|1", "10|2"})) << sql();

    load(employees);
    open_where();
    fill_row(0, "employee.emp_name", "is not", "null");
    press_button(dialog, IDOK);
    // After "is not" the word null has to stay bare, as in quotes it would be a text.
    EXPECT_EQ(statement->where.at(0)->exp2, "null");
    EXPECT_EQ(rows_of(*session, sql()).size(), 5U);
}

TEST_F(CriteriaDialog, AutoquoteSetToZeroInTheProfileQuotesNothing)
{
    // Written before the context is made and the dialog opened, so that the setting is there
    // whichever of them reads it.
    write_file(environment_profile_path(), "[database]\nAutoquote=0\n");
    SysPainterContext context;
    scope.context = &context;
    load(employees);
    open_where();
    fill_row(0, "employee.emp_name", "=", "'bob'");
    choose(dialog, logic, "or");
    // A column name on the right side has to stay a column. This condition holds for each employee
    // with a name.
    fill_row(1, "employee.emp_name", "=", "employee.emp_name");
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    EXPECT_EQ(statement->where.at(0)->exp2, "'bob'");
    EXPECT_EQ(statement->where.at(1)->exp2, "employee.emp_name");
    // Opened again on the clause just written, whose first right side is now typed over.
    open_where();
    type_into(dialog, exp2, "bob");
    press_button(dialog, IDOK);
    // With quoting on, the same input for this column is written as 'bob', as the first test
    // shows.
    EXPECT_EQ(statement->where.at(0)->exp2, "bob") << "a plain value stays as typed";
}

TEST_F(CriteriaDialog, AnUpdateOfOneTableNamesItsColumnsBare)
{
    load(R"(KVSELECT(TABLE(NAME="employee" )))", PdvCallerMode::Update);
    open_where();
    // With a single table the names need no qualifier.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 4214)));
    const HWND columns = GetDlgItem(dialog, 4215);
    RECT place{};
    // Index 3 is salary, counted from 0. The rectangle says where to click.
    SendMessage(columns, LB_GETITEMRECT, 3, to_lparam(&place));
    // The column is pasted where the focus is, so the left side is clicked first.
    ui.click(GetDlgItem(dialog, exp1));
    ui.click(columns, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    EXPECT_EQ(GetDlgItemText(dialog, exp1), "salary ");
    // The list serves for pasting, so a click must not leave an entry selected; -1 means none is.
    EXPECT_EQ(SendMessage(columns, LB_GETCURSEL), -1) << "the list is left as it was";
    press_button(dialog, IDCANCEL);
}

} // namespace
} // namespace kv::test
