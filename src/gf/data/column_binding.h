// Matching the result columns of a statement with a Gridform's, and turning fetched values into items.
#pragma once

#include "dbi/records.h"
#include "gf/definition/database_types.h"
#include "gf/definition/item.h"
#include "gf/definition/table.h"

#include <span>

namespace kv {

// The columns that a retrieve or an import fills, in order.
std::vector<int> gf_fetched_columns(const GfTable& table);

// Whether the values of a result column can go into a column of that type.
bool gf_result_fits(const DbiColumnBlock& result, GfType type);

struct GfBinding {
    int column = 0;
    GfType type = GfType::None;
};

// Pairs the result columns with the listed columns until either run out, and asks for each the type that its
// column holds. Nothing when a pair does not fit.
std::optional<std::vector<GfBinding>> gf_bind_columns(
    DbiColumnList& results, GfTable& table, std::span<const int> columns);

GfItem gf_fetched_item(const DbiColumnBlock& result, GfType type);
// A fetched decimal as its column holds it: with the column's places, as typed and stored values have them,
// whatever the database sent.
Decimal gf_fetched_decimal(const Decimal& value, int places);

// A table with a column for each result column, named as a generated Gridform would name it.
GfTable gf_table_of_results(const DbiColumnList& results, int table_count);

} // namespace kv
