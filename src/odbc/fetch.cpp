// Binding result columns and fetching rows. The ODBC driver writes into buffers of ours, from which each
// value is converted into the caller's cell, or straight into a caller's receiver, which then copies it once.
// A row costs no allocation, and one ODBC call, or one for a block of rows where the driver can read a column of
// any row of a block again; only a text that overflows its buffer is read again, whole. A receiver that takes
// every row has most of a long retrieve fetched on a second thread, which copies each row's bytes out of the
// buffers while this one converts the rows before: the driver's work and ours overlap, and every row, value and
// failure comes out as a fetch on one thread gives it.
#include "odbc/block.h"
#include "odbc/handlers.h"
#include "odbc/read_ahead.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fmt/core.h>
#include <limits>
#include <ranges>

namespace kv {
namespace {

constexpr std::size_t min_text_buffer = 64;
constexpr std::size_t max_text_buffer = 8192;
constexpr std::size_t max_utf8_bytes = 3; // of a Windows-1252 character
constexpr int fraction_digits = 6;
constexpr std::size_t block_bytes = 64 * 1024;
constexpr SQLULEN max_block_size = 256;

bool is_floating(DbiType type)
{
    return type == DBI_TYPEFLOAT || type == DBI_FLOAT4;
}

bool is_number(SQLSMALLINT c_type)
{
    return c_type == SQL_C_DOUBLE || c_type == SQL_C_SBIGINT;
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

std::size_t width_for(std::int32_t length)
{
    return std::clamp(static_cast<std::size_t>(std::max(length, 0)) * max_utf8_bytes, min_text_buffer, max_text_buffer);
}

// Rows that one fetch fills: a block of some 64 KB where the driver can read a column of any of its rows again,
// for a text longer than its buffer, and no statement is positioned on the cursor's row; otherwise one.
template <typename Column>
SQLULEN block_size_for(const OdbExtensionBlock& block, const std::vector<Column>& columns)
{
    if (!block.source.reads_within_blocks || block.cursor_connection)
        return 1;
    std::size_t row_bytes = 0;
    for (const Column& column : columns)
        row_bytes += width_for(column.length) + sizeof(SQLLEN);
    return std::clamp<SQLULEN>(block_bytes / std::max<std::size_t>(row_bytes, 1), 1, max_block_size);
}

bool rows_pending(const OdbWork& work)
{
    return work.block_next + 1 < work.block_rows;
}

// The connections use ODBC 2, whose block fetch is SQLExtendedFetch over a rowset of this size.
void set_block_size(OdbWork& work, SQLULEN size)
{
    work.block_size = size;
    work.row_status.assign(size, SQL_ROW_SUCCESS);
    work.statement.check(SQLSetStmtOption(work.statement.handle(), SQL_ROWSET_SIZE, size));
}

// Binds the columns whose wanted type is not the one they are bound with. Rows of a block that are still to be
// handed out were fetched with the bindings they have, so no binding changes under them.
template <typename Column>
void bind_changed(const OdbSource& source, OdbWork& work, const std::vector<Column>& columns, SQLULEN block_size)
{
    const auto changes = [&](std::size_t index) {
        return work.bindings[index].type != columns[index].type || work.bindings[index].buffer.empty();
    };
    const bool rebinds_all = work.bindings.size() != columns.size() || work.block_size != block_size;
    if (rows_pending(work) && work.block_size > 1
        && (rebinds_all || std::ranges::any_of(std::views::iota(std::size_t{0}, columns.size()), changes)))
        odb_throw(odb_text::internal_error);
    if (rebinds_all) {
        SQLFreeStmt(work.statement.handle(), SQL_UNBIND);
        work.bindings.assign(columns.size(), {});
        if (work.block_size != block_size)
            set_block_size(work, block_size);
    }
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (!changes(index))
            continue;
        OdbBinding& binding = work.bindings[index];
        binding.type = columns[index].type;
        binding.c_type = c_type_for(source, binding.type);
        // Within a block, each value of a number is as wide as its C type, whatever the buffer's length.
        binding.width = is_number(binding.c_type) ? sizeof(std::int64_t) : width_for(columns[index].length);
        binding.buffer.resize(binding.width * work.block_size);
        binding.indicators.assign(work.block_size, 0);
        work.statement.check(SQLBindCol(work.statement.handle(), static_cast<SQLUSMALLINT>(index + 1), binding.c_type,
            binding.buffer.data(), static_cast<SQLLEN>(binding.width), binding.indicators.data()));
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

// A date as "yyyy-mm-dd" and nothing else, as most drivers give one, read without a loop into the value; false
// otherwise.
bool read_plain_date(std::string_view text, ShrDateTime& value)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    const auto digit = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
    };
    const unsigned largest = std::max({digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)});
    if (largest > 9)
        return false;
    const unsigned month = digit(5) * 10 + digit(6);
    value = {};
    if (month >= 1 && month <= 12) {
        value.year_offset = static_cast<std::int16_t>(
            static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3)) - ShrDateTime::base_year);
        value.month_index = static_cast<std::uint8_t>(month - 1);
        value.day = static_cast<std::uint8_t>(digit(8) * 10 + digit(9));
    }
    return true;
}

