// Creating a Gridform window, preparing its definition for display, and destroying it.
#include "gf/window/lifecycle.h"

#include "gf/data/dependencies.h"
#include "gf/data/operations.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/services.h"
#include "gf/window/definition_services.h"
#include "gf/window/graph_object.h"
#include "gf/window/notify.h"
#include "gf/window/ole_object.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <charconv>
#include <ranges>

namespace kv {
namespace {

// In milliseconds. Longer intervals are counted off in several ticks by gf_on_expression_timer.
constexpr int32_t longest_timer_period = 60000;

// "library(name)"
GfHandle load_by_window_text(std::string_view text)
{
    // Both positions are held within the text, as substr throws beyond its end. Without a "(" the
    // whole text is the library and the name is empty; without a ")" the name runs to the end.
    const size_t open = std::min(text.find('('), text.size());
    const std::string library(text.substr(0, open));
    const std::string_view rest = text.substr(std::min(open + 1, text.size()));
    return library.empty() ? nullptr : GFLOADLIBRARY({&library, 1}, rest.substr(0, rest.find(')')), nullptr);
}

void apply_control_style(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    // A dropdown is also a list, so this must come before the test for the list style, which turns
    // off selection by mouse and marks the current row with a rectangle.
    if (view.has_style(GFS_DROPDOWN))
        view.window_style |= GFS_LIST;
    if (view.has_style(GFS_LIST)) {
        instance.selected_mouse = false;
        gf_set_row_focus_indicator(instance, gf_indicator_rectangle, {});
    }
    if (view.has_style(GFS_SPLIT))
        gf_create_split_children(instance);
}

// The order matters. The label layout comes first, since it replaces objects and may turn the
// preview on, which the next step tests. gf_prepare_runtime resets the current and visible rows to
// -1, so it must run before the data is opened and a row is made current. The modified flag is
// cleared after the steps that change the definition themselves, so that showing it does not count
// as an edit.
void set_up(GfInstance& instance)
{
    if (instance.style == GfStyle::Label)
        gf_init_label_layout(instance);
    if (instance.print.preview)
        gf_init_print_metrics(instance);
    apply_control_style(instance);
    gf_prepare_runtime(instance);
    gf_calc_band_rects(instance, GetClientRect(instance.window).size());
    gf_open_data(instance);
    gf_update_view(instance);
    instance.syntax_modified = false;
    if (instance.data->primary_count() == 0)
        return;
    if (instance.view->editing)
        gf_set_current_cell(instance, 0, 0, true);
    else
        gf_change_current_row(instance, 0, -1);
}

GfObject* sparse_object(const GfInstance& instance, std::string_view item)
{
    int number = 0;
    // An item that begins with a number is a column number, anything else an object's name. A
    // number without a column gives null, and the caller skips it.
    if (std::from_chars(item.data(), item.data() + item.size(), number).ec != std::errc{})
        return gf_find_object(instance, item);
    return instance.table.has_column(number) ? instance.table.column(number).object : nullptr;
}

} // namespace

void gf_register_classes()
{
    // The class is global to the process and stays registered, so later calls return here.
    if (GetClassInfo({}, gf_class_name))
        return;
    RegisterClass({.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = GFWINPROC,
        .hInstance = gf_module(),
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = GetSysColorBrush(COLOR_WINDOW), // for a window without a definition
        .lpszClassName = std::string(gf_class_name)});
}

HWND GFCREATEWINDOW(std::string_view text, uint32_t style, const RECT& place, HWND parent, int id, GfHandle definition)
{
    if (!definition)
        return {};
    gf_register_classes();
    // The panes of a split window scroll sideways, so that style brings the horizontal scroll bar
    // along.
    style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (style & GFS_SPLIT ? WS_HSCROLL : 0);
    // The bare pointer travels in the creation parameters, and gf_on_create turns it back into a
    // shared handle. The caller's handle keeps the definition alive until then.
    return CreateWindow(gf_class_name, text, style, place.left, place.top, place.width(), place.height(), parent,
        child_id(id), gf_module(), definition.get());
}

void gf_on_create(HWND window, const CREATESTRUCT& creation)
{
    auto* given = static_cast<GfInstance*>(creation.lpCreateParams);
    // A definition that already has a view belongs to a window and is not taken a second time. In
    // that case, as for a window created without a definition, the window's text says what to
    // load. If that fails too, the window stays without an instance.
    const GfHandle instance =
        given && !given->view ? given->shared_from_this() : load_by_window_text(GetWindowText(window));
    if (!instance)
        return;
    instance->view = std::make_shared<GfWindowState>();
    instance->view->window_style = creation.style;
    instance->window = window;
    // An empty range hides the scroll bars until the first layout sets them.
    SetScrollRange(window, SB_VERT, 0, 0, false);
    SetScrollRange(window, SB_HORZ, 0, 0, false);
    set_window_record(window, instance);
    set_up(*instance);
}

// Data, OLE, editors and graphs are closed while the instance still knows its window; the record
// and the handle are cleared after that. The instance is used beyond the clearing of the record,
// so the caller must keep it alive throughout.
void gf_on_destroy(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    const HWND window = instance.window;
    gf_close_data(instance);
    if (view.ole)
        gf_revoke_ole_document(instance);
    if (view.editing)
        gf_destroy_editors(instance);
    if (instance.has_graphs)
        gf_destroy_all_graphs(instance);
    gf_set_row_focus_indicator(instance, gf_indicator_none, {});
    set_window_record(window, GfHandle{});
    instance.window = {};
    gf_delete_cached_gdi(instance);
}

// Brings the window's state back in line with the definition. What refers to objects or rows is
// dropped first, as it may point to objects that are gone; then the tab order, the sparse columns,
// the grid columns and the timer are built anew.
void gf_prepare_runtime(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    GfData& data = *instance.data;
    // The objects may have been replaced wholesale.
    view.current_column = -1;
    view.tab_order.clear();
    view.clicked_object = view.move_object = nullptr;
    view.selection.reset();
    data.current_row = data.first_visible_row = data.last_visible_row = -1;
    if (view.editing)
        gf_hide_cell_editor(instance);

    gf_definition_changed(instance);
    gf_resolve_sparse_columns(instance);
    gf_rebuild_tab_order(instance);
    if (instance.table.blob_count() > 0)
        gf_init_ole_document(instance);
    if (instance.has_grid())
        gf_rebuild_grid_columns(instance);
    gf_restart_timer(instance);
}

void gf_resolve_sparse_columns(GfInstance& instance)
{
    std::vector<GfObjectRef>& objects = instance.view->sparse_objects;
    // The old list is emptied before the new one is read. An object that is no longer listed would
    // otherwise stay suppressed.
    for (const GfObjectRef& object : std::exchange(objects, {}))
        gf_object_state(*object).suppressed = false;
    const std::string text = instance.sparse_text.value_or("");
    for (const auto item : std::views::split(text, '\t')) {
        const GfObject* object = sparse_object(instance, std::string_view(item.begin(), item.end()));
        // The lookup gives a bare pointer, so the shared one is fetched from the band that holds
        // the object. An object without a band is passed over.
        if (object && object->band)
            objects.push_back(*std::ranges::find(object->band->objects, object, &GfObjectRef::get));
    }
}

// Clears what the window's state holds of an object that is about to be removed. The object stays
// in its band's list; taking it out is up to the caller, as gf_remove_label_copies does
// afterwards.
void gf_forget_object(GfInstance& instance, GfObject& object)
{
    GfWindowState& view = *instance.view;
    // Must come before the tab order changes, because the current column is an index into it.
    if (gf_current_column_object(instance) == &object)
        gf_set_current_cell(instance, instance.data->current_row, -1, false);
    if (view.editing && object.kind == GfObjectKind::Column)
        gf_forget_column_editor(instance, object);
    if (const auto entry = std::ranges::find(view.tab_order, &object); entry != view.tab_order.end()) {
        const auto index = entry - view.tab_order.begin();
        // The comparison counts as 0 or 1. Removing entry 2 while column 4 is current makes it 3;
        // removing a later entry leaves it alone, and so does a current column of -1.
        view.current_column -= index < view.current_column;
        view.tab_stop_count -= index < view.tab_stop_count;
        view.tab_order.erase(entry);
    }
    if (view.grid_columns)
        gf_forget_grid_object(instance, object);
    if (view.selection)
        gf_forget_selected_object(instance, object);
    std::erase_if(view.sparse_objects, [&](const GfObjectRef& sparse) { return sparse.get() == &object; });
    for (GfObject** pointer : {&view.clicked_object, &view.move_object}) {
        if (*pointer == &object)
            *pointer = nullptr;
    }
    if (const HWND child = gf_crosstab_window(object))
        DestroyWindow(child);
    // Dropped last, after the steps that may still read it, such as the search for the crosstab's
    // window.
    object.state.reset();
}

void gf_scroll_to_row(GfInstance& instance, int32_t row)
{
    // gf_scroll counts rows from 1, so index 4 is passed as 5.
    gf_scroll(instance, GfMove::ToRow, row + 1);
}

void gf_on_size(GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    // A negative zoom fits the page to the window. Showing or hiding a scroll bar changes the
    // client size and sends another size message, and the flag keeps that one from starting the
    // work again.
    if (gf_in_preview(instance) && instance.print.preview_zoom < 0 && !view.updating_scroll_bars) {
        gf_update_scroll_bars(instance);
        // Fitting changes the scale, so the old scroll position no longer means the same place.
        // The row is noted before the layout and its page looked up after it.
        const int32_t row = instance.data->first_visible_row;
        gf_init_print_metrics(instance); // fits the page to the window
        gf_relayout(instance);
        instance.view->vscroll_pos = gf_page_top(instance, row);
    }
    gf_update_scroll_bars(instance);
    gf_notify_parent(instance, GFN_RESIZE);
}

LRESULT gf_on_move(GfInstance& instance)
{
    const GfEditStyle* style = gf_current_edit_style(instance);
    if (style && style->show_list) { // its list is a window of its own, which the next paint puts back
        gf_hide_cell_editor(instance);
        gf_invalidate_row(instance, instance.data->current_row);
    } else if (style) {
        gf_close_dropdown(instance);
    }
    return gf_notify_parent(instance, GFN_MOVE);
}

void gf_on_set_redraw(GfInstance& instance, bool redraw)
{
    // The flag must be cleared before the view is updated, since a layout during the hold is
    // merely marked as stale.
    instance.view->redraw_held = !redraw;
    if (!redraw)
        return;
    if (instance.view->layout_stale)
        gf_update_view(instance);
    if (instance.window)
        RedrawWindow(instance.window, nullptr, {}, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void gf_restart_timer(GfInstance& instance)
{
    // The old timer goes first, so that none keeps running when the definition has no timed
    // expressions left.
    KillTimer(instance.window, gf_expression_timer);
    if (!gf_has_timed_exprs(instance))
        return;
    if (instance.timer_interval <= 0)
        instance.timer_interval = longest_timer_period;
    instance.view->timer_last_tick = GetTickCount();
    SetTimer(instance.window, gf_expression_timer,
        static_cast<unsigned>(std::min(instance.timer_interval, longest_timer_period)));
}

void gf_on_expression_timer(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    const uint32_t now = GetTickCount();
    const bool takes_several_ticks = instance.timer_interval > longest_timer_period;
    // An interval of 150000 ticks every 60000 and refreshes on the third tick, at 180000. The
    // unsigned difference stays right when the tick count wraps: from 4294967290 to 10 is 16. A
    // tick during printing is skipped and leaves the last time unchanged.
    if (view.printing
        || (takes_several_ticks && now - view.timer_last_tick < static_cast<uint32_t>(instance.timer_interval)))
        return;
    view.timer_last_tick = now;
    gf_refresh_timed_exprs(instance);
}

} // namespace kv
