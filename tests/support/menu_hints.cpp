#include "support/menu_hints.h"

#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

#include <cctype>

namespace kv::test {
namespace {

using Hints = std::vector<std::pair<std::string, std::string>>;

// Moves down the open popup from its first item, and into each submenu that can be opened and back out of it.
// The items of a submenu are named after it: "Toolbars > Painter Bar"; a picture item by its command: "Color > #5321".
void walk_popup(
    UiDriver& ui, HMENU popup, const std::string& above, const std::function<std::string()>& status, Hints& hints)
{
    for (int item = 0; item < GetMenuItemCount(popup); ++item) {
        // A submenu's state holds its count of items where a plain item's has the separator flag.
        const HMENU submenu = GetSubMenu(popup, item);
        const auto state = GetMenuState(popup, item, MF_BYPOSITION);
        if (!submenu && (state & MF_SEPARATOR))
            continue;
        const std::string item_text = GetMenuString(popup, item, MF_BYPOSITION);
        const std::string label = without_prefix(item_text.substr(0, item_text.find('\t')));
        const std::string name =
            above + (label.empty() && !submenu ? "#" + std::to_string(GetMenuItemID(popup, item)) : label);
        hints.emplace_back(name, status());
        if (submenu && !(state & (MF_GRAYED | MF_DISABLED)) && GetMenuItemCount(submenu) > 0) {
            ui.press(VK_RIGHT);
            walk_popup(ui, submenu, name + " > ", status, hints);
            ui.press(VK_LEFT);
        }
        ui.press(VK_DOWN);
    }
}

} // namespace

Hints menu_hints(UiDriver& ui, HWND window, std::string_view label, const std::function<std::string()>& status)
{
    const HMENU bar = GetMenu(window);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string text = GetMenuString(bar, position, MF_BYPOSITION);
        const auto mnemonic = text.find('&');
        if (without_prefix(text) != label || mnemonic == std::string::npos || mnemonic + 1 == text.size())
            continue;
        const HMENU popup = GetSubMenu(bar, position);
        ui.press(std::toupper(static_cast<unsigned char>(text[mnemonic + 1])), with_alt);
        Hints hints;
        walk_popup(ui, popup, {}, status, hints);
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        return hints;
    }
    return {};
}

Hints popup_hints(UiDriver& ui, HMENU popup, const std::function<std::string()>& status)
{
    Hints hints;
    // Nothing is highlighted yet in a pop-up that the right button opened: the first arrow goes to its first item.
    ui.press(VK_DOWN);
    walk_popup(ui, popup, {}, status, hints);
    return hints;
}

} // namespace kv::test
