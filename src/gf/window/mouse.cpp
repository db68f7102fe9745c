// The left button, mouse moves and the wheel. At most one drag runs at a time, from a press to its release.
#include "gf/definition/data.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/grid.h"
#include "gf/window/input.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/ole_object.h"
#include "gf/window/scrolling.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// In milliseconds, so a list scrolls by up to ten rows a second.
constexpr unsigned autoscroll_interval = 100;
constexpr int primary_verb = 0;

// The row is one-based, as gf_on_double_click shows by subtracting 1, so -1 can never be taken for
// a row.
void forget_click(GfWindowState& view)
{
    view.clicked_row = -1;
    view.clicked_object = nullptr;
}

// The drag and the capture are set together, because drop_lost_drag takes a drag without the
// capture for a lost one. The cell editor is hidden for every drag but that of a list, and
// gf_on_button_up brings it back.
void start_drag(GfInstance& instance, GfDrag drag)
{
    GfWindowState& view = *instance.view;
    view.drag = drag;
    SetCapture(instance.window);
    if (drag != GfDrag::List && view.editing && !view.editor_hidden)
        gf_hide_cell_editor(instance);
    UpdateWindow(instance.window); // before anything is drawn in reverse
    // UpdateWindow sends the paint message at once, and what runs in it may destroy the window.
    // The callers go on to use the view, so this is checked first.
    gf_escape_if_destroyed(instance);
}

// Works on the current cell, so the clicked cell has to be entered before this is called. Styles
// other than these need nothing from the click.
void work_edit_style(GfInstance& instance, POINT point)
{
    const GfEditStyle* style = gf_current_edit_style(instance);
    if (!style)
        return;
    if (style->kind == GfEditKind::CheckBox)
        gf_checkbox_toggle(instance, point);
    else if (style->kind == GfEditKind::RadioButtons)
        gf_radio_select(instance, point);
    else if (gf_drops_down(*style))
        gf_dropdown_click(instance, point);
}

// Tells whether the cell is the current one afterwards.
bool enter_cell(GfInstance& instance, const GfCell& cell, GfPane pane)
{
    GfWindowState& view = *instance.view;
    GfData& data = *instance.data;
    const auto is_current = [&] { return cell.row == data.current_row && cell.tab_index == view.current_column; };
    if (is_current() && pane == view.active_pane)
        return true;
    // The pending text is accepted first, as it can be refused. The bounds are tested after it,
    // since accepting can change the number of rows or tab stops and cell was found before.
    if (!gf_accept_text(instance) || cell.row >= data.primary_count() || cell.tab_index >= view.tab_stop_count)
        return false;
    // The exchange sets the new pane and gives back the old one; the row is painted again only if
    // they differ.
    if (std::exchange(view.active_pane, pane) != pane)
        gf_invalidate_row(instance, data.current_row);
    gf_move_current_cell(instance, cell.row, cell.tab_index);
    // The move may end elsewhere or not happen, so the answer is read from the state and not
    // assumed.
    return is_current();
}

void click_cell(GfInstance& instance, const GfCell& cell, POINT point)
{
    const bool entered = enter_cell(instance, cell, gf_pane_at(instance, point.x));
    // The focus is set even if the cell was not entered, so it returns to the editor whose text
    // was refused. SetFocus sends messages at once, hence the check after it.
    SetFocus(instance.view->editor ? instance.view->editor : instance.window);
    gf_escape_if_destroyed(instance);
    if (entered)
        work_edit_style(instance, point);
}

void click_beside_cells(GfInstance& instance, int32_t row)
{
    const GfData& data = *instance.data;
    const GfEditStyle* style = gf_current_edit_style(instance);
    // In a drop-down window a click on the current row counts as well, because choosing the same
    // row again is still a choice.
    const bool is_other_row = row != data.current_row || instance.view->has_style(GFS_DROPDOWN);
    if (!style && is_other_row && row >= 0 && row < data.primary_count())
        gf_change_current_row(instance, row, data.current_row);
    else if (style && gf_drops_down(*style))
        gf_dropdown_click(instance, std::nullopt);
}

