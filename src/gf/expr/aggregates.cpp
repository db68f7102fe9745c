// Where the results of aggregates are kept, and when they are computed again.
//
// An argument may call a script that changes the rows or reads the very result that is being computed. So a result
// reads as null while it is computed, and results are dropped by replacing their record, which a computation in
// progress still holds.
#include "gf/expr/aggregates.h"

#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/group_sections.h"
#include "gf/expr/item_text.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace kv {

struct GfAggregateResults {
    // Empty until somebody reads them, and replaced as a whole when their range of rows is
    // another.
    std::shared_ptr<GfScopeResults> total, page;
    // Filled by calc_object_aggregates alone; a read does not compute them.
    GfScopeResults object;

    // Never null: while a pass scans, an empty one stands here.
    std::shared_ptr<GfGroupSections> groups = std::make_shared<GfGroupSections>();
    // Set by gf_extend_groups and taken back by the pass that the next reader starts.
    bool pass_wanted = false;
    bool can_continue = false; // the rows that `groups` has seen are where it saw them, with the same by-values
    bool settled = true;       // no result of a section is waiting to be computed
    uint32_t generation = 0;   // of the items, as far as the sections follow them

    // The aggregates that no scope holds, over the rows they were computed for, while a pass lasts. The nodes
    // belong to the expressions of the passes, which outlive them.
    using UnregisteredKey = std::tuple<const GfExpr*, int32_t, int32_t>;
    std::map<UnregisteredKey, std::shared_ptr<const GfAggregateValue>> unregistered;
    // How many GfAggregatePass objects are alive, as they can nest. At 0 nothing is put into
    // `unregistered`.
    int passes = 0;
    uint32_t drops = 0; // of what was kept

    void drop_unregistered()
    {
        unregistered.clear();
        // Counted even when the map was empty, since a computation in progress compares this to
        // learn whether its rows are still current.
        ++drops;
    }
};

namespace {

using Value = std::shared_ptr<const GfAggregateValue>;

GfAggregateResults& results_of(GfInstance& instance)
{
    // The record is made on first use, so callers need not test for it.
    std::shared_ptr<GfAggregateResults>& results = instance.data->aggregates;
    if (!results)
        results = std::make_shared<GfAggregateResults>();
    return *results;
}

// Growing the list may move its entries, so do not keep the returned reference across a
// computation; ask again.
Value& slot(GfScopeResults& results, size_t index)
{
    if (index >= results.values.size())
        results.values.resize(index + 1);
    return results.values[index];
}

// Gives the kept result or computes it over the range of `results`. The caller must keep `results`
// alive, as a script in the argument may drop it from the instance's record meanwhile.
Value value_of(GfInstance& instance, GfScopeResults& results, const GfAggList& list, size_t index)
{
    // An empty result shared by all scopes, which reads as null. It also answers for an index the
    // list does not have.
    static const Value being_computed = std::make_shared<GfAggregateValue>();
    if (index >= list.size())
        return being_computed;
    if (Value known = slot(results, index))
        return known;
    // A copy of the pointer, so the expression survives a change to the list while it is
    // evaluated.
    const std::shared_ptr<const GfExpr> aggregate = list[index];
    // Must be set before the fold: an argument that reads its own result finds this and gets null,
    // where it would otherwise recurse without end.
    slot(results, index) = being_computed;
    const Value value =
        std::make_shared<GfAggregateValue>(gf_fold_aggregate(instance, *aggregate, {results.first, results.end}));
    // Looked up again, as results computed inside the fold may have grown the list.
    slot(results, index) = value;
    return value;
}

void compute_all(GfInstance& instance, GfScopeResults& results, const GfAggList& list)
{
    for (size_t index = 0; index < list.size(); ++index)
        value_of(instance, results, list, index);
}

// The results for that range: those that are kept, unless they are for another.
std::shared_ptr<GfScopeResults> results_over(std::shared_ptr<GfScopeResults>& kept, int32_t first, int32_t end)
{
    if (!kept || kept->first != first || kept->end != end)
        kept = std::make_shared<GfScopeResults>(GfScopeResults{first, end});
    return kept;
}

std::shared_ptr<GfScopeResults> total_results(GfInstance& instance)
{
    // The range includes the row count, so going from 10 rows to 11 is enough to give new results.
    return results_over(results_of(instance).total, 0, instance.data->primary_count());
}

std::shared_ptr<GfScopeResults> page_results(GfInstance& instance)
{
    const GfData& data = *instance.data;
    // The last visible row is included: rows 5 to 9 make the range [5, 10). Scrolling changes the
    // range, which is how page results follow the visible rows.
    return results_over(results_of(instance).page, std::max(data.first_visible_row, 0), data.last_visible_row + 1);
}

// While a pass runs, whoever asks finds no sections at all.
std::shared_ptr<GfGroupSections> current_sections(GfInstance& instance)
{
    // Runs the pass that was asked for, if there is one, and gives the sections. In query mode the
    // request stays until later.
    GfAggregateResults& results = results_of(instance);
    if (!results.pass_wanted || instance.data->query_mode)
        return results.groups;
    // Taking the sections out first is what makes a by-expression that reads a group result during
    // the scan find none, instead of half-built ones.
    auto sections = std::exchange(results.groups, std::make_shared<GfGroupSections>());
    // Sections that can be continued keep the rows already scanned; otherwise the scan starts from
    // nothing.
    if (!results.can_continue)
        sections = std::make_shared<GfGroupSections>();
    // The flags are set before the scan, not after it, so that they do not wipe out a change that
    // a script reports while it runs.
    results.pass_wanted = false;
    results.can_continue = true;
    results.settled = false;
    sections->scan(instance);
    results.groups = sections;
    return sections;
}

GfScopeResults& section_results(GfInstance& instance, GfGroupSections::Section& section)
{
    const uint32_t generation = results_of(instance).generation;
    // Results of an older generation are cleared when their section is next read, so an item
    // change need not visit every section.
    if (std::exchange(section.results.generation, generation) != generation)
        section.results.values.clear();
    return section.results;
}

// Holding the sections across a computation keeps a nested pass from continuing them, which would move them.
class HeldSections {
public:
    explicit HeldSections(GfInstance& instance)
        : instance_(instance)
        , sections_(current_sections(instance))
    {
    }

