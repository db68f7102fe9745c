// Grouping costs one evaluation a row and one sort.
#include "gf/window/row_groups.h"

#include "gf/expr/aggregates.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"

#include <algorithm>
#include <numeric>

namespace kv {

// An end before the first row gives an empty list: 3 and 6 give 3, 4, 5, while 5 and 3 give none.
GfRowList gf_row_list(int32_t first, int32_t end)
{
    GfRowList rows(std::max(end - first, 0));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

std::vector<GfRowList> gf_group_rows(
    GfInstance& instance, std::span<const int32_t> rows, const GfAttrRef& key, GfNullOrder nulls)
{
    struct Keyed {
        GfItem key;
        int32_t row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    const GfAggregatePass pass(instance);
    for (const int32_t row : rows)
        keyed.push_back({gf_eval_root(key, {.instance = instance, .row = row, .alone = true}), row});

    // Only a null against a value is decided here, and only for Last. Everything else, two nulls
    // included, is left to gf_compare_items().
    const auto before = [nulls](const Keyed& a, const Keyed& b) {
        if (nulls == GfNullOrder::Last && a.key.is_null() != b.key.is_null())
            return b.key.is_null();
        return gf_compare_items(a.key, b.key) < 0;
    };
    // Stability is what keeps rows of equal keys in their given order.
    std::ranges::stable_sort(keyed, before);

    std::vector<GfRowList> groups;
    for (size_t index = 0; index < keyed.size(); ++index) {
        // After sorting, a key that comes after its neighbour must differ from it. Keys 7, 7, 9
        // open groups at the first and third.
        if (index == 0 || before(keyed[index - 1], keyed[index]))
            groups.emplace_back();
        groups.back().push_back(keyed[index].row);
    }
    return groups;
}

GfText gf_key_text(GfInstance& instance, const GfAttrRef& key, int32_t row)
{
    const GfEvalRowScope at_row(instance, row);
    return gf_eval_expr_value(instance, key);
}

} // namespace kv
