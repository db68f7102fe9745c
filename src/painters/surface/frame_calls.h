// What the surface asks of the environment's frame about its sheet: the painter toolbar's buttons,
// whether the sheet is active, its menu, and the profile. A sheet made without a frame (a painter
// context of none) has no toolbar, counts as active, and keeps no profile.
#pragma once

#include "painters/surface/sheet.h"

#include <string_view>

namespace kv {

void kvws_release_tool_button(KvwsSheet& sheet);
// The bars draw the tool's button down, and no other tool's.
void kvws_press_tool_button(KvwsSheet& sheet, int command);
// The painter toolbar greys again what the sheet's menu greys, after the painted object changed kind.
void kvws_refresh_toolbar_states(KvwsSheet& sheet);
bool kvws_select_button_pressed(KvwsSheet& sheet);
bool kvws_sheet_is_active(const KvwsSheet& sheet);
// Whether the sheet that holds the window is the frame's active sheet; true outside a frame.
bool kvws_sheet_is_front_sheet(const KvwsSheet& sheet, HWND inside);
HMENU kvws_sheet_menu(const KvwsSheet& sheet);
void kvws_profile_set(const KvwsSheet& sheet, std::string_view section, std::string_view key, std::string_view value);
void kvws_replace_toolbar_command(KvwsSheet& sheet, int old_command, int new_command);
// Tells the frame where the colour bar (-1 hidden, 0 painter, 1 frame) or style bar (0 painter, 1 frame) is.
void kvws_tell_frame_placement(KvwsSheet& sheet, bool colour_bar, int value);
// Shows a message of the sheet's painter, captioned by it.
int kvws_sheet_message_box(const KvwsSheet& sheet, HWND owner, std::string_view text, unsigned style);

} // namespace kv
