// Inserting, deleting, changing, selecting and dropping rows. Nothing here visits every row for the sake of one:
// aggregates are only marked, and rows of one height have no layout to redo.
#include "gf/data/dependencies.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "platform/user/paint.h"
#include "shared/strings.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Computed columns and timestamps start null whatever initial value they declare. The keywords are
// matched without regard to case, and a keyword that does not suit the column's type gives null,
// so "today" on a number column is never read as a literal.
GfItem initial_item(const GfColumn& column)
{
    if (!column.initial_value || column.compute_expr || column.type == GfType::Timestamp)
        return {};
    const std::string& text = *column.initial_value;
    const bool is_string = column.type == GfType::String;
    if (ascii_iequals(text, "null"))
        return {};
    // A string column of length 11 starts with ten spaces. The lower bound of 0 matters because a
    // negative count cast to size_t would ask for an enormous string.
    if (ascii_iequals(text, "spaces"))
        return is_string ? GfItem(std::string(static_cast<size_t>(std::max(column.length - 1, 0)), ' ')) : GfItem();
    if (ascii_iequals(text, "empty"))
        return is_string ? GfItem(std::string_view()) : GfItem();
    if (ascii_iequals(text, "today")) {
        // This range test relies on the date and time types standing next to each other in GfType.
        const bool is_moment = column.type >= GfType::DateTime && column.type <= GfType::Time;
        return is_moment ? gf_normalize_item(GfItem(SHR_DATETIME_NOW()), column.type) : GfItem();
    }
    // A literal is read as a typed one is: a number that its column cannot hold as written starts null.
    return gf_item_from_text(column, text).value_or(GfItem());
}

// The current row has another index now, but is the same row.
void follow_current_row(GfInstance& instance, int32_t row)
{
    // The current row's old index is still in the data here, so callers pass the new index and
    // must not store it themselves first.
    gf_window_services().change_current_row(instance, row, instance.data->current_row);
    if (instance.view->current_column >= 0)
        gf_window_services().notify_parent(instance, GFN_ITEMCHANGEFOCUS);
}

// Totals and computed columns are brought up to date before the window test, because rows without
// a window need them too. Rows before the first moved one keep their index, so the recalculation
// starts there.
void show_moved_rows(GfInstance& instance, int32_t first)
{
    gf_update_total_aggregates(instance);
    gf_recalc_computes_from_row(instance, first);
    gf_drop_row_summaries(instance);
    if (!instance.window)
        return;
    gf_window_services().update_view(instance);
    gf_window_services().invalidate_rect(instance, nullptr);
    gf_escape_if_destroyed(instance);
}

// Expects the new row to be in the primary buffer already, so a count of 1 means that the buffer
// was empty before. A row at the end moves no other and takes the cheaper path, while one further
// up shifts all that follow it.
void show_inserted_row(GfInstance& instance, int32_t row)
{
    GfData& data = *instance.data;
    if (row == data.primary_count() - 1) {
        gf_show_appended_rows(instance, row);
        gf_refresh_dependents(instance, gf_page_dependents(instance), gf_all_rows);
    } else {
        show_moved_rows(instance, row);
    }
    if (!instance.window)
        return;
    if (data.primary_count() == 1) {
        gf_window_services().retrieve_ddgf_children(instance, nullptr);
        // The current row still has its index from before the insertion. With current row 4,
        // inserting at 2 or at 4 makes it 5, while inserting at 5 leaves it at 4.
        gf_show_rows_from_top(instance);
    } else if (instance.view->current_column >= 0 && data.current_row >= row) {
        follow_current_row(instance, data.current_row + 1);
    }
}

// A row that never reached the database, or cannot be written to it, is simply dropped.
void gf_move_row_to_delete_buffer(GfInstance& instance, int32_t index)
{
    GfRowStore& store = *instance.data->rows;
    // The row is moved out before its slot is erased, so the index must be valid and indexes after
    // it drop by one.
    GfRow row = std::move(instance.data->row(index));
    store.primary.erase(store.primary.begin() + index);
    if (row.is_new || !instance.table.update_table)
        return;
    // Blob values are set to null before the row joins the deleted ones, so the delete buffer does
    // not hold on to them. Column numbers start at 1.
    for (int column = 1; column <= row.column_count(); ++column) {
        if (row.item(column).kind() == GfItem::Kind::Blob)
            row.put(column, {});
    }
    store.deleted.push_back(std::move(row));
}

