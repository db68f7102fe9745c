// The indexes and keys of a table. A data source that cannot tell a table's keys counts as having none.
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/patterns.h"
#include "odbc/tables.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// The result columns of SQLStatistics and SQLPrimaryKeys.
enum StatisticsColumn {
    NonUnique = 4,
    IndexQualifier = 5,
    IndexName = 6,
    IndexKind = 7,
    IndexColumnName = 9,
    Collation = 10
};
enum PrimaryKeyColumn { KeyColumnName = 4 };

// Where a list of foreign keys has its values. A key name of 0 is not read.
struct ForeignKeyLayout {
    int referenced_owner;
    int referenced_table;
    int column;
    int delete_rule;
    int key_name;
};
constexpr ForeignKeyLayout catalog_function_layout{2, 3, 8, 11, 0};
constexpr ForeignKeyLayout profile_query_layout{1, 2, 3, 6, 7};

struct IndexRow {
    OdbIndexDef index;
    std::string column;
};

// From 1; 0 when the table has no such column.
int column_position(const DbiTableEntry& table, std::string_view name)
{
    const auto found = std::ranges::find_if(
        table.columns, [&](const DbiColumnBlock& column) { return equals_ignoring_case(column.name, name); });
    return found == table.columns.end() ? 0 : static_cast<int>(found - table.columns.begin()) + 1;
}

// One row for each column of each index, in index order.
std::vector<IndexRow> odb_collect_statistics(DbiSession& session, std::string_view table, SQLUSMALLINT which)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    rows.ask(SQLStatistics, odb_object_name(block.source, odb_owner_or_user(session), table), which,
        SQLUSMALLINT{SQL_ENSURE});
    std::vector<IndexRow> found;
    while (rows.fetch()) {
        IndexRow row;
        row.index.unique = rows.number(NonUnique) == 0;
        row.index.owner =
            odb_reported_name(block.source, rows.optional_text(IndexQualifier).value_or(odb_owner_or_user(session)));
        row.index.name = odb_reported_name(block.source, rows.text(IndexName));
        const std::int32_t kind = rows.number(IndexKind);
        row.index.clustered = kind == SQL_INDEX_CLUSTERED;
        row.column = rows.text(IndexColumnName);
        row.index.ascending = rows.text(Collation) != "D";
        if (kind != SQL_TABLE_STAT)
            found.push_back(std::move(row));
    }
    return found;
}

std::vector<std::string> primary_key_columns(DbiSession& session, std::string_view table)
{
    const OdbExtensionBlock& block = odb_block(session);
    std::vector<std::string> names;
    try {
        const OdbStatement rows(block.connection);
        rows.ask(SQLPrimaryKeys, odb_object_name(block.source, odb_owner_or_user(session), table));
        while (rows.fetch())
            names.push_back(rows.text(KeyColumnName));
    } catch (const OdbFailure&) {
        names.clear();
    }
    return names;
}

// Some drivers report every index column as ascending; the profile's KVIndexDescendingSyntax then asks the DBMS,
// answering a nonzero first value for an index with a descending column.
void read_index_order(DbiSession& session, const DbiTableEntry& table, OdbIndexDef& index)
{
    const OdbExtensionBlock& block = odb_block(session);
    const std::string query = odb_pattern_query(block.source, "KVIndexDescendingSyntax",
        {{"IndexName", {index.name}}, {"TableName", {table.name}}, {"TableOwner", {odb_owner_or_user(session)}}});
    if (query.empty())
        return;
    try {
        const OdbStatement rows(block.connection);
        rows.execute(query);
        if (rows.fetch())
            index.ascending = rows.optional_number(1).value_or(0) == 0;
    } catch (const OdbFailure&) {
        // The order stays as the driver reported it.
    }
}

// The names of the indexes the table has, from the profile's KVIndexNamesSyntax; none when it gives no such query
// or the query fails, and the driver's list then stands as it is.
std::optional<std::vector<std::string>> own_index_names(DbiSession& session, const DbiTableEntry& table)
{
    const OdbExtensionBlock& block = odb_block(session);
    const std::string query = odb_pattern_query(block.source, "KVIndexNamesSyntax",
        {{"TableName", {table.name}}, {"TableOwner", {odb_owner_or_user(session)}}});
    if (query.empty())
        return std::nullopt;
    try {
        const OdbStatement rows(block.connection);
        rows.execute(query);
        std::vector<std::string> names;
        while (rows.fetch())
            names.push_back(rows.text(1));
        return names;
    } catch (const OdbFailure&) {
        return std::nullopt;
    }
}

// Some drivers report a key that needs no index of its own, such as SQLite's rowid, as an index under a made-up
// name. The database knows no such index, so it could be neither browsed nor dropped by that name: it is left out.
void drop_made_up_indexes(DbiSession& session, const DbiTableEntry& table, std::vector<OdbIndexDef>& indexes)
{
    const std::optional<std::vector<std::string>> names = own_index_names(session, table);
    if (!names)
        return;
    std::erase_if(indexes, [&](const OdbIndexDef& index) {
        return std::ranges::none_of(
            *names, [&](const std::string& name) { return equals_ignoring_case(name, index.name); });
    });
}

std::vector<OdbIndexDef> read_indexes(DbiSession& session, const DbiTableEntry& table)
{
    std::vector<OdbIndexDef> indexes;
    for (IndexRow& row : odb_collect_statistics(session, table.name, SQL_INDEX_ALL)) {
        if (indexes.empty() || !equals_ignoring_case(indexes.back().name, row.index.name))
            indexes.push_back(std::move(row.index));
        else
            indexes.back().ascending = indexes.back().ascending && row.index.ascending;
        indexes.back().columns.push_back(column_position(table, row.column));
    }
    if (!indexes.empty())
        drop_made_up_indexes(session, table, indexes);
    for (OdbIndexDef& index : indexes)
        read_index_order(session, table, index);
    return indexes;
}