// The text may hold a date, a time or both, whichever is wanted of it.
[[gnu::noinline]] ShrDateTime parse_any_datetime(std::string_view text, DbiType type)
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

ShrDateTime odb_parse_datetime(std::string_view text, DbiType type)
{
    ShrDateTime value;
    if (type == DBI_TYPEDATE && read_plain_date(text, value))
        return value;
    return parse_any_datetime(text, type);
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

// Whether the text needs no converting from UTF-8, read eight bytes at a time; the last eight may overlap the ones
// before them.
bool is_ascii(std::string_view text)
{
    constexpr std::uint64_t high_bits = 0x8080808080808080;
    const auto eight_at = [&](std::size_t at) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, text.data() + at, sizeof eight);
        return eight;
    };
    if (text.size() < sizeof(std::uint64_t))
        return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::uint64_t all_bits = eight_at(text.size() - sizeof all_bits);
    for (std::size_t at = 0; at + sizeof all_bits < text.size(); at += sizeof all_bits)
        all_bits |= eight_at(at);
    return (all_bits & high_bits) == 0;
}

// Where the values of a row go: the interface's cells (CellSink), or a row for a caller's receiver (ValueSink), which
// takes each straight from the bound buffer. Both are given what the column's type makes of the fetched bytes.
class CellSink {
public:
    CellSink(DbiValue& value, std::string& kept)
        : value_(value)
        , kept_(kept)
    {
    }
    void null() { value_.is_null = true; }
    void no_number()
    {
        value_.is_null = true;
        value_.number = 0;
    }
    void number(double number) { put(&DbiValue::number, number); }
    void integer(std::int64_t integer) { put(&DbiValue::integer, integer); }
    void decimal(const Decimal& decimal) { put(&DbiValue::decimal, decimal); }
    void when(const ShrDateTime& when) { put(&DbiValue::when, when); }
    void text(std::string_view text)
    {
        value_.is_null = false;
        value_.text.assign(text);
    }
    void utf8_text(std::string_view utf8)
    {
        value_.is_null = false;
        if (is_ascii(utf8))
            value_.text.assign(utf8);
        else
            value_.text = from_utf8(utf8);
    }
    void timestamp(std::string_view digits)
    {
        value_.is_null = false;
        value_.text.assign("0x").append(digits);
    }
    // A text read apart from the bound buffer, kept while its value is made.
    std::string_view keep(std::string bytes)
    {
        kept_ = std::move(bytes);
        return kept_;
    }

private:
    template <typename T>
    void put(T DbiValue::* field, const T& value)
    {
        value_.is_null = false;
        value_.*field = value;
    }

