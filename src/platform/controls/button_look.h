// How each kind of button is drawn. The DC has the button's font and colours.
#pragma once

#include "platform/types.h"

#include <string>

namespace kv {

struct ButtonLook {
    std::string label;
    RECT bounds;
    HBRUSH background;
    uint32_t style = 0;
    int check = 0;
    bool pushed = false;
    bool focused = false;
    bool enabled = true;
};

void draw_push_button(HDC dc, const ButtonLook& button);
// Gives the inside of the box, for a mark.
RECT draw_empty_check_box(HDC dc, const ButtonLook& button);
void draw_check_box(HDC dc, const ButtonLook& button);
void draw_radio_button(HDC dc, const ButtonLook& button);
// Leaves the inside alone, as other controls lie there.
void draw_group_box(HDC dc, const ButtonLook& button);

} // namespace kv
