// The statement graph's own records.
#include "painters/sql/statement.h"

#include <algorithm>

namespace kv {

// Builds up a statement graph and looks records up in it. The add functions put each new record in
// its own heap block under its owner, so the references they return stay good while more records
// are added. The find functions compare names exactly, case included, and give null for a miss.
// operator_code is the operator's position in pdv_operator_texts, so "between" is 6.
int PdvCriterion::operator_code() const
{
    const auto found = std::ranges::find(pdv_operator_texts, op);
    return found == std::end(pdv_operator_texts) ? 0 : static_cast<int>(found - std::begin(pdv_operator_texts));
}

PdvColumn* PdvTable::find_column(std::string_view column_name) const
{
    const auto found = std::ranges::find_if(columns, [&](const auto& column) { return column->name == column_name; });
    return found == columns.end() ? nullptr : found->get();
}

PdvColumn& PdvTable::add_column(std::string column_name)
{
    auto column = std::make_unique<PdvColumn>();
    column->name = std::move(column_name);
    // The back pointer needs the table to stay at one address, which holds for tables made by
    // add_table.
    column->table = this;
    return *columns.emplace_back(std::move(column));
}

PdvTable& PdvStatementGraph::add_table(std::string table_name, std::string alias)
{
    auto table = std::make_unique<PdvTable>();
    // aliased() tests table_name, so that stays empty without an alias; "emp" with alias "e" gives
    // table_name "emp" and name "e".
    if (alias.empty()) {
        table->name = std::move(table_name);
    } else {
        table->table_name = std::move(table_name);
        table->name = std::move(alias);
    }
    return *tables.emplace_back(std::move(table));
}

PdvColumn& PdvStatementGraph::add_computed(std::string expression)
{
    auto column = std::make_unique<PdvColumn>();
    column->kind = PdvColumnKind::Computed;
    column->width = 12;
    column->name = std::move(expression);
    return *computed.emplace_back(std::move(column));
}

PdvTable* PdvStatementGraph::find_table(std::string_view statement_name) const
{
    const auto found = std::ranges::find_if(tables, [&](const auto& table) { return table->name == statement_name; });
    return found == tables.end() ? nullptr : found->get();
}

std::string pdv_table_display_name(const DbiTableEntry& entry, std::string_view userid, bool owner_qualification)
{
    if (entry.owner == userid && !owner_qualification)
        return entry.name;
    return entry.owner + "." + entry.name;
}

} // namespace kv
