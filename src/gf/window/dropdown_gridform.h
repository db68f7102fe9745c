// The drop-down Gridform: a pop-up Gridform whose display column is shown for the value in its data column.
// Its selected row is the one that the editor's text stands for. Without a pop-up nothing is found.
#pragma once

#include "gf/window/editors.h"

namespace kv {

// None when the definition is not in the libraries, or is that of a drop-down which contains this one.
HWND gf_create_dropdown_gridform(GfInstance& instance, const GfEditStyle& style);

// Selects the row that has this data value, and gives its display text.
GfText gf_ddgf_select_data(GfObjectEditor& editor, const GfText& data);
// Selects the row that shows this text, or else scrolls to the first that starts with it.
void gf_ddgf_select_display(GfObjectEditor& editor, const std::string& text);
// Selects the pop-up's current row, and gives its display text.
GfText gf_ddgf_take_current_row(GfObjectEditor& editor);
// The text itself when no row shows it.
GfText gf_ddgf_display_to_data(GfObjectEditor& editor, const std::string& text);

// These make another row the current one, and tell whether there was one.
bool gf_ddgf_step(GfObjectEditor& editor, int direction);
bool gf_ddgf_type_ahead_char(GfObjectEditor& editor, char first_letter);

void gf_ddgf_show_selection(GfObjectEditor& editor);

} // namespace kv
