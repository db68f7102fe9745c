// Typed SELECT text as the painter's statement graph.
#include "dbi/kvselect.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sql_reader.h"
#include "painters/sql/sql_text.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace kv::test {
namespace {

// Runs SELECT texts through the reader into a statement graph and compares the rows of the SQL
// generated from that graph with the rows of the typed text. The fixture gives each test its own
// small database and one open session, which reading, generating and running all share. Most tests
// check both the rows and the shape of the graph, because a condition filed under the wrong clause
// can still return the right rows. The last test covers texts that convert only partly or not at
// all.
class SqlReading : public testing::TestWithParam<Dbms> {
protected:
    SqlReading()
    {
        // The rows are chosen for their edge cases: di has no department, so an inner join drops
        // her and an outer join keeps her. Cy is the one salary below 1000, and departments 10 and
        // 20 have two employees each.
        database.run("create table employee (emp_id integer, emp_name varchar(9), dept_id integer, salary integer);"
                     "create table department (dept_id integer, dept_name varchar(9));"
                     "insert into employee values (1, 'ann', 10, 1500), (2, 'bob', 10, 1800), (3, 'cy', 20, 900),"
                     " (4, 'di', null, 2000), (5, 'ed', 20, 1200);"
                     "insert into department values (10, 'sales'), (20, 'audit')");
        session = database.connect();
    }

    PdvSqlReadResult read(std::string_view sql, const PdvArgumentList& arguments = {})
    {
        // The session serves twice, for the reader itself and for the loader that it gets as its
        // last argument.
        return pdv_sql_to_graph(sql, *session, arguments, pdv_database_loader(*session));
    }

    // A graph that yields no SQL becomes an empty text here, so a failure shows up only in the
    // caller's comparison.
    std::string sql_of(const PdvStatementGraph& graph) { return pdv_sql_generate(graph, *session).value_or(""); }

