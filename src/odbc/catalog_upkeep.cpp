// The statements that delete the catalog rows of tables and columns that were dropped or renamed. They
// follow other generated statements, so none are made once a request before them has failed.
#include "dbi/literals.h"
#include "odbc/catalog_tables.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/syntax_writer.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Names as the catalog holds them. Without a column, it stands for all the rows of the table.
struct RowKey {
    std::string table;
    std::string owner;
    std::string column;
};

void write_delete(DbiSession& session, std::string_view catalog, const RowKey& key)
{
    // The prefix is chosen between the table and the column catalog, so no other catalog may be
    // passed.
    const std::string_view prefix = catalog == odb_table_catalog ? "kvt" : "kvc";
    OdbSyntaxWriter writer(session, OdbLayout::Display);
    const auto write_condition = [&](std::string_view word, std::string_view suffix, std::string_view name) {
        writer.line_break();
        writer.write(fmt::format(" {} {}_{} = {}", word, prefix, suffix, dbi_string_literal(session, name)));
    };
    writer.write(fmt::format("DELETE FROM {} ", odb_catalog_name(session, catalog)));
    write_condition("where", "tnam", key.table);
    if (odb_block(session).source.has_owners())
        write_condition("and", "ownr", key.owner);
    // A key without a column deletes the rows of the whole table. For the table catalog the column
    // must be empty, since kvcattbl has no kvt_cnam. For table EMP of owner HR, the column catalog
    // gets a delete where kvc_tnam = 'EMP' and kvc_ownr = 'HR'.
    if (!key.column.empty())
        write_condition("and", "cnam", key.column);
    writer.commit();
}

RowKey folded_key(DbiSession& session, std::string_view table, std::string_view owner, std::string_view column)
{
    const OdbSource& source = odb_block(session).source;
    return {odb_folded_name(source, table), odb_folded_name(source, owner), odb_folded_name(source, column)};
}

std::vector<RowKey> read_keys(DbiSession& session, std::string_view catalog, std::string_view columns)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    rows.execute(fmt::format("select {} from {}", columns, odb_catalog_name(session, catalog)));
    // Names may come back padded from fixed-length char columns, and the blanks would spoil later
    // comparisons.
    const auto name_in = [&](int column) { return std::string(trim_right(rows.text(column), " ")); };
    const bool has_column = catalog == odb_column_catalog;
    std::vector<RowKey> keys;
    while (rows.fetch()) {
        RowKey key{name_in(1), name_in(2), has_column ? name_in(3) : ""};
        // A row lacking a name it should have is passed over. With an empty column, write_delete
        // would leave out the condition on it and delete the rows of all the table's columns.
        const bool is_complete = !key.table.empty() && (!key.owner.empty() || !block.source.has_owners())
            && (!key.column.empty() || !has_column);
        if (is_complete)
            keys.push_back(std::move(key));
    }
    return keys;
}

// A row is kept when the data source cannot tell.
bool is_stale(const OdbExtensionBlock& block, const RowKey& key)
{
    try {
        const OdbStatement found(block.connection);
        const OdbObjectName table = odb_search_name(block.source, key.owner, key.table);
        if (key.column.empty())
            found.ask_tables(table);
        else
            found.ask_columns(table, odb_escape_pattern(block.source, key.column));
        while (found.fetch()) {
            // ODBC catalog searches take patterns, in which an unescaped underscore matches any
            // character: A_B could also return AXB. So a returned row keeps the key only if it
            // belongs to this very table.
            if (odb_row_is_of(table, found))
                return false;
        }
        return true;
    } catch (const OdbFailure&) {
        return false;
    }
}

} // namespace

void odb_delete_table_catalog(DbiSession& session)
{
    const bool is_dropped = session.request == DBI_REQ_DROP_TABLE_ATTRIBUTES;
    // After an earlier error nothing is written. A drop request passes the error on in its result,
    // while the other reports success.
    if (session.sqlcode == DBI_SQLCODE_ERROR) {
        session.result = is_dropped ? DBI_RESULT_ERROR : DBI_RESULT_OK;
        return;
    }
    const DbiTableEntry& table = odb_table_argument(session);
    // After a rename the old rows are still under previous_name; a drop uses the current name.
    const RowKey key = folded_key(session, is_dropped ? table.name : table.previous_name, table.owner, {});
    write_delete(session, odb_table_catalog, key);
    write_delete(session, odb_column_catalog, key);
}

void odb_delete_column_catalog(DbiSession& session)
{
    if (session.sqlcode == DBI_SQLCODE_ERROR)
        return;
    const DbiTableEntry& table = odb_table_argument(session);
    for (const DbiColumnBlock& column : table.columns) {
        const std::string& name =
            session.request == DBI_REQ_DELETE_OLD_COLUMN_CATALOG ? column.previous_name : column.name;
        // An empty name must not reach write_delete, where it would stand for the whole table.
        // Columns without a previous name are skipped this way.
        if (!name.empty())
            write_delete(session, odb_column_catalog, folded_key(session, table.name, table.owner, name));
    }
}

void odb_sync_catalog(DbiSession& session)
{
    // Both catalogs are read in full before the first delete is written, so a failed read leaves
    // no statements behind.
    const std::pair<std::string_view, std::vector<RowKey>> catalogs[] = {
        {odb_table_catalog, read_keys(session, odb_table_catalog, "kvt_tnam, kvt_ownr")},
        {odb_column_catalog, read_keys(session, odb_column_catalog, "kvc_tnam, kvc_ownr, kvc_cnam")},
    };
    for (const auto& [catalog, keys] : catalogs) {
        for (const RowKey& key : keys) {
            if (is_stale(odb_block(session), key))
                write_delete(session, catalog, key);
        }
    }
}

} // namespace kv
