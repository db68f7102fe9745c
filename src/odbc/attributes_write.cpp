// The statements that store the extended attributes of a table and its columns: an UPDATE for each row
// that the catalog has and an INSERT for each that it lacks. Without a connection all are INSERTs.
#include "dbi/literals.h"
#include "odbc/catalog_tables.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/syntax_writer.h"

#include <fmt/core.h>

namespace kv {
namespace {

struct Assignment {
    // The literal is finished SQL text, already quoted where needed, and goes into the statements
    // unchanged.
    std::string column;
    std::string literal;
};
using Assignments = std::vector<Assignment>;

struct CatalogRow {
    // A view only, so the catalog name passed in must outlive the row.
    std::string_view table;
    // Must not be empty: row_exists selects the first key's column, and without keys write_update
    // would have no where clause.
    Assignments keys;        // identify the row
    Assignments insert_only; // stored with a new row, never changed
    Assignments values;
};

std::string flag_literal(bool flag)
{
    // These are the values that RowReader::flag tells apart when the row is read back.
    return flag ? "'Y'" : "'N'";
}

bool row_exists(DbiSession& session, const CatalogRow& row)
{
    // Without a connection there is nothing to ask, and answering false leads the callers to
    // write_insert. The session still needs its driver block, since the callers take the source
    // from it.
    if (session.connection == 0)
        return false;
    // The selected column is of no interest; only whether a row can be fetched matters.
    std::string sql = fmt::format("select {} from {}", row.keys.front().column, odb_catalog_name(session, row.table));
    // Comparing addresses finds the first key, which opens the condition with "where"; the others
    // continue it with "and".
    for (const Assignment& key : row.keys)
        sql += fmt::format(" {} {} = {}", &key == row.keys.data() ? "where" : "and", key.column, key.literal);
    const OdbStatement rows(odb_block(session).connection);
    rows.execute(sql);
    return rows.fetch();
}

// Leaves out insert_only altogether, so those columns keep what was stored with the row. The
// values must not be empty, or nothing would follow "set".
void write_update(DbiSession& session, const CatalogRow& row)
{
    OdbSyntaxWriter writer(session, OdbLayout::Display);
    writer.write_line(fmt::format("update {} set ", odb_catalog_name(session, row.table)));
    for (const Assignment& value : row.values)
        writer.write_line(
            fmt::format("{} = {}{} ", value.column, value.literal, &value == &row.values.back() ? "" : ","));
    for (const Assignment& key : row.keys) {
        if (&key != row.keys.data())
            writer.line_break();
        writer.write(fmt::format("{} {} = {}", &key == row.keys.data() ? "where" : " and", key.column, key.literal));
    }
    writer.commit();
}

void write_insert(DbiSession& session, const CatalogRow& row)
{
    Assignments all = row.keys;
    all.insert(all.end(), row.insert_only.begin(), row.insert_only.end());
    all.insert(all.end(), row.values.begin(), row.values.end());
    // A column left out of an insert needs no explicit null. Erasing has to come before the lists
    // are written, because the brackets and commas depend on which entry is first and which is
    // last.
    std::erase_if(all, [](const Assignment& each) { return each.literal == DBI_NULL_LITERAL; });

    OdbSyntaxWriter writer(session, OdbLayout::Display);
    // Called once for the columns and once for the literals over the same vector, so the two lists
    // always correspond. Three entries a, b and c come out as "(a,", " b," and " c)", each on its
    // own line.
    const auto write_list = [&](std::string Assignment::* part) {
        for (const Assignment& each : all) {
            writer.line_break();
            writer.write(
                fmt::format("{}{}{}", &each == all.data() ? '(' : ' ', each.*part, &each == &all.back() ? ')' : ','));
        }
    };
    writer.write(fmt::format("insert into {} ", odb_catalog_name(session, row.table)));
    write_list(&Assignment::column);
    writer.line_break();
    writer.write("values ");
    write_list(&Assignment::literal);
    writer.commit();
}

// The owner is always stored, but tells rows apart only where owners are used.
CatalogRow row_of_table(
    const OdbSource& source, std::string_view catalog, std::string_view prefix, const DbiTableEntry& table)
{
    // The prefix selects the catalog's columns: "kvt" gives "kvt_tnam" and "kvc" gives "kvc_tnam".
    const auto column = [&](std::string_view suffix) { return std::string(prefix).append(suffix); };
    CatalogRow row{.table = catalog, .keys = {{column("_tnam"), odb_key_literal(source, table.name)}}};
    (source.has_owners() ? row.keys : row.insert_only)
        .push_back({column("_ownr"), odb_key_literal(source, table.owner)});
    // The data source works out the id itself when the row is inserted. For owner dbo and table
    // orders the function is given the name dbo.orders.
    if (source.object_ids)
        row.insert_only.push_back(
            {column("_tid"), fmt::format("OBJECT_ID({})", odb_key_literal(source, table.owner + '.' + table.name))});
    return row;
}

void add_fonts(const OdbSource& source, const DbiTableEntry& table, Assignments& values)
{
    for (const OdbFontColumns& columns : odb_font_columns) {
        const DbiFont& font = table.*columns.font;
        // Literals and suffixes are paired by index, so this order must match odb_font_suffixes
        // and the order of the reads in read_font.
        const std::string literals[] = {std::to_string(font.height), std::to_string(font.weight),
            flag_literal(font.italic), flag_literal(font.underline), std::to_string(font.charset),
            std::to_string(font.pitch_and_family), dbi_string_literal(font.face, source.backslash_escapes)};
        for (std::size_t index = 0; index < std::size(literals); ++index)
            values.push_back({std::string(columns.prefix).append(odb_font_suffixes[index]), literals[index]});
    }
}

// Fonts that were never chosen do not overwrite stored ones.
void save_table_row(DbiSession& session, const DbiTableEntry& table)
{
    const OdbSource& source = odb_block(session).source;
    CatalogRow row = row_of_table(source, odb_table_catalog, "kvt", table);
    // Asked before any values are added, since the answer decides whether fonts are needed and how
    // the comment is written. The lookup uses only the keys, which are complete by now.
    const bool exists = row_exists(session, row);
    // A weight of zero marks a font as never chosen. If either of the two has a weight, all the
    // fonts in odb_font_columns are written.
    if (!exists || table.data_font.weight != 0 || table.heading_font.weight != 0)
        add_fonts(source, table, row.values);
    row.values.push_back({"kvt_cmnt",
        exists ? odb_text_or_null(source, table.comment)
               : dbi_string_literal(table.comment, source.backslash_escapes)});
    (exists ? write_update : write_insert)(session, row);
}

void save_column_row(DbiSession& session, const DbiTableEntry& table, const DbiColumnBlock& column)
{
    const OdbSource& source = odb_block(session).source;
    CatalogRow row = row_of_table(source, odb_column_catalog, "kvc", table);
    // The column name joins the table's keys, so it must be added before row_exists is called.
    row.keys.push_back({"kvc_cnam", odb_key_literal(source, column.name)});
    if (source.object_ids)
        row.insert_only.push_back({"kvc_cid", std::to_string(column.number)});
    // Every attribute is written each time, also those that are zero or empty, so an update
    // replaces all that was stored for the column. Null literals take effect in an update and are
    // dropped from an insert.
    row.values = {
        {"kvc_labl", odb_text_or_null(source, column.label)},
        {"kvc_lpos", std::to_string(column.label_position)},
        {"kvc_hdr", odb_text_or_null(source, column.heading)},
        {"kvc_hpos", std::to_string(column.heading_position)},
        {"kvc_jtfy", std::to_string(column.justification)},
        {"kvc_mask", odb_text_or_null(source, column.display_format)},
        {"kvc_case", std::to_string(column.text_case)},
        {"kvc_hght", std::to_string(column.height)},
        {"kvc_wdth", std::to_string(column.width)},
        {"kvc_ptrn", odb_text_or_null(source, column.validation)},
        {"kvc_bmap", flag_literal(column.is_bitmap)},
        {"kvc_init", odb_text_or_null(source, column.initial_value)},
        {"kvc_cmnt", odb_text_or_null(source, column.comment)},
        {"kvc_edit", odb_text_or_null(source, column.edit_style)},
    };
    (row_exists(session, row) ? write_update : write_insert)(session, row);
}

} // namespace

void odb_save_table_attributes(DbiSession& session)
{
    const DbiTableEntry& table = odb_table_argument(session);
    // One row for the table, then one for each column, and each of them is looked up separately.
    // Some may therefore be updates and others inserts.
    save_table_row(session, table);
    for (const DbiColumnBlock& column : table.columns)
        save_column_row(session, table, column);
}

} // namespace kv
