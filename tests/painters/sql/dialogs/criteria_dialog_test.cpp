// The criteria dialog as its user works it, and the statement it leaves.
#include "dialog_fixture.h"

#include "platform/user/keys.h"

namespace kv::test {
namespace {

constexpr int exp1 = 4217;
constexpr int op = 4218;
constexpr int exp2 = 4219;
constexpr int logic = 4220;
constexpr int row_step = 4;

constexpr std::string_view employees
    = R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))";

class CriteriaDialog : public testing::Test, public DialogFixture {
protected:
    HWND open_where(PdvClause clause = PdvClause::Where)
    {
        dialog = open([this, clause] { outcome = pdv_criteria_dialog({}, scope, clause, work); },
            clause == PdvClause::Having ? "Having Criteria" : "Where Criteria");
        return dialog;
    }

    void fill_row(int row, std::string_view first, std::string_view operation, std::string_view second)
    {
        type_into(dialog, exp1 + row * row_step, first);
        choose(dialog, op + row * row_step, operation);
        type_into(dialog, exp2 + row * row_step, second);
    }

    HWND dialog{};
    PdvCriteriaWork work;
    PdvCriteriaOutcome outcome = PdvCriteriaOutcome::Cancelled;
};

TEST_F(CriteriaDialog, ARowTypedInTheGridBecomesTheWhereClause)
{
    load(employees);
    open_where();
    ui.screenshot("criteria_dialog_empty", dialog);
    fill_row(0, "employee.emp_name", "=", "bob");
    choose(dialog, logic, "or");
    fill_row(1, "employee.salary", "<", "1000");
    ui.screenshot("criteria_dialog_two_rows", dialog);
    press_button(dialog, IDOK);
    ASSERT_EQ(outcome, PdvCriteriaOutcome::Accepted) << last_box();
    EXPECT_EQ(sql(), "  SELECT employee.emp_id,   \r\n"
                     "         employee.emp_name  \r\n"
                     "    FROM employee  \r\n"
                     "   WHERE ( employee.emp_name = 'bob' ) OR  \r\n"
                     "         ( employee.salary < 1000 )    \r\n");
    EXPECT_EQ(rows_of(*session, sql()), (std::vector<std::string>{"2|bob", "3|cy"}));
    EXPECT_TRUE(changes.dialogs);
}

} // namespace
} // namespace kv::test
