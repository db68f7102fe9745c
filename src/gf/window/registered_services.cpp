// The window's answers to what the definition, the expressions and the rows below it ask of it. They are registered
// when the library is loaded, before anything can ask.
#include "gf/data/window_services.h"
#include "gf/data/window_state.h"
#include "gf/definition/language.h"
#include "gf/definition/query_services.h"
#include "gf/expr/view_services.h"
#include "gf/window/crosstab.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/geometry.h"
#include "gf/window/graph_object.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/query_mode.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "gf/window/validation.h"

namespace kv {
namespace {

// False as well before there is a view, which the order of the tests allows for.
bool has_pages(const GfInstance& instance)
{
    return instance.view && instance.view->view_height != 0;
}

// The two numbers can differ: a group that resets the page count on the third sheet gives page 1
// and sheet 3.
GfRowPage row_page(const GfInstance& instance, int32_t row)
{
    const GfRowPlace place = gf_row_place(instance, row);
    return {.page = place.page, .sheet = place.sheet};
}

// Needs a view, which it does not test for; has_pages() does.
int32_t shown_sheet(const GfInstance& instance)
{
    return gf_sheet_at(instance, instance.view->vscroll_pos);
}

// Nothing when no edit is in progress. The window is tested first, so the view is not touched for
// an instance without one.
GfText editor_text(GfInstance& instance)
{
    return instance.window && instance.view->editing ? gf_get_editor_text(instance) : std::nullopt;
}

// The initializer does the work, and the value exists only so that there is something to
// initialize. The order among the static initializers of different source files is not fixed, so
// none of them may count on these services.
[[maybe_unused]] const bool registered = [] {
    gf_register_query_services({
        .toggle_query_mode = gf_toggle_query_mode,
        .apply_query_where = gf_apply_query_where,
        .apply_query_order = gf_apply_query_order,
    });
    // Designated initializers have to follow the order in which the struct declares its fields, so
    // a new service goes in the same place in both. This holds for all three tables.
    gf_register_window_services({
        .notify_parent = gf_notify_parent,
        .relayout = gf_relayout,
        .layout_appended_rows = gf_layout_appended_rows,
        .update_view = gf_update_view,
        .update_scroll_bars = gf_update_scroll_bars,
        .calc_visible_rows = gf_calc_visible_rows,
        .band_height = gf_band_height,
        .invalidate_rect = gf_invalidate_rect,
        .invalidate_row = gf_invalidate_row,
        .invalidate_from_row = gf_invalidate_from_row,
        .row_visible = gf_row_visible,
        .refresh_dependent_object = gf_refresh_dependent_object,
        .destroy_all_graphs = gf_destroy_all_graphs,
        .destroy_crosstab_windows = gf_destroy_crosstab_windows,
        .build_crosstab_data = gf_build_crosstab_data,
        .current_column_object = gf_current_column_object,
        .set_current_cell = gf_set_current_cell,
        .change_current_row = gf_change_current_row,
        .accept_text = gf_accept_text,
        .restore_edit_text = gf_restore_edit_text,
        .refill_code_list = gf_refill_code_list,
        .retrieve_ddgf_children = gf_retrieve_ddgf_children,
        .parse_item_text = gf_parse_item_text,
        .set_criteria_from_text = gf_set_criteria_from_text,
        .find_required_criteria = gf_find_required_criteria,
        .criteria_dialog = gf_criteria_dialog,
        .free_criteria_rows = gf_free_criteria_rows,
    });
    // Four of these are the small adapters above, which fit the window's own functions to what
    // expressions ask for; the others are registered directly.
    gf_register_view_services({
        .units_to_pixels_x = gf_units_to_pixels_x,
        .units_to_pixels_y = gf_units_to_pixels_y,
        .has_pages = has_pages,
        .row_page = row_page,
        .shown_sheet = shown_sheet,
        .last_sheet = gf_last_sheet,
        .code_table_display = gf_code_table_to_display,
        .dropdown_display = gf_lookup_ddgf_display,
        .editor_text = editor_text,
        .describe = gf_describe,
    });
    return true;
}();

} // namespace
} // namespace kv
