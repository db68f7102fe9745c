// The tab order, and the marks of the current row and cell.
#include "gf/window/current_row.h"

#include "gf/data/operations.h"
#include "gf/definition/data.h"
#include "gf/window/editing.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/resources.h"
#include "gf/window/units.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int bad_column = -2;

// These two live as long as the program because gf_cell_edit_style hands out references to them.
const GfEditStyle sort_choice_style{.kind = GfEditKind::DropDownList};
const GfEditStyle criteria_style{.kind = GfEditKind::Edit, .auto_hscroll = true};

bool is_tab_stop(const GfObject* object)
{
    return object->tab_sequence != gf_no_tab_stop;
}

// Only objects of the detail band qualify, and none at all in the Label style or in a window with
// GFS_DROPDOWN.
bool can_be_tab_stop(const GfInstance& instance, const GfObject& object)
{
    return object.band == &instance.detail_band && instance.style != GfStyle::Label
        && !instance.view->has_style(GFS_DROPDOWN);
}

// A column outside the tab order still needs an editor if its style is anything but a plain edit.
bool needs_editor(const GfObject* object)
{
    return is_tab_stop(object) || object->edit_style.kind != GfEditKind::Edit;
}

// Puts the tab stops first, by sequence, and the other columns behind them: sequences 20, none and
// 10 become 10, 20, none with a stop count of 2. Equal sequences keep their order.
void sort_and_find(GfInstance& instance, const GfObject* current)
{
    GfWindowState& view = *instance.view;
    std::vector<GfObject*>& order = view.tab_order;
    std::ranges::stable_sort(
        order, {}, [](const GfObject* object) { return std::pair(!is_tab_stop(object), object->tab_sequence); });
    view.tab_stop_count = static_cast<int>(std::ranges::count_if(order, is_tab_stop));
    // Sorting moves the objects, so the current column is found again by its pointer. The pointer
    // is only compared, and a null or absent one gives -1.
    const auto found = std::ranges::find(order, current);
    view.current_column = found == order.end() ? -1 : static_cast<int>(found - order.begin());
    if (view.editing || std::ranges::any_of(order, needs_editor))
        gf_prepare_editors(instance);
}

bool is_sort_row(const GfInstance& instance, int32_t row)
{
    return instance.data->query_sort && row == 0;
}

void invalidate_current_cell(GfInstance& instance)
{
    if (GfObject* object = gf_current_column_object(instance))
        gf_invalidate_object(instance, *object, instance.data->current_row, true);
}

} // namespace

void gf_rebuild_tab_order(GfInstance& instance)
{
    // Has to be read before the list is cleared, as current_column is just an index into it.
    const GfObject* current = gf_current_column_object(instance);
    std::vector<GfObject*>& order = instance.view->tab_order;
    order.clear();
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Column)) {
        // The marker is written into the object itself, so a sequence of 0 does not sort ahead of
        // the real stops. The column stays in the list either way.
        if (object->tab_sequence == 0 || !can_be_tab_stop(instance, *object))
            object->tab_sequence = gf_no_tab_stop;
        order.push_back(object.get());
    }
    sort_and_find(instance, current);
}

void gf_sort_tab_order(GfInstance& instance)
{
    sort_and_find(instance, gf_current_column_object(instance));
}

// Returns the column's former sequence, or 0 if it was no stop or cannot be one. A sequence of 0
// takes the column out of the tab order.
int gf_set_tab_order(GfInstance& instance, int column, int sequence)
{
    if (instance.style == GfStyle::Crosstab || !instance.table.has_column(column)
        || !instance.table.column(column).object)
        return bad_column;
    if (sequence < 0)
        return gf_bad_window;
    GfObject& object = *instance.table.column(column).object;
    if (object.kind != GfObjectKind::Column || !can_be_tab_stop(instance, object))
        return 0;

    GfWindowState& view = *instance.view;
    const int old_sequence = is_tab_stop(&object) ? object.tab_sequence : 0;
    object.tab_sequence = sequence == 0 ? gf_no_tab_stop : static_cast<int16_t>(sequence);
    gf_sort_tab_order(instance);
    const int32_t row = instance.data->current_row;
    // The first stop to appear becomes current if there are rows. If the current column has
    // dropped behind the stops, the first stop takes over, or -1 when none is left.
    if (view.current_column < 0 && view.tab_stop_count > 0 && instance.data->primary_count() > 0) {
        gf_move_current_cell(instance, std::max(0, row), 0);
    } else if (view.current_column >= view.tab_stop_count) {
        gf_invalidate_row(instance, row);
        gf_move_current_cell(instance, row, view.tab_stop_count > 0 ? 0 : -1);
    }
    return old_sequence;
}

