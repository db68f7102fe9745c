// Union members: listed, deleted, copied into the painter that paints one, and checked against the main statement.
#include "dialog_fixture.h"
#include "platform/controls/list_box.h"

namespace kv::test {
namespace {

constexpr int member_list = 4200;
constexpr int delete_button = 4201;

// A main select followed by three members, each selecting a different column, so the text written
// after a deletion tells which member has gone. Only the second reads department.
constexpr std::string_view three_members =
    R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))"
    R"( UNION (KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.dept_id"))))"
    R"( UNION (KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_id"))))"
    R"( UNION (KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.salary"))))";

// Both helpers work on the dialog opened last. The choice is assigned when the dialog call
// returns, so it can be read only after a button or a double click has closed the dialog.
class Unions : public testing::Test, public DialogFixture {
protected:
    HWND open_unions()
    {
        dialog = open([this] { choice = pdv_union_dialog({}, scope); }, "Select Union");
        return dialog;
    }

    // Reads the lines as they stand in the list box, so a test sees the numbering shown to the
    // user and not the one in the statement.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> texts;
        const HWND list = GetDlgItem(dialog, member_list);
        for (int index = 0; index < SendMessage(list, LB_GETCOUNT); ++index)
            texts.push_back(list_text(list, index));
        return texts;
    }

    HWND dialog{};
    PdvUnionChoice choice;
};

TEST_F(Unions, DeletingTheSecondOfThreeRenumbersTheRest)
{
    load(three_members);
    open_unions();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Union 1", "Union 2", "Union 3"}));
    ui.screenshot("select_union_dialog", dialog);
    // The click falls on the second line, as the name in the question below confirms.
    ui.click(GetDlgItem(dialog, member_list), {20, 24});
    // The answer has to be set before the button is pressed, because the question comes up while
    // the press is being handled.
    ui.answer_box(IDNO);
    press_button(dialog, delete_button);
    EXPECT_EQ(ui.boxes().back().text, "About to delete Union 2, are you sure?");
    EXPECT_TRUE(IsWindow(dialog)) << "No keeps the dialog";
    ui.answer_box(IDYES);
    press_button(dialog, delete_button);
    EXPECT_TRUE(choice.deleted);
    ASSERT_EQ(statement->unions->size(), 2U);
    // The text department.dept_id occurs only in the second member, so its absence, with
    // employee.salary still there, shows that the right one was taken out.
    EXPECT_EQ(kvselect().find("department.dept_id"), std::string::npos);
    EXPECT_NE(kvselect().find("employee.salary"), std::string::npos) << "the third is now the second";

    open_unions();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Union 1", "Union 2"}));
    ui.double_click(GetDlgItem(dialog, member_list), {20, 24});
    ui.settle();
    // The member number counts from 1, like the names in the list: the second line gives 2.
    EXPECT_EQ(choice.member, 2) << "a double click modifies";

    // A fresh statement with a single member. No line is clicked before Delete, so the dialog has
    // to open with one marked. Afterwards the list of unions itself is gone and not just empty, so
    // testing the pointer is enough to tell whether a statement has unions.
    load(R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))"
         R"( UNION (KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.salary"))))");
    open_unions();
    ui.answer_box(IDYES);
    press_button(dialog, delete_button);
    EXPECT_FALSE(statement->unions) << "the last member takes the list with it";
}

TEST_F(Unions, AMemberIsCopiedWholeIntoItsPainter)
{
    // The member has an alias, a hold lock, a computed column, a nested select in its criterion
    // and a grouping by all, so a part lost in copying shows up in the comparison.
    constexpr std::string_view member_text =
        R"x(KVSELECT(TABLE(NAME="employee" ALIAS="e"  HOLDLOCK=yes ) COLUMN(NAME="e.dept_id") COMPUTE(NAME="count(*)"))x"
        R"x( WHERE(    EXP1 ="e.dept_id"   OP ="in" NEST = KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_id"))) )x"
        R"x( GROUP(ALL =yes ) GROUP(NAME="e.dept_id")))x";
    load(member_text);
    // The comparison is with what the writer makes of the loaded statement and not with the
    // literal above, whose spacing need not be the writer's.
    const std::string expected = kvselect();
    ASSERT_NE(expected.find("NEST"), std::string::npos) << expected;

    PdvStatementGraph into(PdvCallerMode::UnionMember);
    const PdvTableLoader loader = pdv_database_loader(*session);
    // The copy asks for each table by name. It is added to the new statement, so that its columns
    // belong there, and filled from the database; null reports a table that could not be loaded.
    pdv_open_union_member(*statement, into, [&](std::string_view name) {
        PdvTable& table = into.add_table(std::string(name));
        return loader(table) ? &table : nullptr;
    });
    EXPECT_EQ(pdv_write_kvselect(into).value_or(""), expected);
    EXPECT_TRUE(into.tables.at(0)->holdlock);
    EXPECT_TRUE(into.group_all);
    // The name of a table in a statement is its alias where it has one, and table_name keeps the
    // name in the database.
    EXPECT_EQ(into.tables.at(0)->name, "e");
    EXPECT_EQ(into.tables.at(0)->table_name, "employee");
    ASSERT_TRUE(into.where.at(0)->nested);
    // The two statements must not share the nested select, or an edit in the painter of the member
    // would change the main statement as well.
    EXPECT_NE(into.where.at(0)->nested.get(), statement->where.at(0)->nested.get()) << "a copy of its own";
}

TEST_F(Unions, CompatibilityComparesTableColumnsOfTheMainStatement)
{
    // The number of items has to agree, and where the main statement has a table column the member
    // needs a matching one. So count(*) in the member against emp_name is refused, while count(*)
    // in the main statement lets emp_name through. With no columns selected the tables stand for
    // them, and their order matters, as the last two cases show.
    const struct {
        std::string_view main;
        std::string_view member;
        bool compatible;
    } cases[] = {
        {R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))",
            R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.salary") COLUMN(NAME="employee.emp_name")))",
            true},
        {R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))",
            R"x(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COMPUTE(NAME="count(*)")))x", false},
        {R"x(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COMPUTE(NAME="count(*)")))x",
            R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))",
            true},
        {R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")))",
            R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id") COLUMN(NAME="employee.emp_name")))",
            false},
        {R"(KVSELECT(TABLE(NAME="employee" ) TABLE(NAME="department" )))",
            R"(KVSELECT(TABLE(NAME="employee" ) TABLE(NAME="department" )))", true},
        {R"(KVSELECT(TABLE(NAME="employee" ) TABLE(NAME="department" )))",
            R"(KVSELECT(TABLE(NAME="department" ) TABLE(NAME="employee" )))", false},
    };
    for (const auto& c : cases) {
        load(c.member);
        // Loading replaces the fixture's statement, so the member is moved out before the main
        // statement is read.
        std::unique_ptr<PdvStatementGraph> member = std::move(statement);
        load(c.main);
        const std::size_t boxes = ui.boxes().size();
        EXPECT_EQ(pdv_check_union_compatible({}, scope, *member, *statement), c.compatible) << c.member;
        // A refusal shows exactly one message and an accepted pair shows none. The last case is a
        // refusal, so the check after the loop reads its message.
        EXPECT_EQ(ui.boxes().size(), boxes + (c.compatible ? 0 : 1));
    }
    EXPECT_EQ(last_box(), "This union is not union compatible.");
}

} // namespace
} // namespace kv::test
