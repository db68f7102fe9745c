// The script painter's picture buttons: a picture above a caption, chosen by a double click.
#pragma once

#include "platform/user/dialog_template.h"
#include "platform/user/owner_draw.h"

#include <string_view>

namespace kv {

// The stock picture of a statement or declaration kind, by the button's id (the SQL painter's caller
// mode); empty for an id that has none.
std::string_view ps_icon_button_picture(int id);

// The picture is centred above the caption, both together centred in the button. The caption has the
// active caption's colours while the button has the focus.
void ps_draw_icon_button(const DRAWITEMSTRUCT& item);

// A picture button of a dialog template: a tab stop whose caption is set after the dialog is made.
DialogItem ps_icon_button(int id, int width, int height);
// From the keyboard what a double click does: Enter and Space on the button, and its caption's
// mnemonic, tell the dialog BN_DOUBLECLICKED. A single click still does nothing. Call it from
// WM_INITDIALOG for each of the dialog's picture buttons.
void ps_icon_button_keys(HWND button);

} // namespace kv
