// The tab order, the current row and column, and the marks that show them.
#pragma once

#include "gf/data/window_state.h"

namespace kv {

// Collects the column objects anew. Both keep the current column, and make the editors once any is needed.
void gf_rebuild_tab_order(GfInstance& instance);
void gf_sort_tab_order(GfInstance& instance);

// The sequence it had, 0 for none; -2 for a bad column, -5 for a negative sequence.
int gf_set_tab_order(GfInstance& instance, int column, int sequence);

GfObject* gf_current_column_object(const GfInstance& instance); // null when no cell is current

// Moves the indicator and, in a list, the selection; then sends GFN_ROWCHANGE.
void gf_change_current_row(GfInstance& instance, int32_t row, int32_t old_row);

void gf_set_row_focus_indicator(GfInstance& instance, WPARAM kind, POINT offset);
void gf_invalidate_row_indicator(GfInstance& instance, int32_t row);
void gf_redraw_focus_marks(GfInstance& instance);

// In query mode: whether the cell takes free text or a sort order instead of its column's own edit style.
bool gf_is_query_text_cell(const GfInstance& instance, const GfObject& object);

inline bool gf_drops_down(const GfEditStyle& style)
{
    return style.kind == GfEditKind::DropDownList || style.kind == GfEditKind::DropDownGridform;
}

// The style in which a cell is shown, and that in which the current one is edited (null when there is none).
const GfEditStyle& gf_cell_edit_style(const GfInstance& instance, int32_t row, const GfObject& object);
const GfEditStyle* gf_current_edit_style(const GfInstance& instance);

} // namespace kv
