// Making a cell current: its editor takes the item's text at once, and is laid over the cell by the next paint.
#include "gf/window/current_cell.h"

#include "gf/window/dropdown.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {
namespace {

// A drop-down shows its button only while it is current, and other styles their focus frame.
void invalidate_current_cell(GfInstance& instance)
{
    gf_invalidate_cell_frame(instance, instance.data->current_row, instance.view->current_column);
}

// Makes the editor match the cell that is current now, so the row and column must be set
// beforehand. With no current column the editor becomes null and its window handle is cleared.
void switch_editor(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    GfObject* object = gf_current_column_object(instance);
    const GfEditorRef editor = object ? gf_editor_for(instance, instance.data->current_row, *object) : nullptr;
    view.editor_text_changed = false;
    if (!view.editing)
        return;
    // The old editor is hidden while editing->current still names it.
    if (editor != view.editing->current)
        gf_hide_cell_editor(instance);
    view.editing->current = editor;
    // Forgetting the old place makes the next paint lay the editor over its new cell, even if the
    // editor itself is the same.
    view.editing->placed_over.reset();
    view.editor = editor ? editor->window : HWND{};
    gf_restore_edit_text(instance);
    // Focus moves only within a window that has it, so a move made by code does not pull focus
    // from elsewhere.
    if (view.has_focus)
        gf_focus_editor(instance);
}

int tab_stop_of_column(const GfWindowState& view, int column)
{
    // Columns that are not tab stops sit behind the first tab_stop_count entries and are left out,
    // so asking for one gives -1.
    const auto stops = std::span(view.tab_order).first(view.tab_stop_count);
    const auto stop = std::ranges::find(stops, column, &GfObject::column_id);
    return stop == stops.end() ? -1 : static_cast<int>(stop - stops.begin());
}

// Where rows stand side by side, the stop that shows this row's item.
int tab_stop_of_item(const GfInstance& instance, int32_t row, int column)
{
    const GfWindowState& view = *instance.view;
    for (int stop = 0; stop < view.tab_stop_count; ++stop) {
        const GfObject& object = *view.tab_order[stop];
        // With three rows across, row 7 is shown by the object whose offset is 7 % 3 = 1. The
        // std::max prevents a division by zero.
        if (object.column_id == column && object.row_offset == row % std::max(instance.rows_across, 1))
            return stop;
    }
    return tab_stop_of_column(view, column);
}

int get_current_text(GfInstance& instance, std::string& text)
{
    // A set item_text takes precedence over the editor's text and needs no current cell. A null
    // item empties the caller's text and returns gf_null_value.
    if (!instance.data->item_text && !gf_current_cell(instance))
        return gf_no_rows;
    const GfText found = instance.data->item_text ? instance.data->item_text : gf_get_editor_text(instance);
    text = found.value_or("");
    return found ? gf_ok : gf_null_value;
}

} // namespace

std::optional<GfCurrentCell> gf_current_cell(GfInstance& instance)
{
    GfObject* object = gf_current_column_object(instance);
    const GfEditorRef editor = gf_current_editor(instance);
    // The object may show a row further on than the current one: with current row 6 and offset 2,
    // row 8 must exist.
    if (!object || !editor || !instance.data->has_row(instance.data->current_row + object->row_offset))
        return std::nullopt;
    return GfCurrentCell{*object, editor, instance.data->current_row + object->row_offset};
}

bool gf_takes_input(const GfInstance& instance)
{
    return !instance.read_only && !gf_in_preview(instance);
}

void gf_focus_editor(GfInstance& instance)
{
    const HWND editor = instance.view->editor;
    // The editor gets the focus only if input is taken and nothing is selected; otherwise the
    // window itself does.
    const HWND target = editor && gf_takes_input(instance) && !instance.view->selection ? editor : instance.window;
    if (target && GetFocus() != target)
        SetFocus(target);
    // SetFocus sends its messages before it returns, and a handler may destroy the window, so this
    // check comes before any further use of the instance.
    gf_escape_if_destroyed(instance);
}

