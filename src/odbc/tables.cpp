// The tables of the database and their columns, from the ODBC catalog functions.
#include "odbc/tables.h"

#include "dbi/select_scan.h"
#include "odbc/catalog_tables.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/types.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <fmt/core.h>
#include <set>

namespace kv {
namespace {

// The result columns of SQLTables, SQLColumns and SQLForeignKeys.
enum TableColumn { Qualifier = 1, Owner = 2, TableName = 3, TableType = 4 };
// Positions in the SQLColumns result, counted from 1. They are fixed by ODBC and have gaps where a
// column isn't read.
enum ColumnColumn { ColumnName = 4, DataType = 5, TypeName = 6, Precision = 7, Length = 8, Scale = 9, Nullable = 11 };
// The side that holds the foreign key, not the table whose primary key it refers to.
enum ReferenceColumn { ReferencingOwner = 6, ReferencingTable = 7 };

bool is_system_table(const OdbSource& source, std::string_view name, std::string_view owner)
{
    // An empty system_owner switches the owner test off; otherwise it would match each table that
    // has an empty owner.
    return odb_is_catalog_table(name)
        || (!source.system_owner.empty() && equals_ignoring_case(source.system_owner, owner));
}

// Gives nothing for a row that is not to be listed: one that is neither table, view nor system
// table, or one whose name the source can't take.
std::optional<DbiTableEntry> read_table(const DbiSession& session, const OdbSource& source, const OdbStatement& row)
{
    const std::optional<std::string> qualifier = row.optional_text(Qualifier);
    const std::optional<std::string> owner = row.optional_text(Owner);
    // Some sources keep the owner in the qualifier column. When the source has no owners at all,
    // the table counts as the session user's, whatever the row reports. A null owner also becomes
    // the user.
    const bool names_owner = source.qualifier_is_owner ? source.max_qualifier_len != 0 : source.has_owners();
    const std::string reported_owner = (source.qualifier_is_owner ? qualifier : owner).value_or(session.userid);

    DbiTableEntry table;
    table.name = odb_reported_name(source, odb_catalog_text(source, row.text(TableName)));
    table.owner = odb_reported_name(source, odb_catalog_text(source, names_owner ? reported_owner : session.userid));
    const std::string type = row.text(TableType);
    table.is_view = equals_ignoring_case(type, "View");
    table.is_system = equals_ignoring_case(type, "System Table");
    if (!table.is_view && !table.is_system && !equals_ignoring_case(type, "Table"))
        return std::nullopt;
    // A name such as "a.b" is dropped unless the source allows dots in table names.
    if (!source.table_dot && table.name.find('.') != std::string::npos)
        return std::nullopt;
    // Only adds to the flag: a table that the driver calls a system table stays one, and a plain
    // table or view can become one by its name or owner.
    table.is_system |= is_system_table(source, table.name, table.owner);
    return table;
}

void read_type(const OdbSource& source, const OdbStatement& row, DbiColumnBlock& column)
{
    const auto reported_type = static_cast<SQLSMALLINT>(row.number(DataType));
    // The type name may carry its size, as in "decimal(10,2)". The part before the parenthesis is
    // looked up in the type list, and the size is kept apart.
    const OdbDeclaredType declared = odb_split_declared_type(row.text(TypeName));
    const std::int32_t precision = row.number(Precision);
    const std::int32_t bytes = row.number(Length);
    const auto scale = static_cast<std::int16_t>(row.number(Scale));

    // The name decides first. Only an unlisted name falls back to the reported type number, with
    // an empty name so that the search goes by number alone.
    const OdbTypeEntry* named = odb_type_named(source, declared.name);
    const OdbTypeEntry type = named ? *named : odb_column_type(source, reported_type, {});
    column.type_name = declared.name;
    column.sql_type = type.data_type;
    column.type = type.dbi_type;
    column.has_length = type.default_length != 0;

    // The length in bytes counts each character several times in a Unicode database.
    const DbiTypeSize reported{
        precision > 0 ? precision : std::max(bytes, 0), source.loose_types ? std::int16_t{0} : scale};
    // A size in the type name wins over the reported one: "varchar(30)" gives 30 whatever the
    // length columns say. A plain "varchar" with precision 0 and 60 bytes gives 60.
    const DbiTypeSize size = declared.size.value_or(reported);
    column.scale = size.scale;
    // Long text gets a length even though its default length is 0. It is cut to odb_max_long_text,
    // which also stands in for a length of zero or less. Other types without a length keep the
    // column's initial value.
    if (column.type == DBI_TYPESTRINGLONG)
        column.length = size.length > 0 ? std::min(size.length, odb_max_long_text) : odb_max_long_text;
    else if (column.has_length)
        column.length = size.length;
}

DbiColumnBlock read_column(const OdbSource& source, const DbiTableEntry& table, const OdbStatement& row)
{
    DbiColumnBlock column;
    column.name = odb_reported_name(source, row.text(ColumnName));
    read_type(source, row, column);
    // A null here counts as unknown, and unknown leaves null_code at its initial value, so neither
    // "NULL" nor "NOT NULL" is claimed.
    const std::int32_t nullable = row.optional_number(Nullable).value_or(SQL_NULLABLE_UNKNOWN);
    if (nullable != SQL_NULLABLE_UNKNOWN)
        column.null_code = nullable == SQL_NO_NULLS ? DbiNullCode::NotNull : DbiNullCode::Nullable;
    // In a system table whose name starts with "kv", only the columns that the catalog definition
    // knows are system columns. In other system tables all columns are.
    column.is_system =
        table.is_system && (!table.name.starts_with("kv") || odb_catalog_has_column(table.name, column.name));
    return column;
}

} // namespace

DbiTableList odb_find_tables(DbiSession& session, const OdbObjectName& patterns)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    rows.ask_tables(patterns);
    DbiTableList tables;
    while (rows.fetch()) {
        std::optional<DbiTableEntry> table = read_table(session, block.source, rows);
        // SQLTables takes search patterns, in which "_" matches any one character, so a search for
        // ORDER_1 can also bring ORDERS1. exact_name sorts those out; when it is empty, every
        // readable row is kept.
        if (table
            && (patterns.exact_name.empty() || table->name == odb_reported_name(block.source, patterns.exact_name)))
            tables.push_back(std::move(*table));
    }
    return tables;
}