    DbiValue& value_;
    std::string& kept_;
};

// One value of a row for a receiver. A text converted here or read apart from the bound buffer, or a decimal, lies in
// the column's own storage until the next row.
class ValueSink {
public:
    using Kind = DbiFetchedValue::Kind;

    ValueSink(DbiFetchedValue& value, std::string& scratch, std::string& kept, Decimal& decimal)
        : value_(value)
        , scratch_(scratch)
        , kept_(kept)
        , decimal_(decimal)
    {
    }
    void null() { value_.kind = Kind::Null; }
    void no_number() { value_.kind = Kind::Null; }
    void number(double number)
    {
        value_.kind = Kind::Number;
        value_.number = number;
    }
    void integer(std::int64_t integer)
    {
        value_.kind = Kind::Integer;
        value_.integer = integer;
    }
    void decimal(const Decimal& decimal)
    {
        decimal_ = decimal;
        value_.kind = Kind::Decimal;
        value_.decimal = &decimal_;
    }
    void when(const ShrDateTime& when)
    {
        value_.kind = Kind::When;
        value_.when = when;
    }
    void text(std::string_view text)
    {
        value_.kind = Kind::Text;
        value_.text = text;
    }
    void utf8_text(std::string_view utf8)
    {
        if (is_ascii(utf8))
            return text(utf8);
        scratch_ = from_utf8(utf8);
        text(scratch_);
    }
    void timestamp(std::string_view digits)
    {
        scratch_.assign("0x").append(digits);
        text(scratch_);
    }
    // A text read apart from the bound buffer, which the receiver reads after the row's last column.
    std::string_view keep(std::string bytes)
    {
        kept_ = std::move(bytes);
        return kept_;
    }

private:
    DbiFetchedValue& value_;
    std::string& scratch_;
    std::string& kept_;
    Decimal& decimal_;
};

std::string_view without_trailing_spaces(std::string_view text)
{
    std::size_t size = text.size();
    while (size > 0 && text[size - 1] == ' ')
        --size;
    return text.substr(0, size);
}

// Only digits are read without the general parser.
template <typename Sink>
void convert_number(std::string_view text, Sink& sink)
{
    if (!text.empty() && text.size() <= 15) {
        std::int64_t whole = 0;
        std::size_t at = 0;
        for (; at < text.size() && is_digit(text[at]); ++at)
            whole = whole * 10 + (text[at] - '0');
        if (at == text.size())
            return sink.number(static_cast<double>(whole));
    }
    const std::optional<double> number = leading_c_number(text);
    if (number)
        sink.number(*number);
    else
        sink.no_number();
}

// A money value as the server writes it, with its currency sign and group separators, such as "$1,234.56",
// "-$7.05", "(12.00)" or "1.234,56 EUR": a minus or parentheses for the sign, and the last "." or "," for the
// decimal point, unless that separator comes more than once and so groups the digits.
std::optional<Decimal> money_value(std::string_view text)
{
    bool negative = false;
    std::string digits;
    std::size_t point = std::string::npos;
    char separator = 0;
    int separators = 0;
    for (const char c : text) {
        if (is_digit(c)) {
            digits += c;
        } else if (c == '.' || c == ',') {
            if (c != separator) {
                separator = c;
                separators = 0;
            }
            ++separators;
            point = digits.size();
        } else if (c == '-' || c == '(') {
            negative = true;
        }
    }
    if (digits.empty())
        return std::nullopt;
    std::string number = negative ? "-" : "";
    if (point != std::string::npos && separators == 1)
        number += digits.substr(0, point) + "." + digits.substr(point);
    else
        number += digits;
    return DEC_FROM_STRING(number);
}

// A decimal read from its text, which a money column (described as a decimal by some drivers) writes as money. A
// text that is no number is an error, rather than a zero.
Decimal decimal_value(std::string_view text)
{
    std::optional<Decimal> value = DEC_FROM_STRING(text);
    if (!value)
        value = money_value(text);
    if (!value)
        odb_throw(fmt::format("The value '{}' cannot be read as a number.", text));
    return *value;
}