// Stores the row as given, but turns a tab index that is out of range, or any index on a row that
// does not exist, into -1 for no current column. With notify off, neither the row change nor the
// focus change is reported.
void gf_set_current_cell(GfInstance& instance, int32_t row, int tab_index, bool notify)
{
    GfData& data = *instance.data;
    GfWindowState& view = *instance.view;
    if (!data.has_row(row) || tab_index < 0 || tab_index >= view.tab_stop_count)
        tab_index = -1;
    const int32_t old_row = data.current_row;
    const int old_index = view.current_column;

    // The drop-down is closed while its own cell is still current.
    if (view.editing)
        gf_close_dropdown(instance);
    // Called on both sides of the change: first for the cell being left, then for the one being
    // entered.
    invalidate_current_cell(instance);
    data.current_row = row;
    view.current_column = tab_index;
    invalidate_current_cell(instance);
    switch_editor(instance);
    if (!notify)
        return;

    // current_row already holds the new row, so the old one has to be passed along for its marks
    // to be cleared.
    if (row != old_row)
        gf_change_current_row(instance, row, old_row);
    // When a first column becomes current while the editor is hidden, the focus notice is only
    // marked as pending, not sent.
    if (old_index < 0 && view.editor_hidden) {
        if (view.editing)
            view.editing->focus_notice_pending = tab_index >= 0;
    } else if (row != old_row || tab_index != old_index) {
        gf_notify_parent(instance, GFN_ITEMCHANGEFOCUS);
    }
}

void gf_enter_cell(GfInstance& instance, int32_t row, int tab_index)
{
    // A row past the end becomes the last row; without rows this gives -1.
    gf_set_current_cell(instance, std::min(row, instance.data->primary_count() - 1), tab_index, true);
    if (instance.view->editing && !gf_current_cell_rect(instance))
        gf_hide_cell_editor(instance);
}

void gf_move_current_cell(GfInstance& instance, int32_t row, int tab_index)
{
    // Typed text must be accepted first, because switch_editor clears the changed flag and loads
    // the new cell's text over it.
    if (instance.view->editor_text_changed)
        gf_accept_text(instance);
    gf_enter_cell(instance, row, tab_index);
}

// Moves to the first visible stop other than the current one, searching from the start of the tab
// order. If there is none, other ends at tab_stop_count, which gf_set_current_cell turns into no
// current column.
void gf_leave_hidden_column(GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    int other = 0;
    instance.data->eval_row = instance.data->current_row;
    while (other < view.tab_stop_count
        && (other == view.current_column || !gf_object_visible(instance, *view.tab_order[other])))
        ++other;
    gf_move_current_cell(instance, instance.data->current_row, other);
}

int GFGETCURRENTROWCOL(HWND window, int32_t& row, int& column)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        if (instance.data->primary_count() == 0 || instance.view->tab_order.empty())
            return gf_no_rows;
        const GfObject* object = gf_current_column_object(instance);
        // Reports the row that the cell shows, counting from 1: current row 6 with offset 2 gives
        // 9. Without rows or columns the caller's variables are left alone.
        row = instance.data->current_row + 1 + (object ? object->row_offset : 0);
        column = object ? object->column_id : 0;
        return gf_ok;
    });
}

int GFSETCURRENTROWCOL(HWND window, int32_t row, int column)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        // Testing row < 1 first also keeps row - 1 from overflowing.
        if (row < 1 || !instance.data->has_row(row - 1))
            return gf_bad_row;
        const int32_t index = row - 1;
        // With no tab stop only the row can move: a column asked for is outside the tab order, and nothing moves.
        if (instance.view->tab_stop_count == 0) {
            if (column != 0)
                return gf_bad_column;
            if (index != instance.data->current_row)
                gf_change_current_row(instance, index, instance.data->current_row);
            return gf_ok;
        }
        const int stop = tab_stop_of_item(instance, index, column);
        if (stop < 0)
            return gf_bad_column;
        // Takes off the stop's offset to get the current row: index 7 at offset 1 gives 6. If the
        // fallback stop's offset is larger than the index, the result is held at 0.
        gf_move_current_cell(instance, std::max(index - instance.view->tab_order[stop]->row_offset, 0), stop);
        // Paints at once, so that the editor is laid over its cell before the caller goes on.
        UpdateWindow(window);
        return gf_ok;
    });
}

int GFGETCURRENTTEXT(HWND window, std::string& text)
{
    return gf_guarded(window, [&](GfInstance& instance) { return get_current_text(instance, text); });
}

int GFGETCURRENTTEXTLENGTH(HWND window)
{
    std::string text;
    const int result = GFGETCURRENTTEXT(window, text);
    // A null item or an error comes back as its code, so the result is a length only when the text
    // could be read.
    return result == gf_ok ? static_cast<int>(text.size()) : result;
}

int GFSETCURRENTTEXT(HWND window, std::string_view text)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        if (!gf_current_cell(instance))
            return gf_no_rows;
        gf_set_editor_text(instance, std::string(text));
        // Setting the flag makes the next move accept this text instead of dropping it.
        instance.view->editor_text_changed = true;
        gf_invalidate_cell_frame(instance, instance.data->current_row, instance.view->current_column);
        return gf_ok;
    });
}

} // namespace kv
