// The right-button popup menus of the controls and of the painted object: each kind's style items
// with check marks for what the control has now, and the colour submenus. A chosen item comes back
// to the sheet as its command.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// Opens the popup of the control, or of the painted object with none, at a point on the screen.
void KVWS_RIGHTMOUSE(KvwsSheet& sheet, KvwsControl* control, POINT on_screen);

// Adds to the surface's strings what the status line says of the pop-ups' items.
void kvws_register_popup_strings();

// A colour chosen from a popup's colour submenu (5321 text or line, 5351 background or fill, 5401
// border or shade): false when the command is no such colour.
bool kvws_popup_color_command(KvwsSheet& sheet, int command);
// The border colour of the selected static texts and the shade colour of the selected graphs.
void kvws_set_border_colour(KvwsSheet& sheet, std::uint32_t colour);

} // namespace kv
