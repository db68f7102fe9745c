// Keeping windows in step with their rows.
#include "gf/data/window_sync.h"

#include "gf/data/definition_services.h"
#include "gf/data/dependencies.h"
#include "gf/data/window_services.h"
#include "gf/definition/query_services.h"
#include "gf/expr/aggregates.h"
#include "platform/kernel/clock.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

// Brings windows back in step after their rows have changed: aggregates and groups first, then
// layout, scroll bars and painting. Calls that reach a window are followed by
// gf_escape_if_destroyed, because a handler may destroy the window and the instance must not be
// used as if it still had one. Windows that share rows are visited one by one. The guard class
// leaves query mode in its constructor and returns to it in its destructor, remembering in left_
// whether it changed anything.
GfOutsideQueryMode::GfOutsideQueryMode(GfInstance& instance)
    : instance_(instance)
    , left_(instance.data->query_mode && gf_query_services().toggle_query_mode(instance, false))
{
}

// When owner and caller are the same instance nothing is toggled, left_ is false and the
// destructor does nothing.
GfOutsideQueryMode::GfOutsideQueryMode(GfInstance& owner, const GfInstance& caller)
    : instance_(owner)
    , left_(&owner != &caller && owner.data->query_mode && gf_query_services().toggle_query_mode(owner, false))
{
}

GfOutsideQueryMode::~GfOutsideQueryMode()
{
    // If query mode is on again by now, another toggle would switch it off, so the mode is left as
    // it is.
    if (!left_ || !instance_.window || instance_.data->query_mode)
        return;
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
        gf_query_services().toggle_query_mode(instance_, false);
    } catch (const GfEscape&) {
        // The operation is over, so there is nothing left to abandon.
    }
}

bool gf_accept_pending_text(GfInstance& instance)
{
    return !instance.window || gf_window_services().accept_text(instance);
}

void gf_note_rows_moved(GfInstance& instance)
{
    for (const GfHandle& window : gf_sharing_windows(instance))
        ++window->data->change_count;
}

void gf_drop_row_summaries(GfInstance& instance)
{
    if (instance.window && instance.has_graphs)
        gf_window_services().destroy_all_graphs(instance);
    if (instance.window && instance.has_placed_crosstab)
        gf_window_services().destroy_crosstab_windows(instance);
}

void gf_show_rows_from_top(GfInstance& instance)
{
    gf_drop_row_summaries(instance);
    if (!instance.window)
        return;
    instance.view->vscroll_pos = 0;
    instance.view->vscroll_subpos = 0;
    gf_window_services().update_view(instance);
    gf_window_services().invalidate_rect(instance, nullptr);
    gf_escape_if_destroyed(instance);

    // Without rows both the row and the tab index are -1, which makes no cell current, and the
    // notification is left out.
    const int first = instance.data->has_row(0) ? 0 : -1;
    gf_window_services().set_current_cell(instance, first, first, first == 0);
    SendMessage(instance.window, WM_VSCROLL, SB_TOP);
    gf_escape_if_destroyed(instance);
}

void gf_share_refresh_views(GfInstance& owner)
{
    gf_for_each_sharing(owner, [&](GfInstance& window) {
        if (&window == &owner)
            return;
        gf_update_total_aggregates(window);
        gf_recalc_groups(window);
        // A window in query mode gets its totals and groups but keeps its place, since it is
        // showing criteria.
        if (!window.data->query_mode)
            gf_show_rows_from_top(window);
    });
}

void gf_show_appended_rows(GfInstance& instance, int32_t first)
{
    gf_update_total_aggregates(instance);
    gf_drop_row_summaries(instance);
    if (!instance.window)
        return;
    gf_window_services().layout_appended_rows(instance);
    gf_window_services().update_scroll_bars(instance);
    gf_window_services().calc_visible_rows(instance);
    // The row before the first new one is repainted as well. With first 10 and last visible row 9,
    // painting starts at row 9; with last visible row 8 nothing is invalidated.
    if (instance.data->has_row(first) && first - 1 <= instance.data->last_visible_row)
        gf_window_services().invalidate_from_row(instance, std::max(first - 1, 0));
    gf_refresh_dependents(instance, gf_row_dependents(instance), gf_all_rows);
    gf_escape_if_destroyed(instance);
}

void gf_paint_row_change(GfInstance& instance)
{
    constexpr uint32_t interval = 100; // milliseconds
    uint32_t& last_paint = instance.data->last_row_paint;
    // 0 stands for never painted. The unsigned difference stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (!instance.window || (last_paint != 0 && GetTickCount() - last_paint < interval))
        return;
    UpdateWindow(instance.window);
    // Read again after painting, so that a slow paint does not use up the interval.
    last_paint = GetTickCount();
    gf_escape_if_destroyed(instance);
}

int32_t gf_find_row(const GfRows& rows, uint32_t id, int32_t hint)
{
    // A stale or out-of-range hint costs only the linear search below.
    if (hint >= 0 && hint < std::ssize(rows) && rows[static_cast<size_t>(hint)].id() == id)
        return hint;
    const auto found = std::ranges::find(rows, id, &GfRow::id);
    return found == rows.end() ? -1 : static_cast<int32_t>(found - rows.begin());
}

} // namespace kv
