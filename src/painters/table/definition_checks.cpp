// Checks of typed names and numbers. Whether a name is an identifier is the driver's rule: a name it refuses is
// reported here, so that no text typed as a name reaches a statement as anything but a name.
#include "painters/table/definition_checks.h"

#include "dbi/session.h"
#include "painters/table/messages.h"
#include "painters/table/strings.h"

#include <charconv>

namespace kv {
namespace {

// Takes typed text through a series of tests and stores it as the last step, so that a refusal on
// the way leaves the table or column as it was. The name checks ask the driver through
// is_name_taken and then compare with the sheet's other tables or working rows. The width and
// scale checks parse with number_in and hold the number against limits from the driver, the
// sheet's DBMS record or the loaded column. Refusals go through refuse, whose false is handed on
// as the check's own answer.
std::string filled(std::string_view pattern, std::string_view value)
{
    std::string text(pattern);
    const std::size_t at = text.find('%');
    // The placeholder is the first percent sign with the character after it, so "up to %s" filled
    // with 254 gives "up to 254". A pattern without one, or with the sign as its last character,
    // comes back unchanged.
    if (at != std::string::npos && at + 1 < text.size())
        text.replace(at, 2, value);
    return text;
}

// The flag is set before the box opens, since the box itself moves the focus. The checks here do
// not clear it again, not even when a later one passes.
bool refuse(PdtSheet& sheet, HWND dialog, std::string_view text)
{
    sheet.checks_suspended = true;
    pdt_database_error(dialog, text);
    return false;
}

bool is_identifier(PdtSheet& sheet, std::string_view name)
{
    DbiSession& session = sheet.session();
    dbi_call<DBI_REQ_CHECK_IDENTIFIER>(session, std::string(name));
    const bool valid = session.result == DBI_RESULT_OK;
    // A refused name is an answer and not a failure of the session. Left in place, the result
    // would look like an error to later code that tests it.
    session.result = DBI_RESULT_OK;
    return valid;
}

// The whole text as a number, blanks around it allowed.
template <typename Number>
std::optional<Number> number_in(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "12a" parses as 12 but stops before the letter
    // and is refused. An overflow is refused too, as is a minus sign when the type is unsigned.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Finds the column as the current table holds it, apart from the edited row of the same number.
// Null means there is no current table or no such column in it.
const PdtColumnDef* loaded_column(const PdtSheet& sheet, int number)
{
    if (!sheet.current_table)
        return nullptr;
    for (const PdtColumnDef& column : sheet.current_table->columns) {
        if (column.number == number)
            return &column;
    }
    return nullptr;
}

// A table or column name that the DBMS takes, if need be delimited, as every statement the painters write delimits
// it: an identifier save for hyphens and letters beyond a to z. A dot stays refused, as it would part an owner from a
// table or a table from a column.
bool is_name_taken(PdtSheet& sheet, std::string_view name)
{
    if (is_identifier(sheet, name))
        return true;
    std::string plain(name);
    for (char& c : plain) {
        // The cast is needed where char is signed, as bytes from 0x80 up would then be negative
        // and fail the comparison.
        if (c == '-' || static_cast<unsigned char>(c) >= 0x80)
            c = '_';
    }
    // With nothing replaced, the driver has already refused this very text and is not asked again.
    // For "order-no" the second question is about "order_no", but the caller goes on with the name
    // as typed.
    return plain != name && is_identifier(sheet, plain);
}

} // namespace

bool pdt_is_identifier(PdtSheet& sheet, std::string_view name)
{
    return is_identifier(sheet, name);
}

bool pdt_check_table_name(PdtSheet& sheet, HWND dialog, PdtTableDef& table, std::string_view text)
{
    text = text.substr(0, pdt_max_name_length + 1);
    if (text.empty() || text.front() == ' ')
        return refuse(sheet, dialog, pdt_text::table_name_required);
    if (!is_name_taken(sheet, text))
        return refuse(sheet, dialog, pdt_text::table_name_invalid);
    for (const PdtTablePtr& other : sheet.tables) {
        // The table under edit is told apart by its address, so it may keep its own name. The same
        // name under another owner is no duplicate.
        if (other.get() != &table && other->name == text && other->owner == table.owner)
            return refuse(sheet, dialog, filled(pdt_text::table_exists, text));
    }
    table.name = text;
    return true;
}

bool pdt_check_column_name(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text)
{
    text = text.substr(0, pdt_max_name_length + 1);
    if (text.empty())
        return refuse(sheet, dialog, pdt_text::column_name_required);
    if (!is_name_taken(sheet, text))
        return refuse(sheet, dialog, filled(pdt_text::column_name_invalid, text));
    for (const PdtColumnDef& other : sheet.edit_rows) {
        // Because the comparison is by address, the row must be an element of the edit rows; a
        // copy would be refused for matching its own original.
        if (&other != &row && other.name == text)
            return refuse(sheet, dialog, filled(pdt_text::column_exists, text));
    }
    row.name = text.substr(0, pdt_max_name_length);
    return true;
}

bool pdt_check_column_width(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text)
{
    const std::optional<std::uint32_t> width = number_in<std::uint32_t>(text);
    // Parsing as unsigned refuses negative widths, and the upper bound keeps the later cast to a
    // signed width exact: 3000000000 parses but lies above 2147483647.
    if (!width || *width > static_cast<std::uint32_t>(INT32_MAX))
        return refuse(sheet, dialog, filled(pdt_text::invalid_length, row.name));
    if (*width == 0)
        return refuse(sheet, dialog, pdt_text::length_not_positive);
    DbiSession& session = sheet.session();
    const std::int32_t maximum = dbi_ask<DBI_REQ_TYPE_MAX_WIDTH>(session, {row.type_id});
    // A maximum of zero or less sets no limit here; testing for that first also makes the cast to
    // unsigned exact.
    if (maximum > 0 && static_cast<std::uint32_t>(maximum) < *width)
        return refuse(sheet, dialog, filled(pdt_text::maximum_width, std::to_string(maximum)));
    const std::int32_t wanted = static_cast<std::int32_t>(*width);
    // A new row has no stored width to narrow. For a loaded one of width 20, a typed 10 is refused
    // unless the DBMS can narrow columns, while 30 passes.
    if (!row.is_new) {
        const PdtColumnDef* loaded = loaded_column(sheet, row.number);
        if (loaded && loaded->width > wanted && !sheet.dbms.can_narrow_column)
            return refuse(sheet, dialog, pdt_text::only_increase);
    }
    row.width = wanted;
    return true;
}

bool pdt_check_column_scale(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text)
{
    const std::int32_t smallest = dbi_ask(sheet.session(), DBI_REQ_MIN_SCALE);
    std::optional<std::int16_t> scale;
    // A nonzero smallest scale calls for a signed parse. When it is zero, the unsigned parse turns
    // "-2" away as an invalid scale, which is why the minimum needs no test of its own in that
    // case.
    if (smallest != 0) {
        scale = number_in<std::int16_t>(text);
    } else if (const std::optional<std::uint16_t> unsigned_scale = number_in<std::uint16_t>(text);
        unsigned_scale && *unsigned_scale <= INT16_MAX) {
        scale = static_cast<std::int16_t>(*unsigned_scale);
    }
    if (!scale)
        return refuse(sheet, dialog, filled(pdt_text::invalid_scale, row.name));
    const std::int16_t maximum = sheet.dbms.decimal_precision;
    // A precision of zero means no upper limit is tested; a scale equal to the precision passes.
    if (maximum != 0 && maximum < *scale)
        return refuse(sheet, dialog, filled(pdt_text::maximum_scale, std::to_string(maximum)));
    if (smallest != 0 && *scale < smallest)
        return refuse(sheet, dialog, filled(pdt_text::minimum_scale, std::to_string(smallest)));
    row.scale = *scale;
    return true;
}

} // namespace kv
