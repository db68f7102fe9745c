// Binding result columns and fetching rows. The ODBC driver writes into buffers of ours, from which each
// value is converted into the caller's cell. A row costs one ODBC call and no allocation; only a text
// that overflows its buffer is read again, whole.
#include "odbc/block.h"
#include "odbc/handlers.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

constexpr std::size_t min_text_buffer = 64;
constexpr std::size_t max_text_buffer = 8192;
constexpr std::size_t max_utf8_bytes = 3; // of a Windows-1252 character
constexpr int fraction_digits = 6;

SQLSMALLINT c_type_for(DbiType type)
{
    switch (type) {
    case DBI_TYPEFLOAT:
    case DBI_FLOAT4:
        return SQL_C_DOUBLE;
    case DBI_TYPEINT:
    case DBI_TYPESINT:
    case DBI_TINYINT:
    case DBI_TYPEBIT:
    case DBI_UINT:
    case DBI_ULONG:
    case DBI_LONG:
        return SQL_C_SBIGINT;
    case DBI_TYPEBLOB:
        return SQL_C_BINARY;
    default:
        return SQL_C_CHAR;
    }
}

// Binds the columns whose wanted type is not the one they are bound with.
template <typename Column>
void bind_changed(OdbWork& work, const std::vector<Column>& columns)
{
    if (work.bindings.size() != columns.size()) {
        SQLFreeStmt(work.statement.handle(), SQL_UNBIND);
        work.bindings.assign(columns.size(), {});
    }
    for (std::size_t index = 0; index < columns.size(); ++index) {
        OdbBinding& binding = work.bindings[index];
        if (binding.type == columns[index].type && !binding.buffer.empty())
            continue;
        const auto length = static_cast<std::size_t>(std::max(columns[index].length, 0));
        binding.type = columns[index].type;
        binding.c_type = c_type_for(binding.type);
        binding.buffer.resize(std::clamp(length * max_utf8_bytes, min_text_buffer, max_text_buffer));
        work.statement.check(SQLBindCol(work.statement.handle(), static_cast<SQLUSMALLINT>(index + 1), binding.c_type,
            binding.buffer.data(), std::ssize(binding.buffer), &binding.indicator));
    }
}

// Reads the digits that the text starts with, and the separator after them.
int take_field(std::string_view& text)
{
    constexpr int limit = 100000;
    int value = 0;
    for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1))
        value = (value * 10 + (text.front() - '0')) % limit;
    if (!text.empty())
        text.remove_prefix(1);
    return value;
}

std::int32_t microseconds_of(std::string_view fraction)
{
    std::int32_t value = 0;
    for (int place = 0; place < fraction_digits; ++place) {
        const bool has_digit = !fraction.empty() && is_digit(fraction.front());
        value = value * 10 + (has_digit ? fraction.front() - '0' : 0);
        fraction.remove_prefix(has_digit ? 1 : 0);
    }
    return value;
}

// The text may hold a date, a time or both, whichever is wanted of it.
ShrDateTime odb_parse_datetime(std::string_view text, DbiType type)
{
    ShrDateTime value;
    const auto separator = std::ranges::find_if_not(text, is_digit);
    if (separator != text.end() && *separator == '-') {
        const int year = take_field(text);
        const int month = take_field(text);
        const int day = take_field(text);
        if (type != DBI_TYPETIME && month >= 1 && month <= 12)
            value = SHR_DATETIME_MAKE(year, month, day);
    }
    if (type == DBI_TYPEDATE)
        return value;
    value.hour = static_cast<std::uint8_t>(take_field(text));
    value.minute = static_cast<std::uint8_t>(take_field(text));
    const bool has_fraction = text.find('.') != std::string_view::npos;
    value.second = static_cast<std::uint8_t>(take_field(text));
    value.microsecond = has_fraction ? microseconds_of(text) : 0;
    return value;
}

void assign_text(std::string& text, std::string_view utf8)
{
    unsigned char all_bits = 0;
    for (const char c : utf8)
        all_bits |= static_cast<unsigned char>(c);
    if (all_bits < 0x80)
        text.assign(utf8);
    else
        text = from_utf8(utf8);
}