    GfGroupSections* operator->() const { return sections_.get(); }

    Value value(int32_t section_index, size_t index) const
    {
        GfGroupSections::Section& section = sections_->section(section_index);
        // A section's level is also the index of its group, whose list its result indexes refer
        // to.
        const GfAggList& list = instance_.groups[static_cast<size_t>(section.level)]->aggs;
        return value_of(instance_, section_results(instance_, section), list, index);
    }

private:
    GfInstance& instance_;
    std::shared_ptr<GfGroupSections> sections_;
};

Value group_value(const GfExpr& reference, const GfEvalContext& context)
{
    const HeldSections sections(context.instance);
    // Looked up after the sections are current, as the pass that may run for them can evaluate
    // scripts that change the rows.
    const GfRow* row = context.find_row();
    const int32_t index = row ? sections->section_of(*row, reference.agg_scope) : GfGroupSections::no_section;
    return index == GfGroupSections::no_section ? nullptr : sections.value(index, reference.agg_index);
}

Value find_value(const GfExpr& reference, const GfEvalContext& context)
{
    GfInstance& instance = context.instance;
    switch (reference.agg_scope) {
    case gf_scope_all:
        // The temporary pointer lives to the end of the statement, so the results outlast the
        // computation even if they are dropped during it.
        return value_of(instance, *total_results(instance), instance.total_aggs, reference.agg_index);
    case gf_scope_page:
        return value_of(instance, *page_results(instance), instance.page_aggs, reference.agg_index);
    case gf_scope_object:
        // Null until gf_calc_object_aggregates has filled this slot.
        return slot(results_of(instance).object, reference.agg_index);
    default:
        // Any other scope is the level of a group.
        return group_value(reference, context);
    }
}

void calc_object_aggregates(GfInstance& instance, const GfObject& object, const GfRowSet& rows)
{
    const int32_t end = object.agg_end;
    // The list's size is tested on each round, as the folds in between may run scripts that change
    // it.
    for (int32_t index = object.agg_first; index < end && index < std::ssize(instance.object_aggs); ++index) {
        const std::shared_ptr<const GfExpr> aggregate = instance.object_aggs[static_cast<size_t>(index)];
        const Value value = std::make_shared<GfAggregateValue>(gf_fold_aggregate(instance, *aggregate, rows));
        // Stored only after the fold, so an argument that reads this same slot sees the value of
        // the former call, while later aggregates of the object see the new one.
        slot(results_of(instance).object, static_cast<size_t>(index)) = value;
    }
}

// A computed column or a script function may read any column.
bool groups_depend_on(const GfInstance& instance, int column)
{
    bool depends = false;
    const auto examine = [&](const GfExpr& node) {
        const bool is_computed =
            instance.table.has_column(node.column) && instance.table.column(node.column).compute_expr;
        // What such a node reads is not followed, so it counts as depending on whatever column
        // changed.
        depends = depends || node.column == column || is_computed || gf_node_class(node) == GfOpClass::Call;
    };
    for (const auto& group : instance.groups) {
        for (const GfAttrRef& item : group->by_exprs)
            gf_walk_attr(item, examine);
    }
    return depends;
}

// Needs a row above 0, which gf_count_sparse_repeats sees to. Columns compare their items;
// computed fields compare the text they show, so 1.01 and 1.02 repeat when both are formatted as
// 1.
bool repeats_row_before(GfInstance& instance, const GfObject& object, int32_t row)
{
    const GfData& data = *instance.data;
    if (object.kind == GfObjectKind::Column && data.has_row(row))
        return gf_compare_items(data.row(row).item(object.column_id), data.row(row - 1).item(object.column_id)) == 0;
    const auto text_at = [&](int32_t index) {
        const GfEvalRowScope scope(instance, index);
        return gf_eval_expr_text(instance, object).text;
    };
    // An object that is neither a column nor a computed field has nothing to compare and does not
    // end the run of repeats.
    return object.kind != GfObjectKind::Compute || text_at(row) == text_at(row - 1);
}

} // namespace

