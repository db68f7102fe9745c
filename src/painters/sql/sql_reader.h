// A typed SELECT statement as the statement graph.
#pragma once

#include "painters/sql/kvselect_text.h"

namespace kv {

struct PdvSqlReadResult {
    std::unique_ptr<PdvStatementGraph> statement; // what could be converted
    // Empty when the whole statement was converted; else the question to put to the user, which ends by
    // asking whether to go on in graphic mode.
    std::string message;
    // With the message: the first part of the text that could not be converted, when the readers tell it.
    std::optional<DbiTextSpan> error_position;
};

// Reads the tables that a statement names from the session's catalogue: columns, owner, keys, comment.
PdvTableLoader pdv_database_loader(DbiSession& session);

PdvSqlReadResult pdv_sql_to_graph(
    std::string_view sql, DbiSession& session, const PdvArgumentList& arguments, const PdvTableLoader& loader);

} // namespace kv
