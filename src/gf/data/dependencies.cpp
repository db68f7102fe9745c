// The dependency lists, and the computed columns that they keep up to date.
#include "gf/data/dependencies.h"

#include "gf/data/definition_services.h"
#include "gf/data/window_services.h"
#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"

#include <set>

namespace kv {

namespace {

// What some expressions read.
struct Reads {
    std::set<int> columns;
    bool aggregates = false;
    bool row_number = false;
    bool page = false;
    bool time = false;
    bool selection = false;
};

struct ComputedColumn {
    int number = 0;
    Reads reads;
};

} // namespace

// Built in one go by lists_of and only read afterwards, so a holder can go on using its pointer
// after the instance has dropped the lists. An object may stand in several of them. by_column is
// indexed with the column number itself, and computed_columns is in ascending order of number,
// which gf_recalc_computed_columns relies on.
struct GfDependencyLists {
    std::vector<GfDependents> by_column;
    GfDependents on_rows, on_page, on_time, computed_fields;
    std::vector<ComputedColumn> computed_columns;
    bool uses_selection = false;
};

namespace {

using Lists = std::shared_ptr<const GfDependencyLists>;

void note_node(const GfInstance& instance, const GfExpr& node, Reads& reads)
{
    switch (gf_node_class(node)) {
    case GfOpClass::Column:
        reads.columns.insert(node.column);
        break;
    case GfOpClass::Crosstab:
        // A crosstab node is not traced to single columns, so it counts as reading each one in the
        // table.
        for (int column = 1; column <= instance.table.last_column(); ++column)
            reads.columns.insert(column);
        break;
    case GfOpClass::Reference:
        reads.aggregates = true;
        if (const GfExpr* aggregate = gf_referenced_aggregate(instance, node)) {
            // What the aggregate reads counts as read here too, so a change to its column reaches
            // this expression. References inside it are passed over, which keeps aggregates that
            // refer to each other from recursing without end.
            gf_walk_expr(*aggregate, [&](const GfExpr& part) {
                if (gf_node_class(part) != GfOpClass::Reference)
                    note_node(instance, part, reads);
            });
        }
        break;
    default:
        reads.row_number |= node.opcode == GfOp::GetRow || node.opcode == GfOp::RowCount;
        reads.page |= node.opcode == GfOp::Page || node.opcode == GfOp::PageCount;
        reads.time |= node.opcode == GfOp::Today || node.opcode == GfOp::Now;
        reads.selection |= node.opcode == GfOp::IsSelected;
    }
}

void note_root(const GfInstance& instance, const GfAttrRef& root, Reads& reads)
{
    gf_walk_attr(root, [&](const GfExpr& node) { note_node(instance, node, reads); });
}

Reads reads_of(const GfInstance& instance, GfObject& object)
{
    Reads reads;
    for (const GfAttribute& attribute : gf_object_values(object))
        note_root(instance, *attribute.value(), reads);
    // An object that shows a computed column takes over what the column's expression reads. If
    // column 5 is computed from column 2 and Today, its object is entered under columns 5 and 2
    // and in the timed list.
    const bool shows_column = object.kind == GfObjectKind::Column || object.kind == GfObjectKind::TableBlob;
    if (shows_column && instance.table.has_column(object.column_id)) {
        reads.columns.insert(object.column_id);
        note_root(instance, instance.table.column(object.column_id).compute_expr, reads);
    }
    return reads;
}

bool follows_the_page(const GfInstance& instance, const GfObject& object, const Reads& reads)
{
    if (reads.page || object.band == instance.background_band.get())
        return true;
    if (object.graph)
        return object.graph->range != 0;
    // A column in the header or footer shows the value of a visible row, which changes as the rows
    // scroll.
    const bool is_fixed = object.band == &instance.header_band || object.band == &instance.footer_band;
    return is_fixed && !reads.columns.empty();
}

void enter_object(const GfInstance& instance, const GfObjectRef& object, GfDependencyLists& lists)
{
    const Reads reads = reads_of(instance, *object);
    for (int column : reads.columns) {
        // An expression can carry a number that the table does not have, and that must not be used
        // as an index.
        if (instance.table.has_column(column))
            lists.by_column[static_cast<size_t>(column)].push_back(object);
    }
    if (reads.aggregates || reads.row_number || object->graph || object->crosstab)
        lists.on_rows.push_back(object);
    if (follows_the_page(instance, *object, reads))
        lists.on_page.push_back(object);
    if (reads.time)
        lists.on_time.push_back(object);
    if (object->kind == GfObjectKind::Compute)
        lists.computed_fields.push_back(object);
    lists.uses_selection |= reads.selection;
}

// Builds the lists at the first request after gf_definition_changed. Callers that evaluate or
// redraw while they loop keep the result in a variable, since either may drop the instance's own
// pointer.
Lists lists_of(GfInstance& instance)
{
    if (instance.data->dependencies)
        return instance.data->dependencies;
    auto lists = std::make_shared<GfDependencyLists>();
    lists->by_column.resize(instance.table.columns.size());
    for (const GfObjectRef& object : gf_objects(instance)) {
        if (!object->is_crosstab_only())
            enter_object(instance, object, *lists);
    }
    for (int number = 1; number <= instance.table.last_column(); ++number) {
        if (const GfAttrRef& root = instance.table.column(number).compute_expr)
            note_root(instance, root, lists->computed_columns.emplace_back(number).reads);
    }
    return instance.data->dependencies = lists;
}

// Over [first, end), as far as those rows exist when their turn comes.
void recompute_column(GfInstance& instance, int column, int32_t first, int32_t end)
{
    const GfData& data = *instance.data;
    // Row and column are tested on every round, and the row again after the evaluation, because
    // evaluating an expression may take them away.
    for (int32_t row = std::max(first, 0); row < end && data.has_row(row) && instance.table.has_column(column); ++row) {
        const GfType type = instance.table.column(column).type;
        GfItem value = gf_eval_root(instance.table.column(column).compute_expr, {instance, row});
        if (data.has_row(row))
            data.row(row).put(column, gf_normalize_item(std::move(value), type));
    }
    // Totals come first, so that the objects redrawn next show the new ones. A range of one row
    // redraws just that row: first 4 and end 5 give row 4, while 0 and 3 give gf_all_rows.
    gf_update_total_aggregates(instance);
    gf_refresh_dependents(instance, gf_column_dependents(instance, column), end - first == 1 ? first : gf_all_rows);
}

template <typename Test>
void recompute_columns_from(GfInstance& instance, int32_t row, const Test& wanted)
{
    const Lists lists = lists_of(instance);
    for (const ComputedColumn& column : lists->computed_columns) {
        // Query mode and the row count are read anew for each column, since recomputing the
        // previous one may have changed them.
        if (wanted(column.reads) && !instance.data->query_mode)
            recompute_column(instance, column.number, row, instance.data->primary_count());
    }
}

} // namespace

// Call this after the change, not before: lists requested in between would describe the old
// definition and be kept. Nothing is rebuilt here, so a series of changes costs one rebuild.
void gf_definition_changed(GfInstance& instance)
{
    instance.data->dependencies = nullptr;
    instance.data->find_expr = nullptr;
}

void gf_register_object_dependencies(GfInstance& instance, GfObject&)
{
    gf_definition_changed(instance);
}

void gf_unregister_object_dependencies(GfInstance& instance, GfObject&)
{
    gf_definition_changed(instance);
}

// Gives a copy, which stays whole for the caller's loop even if redrawing drops the lists. A
// number outside them, such as -1, gives an empty one.
GfDependents gf_column_dependents(GfInstance& instance, int column)
{
    const Lists lists = lists_of(instance);
    const bool is_known = column >= 0 && column < std::ssize(lists->by_column);
    return is_known ? lists->by_column[static_cast<size_t>(column)] : GfDependents();
}

GfDependents gf_row_dependents(GfInstance& instance)
{
    return lists_of(instance)->on_rows;
}

GfDependents gf_page_dependents(GfInstance& instance)
{
    return lists_of(instance)->on_page;
}

GfDependents gf_time_dependents(GfInstance& instance)
{
    return lists_of(instance)->on_time;
}

// Looks at objects alone. A computed column that reads Today or Now counts through an object that
// shows it.
bool gf_has_timed_exprs(GfInstance& instance)
{
    return !lists_of(instance)->on_time.empty();
}

bool gf_uses_selection(GfInstance& instance)
{
    return lists_of(instance)->uses_selection;
}

// While redraw is held only the objects that keep something made from the rows need to hear of a change.
void gf_refresh_dependents(GfInstance& instance, const GfDependents& objects, int32_t row)
{
    for (const GfObjectRef& object : objects) {
        // Tested for each object, because redrawing the previous one may have closed the window or
        // taken this one out of its band.
        if (!instance.window || !object->band)
            continue;
        const bool keeps_rows = object->graph || object->crosstab || object->kind == GfObjectKind::TableBlob;
        if (keeps_rows || !instance.view->redraw_held)
            gf_window_services().refresh_dependent_object(instance, *object, row, true);
    }
}

void gf_refresh_computed_objects(GfInstance& instance)
{
    // The pointer from lists_of lives until the whole call is over, so the vector passed by
    // reference outlasts a change of definition during the redraw.
    gf_refresh_dependents(instance, lists_of(instance)->computed_fields, gf_all_rows);
}

void gf_refresh_timed_exprs(GfInstance& instance)
{
    recompute_columns_from(instance, 0, [](const Reads& reads) { return reads.time; });
    gf_refresh_dependents(instance, gf_time_dependents(instance), gf_all_rows);
}

void gf_recalc_computed_columns(GfInstance& instance, int32_t row, int column)
{
    const Lists lists = lists_of(instance);
    if (lists->computed_columns.empty() || instance.data->query_mode)
        return;
    // One pass in ascending order carries a change along. With column 3 computed from 1 and column
    // 4 from 3, a change to column 1 makes the set {1}, then {1, 3}, then {1, 3, 4}.
    std::set<int> changed{column};
    for (const ComputedColumn& computed : lists->computed_columns) {
        const auto is_changed = [&](int read) { return changed.contains(read); };
        if (column != 0 && std::ranges::none_of(computed.reads.columns, is_changed))
            continue;
        changed.insert(computed.number);
        // A changed value can alter an aggregate for other rows too, so a column that reads one is
        // redone for the whole buffer. With column 0 just the given row is done, whatever the
        // expressions read.
        if (column != 0 && computed.reads.aggregates)
            recompute_column(instance, computed.number, 0, instance.data->primary_count());
        else
            recompute_column(instance, computed.number, row, row + 1);
    }
}

void gf_compute_rows_from(GfInstance& instance, int32_t row)
{
    recompute_columns_from(instance, row, [](const Reads&) { return true; });
}

void gf_recalc_computes_from_row(GfInstance& instance, int32_t row)
{
    // Other computed columns keep their values, since moving rows does not alter what they read.
    recompute_columns_from(instance, row, [](const Reads& reads) { return reads.aggregates || reads.row_number; });
}

void gf_refresh_after_modify(GfInstance& instance)
{
    gf_definition_changed(instance);
    gf_update_total_aggregates(instance);
    gf_recalc_groups(instance);
    if (instance.window && !instance.groups.empty())
        gf_window_services().update_view(instance);
}

} // namespace kv
