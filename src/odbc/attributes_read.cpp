// Reading extended attributes from the catalog. What the catalog does not hold is left as the caller had it.
#include "dbi/select_scan.h"
#include "odbc/catalog_tables.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/tables.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Whether a column's display format is given by its name or by its text.
enum class Formats : std::uint8_t { Named, Resolved };

// The values of one row, from left to right.
class RowReader {
public:
    // Both references are borrowed, so a reader must not outlive its statement. Each fetched row
    // gets a new reader, which starts again at the first column.
    RowReader(const OdbSource& source, const OdbStatement& row)
        : source_(source)
        , row_(row)
    {
    }

    // Each read first moves to the next column, so counting starts at one, as ODBC does. The calls
    // must follow the select list exactly: one read too few or too many shifts the values that
    // come after it.
    std::int32_t number() { return row_.number(++column_); }
    std::string text() { return odb_catalog_text(source_, row_.text(++column_)); }
    // For the columns of fixed width, and the names that are looked up.
    std::string name() { return std::string(trim_right(row_.text(++column_), " ")); }
    // Only the first letter counts, in either case, so "Y", "y" and "yes" are all true and an
    // empty text is false.
    bool flag() { return starts_with_ignoring_case(name(), "Y"); }

    void read_if_set(std::uint16_t& field)
    {
        // The column is used up even when it holds no number; the field then keeps its old value
        // and the later reads stay in step.
        field = static_cast<std::uint16_t>(row_.optional_number(++column_).value_or(field));
    }

private:
    const OdbSource& source_;
    const OdbStatement& row_;
    int column_ = 0;
};

// An empty text counts as not stored, so the catalog can replace a value of the caller's but
// cannot clear one.
void assign_if_set(std::string& field, std::string value)
{
    if (!value.empty())
        field = std::move(value);
}

DbiFont read_font(RowReader& row)
{
    // The reads stand in separate statements because their order matters: it is the order in which
    // add_fonts pairs its literals with odb_font_suffixes.
    DbiFont font;
    font.height = static_cast<std::int16_t>(row.number());
    font.weight = static_cast<std::uint16_t>(row.number());
    font.italic = row.flag();
    font.underline = row.flag();
    font.charset = static_cast<std::uint8_t>(row.number());
    font.pitch_and_family = static_cast<std::uint8_t>(row.number());
    font.face = row.name();
    return font;
}

// The select list is built by the same loop over odb_font_columns that later reads the row, with
// the comment last, so a change to one loop needs the same change to the other.
void odb_read_cattbl_row(DbiSession& session, DbiTableEntry& table)
{
    const OdbExtensionBlock& block = odb_block(session);
    std::string sql = "select ";
    for (const OdbFontColumns& font : odb_font_columns) {
        for (const std::string_view suffix : odb_font_suffixes)
            sql += fmt::format("{}{}, ", font.prefix, suffix);
    }
    sql += fmt::format("kvt_cmnt from {} where kvt_tnam = {}", odb_catalog_name(session, odb_table_catalog),
        odb_key_literal(block.source, table.name));
    // Without owners the table name alone finds the row.
    if (block.source.has_owners())
        sql += " and kvt_ownr = " + odb_key_literal(block.source, table.owner);

    const OdbStatement rows(block.connection);
    rows.execute(sql);
    while (rows.fetch()) {
        RowReader row(block.source, rows);
        // Fonts are replaced whenever a row is found, while the comment below is replaced only by
        // one that is not empty.
        for (const OdbFontColumns& font : odb_font_columns)
            table.*font.font = read_font(row);
        assign_if_set(table.comment, row.text());
    }
}

// The name of a format or a rule; one that begins with a blank stands for none.
std::string read_reference(RowReader& row)
{
    // Only trailing blanks have been removed here, so a leading one can still be seen. The empty
    // answer makes assign_if_set keep what the caller had.
    const std::string name = row.name();
    return name.starts_with(' ') ? "" : name;
}

