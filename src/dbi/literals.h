// Writing values and names into SQL text. This is the only place that does it: whatever a value holds, its literal is
// one token. Numbers use a period in every locale, and a negative one starts with a blank so that it cannot form a "--"
// comment with a minus sign before it.
#pragma once

#include "dbi/session.h"

namespace kv {

inline constexpr std::string_view DBI_NULL_LITERAL = "NULL";

// The text with every single quote doubled.
std::string DBI_DOUBLETHEQUOTES(std::string_view text);

// The text in single quotes. It ends at a zero byte, which SQL text cannot carry.
std::string dbi_string_literal(std::string_view text);
// The same, read back as the text by the session's DBMS: where it takes a backslash for an escape, each one is doubled.
// Both forms split SQL text into the same tokens, whichever way a reader takes backslashes.
std::string dbi_string_literal(const DbiSession& session, std::string_view text);
std::string dbi_string_literal(std::string_view text, bool backslash_escapes);
std::string dbi_integer_literal(std::int64_t value);
// The shortest text that reads back as the same value.
std::string dbi_double_literal(double value);
std::string dbi_real_literal(float value);
std::string dbi_decimal_literal(const Decimal& value);
// `type` is DBI_TYPEDATE, DBI_TYPETIME or DBI_TYPEDATETIME. Empty, with the session's result set, on failure.
std::string dbi_date_literal(DbiSession& session, ShrDateTime value, DbiType type);

// The literal for whichever of its date and time the record holds.
std::string DBI_DATESTRING(DbiSession& session, const ShrDateTime& value);
// A number's text in the DBMS's notation; unchanged when the driver has none of its own.
std::string DBI_DECIMALSTRING(DbiSession& session, std::string_view number);

// The name in the DBMS's quotes, or empty when it is to be written as it is.
std::string DBI_DELIMITRESERVEDWORD(DbiSession& session, std::string_view name);
// The name as it is to be written, quoted or not.
std::string dbi_sql_name(DbiSession& session, std::string_view name);

} // namespace kv