GfItem gf_aggregate_result(const GfExpr& reference, const GfEvalContext& context)
{
    if (context.instance.data->query_mode)
        return {};
    const Value value = find_value(reference, context);
    // The running values are found by row number in the primary buffer, so a row of another buffer
    // would read some other row's sum.
    if (!value || (reference.opcode == GfOp::CumulativeResult && context.buffer != GfBuffer::Primary))
        return {};
    return value->for_row(context.row);
}

GfItem gf_unregistered_aggregate(const GfExpr& aggregate, const GfEvalContext& context)
{
    GfInstance& instance = context.instance;
    const GfData& data = *instance.data;
    if (data.query_mode || (aggregate.opcode == GfOp::CumulativeSum && context.buffer != GfBuffer::Primary))
        return {};
    const auto over = [&](int32_t first, int32_t end) {
        GfAggregateResults& results = results_of(instance);
        // Outside a pass nothing tells when a kept value would go stale, so it is computed for
        // each call.
        if (results.passes == 0)
            return gf_fold_aggregate(instance, aggregate, {first, end}).for_row(context.row);
        // The range is part of the key, so one node has separate values for sections [0, 4) and
        // [4, 9).
        const GfAggregateResults::UnregisteredKey key{&aggregate, first, end};
        if (const auto known = results.unregistered.find(key); known != results.unregistered.end()) {
            const Value value = known->second;
            return value->for_row(context.row);
        }
        // An argument that changes the rows makes the value one of rows that are no longer there.
        const uint32_t drops = results.drops;
        const auto value =
            std::make_shared<const GfAggregateValue>(gf_fold_aggregate(instance, aggregate, {first, end}));
        // Kept only if nothing was dropped during the fold and a pass is still open. The caller
        // gets the value in either case.
        if (GfAggregateResults& now = results_of(instance); now.drops == drops && now.passes > 0)
            now.unregistered[key] = value;
        return value->for_row(context.row);
    };
    switch (aggregate.agg_scope) {
    case gf_scope_all:
        return over(0, data.primary_count());
    case gf_scope_page:
        return over(std::max(data.first_visible_row, 0), data.last_visible_row + 1);
    case gf_scope_object:
        // There is no object here to say which rows are meant.
        return {};
    default: {
        const HeldSections sections(instance);
        const GfRow* row = context.find_row();
        const int32_t index = row ? sections->section_of(*row, aggregate.agg_scope) : GfGroupSections::no_section;
        if (index == GfGroupSections::no_section)
            return {};
        const GfScopeResults& section = sections->section(index).results;
        return over(section.first, section.end);
    }
    }
}

GfAggregatePass::GfAggregatePass(GfInstance& instance)
{
    // Makes sure there is a record, so that `results_` is not null.
    results_of(instance);
    results_ = instance.data->aggregates;
    ++results_->passes;
    results_->drop_unregistered();
}

// A nested pass may have compiled its own expressions, whose nodes are gone with it.
GfAggregatePass::~GfAggregatePass()
{
    // Works on the held record, not on the instance, which may be gone by now.
    --results_->passes;
    results_->drop_unregistered();
}

GfItem gf_calc_aggregate(GfInstance& instance, const GfExpr& aggregate, std::span<const int32_t> rows)
{
    // Nothing is kept. An empty list folds no rows at all, since its range is [0, 0): a sum gives
    // 0 and an average null.
    return gf_fold_aggregate(instance, aggregate, GfRowSet::of(rows)).value;
}

