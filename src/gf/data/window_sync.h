// What the row operations have in common: the windows that must follow a change, and query mode.
// All of it bears an instance that has no window, or has just lost it.
#pragma once

#include "gf/data/control_codes.h"
#include "gf/data/operations.h"
#include "gf/definition/data.h"
#include "gf/definition/guard.h"

namespace kv {

// While it lives the primary buffer holds the data rows, not the criteria.
class GfOutsideQueryMode {
public:
    explicit GfOutsideQueryMode(GfInstance& instance);
    // Only for a caller that shares the owner's data, which has no criteria rows of its own: the owner's own
    // insertions, deletions and imports go to its criteria rows.
    GfOutsideQueryMode(GfInstance& owner, const GfInstance& caller);
    ~GfOutsideQueryMode();
    GfOutsideQueryMode(const GfOutsideQueryMode&) = delete;
    GfOutsideQueryMode& operator=(const GfOutsideQueryMode&) = delete;

    bool was_in_query_mode() const { return left_; }

private:
    GfInstance& instance_;
    bool left_;
};

// Calls visit(GfInstance&) for every window that shares the rows, this one included. The loss of another window
// does not abandon the operation of this one.
template <typename Visit>
void gf_for_each_sharing(GfInstance& instance, const Visit& visit)
{
    for (const GfHandle& window : gf_sharing_windows(instance)) {
        try {
            visit(*window);
        } catch (const GfEscape&) {
            gf_escape_if_destroyed(instance);
        }
    }
    gf_escape_if_destroyed(instance);
}

// False when the editor's text is refused.
bool gf_accept_pending_text(GfInstance& instance);

// Tells whoever is in the middle of something, in any sharing window, that its row indexes are void.
void gf_note_rows_moved(GfInstance& instance);

// Drops the graphs and crosstab windows, which are made again from the rows when they are painted.
void gf_drop_row_summaries(GfInstance& instance);

// The rows are others, or in another order: lays them out, and makes the first cell current and visible.
void gf_show_rows_from_top(GfInstance& instance);

// The same for each window that shares the owner's rows, after its aggregates and groups.
void gf_share_refresh_views(GfInstance& owner);

// Rows were appended from `first` on: brings one window up to date at the cost of those rows.
void gf_show_appended_rows(GfInstance& instance, int32_t first);

// Paints what is invalid, unless a change of one row did so a moment ago. Painting may have to total every row, which
// a script that changes rows in a loop must not pay for each time.
void gf_paint_row_change(GfInstance& instance);

// When the current cell is that item, its editor gets the item's text.
void gf_reload_editor_on(GfInstance& instance, int32_t row, int column);

// An item was replaced other than by an edit: recomputes, redraws and reloads editors in every sharing window.
void gf_show_changed_item(GfInstance& instance, int32_t row, int column);

// Appends a new row with the initial values of the columns. Nothing else is told.
void gf_append_new_row(GfInstance& instance);

// The index of the row with that id, which was last seen at `hint`; -1 when it has left the buffer.
int32_t gf_find_row(const GfRows& rows, uint32_t id, int32_t hint);

// Sort and filter without accepting, notifying or painting. The filter looks at the rows from `first` on.
bool gf_sort_primary_buffer(GfInstance& instance);
void gf_filter_primary_buffer(GfInstance& instance, int32_t first);

} // namespace kv
