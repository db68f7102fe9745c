// The script painter's picture buttons: a picture above a caption, chosen by a double click.
#pragma once

#include "platform/user/owner_draw.h"

namespace kv {

// The caption has the active caption's colours while the button has the focus.
void ps_draw_icon_button(const DRAWITEMSTRUCT& item);

} // namespace kv