template <typename Sink>
void convert_text(const OdbSource& source, DbiType type, std::string_view fetched, Sink& sink)
{
    switch (type) {
    case DBI_TYPEFLOAT:
    case DBI_FLOAT4:
        return convert_number(fetched, sink);
    case DBI_TYPEDECIMAL:
    case DBI_TYPEMONEY:
        return sink.decimal(decimal_value(fetched));
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
        return sink.when(odb_parse_datetime(fetched, type));
    case DBI_TYPETIMESTAMP:
        return sink.timestamp(fetched);
    case DBI_TYPEBLOB:
        return sink.text(fetched);
    default:
        sink.utf8_text(source.trim_chars && type != DBI_TYPESTRINGLONG ? without_trailing_spaces(fetched) : fetched);
    }
}

bool overflowed(const OdbBinding& binding, SQLULEN row)
{
    if (is_number(binding.c_type))
        return false;
    const SQLLEN indicator = binding.indicators[row];
    return indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(binding.width);
}

// The bytes of a value are a number as wide as its C type, or a text of the indicator's length.
std::string_view bound_bytes(const OdbBinding& binding, SQLULEN row)
{
    const std::size_t size =
        is_number(binding.c_type) ? sizeof(std::int64_t) : static_cast<std::size_t>(binding.indicators[row]);
    return {binding.value(row), size};
}

// A value that is not null, wherever its bytes lie.
template <typename Sink>
void convert_bytes(const OdbSource& source, const OdbBinding& binding, std::string_view bytes, Sink& sink)
{
    if (binding.c_type == SQL_C_DOUBLE) {
        double number = 0;
        std::memcpy(&number, bytes.data(), sizeof number);
        sink.number(number);
    } else if (binding.c_type == SQL_C_SBIGINT) {
        std::int64_t integer = 0;
        std::memcpy(&integer, bytes.data(), sizeof integer);
        sink.integer(integer);
    } else
        convert_text(source, binding.type, bytes, sink);
}

