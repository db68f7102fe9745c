// Reading the column lists of a statement: the select list, GROUP BY and ORDER BY.
#include "dbi/catalog.h"
#include "dbi/clause_scan.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

std::vector<SqlTokens> select_items(SqlTokens tokens)
{
    tokens = tokens.subspan(sql_find(tokens, {"select"}));
    while (!tokens.empty() && tokens.front().is_any_of({"select", "distinct", "all"}))
        tokens = tokens.subspan(1);
    return sql_split_list(tokens.first(sql_find(tokens, {"from", "into"})));
}

bool is_star(SqlTokens item)
{
    return item.back().is("*");
}

bool is_column_alias(SqlTokens tokens)
{
    if (sql_starts_with(tokens, {"as"}))
        tokens = tokens.subspan(1);
    return tokens.empty() || (tokens.size() == 1 && tokens.front().kind != SqlTokenKind::Sign);
}

// A column, which may be followed by an alias; anything else is an expression and keeps its text.
DbiSelectItem read_item(DbiSession& session, SqlTokens tokens)
{
    DbiSelectItem item;
    SqlTokens rest = tokens;
    DbiIdentifier column = dbi_take_identifier(session, rest, DbiIdentifierKind::Column);
    if (!column.valid || !is_column_alias(rest)) {
        item.text = sql_text_of(tokens);
        item.is_expression = true;
        return item;
    }
    item.text = std::move(column.name);
    item.table = std::move(column.table);
    item.owner = std::move(column.owner);
    return item;
}

void expand_star(DbiSession& session, SqlTokens star, const DbiFromList& from, DbiSelectList& items)
{
    constexpr std::size_t period_and_star = 2;
    SqlTokens qualifier_tokens = star.first(star.size() > period_and_star ? star.size() - period_and_star : 0);
    const bool has_owner = qualifier_tokens.size() > 1;
    const DbiIdentifier qualifier = dbi_take_identifier(session, qualifier_tokens, DbiIdentifierKind::Table);

    for (const DbiFromItem& table : from) {
        const bool named =
            equals_ignoring_case(table.name, qualifier.table) || equals_ignoring_case(table.alias, qualifier.table);
        if ((qualifier.valid && !named) || (has_owner && !equals_ignoring_case(table.owner, qualifier.owner)))
            continue;
        DbiTableEntry entry;
        entry.name = table.name;
        entry.owner = table.owner;
        const std::optional<DbiColumnList> columns = dbi_query_table<DBI_REQ_COLUMN_LIST>(session, entry);
        if (!columns)
            return;
        // Where several tables have a column of one name, only the qualifier tells them apart.
        const std::string& written = table.alias.empty() ? table.name : table.alias;
        const std::string item_table = qualifier.valid || from.size() > 1 ? written : "";
        for (const DbiColumnBlock& column : *columns)
            items.push_back({.text = column.name, .table = item_table, .owner = table.owner});
    }
}

void resolve_table_aliases(DbiSelectList& items, const DbiFromList& from)
{
    for (DbiSelectItem& item : items) {
        const auto table = std::ranges::find_if(from, [&](const DbiFromItem& candidate) {
            return !item.table.empty() && equals_ignoring_case(candidate.alias, item.table);
        });
        if (table == from.end())
            continue;
        item.alias = table->alias;
        item.table = table->name;
        item.owner = table->owner;
    }
}

DbiSelectItem read_sort_item(DbiSession& session, SqlTokens tokens)
{
    const std::size_t direction = sql_find(tokens, {"asc", "desc"});
    DbiSelectItem item = read_item(session, tokens.first(direction));
    item.ascending = !sql_starts_with(tokens.subspan(direction), {"desc"});
    return item;
}

} // namespace

DbiSelectList DBI_PARSECOLLIST(DbiSession& session, std::string_view sql, const DbiFromList& from, bool resolve_aliases)
{
    session.sql_text = sql;
    if (auto items = dbi_query<DBI_REQ_PARSE_COLUMNS>(session, {from, resolve_aliases}))
        return std::move(*items);

    DbiSelectList items;
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    for (const SqlTokens item : select_items(tokens)) {
        if (is_star(item))
            expand_star(session, item, from, items);
        else
            items.push_back(read_item(session, item));
        if (session.result != DBI_RESULT_OK)
            return {};
    }
    if (resolve_aliases)
        resolve_table_aliases(items, from);
    return items;
}

DbiSelectList DBI_PARSECOLSUBSET(
    DbiSession& session, std::string_view sql, const DbiFromList& from, bool resolve_aliases, DbiClause clause)
{
    const bool grouping = clause == DbiClause::GroupBy;
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    SqlTokens list = dbi_find_clause(session, tokens, {grouping ? "group" : "order", "by"}).value_or(SqlTokens());

    DbiSelectList items;
    if (grouping && sql_starts_with(list, {"all"})) {
        items.push_back({.text = "all"});
        list = list.subspan(1);
    }
    for (const SqlTokens item : sql_split_list(list))
        items.push_back(read_sort_item(session, item));
    if (resolve_aliases)
        resolve_table_aliases(items, from);
    return items;
}

std::optional<std::string> DBI_GETCOLUMNEXPRESSION(std::string_view sql, int number)
{
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    for (const SqlTokens item : select_items(tokens)) {
        if (is_star(item))
            break;
        if (--number == 0)
            return std::string(sql_text_of(item));
    }
    return std::nullopt;
}

} // namespace kv
