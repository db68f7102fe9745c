// The painter's statement graph as SQL text.
#include "dbi/kvselect.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sql_text.h"
#include "platform/kernel/text.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Builds statement graphs by hand or from KVSELECT text, has pdv_sql_generate turn them into SQL,
// and checks the result both as exact text and by running it. The fixture fills a small database
// and opens a session on it, and the tests run once for each DBMS in all_dbms. Graphs are filled
// in place: tables give columns, and the selection, joins, grouping and order then point at those
// columns, so the graph must outlive the pointers. Where the layout matters the text is compared
// character by character; where only the meaning matters, the rows are.
std::unique_ptr<PdvCriterion> row(std::string exp1, std::string op, std::string exp2, std::string logic = {})
{
    auto criterion = std::make_unique<PdvCriterion>();
    criterion->exp1 = std::move(exp1);
    criterion->op = std::move(op);
    criterion->exp2 = std::move(exp2);
    criterion->logic = std::move(logic);
    return criterion;
}

class SqlText : public testing::TestWithParam<Dbms> {
protected:
    SqlText()
    {
        // The rows carry the edge cases: cy earns less than 1000, di has no department, and
        // "group", "my col", "v w" and "from" are names that SQL accepts only when delimited.
        database.run("create table employee (emp_id integer, emp_name varchar(9), dept_id integer, salary integer);"
                     "create table department (dept_id integer, dept_name varchar(9));"
                     "insert into employee values (1, 'ann', 10, 1500), (2, 'bob', 10, 1800), (3, 'cy', 20, 900),"
                     " (4, 'di', null, 2000), (5, 'ed', 20, 1200);"
                     "insert into department values (10, 'sales'), (20, 'audit');"
                     "create table \"group\" (id integer, \"my col\" varchar(9));"
                     "create table \"v w\" (id integer, \"from\" varchar(9));"
                     "insert into \"group\" values (1, 'one'), (2, 'two');"
                     "insert into \"v w\" values (1, 'x')");
        session = database.connect();
    }

    std::string sql_of(const PdvStatementGraph& graph, const PdvSqlOptions& options = {})
    {
        // A graph that gives no SQL becomes an empty string here, so a failure shows up as a text
        // mismatch instead of ending the test.
        return pdv_sql_generate(graph, *session, options).value_or("");
    }

