// SQL literals and delimited names.
#include "dbi/literals.h"

#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <cmath>

namespace kv {
namespace {

// Beyond every floating-point type: a DBMS reads it as infinity or refuses it.
constexpr std::string_view overflowing_number = "9e999";

std::string signed_literal(std::string number)
{
    return number.starts_with('-') ? ' ' + number : number;
}

} // namespace

std::string DBI_DOUBLETHEQUOTES(std::string_view text)
{
    return replace_all(text, "'", "''");
}

std::string dbi_string_literal(std::string_view text)
{
    return '\'' + DBI_DOUBLETHEQUOTES(text.substr(0, text.find('\0'))) + '\'';
}

std::string dbi_string_literal(std::string_view text, bool backslash_escapes)
{
    if (!backslash_escapes)
        return dbi_string_literal(text);
    return dbi_string_literal(replace_all(text.substr(0, text.find('\0')), "\\", "\\\\"));
}

std::string dbi_string_literal(const DbiSession& session, std::string_view text)
{
    return dbi_string_literal(text, session.backslash_escapes);
}

std::string dbi_integer_literal(std::int64_t value)
{
    return signed_literal(std::to_string(value));
}

std::string dbi_double_literal(double value)
{
    if (std::isnan(value))
        return std::string(DBI_NULL_LITERAL);
    if (std::isinf(value))
        return std::string(value < 0 ? " -" : "").append(overflowing_number);
    return signed_literal(double_to_text(value));
}

std::string dbi_real_literal(float value)
{
    return dbi_double_literal(std::isfinite(value) ? widen_float(value) : static_cast<double>(value));
}

std::string dbi_decimal_literal(const Decimal& value)
{
    return signed_literal(DEC_TO_STRING(value));
}

std::string dbi_date_literal(DbiSession& session, ShrDateTime value, DbiType type)
{
    if (type == DBI_TYPEDATE)
        value.hour = ShrDateTime::no_time;
    if (type == DBI_TYPETIME)
        value.year_offset = ShrDateTime::no_date;
    return DBI_DATESTRING(session, value);
}

std::string DBI_DATESTRING(DbiSession& session, const ShrDateTime& value)
{
    return dbi_query<DBI_REQ_DATE_STRING>(session, value).value_or("");
}

std::string DBI_DECIMALSTRING(DbiSession& session, std::string_view number)
{
    return dbi_query<DBI_REQ_DECIMAL_STRING>(session, std::string(number)).value_or(std::string(number));
}

std::string DBI_DELIMITRESERVEDWORD(DbiSession& session, std::string_view name)
{
    if (session.never_delimit)
        return {};
    session.sql_text = name;
    return dbi_query<DBI_REQ_DELIMIT_RESERVED_WORD>(session).value_or("");
}

std::string dbi_sql_name(DbiSession& session, std::string_view name)
{
    const std::string delimited = DBI_DELIMITRESERVEDWORD(session, name);
    return delimited.empty() ? std::string(name) : delimited;
}

} // namespace kv
