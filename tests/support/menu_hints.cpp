#include "support/menu_hints.h"

#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

#include <cctype>

namespace kv::test {

std::vector<std::pair<std::string, std::string>> menu_hints(
    UiDriver& ui, HWND window, std::string_view label, const std::function<std::string()>& status)
{
    const HMENU bar = GetMenu(window);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string text = GetMenuString(bar, position, MF_BYPOSITION);
        const auto mnemonic = text.find('&');
        if (without_prefix(text) != label || mnemonic == std::string::npos || mnemonic + 1 == text.size())
            continue;
        const HMENU popup = GetSubMenu(bar, position);
        ui.press(std::toupper(static_cast<unsigned char>(text[mnemonic + 1])), with_alt);
        std::vector<std::pair<std::string, std::string>> hints;
        for (int item = 0; item < GetMenuItemCount(popup); ++item) {
            // A submenu's state holds its count of items where a plain item's has the separator flag.
            const bool submenu = static_cast<bool>(GetSubMenu(popup, item));
            if (!submenu && (GetMenuState(popup, item, MF_BYPOSITION) & MF_SEPARATOR))
                continue;
            const std::string item_text = GetMenuString(popup, item, MF_BYPOSITION);
            hints.emplace_back(without_prefix(item_text.substr(0, item_text.find('\t'))), status());
            ui.press(VK_DOWN);
        }
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        return hints;
    }
    return {};
}

} // namespace kv::test