    // Declared before the session, so that it is destroyed after it: members go in reverse order,
    // and the connection is released while its database still exists.
    TestDatabase database{GetParam()};
    DbiSessionPtr session;
};
INSTANTIATE_TEST_SUITE_P(, SqlText, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(SqlText, AGroupedJoinIsLaidOutForReading)
{
    PdvStatementGraph graph;
    graph.distinct = true;
    // This reference and those to the columns are used after further tables and columns are added,
    // so the graph has to keep its elements at fixed addresses as it grows.
    PdvTable& employee = graph.add_table("employee");
    PdvTable& department = graph.add_table("department");
    PdvColumn& name = employee.add_column("emp_name");
    PdvColumn& title = department.add_column("dept_name");
    graph.selection = {&name, &title, &graph.add_computed("count(*)")};
    auto join = std::make_unique<PdvJoin>();
    // The join columns are added to their tables but not to the selection, so they appear in the
    // WHERE clause and not in the select list.
    join->left = &employee.add_column("dept_id");
    join->right = &department.add_column("dept_id");
    graph.joins.push_back(std::move(join));
    graph.where.push_back(row("employee.salary", ">", "1000"));
    graph.group_by.emplace({&name, &title});
    graph.having.push_back(row("count(*)", ">", "0"));
    name.ascending = true;
    graph.order_by = {&name};

    const std::string sql = sql_of(graph);
    // Keywords are right-aligned to eight characters and continuation lines start with nine
    // spaces. The trailing blanks and CR LF are part of the expected text. The join comes first in
    // WHERE, ahead of the criterion.
    EXPECT_EQ(sql,
        "  SELECT DISTINCT employee.emp_name,   \r\n"
        "         department.dept_name,   \r\n"
        "         count(*)  \r\n"
        "    FROM employee,   \r\n"
        "         department  \r\n"
        "   WHERE ( employee.dept_id = department.dept_id ) and  \r\n"
        "         ( employee.salary > 1000 )   \r\n"
        "GROUP BY employee.emp_name,   \r\n"
        "         department.dept_name  \r\n"
        "  HAVING ( count(*) > 0 )   \r\n"
        "ORDER BY employee.emp_name ASC   \r\n");
    // cy falls to the salary limit and di to the join, since a null dept_id equals nothing. The
    // other three each form a group of one, which count(*) > 0 keeps.
    EXPECT_EQ(rows_of(*session, sql), (std::vector<std::string>{"ann|sales|1", "bob|sales|1", "ed|audit|1"}));

    const std::string padded = sql_of(graph, {.line_breaks = PdvLineBreaks::Padded});
    EXPECT_EQ(padded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(padded.size() % 120, 0U);
    // An empty text would also pass the two checks above; it could not return these three rows.
    EXPECT_EQ(rows_of(*session, padded), rows_of(*session, sql));
}

TEST_P(SqlText, CriteriaAreBracketedOnlyAmongOthers)
{
    PdvStatementGraph graph;
    PdvTable& employee = graph.add_table("employee");
    graph.selection = {&employee.add_column("emp_name")};
    graph.where.push_back(row("employee.salary", ">", "1000"));
    EXPECT_EQ(sql_of(graph),
        "  SELECT employee.emp_name  \r\n    FROM employee  \r\n   WHERE employee.salary > 1000    \r\n");

    // logic links a criterion to the one after it, so "or" is written at the end of this line, in
    // capitals. With others beside it, the criterion now gets brackets.
    graph.where.front()->logic = "or";
    // The brackets typed into the expressions stand as they are, with no second pair added, and
    // the leading blank is kept, which puts this line one column further right.
    graph.where.push_back(row(" (employee.dept_id", "=", "20)"));
    graph.where.push_back(row("employee.emp_id", "<", "3", ""));
    graph.where[1]->logic = "and";
    EXPECT_EQ(sql_of(graph),
        "  SELECT employee.emp_name  \r\n    FROM employee  \r\n"
        "   WHERE ( employee.salary > 1000 ) OR  \r\n"
        "          (employee.dept_id = 20) AND  \r\n"
        "         ( employee.emp_id < 3 )    \r\n");
}

TEST_P(SqlText, OuterJoinsNestedSelectsAndUnionsReturnTheRowsOfTheRuntimesText)
{
    // The last ) of each piece closes the raw literal and is not part of the KVSELECT text. The
    // outer joins have rows without a partner to work on: di has no department, and row 2 of
    // "group" has no match in "v w".
    const std::string texts[] = {
        R"(KVSELECT(TABLE(NAME="employee" ALIAS="e" )  TABLE(NAME="department" ) COLUMN(NAME="e.emp_name") )"
        R"(COLUMN(NAME="department.dept_name")    JOIN (LEFT="e.dept_id"    OP ="="RIGHT="department.dept_id"    )"
        R"(OUTER1 ="e.dept_id" )WHERE(    EXP1 ="e.salary"   OP =">"    EXP2 ="1000" ) ) ORDER(NAME="e.emp_name" ASC=yes ) )",
        R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_name")WHERE(    EXP1 ="employee.dept_id"   OP ="in" )"
        R"(NEST = KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_id")WHERE(    EXP1 ="department.dept_name"   )"
        R"(OP ="="    EXP2 ="'audit'" ) )) ) ORDER(NAME="employee.emp_name" ASC=no) )",
        R"(KVSELECT(TABLE(NAME="employee" ) COLUMN(NAME="employee.emp_id")WHERE(    EXP1 ="employee.salary"   OP ="<"    )"
        R"(EXP2 ="1000" ) )    UNION (KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_id"))) )"
        R"(ORDER(NAME="1" ASC=yes ) )",
        // A painted exists: the nested select has no columns.
        R"(KVSELECT(TABLE(NAME="department" ) COLUMN(NAME="department.dept_name")WHERE(   OP ="exists" NEST = )"
        R"(KVSELECT(TABLE(NAME="employee" ) *WHERE(    EXP1 ="employee.dept_id"   OP ="="    )"
        R"(EXP2 ="department.dept_id" ) )) ) )",
        // Names that must be delimited, in an outer join too.
        R"(KVSELECT(TABLE(NAME="group" )  TABLE(NAME="v w" ALIAS="v w_a" ) COLUMN(NAME="group.my col") )"
        R"(COLUMN(NAME="v w_a.from")    JOIN (LEFT="group.id"    OP ="="RIGHT="v w_a.id"    OUTER1 ="group.id" )) )",
    };
    for (const std::string& text : texts) {
        const PdvReadResult read = pdv_read_kvselect(text);
        // Must stop the test on an error, as the statement is dereferenced next.
        ASSERT_EQ(read.error, "") << text;
        const std::string sql = sql_of(*read.statement);
        const std::vector<std::string> rows = rows_of(*session, DBI_KVTOSQL(text, *session));
        // Two empty results would compare equal and prove nothing, so each text has to return
        // rows.
        EXPECT_FALSE(rows.empty()) << text;
        // The runtime's own translation is the reference, and only the rows are compared, so the
        // two texts may be laid out differently.
        EXPECT_EQ(rows_of(*session, sql), rows) << sql;
    }
}