// Expects the reader to stand just after the three names that odb_apply_column_attributes reads
// first. From there the reads run in step with its select list, from kvc_labl to kvc_edit.
void read_column_attributes(const DbiSession& session, RowReader& row, Formats formats, DbiColumnBlock& column)
{
    assign_if_set(column.label, row.text());
    row.read_if_set(column.label_position);
    assign_if_set(column.heading, row.text());
    row.read_if_set(column.heading_position);
    row.read_if_set(column.justification);
    assign_if_set(column.display_format, read_reference(row));
    row.read_if_set(column.text_case);
    row.read_if_set(column.height);
    row.read_if_set(column.width);
    assign_if_set(column.validation, read_reference(row));
    // The catalog can turn this flag on, but a stored "N" does not turn it off.
    column.is_bitmap |= row.flag();
    assign_if_set(column.initial_value, row.text());
    assign_if_set(column.comment, row.text());
    assign_if_set(column.edit_style, row.name());

    // The name is exchanged for its text in the session's format hash. A name the hash lacks
    // leaves the format empty; without a hash the name itself stays. This also applies to a format
    // the caller had already set.
    if (formats == Formats::Resolved && session.format_hash) {
        const auto format = session.format_hash->find(column.display_format);
        column.display_format = format == session.format_hash->end() ? "" : format->second.value;
    }
}

bool is_wanted(const DbiColumnKey& key, std::string_view table, std::string_view owner, std::string_view column)
{
    // A key with an empty table matches on the column name alone. That suits callers whose
    // condition already limits the select to one table.
    return equals_ignoring_case(key.name, column)
        && (key.table.empty() || (equals_ignoring_case(key.table, table) && equals_ignoring_case(key.owner, owner)));
}

// One select serves all the keys. A column that is selected twice has two keys, and both get its row.
void odb_apply_column_attributes(
    DbiSession& session, std::string_view condition, const std::vector<DbiColumnKey>& keys, Formats formats)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    rows.execute(fmt::format(
        "select kvc_tnam, kvc_ownr, kvc_cnam, kvc_labl, kvc_lpos, kvc_hdr, kvc_hpos, kvc_jtfy, kvc_mask, kvc_case, "
        "kvc_hght, kvc_wdth, kvc_ptrn, kvc_bmap, kvc_init, kvc_cmnt, kvc_edit from {} where {}",
        odb_catalog_name(session, odb_column_catalog), condition));
    while (rows.fetch()) {
        RowReader row(block.source, rows);
        const std::string table = row.name();
        const std::string owner = row.name();
        const std::string column = row.name();
        // The first block that this row has filled; it starts as null again for each row.
        const DbiColumnBlock* completed = nullptr;
        for (const DbiColumnKey& key : keys) {
            if (!is_wanted(key, table, owner, column))
                continue;
            // The reader has already passed the attribute columns, so a further key copies the
            // finished block instead of reading. Its own name and number are put aside first,
            // because the copy overwrites them. If a column is selected as numbers 2 and 5, block
            // 5 receives everything from block 2 but stays number 5.
            if (completed) {
                std::string own_name = std::move(key.block->name);
                const int own_number = key.block->number;
                *key.block = *completed;
                key.block->name = std::move(own_name);
                key.block->number = own_number;
                continue;
            }
            key.block->table_name = table;
            read_column_attributes(session, row, formats, *key.block);
            completed = key.block;
        }
    }
}

std::string table_condition(DbiSession& session, std::string_view table, std::string_view owner)
{
    // The parentheses let callers join several conditions with "or", or add an "and", without
    // changing what each one means.
    const OdbSource& source = odb_block(session).source;
    return fmt::format(
        "(kvc_tnam = {} and kvc_ownr = {})", odb_key_literal(source, table), odb_key_literal(source, owner));
}