void gf_calc_object_aggregates(GfInstance& instance, const GfObject& object, int32_t first, int32_t end)
{
    calc_object_aggregates(instance, object, {first, end});
}

void gf_calc_object_aggregates(GfInstance& instance, const GfObject& object, std::span<const int32_t> rows)
{
    calc_object_aggregates(instance, object, GfRowSet::of(rows));
}

bool gf_has_aggregates(const GfInstance& instance)
{
    return !instance.total_aggs.empty() || !instance.page_aggs.empty();
}

bool gf_has_group_aggregates(const GfInstance& instance)
{
    return std::ranges::any_of(instance.groups, [](const auto& group) { return !group->aggs.empty(); });
}

void gf_update_total_aggregates(GfInstance& instance)
{
    // A computation in progress still holds the old record and stores its result there, where no
    // new reader looks.
    results_of(instance).total = nullptr;
    gf_recalc_page_aggregates(instance);
}

void gf_recalc_page_aggregates(GfInstance& instance)
{
    GfAggregateResults& results = results_of(instance);
    results.page = nullptr;
    results.drop_unregistered();
}

void gf_recalc_groups(GfInstance& instance)
{
    // Must come before the request, since extending leaves this flag alone and would let the next
    // pass continue from the old rows.
    results_of(instance).can_continue = false;
    gf_extend_groups(instance);
}

void gf_extend_groups(GfInstance& instance)
{
    GfAggregateResults& results = results_of(instance);
    results.drop_unregistered();
    results.pass_wanted = !instance.groups.empty();
    // Somebody else is using these sections, and continuing them would move what is being read.
    // The next pass builds its own.
    if (results.groups.use_count() > 1)
        results.can_continue = false;
}

bool gf_groups_reach(GfInstance& instance, int32_t row)
{
    // Answers from the last pass and does not start a waiting one. After 10 scanned rows, row 9 is
    // reached and row 10 is not.
    return results_of(instance).groups->scanned_count() > row;
}

bool gf_update_aggregates_for_item(GfInstance& instance, int column)
{
    GfAggregateResults& results = results_of(instance);
    gf_update_total_aggregates(instance);
    // Noted even when no group has aggregates: the breaks stay for now, but the next pass must
    // start afresh.
    if (groups_depend_on(instance, column))
        results.can_continue = false;
    if (!gf_has_group_aggregates(instance))
        return false;
    // Marks the results of all sections stale without touching the sections themselves.
    ++results.generation;
    results.settled = false;
    // Every row is scanned and no break can have moved, so new results over the same sections are
    // enough.
    if (results.can_continue && results.groups->scanned_count() == instance.data->primary_count())
        return false;
    gf_extend_groups(instance);
    return true;
}

void gf_settle_groups(GfInstance& instance)
{
    // This first runs a waiting pass, which clears `settled`, so it must come before that flag is
    // read.
    const HeldSections sections(instance);
    GfAggregateResults& results = results_of(instance);
    // The rows are about to move, so a later pass may not build on where these sections saw them.
    results.can_continue = false;
    // Set before the loop, so that an item change made by an argument can clear it again and is
    // not forgotten.
    if (std::exchange(results.settled, true))
        return;
    for (int32_t section = 0; section < sections->section_count(); ++section) {
        const GfAggList& list = instance.groups[static_cast<size_t>(sections->section(section).level)]->aggs;
        for (size_t index = 0; index < list.size(); ++index)
            sections.value(section, index);
    }
}

void gf_settle_total_aggregates(GfInstance& instance)
{
    // Results that are already kept are not computed again. Those of the page are left alone.
    compute_all(instance, *total_results(instance), instance.total_aggs);
}

GfGroupBreak gf_group_break(GfInstance& instance, int32_t row)
{
    if (instance.groups.empty())
        return {};
    const std::shared_ptr<GfGroupSections> sections = current_sections(instance);
    // The row is fetched after the pass, which may have changed the rows. One that does not exist
    // has no breaks.
    return instance.data->has_row(row) ? sections->break_at(instance.data->row(row)) : GfGroupBreak{};
}

size_t gf_count_sparse_repeats(GfInstance& instance, std::span<const std::shared_ptr<GfObject>> objects, int32_t row)
{
    // The first row, the top row of the page and a row that starts a section show everything, even
    // if the values repeat.
    if (row <= 0 || row == instance.data->first_visible_row || gf_group_break(instance, row).starts())
        return 0;
    size_t count = 0;
    // Stops at the first object that differs: with repeat, repeat, new, repeat the count is 2, and
    // the last one is drawn too.
    while (count < objects.size() && repeats_row_before(instance, *objects[count], row))
        ++count;
    return count;
}

} // namespace kv
