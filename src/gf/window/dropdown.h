// What the drop-down list and the drop-down Gridform have in common: the button, the pop-up's place, opening and
// closing, and the keys. A pop-up is never activated; the keyboard stays with the editor.
#pragma once

#include "gf/window/editors.h"

namespace kv {

// What the button, and the gap before it, take from the right of the cell.
int gf_dropdown_button_room(const GfInstance& instance, const GfEditStyle& style);

// Under the cell, or over it where the screen has no room.
void gf_place_dropdown(GfInstance& instance, const GfObjectEditor& editor, const RECT& cell, int line_height);

// These work the current editor's drop-down. The parent can forbid an opening.
void gf_show_dropdown(GfInstance& instance, bool show);
bool gf_toggle_dropdown(GfInstance& instance);              // false when the cell has none that opens and closes
bool gf_step_dropdown(GfInstance& instance, int direction); // false when it has none
void gf_dropdown_type_ahead(GfInstance& instance, char first_letter);

// Selects the entry that is this text, or else scrolls to the first that starts with it.
void gf_select_list_entry(HWND list, const std::string& text);

} // namespace kv
