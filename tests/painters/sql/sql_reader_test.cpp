// Typed SELECT text as the painter's statement graph.
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sql_reader.h"
#include "painters/sql/sql_text.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

class SqlReading : public testing::Test {
protected:
    SqlReading()
    {
        database.run("create table employee (emp_id integer, emp_name varchar(9), dept_id integer, salary integer);"
                     "create table department (dept_id integer, dept_name varchar(9));"
                     "insert into employee values (1, 'ann', 10, 1500), (2, 'bob', 10, 1800), (3, 'cy', 20, 900),"
                     " (4, 'di', null, 2000), (5, 'ed', 20, 1200);"
                     "insert into department values (10, 'sales'), (20, 'audit')");
        session = database.connect();
    }

    PdvSqlReadResult read(std::string_view sql, const PdvArgumentList& arguments = {})
    {
        return pdv_sql_to_graph(sql, *session, arguments, pdv_database_loader(*session));
    }

    std::string sql_of(const PdvStatementGraph& graph) { return pdv_sql_generate(graph, *session).value_or(""); }

    TestDatabase database;
    DbiSessionPtr session;
};

TEST_F(SqlReading, StatementsComeBackWithTheirRowsThroughBothTexts)
{
    const std::string_view statements[] = {
        "select e.emp_name, d.dept_name from employee e, department d\r\n"
        " where e.dept_id = d.dept_id and e.salary > 1000 order by e.emp_name desc",
        // A comparison of two columns that is not an AND term stays a criterion with its connector.
        "select e.emp_name from employee e, department d where e.dept_id = d.dept_id or e.salary = 900 order by 1",
        "select distinct dept_id, count(*) from employee where salary > :low group by dept_id having count(*) > 1",
        "select emp_name from employee where dept_id in (select dept_id from department where dept_name = 'sales')",
        // A self-join.
        "select a.emp_name, b.emp_name from employee a, employee b where a.dept_id = b.dept_id and a.emp_id < b.emp_id",
    };
    const PdvArgumentList arguments{{"low", DbiArgumentType::Number}};
    for (const std::string_view sql : statements) {
        const PdvSqlReadResult result = read(sql, arguments);
        ASSERT_EQ(result.message, "") << sql;
        std::string bound(sql);
        if (const std::size_t at = bound.find(":low"); at != std::string::npos)
            bound.replace(at, 4, "1000");
        const std::vector<std::string> rows = rows_of(*session, bound);
        ASSERT_FALSE(rows.empty()) << sql;

        const std::string kvselect = pdv_write_kvselect(*result.statement).value();
        const PdvReadResult again = pdv_read_kvselect(kvselect);
        ASSERT_EQ(again.error, "") << kvselect;
        std::string generated = sql_of(*again.statement);
        if (const std::size_t at = generated.find(":low"); at != std::string::npos)
            generated.replace(at, 4, "1000");
        EXPECT_EQ(rows_of(*session, generated), rows) << generated;
    }

    const PdvSqlReadResult joined = read(statements[0]);
    EXPECT_EQ(joined.statement->joins.size(), 1U);
    ASSERT_EQ(joined.statement->where.size(), 1U);
    EXPECT_EQ(joined.statement->where[0]->logic, "");
    EXPECT_FALSE(joined.statement->order_by.at(0)->ascending);

    const PdvSqlReadResult either = read(statements[1]);
    EXPECT_TRUE(either.statement->joins.empty());
    ASSERT_EQ(either.statement->where.size(), 2U);
    EXPECT_EQ(either.statement->where[0]->logic, "or");

    const PdvSqlReadResult grouped = read(statements[2], arguments);
    EXPECT_TRUE(grouped.statement->distinct);
    EXPECT_EQ(grouped.statement->group_by->size(), 1U);
    EXPECT_EQ(grouped.statement->having.size(), 1U);
}

TEST_F(SqlReading, WhatCannotBeConvertedIsReported)
{
    const struct {
        std::string_view sql;
        std::string_view reported;
    } cases[] = {
        {"delete from employee", "Only a SELECT statement"},
        {"  \r\n drop table employee", "Only a SELECT statement"},
        {"select", "Only a SELECT statement"},
        {"select emp_id from employee union select dept_id from department", "The UNION clause was dropped."},
        {"select emp_id from nowhere", "no such table"},
        {"select emp_name from employee order by emp_name + 1", "The ORDER BY clause"},
    };
    for (const auto& each : cases) {
        const PdvSqlReadResult result = read(each.sql);
        EXPECT_NE(result.message.find(each.reported), std::string::npos) << each.sql << ": " << result.message;
        EXPECT_TRUE(result.message.ends_with("\n Do you want to continue in graphic mode?")) << each.sql;
    }
    EXPECT_EQ(read("   ").message, "");
}

} // namespace
} // namespace kv::test
