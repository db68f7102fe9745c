// What the painter's windows and the moving of items both use.
#pragma once

#include "painters/menu/menu_painter.h"

#include <string_view>

namespace kv {

// The width of a text in the painter's font.
int pm_text_width(PmSheetData& sheet, std::string_view text);
// The item of the menu bar at a position from 0, or null past the last.
PmMenuItem* pm_bar_item_at(PmSheetData& sheet, int index);
// Numbers the items of a level from 0 in their order.
void pm_renumber(PmMenuItem* first);
// The owner of the level that the list shows.
PmMenuItem* pm_level_owner(PmSheetData& sheet);

} // namespace kv
