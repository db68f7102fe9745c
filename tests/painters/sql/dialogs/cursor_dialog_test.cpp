// Select Declared Cursor on the cursors of compiled objects, and the statement it builds.
#include "dialog_fixture.h"

#include "objmgr/group_table.h"
#include "platform/controls/list_box.h"
#include "support/script_fixture.h"

namespace kv::test {
namespace {

// Checks that the dialog lists the cursors of compiled objects and rebuilds the painter's
// statement from the one chosen. A test first loads a statement, then compiles an application and
// a user object whose cursors and variables the scope points to, and only then opens the dialog.
// The dialog works on that shared scope, so a test can take the compiler away or give it back
// while the window is up. The outcome is read from the result, the declaration and the statement
// once the dialog has closed.
constexpr int cursor_list = 4200;
constexpr int source_box = 4352;

class CursorDialog : public testing::Test, public DialogFixture {
protected:
    // The callback hands out the session of the DialogFixture base. Bases are constructed before
    // members and destroyed after them, so the session outlives app.
    CursorDialog()
        : app(CmOptions{.connect = [this] { return session.get(); }})
    {
    }

    // The given text goes into the shared section of u_rows, after the fixed instance variable low
    // and cursor c_emp; c_dept and key are always there as globals of the application. A test thus
    // makes a duplicate by passing a name that is already declared elsewhere.
    void compile(std::string_view shared_cursors)
    {
        ASSERT_TRUE(app.compile({
            application("", "long key\ndeclare c_dept cursor for select dept_id from department;"),
            user_object("u_rows", "nonvisualobject",
                std::string("type variables\nlong low\ndeclare c_emp cursor for select emp_id, emp_name from employee"
                            " where salary > :low;\nend variables\nshared variables\n")
                    .append(shared_cursors)
                    .append("end variables")),
        })) << app.errors();
        scope.objects = &app.context();
        scope.compiler = &app.compiler();
        // Names are looked up from the user object's group, so its own variables and cursors count
        // as well as the application's.
        scope.variable_group = app.group("u_rows.sru")->index;
        scope.declared = &declared;
    }

    // The result is assigned when the dialog returns, so it means nothing while the window is
    // still open.
    HWND open_cursors()
    {
        dialog = open([this] { result = pdv_cursor_dialog({}, scope); }, "Select Declared Cursor");
        return dialog;
    }

    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        const HWND list = GetDlgItem(dialog, cursor_list);
        for (int index = 0; index < SendMessage(list, LB_GETCOUNT); ++index)
            names.push_back(list_text(list, index));
        return names;
    }

    // A real click is used because LB_SETCURSEL would select the item without notifying the
    // dialog, and the source box would not follow. This overload hides the fixture's choose for
    // drop-down lists.
    void choose(std::string_view name)
    {
        const HWND list = GetDlgItem(dialog, cursor_list);
        const auto index = static_cast<int>(
            SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(std::string(name).c_str())));
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&place));
        ui.click(list, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    }

    ScriptFixture app;
    PdvDeclaredStatement declared;
    HWND dialog{};
    PdvStepResult result;
};

TEST_F(CursorDialog, AFetchGetsTheCursorsTableAndItsColumns)
{
    // The statement starts on department, so finding employee afterwards shows that the table was
    // replaced.
    load(R"(KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_name")))", PdvCallerMode::FetchCursor);
    // c_dept now exists both as a global and as a shared cursor.
    compile("declare c_dept cursor for select dept_id from department;\n");
    open_cursors();
    EXPECT_EQ(listed(), (std::vector<std::string>{"c_dept", "c_emp"})) << "a cursor declared twice is listed once";
    choose("c_emp");
    EXPECT_NE(GetDlgItemText(dialog, source_box).find("from employee"), std::string::npos)
        << GetDlgItemText(dialog, source_box);
    ui.screenshot("select_cursor_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(result.confirmed) << last_box();
    EXPECT_EQ(result.follow_up, PdvFollowUp::IntoVariables);
    EXPECT_EQ(declared.name, "c_emp");
    EXPECT_EQ(result.name, "c_emp");
    ASSERT_EQ(statement->tables.size(), 1U);
    EXPECT_EQ(statement->tables[0]->name, "employee");
    // A declaration that reports no columns offers 25, as the profile does when it says nothing.
    ASSERT_EQ(statement->selection.size(), 25U);
    EXPECT_EQ(statement->selection.front()->name, "Column1");
    EXPECT_EQ(statement->selection.back()->name, "Column25");
    EXPECT_EQ(statement->selection.back()->table, statement->tables[0].get());
}

