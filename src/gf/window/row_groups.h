// Splitting rows into groups of equal keys, as graphs and crosstabs do. The buffer itself is never reordered.
#pragma once

#include "gf/definition/instance.h"

#include <span>

namespace kv {

using GfRowList = std::vector<int32_t>; // indexes into the primary buffer

enum class GfNullOrder { First, Last };

// The rows from `first` up to, but without, `end`.
GfRowList gf_row_list(int32_t first, int32_t end);

// Ascending by the key, which is evaluated once a row; within a group the rows keep their order.
std::vector<GfRowList> gf_group_rows(
    GfInstance& instance, std::span<const int32_t> rows, const GfAttrRef& key, GfNullOrder nulls);

// The value of an expression for a row, as it is shown; nothing for a null.
GfText gf_key_text(GfInstance& instance, const GfAttrRef& key, int32_t row);

} // namespace kv
