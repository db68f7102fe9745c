// What Modify and Describe ask of the window. They call these only for an instance that has one.
#pragma once

#include "gf/definition/instance.h"

namespace kv {

// Null for a window that is no Gridform, or has no definition.
GfHandle gf_instance_of(HWND window);

// Builds what the window derives from the definition: dependency lists, tab order, editors, grid columns.
void gf_prepare_runtime(GfInstance& instance);

// Layout
void gf_calc_band_rects(GfInstance& instance); // for the present client size and detail height
void gf_relayout(GfInstance& instance);
void gf_calc_visible_rows(GfInstance& instance);
void gf_calc_content_width(GfInstance& instance);
void gf_update_scroll_bars(GfInstance& instance);
void gf_scroll_to_row(GfInstance& instance, int32_t row); // an index
void gf_init_label_layout(GfInstance& instance);
void gf_remove_label_copies(GfInstance& instance);
void gf_init_print_metrics(GfInstance& instance);

// print.preview was set: resets the page positions, takes the print metrics, and hides the editor or clears the
// printing offsets.
void gf_switch_page_layout(GfInstance& instance);

// Drawing
void gf_invalidate_rect(GfInstance& instance, const RECT* area); // null for all
void gf_delete_cached_gdi(GfInstance& instance);
void gf_invalidate_attr_caches(GfInstance& instance);
void gf_drop_object_caches(GfInstance& instance, GfObject& object); // its font, pen, brush and loaded picture
void gf_resolve_sparse_columns(GfInstance& instance);               // also unmarks the objects it resolved before
void gf_on_setcursor(GfInstance& instance, POINT client_point);
void gf_restart_timer(GfInstance& instance); // for timer_interval, when there are time-dependent expressions

// The object is about to leave the definition. The window drops its editor, its child windows and every pointer
// to it: tab order, grid columns, selection, sparse list, clicked and dragged object, computed-field numbers.
void gf_forget_object(GfInstance& instance, GfObject& object);

// Grid columns
void gf_rebuild_grid_columns(GfInstance& instance);
void gf_calc_grid_column_positions(GfInstance& instance, int gap);

// For each grid column from the left, its objects, the leading one first.
std::vector<std::vector<GfObject*>> gf_grid_column_objects(GfInstance& instance);

// Cells and editors
void gf_set_current_cell(GfInstance& instance, int32_t row, int tab_index, bool notify);
GfObject* gf_current_column_object(GfInstance& instance); // null when no cell is current
void gf_leave_hidden_column(GfInstance& instance); // moves to the first other column of the tab order, or to none
void gf_rebuild_tab_order(GfInstance& instance);   // after column objects came or went
int gf_set_tab_order(GfInstance& instance, int column, int sequence);
void gf_create_column_editor(
    GfInstance& instance, GfObject& object); // replaces the one it has, also in the current cell
void gf_retrieve_ddgf_children(GfInstance& instance, GfObject* object);
void gf_set_editor_text_limit(GfInstance& instance, int limit);
void gf_refill_code_list(GfInstance& instance, int column); // its code_hash was replaced

// Selection
bool gf_set_selection_text(GfInstance& instance, std::string_view text);
std::string gf_get_selection_text(GfInstance& instance);
std::string gf_get_selected_data_text(GfInstance& instance);

// Scrolling, in the definition's units. The maxima cannot be set; a negative position is taken as 0.
enum class GfScrollValue { Vertical, VerticalMaximum, Left, LeftMaximum, Right, RightMaximum, Split };
int32_t gf_get_scroll_value(GfInstance& instance, GfScrollValue which);
void gf_set_scroll_value(GfInstance& instance, GfScrollValue which, int32_t value);

// The Gridform window that shows a placed crosstab; none until it was painted.
HWND gf_crosstab_window(const GfObject& object);

} // namespace kv
