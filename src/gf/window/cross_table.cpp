// Distributes rows over the cells of a cross table. Its columns are in the order of their keys, and its rows in
// the order in which the columns, taken from the left, first have them.
#include "gf/window/cross_table.h"

#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"
#include "gf/window/row_groups.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

constexpr size_t most_columns = 300; // with that of the row keys
constexpr int32_t described_length = 20;

// Builds one table, once: distribute adds the columns of each column expression, fill_columns sets
// their cells, and row_of numbers the row keys across all of them.
class Distribution {
public:
    Distribution(GfInstance& source, const GfObject& object)
        : source_(source)
        , object_(object)
        , lists_(*object.crosstab)
    {
        table_.values = lists_.values->items;
    }

    GfCrosstabTable run()
    {
        for (const GfAttrRef& expression : lists_.columns->items)
            distribute(expression);
        // Row keys first met under a later column expression have no cells in the earlier columns
        // yet; these become empty items.
        for (GfCrosstabColumn& column : table_.columns)
            column.cells.resize(table_.row_keys.size());
        return std::move(table_);
    }

private:
    void distribute(const GfAttrRef& column_expression)
    {
        const GfRowList all = gf_row_list(0, source_.data->primary_count());
        std::vector<GfRowList> groups = gf_group_rows(source_, all, column_expression, GfNullOrder::Last);
        // Rounded down, so that a key gets columns for all the values expressions or for none.
        // With two of them the first column expression has room for (300 - 1) / 2 = 149 keys,
        // which take 298 columns.
        const size_t room = (most_columns - 1 - table_.columns.size()) / table_.values.size();
        if (groups.size() > room) {
            groups.resize(room);
            table_.overflow = true;
        }

        first_column_ = table_.columns.size();
        // The columns of all groups are made before the first is filled, because row_of adds a
        // cell to each of them for a new row.
        for (const GfRowList& group : groups) {
            std::string key = gf_key_text(source_, column_expression, group.front()).value_or("");
            std::ranges::replace(key, '\t', ' ');
            for (size_t value = 0; value < table_.values.size(); ++value)
                table_.columns.push_back({key, value, std::vector<GfItem>(table_.row_keys.size())});
        }
        for (size_t index = 0; index < groups.size(); ++index)
            fill_columns(first_column_ + index * table_.values.size(), groups[index]);
    }

    void fill_columns(size_t first, const GfRowList& rows)
    {
        for (const GfAttrRef& expression : lists_.rows->items) {
            for (const GfRowList& cell_rows : gf_group_rows(source_, rows, expression, GfNullOrder::Last)) {
                // The aggregates are calculated over the rows of this cell alone and must be in
                // place before the values are evaluated, which happens at the first of these rows.
                gf_calc_object_aggregates(source_, object_, cell_rows);
                const size_t row = row_of(gf_key_text(source_, expression, cell_rows.front()).value_or(""));
                for (size_t value = 0; value < table_.values.size(); ++value)
                    table_.columns[first + value].cells[row] =
                        gf_eval_root(table_.values[value], {source_, cell_rows[0]});
            }
        }
    }

    // Rows are told apart by their key text alone, so two row expressions that give the same text
    // share a row. A new key gets the next number, and the cells grow with row_keys.
    size_t row_of(const std::string& key)
    {
        const auto [entry, is_new] = row_numbers_.try_emplace(key, table_.row_keys.size());
        if (is_new) {
            table_.row_keys.push_back(key);
            for (GfCrosstabColumn& column : std::span(table_.columns).subspan(first_column_))
                column.cells.push_back(table_.counts_from_zero(column.value) ? GfItem(0.0) : GfItem());
        }
        return entry->second;
    }

    GfInstance& source_;
    // A copy, because a script run by an expression can destroy the caller's object in the
    // meantime.
    const GfObject object_;
    const GfCrosstab lists_;
    GfCrosstabTable table_;
    std::unordered_map<std::string, size_t> row_numbers_;
    size_t first_column_ = 0; // of the column expression in hand
};

} // namespace

GfType GfCrosstabTable::type_of(size_t value) const
{
    switch (values[value]->kind) {
    case GfAttrKind::Number:
        return GfType::Number;
    case GfAttrKind::DateTime:
    case GfAttrKind::Date:
    case GfAttrKind::Time:
        return GfType::DateTime;
    default:
        return GfType::String;
    }
}

bool GfCrosstabTable::counts_from_zero(size_t value) const
{
    const std::string_view text = trim_left(values[value]->text);
    // Decides whether row_of starts a new cell at 0 or empty, so a combination without rows can
    // show a sum of 0.
    return type_of(value) == GfType::Number && (ascii_istarts_with(text, "sum") || ascii_istarts_with(text, "count"));
}

std::string GfCrosstabTable::heading(const GfCrosstabColumn& column) const
{
    const std::string_view text = trim(values[column.value]->text);
    const std::string_view function = trim(text.substr(0, text.find('(')));
    // The text before the first parenthesis must consist of letters: sum(qty) with the key Boston
    // gives "Sum For Boston", while 1 + sum(qty) gives the key alone.
    const bool is_call =
        function.size() < text.size() && !function.empty() && std::ranges::all_of(function, is_ascii_letter);
    return is_call ? SHR_STR_MAKE_LABEL(std::string(function) + " for ") + column.key : column.key;
}

std::vector<GfColumnDescription> GfCrosstabTable::description() const
{
    std::vector<GfColumnDescription> described{{"row_column", GfType::String, described_length, " "}};
    for (const GfCrosstabColumn& column : columns) {
        // The row key is column 1, so the first value column becomes col2.
        const int number = static_cast<int>(described.size()) + 1;
        described.push_back(
            {gf_crosstab_column_name(number), type_of(column.value), described_length, heading(column)});
    }
    return described;
}

std::string gf_crosstab_column_name(int number)
{
    return "col" + std::to_string(number);
}

bool gf_has_crosstab_lists(const GfCrosstab& crosstab)
{
    // A missing list and an empty one both fail. The division in distribute needs at least one
    // values expression.
    return std::ranges::all_of(std::array{crosstab.columns, crosstab.rows, crosstab.values},
        [](const GfAttrRef& list) { return list && !list->items.empty(); });
}

GfCrosstabTable gf_build_cross_table(GfInstance& source, const GfObject& object)
{
    return Distribution(source, object).run();
}

std::optional<GfCrosstabTable> gf_compile_cross_table(GfInstance& source, const GfCrosstab& crosstab)
{
    GfExprSymbols symbols = gf_build_expr_symbols(source);
    const GfObjectRef object = gf_make_object(GfObjectKind::Crosstab);
    for (const auto list : {&GfCrosstab::columns, &GfCrosstab::rows, &GfCrosstab::values}) {
        // A list that is missing or does not compile stays null here and is caught by the test
        // below.
        if (crosstab.*list)
            (*object->crosstab).*list = gf_parse_expr_list(symbols, (crosstab.*list)->text).root;
    }
    if (!gf_has_crosstab_lists(*object->crosstab))
        return std::nullopt;
    gf_register_object_aggregates(source, *object);
    gf_update_total_aggregates(source);
    return gf_build_cross_table(source, *object);
}

} // namespace kv
