// Binding result columns and fetching rows. The ODBC driver writes into buffers of ours, from which each
// value is converted into the caller's cell. A row costs one ODBC call and no allocation; only a text
// that overflows its buffer is read again, whole.
#include "odbc/block.h"
#include "odbc/handlers.h"
#include "platform/kernel/text.h"

#include "shared/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace kv {
namespace {

constexpr std::size_t min_text_buffer = 64;
constexpr std::size_t max_text_buffer = 8192;
constexpr std::size_t max_utf8_bytes = 3; // of a Windows-1252 character
constexpr int fraction_digits = 6;

bool is_floating(DbiType type)
{
    return type == DBI_TYPEFLOAT || type == DBI_FLOAT4;
}

// A driver whose values have types of their own holds each as text, and turning that text into a double costs it
// several times what reading the number here does.
SQLSMALLINT c_type_for(const OdbSource& source, DbiType type)
{
    if (source.loose_types && is_floating(type))
        return SQL_C_CHAR;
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
void bind_changed(const OdbSource& source, OdbWork& work, const std::vector<Column>& columns)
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
        binding.c_type = c_type_for(source, binding.type);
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
    for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1)) {
        value = value * 10 + (text.front() - '0');
        if (value >= limit) // kept below the limit, as taking the remainder at every digit would
            value %= limit;
    }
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

bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool starts_hexadecimal(std::string_view text)
{
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')
        && (is_hex_digit(text[2]) || (text[2] == '.' && text.size() > 3 && is_hex_digit(text[3])));
}

// Whether a number too large or too small for a double was too large: its digits before the point, less the
// zeros after it, and its exponent tell.
bool is_overflow(std::string_view number)
{
    const std::size_t exponent_at = number.find_first_of("eEpP");
    const std::string_view mantissa = number.substr(0, exponent_at);
    const std::string_view integer = mantissa.substr(0, mantissa.find('.'));
    const std::size_t first_digit = integer.find_first_not_of('0');
    std::int64_t magnitude =
        first_digit == std::string_view::npos ? 0 : std::ssize(integer) - std::ssize(integer.substr(0, first_digit));
    if (magnitude == 0 && integer.size() < mantissa.size()) {
        const std::string_view fraction = mantissa.substr(integer.size() + 1);
        magnitude = -static_cast<std::int64_t>(std::min(fraction.find_first_not_of('0'), fraction.size()));
    }
    if (exponent_at != std::string_view::npos)
        magnitude += leading_integer(number.substr(exponent_at + 1));
    return magnitude > 0;
}

// The number that the text starts with, read as the C library reads one in its own locale (blanks, a sign, decimal
// or hexadecimal digits, an infinity or NaN), which is how the drivers that hold texts read them. Nothing when the
// text starts with no number.
std::optional<double> leading_c_number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') // from_chars would take a second sign
        return std::nullopt;
    const bool hexadecimal = starts_hexadecimal(text);
    if (hexadecimal)
        text.remove_prefix(2);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number,
        hexadecimal ? std::chars_format::hex : std::chars_format::general);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        number = is_overflow({text.data(), end}) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -number : number;
}

// Only digits are read without the general parser.
void convert_number(std::string_view text, DbiValue& value)
{
    if (!text.empty() && text.size() <= 15 && std::ranges::all_of(text, is_digit)) {
        std::int64_t whole = 0;
        for (const char digit : text)
            whole = whole * 10 + (digit - '0');
        value.number = static_cast<double>(whole);
        return;
    }
    const std::optional<double> number = leading_c_number(text);
    value.is_null = !number;
    value.number = number.value_or(0);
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
    case DBI_TYPEFLOAT:
    case DBI_FLOAT4:
        convert_number(fetched, value);
        break;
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
    bind_changed(odb_block(session).source, odb_work(session), session.describe_list);
}

void odb_fetch_next(DbiSession& session)
{
    if (!fetch_row(session, session.describe_list, SQL_FETCH_NEXT))
        session.result = DBI_RESULT_NO_ROW;
}

void odb_bind_select_buffers(DbiSession& session)
{
    bind_changed(odb_block(session).source, odb_work(session), session.select_buffers);
}

void odb_fetch_select(DbiSession& session)
{
    odb_block(session).side_rows.reset();
    if (!fetch_row(session, session.select_buffers, direction_of(session.request)))
        session.result = DBI_RESULT_NO_DATA;
}

} // namespace kv
