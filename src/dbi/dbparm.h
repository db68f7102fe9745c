// DBParm strings: a driver's options as keyword=value pairs separated by commas. A value is a number or a text in
// single quotes, in which a quote is written twice.
#pragma once

#include "dbi/session.h"

namespace kv {

DbiParmList DBI_PARSEPARMS(std::string_view dbparm);

// The first item with the keyword, ignoring case, or null.
const DbiParm* DBI_GETPARM(const DbiParmList& parms, std::string_view keyword);

// Replaces the keyword's value in the session's DBParm, or appends the pair.
// `value` is written as given.
void DBI_REPLACEDBPARM(DbiSession& session, std::string_view keyword, std::string_view value);

// Gives an open session a new DBParm string.
void DBI_NEWDBPARM(DbiSession& session, std::string_view dbparm);

// The DBParm that selects an ODBC connect string.
std::string dbi_connect_string_dbparm(std::string_view connect_string);

} // namespace kv