GfObject* gf_current_column_object(const GfInstance& instance)
{
    const GfWindowState* view = instance.view.get();
    // The bound is the whole list, not the stop count, so a current column that is no tab stop is
    // still found.
    if (!view || view->current_column < 0 || view->current_column >= std::ssize(view->tab_order))
        return nullptr;
    return view->tab_order[static_cast<size_t>(view->current_column)];
}

// Takes old_row from the caller because current_row may already hold the new one. The parent is
// told last, when the marks and the selection are up to date.
void gf_change_current_row(GfInstance& instance, int32_t row, int32_t old_row)
{
    const bool is_list = instance.view->has_style(GFS_LIST);
    gf_invalidate_row_indicator(instance, old_row);
    instance.data->current_row = row;
    gf_invalidate_row_indicator(instance, row);
    // In a list the selection follows the current row. gf_select_row counts rows from 1, hence the
    // + 1.
    if (is_list && old_row >= 0 && old_row != row)
        gf_select_row(instance, false, old_row + 1);
    if (is_list && row >= 0)
        gf_select_row(instance, true, row + 1);
    gf_notify_parent(instance, GFN_ROWCHANGE);
}

void gf_set_row_focus_indicator(GfInstance& instance, WPARAM kind, POINT offset)
{
    GfRowIndicator& indicator = instance.view->indicator;
    // Only the hand bitmap is created here and so deleted here; any other belongs to whoever
    // passed its handle as kind. It must go before the assignment below overwrites the handle.
    if (indicator.kind == gf_indicator_hand)
        DeleteObject(indicator.bitmap);
    indicator = {.kind = kind, .offset = offset};
    if (kind == gf_indicator_hand)
        indicator.bitmap = gf_create_hand_bitmap(gf_resolve_color(instance.background_color));
    else if (kind > gf_indicator_hand)
        indicator.bitmap = HBITMAP{kind};
    // Without a bitmap GetObject fails and the size keeps its default.
    if (BITMAP picture; GetObject(indicator.bitmap, picture))
        indicator.size = {picture.bmWidth, picture.bmHeight};
    gf_invalidate_rect(instance, nullptr);
}

void gf_invalidate_row_indicator(GfInstance& instance, int32_t row)
{
    const GfRowIndicator& indicator = instance.view->indicator;
    if (indicator.kind == gf_indicator_none || !gf_row_visible(instance, row))
        return;
    const RECT rect = gf_row_rect(instance, row);
    // With no bitmap the indicator is a frame around the row, so only that frame is redrawn.
    if (!indicator.bitmap)
        return gf_invalidate_frame(instance, rect);
    for (const GfPane pane : {GfPane::Left, GfPane::Right}) {
        const POINT corner{gf_clamp_pixels(gf_pane_origin(instance, pane)), rect.top};
        // The picture is clipped to its pane, so an offset cannot make it reach into the other
        // one.
        const RECT picture =
            RECT::at(corner + indicator.offset, indicator.size).intersected(gf_pane_area(instance, pane));
        gf_invalidate_rect(instance, &picture);
    }
}

void gf_redraw_focus_marks(GfInstance& instance)
{
    if (!instance.window)
        return;
    const int32_t row = instance.data->current_row;
    if (gf_current_column_object(instance))
        gf_invalidate_cell_frame(instance, row, instance.view->current_column);
    invalidate_current_cell(instance);
    gf_invalidate_row_indicator(instance, row);
    // UpdateWindow runs the paint handler before it returns, hence the check that follows it.
    UpdateWindow(instance.window);
    gf_escape_if_destroyed(instance);
}

bool gf_is_query_text_cell(const GfInstance& instance, const GfObject& object)
{
    return instance.data->query_mode
        && (is_sort_row(instance, instance.data->current_row) || object.criteria_override_edit);
}

const GfEditStyle& gf_cell_edit_style(const GfInstance& instance, int32_t row, const GfObject& object)
{
    const GfObject* current = gf_current_column_object(instance);
    if (!instance.data->query_mode || !current)
        return object.edit_style;
    // In the sort row the current column offers the sort choice as a drop-down list and the others
    // show a plain edit. Further rows use the criteria edit only where the object overrides its
    // own style.
    if (is_sort_row(instance, row))
        return current == &object ? sort_choice_style : criteria_style;
    return object.criteria_override_edit ? criteria_style : object.edit_style;
}

const GfEditStyle* gf_current_edit_style(const GfInstance& instance)
{
    const GfObject* object = gf_current_column_object(instance);
    // Null when no column is current; otherwise it points at the object's own style or at one of
    // the two fixed styles.
    return object ? &gf_cell_edit_style(instance, instance.data->current_row, *object) : nullptr;
}

} // namespace kv
