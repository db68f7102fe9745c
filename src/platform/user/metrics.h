// The sizes that frames, menus and scroll bars are built from, in pixels.
#pragma once

namespace kv::user {

inline constexpr int line_width = 1;
inline constexpr int frame_width = 4;
inline constexpr int caption_height = 19; // with the line under it
inline constexpr int caption_button_size = caption_height - line_width;
inline constexpr int menu_row_height = 19;
inline constexpr int scroll_bar_width = 17;
inline constexpr int icon_size = 32;
inline constexpr int check_mark_size = 14;

} // namespace kv::user
