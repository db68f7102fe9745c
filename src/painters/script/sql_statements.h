// Typed SQL cut into statements at the terminator character, as the database administration sheet
// runs it. One pass over the text, so it costs O(length).
//
// Lines are counted in the text as typed, so every statement and every error knows its own line.
// Comments are blanked before a statement is cut out: /* ... */ and // to the end of the line, with
// Strip Comments on. A -- comment runs to its line end whatever the setting, and nothing in it ends a
// statement or opens a quote; when it is left in the statement, its line end is kept too, so that the
// DBMS does not read the following line as part of the comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct PsSqlStatement {
    std::string text; // without its terminator
    int line = 1;     // of its terminator
};

enum class PsSqlProblem { none, open_comment, missing_terminator };

struct PsSqlScan {
    std::vector<PsSqlStatement> statements;
    PsSqlProblem problem = PsSqlProblem::none;
    int problem_line = 0; // where the text ended
};

struct PsSqlOptions {
    char terminator = ';';
    bool strip_comments = true;
    bool keep_line_ends = false; // the driver takes statements over several lines as they are
};

PsSqlScan ps_split_sql(std::string_view text, const PsSqlOptions& options);

} // namespace kv