// All three selects begin with name, text, type and counter, which odb_load_attribute_hash reads
// alike. The columns after those differ by request, and both functions must agree on them.
std::string attribute_select(DbiSession& session)
{
    if (session.request == DBI_REQ_FORMAT_HASH)
        return "select kvf_name, kvf_frmt, kvf_type, kvf_cntr from " + odb_catalog_name(session, odb_format_catalog);
    if (session.request == DBI_REQ_VALID_HASH)
        return "select kvv_name, kvv_vald, kvv_type, kvv_cntr, kvv_msg from "
            + odb_catalog_name(session, odb_rule_catalog);
    return fmt::format(
        "select kve_name, kve_edit, kve_type, kve_cntr, kve_work, kve_seqn, kve_flag from {} order by kve_name, kve_seqn",
        odb_catalog_name(session, odb_style_catalog));
}

} // namespace

void odb_load_attribute_hash(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    rows.execute(attribute_select(session));
    DbiAttrHash hash;
    while (rows.fetch()) {
        RowReader row(block.source, rows);
        DbiAttrEntry entry;
        entry.name = row.name();
        entry.value = row.text();
        entry.type = static_cast<std::uint16_t>(row.number());
        entry.counter = row.number();
        if (session.request == DBI_REQ_VALID_HASH)
            entry.second_text = row.text();
        if (session.request == DBI_REQ_EDIT_STYLE_HASH) {
            entry.second_text = row.name();
            entry.sequence = static_cast<std::uint16_t>(row.number());
            entry.flags = static_cast<std::uint32_t>(row.number());
        }
        hash.emplace(entry.name, entry);
    }
    // The answer is set only after the last row, so a failure while reading does not leave a
    // half-filled hash in the session.
    session.answer = std::move(hash);
}

void odb_table_attributes(DbiSession& session)
{
    // For this request the session's SQL text is just the name of a table.
    const std::string name = odb_stored_table_name(session, session.owner, session.sql_text);
    DbiTableList tables = odb_find_tables(session, odb_search_name(odb_block(session).source, session.owner, name));
    if (tables.empty())
        return;
    // Only the first table found receives stored attributes. When the catalog is unavailable the
    // list is still answered, without them.
    if (!session.catalog_unavailable)
        odb_read_cattbl_row(session, tables.front());
    dbi_answer<DBI_REQ_TABLE_ATTRIBUTES>(session, std::move(tables));
}

void odb_column_attributes(DbiSession& session)
{
    // A copy is filled, since the arguments are const. It is answered even if the catalog has no
    // row for the column, and then holds what the caller sent.
    DbiColumnBlock column = odb_arguments<DBI_REQ_COLUMN_ATTRIBUTES>(session);
    column.table_name = session.sql_text;
    const std::string condition =
        fmt::format("{} and kvc_cnam = {}", table_condition(session, session.sql_text, session.owner),
            odb_key_literal(odb_block(session).source, column.name));
    odb_apply_column_attributes(session, condition, {{column.name, {}, {}, &column}}, Formats::Named);
    dbi_answer<DBI_REQ_COLUMN_ATTRIBUTES>(session, std::move(column));
}

void odb_read_table_attributes(DbiSession& session)
{
    if (session.catalog_unavailable)
        return;
    DbiTableEntry& table = odb_table_argument(session);
    odb_read_cattbl_row(session, table);
    // The keys point into the table's own columns, so that vector must not grow or shrink until
    // the attributes have been applied.
    std::vector<DbiColumnKey> keys;
    for (DbiColumnBlock& column : table.columns)
        keys.push_back({column.name, {}, {}, &column});
    odb_apply_column_attributes(session, table_condition(session, table.name, table.owner), keys, Formats::Named);
}

void odb_column_list_attributes(DbiSession& session)
{
    const DbiColumnListAttributes& asked = odb_arguments<DBI_REQ_COLUMN_LIST_ATTRIBUTES>(session);
    std::string condition;
    // Two tables give "(first) or (second)", so a single select covers the whole list.
    for (const DbiFromItem& table : asked.from)
        condition += (condition.empty() ? "" : " or ") + table_condition(session, table.name, table.owner);
    // Nothing is answered here: the results reach the caller through the block pointers in the
    // keys.
    odb_apply_column_attributes(session, condition, asked.keys, Formats::Resolved);
}

} // namespace kv
