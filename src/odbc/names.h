// Names on their way to and from the data source: their case, their quotes, and search patterns.
#pragma once

#include "odbc/block.h"

namespace kv {

// A letter or "_", then letters, digits, "_", "#", "$" and blanks.
bool odb_is_identifier(std::string_view name);

// A name that the data source reported, as the system shows it: in lower case where case is only kept.
std::string odb_reported_name(const OdbSource& source, std::string_view name);

// A name in the case in which the catalog tables keep it.
std::string odb_folded_name(const OdbSource& source, std::string_view name);

// Whether a name must be delimited to be read as itself: it is a reserved word of the data source, or it holds
// anything but letters of a to z, digits and "_", or begins with a digit.
bool odb_needs_delimiting(const OdbSource& source, std::string_view name);

// A name as generated SQL writes it. It is delimited when the connection delimits every name, and
// otherwise when it needs it.
std::string odb_quoted_name(const OdbSource& source, std::string_view name);

// A search pattern that matches just this name.
std::string odb_escape_pattern(const OdbSource& source, std::string_view name);

// The arguments of a catalog function, as plain names and as search patterns.
OdbObjectName odb_object_name(const OdbSource& source, std::string_view owner, std::string_view name);
OdbObjectName odb_search_name(const OdbSource& source, std::string_view owner, std::string_view name);
// Whether a row of SQLTables or SQLColumns is of the table that was searched for, and not of another that its pattern
// matched too. It reads the row's TABLE_NAME, so comes before the columns after it are read.
bool odb_row_is_of(const OdbObjectName& table, const OdbStatement& row);

// The owner that a request names, or else the user.
const std::string& odb_owner_or_user(const DbiSession& session);

} // namespace kv