// The SQLite driver lists a key's columns in the table's order; the key's index has the real one.
void take_order_from_index(DbiSession& session, const DbiTableEntry& table, OdbPrimaryKeyDef& key)
{
    for (const OdbIndexDef& index : read_indexes(session, table)) {
        if (index.unique && std::ranges::is_permutation(index.columns, key.columns))
            key.columns = index.columns;
    }
}

DbiDeleteRule delete_rule_of(std::int32_t odbc_rule)
{
    switch (odbc_rule) {
    case SQL_CASCADE:
        return DbiDeleteRule::Cascade;
    case SQL_RESTRICT:
        return DbiDeleteRule::Restrict;
    case SQL_SET_NULL:
        return DbiDeleteRule::SetNull;
    default:
        return DbiDeleteRule::None;
    }
}

// Without key names, the rows that refer to one table count as one key.
// Names are kept as the data source reports them: where case matters, a key or table is found only under its own.
DbiForeignKeyList read_foreign_keys(
    DbiSession& session, const DbiTableEntry& table, const OdbStatement& rows, const ForeignKeyLayout& layout)
{
    const OdbSource& source = odb_block(session).source;
    DbiForeignKeyList keys;
    while (rows.fetch()) {
        OdbForeignKeyDef key;
        key.owner = AnsiLower(session.owner);
        key.referenced_owner = odb_reported_name(source, rows.text(layout.referenced_owner));
        key.referenced_table = odb_reported_name(source, rows.text(layout.referenced_table));
        const int position = column_position(table, rows.text(layout.column));
        key.delete_rule = delete_rule_of(rows.optional_number(layout.delete_rule).value_or(SQL_NO_ACTION));
        key.name = layout.key_name ? odb_reported_name(source, rows.text(layout.key_name))
                                   : fmt::format("[foreign key {}]", keys.size() + 1);

        const auto identity = layout.key_name ? &OdbForeignKeyDef::name : &OdbForeignKeyDef::referenced_table;
        if (keys.empty() || keys.back().*identity != key.*identity)
            keys.push_back(std::move(key));
        if (position != 0)
            keys.back().columns.push_back(position);
    }
    return keys;
}

DbiForeignKeyList query_foreign_keys(DbiSession& session, const DbiTableEntry& table)
{
    const OdbExtensionBlock& block = odb_block(session);
    const std::string& owner = odb_owner_or_user(session);
    const OdbStatement rows(block.connection);
    const std::string query =
        odb_pattern_query(block.source, "KVFKeyListSyntax", {{"TableName", {table.name}}, {"TableOwner", {owner}}});
    if (!query.empty()) {
        rows.execute(query);
        return read_foreign_keys(session, table, rows, profile_query_layout);
    }
    const OdbObjectName holder = odb_object_name(block.source, owner, table.name);
    OdbArgument qualifier(holder.qualifier);
    OdbArgument holder_owner(holder.owner);
    OdbArgument name(holder.name);
    rows.ask(SQLForeignKeys, {}, qualifier.data(), qualifier.length(), holder_owner.data(), holder_owner.length(),
        name.data(), name.length());
    return read_foreign_keys(session, table, rows, catalog_function_layout);
}

} // namespace

void odb_index_list(DbiSession& session)
{
    if (std::vector<OdbIndexDef> indexes = read_indexes(session, odb_table_argument(session)); !indexes.empty())
        dbi_answer<DBI_REQ_INDEX_LIST>(session, std::move(indexes));
}

void odb_has_primary_key(DbiSession& session)
{
    dbi_answer<DBI_REQ_PRIMARY_KEY>(session, !primary_key_columns(session, odb_table_argument(session).name).empty());
}

void odb_unique_key_columns(DbiSession& session)
{
    const std::string table = odb_stored_table_name(session, odb_owner_or_user(session), session.sql_text);
    std::vector<std::string> names;
    for (IndexRow& row : odb_collect_statistics(session, table, SQL_INDEX_UNIQUE)) {
        if (row.index.unique && !row.column.empty() && !std::ranges::count(names, row.column))
            names.push_back(std::move(row.column));
    }
    if (names.empty())
        names = primary_key_columns(session, table);
    if (!names.empty())
        dbi_answer<DBI_REQ_UNIQUE_KEY>(session, std::move(names));
}

void odb_primary_key_info(DbiSession& session)
{
    const DbiTableEntry& table = odb_table_argument(session);
    const std::vector<std::string> names = primary_key_columns(session, table.name);
    if (names.empty())
        return;
    OdbPrimaryKeyDef key{"primary", odb_reported_name(odb_block(session).source, odb_owner_or_user(session)), {}};
    for (const std::string& name : names) {
        if (const int position = column_position(table, name))
            key.columns.push_back(position);
    }
    if (odb_block(session).source.loose_types && key.columns.size() > 1)
        take_order_from_index(session, table, key);
    dbi_answer<DBI_REQ_PRIMARY_KEY_INFO>(session, std::move(key));
}

void odb_foreign_keys(DbiSession& session)
{
    odb_block(session);
    const DbiTableEntry& table = odb_table_argument(session);
    try {
        if (DbiForeignKeyList keys = query_foreign_keys(session, table); !keys.empty())
            dbi_answer<DBI_REQ_FOREIGN_KEYS>(session, std::move(keys));
    } catch (const OdbFailure& failure) {
        session.errtext = failure.text.substr(0, DBI_MAX_ERRTEXT);
    }
}

} // namespace kv