// Takes the cell off the last row while that still exists. Gives the row's index afterwards, or -1 when a script
// took the row away.
int32_t leave_last_row(GfInstance& instance, int32_t row)
{
    GfData& data = *instance.data;
    // The id is taken before the cell moves, since scripts run by that move may add, remove or
    // filter rows and make the index stale.
    const uint32_t id = data.row(row).id();
    // The row is still in the buffer, but totals are worked out as if it had gone before the cell
    // leaves it.
    data.row(row).left_out_of_aggregates = true;
    gf_update_total_aggregates(instance);
    // The cell goes to the same column one row up. When the last row is also the first, there is
    // none above it, and the cell is set to -1, -1.
    gf_window_services().set_current_cell(instance, row - 1, row > 0 ? instance.view->current_column : -1, row > 0);
    const int32_t index = gf_find_row(data.rows->primary, id, row);
    // A script may have filtered the row out instead of deleting it. It then survives the
    // deletion, so it must count in aggregates again if it returns to the primary buffer.
    const int32_t filtered = index < 0 ? gf_find_row(data.rows->filtered, id, -1) : -1;
    if (filtered >= 0)
        data.rows->filtered[static_cast<size_t>(filtered)].left_out_of_aggregates = false;
    return index;
}

// Runs after the row has left the buffer, so the given index now belongs to the row that followed
// it, if there was one.
void show_deleted_row(GfInstance& instance, int32_t row)
{
    GfData& data = *instance.data;
    gf_recalc_groups(instance);
    show_moved_rows(instance, row);
    if (!instance.window)
        return;
    // The current row still has its old index: with current row 5, deleting row 2 makes it 4. If
    // the current row itself went, its successor has taken over the index and an open editor must
    // be reloaded with that row's value. Without a successor the view starts again from the top.
    if (data.current_row > row)
        follow_current_row(instance, data.current_row - 1);
    else if (data.current_row == row && !data.has_row(row))
        gf_show_rows_from_top(instance);
    else if (data.current_row == row && instance.view->editing)
        gf_window_services().restore_edit_text(instance);
}

// The current column's object may show a neighbouring row: with current row 3 and a row offset of
// 1, the cell stands on row 4. Without a current column object the answer is false.
bool stands_on(const GfInstance& instance, int32_t row, int column)
{
    const GfObject* object = gf_window_services().current_column_object(instance);
    return object && object->column_id == column && instance.data->current_row + object->row_offset == row;
}

void show_changed_item(GfInstance& instance, int32_t row, int column)
{
    ++instance.data->rows->edit_count;
    // Aggregates and computed columns are updated even without a window. Whether group breaks
    // moved is kept for the layout decision further down.
    const bool breaks_moved = gf_update_aggregates_for_item(instance, column);
    gf_recalc_computed_columns(instance, row, column);
    if (!instance.window)
        return;
    const GfDependents dependents = gf_column_dependents(instance, column);
    // A changed value can alter row heights only if the detail band sizes itself and one of the
    // dependent objects does so too. Otherwise the layout stays and the affected rows are merely
    // invalidated.
    const bool heights_changed = instance.detail_band.height_autosize
        && std::ranges::any_of(dependents, [](const GfObjectRef& object) { return object->height_autosize; });
    if (breaks_moved || heights_changed) {
        gf_window_services().update_view(instance);
        gf_window_services().invalidate_rect(instance, nullptr);
    }
    gf_refresh_dependents(instance, dependents, row);

    // The next row shows its sparse columns, and any row offsets, by this one.
    for (int32_t changed : {row, row + 1}) {
        if (instance.data->has_row(changed) && gf_window_services().row_visible(instance, changed))
            gf_window_services().invalidate_row(instance, changed);
    }
}

// Selection is stored by row id, not by index, so it stays with a row when others are inserted or
// deleted around it. A row already in the wanted state is left alone and causes no repaint.
void select_one(GfInstance& instance, int32_t row, bool select)
{
    GfData& data = *instance.data;
    if (data.is_selected(row) == select)
        return;
    const uint32_t id = data.row(row).id();
    // The list grows only when an id lies beyond its end. Widening the id before adding 1 keeps
    // the largest 32-bit id from wrapping to 0.
    if (id >= data.selected_ids.size())
        data.selected_ids.resize(size_t{id} + 1);
    data.selected_ids[id] = select;
    if (instance.window && gf_window_services().row_visible(instance, row))
        gf_window_services().invalidate_row(instance, row);
}

} // namespace

