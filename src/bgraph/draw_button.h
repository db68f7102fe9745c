// The picture button of galleries: an icon above a text, and a selected state that only its parent
// changes. Only a selected button is a tab stop, so a set of them is one stop.
#pragma once

#include "platform/user/messages.h"

#include <string_view>

namespace kv {

inline constexpr std::string_view draw_button_class = "kvdrawbt030";

inline constexpr unsigned draw_button_set_state = WM_USER + 1; // wParam: 1 selected, 0 not
inline constexpr unsigned draw_button_get_state = WM_USER + 2;
inline constexpr unsigned draw_button_set_icon = WM_USER + 3; // wParam: an icon, which stays the sender's

// The codes of its WM_COMMAND.
enum DrawButtonNotice {
    draw_button_clicked = 1,
    draw_button_down_key = 2,
    draw_button_left_key = 3,
    draw_button_right_key = 4,
    draw_button_up_key = 5,
    draw_button_space_key = 6,
    draw_button_double_clicked = 7,
};

// May be called any number of times.
void register_draw_button_class();

} // namespace kv
