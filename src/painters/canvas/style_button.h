// The text-style toolbar's buttons, class "kvdrawtb030": a picture, or failing one its text on a button face,
// that stays down while its parent says so. A click only tells the parent (WM_COMMAND with the button's id and
// BN_CLICKED); the parent decides what the button shows, so a bar and the keys that do the same stay in step.
#pragma once

#include "platform/user/messages.h"

#include <string_view>

namespace kv {

inline constexpr std::string_view gfd_style_button_class = "kvdrawtb030";

inline constexpr unsigned gfd_style_button_get_state = WM_USER + 1; // answers 1 while it is down
inline constexpr unsigned gfd_style_button_set_state = WM_USER + 2; // wParam: 1 down, 0 up
// wParam: the picture shown up, lParam the one shown down. They stay the sender's, and must outlive the button.
inline constexpr unsigned gfd_style_button_set_bitmaps = WM_USER + 3;

// May be called any number of times.
void gfd_register_style_button_class();

} // namespace kv