void gf_open_data(GfInstance& instance)
{
    GfData& data = *instance.data;
    // The exchange leaves the stored rows empty, so a second call would not add them again.
    for (GfRow& row : std::exchange(data.stored_rows, {})) {
        for (int column = 1; column <= instance.table.last_column(); ++column)
            row.put(column, gf_normalize_item(row.item(column), instance.table.column(column).type));
        data.rows->primary.push_back(std::move(row));
    }
    // Computed values come first because sorting and filtering may depend on them. Totals and
    // groups come last, since they must describe the rows that remain, in their final order.
    gf_compute_rows_from(instance, 0);
    gf_sort_primary_buffer(instance);
    gf_filter_primary_buffer(instance, 0);
    gf_update_total_aggregates(instance);
    gf_recalc_groups(instance);
}

// Adds the row at the end without updating aggregates or the view, which is left to the caller. In
// query mode the columns get no initial values. The new mark later lets a deletion drop the row
// instead of keeping it for the database.
void gf_append_new_row(GfInstance& instance)
{
    GfRowStore& store = *instance.data->rows;
    GfRow row = store.make_row(instance.table.last_column());
    row.is_new = true;
    for (int column = 1; column <= instance.table.last_column() && !instance.data->query_mode; ++column)
        row.put(column, initial_item(instance.table.column(column)));
    store.primary.push_back(std::move(row));
}

// Row numbers count from 1, and the new row goes before the given one. Zero, a negative number or
// one beyond the end appends. With three rows, 2 inserts at index 1 and returns 2, while 9 appends
// at index 3 and returns 4.
int32_t gf_insert_row(GfInstance& window, int32_t number)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    const GfOutsideQueryMode data_rows(instance, window);
    if (number != 0)
        gf_note_rows_moved(instance);
    // Typed text belongs to the current row, so it is accepted before any index shifts.
    gf_accept_pending_text(instance);
    if (number >= 1 && instance.data->has_row(number - 1))
        gf_settle_groups(instance);

    gf_append_new_row(instance);
    GfRows& rows = instance.data->rows->primary;
    const int32_t last = instance.data->primary_count() - 1;
    const int32_t row = number >= 1 && number <= last ? number - 1 : last;
    // The appended row is lifted out, the rows from the target on move up one place, and it fills
    // the gap. With the new row at index 3 and target 1, rows 1 and 2 become 2 and 3. For an
    // append the range is empty and the row returns to its own slot.
    GfRow added = std::move(rows.back());
    std::move_backward(rows.begin() + row, rows.end() - 1, rows.end());
    rows[static_cast<size_t>(row)] = std::move(added);

    gf_recalc_computed_columns(instance, row, 0);
    show_inserted_row(instance, row);
    gf_paint_row_change(instance);
    gf_share_refresh_views(instance);
    return row + 1;
}

int gf_delete_row(GfInstance& window, int32_t number)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    const GfOutsideQueryMode data_rows(instance, window);
    GfData& data = *instance.data;
    // Zero means the current row of the window the call was made on, which may differ from the
    // owner's. A negative number becomes index -1, just as an absent row is refused with -1.
    int32_t row = number == 0 ? window.data->current_row : std::max(number, 0) - 1;
    if (!data.has_row(row))
        return -1;
    gf_note_rows_moved(instance);
    if (instance.window && row == data.current_row) {
        // Text still in the editor belongs to the row being deleted, so it must not be accepted as
        // an edit when the cell moves.
        instance.view->editor_text_changed = false;
        // No row follows the last one to take over its index, so the cell leaves it first. That
        // can run scripts, hence the row's index is taken afresh, and -1 ends the deletion.
        if (row == data.primary_count() - 1)
            row = leave_last_row(instance, row);
    }
    if (row < 0)
        return -1;

    gf_move_row_to_delete_buffer(instance, row);
    show_deleted_row(instance, row);
    gf_paint_row_change(instance);
    gf_share_refresh_views(instance);
    return 1;
}

