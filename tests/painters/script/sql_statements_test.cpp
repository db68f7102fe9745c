// Typed SQL as the database administration sheet cuts it into statements.
#include "painters/script/sql_statements.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct Split {
    std::string_view text;
    PsSqlOptions options;
    std::vector<std::string> statements;
    // The line on which each statement's terminator stands, counted from 1, not the line where the
    // statement starts.
    std::vector<int> lines;
    PsSqlProblem problem = PsSqlProblem::none;
    int problem_line = 0;
};

// The defaults cut at ";", blank out comments and turn each line-end character into a blank, so a
// statement after "\r\n" starts with two blanks.
constexpr PsSqlOptions joined{};
// Differs from joined in keeping the line ends within a statement.
constexpr PsSqlOptions as_typed{';', true, true};
constexpr PsSqlOptions unstripped{';', false, false};

const Split splits[] = {
    {"select 1;\r\nselect 2;", joined, {"select 1", "  select 2"}, {1, 2}},
    {"insert into t values ('a;b');", joined, {"insert into t values ('a;b')"}, {1}},
    {"insert into t values ('it''s');", joined, {"insert into t values ('it''s')"}, {1}},
    // A comment blanked before the statement is cut; with Strip Comments off, its terminator counts.
    {"select /* ; */ 1;", joined, {"select         1"}, {1}},
    {"select /* x; */ 1;", unstripped, {"select /* x", " */ 1"}, {1, 1}},
    {"select 1 // done; not this\r\n;", joined, {"select 1                    "}, {2}},
    // The line comment keeps its line end, so that the where clause is not swallowed by it.
    {"delete from t -- x\r\nwhere a = 1;", unstripped, {"delete from t -- x\r\nwhere a = 1"}, {2}},
    {"delete from t -- x\r\nwhere a = 1;", joined, {"delete from t       where a = 1"}, {2}},
    {"delete from t -- x; y\nwhere a = 1;", unstripped, {"delete from t -- x; y\nwhere a = 1"}, {2}},
    {"select 1\r\nfrom t;", as_typed, {"select 1\r\nfrom t"}, {2}},
    {"commit;\n  \n/* end */\n", joined, {"commit"}, {1}},
    {"select 1;\ndelete from t\n", joined, {"select 1"}, {1}, PsSqlProblem::missing_terminator, 3},
    {"select 1;\n\n/* open\n", joined, {"select 1"}, {1}, PsSqlProblem::open_comment, 4},
    {"update t set a = 1 go", {'g', true, false}, {"update t set a = 1 "}, {1}, PsSqlProblem::missing_terminator, 1},
};

TEST(SqlStatements, AreCutAtTheTerminatorOutsideQuotesAndComments)
{
    for (const Split& split : splits) {
        SCOPED_TRACE(split.text);
        const PsSqlScan scan = ps_split_sql(split.text, split.options);
        std::vector<std::string> texts;
        std::vector<int> lines;
        // Taken apart into two lists so that a wrong number of statements fails as well as a wrong
        // text or line.
        for (const PsSqlStatement& statement : scan.statements) {
            texts.push_back(statement.text);
            lines.push_back(statement.line);
        }
        EXPECT_EQ(texts, split.statements);
        EXPECT_EQ(lines, split.lines);
        EXPECT_EQ(scan.problem, split.problem);
        EXPECT_EQ(scan.problem_line, split.problem_line);
    }
}

} // namespace
} // namespace kv::test
