// Switching query mode exchanges the window's row store for one of criteria rows. Nothing is copied, and the
// windows that share the data go on showing it.
#include "gf/window/query_mode.h"

#include "gf/data/window_sync.h"
#include "gf/expr/aggregates.h"
#include "gf/window/criteria.h"
#include "gf/window/editors.h"
#include "gf/window/layout.h"
#include "gf/window/query_state.h"

namespace kv {
namespace {

// The blank rows only. With the sort row in front of them, a new store holds 25.
constexpr int criteria_row_count = 24;

// Columns are numbered from 1 up to and including last_column(). Each starts out as not sorted, so
// the row has no effect until the user changes it.
GfRow make_sort_row(const GfInstance& instance, GfRowStore& store)
{
    GfRow row = store.make_row(instance.table.last_column());
    for (int column = 1; column <= instance.table.last_column(); ++column)
        row.put(column, GfItem(std::string_view(gf_not_sorted)));
    return row;
}

std::shared_ptr<GfRowStore> make_criteria_rows(const GfInstance& instance)
{
    const auto store = std::make_shared<GfRowStore>();
    // The sort row has to be the first one: gf_toggle_query_sort() inserts and erases it at the
    // front.
    if (instance.data->query_sort)
        store->primary.push_back(make_sort_row(instance, *store));
    for (int row = 0; row < criteria_row_count; ++row)
        store->primary.push_back(store->make_row(instance.table.last_column()));
    return store;
}

// An exchange replaces every row at once, so whatever was computed from the old ones is redone or
// dropped before the view is updated and repainted.
void show_rows(GfInstance& instance)
{
    gf_update_total_aggregates(instance);
    gf_recalc_groups(instance);
    gf_drop_row_summaries(instance);
    gf_update_view(instance);
    gf_invalidate_rect(instance, nullptr);
}

void scroll_to_origin(GfWindowState& view)
{
    view.vscroll_pos = 0;
    view.vscroll_subpos = 0;
    view.pane(GfPane::Left).position = 0;
}

// Being made of swaps, a second call undoes the first. The criteria store is made on first use and
// then kept, so criteria survive leaving query mode.
void exchange_rows(GfInstance& instance)
{
    GfData& data = *instance.data;
    GfWindowState& view = *instance.view;
    GfParkedRows& parked = gf_query_state(instance).parked;
    if (!parked.rows)
        parked.rows = make_criteria_rows(instance);
    data.query_mode = !data.query_mode;
    std::swap(data.rows, parked.rows);
    std::swap(data.selected_ids, parked.selected_ids);
    std::swap(data.current_row, parked.current_row);
    std::swap(view.current_column, parked.current_column);
    std::swap(view.vscroll_pos, parked.vscroll_pos);
    // The rows may have become fewer while they were parked: a current row of 5 with 3 rows left
    // becomes 2, and with none -1. A column beyond the tab stops is dropped likewise.
    data.current_row = std::min(data.current_row, data.primary_count() - 1);
    if (data.current_row < 0 || view.current_column >= view.tab_stop_count)
        view.current_column = -1;
}

// Gives tab_stop_count when no stop is visible.
int first_visible_stop(GfInstance& instance)
{
    int stop = 0;
    while (stop < instance.view->tab_stop_count && !gf_object_visible(instance, *instance.view->tab_order[stop]))
        ++stop;
    return stop;
}

// Refused during a retrieve, while another instance owns the shared rows, and for crosstabs. An
// owner that was never set counts as expired.
bool can_switch(const GfInstance& instance)
{
    return instance.window && !instance.data->fetching && instance.data->share_owner.expired()
        && instance.style != GfStyle::Crosstab;
}

} // namespace

GfRows* gf_criteria_rows(const GfInstance& instance)
{
    if (!instance.view || !instance.view->query || !instance.view->query->parked.rows)
        return nullptr;
    // In query mode the criteria are the live rows, otherwise the parked ones.
    return &(instance.data->query_mode ? instance.data->rows : instance.view->query->parked.rows)->primary;
}

// Without `reposition` the switch is for the length of an operation, and the user stays where they were.
bool gf_toggle_query_mode(GfInstance& instance, bool reposition)
{
    if (!can_switch(instance))
        return false;
    GfData& data = *instance.data;
    GfWindowState& view = *instance.view;
    // Has to come before the exchange, so that the typed text goes into the rows it was typed for.
    if (view.editor_text_changed)
        gf_accept_text(instance);
    // query_mode still has its old value here, so this is the way in, not the way out.
    if (!data.query_mode && reposition)
        gf_retrieve_ddgf_children(instance, nullptr);

    exchange_rows(instance);
    if (reposition) {
        ++data.change_count;
        view.selection.reset();
        scroll_to_origin(view);
    }
    show_rows(instance);
    // std::min() gives row 0, or -1 when there are no rows. Without `reposition` the exchanged
    // cell is set again, except while the editor is in the middle of accepting its text.
    if (reposition)
        gf_set_current_cell(instance, std::min(0, data.primary_count() - 1), first_visible_stop(instance), true);
    else if (!view.editing || !view.editing->accepting)
        gf_set_current_cell(instance, data.current_row, view.current_column, false);
    return true;
}

void gf_toggle_query_sort(GfInstance& instance)
{
    GfData& data = *instance.data;
    if (!can_switch(instance))
        return;
    if (instance.view->editor_text_changed)
        gf_accept_text(instance);
    if (!data.query_mode && !gf_toggle_query_mode(instance, true))
        return;

    // Flipped only after query mode is entered. Were it set earlier, a newly made store would
    // already have its sort row, and the insert below would add a second.
    data.query_sort = !data.query_sort;
    ++data.change_count;
    GfRows& rows = data.rows->primary;
    if (data.query_sort)
        rows.insert(rows.begin(), make_sort_row(instance, *data.rows));
    else if (!rows.empty())
        rows.erase(rows.begin());
    scroll_to_origin(*instance.view);
    show_rows(instance);
    gf_set_current_cell(instance, std::min(0, data.primary_count() - 1), first_visible_stop(instance), false);
}

void gf_rebuild_criteria_rows(GfInstance& instance, std::span<const int> new_numbers)
{
    GfRows* rows = gf_criteria_rows(instance);
    if (!rows)
        return;
    for (GfRow& row : *rows) {
        GfRow moved(instance.table.last_column(), row.id());
        // Entry 0 is not used. With new_numbers {0, 2, 1} the items of columns 1 and 2 change
        // places, and the row keeps its id.
        for (int column = 1; column < std::ssize(new_numbers); ++column)
            moved.put(new_numbers[column], row.item(column));
        row = std::move(moved);
    }
    // These rows still follow the old column numbers.
    gf_query_state(instance).dialog_rows.reset();
}

void gf_free_criteria_rows(GfInstance& instance)
{
    if (instance.data->query_mode)
        gf_toggle_query_mode(instance, true);
    // If the switch above was refused, the parked rows are the user's data and must not be
    // dropped.
    if (instance.view && !instance.data->query_mode)
        gf_query_state(instance).parked = {};
}

} // namespace kv
