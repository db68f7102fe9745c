// The statement graph as KVSELECT text, and back.
#pragma once

#include "painters/sql/statement.h"

#include <functional>

namespace kv {

// Nothing when the statement has no tables. The ARG items follow when arguments are given.
std::optional<std::string> pdv_write_kvselect(
    const PdvStatementGraph& statement, const PdvArgumentList* arguments = nullptr);

// Only the ARG items and one blank; nothing without an argument list.
std::optional<std::string> pdv_write_kvselect_arguments(const PdvArgumentList* arguments);

// Fills a table that the text names with the database's columns, owner and keys; false when the
// database has no such table. Without one, a table holds the columns that the text names.
using PdvTableLoader = std::function<bool(PdvTable& table)>;

struct PdvReadResult {
    std::unique_ptr<PdvStatementGraph> statement;
    PdvArgumentList arguments;
    std::string error; // why the text could not be read; empty on success
};

PdvReadResult pdv_read_kvselect(
    std::string_view text, PdvCallerMode mode = PdvCallerMode::Select, const PdvTableLoader& loader = {});

} // namespace kv