TEST_P(SqlText, ChangingStatementsAndCursors)
{
    PdvStatementGraph insert(PdvCallerMode::Insert);
    PdvTable& department = insert.add_table("department");
    PdvColumn& id = department.add_column("dept_id");
    PdvColumn& name = department.add_column("dept_name");
    // Of the two values only the one for this column comes out quoted: 'stock', but a bare 30.
    name.data_type = 1;
    insert.insert_values = {{"30", &id}, {"stock", &name}};
    EXPECT_EQ(sql_of(insert),
        "  INSERT INTO department  \r\n"
        "         ( dept_id,   \r\n"
        "           dept_name )  \r\n"
        "  VALUES ( 30,   \r\n"
        "           'stock' )   \r\n");
    database.run(replace_all(sql_of(insert), "\r\n", "\n"));
    EXPECT_EQ(database.rows("select dept_name from department where dept_id = 30"), std::vector<std::string>{"stock"});

    PdvStatementGraph update(PdvCallerMode::Update);
    PdvTable& employee = update.add_table("employee");
    PdvColumn& salary = employee.add_column("salary");
    // The value is an expression and goes into the SQL unquoted, so cy's 900 becomes 901.
    update.set_values = {{"salary + 1", &salary}};
    update.where.push_back(row("emp_id", "=", "3"));
    database.run(sql_of(update));
    EXPECT_EQ(database.rows("select salary from employee where emp_id = 3"), std::vector<std::string>{"901"});

    // The graph has no criteria of its own; the WHERE clause comes from statement_name. This
    // statement and the cursor declaration below are compared as text and not run.
    PdvStatementGraph positioned(PdvCallerMode::DeleteCursor);
    positioned.add_table("employee");
    EXPECT_EQ(
        sql_of(positioned, {.statement_name = "c1"}), "  DELETE FROM employee  \r\n   WHERE CURRENT OF c1    \r\n");

    PdvStatementGraph cursor(PdvCallerMode::DeclareCursor);
    PdvTable& emp = cursor.add_table("employee");
    cursor.selection = {&emp.add_column("emp_id")};
    EXPECT_EQ(sql_of(cursor, {.statement_name = "c1"}),
        " DECLARE c1 CURSOR FOR  \r\n  SELECT employee.emp_id  \r\n    FROM employee   \r\n");

    // Calls the generator directly, because sql_of would turn the missing result of an empty graph
    // into an empty string.
    EXPECT_FALSE(pdv_sql_generate(PdvStatementGraph(), *session));
}

} // namespace
} // namespace kv::test