// A text longer than its buffer, read whole from the row; within a block, the cursor is first put on the row.
std::string read_apart(const OdbWork& work, std::size_t index, SQLULEN row)
{
    if (work.block_size > 1)
        work.statement.check(
            SQLSetPos(work.statement.handle(), static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
    return work.statement.bytes(static_cast<int>(index) + 1, work.bindings[index].c_type).value_or("");
}

template <typename Sink>
void convert(const OdbSource& source, const OdbWork& work, std::size_t index, SQLULEN row, Sink& sink)
{
    const OdbBinding& binding = work.bindings[index];
    if (binding.indicators[row] == SQL_NULL_DATA)
        return sink.null();
    if (!overflowed(binding, row))
        return convert_bytes(source, binding, bound_bytes(binding, row), sink);
    convert_bytes(source, binding, sink.keep(read_apart(work, index, row)), sink);
}

bool explains_warning(const OdbWork& work, SQLULEN row)
{
    return std::ranges::any_of(work.bindings, [row](const OdbBinding& binding) { return overflowed(binding, row); });
}

// What the driver said of one row of a block, which its fetch as a whole reported.
void check_block_row(DbiSession& session, const OdbWork& work)
{
    const SQLUSMALLINT status = work.row_status[work.block_next];
    if (status == SQL_ROW_ERROR)
        odb_throw(work.block_notice);
    if (status == SQL_ROW_SUCCESS_WITH_INFO && session.request == DBI_REQ_FETCH_NEXT
        && !explains_warning(work, work.block_next))
        odb_throw(work.block_notice, DBI_RESULT_WARNING);
}

// The next row of the block, or the first of a new one. False at the end of the rows. A warning that no
// overflowed text explains leaves the row unconverted.
bool next_row(DbiSession& session, OdbWork& work, SQLSMALLINT direction)
{
    if (work.block_size > 1 && rows_pending(work)) {
        ++work.block_next;
        check_block_row(session, work);
        return true;
    }
    const SQLHSTMT handle = work.statement.handle();
    work.block_rows = work.block_next = 0;
    const SQLRETURN code = odb_complete([&] {
        if (work.block_size > 1)
            return SQLExtendedFetch(handle, SQL_FETCH_NEXT, 0, &work.block_rows, work.row_status.data());
        return direction == SQL_FETCH_NEXT ? SQLFetch(handle) : SQLFetchScroll(handle, direction, 0);
    });
    if (code == SQL_NO_DATA_FOUND)
        return false;
    work.statement.check(code);
    if (work.block_size > 1) {
        work.block_notice = code == SQL_SUCCESS ? std::string() : work.statement.failure(code).text;
        if (work.block_rows == 0)
            return false;
        check_block_row(session, work);
        return true;
    }
    work.block_rows = 1;
    if (code != SQL_SUCCESS && session.request == DBI_REQ_FETCH_NEXT && !explains_warning(work, 0))
        odb_throw(work.statement.failure(code).text, DBI_RESULT_WARNING);
    return true;
}

template <typename Column>
bool fetch_row(DbiSession& session, std::vector<Column>& columns, SQLSMALLINT direction)
{
    const OdbSource& source = odb_block(session).source;
    OdbWork& work = odb_work(session);
    if (!next_row(session, work, direction))
        return false;
    const std::size_t count = std::min(columns.size(), work.bindings.size());
    std::string kept; // a text read apart, until its column's value is made
    for (std::size_t index = 0; index < count; ++index) {
        CellSink cell(columns[index].value, kept);
        convert(source, work, index, work.block_next, cell);
    }
    return true;
}

// The values of one row for a receiver, and the storage that they may lie in until the next row.
class ReceivedRow {
public:
    ReceivedRow(const OdbSource& source, const OdbWork& work, std::size_t count)
        : source_(source)
        , work_(work)
        , values_(count)
        , scratch_(count)
        , kept_(count)
        , decimals_(count)
    {
    }

    std::span<const DbiFetchedValue> values() const { return values_; }

    // From the bound buffers of the row of the block that is handed out.
    void convert_bound()
    {
        for (std::size_t index = 0; index < values_.size(); ++index) {
            ValueSink sink = sink_of(index);
            convert(source_, work_, index, work_.block_next, sink);
        }
    }

    // From a row that the reading thread copied out of them, read on from `values`.
    void convert_copied(OdbCopiedRows::Reader& values)
    {
        for (std::size_t index = 0; index < values_.size(); ++index) {
            ValueSink sink = sink_of(index);
            if (const std::optional<std::string_view> bytes = values.next())
                convert_bytes(source_, work_.bindings[index], *bytes, sink);
            else
                sink.null();
        }
    }

private:
    ValueSink sink_of(std::size_t index)
    {
        return ValueSink(values_[index], scratch_[index], kept_[index], decimals_[index]);
    }

    const OdbSource& source_;
    const OdbWork& work_;
    std::vector<DbiFetchedValue> values_;
    std::vector<std::string> scratch_, kept_;
    std::vector<Decimal> decimals_;
};

// On the reading thread: the row's bytes, a text longer than its buffer read whole, as convert reads them.
void copy_bound_row(const OdbWork& work, std::size_t count, OdbCopiedRows& rows)
{
    for (std::size_t index = 0; index < count; ++index) {
        const OdbBinding& binding = work.bindings[index];
        const SQLULEN row = work.block_next;
        if (binding.indicators[row] == SQL_NULL_DATA)
            rows.add_null();
        else if (!overflowed(binding, row))
            rows.add(bound_bytes(binding, row));
        else
            rows.add(read_apart(work, index, row));
    }
    rows.end_row();
}

// Rows fetched and converted one after another, until `taken` reaches `wanted`. False once the rows have ended or
// the receiver wants no more.
bool take_in_turn(
    DbiSession& session, OdbWork& work, ReceivedRow& row, DbiNumber wanted, DbiRowReceiver& receiver, DbiNumber& taken)
{
    while (taken < wanted) {
        if (!next_row(session, work, SQL_FETCH_NEXT)) {
            session.result = DBI_RESULT_NO_ROW;
            return false;
        }
        row.convert_bound();
        ++taken;
        if (!receiver.take_row(row.values()))
            return false;
    }
    return true;
}

// The rest of the rows wanted, fetched on a thread of their own while this one converts them. The receiver takes
// every row, so none fetched ahead is lost; the reading thread has ended before this returns or throws. False, with
// nothing fetched, when the system gives no thread.
bool take_read_ahead(
    DbiSession& session, OdbWork& work, ReceivedRow& row, DbiNumber wanted, DbiRowReceiver& receiver, DbiNumber& taken)
{
    const std::size_t count = row.values().size();
    bool ended = false;
    {
        OdbReadAhead reader(static_cast<std::size_t>(wanted - taken), [&](OdbCopiedRows& rows) {
            if (!next_row(session, work, SQL_FETCH_NEXT))
                return false;
            copy_bound_row(work, count, rows);
            return true;
        });
        if (!reader.started())
            return false;
        while (const OdbCopiedRows* rows = reader.next()) {
            OdbCopiedRows::Reader values(*rows);
            for (std::size_t index = 0; index < rows->rows(); ++index) {
                row.convert_copied(values);
                ++taken;
                if (!receiver.take_row(row.values()))
                    return true;
            }
            if (rows->failure)
                std::rethrow_exception(rows->failure);
            ended = rows->ended;
        }
    }
    if (ended)
        session.result = DBI_RESULT_NO_ROW;
    return true;
}

// Rows straight into the caller's receiver, until it has the rows it asked for or wants no more. A receiver that
// takes every row has the first rows fetched here, and the rest read ahead on a thread of their own; that costs a
// thread, so a call that wants few rows never starts one.
void fetch_into(DbiSession& session, const DbiFetchInto& into)
{
    constexpr DbiNumber rows_before_reading_ahead = 1000;
    OdbWork& work = odb_work(session);
    ReceivedRow row(odb_block(session).source, work, std::min(session.describe_list.size(), work.bindings.size()));
    const bool reads_ahead = into.receiver->takes_every_row() && into.rows > rows_before_reading_ahead;
    DbiNumber taken = 0;
    if (take_in_turn(session, work, row, reads_ahead ? rows_before_reading_ahead : into.rows, *into.receiver, taken)
        && reads_ahead && !take_read_ahead(session, work, row, into.rows, *into.receiver, taken))
        take_in_turn(session, work, row, into.rows, *into.receiver, taken);
    dbi_answer<DBI_REQ_FETCH_NEXT>(session, taken);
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
    const OdbExtensionBlock& block = odb_block(session);
    bind_changed(block.source, odb_work(session), session.describe_list, block_size_for(block, session.describe_list));
}

void odb_fetch_next(DbiSession& session)
{
    if (const DbiFetchInto& into = odb_arguments<DBI_REQ_FETCH_NEXT>(session); into.receiver)
        fetch_into(session, into);
    else if (!fetch_row(session, session.describe_list, SQL_FETCH_NEXT))
        session.result = DBI_RESULT_NO_ROW;
}

void odb_bind_select_buffers(DbiSession& session)
{
    bind_changed(odb_block(session).source, odb_work(session), session.select_buffers, 1);
}

void odb_fetch_select(DbiSession& session)
{
    odb_block(session).side_rows.reset();
    if (!fetch_row(session, session.select_buffers, direction_of(session.request)))
        session.result = DBI_RESULT_NO_DATA;
}

} // namespace kv
