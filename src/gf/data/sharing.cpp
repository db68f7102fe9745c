// Windows that show the same rows. They hold one GfRowStore; everything else about a row is each window's own.
// Sharing is never chained: every secondary names the one owner.
#include "gf/data/interface.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/expr/aggregates.h"

#include <algorithm>

namespace kv {

namespace {

// Date and DateTime may stand for each other in either direction, while any other type must match
// exactly: Date against DateTime passes, Time against DateTime does not.
bool can_stand_for(GfType a, GfType b)
{
    const auto has_date = [](GfType type) { return type == GfType::Date || type == GfType::DateTime; };
    return a == b || (has_date(a) && has_date(b));
}

// Used both for joining an owner's store and for getting an empty one when cut off. The share link
// must already be in its final state, because the pending flag is taken through gf_share_owner.
void attach_rows(GfInstance& window, std::shared_ptr<GfRowStore> rows)
{
    GfData& data = *window.data;
    data.rows = std::move(rows);
    data.selected_ids.clear();
    // A window without an owner gets itself from gf_share_owner, so the second test is what clears
    // the flag for a window that was just cut off.
    data.more_rows_pending = gf_share_owner(window)->data->more_rows_pending && !data.share_owner.expired();
    // A sort or filter that is evaluating rows of this window sees the new count through RowsWatch
    // and gives up.
    ++data.change_count;
    gf_update_total_aggregates(window);
    gf_recalc_groups(window);
}

// The windows that were cut off, and are now without rows.
std::vector<GfHandle> unlink(GfInstance& instance)
{
    const GfHandle owner = gf_share_owner(instance);
    std::vector<GfHandle> leaving = gf_sharing_windows(instance);
    // With A as the owner of B and C, unlinking A cuts off B and C, unlinking B cuts off only B,
    // and a window that shares nothing gives an empty list.
    std::erase_if(leaving, [&](const GfHandle& window) {
        return window == owner || (owner.get() != &instance && window.get() != &instance);
    });
    for (const GfHandle& window : leaving) {
        const GfOutsideQueryMode data_rows(*window);
        std::erase_if(owner->data->share_chain, [&](const auto& link) { return link.lock() == window; });
        // Must come before attach_rows, which would otherwise still find the old owner and copy
        // its pending flag.
        window->data->share_owner.reset();
        attach_rows(*window, std::make_shared<GfRowStore>());
    }
    return leaving;
}

// Runs after all links are cut, so whatever is triggered by drawing one window finds the others
// already separated. The handles in the list keep the instances alive meanwhile.
void show_emptied(const std::vector<GfHandle>& windows)
{
    for (const GfHandle& window : windows) {
        gf_guarded(window->window, [](GfInstance& emptied) {
            gf_show_rows_from_top(emptied);
            return gf_ok;
        });
    }
}

bool is_sharing(const GfInstance& instance)
{
    return !instance.data->share_owner.expired() || !instance.data->share_chain.empty();
}

int share(GfInstance& owner, GfInstance& secondary)
{
    if (&owner == &secondary)
        return gf_bad_argument;
    if (owner.table.last_column() != secondary.table.last_column())
        return gf_bad_column;
    if (!std::ranges::equal(
            owner.table.columns, secondary.table.columns, can_stand_for, &GfColumn::type, &GfColumn::type))
        return gf_bad_argument;
    // Repeating an existing share succeeds at once, without emptying the window or fetching its
    // children again.
    if (gf_share_owner(secondary).get() == &owner)
        return gf_ok;

    // If the secondary was itself an owner, its own secondaries are cut off and shown empty here,
    // which keeps sharing one level deep.
    show_emptied(unlink(secondary));
    gf_escape_if_destroyed(secondary);
    if (secondary.view->query)
        gf_window_services().free_criteria_rows(secondary);
    gf_cancel_retrieve(secondary);
    gf_free_all_rows(secondary, true);

    // The scripts that ran meanwhile may have made other plans.
    if (!owner.window || !owner.data->share_owner.expired() || is_sharing(secondary))
        return gf_bad_argument;
    {
        const GfOutsideQueryMode data_rows(owner);
        // Both directions are linked before attach_rows, which reads the owner through
        // share_owner.
        secondary.data->share_owner = owner.weak_from_this();
        owner.data->share_chain.push_back(secondary.weak_from_this());
        attach_rows(secondary, owner.data->rows);
    }
    gf_show_rows_from_top(secondary);
    gf_window_services().retrieve_ddgf_children(secondary, nullptr);
    return gf_ok;
}

} // namespace

// Never null: a window that shares nothing, or whose owner is gone, is its own owner. Callers can
// therefore work on the result without asking which role the window has.
GfHandle gf_share_owner(GfInstance& instance)
{
    const GfHandle owner = instance.data->share_owner.lock();
    return owner ? owner : instance.shared_from_this();
}

// The owner comes first, then the secondaries that still exist. The strong handles keep them alive
// while the caller goes through them.
std::vector<GfHandle> gf_sharing_windows(GfInstance& instance)
{
    std::vector<GfHandle> windows{gf_share_owner(instance)};
    for (const auto& link : windows.front()->data->share_chain) {
        if (GfHandle window = link.lock())
            windows.push_back(std::move(window));
    }
    return windows;
}

void gf_close_data(GfInstance& instance)
{
    std::vector<GfHandle> others = unlink(instance);
    // When a secondary closes, it was the only one cut off and the list becomes empty. When an
    // owner closes, its secondaries remain to be shown without rows.
    std::erase(others, instance.shared_from_this());
    show_emptied(others);
    try {
        gf_cancel_retrieve(instance);
    } catch (const GfEscape&) {
        // The window is going anyway.
    }
}

int GFSHAREDATA(HWND primary, HWND secondary)
{
    const GfHandle source = gf_instance_of(primary);
    if (!source || primary == secondary)
        return gf_bad_argument;
    // The primary may itself be a secondary, in which case its owner is taken instead. The
    // temporary handle lives until share returns, so the reference passed to it stays valid.
    return gf_guarded(secondary, [&](GfInstance& instance) { return share(*gf_share_owner(*source), instance); });
}

int GFSHAREDATAOFF(HWND window)
{
    return gf_guarded(window, [](GfInstance& instance) {
        show_emptied(unlink(instance));
        return gf_ok;
    });
}

} // namespace kv
