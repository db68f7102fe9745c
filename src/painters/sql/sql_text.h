// The statement graph as SQL text, laid out for reading: clause keywords right-aligned in a gutter of
// nine characters, one list item a line.
#pragma once

#include "dbi/session.h"
#include "painters/sql/statement.h"

namespace kv {

enum class PdvLineBreaks : std::uint8_t {
    CrLf,   // a line end is two blanks, CR and LF
    Padded, // a line end pads the line with blanks to a multiple of 120 characters
};

struct PdvSqlOptions {
    PdvLineBreaks line_breaks = PdvLineBreaks::CrLf;
    std::string statement_name;       // the cursor, procedure or view
    bool owner_qualification = false; // column qualifiers leave the table's owner out
    bool check_option = false;        // a view is created WITH CHECK OPTION
};

// Nothing when the statement has neither a table nor a procedure.
std::optional<std::string> pdv_sql_generate(
    const PdvStatementGraph& statement, DbiSession& session, const PdvSqlOptions& options = {});

} // namespace kv