void start_drag_at(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    gf_on_setcursor(instance, point);
    if (view.captured())
        return;
    // The order decides when several fit: the split bar, then a grid column, then a selection. A
    // press in a move zone starts no selection and is left to gf_on_button_down, which begins the
    // object drag.
    if (gf_hit_split_bar(instance, point)) {
        start_drag(instance, GfDrag::SplitBar);
        gf_draw_split_feedback(instance, point.x);
    } else if (view.grid_columns && gf_grid_can_drag(instance)) {
        start_drag(instance, GfDrag::GridColumn);
        gf_grid_begin_drag(instance, point.x);
    } else if (instance.selected_mouse && view.move_zone == GfZone::None) {
        start_drag(instance, GfDrag::Selection);
        gf_begin_selection(instance, point);
    }
}

void end_drag(GfInstance& instance, GfDrag drag, POINT point)
{
    // The caller has already set the view's drag to None and let the capture go, so the drag is
    // passed in. A list drag has nothing to finish.
    switch (drag) {
    case GfDrag::GridColumn:
        return gf_grid_end_drag(instance, point.x);
    case GfDrag::SplitBar:
        gf_draw_split_feedback(instance, std::nullopt);
        return gf_set_hsplit_position(instance, point.x);
    case GfDrag::Selection:
        if (instance.view->selection)
            gf_end_selection(instance);
        return;
    case GfDrag::Object:
        return gf_end_move_resize(instance);
    default:
        return;
    }
}

// A box or a dialog can take the mouse in the middle of a drag, and the release with it.
void drop_lost_drag(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    // The window believes in a drag that the system no longer grants it. Both button down and
    // mouse move ask this first.
    if (!view.captured() || GetCapture() == instance.window)
        return;
    KillTimer(instance.window, gf_autoscroll_timer);
    if (std::exchange(view.drag, GfDrag::None) == GfDrag::Selection && view.selection)
        gf_end_selection(instance);
    // The object keeps its old place, as gf_end_move_resize is not called. Outlines drawn in
    // reverse cannot be taken back one by one now, so the whole window is painted again.
    view.move_drag.reset();
    view.split_drag_x = -1;
    gf_invalidate_rect(instance, nullptr);
}

void follow_list_row(GfInstance& instance, POINT point)
{
    // Above or below the view the timer scrolls instead, through gf_on_autoscroll.
    if (point.y < 0 || point.y > instance.view->client_height)
        return;
    const int32_t row = gf_hit_test_row(instance, point);
    // The hit test records what lies under the mouse, but passing over a row is not a click.
    forget_click(*instance.view);
    // The message takes a one-based row: row 0 is sent as 1.
    if (row >= 0)
        SendMessage(instance.window, GFM_SCROLL_TO_ROW, 0, row + 1);
}

} // namespace

void gf_on_button_down(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    drop_lost_drag(instance);
    view.clicked_time = GetMessageTime();
    // The hit test comes before the notification, so that the parent can ask what was clicked.
    const int32_t row = gf_hit_test_row(instance, point);
    // Any answer but 0 keeps the cell from being entered and start_drag_at from running.
    const bool goes_on = gf_notify_parent(instance, GFN_LBUTTONCLK) == 0;
    // Copied out before forget_click, since the clicked state lasts only as long as the
    // notification.
    const GfObject* object = view.clicked_object;
    const bool on_tab_stop = object && object->kind == GfObjectKind::Column && object->tab_sequence != gf_no_tab_stop;
    forget_click(view);

    if (goes_on) {
        // Even on a tab stop there may be no cell at the point; the click then counts as beside
        // the cells.
        const std::optional<GfCell> cell = on_tab_stop ? gf_cell_at_point(instance, point) : std::nullopt;
        if (cell)
            click_cell(instance, *cell, point);
        else
            click_beside_cells(instance, row);
        if (!on_tab_stop)
            start_drag_at(instance, point);
    }
    gf_escape_if_destroyed(instance);
    // A selection from an earlier drag goes with the next press, unless that press begins a new
    // one or drags a grid column.
    if (view.selection && view.drag != GfDrag::Selection && view.drag != GfDrag::GridColumn)
        gf_clear_selection(instance);

    if (view.captured())
        return;
    if (view.has_style(GFS_LIST)) {
        start_drag(instance, GfDrag::List);
        // Mouse moves stop coming when the mouse rests outside the window, so the timer keeps the
        // list scrolling.
        SetTimer(instance.window, gf_autoscroll_timer, autoscroll_interval);
    } else if (view.move_object && view.move_zone != GfZone::None) {
        start_drag(instance, GfDrag::Object);
        gf_begin_move_resize(instance, point, gf_row_at_y(instance, point));
    }
}

