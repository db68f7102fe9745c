/*
 * Copies the text in one pass and holds back each run of white space as one pending blank, written
 * only when another character follows, so a trailing run disappears.
 */
#include "painters/sql/dialogs/sql_condense.h"

namespace kv {

std::string pdv_condense_sql(std::string_view sql)
{
    std::string out;
    char quote = 0;
    bool pending_blank = false;
    for (const char c : sql) {
        const bool white = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!quote && white) {
            // Stays false while nothing has been written, which drops a leading run.
            pending_blank = !out.empty();
            continue;
        }
        if (pending_blank)
            out += ' ';
        pending_blank = false;
        out += c;
        if (c == '\'' || c == '"')
            quote = quote == 0 ? c : (quote == c ? 0 : quote);
    }
    return out;
}

} // namespace kv
