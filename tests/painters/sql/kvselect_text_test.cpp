// The painter's statement graph as KVSELECT text, and back.
#include "dbi/kvselect.h"
#include "painters/sql/kvselect_text.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A distinct select with an aliased, held table, an outer join, two criteria (one nested), a descending
// sort and an argument.
const std::string painted_join = std::string(
    R"(KVSELECT(DISTINCT ()TABLE(NAME="employee" ALIAS="e"  HOLDLOCK=yes )  TABLE(NAME="dept" ) )"
    R"(COLUMN(NAME="e.emp_id") COLUMN(NAME="e.emp_name") COLUMN(NAME="dept.dept_name") COMPUTE(NAME="e.salary * 12")    )"
    R"(JOIN (LEFT="e.dept_id"    OP ="="RIGHT="dept.dept_id"    OUTER1 ="e.dept_id" ))"
    R"(WHERE(    EXP1 ="e.salary"   OP =">"    EXP2 =":min_salary"    LOGIC ="and" )  )"
    R"(WHERE(    EXP1 ="e.status"   OP ="in" NEST = KVSELECT(TABLE(NAME="status_codes" ) COLUMN(NAME="status_codes.code"))) ) )"
    R"(ORDER(NAME="e.emp_name" ASC=no) ARG(NAME = "min_salary" TYPE = number) )");

// Grouped by all, with a having row and a union, sorted on the computed second column.
const std::string grouped_union = std::string(
    R"x(KVSELECT(TABLE(NAME="sales" ) COLUMN(NAME="sales.region") COMPUTE(NAME="sum(sales.amount)") GROUP(ALL =yes ) GROUP(NAME="sales.region")   )x"
    R"x(HAVING (   EXP1 ="sum(sales.amount)"   OP =">"    EXP2 ="1000" ))    )x"
    R"x(UNION (KVSELECT(TABLE(NAME="old_sales" ) COLUMN(NAME="old_sales.region") COMPUTE(NAME="sum(old_sales.amount)"))) )x"
    R"(ORDER(NAME="2" ASC=no) )");

// Reads a text and writes it again. An error is recorded without stopping the test, so a missing
// statement has to be caught before it is used. The argument writer gives a blank for an empty
// list and nothing for null, so a text without arguments is written with null.
std::string rewritten(std::string_view text)
{
    PdvReadResult read = pdv_read_kvselect(text);
    EXPECT_EQ(read.error, "") << text;
    if (!read.statement)
        return {};
    return pdv_write_kvselect(*read.statement, read.arguments.empty() ? nullptr : &read.arguments).value_or("");
}