LRESULT gf_on_button_up(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    gf_on_setcursor(instance, point);
    const int32_t code = gf_notify_parent(instance, GFN_LBUTTONUP);
    if (code != 0 || !view.captured())
        return code;
    // Cleared before ReleaseCapture, which sends a message at once: whatever handles it finds no
    // drag running. end_drag works from the copy.
    const GfDrag drag = std::exchange(view.drag, GfDrag::None);
    ReleaseCapture();
    KillTimer(instance.window, gf_autoscroll_timer);
    end_drag(instance, drag, point);
    if (view.editing && view.editor_hidden && drag != GfDrag::List)
        gf_invalidate_row(instance, instance.data->current_row); // the next paint brings the editor back
    if (view.has_style(GFS_LIST))
        gf_notify_parent(instance, GFN_DROPDOWNROWCHANGE);
    // The list is hidden last, after the parent has heard of the chosen row.
    if (view.has_style(GFS_DROPDOWN) && !view.has_style(GFS_STAY_OPEN))
        ShowWindow(instance.window, SW_HIDE);
    return 0;
}

void gf_on_double_click(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    // Called for the clicked object and row it records; the result is not needed.
    gf_hit_test_row(instance, point);
    gf_notify_parent(instance, GFN_LBUTTONDBLCLK);
    GfObject* object = view.clicked_object;
    const int32_t row = view.clicked_row - 1;
    forget_click(view);
    // The parent has just been notified and may have deleted rows, so the row is held against the
    // present count.
    if (!object || row < 0 || row >= instance.data->primary_count())
        return;
    if (object->kind == GfObjectKind::TableBlob)
        gf_activate_ole_item(instance, *object, row, primary_verb);
    else if (object == gf_current_column_object(instance))
        work_edit_style(instance, point);
}

LRESULT gf_on_mouse_move(GfInstance& instance, POINT point)
{
    const int32_t code = gf_notify_parent(instance, GFN_MOUSEMOVE);
    // Done before the switch, so a lost drag arrives there as None and tracks nothing more.
    drop_lost_drag(instance);
    switch (instance.view->drag) {
    case GfDrag::GridColumn:
        gf_grid_track(instance, point.x);
        break;
    case GfDrag::SplitBar:
        gf_draw_split_feedback(instance, point.x);
        break;
    case GfDrag::Selection:
        if (instance.view->selection)
            gf_extend_selection(instance, point);
        break;
    case GfDrag::List:
        follow_list_row(instance, point);
        break;
    case GfDrag::Object:
        gf_track_move_resize(instance, point);
        break;
    case GfDrag::None:
        break;
    }
    return code;
}

void gf_on_wheel(GfInstance& instance, int lines_down)
{
    // With groups a line of the scroll bar is a whole page.
    const bool by_pages = !instance.groups.empty() && !gf_in_preview(instance);
    // The sign gives the direction and the size the number of steps: -3 scrolls three lines up, or
    // one page up with groups.
    for (int step = by_pages ? 1 : std::abs(lines_down); step > 0; --step)
        gf_on_vscroll(instance, lines_down > 0 ? SB_LINEDOWN : SB_LINEUP);
}

void gf_on_autoscroll(GfInstance& instance)
{
    const int y = map_point({}, instance.window, GetCursorPos()).y;
    // With a height of 300 and the mouse at y 320 the step is 1, so from current row 7 the message
    // asks for row 8, sent as 9. Inside the view the step is 0 and nothing is sent, nor is it past
    // the first or last row.
    const int step = y < 0 ? -1 : y > instance.view->client_height ? 1 : 0;
    const int32_t row = instance.data->current_row + step;
    if (step != 0 && row >= 0 && row < instance.data->primary_count())
        SendMessage(instance.window, GFM_SCROLL_TO_ROW, 0, row + 1);
}

} // namespace kv
