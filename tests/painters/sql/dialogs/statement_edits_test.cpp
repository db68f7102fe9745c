// What the clause dialogs check before a typed text goes into the statement, and the computed columns
// they make and delete.
#include "painters/sql/dialogs/dialogs.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(TypedExpression, OnlyWhatStaysInsideItsOwnPlaceIsTaken)
{
    // Text between single or double quotes may hold a semicolon, a bracket or comment signs, and a
    // doubled quote stays inside its literal. Outside quotes, a semicolon or the start of a
    // comment is refused, and so is a quote left open. Brackets have to match in order as well as
    // in number: ")(" has one of each and is still refused.
    const struct {
        std::string_view text;
        bool taken;
    } cases[] = {
        {"salary * 1.1", true},
        {"'O''Brien'", true},
        {"'a;b -- c /* d'", true},
        {"\"odd name\" + (1)", true},
        {"count(*)", true},
        {"O'Brien", false},
        {"x'; delete from victim; --", false},
        {"1; drop table employee", false},
        {"1 -- the rest", false},
        {"1 /* the rest */", false},
        {"(1 + 2", false},
        {"1 + 2)", false},
        {")(", false},
        {"\"open", false},
    };
    // The function returns the text of the problem, so an empty result means that the expression
    // is taken.
    for (const auto& c : cases)
        EXPECT_EQ(pdv_expression_problem(c.text).empty(), c.taken) << c.text;
}

// A clause's rows may open a group that a later row closes; a ")" that closes nothing is refused all the same.
TEST(TypedExpression, ARowOfAClauseCarriesItsOpenGroupsOn)
{
    // The count goes in as the groups that earlier rows left open and comes out as those open
    // after this row. "(( a.b" takes 1 to 3, while "') ;'" leaves 1 as it is because its bracket
    // is quoted.
    const struct {
        std::string_view text;
        int before;
        int after; // -1: refused
    } cases[] = {
        {"( a.city", 0, 1},
        {"'x' )", 1, 0},
        {"(( a.b", 1, 3},
        {"f(')')", 0, 0},
        {"1 )", 0, -1},
        {"') ;'", 1, 1},
        {"1; drop table t", 1, -1},
    };
    for (const auto& c : cases) {
        int groups = c.before;
        const bool taken = pdv_expression_problem(c.text, &groups).empty();
        // After a refusal the count is not looked at; -1 stands in for it, a value no open count
        // can have.
        EXPECT_EQ(taken ? groups : -1, c.after) << c.text;
    }
}

// A name starts with a letter and goes on with letters, digits, "$" or "_". Gridform and COLUMN
// fit that pattern and are refused as words, and the last bad name fails only by its length of 41
// characters.
TEST(ArgumentName, FollowsTheIdentifierRule)
{
    for (const std::string_view good : {"a", "a$1", "a_1", "Z", "dept_id"})
        EXPECT_TRUE(pdv_valid_argument_name(good)) << good;
    for (const std::string_view bad :
        {"", "1a", "_a", "Gridform", "COLUMN", "a-b", "a b", "a'", "a1234567890123456789012345678901234567890"})
        EXPECT_FALSE(pdv_valid_argument_name(bad)) << bad;
}

TEST(ComputedColumnRecord, DeletingItTakesItOutOfEveryList)
{
    PdvStatementGraph statement;
    PdvTable& table = statement.add_table("employee");
    PdvColumn& name = table.add_column("emp_name");
    statement.selection.push_back(&name);
    // Creating the column also appends it to the selection, which is why two items are expected
    // below without a push_back.
    PdvColumn& total = pdv_compute_create(statement, "salary * 2");
    statement.order_by = {&total, &name};
    ASSERT_EQ(statement.selection.size(), 2U);
    // The selection and the sort order hold plain pointers to columns, so an entry left in either
    // would point at a record the statement has given up. The reference total is not to be used
    // after this call.
    pdv_compute_delete(statement, total);
    EXPECT_EQ(statement.selection, std::vector<PdvColumn*>{&name});
    EXPECT_EQ(statement.order_by, std::vector<PdvColumn*>{&name});
    EXPECT_TRUE(statement.computed.empty());
}

TEST(ComputedColumnRecord, InANestedSelectItReplacesTheOneItem)
{
    // A nested select has room for one item. The first computed column takes the place of emp_id
    // and clears its tick; the second takes the place of the first, whose record goes from the
    // computed list too.
    PdvStatementGraph statement(PdvCallerMode::NestedSelect);
    PdvColumn& id = statement.add_table("employee").add_column("emp_id");
    id.ticked = true;
    statement.selection.push_back(&id);
    pdv_compute_create(statement, "max(emp_id)");
    EXPECT_FALSE(id.ticked);
    PdvColumn& second = pdv_compute_create(statement, "min(emp_id)");
    EXPECT_EQ(statement.selection, std::vector<PdvColumn*>{&second});
    ASSERT_EQ(statement.computed.size(), 1U);
    EXPECT_EQ(statement.computed.front()->name, "min(emp_id)");
}

} // namespace
} // namespace kv::test
