// Editing cells, as the window's handlers and painters see it. Rows are indexes; a tab index is one into the
// window's tab order, -1 for none.
#pragma once

#include "gf/window/paint.h"

namespace kv {

// The control ids of the editors: those of query mode, and the first of the columns'.
constexpr int gf_sort_editor_id = 7;
constexpr int gf_criteria_editor_id = 9;
constexpr int gf_first_editor_id = 10;

// Editors. The window calls those of this block only while GfWindowState::editing is set, which the first does.
void gf_prepare_editors(GfInstance& instance); // for every column object that has none yet
void gf_destroy_editors(GfInstance& instance);
void gf_forget_column_editor(GfInstance& instance, GfObject& object);
void gf_place_cell_editor(GfInstance& instance); // at the start of every paint
void gf_hide_cell_editor(GfInstance& instance);  // sets editor_hidden, and forgets where it was
void gf_draw_current_cell_focus(GfInstance& instance, HDC dc);
void gf_restore_edit_text(GfInstance& instance);
// The text of the in-place editor; nothing when there is none.
GfText gf_get_editor_text(GfInstance& instance);
HWND gf_current_dropdown_window(const GfInstance& instance); // list or Gridform; none for other styles
HWND gf_column_dropdown_window(const GfInstance& instance, const GfObject& object);
void gf_close_dropdown(GfInstance& instance); // GFM_CLOSE_DROPDOWN

void gf_create_column_editor(GfInstance& instance, GfObject& object); // replaces the one it has
void gf_set_editor_text_limit(GfInstance& instance, int limit);
void gf_retrieve_ddgf_children(GfInstance& instance, GfObject* object);
void gf_refill_code_list(GfInstance& instance, int column); // its code_hash was replaced

// The current cell. All of these work without editors too, when only the row can change.
void gf_set_current_cell(GfInstance& instance, int32_t row, int tab_index, bool notify);
void gf_move_current_cell(GfInstance& instance, int32_t row, int tab_index);
void gf_leave_hidden_column(GfInstance& instance); // moves to the first other column of the tab order, or to none
bool gf_accept_text(GfInstance& instance);

struct GfCell {
    int32_t row = -1;
    int tab_index = -1;
};
std::optional<GfCell> gf_cell_at_point(GfInstance& instance, POINT point);
void gf_invalidate_cell_frame(GfInstance& instance, int32_t row, int tab_index);

enum class GfMove {
    PriorRow = 1,
    NextRow,
    PriorColumn,
    NextColumn,
    Home,
    ControlHome,
    End,
    ControlEnd,
    PriorPage,
    NextPage,
    ToRow,    // the argument is a row number
    ToColumn, // the argument is a column number
};

// The argument of ControlHome and ControlEnd that takes the first or the last row as well, as the keys do.
inline constexpr int32_t gf_move_to_row_too = 1;

// True when the move hit an edge.
bool gf_scroll(GfInstance& instance, GfMove move, int32_t argument = 0);

// The current cell's edit style. Without a point, a key did it.
enum class GfRadioStep { Prior, Next };
void gf_checkbox_toggle(GfInstance& instance, std::optional<POINT> point);
void gf_radio_select(GfInstance& instance, POINT point);
void gf_radio_select(GfInstance& instance, GfRadioStep step);
void gf_radio_select(GfInstance& instance, int button);
void gf_dropdown_click(GfInstance& instance, std::optional<POINT> point); // no point: a click elsewhere closes it
void gf_dropdown_follow_text(GfInstance& instance);                       // the editor's text was changed by typing

// A list or drop-down Gridform reports a choice: its text goes into the editor, and GFM_ACCEPT_TEXT is posted.
void gf_take_dropdown_choice(GfInstance& instance, HWND dropdown);

// Painting a cell. `row` has the object's row offset added, and eval_row is set to it.
// A check box, or radio buttons with at least two values to choose from.
bool gf_paints_buttons(const GfInstance& instance, const GfObject& object);
void gf_paint_checkbox(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell);
void gf_paint_radio_buttons(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell);
void gf_paint_dropdown_cell(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell);
FormattedText gf_code_table_to_display(GfInstance& instance, int32_t row, int column);
FormattedText gf_lookup_ddgf_display(GfInstance& instance, int32_t row, GfObject& object);

// Cell ranges. The window extends, ends, clears and asks only while GfWindowState::selection is set.
void gf_begin_selection(GfInstance& instance, POINT point);
void gf_extend_selection(GfInstance& instance, POINT point);
void gf_end_selection(GfInstance& instance);
void gf_clear_selection(GfInstance& instance);
bool gf_is_cell_selected(const GfInstance& instance, int32_t row, const GfObject& object);
void gf_forget_selected_object(GfInstance& instance, const GfObject& object);
bool gf_set_selection_text(GfInstance& instance, std::string_view text);
std::string gf_get_selection_text(GfInstance& instance);
std::string gf_get_selected_data_text(GfInstance& instance);

} // namespace kv