TEST(KvselectText, TextsComeBackAsTheyWere)
{
    // The uneven blanks are part of what is tested, since the result is compared character by
    // character; tidying them would make the cases fail. No table loader is given, so the tables
    // and columns are taken as the text names them and no database is needed.
    const std::string texts[] = {
        painted_join,
        grouped_union,
        // No columns: a statement and a nested select.
        R"(KVSELECT(TABLE(NAME="t" ) <not specified>WHERE(   OP ="exists" NEST = KVSELECT(TABLE(NAME="u" ) *)) ) )",
        // Inner, outer, inner: the outer join is written first.
        R"(KVSELECT(TABLE(NAME="a" )  TABLE(NAME="b" )  TABLE(NAME="c" ) COLUMN(NAME="a.x")    )"
        R"(JOIN (LEFT="b.y"    OP ="<>"RIGHT="c.y"    OUTER2 ="c.y" )    JOIN (LEFT="a.x"    OP ="="RIGHT="b.x" ) )"
        R"(   JOIN (LEFT="a.z"    OP ="="RIGHT="c.z" )) )",
        // Quotes and tildes in names and expressions, a table named with a tilde.
        R"(KVSELECT(TABLE(NAME="t~~1" ALIAS="q~"t" ) COLUMN(NAME="q~"t.a~"b") COMPUTE(NAME="'~~' || q~"t.c")WHERE()"
        R"(    EXP1 ="q~"t.a~"b"   OP ="="    EXP2 ="'say ~"hi~"'" ) ) )",
        // Without unions, a computed column is sorted by position and a table column by name.
        R"(KVSELECT(TABLE(NAME="t" ) COMPUTE(NAME="t.a + 1") COLUMN(NAME="t.b")) ORDER(NAME="1" ASC=yes )  ORDER(NAME="t.b" ASC=no) )",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(rewritten(text), text);
}

TEST(KvselectText, TheGraphHoldsWhatTheTextSays)
{
    PdvReadResult read = pdv_read_kvselect(painted_join);
    ASSERT_EQ(read.error, "");
    const PdvStatementGraph& graph = *read.statement;
    EXPECT_TRUE(graph.distinct);
    ASSERT_EQ(graph.tables.size(), 2U);
    EXPECT_EQ(graph.tables[0]->table_name, "employee");
    // The alias is the name that the columns of the statement use, so e.emp_id belongs to
    // employee.
    EXPECT_EQ(graph.tables[0]->name, "e");
    EXPECT_TRUE(graph.tables[0]->holdlock);
    ASSERT_EQ(graph.selection.size(), 4U);
    EXPECT_EQ(graph.selection[0]->table, graph.tables[0].get());
    EXPECT_EQ(graph.selection[3]->kind, PdvColumnKind::Computed);
    ASSERT_EQ(graph.joins.size(), 1U);
    // OUTER1 names the left column of the join, e.dept_id, so the left side is the one kept whole.
    EXPECT_EQ(graph.joins[0]->outer_side, PdvOuterSide::Left);
    EXPECT_EQ(graph.joins[0]->right->table, graph.tables[1].get());
    ASSERT_EQ(graph.where.size(), 2U);
    // The word that links two criteria is kept in the first of them.
    EXPECT_EQ(graph.where[0]->logic, "and");
    ASSERT_TRUE(graph.where[1]->nested);
    EXPECT_EQ(graph.where[1]->nested->mode, PdvCallerMode::NestedSelect);
    EXPECT_EQ(graph.where[1]->operator_code(), 8);
    ASSERT_EQ(graph.order_by.size(), 1U);
    // The sort order points at the same record as the selection and not at a copy. The direction
    // is a property of the column itself, so it is read through either list.
    EXPECT_EQ(graph.order_by[0], graph.selection[1]);
    EXPECT_FALSE(graph.order_by[0]->ascending);
    EXPECT_EQ(read.arguments, (PdvArgumentList{{"min_salary", DbiArgumentType::Number}}));

    PdvReadResult grouped = pdv_read_kvselect(grouped_union);
    ASSERT_EQ(grouped.error, "");
    EXPECT_TRUE(grouped.statement->group_all);
    ASSERT_TRUE(grouped.statement->unions);
    ASSERT_EQ(grouped.statement->unions->size(), 1U);
    // A sort item that is a number is a position counted from 1: "2" is the computed sum, at index
    // 1 of the selection.
    EXPECT_EQ(grouped.statement->order_by[0], grouped.statement->selection[1]);
}

TEST(KvselectText, WhatCannotBeResolvedIsAnError)
{
    // In turn: a table that is not in the statement, a column without its table, a sort position
    // of 2 with one item selected, a statement that is not closed, and plain SQL. The bracket
    // right before the closing quote belongs to the raw string and not to the text, so the fourth
    // really lacks its last bracket.
    const std::string_view texts[] = {
        R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="u.a")) )",
        R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="a")) )",
        R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="t.a")) ORDER(NAME="2" ASC=yes) )",
        R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="t.a") )",
        R"(SELECT a FROM t)",
    };
    for (const std::string_view text : texts) {
        // A text with an error gives no statement at all, not even the part read before the error.
        const PdvReadResult read = pdv_read_kvselect(text);
        EXPECT_NE(read.error, "") << text;
        EXPECT_FALSE(read.statement) << text;
    }

    // With a loader the columns have to be among those it adds. This one knows table t with column
    // a: t.a is read, t.b fails because the column was not added, and u fails because the loader
    // returns false.
    const PdvTableLoader only_t = [](PdvTable& table) {
        if (table.own_name() != "t")
            return false;
        table.add_column("a");
        return true;
    };
    EXPECT_EQ(
        pdv_read_kvselect(R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="t.a")) )", PdvCallerMode::Select, only_t).error,
        "");
    EXPECT_NE(
        pdv_read_kvselect(R"(KVSELECT(TABLE(NAME="t" ) COLUMN(NAME="t.b")) )", PdvCallerMode::Select, only_t).error,
        "");
    EXPECT_NE(
        pdv_read_kvselect(R"(KVSELECT(TABLE(NAME="u" ) COLUMN(NAME="u.a")) )", PdvCallerMode::Select, only_t).error,
        "");
}

