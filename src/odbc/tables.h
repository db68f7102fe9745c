// Listing tables, for the handlers that build on it.
#pragma once

#include "odbc/block.h"

namespace kv {

// The tables and views that match the search patterns.
DbiTableList odb_find_tables(DbiSession& session, const OdbObjectName& patterns);

// A table's name as the data source has it. One written without quotes was folded when it was created.
std::string odb_stored_table_name(DbiSession& session, std::string_view owner, std::string_view name);

} // namespace kv
