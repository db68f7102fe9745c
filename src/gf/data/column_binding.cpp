// Result columns and Gridform columns.
#include "gf/data/column_binding.h"

#include "decimal/decimal.h"
#include "gf/definition/generate.h"
#include "gf/expr/item_text.h"

namespace kv {

namespace {

bool is_numeric(GfType type)
{
    return type == GfType::Number || type == GfType::Decimal;
}

DbiType host_type(const DbiColumnBlock& result, GfType type)
{
    switch (type) {
    case GfType::Number:
        return DBI_TYPEFLOAT;
    case GfType::Decimal:
        return DBI_TYPEDECIMAL;
    case GfType::Date:
        return result.untyped ? DBI_TYPEDATE : result.type;
    case GfType::Time:
        return result.untyped ? DBI_TYPETIME : result.type;
    case GfType::DateTime:
        return result.untyped ? DBI_TYPEDATETIME : result.type;
    case GfType::Timestamp:
        return DBI_TYPETIMESTAMP;
    default:
        return DBI_TYPECHAR;
    }
}

int32_t item_length(const DbiColumnBlock& result, GfType type)
{
    if (type == GfType::String)
        return result.length;
    if (is_numeric(type))
        return type == GfType::Number ? gf_number_length : gf_decimal_length;
    return type >= GfType::DateTime && type <= GfType::Time ? gf_datetime_length : 0;
}

} // namespace

std::vector<int> gf_fetched_columns(const GfTable& table)
{
    std::vector<int> columns;
    for (int number = 1; number <= table.last_column(); ++number) {
        const GfColumn& column = table.column(number);
        if (!column.compute_expr && !column.destroyed && !gf_is_blob(column.type))
            columns.push_back(number);
    }
    return columns;
}

bool gf_result_fits(const DbiColumnBlock& result, GfType type)
{
    const std::optional<GfType> given = gf_type_of(result.type);
    if (result.untyped || given == type)
        return true;
    if (!given)
        return false;
    const auto is_half = [](GfType half) { return half == GfType::Date || half == GfType::Time; };
    return (is_numeric(*given) && is_numeric(type)) || (given == GfType::DateTime && is_half(type))
        || (is_half(*given) && type == GfType::DateTime);
}

std::optional<std::vector<GfBinding>> gf_bind_columns(
    DbiColumnList& results, GfTable& table, std::span<const int> columns)
{
    std::vector<GfBinding> bindings;
    for (DbiColumnBlock& result : results) {
        if (bindings.size() == columns.size()) {
            if (!gf_type_of(result.type))
                return std::nullopt;
            continue;
        }
        const int number = columns[bindings.size()];
        GfColumn& column = table.column(number);
        if (!gf_result_fits(result, column.type))
            return std::nullopt;
        column.long_text = result.type == DBI_TYPESTRINGLONG;
        result.type = host_type(result, column.type);
        if (column.type == GfType::Decimal)
            result.scale = column.decimals;
        bindings.push_back({number, column.type});
    }
    return bindings;
}

Decimal gf_fetched_decimal(const Decimal& value, int places)
{
    return DEC_ROUND(value, places).value_or(value);
}

GfItem gf_fetched_item(const DbiColumnBlock& result, GfType type)
{
    const DbiValue& value = result.value;
    if (value.is_null)
        return {};
    switch (result.type) {
    case DBI_TYPEFLOAT:
        return GfItem(value.number);
    case DBI_TYPEDECIMAL:
        return GfItem(gf_fetched_decimal(value.decimal, result.scale));
    case DBI_TYPETIME:
        return gf_normalize_item(GfItem(gf_time_part(value.when)), type);
    case DBI_TYPEDATE:
    case DBI_TYPEDATETIME:
        return gf_normalize_item(GfItem(value.when), type);
    default:
        return GfItem(std::string_view(value.text));
    }
}

GfTable gf_table_of_results(const DbiColumnList& results, int table_count)
{
    GfTable table;
    for (const DbiColumnBlock& result : results) {
        const std::string stem = GFGENTABLENAME(result, table.last_column() + 1, {.table_count = table_count});
        std::string name = stem;
        for (int suffix = 1; table.find_column(name) != 0; ++suffix)
            name = stem + "_" + std::to_string(suffix);
        const GfType type = gf_type_of(result.type).value_or(GfType::Blob);
        table.columns.push_back({type, item_length(result, type), static_cast<uint8_t>(result.scale), name});
    }
    return table;
}

} // namespace kv