TEST(StatementTables, AreNamedByTheirOwnerUnlessItIsTheUser)
{
    // The two owners differ only in case. The comparison with the user is exact, so ANN is another
    // owner than ann and is named, while true as the last argument names the owner even for the
    // user's own table.
    const DbiTableEntry mine{.name = "emp", .owner = "ann"};
    const DbiTableEntry shouted{.name = "emp", .owner = "ANN"};
    EXPECT_EQ(pdv_table_display_name(mine, "ann", false), "emp");
    EXPECT_EQ(pdv_table_display_name(mine, "ann", true), "ann.emp");
    EXPECT_EQ(pdv_table_display_name(shouted, "ann", false), "ANN.emp");
}

TEST(KvselectText, AStatementWithoutTablesWritesNothing)
{
    // No tables give no value rather than an empty text, so a caller can tell that there is
    // nothing to use. For the arguments null gives no value either, but an empty list gives a
    // single blank.
    PdvStatementGraph empty;
    EXPECT_FALSE(pdv_write_kvselect(empty));
    const PdvArgumentList none;
    const PdvArgumentList two{{"a", DbiArgumentType::StringList}, {"b", DbiArgumentType::Time}};
    EXPECT_FALSE(pdv_write_kvselect_arguments(nullptr));
    EXPECT_EQ(pdv_write_kvselect_arguments(&none), " ");
    EXPECT_EQ(
        pdv_write_kvselect_arguments(&two), R"( ARG(NAME = "a" TYPE = stringlist)  ARG(NAME = "b" TYPE = time) )");
}

TEST(KvselectText, WhatIsWrittenRetrievesOnTheDatabase)
{
    TestDatabase database;
    database.run("create table emp (id integer, name varchar(9), dept integer, pay integer);"
                 "create table dept (id integer, title varchar(9));"
                 "insert into emp values (1, 'ann', 10, 100), (2, 'bob', null, 200), (3, 'cy', 20, 300);"
                 "insert into dept values (10, 'sales'), (20, 'audit')");
    PdvStatementGraph graph;
    // The alias is used throughout the typed expressions below, e.pay and not emp.pay, because it
    // is the name the table has in the statement.
    PdvTable& emp = graph.add_table("emp", "e");
    PdvTable& dept = graph.add_table("dept");
    // These references are used after more columns and a computed one have been added, so the
    // records have to stay where they are while the graph grows.
    PdvColumn& name = emp.add_column("name");
    PdvColumn& pay = emp.add_column("pay");
    graph.selection = {&name, &dept.add_column("title"), &graph.add_computed("e.pay * 2")};
    auto join = std::make_unique<PdvJoin>();
    // The two join columns are added to their tables but not to the selection, so they appear in
    // the condition and not in the result.
    join->left = &emp.add_column("dept");
    join->right = &dept.add_column("id");
    join->outer_side = PdvOuterSide::Left;
    graph.joins.push_back(std::move(join));
    auto row = std::make_unique<PdvCriterion>();
    row->exp1 = "e.pay";
    row->op = ">";
    row->exp2 = "100";
    graph.where.push_back(std::move(row));
    // The direction is set on the column, and the sort order then only points at it. The column
    // pay is sorted on without being selected itself.
    pay.ascending = false;
    graph.order_by = {&pay};

    const std::string text = pdv_write_kvselect(graph).value();
    ASSERT_EQ(rewritten(text), text);
    DbiSessionPtr session = database.connect();
    // The statement takes the whole way from graph to KVSELECT text to SQL for this session, so
    // the rows depend on the writer and the converter agreeing about the text.
    const std::string sql = DBI_KVTOSQL(text, *session);
    // The condition pay > 100 drops ann, who has exactly 100. The left join keeps bob, who has no
    // department, with a NULL title, and the descending pay puts cy with 300 * 2 = 600 before bob
    // with 400.
    EXPECT_EQ(rows_of(*session, sql), (std::vector<std::string>{"cy|audit|600", "bob|NULL|400"}));
}

} // namespace
} // namespace kv::test
