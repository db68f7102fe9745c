// Computing one aggregate over some rows of the primary buffer.
#pragma once

#include "gf/expr/evaluate.h"

#include <span>

namespace kv {

// A range of rows, or those of a list.
struct GfRowSet {
    int32_t first = 0;
    int32_t end = 0;
    std::span<const int32_t> listed; // when there is one, `first` and `end` index it

    static GfRowSet of(std::span<const int32_t> rows) { return {0, static_cast<int32_t>(rows.size()), rows}; }
    int32_t row(int32_t index) const { return listed.empty() ? index : listed[static_cast<size_t>(index)]; }
};

struct GfAggregateValue {
    GfItem value;

    // A running sum over a range has a value for each of its rows.
    int32_t first_row = 0;
    std::vector<double> running;

    GfItem for_row(int32_t row) const;
};

GfAggregateValue gf_fold_aggregate(GfInstance& instance, const GfExpr& aggregate, const GfRowSet& rows);

} // namespace kv