std::string odb_stored_table_name(DbiSession& session, std::string_view owner, std::string_view name)
{
    const OdbSource& source = odb_block(session).source;
    const std::string folded = odb_folded_name(source, name);
    // Folding changed nothing, so there is only one spelling to consider and no query is needed.
    if (folded == name)
        return folded;
    // Looks for the name as it was written. If the source folds to upper case and a table "Orders"
    // exists, that spelling is returned; if none is found, the answer is "ORDERS".
    const DbiTableList found = odb_find_tables(session, odb_search_name(source, owner, name));
    return found.empty() ? folded : found.front().name;
}

void odb_list_tables(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    // The text is cleared so that a load lists the tables under the configured table_criteria
    // instead of a single name.
    if (session.request == DBI_REQ_DATABASE_LOAD)
        session.sql_text.clear();
    const std::string name = odb_stored_table_name(session, session.owner, session.sql_text);
    DbiTableList tables = odb_find_tables(
        session, name.empty() ? block.options.table_criteria : odb_search_name(block.source, session.owner, name));
    // When nothing matches, session.answer is left alone rather than set to an empty list.
    if (!tables.empty())
        session.answer = std::move(tables);
}

void odb_list_columns(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const DbiTableEntry& table = odb_table_argument(session);
    DbiColumnList columns;
    try {
        const OdbStatement rows(block.connection);
        const OdbObjectName searched =
            odb_search_name(block.source, session.owner, odb_stored_table_name(session, session.owner, table.name));
        rows.ask_columns(searched);
        while (rows.fetch()) {
            // The search may bring rows of other tables, so each row is checked against the table
            // that was asked for.
            if (!odb_row_is_of(searched, rows))
                continue;
            columns.push_back(read_column(block.source, table, rows));
            // Numbered after the push, so the first kept column is 1 and skipped rows leave no
            // gaps.
            columns.back().number = static_cast<int>(columns.size());
        }
    } catch (const OdbFailure&) {
        // A failure halfway discards the columns read so far. It then ends in the same no_columns
        // error as an empty result.
        columns.clear();
    }
    if (columns.empty() || table.name.empty())
        odb_throw(fmt::format(odb_text::no_columns, table.name));
    dbi_answer<DBI_REQ_COLUMN_LIST>(session, std::move(columns));
}

void odb_column_exists(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const DbiFromItem& table = odb_arguments<DBI_REQ_TABLE_HAS_COLUMN>(session);
    const OdbStatement rows(block.connection);
    const OdbObjectName searched =
        odb_search_name(block.source, table.owner, odb_stored_table_name(session, table.owner, table.name));
    rows.ask_columns(searched);
    bool found = false;
    // `found` is tested before the fetch, so reading stops at the first match. The column's name
    // is in session.sql_text and is compared without regard to case.
    while (!found && rows.fetch())
        found = odb_row_is_of(searched, rows) && equals_ignoring_case(rows.text(ColumnName), session.sql_text);
    dbi_answer<DBI_REQ_TABLE_HAS_COLUMN>(session, found);
}

void odb_is_system_table(DbiSession& session)
{
    const std::string& name = odb_arguments<DBI_REQ_IS_SYSTEM_TABLE>(session);
    // Judges by name and owner alone. Unlike read_table, it has no table type from the driver to
    // go by.
    dbi_answer<DBI_REQ_IS_SYSTEM_TABLE>(session, is_system_table(odb_block(session).source, name, session.owner));
}

void odb_referencing_tables(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    // A foreign key of several columns yields a row for each, and the set reduces them to one
    // table. It also orders the tables by name, then owner.
    std::set<std::pair<std::string, std::string>> referencing;
    {
        // The block ends this statement before odb_find_tables opens its own on the same
        // connection, as some drivers allow only one active statement per connection.
        const OdbStatement rows(block.connection);
        constexpr SQLSMALLINT none = 0;
        rows.ask(SQLForeignKeys, odb_object_name(block.source, odb_owner_or_user(session), session.sql_text), nullptr,
            none, nullptr, none, nullptr, none);
        while (rows.fetch()) {
            // Read into a local first, because arguments are evaluated in no fixed order and many
            // drivers give column data only from left to right.
            std::string owner = rows.text(ReferencingOwner);
            referencing.emplace(rows.text(ReferencingTable), std::move(owner));
        }
    }
    DbiTableList tables;
    for (const auto& [name, owner] : referencing)
        std::ranges::move(
            odb_find_tables(session, odb_search_name(block.source, owner, name)), std::back_inserter(tables));
    if (!tables.empty())
        dbi_answer<DBI_REQ_PRIMARY_KEY_REFERENCES>(session, std::move(tables));
}

} // namespace kv