TEST_F(CursorDialog, WithoutADeclarationNothingIsBuiltFromTheLastOne)
{
    load(R"(KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_name")))", PdvCallerMode::DeleteCursor);
    // With no shared cursors, c_dept comes from the application alone.
    compile("");
    scope.declared = nullptr; // the dialog keeps the declaration itself
    open_cursors();
    choose("c_emp");
    EXPECT_NE(GetDlgItemText(dialog, source_box), "");
    // The compiler can no longer describe the cursors, as when the object was changed but not saved.
    scope.compiler = nullptr;
    // The source of c_emp must vanish here, or OK would act on a declaration that belongs to
    // another cursor.
    choose("c_dept");
    EXPECT_EQ(GetDlgItemText(dialog, source_box), "");
    press_button(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(last_box(), "Window/menu must be saved before cursor command\n can be painted for selected cursor.");
    EXPECT_EQ(statement->tables.at(0)->name, "department") << "the statement is untouched";
    scope.compiler = &app.compiler();
    // The cursor is chosen again so that its declaration is fetched with the compiler back in
    // place.
    choose("c_dept");
    press_button(dialog, IDOK);
    ASSERT_TRUE(result.confirmed) << last_box();
    EXPECT_EQ(result.follow_up, PdvFollowUp::ReturnToScript);
    EXPECT_EQ(result.name, "c_dept");
    EXPECT_EQ(statement->tables.at(0)->name, "department");
    // The table is called department before and after, so it is the emptied selection, which held
    // dept_name, that shows the rebuild.
    EXPECT_TRUE(statement->selection.empty());
}

TEST_F(CursorDialog, ThePickersListTheScriptsVariablesOnce)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))", PdvCallerMode::DeclareCursor);
    // low repeats the instance variable and key repeats the application's global, while who is
    // declared once.
    compile("long low\nstring who\nlong key\n");
    PdvCriteriaWork work;
    const HWND dialog = open([&] { pdv_criteria_dialog({}, scope, PdvClause::Where, work); }, "Where Criteria");
    EXPECT_EQ(GetDlgItemText(dialog, 4267), "Program Variables:");
    std::vector<std::string> names;
    const HWND list = GetDlgItem(dialog, 4216);
    for (int index = 0; index < SendMessage(list, LB_GETCOUNT); ++index)
        names.push_back(list_text(list, index));
    EXPECT_EQ(std::ranges::count(names, ":low"), 1) << "a shared and an instance variable of one name show once";
    EXPECT_EQ(std::ranges::count(names, ":who"), 1);
    EXPECT_EQ(std::ranges::count(names, ":key"), 1) << "the application's globals";
    EXPECT_EQ(std::ranges::count(names, ":sqlca"), 0) << "a global of a class is not offered";
    EXPECT_EQ(
        std::ranges::count_if(names, [](const std::string& name) { return name.find('\x01') != std::string::npos; }), 0)
        << "declared cursors are no variables";
    ui.screenshot("criteria_dialog_variables", dialog);
    // The dialog's lambda refers to locals of this test, so it has to end before they go out of
    // scope.
    press_button(dialog, IDCANCEL);
}

} // namespace
} // namespace kv::test
