// Select Procedure and Parameters as their user works them.
#include "dialog_fixture.h"

#include "platform/controls/list_box.h"
#include "support/script_fixture.h"

namespace kv::test {
namespace {

constexpr int procedure_list = 4200;
constexpr int source_box = 4352;
constexpr int first_name = 4354;
constexpr int first_value = 4356;
// Each parameter row takes its control ids four after the row before, so the second value box is
// 4356 + 4 = 4360 and the third is 4364.
constexpr int row_step = 4;

// The dialogs run inside the lambdas given to open(), and result is assigned only when the dialog
// call returns. Until then a test reads the dialog's own controls; after the closing button it
// reads result, declared and the statement.
class ProcedureDialogs : public testing::Test, public DialogFixture {
protected:
    PdvDeclaredStatement declared;
    PdvStepResult result;
};

TEST_F(ProcedureDialogs, ParametersTakeTypedAndPickedValues)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))", PdvCallerMode::DeclareProcedure);
    // The loaded select is emptied, so the one procedure pushed next, with two parameters that
    // have no value yet, is all the dialog has to work on.
    pdv_clear_statement(*statement);
    statement->procedures.push_back({"raise_salary", {{"@amount", ""}, {"@who", ""}}});
    arguments = PdvArgumentList{{"low", DbiArgumentType::Number}};
    HWND dialog = open([&] { result = pdv_parameters_dialog({}, scope); }, "Parameters");
    EXPECT_EQ(GetDlgItemText(dialog, first_name), "@amount");
    // Two parameters fill the first two rows, so the value box of the third, 4356 + 8 = 4364, has
    // to stay hidden.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, first_value + 2 * row_step)));
    // No box is clicked first: the text has to land in the first value, which shows that the
    // dialog opens with the focus there. The trailing blanks are gone from the stored "100" below.
    ui.type("100  ");
    ui.click(GetDlgItem(dialog, first_value + row_step));
    // The argument goes into the value box clicked last, written with its colon in front and a
    // blank behind, so typing can go on after it.
    ui.click(GetDlgItem(dialog, 4216), {10, 6});
    EXPECT_EQ(GetDlgItemText(dialog, first_value + row_step), ":low ");
    ui.screenshot("parameters_dialog", dialog);
    // This is added to the ":low " already in the box. OK then refuses the value with a message
    // and leaves the dialog open, so the same window can be corrected below.
    ui.type("; drop table employee");
    press_button(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_NE(last_box().find("cannot be used"), std::string::npos);
    type_into(dialog, first_value + row_step, "   ");
    press_button(dialog, IDOK);
    ASSERT_TRUE(result.confirmed) << last_box();
    EXPECT_EQ(result.follow_up, PdvFollowUp::ReturnToScript);
    const auto& parameters = statement->procedures.at(0).parameters;
    EXPECT_EQ(parameters.at(0).value, "100");
    EXPECT_EQ(parameters.at(1).value, "") << "blanks give no value";

    dialog = open([&] { result = pdv_parameters_dialog({}, scope); }, "Parameters");
    // Cancel leads back a step to the choice of a procedure, so the one chosen before must not
    // stay in the statement.
    press_button(dialog, IDCANCEL);
    EXPECT_EQ(result.follow_up, PdvFollowUp::SelectProcedure);
    EXPECT_TRUE(statement->procedures.empty()) << "Cancel takes the procedure back";
}

TEST_F(ProcedureDialogs, ADatabaseWithoutProceduresOffersNone)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))", PdvCallerMode::DeclareProcedure);
    const HWND dialog = open([&] { result = pdv_procedure_dialog({}, scope); }, "Select Procedure");
    EXPECT_EQ(SendDlgItemMessage(dialog, procedure_list, LB_GETCOUNT), 0);
    // With nothing in the list there is nothing to confirm, so the test leaves through Cancel.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    press_button(dialog, IDCANCEL);
    EXPECT_FALSE(result.confirmed);
}

TEST_F(ProcedureDialogs, AFetchFromADeclaredProcedureOffersItsColumns)
{
    // The script side connects through the fixture's own session, so the compiler and the dialog
    // work with the same database.
    ScriptFixture app(CmOptions{.connect = [this] { return session.get(); }});
    ASSERT_TRUE(app.compile({
        application(""),
        user_object("u_rows", "nonvisualobject",
            "type variables\nlong low\ndeclare p_raise procedure for raise_salary @amount = :low;\nend variables"),
    })) << app.errors();
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))", PdvCallerMode::FetchProcedure);
    scope.objects = &app.context();
    scope.compiler = &app.compiler();
    // The dialog looks for declarations among the variables of this group, and u_rows declares
    // just p_raise, hence the single line expected in the list.
    scope.variable_group = app.group("u_rows.sru")->index;
    scope.declared = &declared;
    const HWND dialog = open([&] { result = pdv_procedure_dialog({}, scope); }, "Select Declared Procedure");
    ASSERT_EQ(SendDlgItemMessage(dialog, procedure_list, LB_GETCOUNT), 1);
    EXPECT_EQ(list_text(GetDlgItem(dialog, procedure_list), 0), "p_raise");
    EXPECT_FALSE(GetDlgItemText(dialog, source_box).empty());
    ui.screenshot("select_declared_procedure_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(result.confirmed) << last_box();
    EXPECT_EQ(result.follow_up, PdvFollowUp::IntoVariables);
    EXPECT_EQ(declared.name, "p_raise");
    // The loaded employee table has given way to one table named after the declaration, p_raise,
    // and not after the procedure raise_salary behind it.
    ASSERT_EQ(statement->tables.size(), 1U);
    EXPECT_EQ(statement->tables[0]->name, "p_raise");
    EXPECT_EQ(statement->selection.size(), 25U);
}

} // namespace
} // namespace kv::test