    // Declared before the session, so it exists when the constructor body connects and is
    // destroyed after the session.
    TestDatabase database{GetParam()};
    DbiSessionPtr session;
};

// Each test runs once for every entry of all_dbms, and the printed value becomes part of its name.
INSTANTIATE_TEST_SUITE_P(, SqlReading, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

// Takes a copy, so the caller's rows keep their order. It is for queries without ORDER BY, whose
// row order SQL leaves open.
std::vector<std::string> sorted(std::vector<std::string> rows)
{
    std::ranges::sort(rows);
    return rows;
}

TEST_P(SqlReading, StatementsComeBackWithTheirRowsThroughBothTexts)
{
    // The checks after the loop pick statements by position (0, 1, 2 and 6), so a new statement
    // belongs at the end.
    const std::string_view statements[] = {
        "select e.emp_name, d.dept_name from employee e, department d\r\n"
        " where e.dept_id = d.dept_id and e.salary > 1000 order by e.emp_name desc",
        // A comparison of two columns that is not an AND term stays a criterion with its connector.
        "select e.emp_name from employee e, department d where e.dept_id = d.dept_id or e.salary = 900 order by 1",
        "select distinct dept_id, count(*) from employee where salary > :low group by dept_id having count(*) > 1",
        "select emp_name from employee where dept_id in (select dept_id from department where dept_name = 'sales')",
        // A self-join.
        "select a.emp_name, b.emp_name from employee a, employee b where a.dept_id = b.dept_id and a.emp_id < b.emp_id",
        // An outer join in the driver's escape clause.
        "select e.emp_name, d.dept_name from {oj employee e LEFT OUTER JOIN department d ON e.dept_id = d.dept_id}",
        // A range keeps its "and"; the one after it joins the next criterion.
        "select emp_name from employee where salary between :low and 1800 and dept_id not between 15 and 25",
    };
    const PdvArgumentList arguments{{"low", DbiArgumentType::Number}};
    for (const std::string_view sql : statements) {
        const PdvSqlReadResult result = read(sql, arguments);
        ASSERT_EQ(result.message, "") << sql;
        std::string bound(sql);
        // The reader has already seen the argument by name; only the text to be run gets a
        // literal, as rows_of is given no arguments. One replacement is enough because no
        // statement uses :low twice.
        if (const std::size_t at = bound.find(":low"); at != std::string::npos)
            bound.replace(at, 4, "1000");
        const std::vector<std::string> rows = rows_of(*session, bound);
        // Two empty results would compare equal and prove nothing, so each statement must return
        // rows.
        ASSERT_FALSE(rows.empty()) << sql;

        // The SQL is generated from the graph read back out of the kvselect text, not from the
        // first graph, so a loss in either text changes the rows below.
        const std::string kvselect = pdv_write_kvselect(*result.statement).value();
        const PdvReadResult again = pdv_read_kvselect(kvselect);
        ASSERT_EQ(again.error, "") << kvselect;
        std::string generated = sql_of(*again.statement);
        if (const std::size_t at = generated.find(":low"); at != std::string::npos)
            generated.replace(at, 4, "1000");
        // Compared unsorted, so the order counts too: the first statement must give ed, bob, ann.
        EXPECT_EQ(rows_of(*session, generated), rows) << generated;
    }

    // The comparison of the two dept_id columns has moved to the joins, which leaves the salary
    // test as the sole criterion. With nothing after it, its connector is empty.
    const PdvSqlReadResult joined = read(statements[0]);
    EXPECT_EQ(joined.statement->joins.size(), 1U);
    ASSERT_EQ(joined.statement->where.size(), 1U);
    EXPECT_EQ(joined.statement->where[0]->logic, "");
    EXPECT_FALSE(joined.statement->order_by.at(0)->ascending);

    // As a join the first comparison would be ANDed with the rest and leave only cy with audit.
    // Under OR the query returns five rows: ann, bob, ed, and cy once for each department.
    const PdvSqlReadResult either = read(statements[1]);
    EXPECT_TRUE(either.statement->joins.empty());
    ASSERT_EQ(either.statement->where.size(), 2U);
    EXPECT_EQ(either.statement->where[0]->logic, "or");

    const PdvSqlReadResult grouped = read(statements[2], arguments);
    EXPECT_TRUE(grouped.statement->distinct);
    EXPECT_EQ(grouped.statement->group_by->size(), 1U);
    EXPECT_EQ(grouped.statement->having.size(), 1U);

    // The connector is stored on the criterion before it, so the range's own "and" must stay
    // inside exp2 and the second "and" goes to logic. With :low as 1000 the range admits ann, bob
    // and ed, and the department range then removes ed.
    const PdvSqlReadResult ranged = read(statements[6], arguments);
    ASSERT_EQ(ranged.statement->where.size(), 2U);
    EXPECT_EQ(ranged.statement->where[0]->op, "between");
    EXPECT_EQ(ranged.statement->where[0]->exp2, ":low and 1800");
    EXPECT_EQ(ranged.statement->where[0]->logic, "and");
    EXPECT_EQ(ranged.statement->where[1]->op, "not between");
}

// The painter writes each condition in parentheses; a comparison of two columns of two tables is a join in them too.
TEST_P(SqlReading, ColumnComparisonsInParenthesesBecomeJoins)
{
    // Expected counts after reading. In the second case both comparisons become joins, the "<" as
    // well as the "=". In the last one the left side is an expression, not a plain column, so it
    // stays a criterion.
    const struct {
        std::string_view sql;
        std::size_t joins;
        std::size_t criteria;
    } cases[] = {
        {"SELECT employee.emp_name, department.dept_name FROM employee, department WHERE ( employee.dept_id = "
         "department.dept_id ) AND ( employee.salary > 1000 )",
            1, 1},
        {"select a.emp_name from employee a, employee b where ( a.dept_id = b.dept_id ) and ( a.emp_id < b.emp_id )", 2,
            0},
        {"select e.emp_name from employee e, department d where ((e.dept_id = d.dept_id))", 1, 0},
        {"select e.emp_name from employee e, department d where ( e.salary + 1 = d.dept_id )", 0, 1},
    };
    for (const auto& [sql, joins, criteria] : cases) {
        const PdvSqlReadResult result = read(sql);
        ASSERT_EQ(result.message, "") << sql;
        EXPECT_EQ(result.statement->joins.size(), joins) << sql;
        EXPECT_EQ(result.statement->where.size(), criteria) << sql;
        // The painter's own text of the graph reads back as the same graph.
        const PdvSqlReadResult again = read(sql_of(*result.statement));
        EXPECT_EQ(again.statement->joins.size(), joins) << sql_of(*result.statement);
        EXPECT_EQ(again.statement->where.size(), criteria) << sql_of(*result.statement);
        // The typed text is compared with SQL that has been generated, read and generated again,
        // so drift in either pass would show.
        EXPECT_EQ(sorted(rows_of(*session, sql_of(*again.statement))), sorted(rows_of(*session, sql)));
    }
    // Joins keep the order of the text, so the "<" comparison is the second one.
    EXPECT_EQ(read(cases[1].sql).statement->joins.at(1)->op, "<");
}

// Tables and columns named by reserved words or with blanks are read from their quotes and written in them again.
TEST_P(SqlReading, NamesThatNeedQuotesComeBackDelimited)
{
    // The names are reserved words or contain a blank, so they fail as SQL unless quoted. Only key
    // 2 is in both tables, which gives the inner join one row and leaves 'one' without a partner.
    database.run(R"(create table "group" ("from" integer, "my col" varchar(9));)"
                 R"(create table "order" ("from" integer, total integer);)"
                 R"(insert into "group" values (1, 'one'), (2, 'two'); insert into "order" values (2, 20))");
    const std::string_view sql =
        R"(select "group"."my col", "order".total from "group", "order" where ( "group"."from" = "order"."from" ))";
    const PdvSqlReadResult result = read(sql);
    ASSERT_EQ(result.message, "");
    EXPECT_EQ(result.statement->joins.size(), 1U);
    const std::string generated = sql_of(*result.statement);
    EXPECT_NE(generated.find(R"("group"."my col")"), std::string::npos) << generated;
    EXPECT_NE(generated.find(R"(FROM "group")"), std::string::npos) << generated;
    EXPECT_EQ(rows_of(*session, generated), std::vector<std::string>{"two|20"});

    // As an outer join, the driver's syntax names them delimited too, and reads back as the same join.
    result.statement->joins.front()->outer_side = PdvOuterSide::Left;
    // The graph was changed in place from inner to outer join, so the unmatched 'one' now appears
    // with NULL for its total.
    const std::string outer = sql_of(*result.statement);
    EXPECT_EQ(sorted(rows_of(*session, outer)), (std::vector<std::string>{"one|NULL", "two|20"})) << outer;
    const PdvSqlReadResult outer_read = read(outer);
    ASSERT_EQ(outer_read.message, "") << outer;
    ASSERT_EQ(outer_read.statement->joins.size(), 1U);
    EXPECT_EQ(outer_read.statement->joins.front()->outer_side, PdvOuterSide::Left);
    // Compares the text itself, which is stricter than the rows: reading and generating again must
    // change nothing.
    EXPECT_EQ(sql_of(*outer_read.statement), outer);
}

TEST_P(SqlReading, AUnionWhoseMembersAreReadFromTheirTextsReturnsTheUnionsRows)
{
    const std::string_view first = "select emp_id, emp_name from employee where salary < 1000";
    const std::string_view second = "select d.dept_id, d.dept_name from department d where d.dept_name = 'audit'";
    const std::string typed = fmt::format("{}\r\n union {}", first, second);
    const std::vector<std::string> rows = sorted(rows_of(*session, typed));
    // One row from each member: 3|cy, the only salary below 1000, and 20|audit.
    ASSERT_EQ(rows.size(), 2U);

    // Typed as one text, the union is left behind and the first select stays.
    PdvSqlReadResult whole = read(typed);
    EXPECT_NE(whole.message.find("The UNION clause was dropped."), std::string::npos) << whole.message;
    // Dropping the union gives a message and still a usable graph, so a message alone does not
    // mean that there is no statement.
    ASSERT_TRUE(whole.statement);
    EXPECT_FALSE(whole.statement->has_unions());
    EXPECT_EQ(sorted(rows_of(*session, sql_of(*whole.statement))), sorted(rows_of(*session, first)));

    // A member painted from its own text joins the graph as its union, and the graph's texts give the
    // union's rows again.
    PdvSqlReadResult member = read(second);
    ASSERT_EQ(member.message, "") << second;
    // Marks the graph as a member before the next line moves it away; member.statement must not be
    // used after that.
    member.statement->mode = PdvCallerMode::UnionMember;
    whole.statement->unions.emplace().push_back(std::move(member.statement));
    const std::string generated = sql_of(*whole.statement);
    EXPECT_NE(generated.find("UNION"), std::string::npos) << generated;
    EXPECT_EQ(sorted(rows_of(*session, generated)), rows) << generated;

    const std::string kvselect = pdv_write_kvselect(*whole.statement).value();
    const PdvReadResult again = pdv_read_kvselect(kvselect);
    ASSERT_EQ(again.error, "") << kvselect;
    ASSERT_TRUE(again.statement->has_unions()) << kvselect;
    EXPECT_EQ(again.statement->unions->front()->tables.at(0)->name, "d") << "the member keeps its alias";
    const std::string reread = sql_of(*again.statement);
    EXPECT_EQ(sorted(rows_of(*session, reread)), rows) << reread;
    // Here DBI_KVTOSQL turns the kvselect text into SQL directly, without the painter's graph, and
    // must arrive at the same rows.
    EXPECT_EQ(sorted(rows_of(*session, DBI_KVTOSQL(kvselect, *session))), rows) << kvselect;
}

TEST_P(SqlReading, WhatCannotBeConvertedIsReported)
{
    const struct {
        std::string_view sql;
        std::string_view reported;
        // Text that must be absent from the message. The default fits every case but the last,
        // which expects HAVING to be reported and so checks that its valid GROUP BY is not.
        std::string_view not_reported = "HAVING";
    } cases[] = {
        {"delete from employee", "Only a SELECT statement"},
        {"  \r\n drop table employee", "Only a SELECT statement"},
        {"select", "Only a SELECT statement"},
        {"select emp_id from employee union select dept_id from department", "The UNION clause was dropped."},
        // The DBMS's own message, which names the table.
        {"select emp_id from nowhere", "nowhere"},
        {"select emp_name from employee order by emp_name + 1", "The ORDER BY clause"},
        // Each clause is reported for itself: one that is absent converts, whatever failed before it.
        {"select emp_name from employee where exists (select 1 from department)", "The WHERE clause"},
        {"select dept_id from employee where exists (select 1 from department) group by dept_id having not "
         "count(*) > 1",
            "The HAVING clause", "GROUP BY"},
    };
    for (const auto& each : cases) {
        const PdvSqlReadResult result = read(each.sql);
        EXPECT_NE(result.message.find(each.reported), std::string::npos) << each.sql << ": " << result.message;
        EXPECT_EQ(result.message.find(each.not_reported), std::string::npos) << each.sql << ": " << result.message;
        // The closing question must end every message, whether the text was refused outright or
        // lost just one clause.
        EXPECT_TRUE(result.message.ends_with("\n Do you want to continue in graphic mode?")) << each.sql;
    }
    // Blank text is no error and gives no message, unlike a lone "select", which is reported
    // above.
    EXPECT_EQ(read("   ").message, "");
}

} // namespace
} // namespace kv::test
