// Attaches the catalog's extended attributes to the described columns of a select. The n-th described
// column belongs to the n-th item of the select list; expressions have no attributes.
#include "dbi/catalog.h"
#include "dbi/select_scan.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// A described column that comes straight from a table.
struct TableColumn {
    DbiColumnBlock& block;
    const DbiSelectItem& item;
};

struct Select {
    DbiFromList from;
    std::vector<std::shared_ptr<const DbiTableEntry>> tables; // one for each item of `from`
    std::vector<TableColumn> columns;

    std::optional<std::size_t> table_named_by(const DbiSelectItem& item) const
    {
        for (std::size_t index = 0; index < from.size(); ++index) {
            const DbiFromItem& table = from[index];
            const bool named =
                equals_ignoring_case(table.name, item.table) || equals_ignoring_case(table.alias, item.table);
            if (named && equals_ignoring_case(table.owner, item.owner))
                return index;
        }
        return std::nullopt;
    }
};

bool read_table_attributes(DbiSession& session, Select& select)
{
    for (const DbiFromItem& item : select.from) {
        session.sql_text = item.name;
        session.owner = item.owner;
        auto found = dbi_query<DBI_REQ_TABLE_ATTRIBUTES>(session);
        if (!found || found->empty())
            return false;
        select.tables.push_back(std::make_shared<DbiTableEntry>(std::move(found->front())));
    }
    return true;
}

bool load_missing_hashes(DbiSession& session)
{
    const auto load = [&](std::optional<DbiAttrHash>& hash, auto loader) {
        if (hash)
            return true;
        hash = loader(session);
        return session.result == DBI_RESULT_OK;
    };
    return load(session.valid_hash, DBI_VALIDHASH) && load(session.format_hash, DBI_FORMATHASH)
        && load(session.editstyle_hash, DBI_EDITSTYLEHASH);
}

// Asks one table for the column's attributes; true when it gave them.
bool ask_for_column(DbiSession& session, const TableColumn& column, std::string_view table, std::string_view owner)
{
    DbiColumnBlock asked = column.block;
    asked.name = column.item.text;
    session.sql_text = table;
    session.owner = owner;
    auto completed = dbi_query<DBI_REQ_COLUMN_ATTRIBUTES>(session, std::move(asked));
    if (!completed)
        return false;

    completed->name = column.block.name;
    completed->length = column.block.length;
    if (session.format_hash) {
        const auto format = session.format_hash->find(completed->display_format);
        completed->display_format = format == session.format_hash->end() ? "" : format->second.value;
    }
    column.block = std::move(*completed);
    return true;
}

// For a driver that can only be asked about one column at a time.
bool complete_column_by_column(DbiSession& session, const Select& select)
{
    for (const TableColumn& column : select.columns) {
        if (!column.item.table.empty()) {
            column.block.table_name = column.item.table;
            if (ask_for_column(session, column, column.item.table, column.item.owner))
                column.block.table = select.tables[select.table_named_by(column.item).value_or(0)];
        }
        for (std::size_t index = 0; column.item.table.empty() && index < select.from.size(); ++index) {
            if (ask_for_column(session, column, select.from[index].name, select.from[index].owner))
                column.block.table = select.tables[index];
            if (column.block.table || session.result != DBI_RESULT_OK)
                break;
        }
        if (session.result != DBI_RESULT_OK)
            return false;
    }
    return true;
}

std::optional<std::size_t> find_table(DbiSession& session, const Select& select, const DbiSelectItem& item)
{
    if (!item.table.empty())
        return select.table_named_by(item);
    if (select.from.size() == 1)
        return 0;
    for (std::size_t index = 0; index < select.from.size(); ++index) {
        session.sql_text = item.text;
        if (dbi_ask<DBI_REQ_TABLE_HAS_COLUMN>(session, select.from[index]))
            return index;
    }
    return std::nullopt;
}

// Columns that the catalog cannot be read for simply stay without attributes.
void complete_all_at_once(DbiSession& session, const Select& select)
{
    std::vector<DbiColumnKey> keys;
    for (const TableColumn& column : select.columns) {
        const std::optional<std::size_t> index = find_table(session, select, column.item);
        const DbiFromItem table = index ? select.from[*index] : DbiFromItem{column.item.table, {}, column.item.owner};
        column.block.table_name = table.name;
        column.block.table = select.tables[index.value_or(0)];
        keys.push_back({AnsiUpper(column.item.text), table.name, table.owner, &column.block});
    }
    if (!session.catalog_unavailable) {
        dbi_send<DBI_REQ_COLUMN_LIST_ATTRIBUTES>(session, {select.from, std::move(keys)});
    }
    session.result = DBI_RESULT_OK;
    session.sqlcode = DBI_SQLCODE_OK;
}

} // namespace

DbiColumnList* DBI_DESCRIBEEXTRA(DbiSession& session, std::string_view select_text)
{
    DbiColumnList& described = session.describe_list;
    if (described.empty()) {
        dbi_fail(session, "Where is my column list?!");
        return nullptr;
    }
    const std::string sql(select_text); // it may be the session's own sql_text
    Select select;
    select.from = DBI_PARSEFROM(session, sql);
    if (select.from.empty())
        return &described;
    if (!read_table_attributes(session, select))
        return nullptr;

    const DbiSelectList items = DBI_PARSECOLLIST(session, sql, select.from, dbi_has_alias(select.from));
    if (items.empty())
        return &described;
    if (!load_missing_hashes(session))
        return nullptr;
    for (std::size_t index = 0; index < std::min(items.size(), described.size()); ++index) {
        if (!items[index].is_expression)
            select.columns.push_back({described[index], items[index]});
    }

    if (!dbi_ask(session, DBI_REQ_DESCRIBES_ATTRIBUTES))
        return complete_column_by_column(session, select) ? &described : nullptr;
    complete_all_at_once(session, select);
    return &described;
}

} // namespace kv
