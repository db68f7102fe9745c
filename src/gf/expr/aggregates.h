// Aggregates, group breaks and repeated values, all over the primary buffer and each window's own.
//
// Marking something for recalculation costs nothing; the work is done when a result is first read. Group breaks and
// the results of a section stay with their rows, so after a sort, a filter or an insertion they are those of the
// last pass until somebody asks for another.
#pragma once

#include "gf/expr/evaluate.h"

#include <span>

namespace kv {

// The value of a reference node.
GfItem gf_aggregate_result(const GfExpr& reference, const GfEvalContext& context);

// An aggregate node that no scope holds, as in an evaluate item or a search: computed now, over the rows of its
// scope around the context's row, or once a pass for each scope it meets.
GfItem gf_unregistered_aggregate(const GfExpr& aggregate, const GfEvalContext& context);

// One pass of an expression over many rows, as a filter, a sort, a search or a paint makes. While it lasts, an
// aggregate that no scope holds is computed once for each scope it meets; any change to the rows or their values
// drops what it has computed, and so does its end.
struct GfAggregateResults;

class GfAggregatePass {
public:
    explicit GfAggregatePass(GfInstance& instance);
    ~GfAggregatePass();
    GfAggregatePass(const GfAggregatePass&) = delete;
    GfAggregatePass& operator=(const GfAggregatePass&) = delete;

private:
    std::shared_ptr<GfAggregateResults> results_; // held, as a script in the pass may destroy the Gridform
};

// One aggregate, registered or not, over any rows of the primary buffer. A running sum gives its last value.
GfItem gf_calc_aggregate(GfInstance& instance, const GfExpr& aggregate, std::span<const int32_t> rows);

// Computes now a graph's or crosstab's share of the object scope, over [first, end) or over the listed rows.
// References read these results until the next call.
void gf_calc_object_aggregates(GfInstance& instance, const GfObject& object, int32_t first, int32_t end);
void gf_calc_object_aggregates(GfInstance& instance, const GfObject& object, std::span<const int32_t> rows);

bool gf_has_aggregates(const GfInstance& instance); // over all rows or over the page
bool gf_has_group_aggregates(const GfInstance& instance);

// The all-rows and the page results are out of date. Page results also follow the visible rows by themselves.
void gf_update_total_aggregates(GfInstance& instance);
void gf_recalc_page_aggregates(GfInstance& instance);

// The group breaks and the results of every section are out of date.
void gf_recalc_groups(GfInstance& instance);

// Rows were appended: as gf_recalc_groups, but only they are looked at when nothing else has changed.
void gf_extend_groups(GfInstance& instance);

// Whether the last pass got as far as a row.
bool gf_groups_reach(GfInstance& instance, int32_t row);

// An item changed. The groups follow when they have aggregates; true when that may have moved their breaks.
bool gf_update_aggregates_for_item(GfInstance& instance, int column);

// Rows are about to change places: computes whatever is still waiting, while they are in the order it was meant for.
void gf_settle_groups(GfInstance& instance);
void gf_settle_total_aggregates(GfInstance& instance);

// The outermost levels, from 0, whose sections start and end at a row. Every inner level does so too.
struct GfGroupBreak {
    static constexpr int16_t none = -1;
    int16_t starting = none;
    int16_t ending = none;

    bool starts() const { return starting != none; }
    bool ends() const { return ending != none; }
};
GfGroupBreak gf_group_break(GfInstance& instance, int32_t row);

// How many of the sparse objects, counted from the first, repeat the row before and so are not drawn.
size_t gf_count_sparse_repeats(GfInstance& instance, std::span<const std::shared_ptr<GfObject>> objects, int32_t row);

} // namespace kv