void convert_text(const OdbSource& source, DbiType type, std::string_view fetched, DbiValue& value)
{
    switch (type) {
    case DBI_TYPEDECIMAL:
    case DBI_TYPEMONEY:
        value.decimal = DEC_FROM_STRING(fetched).value_or(Decimal{});
        break;
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
        value.when = odb_parse_datetime(fetched, type);
        break;
    case DBI_TYPETIMESTAMP:
        value.text.assign("0x").append(fetched);
        break;
    case DBI_TYPEBLOB:
        value.text.assign(fetched);
        break;
    default:
        assign_text(value.text, source.trim_chars && type != DBI_TYPESTRINGLONG ? trim_right(fetched, " ") : fetched);
    }
}

bool overflowed(const OdbBinding& binding)
{
    return binding.indicator == SQL_NO_TOTAL || binding.indicator >= std::ssize(binding.buffer);
}

void convert(const OdbSource& source, const OdbWork& work, std::size_t index, DbiValue& value)
{
    const OdbBinding& binding = work.bindings[index];
    value.is_null = binding.indicator == SQL_NULL_DATA;
    if (value.is_null)
        return;
    if (binding.c_type == SQL_C_DOUBLE)
        std::memcpy(&value.number, binding.buffer.data(), sizeof value.number);
    else if (binding.c_type == SQL_C_SBIGINT)
        std::memcpy(&value.integer, binding.buffer.data(), sizeof value.integer);
    else if (!overflowed(binding))
        convert_text(source, binding.type, {binding.buffer.data(), static_cast<std::size_t>(binding.indicator)}, value);
    else
        convert_text(source, binding.type,
            work.statement.bytes(static_cast<int>(index) + 1, binding.c_type).value_or(""), value);
}

// False at the end of the rows. A warning leaves the row unconverted.
template <typename Column>
bool fetch_row(DbiSession& session, std::vector<Column>& columns, SQLSMALLINT direction)
{
    const OdbSource& source = odb_block(session).source;
    const OdbWork& work = odb_work(session);
    const SQLHSTMT handle = work.statement.handle();
    const SQLRETURN code = odb_complete(
        [&] { return direction == SQL_FETCH_NEXT ? SQLFetch(handle) : SQLFetchScroll(handle, direction, 0); });
    if (code == SQL_NO_DATA_FOUND)
        return false;
    if (code != SQL_SUCCESS) {
        work.statement.check(code);
        if (session.request == DBI_REQ_FETCH_NEXT && std::ranges::none_of(work.bindings, overflowed))
            odb_throw(work.statement.failure(code).text, DBI_RESULT_WARNING);
    }
    const std::size_t count = std::min(columns.size(), work.bindings.size());
    for (std::size_t index = 0; index < count; ++index)
        convert(source, work, index, columns[index].value);
    return true;
}

SQLSMALLINT direction_of(DbiRequest request)
{
    switch (request) {
    case DBI_REQ_FETCH_FIRST:
        return SQL_FETCH_FIRST;
    case DBI_REQ_FETCH_PREV:
        return SQL_FETCH_PRIOR;
    case DBI_REQ_FETCH_LAST:
        return SQL_FETCH_LAST;
    default:
        return SQL_FETCH_NEXT;
    }
}

} // namespace

void odb_bind_columns(DbiSession& session)
{
    bind_changed(odb_work(session), session.describe_list);
}

void odb_fetch_next(DbiSession& session)
{
    if (!fetch_row(session, session.describe_list, SQL_FETCH_NEXT))
        session.result = DBI_RESULT_NO_ROW;
}

void odb_bind_select_buffers(DbiSession& session)
{
    bind_changed(odb_work(session), session.select_buffers);
}

void odb_fetch_select(DbiSession& session)
{
    odb_block(session).side_rows.reset();
    if (!fetch_row(session, session.select_buffers, direction_of(session.request)))
        session.result = DBI_RESULT_NO_DATA;
}

} // namespace kv
