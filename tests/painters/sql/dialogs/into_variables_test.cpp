// Into Variables as its user works it, and the INTO list it gives the statement.
#include "dialog_fixture.h"

#include "platform/user/scroll_bar.h"

namespace kv::test {
namespace {

// Checks how Into Variables pairs the selected columns with variables, both for a singleton select
// and for a fetch. Opening the dialog takes the loaded statement through the scope; typed or
// picked names stay in the dialog's rows until OK accepts them and writes them to the selection.
// With more columns than rows on screen, scrolling decides which column a row's controls stand
// for.
constexpr int first_label = 4338;
constexpr int first_variable = 4339;
// The label and variable of row r have the first ids plus 3 * r, so the fourth row's variable is
// 4339 + 9 = 4348.
constexpr int row_step = 3;
constexpr int scroll_bar = 4261;
constexpr int variables_list = 4216;

class IntoVariables : public testing::Test, public DialogFixture {
protected:
    // The result is filled in when the dialog returns, so tests read it after the window is gone.
    HWND open_into()
    {
        dialog = open([this] { result = pdv_into_variables_dialog({}, scope); }, "Into Variables");
        return dialog;
    }

    HWND dialog{};
    PdvStepResult result;
    PdvDeclaredStatement declared{"c_emp", "DECLARE c_emp CURSOR FOR SELECT * FROM employee;", 6};
};

TEST_F(IntoVariables, ASingletonSelectGetsItsIntoListAndBlanksMeanNone)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))",
        PdvCallerMode::SingletonSelect);
    // Loading overwrites the arguments, so they are set after it.
    arguments = PdvArgumentList{{"who", DbiArgumentType::String}};
    open_into();
    EXPECT_EQ(GetDlgItemText(dialog, first_label), "employee.emp_id");
    // Two columns fill two rows, so the third is hidden and no scrolling is needed.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, first_variable + 2 * row_step)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, scroll_bar)));
    EXPECT_FALSE(GetDlgItem(dialog, 4352)) << "a singleton select has no source";
    // The trailing blanks are dropped when the variable is stored as ":id".
    ui.type(":id   ");
    ui.click(GetDlgItem(dialog, first_variable + row_step));
    ui.type("typed over");
    const HWND list = GetDlgItem(dialog, variables_list);
    ui.click(list, {10, 6});
    // A picked variable replaces the whole text of the field instead of being added to it.
    EXPECT_EQ(GetDlgItemText(dialog, first_variable + row_step), ":who");
    ui.screenshot("into_variables_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(result.confirmed) << last_box();
    EXPECT_EQ(statement->selection[0]->into_variable, ":id");
    EXPECT_EQ(statement->selection[1]->into_variable, ":who");
    EXPECT_NE(sql().find(":id"), std::string::npos) << sql();
}

TEST_F(IntoVariables, AFetchNeedsEveryVariableAndKeepsTheRowsUntilItHasThem)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name"))"
         R"( COLUMN(NAME="employee.dept_id") COLUMN(NAME="employee.salary")))",
        PdvCallerMode::FetchCursor);
    // Two more columns bring the selection to six, while four rows fit on the screen.
    PdvTable& extra = statement->add_table("department");
    for (const char* name : {"dept_id", "dept_name"})
        statement->selection.push_back(&extra.add_column(name));
    scope.declared = &declared;
    open_into();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, scroll_bar)));
    EXPECT_EQ(GetDlgItemText(dialog, 4352), declared.source);
    EXPECT_EQ(GetDlgItemText(dialog, first_label), "emp_id") << "a fetch names its columns bare";
    ui.type(":a");
    SendMessage(dialog, WM_VSCROLL, SB_PAGEDOWN, 0);
    ui.settle();
    // Six columns less four rows leave 2 as the last position.
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, scroll_bar), SB_CTL), 2);
    SendMessage(dialog, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, scroll_bar), SB_CTL), 2) << "the range ends at 2";
    press_button(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(last_box(), "Each selected column requires an into variable.");
    // At position 2 the four rows on screen stand for the third to sixth columns, so these get :v0
    // to :v3.
    for (int row = 0; row < 4; ++row)
        type_into(dialog, first_variable + row * row_step, ":v" + std::to_string(row));
    SendMessage(dialog, WM_VSCROLL, SB_TOP, 0);
    SendMessage(dialog, WM_VSCROLL, SB_LINEUP, 0);
    // Two steps up cover the whole distance from position 2 to 0, so row numbers match column
    // numbers again.
    SendMessage(dialog, WM_VSCROLL, SB_LINEUP, 0);
    ui.settle();
    EXPECT_EQ(GetDlgItemText(dialog, first_variable), ":a") << "the first row kept its text";
    type_into(dialog, first_variable + row_step, ":b");
    // This overwrites the :v0 given to the third column. The refusal must keep the dialog and its
    // rows, so that correcting this one field is enough.
    type_into(dialog, first_variable + 2 * row_step, ":x; delete from employee");
    press_button(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_NE(last_box().find("cannot be used"), std::string::npos);
    type_into(dialog, first_variable + 2 * row_step, ":v0");
    press_button(dialog, IDOK);
    ASSERT_FALSE(IsWindow(dialog)) << last_box();
    EXPECT_EQ(result.follow_up, PdvFollowUp::ReturnToScript);
    std::vector<std::string> variables;
    for (const PdvColumn* column : statement->selection)
        variables.push_back(column->into_variable);
    // The order is that of the selection, which shows that texts typed at different scroll
    // positions reached the right columns.
    EXPECT_EQ(variables, (std::vector<std::string>{":a", ":b", ":v0", ":v1", ":v2", ":v3"}));

    open_into();
    press_button(dialog, IDCANCEL);
    // Cancelling a fetch leads back to the choice of cursor, not straight to the script.
    EXPECT_EQ(result.follow_up, PdvFollowUp::SelectCursor);
}

} // namespace
} // namespace kv::test
