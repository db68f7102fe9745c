// Two controls of one dialog, or two items of one menu, that answer to one letter leave the user one
// of them out of reach from the keyboard: the letter only moves between them and never chooses.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace kv::test {

// Each clash as one line that names the dialog or menu and both texts. Hidden controls do not
// count; disabled ones do, as they are enabled in their turn.
std::vector<std::string> dialog_mnemonic_clashes(HWND dialog);
// The menu and every submenu, each on its own.
std::vector<std::string> menu_mnemonic_clashes(HMENU menu, const std::string& where);
// Every dialog shown now, every window's menu bar and every open pop-up menu.
std::vector<std::string> shown_mnemonic_clashes();

// Each control of the dialog, shown and enabled, that takes input but that no key reaches: not a tab
// stop, not in a group that the arrows walk from one, and no button with a letter of its own. And each
// label whose letter passes over the control it captions to another. A read-only edit only shows.
std::vector<std::string> dialog_unreachable_controls(HWND dialog);
// The same for every dialog shown now.
std::vector<std::string> shown_unreachable_controls();

} // namespace kv::test
