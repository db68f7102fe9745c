// The text style bar and the colour bar as they act on the selection: each shows what the single
// selected control has, and a change on either sets the selected controls.
//
// Both bars exist on the painter and on the frame; whichever the user works, the other follows.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// The painter's style buttons, by their commands; the frame's twins are 610 to 622.
enum KvwsStyleBarCommand : int {
    kvws_bar_bold = 5550,
    kvws_bar_italic = 5551,
    kvws_bar_underline = 5552,
    kvws_bar_left = 5553,
    kvws_bar_center = 5554,
    kvws_bar_right = 5555,
};

// The bars show the control's text, font, colours and alignment.
void kvws_reflect_selection(KvwsSheet& sheet, KvwsControl* control);

// The bars show the current application's text font and colours, as a fresh object starts with them.
void kvws_reset_text_style(KvwsSheet& sheet);

// One style button goes up or down on both bars; an alignment that is down stays so unless forced.
void KVWS_UTILSETTOOLBARBUTTON(KvwsSheet& sheet, int button, bool down, bool forced);

// The colour bar's colours go to the selected controls, or with none to the painted object.
void KVWS_UTILRESETCOLOR(KvwsSheet& sheet);

// A notice from either bar; false when the command is not one of theirs.
bool kvws_style_bar_command(KvwsSheet& sheet, int command, HWND sender, int code);

} // namespace kv
