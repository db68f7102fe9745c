// Table aliases for copies of one table, column aliases of a view's select list, and the dialogs that name them.
#include "dialog_fixture.h"

namespace kv::test {
namespace {

// Adds and removes copies of a table in a statement and checks the letters their aliases carry,
// then gives two columns of a view the same natural name and edits their aliases in the dialog.
// load supplies the statement, and `scope` tells the alias functions on whose behalf they work, so
// a test changes scope.mode to change the rule. Results are read from the statement itself,
// through names_of or a column's alias.
constexpr int first_alias = 4320;
// Control ids of neighbouring rows lie three apart: the alias of the second row is 4320 + 3 =
// 4323. The column's own name stands one id before its alias, 4319 for the first row.
constexpr int row_step = 3;

class Aliases : public testing::Test, public DialogFixture {};

// Once a table is aliased its `name` is the alias and table_name the real name, so a copy reads
// "employee_a=employee" and a table without an alias just "employee".
std::vector<std::string> names_of(const PdvStatementGraph& statement)
{
    std::vector<std::string> names;
    for (const auto& table : statement.tables)
        names.push_back(table->name + (table->aliased() ? "=" + table->table_name : ""));
    return names;
}

TEST_F(Aliases, CopiesOfATableAreLetteredAndRelettered)
{
    load(R"(KVSELECT(TABLE(NAME="employee" )))");
    scope.mode = PdvCallerMode::Select;
    const auto place = [&](std::string name) {
        // The statement's list holds owning pointers, so the address handed back stays good when
        // later tables are added.
        PdvTable& table = statement->add_table(std::move(name));
        EXPECT_TRUE(pdv_table_alias_add(table, scope));
        return &table;
    };
    // The alias goes first, while the table still exists and is part of the statement. After the
    // erase the pointer must not be used again.
    const auto remove = [&](PdvTable* table) {
        pdv_table_alias_remove(*table, scope);
        std::erase_if(statement->tables, [&](const auto& owned) { return owned.get() == table; });
    };
    PdvTable* first = statement->tables.front().get();
    // The second copy changes the first one too: the table that load read as plain "employee"
    // becomes employee_a.
    PdvTable* second = place("employee");
    EXPECT_EQ(names_of(*statement), (std::vector<std::string>{"employee_a=employee", "employee_b=employee"}));
    place("dbo.department");
    PdvTable* fourth = place("employee");
    // Letters count copies of the same table, so the department placed in between takes none and
    // the third employee is c, not d.
    EXPECT_EQ(names_of(*statement).back(), "employee_c=employee");
    remove(second);
    // The gap is closed: with b gone, the copy that was c moves up to b.
    EXPECT_EQ(names_of(*statement),
        (std::vector<std::string>{"employee_a=employee", "dbo.department", "employee_b=employee"}));
    remove(fourth);
    EXPECT_EQ(names_of(*statement).front(), "employee") << "the last copy gets its own name back";
    EXPECT_FALSE(first->aliased());
    // The department placed earlier is still in the statement, which makes this one its second
    // copy.
    place("dbo.department");
    EXPECT_EQ(names_of(*statement).back(), "department_b=dbo.department") << "the owner is left out";

    scope.mode = PdvCallerMode::Insert;
    PdvTable& inserted = statement->add_table("employee");
    // True here means that nothing went wrong, not that an alias was given, as the next check
    // shows.
    EXPECT_TRUE(pdv_table_alias_add(inserted, scope));
    EXPECT_FALSE(inserted.aliased()) << "an INSERT names its table once";
}

TEST_F(Aliases, AViewsColumnsGetDistinctAliasesAndTheDialogKeepsThemSo)
{
    load(R"(KVSELECT(TABLE(NAME="employee" ) TABLE(NAME="department" ) COLUMN(NAME="employee.dept_id")))",
        PdvCallerMode::CreateView);
    PdvColumn& own = *statement->selection.front();
    // The order decides who keeps the plain name: the first column asked for gets dept_id, and the
    // second, finding it taken, gets dept_id_a.
    ASSERT_TRUE(pdv_column_alias_default({}, scope, own));
    PdvColumn& other = *statement->find_table("department")->find_column("dept_id");
    // The selection holds plain pointers to columns that belong to their tables, so `other` is the
    // very column the dialog edits.
    statement->selection.push_back(&other);
    ASSERT_TRUE(pdv_column_alias_default({}, scope, other));
    EXPECT_EQ(own.alias, "dept_id");
    EXPECT_EQ(other.alias, "dept_id_a");
    // Leading blanks are dropped and each parenthesis becomes an underscore.
    EXPECT_EQ(pdv_proposed_alias("  sum(salary)"), "sum_salary_");

    bool confirmed = false;
    HWND dialog = open([&] { confirmed = pdv_column_aliases_dialog({}, scope); }, "Modify Column Aliases ");
    EXPECT_EQ(GetDlgItemText(dialog, first_alias - 1), "employee.dept_id");
    EXPECT_EQ(GetDlgItemText(dialog, first_alias + row_step), "dept_id_a");
    type_into(dialog, first_alias + row_step, "dept_id");
    // Counted before Cancel, so that a box shown on the way out would raise the number.
    const std::size_t boxes = ui.boxes().size();
    press_button(dialog, IDCANCEL);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(ui.boxes().size(), boxes) << "Cancel says nothing of the duplicate";
    EXPECT_EQ(other.alias, "dept_id_a");

    dialog = open([&] { confirmed = pdv_column_aliases_dialog({}, scope); }, "Modify Column Aliases ");
    // The refusals leave the dialog open, so three attempts run in one opening: a duplicate, a
    // name with a quote, and at last a name that is accepted.
    type_into(dialog, first_alias + row_step, "dept_id");
    press_button(dialog, IDOK);
    EXPECT_EQ(last_box(), "This alias already exists, try again.");
    type_into(dialog, first_alias + row_step, "a'b");
    press_button(dialog, IDOK);
    EXPECT_EQ(last_box(), "Invalid characters in name, try again.");
    type_into(dialog, first_alias + row_step, "department_id");
    ui.screenshot("column_aliases_dialog", dialog);
    press_button(dialog, IDOK);
    ASSERT_TRUE(confirmed) << last_box();
    EXPECT_EQ(other.alias, "department_id");
}

} // namespace
} // namespace kv::test
