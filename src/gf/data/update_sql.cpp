// INSERT, UPDATE and DELETE for one row.
#include "gf/data/update_sql.h"

#include "dbi/literals.h"
#include "gf/data/column_binding.h"
#include "gf/data/connection.h"

#include "shared/display_format.h"
#include "shared/international.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kv {

namespace {

void append(std::string& list, std::string_view separator, std::string_view item)
{
    if (!list.empty())
        list += separator;
    list += item;
}

// A timestamp is written as the database gave it, unless it is something else than one word.
std::string timestamp_literal(const DbiSession& session, const GfItem& item)
{
    if (item.is_null())
        return std::string(DBI_NULL_LITERAL);
    // The characters are passed as unsigned, because isalnum is undefined for negative values.
    const bool is_word = std::ranges::all_of(item.text(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return is_word ? std::string(item.text()) : dbi_string_literal(session, item.text());
}

// A number beyond the range of a long is written in scientific notation, with a period whatever the user's separator.
std::string value_literal(DbiSession& session, const GfItem& item, GfType type)
{
    constexpr double largest_plain = 2147483647;
    // Null, text and other kinds, numbers that are not finite, and anything up to 2147483647 in
    // magnitude take the ordinary way. 3000000000 goes on to the scientific format.
    if (item.kind() != GfItem::Kind::Number || !std::isfinite(item.number())
        || std::abs(item.number()) <= largest_plain)
        return gf_sql_literal(session, item, type);
    // Compiled on first use and then kept for all later numbers.
    static const DisplayFormat scientific = [] {
        DisplayFormat format;
        SHR_FMT_COMPILE_NUMBER(format, "0.0##############e+##0");
        return format;
    }();
    std::string text = SHR_FMT_NUMBER(scientific, item.number()).text;
    if (const std::size_t separator = text.find(international_settings().decimal_separator);
        separator != std::string::npos)
        text[separator] = '.';
    return text.starts_with('-') ? ' ' + text : text;
}

} // namespace

// Collects the column names and abilities once, so that the statements for each row only have to
// fill in values.
GfUpdateSql::GfUpdateSql(const GfTable& table, DbiSession& session)
    : session_(session)
    , table_(dbi_sql_name(session, table.update_table.value_or("")))
    , mode_(table.update_where)
{
    const bool compares_datetimes = dbi_ask(session, DBI_REQ_DATETIME_IN_WHERE) == 0;
    const bool compares_times = dbi_ask(session, DBI_REQ_TIME_IN_WHERE) == 0;
    for (int number : gf_fetched_columns(table)) {
        const GfColumn& column = table.column(number);
        // The timestamp is kept out of the list, so it is never inserted or set. It also reduces
        // the comparison to the keys, because the test of the stamp already notices a change in
        // any other column.
        if (column.type == GfType::Timestamp) {
            timestamp_column_ = number;
            mode_ = GfUpdateWhere::Key;
            continue;
        }
        // Columns that the database cannot compare in a WHERE are marked here. The mark matters
        // only for columns that are not keys.
        const bool comparable = !column.long_text && (column.type != GfType::DateTime || compares_datetimes)
            && (column.type != GfType::Time || compares_times);
        columns_.push_back({number, column.type, dbi_sql_name(session, gf_bare_column_name(column)), column.key,
            column.updatable, comparable});
    }
}

std::string GfUpdateSql::delete_statement(const GfRow& row) const
{
    return "DELETE FROM " + table_ + where_clause(row);
}

// Null columns are left out, which leaves them to the database's defaults. If nothing remains the
// statement is empty, and Update::send skips it.
std::string GfUpdateSql::insert_statement(const GfRow& row) const
{
    std::string names;
    std::string values;
    for (const Column& column : columns_) {
        if (!column.writable || row.item(column.number).is_null())
            continue;
        append(names, ", ", column.name);
        append(values, ", ", value_literal(session_, row.item(column.number), column.type));
    }
    return values.empty() ? "" : "INSERT INTO " + table_ + " ( " + names + " ) VALUES ( " + values + " )";
}

// Sets only columns that are writable and changed. With key id 5 and qty changed from 3 to 4, the
// key mode gives UPDATE t SET qty = 4 WHERE id = 5. Without such a column the statement is empty
// and is skipped.
std::string GfUpdateSql::update_statement(const GfRow& row) const
{
    std::string changes;
    for (const Column& column : columns_) {
        if (column.writable && row.is_item_modified(column.number))
            append(changes, ", ", column.name + " = " + value_literal(session_, row.item(column.number), column.type));
    }
    return changes.empty() ? "" : "UPDATE " + table_ + " SET " + changes + where_clause(row);
}

// Uses the present key values rather than the originals, because the row was already written and
// may have a new key.
std::string GfUpdateSql::timestamp_statement(const GfRow& row) const
{
    std::string conditions;
    for (const Column& column : columns_) {
        if (column.key)
            append(conditions, "AND ", condition(column, row.item(column.number)));
    }
    return "select timestamp from " + table_ + " where " + conditions;
}

// Decides which columns must still have their old values for the row to be found. Keys always take
// part. In key mode nothing else does, otherwise either all writable columns or just the modified
// ones.
bool GfUpdateSql::identifies(const Column& column, const GfRow& row) const
{
    if (column.key || mode_ == GfUpdateWhere::Key || !column.comparable)
        return column.key;
    return mode_ == GfUpdateWhere::KeyAndUpdatable ? column.writable : row.is_item_modified(column.number);
}

std::string GfUpdateSql::condition(const Column& column, const GfItem& value) const
{
    // In SQL a comparison with = NULL is never true, so a null needs its own form.
    if (value.is_null())
        return column.name + " IS NULL ";
    // The space at the end separates the condition from a following AND.
    return column.name + " = " + value_literal(session_, value, column.type) + " ";
}

// Without any condition this ends in a bare WHERE, which the database refuses rather than change every row.
std::string GfUpdateSql::where_clause(const GfRow& row) const
{
    std::string conditions;
    for (const Column& column : columns_) {
        // Compares with the original values, since those are what the database still holds: after
        // a key change from 5 to 7 the condition names 5.
        if (identifies(column, row))
            append(conditions, "AND ", condition(column, row.original(column.number)));
    }
    // The stamp is taken from the present item, not the original, because refresh_timestamp puts
    // the newest one there.
    if (timestamp_column_ != 0)
        conditions += " AND tsequal(timestamp, " + timestamp_literal(session_, row.item(timestamp_column_)) + ") ";
    return " WHERE " + conditions;
}

} // namespace kv