void gf_free_all_rows(GfInstance& window, bool repaint)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    // While rows are being fetched the retrieve goes on, because clearing the rows may be part of
    // it.
    if (!instance.data->fetching)
        gf_cancel_retrieve(instance);
    gf_note_rows_moved(instance);
    instance.data->rows->clear();
    // The rows belong to the owner, but each sharing window has its own selection, which would
    // otherwise keep ids of rows that are gone.
    for (const GfHandle& sharing : gf_sharing_windows(instance))
        sharing->data->selected_ids.clear();
    gf_update_total_aggregates(instance);
    gf_recalc_groups(instance);

    // Without a repaint the pixels stay until the caller shows its new rows, but nothing may name an old row.
    if (repaint) {
        gf_show_rows_from_top(instance);
    } else if (instance.window) {
        gf_drop_row_summaries(instance);
        gf_window_services().relayout(instance, {});
        gf_window_services().calc_visible_rows(instance);
        gf_window_services().set_current_cell(instance, -1, -1, false);
    }
    gf_share_refresh_views(instance);
}

int gf_reset(GfInstance& window)
{
    const GfHandle owner = gf_share_owner(window);
    const GfOutsideQueryMode data_rows(*owner);
    // The rows are cleared without a repaint when the window was in query mode, a state the guard
    // recorded on construction.
    gf_free_all_rows(*owner, !data_rows.was_in_query_mode());
    gf_paint_row_change(*owner);
    return 1;
}

// An absent row or column is ignored without any report. The value is brought to the column's type
// before it is stored, then every sharing window updates itself. The window where the change was
// made does not get its editor reloaded here.
void gf_change_item(GfInstance& instance, int32_t row, int column, GfItem item)
{
    const GfTable& table = gf_share_owner(instance)->table;
    if (!instance.data->has_row(row) || !table.has_column(column))
        return;
    const GfColumn& description = table.column(column);
    instance.data->row(row).edit(column, gf_normalize_item(std::move(item), description.type), description.key);

    gf_for_each_sharing(instance, [&](GfInstance& window) {
        show_changed_item(window, row, column);
        if (&window != &instance)
            gf_reload_editor_on(window, row, column);
    });
}

void gf_reload_editor_on(GfInstance& instance, int32_t row, int column)
{
    // Only an editor standing on the changed cell is touched, and what was typed in it is given
    // up. The flag is cleared after the restore, so that the reloaded text does not count as
    // typed.
    if (instance.window && instance.view->editing && stands_on(instance, row, column)) {
        gf_window_services().restore_edit_text(instance);
        instance.view->editor_text_changed = false;
    }
}

// For a value that is already in the data. Unlike gf_change_item, it reloads the editor in the
// given window as well.
void gf_show_changed_item(GfInstance& instance, int32_t row, int column)
{
    gf_for_each_sharing(instance, [&](GfInstance& window) {
        show_changed_item(window, row, column);
        gf_reload_editor_on(window, row, column);
    });
}

// Looks at the primary buffer only, so filtered and deleted rows do not count.
int32_t gf_modified_count(const GfInstance& instance)
{
    const auto is_modified = [](const GfRow& row) { return row.modified; };
    return static_cast<int32_t>(std::ranges::count_if(instance.data->rows->primary, is_modified));
}

// Number 0 applies to all rows, and a number outside the range gives -1 with nothing changed.
int gf_select_row(GfInstance& instance, bool select, int32_t number)
{
    const GfData& data = *instance.data;
    if (number < 0 || number > data.primary_count())
        return -1;
    if (number > 0)
        select_one(instance, number - 1, select);
    for (int32_t row = 0; number == 0 && row < data.primary_count(); ++row)
        select_one(instance, row, select);
    // Totals and computed objects are redone once after all rows are marked, and only if something
    // in the instance uses the selection.
    if (gf_uses_selection(instance)) {
        gf_update_total_aggregates(instance);
        gf_refresh_computed_objects(instance);
    }
    gf_paint_row_change(instance);
    return 0;
}

int32_t gf_get_selected_row(const GfInstance& instance, int32_t after_number)
{
    // The number counts from 1 and the index from 0, so the number itself is the index of the next
    // row: after 3, the search starts at index 3, which is row 4. Feeding each result back in
    // visits every selected row until 0 comes back.
    for (int32_t row = std::max(after_number, 0); instance.data->has_row(row); ++row) {
        if (instance.data->is_selected(row))
            return row + 1;
    }
    return 0;
}

// Gives 1 or 0 for an existing row and -1 for any other number.
int gf_is_selected(const GfInstance& instance, int32_t number)
{
    return number >= 1 && instance.data->has_row(number - 1) ? instance.data->is_selected(number - 1) : -1;
}

} // namespace kv
