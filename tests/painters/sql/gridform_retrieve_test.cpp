// A Gridform whose data source the painter wrote retrieves its rows.
#include "gf/data/interface.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sql_reader.h"
#include "support/gridform_host.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// As a quoted value of the Gridform's source.
std::string source_value(std::string_view text)
{
    // Puts a tilde before each double quote and each tilde, so NAME="e" becomes NAME=~"e~".
    // Without it the first quote in the statement would end the retrieve value.
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '~')
            out += '~';
        out += c;
    }
    return out;
}

TEST(PaintedSource, AGridformRetrievesWhatThePainterWrote)
{
    TestDatabase database;
    database.run("create table employee (emp_id integer, emp_name varchar(9), dept_id integer, salary integer);"
                 "create table department (dept_id integer, dept_name varchar(9));"
                 "insert into employee values (1, 'ann', 10, 1500), (2, 'bob', 10, 1800), (3, 'cy', 20, 900),"
                 " (4, 'di', null, 2000);"
                 "insert into department values (10, 'sales'), (20, 'audit')");
    DbiSessionPtr session = database.connect();
    // The same list goes to the reader, which meets :low in the typed text, and to the writer,
    // which puts the argument into the KVSELECT text.
    const PdvArgumentList arguments{{"low", DbiArgumentType::Number}};
    const PdvSqlReadResult typed = pdv_sql_to_graph("select e.emp_name, d.dept_name from employee e, department d"
                                                    " where e.dept_id = d.dept_id and e.salary > :low"
                                                    " order by e.emp_name desc",
        *session, arguments, pdv_database_loader(*session));
    ASSERT_EQ(typed.message, "");
    // The outer join keeps the employee without a department.
    typed.statement->joins.at(0)->outer_side = PdvOuterSide::Left;
    const std::string text = pdv_write_kvselect(*typed.statement, &arguments).value();

    // The source declares the two result columns in the order of the select list and names the
    // argument low, as the statement does. The text goes in through source_value because it sits
    // between quotes.
    GridformHost form{fmt::format(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(9) name=emp_name dbname="employee.emp_name")
  column=(type=char(9) name=dept_name dbname="department.dept_name")
  retrieve="{}" arguments=(("low", number)))
column(band=detail id=1 x="2" y="2" width="60" height="16")
column(band=detail id=2 x="70" y="2" width="60" height="16"))",
                          source_value(text)),
        {300, 200}};
    GFSETTRANS(form.control, session.get());
    // A low of 1000 leaves out cy, whose salary is 900, and keeps the other three.
    const GfRetrievalArguments low{{GfType::Number, false, {GfItem(1000.0)}}};
    ASSERT_EQ(GFRETRIEVE(form.control, &low), 3);
    std::vector<std::string> rows;
    for (int32_t row = 1; row <= 3; ++row) {
        std::string name, title;
        GFGETITEMSTRING(form.control, row, 1, name, GfBuffer::Primary);
        // A null item is told by the return code and not by the text, so di, who has no
        // department, is not mistaken for someone whose department has an empty name.
        const bool has_title = GFGETITEMSTRING(form.control, row, 2, title, GfBuffer::Primary) != gf_null_value;
        rows.push_back(name + "|" + (has_title ? title : "null"));
    }
    // The rows come in descending order of name, so di is first although it was inserted last.
    EXPECT_EQ(rows, (std::vector<std::string>{"di|null", "bob|sales", "ann|sales"}));
}

} // namespace
} // namespace kv::test
