// Building, changing and reading menus. A menu is never its own descendant.

#include "platform/kernel/handle_table.h"
#include "platform/kernel/text.h"
#include "platform/user/look.h"
#include "platform/user/menu_model.h"
#include "platform/user/metrics.h"
#include "platform/user/placement.h"

#include <algorithm>
#include <utility>

namespace kv {

using namespace user;

namespace {

// The bits that EnableMenuItem replaces. MF_ENABLED is 0, so passing it clears both.
constexpr unsigned disabled_flags = MF_GRAYED | MF_DISABLED;
// The first of these in an item's text ends the label; what follows it is the shortcut.
constexpr std::string_view shortcut_marks = "\t\b";

// Made on first use and never deleted, so menus can still be looked up or destroyed while static
// objects are being torn down at exit.
HandleTable<HMENU, Menu>& menus()
{
    static auto& table = *new HandleTable<HMENU, Menu>;
    return table;
}

// By command, the place may be in a submenu, so callers must change place.menu and not the menu
// they were given. By position, the menu can be there without an item, which InsertMenu takes as
// the end; a command not found gives neither.
ItemPlace locate(HMENU menu, int item, unsigned flags)
{
    if (flags & MF_BYPOSITION)
        return {find_menu(menu), item};
    const std::vector<ItemPlace> path = path_to_command(menu, LOWORD(item));
    return path.empty() ? ItemPlace{} : path.back();
}

// True also when both are the same menu. The search ends because no menu contains itself, which
// make_item upholds by calling this before it accepts a submenu.
bool leads_to(HMENU from, HMENU wanted)
{
    const MenuRef menu = find_menu(from);
    const auto opens_wanted = [&](const MenuItem& item) { return leads_to(item.submenu, wanted); };
    return menu && (from == wanted || std::ranges::any_of(menu->items, opens_wanted));
}

// Gives nothing if the submenu doesn't exist or would close a circle: when A holds B, putting A
// into B is refused, since A leads to B. MF_BYPOSITION only says how to find an item and MF_HILITE
// is passing state, so neither is stored. A submenu's handle value also lands in `command`, which
// is why path_to_command ignores the command of such items.
std::optional<MenuItem> make_item(const Menu& menu, unsigned flags, MenuTarget target, MenuContent content)
{
    MenuItem item{
        .flags = flags & ~(MF_BYPOSITION | MF_HILITE), .command = target.value, .content = std::move(content)};
    if (flags & MF_POPUP) {
        item.submenu = HMENU{target.value};
        if (!IsMenu(item.submenu) || leads_to(item.submenu, menu.handle))
            return std::nullopt;
    }
    return item;
}

// An item with a sheet was put there by the MDI client, and its submenu is not this menu's to
// destroy. For an item without a submenu, DestroyMenu finds nothing and just gives false.
void destroy_submenu(const MenuItem& item)
{
    if (!item.sheet)
        DestroyMenu(item.submenu);
}

// The submenu, if there is one, stays alive and passes to the caller: DeleteMenu destroys it,
// RemoveMenu doesn't.
std::optional<MenuItem> take_item(HMENU menu, int item, unsigned flags)
{
    const ItemPlace place = locate(menu, item, flags);
    if (!place.item())
        return std::nullopt;
    MenuItem taken = std::move(*place.item());
    place.menu->items.erase(place.menu->items.begin() + place.index);
    return taken;
}

// `flags` says both how to find the item and what to set; `changed` keeps the two apart. An item
// with 0x0009 (checked and grayed) that is enabled gives back 1 and keeps 0x0008.
int change_flags(HMENU menu, int item, unsigned flags, unsigned changed)
{
    MenuItem* found = locate(menu, item, flags).item();
    if (!found)
        return -1;
    return static_cast<int>(std::exchange(found->flags, (found->flags & ~changed) | (flags & changed)) & changed);
}

HMENU make_system_menu(const Window& window)
{
    const bool is_child = window.is_nested();
    return LoadMenuIndirect({
        {"&Restore", SC_RESTORE},
        {"&Move", SC_MOVE},
        {"&Size", SC_SIZE},
        {"Mi&nimize", SC_MINIMIZE},
        {"Ma&ximize", SC_MAXIMIZE},
        {},
        {is_child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4", SC_CLOSE},
        {},
        {"S&witch To...", SC_TASKLIST},
    });
}

} // namespace

std::string_view MenuItem::label() const
{
    return std::string_view(content.text).substr(0, content.text.find_first_of(shortcut_marks));
}

// Skips the mark after the label. "&Open\tCtrl+O" has a label of 5 characters, so the shortcut
// starts at 6. Without a mark, 6 would lie past the end of "&Open" and substr would throw; the
// minimum makes it 5, an empty shortcut.
std::string_view MenuItem::shortcut() const
{
    return std::string_view(content.text).substr(std::min(label().size() + 1, content.text.size()));
}

MenuRef user::find_menu(HMENU handle)
{
    return menus().share(handle);
}

// Searches depth first in item order, so the first of several items with the same command wins.
// The path runs from the given menu inwards: for a command at index 2 of the submenu at index 0,
// it is {menu, 0}, {submenu, 2}. Separators are passed over, or they could match command 0.
std::vector<ItemPlace> user::path_to_command(HMENU handle, uint16_t command)
{
    const MenuRef menu = find_menu(handle);
    for (int index = 0; menu && index < std::ssize(menu->items); ++index) {
        const MenuItem& item = menu->items[index];
        std::vector<ItemPlace> path = path_to_command(item.submenu, command);
        if (!path.empty() || (item.command == command && !item.is_separator() && !item.submenu)) {
            path.insert(path.begin(), {menu, index});
            return path;
        }
    }
    return {};
}

void user::update_system_menu(const Window& window)
{
    const ShowState state = show_state(window);
    const std::pair<unsigned, bool> commands[] = {
        {SC_RESTORE, state != ShowState::normal},
        {SC_MOVE, state != ShowState::maximized},
        {SC_SIZE, state == ShowState::normal && window.has(WS_THICKFRAME)},
        {SC_MINIMIZE, state != ShowState::minimized && window.has(WS_MINIMIZEBOX)},
        {SC_MAXIMIZE, state != ShowState::maximized && window.has(WS_MAXIMIZEBOX)},
    };
    for (const auto& [command, applies] : commands)
        EnableMenuItem(window.system_menu, command, applies ? MF_ENABLED : MF_GRAYED);
    // Close is only ever grayed here, never enabled, so a program that has grayed it itself keeps
    // it that way.
    if (window.window_class->info.style & CS_NOCLOSE)
        EnableMenuItem(window.system_menu, SC_CLOSE, MF_GRAYED);
}

HMENU CreateMenu()
{
    const auto menu = std::make_shared<Menu>();
    return menu->handle = menus().add(menu);
}

HMENU CreatePopupMenu()
{
    return CreateMenu();
}

// The handle goes first and the items are moved out before their submenus die, so whoever still
// holds a MenuRef sees an empty menu and not items with dead submenus.
bool DestroyMenu(HMENU handle)
{
    const MenuRef menu = menus().remove(handle);
    if (!menu)
        return false;
    std::ranges::for_each(std::exchange(menu->items, {}), destroy_submenu);
    return true;
}

bool IsMenu(HMENU menu)
{
    return menus().find(menu) != nullptr;
}

HMENU LoadMenuIndirect(const std::vector<MenuTemplate>& items)
{
    const HMENU menu = CreateMenu();
    for (const MenuTemplate& item : items) {
        // The submenu is built in full before it is appended. MF_POPUP without items gives an
        // empty submenu, not a separator.
        if (!item.items.empty() || (item.flags & MF_POPUP))
            AppendMenu(menu, item.flags | MF_POPUP, LoadMenuIndirect(item.items), item.text);
        else
            AppendMenu(menu, item.flags | (item.text.empty() ? MF_SEPARATOR : 0), item.command, item.text);
    }
    return menu;
}

// Works in two passes: the first lets the earliest item with each letter keep it and collects the
// rest, the second finds those new letters. Only after the first pass is it known which letters
// later items hold. The collected pointers stay good because no item is added or removed
// meanwhile.
void make_mnemonics_distinct(HMENU handle)
{
    const MenuRef menu = find_menu(handle);
    if (!menu)
        return;
    std::string taken;
    std::vector<MenuItem*> moved;
    for (MenuItem& item : menu->items) {
        if (item.submenu)
            make_mnemonics_distinct(item.submenu);
        if (const char letter = mnemonic_of(item.label()); letter && taken.find(letter) == std::string::npos)
            taken += letter;
        else if (letter)
            moved.push_back(&item);
    }
    for (MenuItem* item : moved) {
        std::string& text = item->content.text;
        const std::size_t label_end = item->label().size();
        std::size_t mark = text.find('&');
        // "&&" stands for a plain ampersand, so pairs are stepped over until the mark of the
        // mnemonic is found.
        while (text[mark + 1] == '&')
            mark = text.find('&', mark + 2);
        text.erase(mark, 1);
        // label_end was measured with the mark still in place, so the label is now one shorter and
        // the shortcut text is never searched. With C taken, "&Copy" becomes "Copy" and then, if O
        // is free, "C&opy".
        for (std::size_t at = 0; at + 1 < label_end; ++at) {
            const char letter = AnsiUpper(text[at]);
            if (IsCharAlphaNumeric(text[at]) && taken.find(letter) == std::string::npos) {
                taken += letter;
                text.insert(at, 1, '&');
                break;
            }
        }
        // The stored size belonged to the old text.
        item->size.reset();
    }
}

HMENU LoadMenu(HINSTANCE module, const ResourceId& id)
{
    const auto* resource = FindResource<MenuResource>(module, id);
    return resource ? LoadMenuIndirect(resource->items) : HMENU{};
}

bool AppendMenu(HMENU menu, unsigned flags, MenuTarget target, MenuContent content)
{
    return InsertMenu(menu, no_item, flags | MF_BYPOSITION, target, std::move(content));
}

// Inserting can move the menu's items in memory, so a MenuItem pointer held across this call is no
// longer valid.
bool InsertMenu(HMENU menu, int item, unsigned flags, MenuTarget target, MenuContent content)
{
    // -1 names no command to search for, so it is taken as a position, which selects this menu and
    // no item in it.
    const ItemPlace place = locate(menu, item, item == no_item ? MF_BYPOSITION : flags);
    auto made = place.menu ? make_item(*place.menu, flags, target, std::move(content)) : std::nullopt;
    if (!made)
        return false;
    auto& items = place.menu->items;
    // What the MDI client has put at the end stays there.
    auto end = items.end();
    // Steps back over the sheet's buttons but stops at its system menu, which is not one of the
    // trailing items. With system menu, File and two buttons, `end` comes to rest at index 2,
    // right after File.
    while (end != items.begin() && end[-1].sheet && end[-1].glyph != CaptionGlyph::system_menu)
        --end;
    items.insert(place.item() ? items.begin() + place.index : end, std::move(*made));
    return true;
}

// The new item is made before the old one is touched, so a failure leaves the menu as it was.
// Nothing carries over from the old item, its check mark included.
bool ModifyMenu(HMENU menu, int item, unsigned flags, MenuTarget target, MenuContent content)
{
    const ItemPlace place = locate(menu, item, flags);
    auto made = place.item() ? make_item(*place.menu, flags, target, std::move(content)) : std::nullopt;
    if (!made)
        return false;
    const MenuItem replaced = std::exchange(*place.item(), std::move(*made));
    // A caller may pass the submenu that the item already has, say to change only the label; that
    // one must survive.
    if (replaced.submenu != place.item()->submenu)
        destroy_submenu(replaced);
    return true;
}

bool RemoveMenu(HMENU menu, int item, unsigned flags)
{
    return take_item(menu, item, flags).has_value();
}

bool DeleteMenu(HMENU menu, int item, unsigned flags)
{
    const std::optional<MenuItem> taken = take_item(menu, item, flags);
    if (taken)
        destroy_submenu(*taken);
    return taken.has_value();
}

int CheckMenuItem(HMENU menu, int item, unsigned flags)
{
    return change_flags(menu, item, flags, MF_CHECKED);
}

int EnableMenuItem(HMENU menu, int item, unsigned flags)
{
    return change_flags(menu, item, flags, disabled_flags);
}

int GetMenuItemCount(HMENU handle)
{
    const MenuRef menu = find_menu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

int GetMenuItemID(HMENU menu, int position)
{
    const MenuItem* item = locate(menu, position, MF_BYPOSITION).item();
    if (!item || item->submenu)
        return -1;
    return item->is_separator() ? 0 : item->command;
}

int GetMenuState(HMENU menu, int item, unsigned flags)
{
    const MenuItem* found = locate(menu, item, flags).item();
    if (!found)
        return -1;
    // Three items under a grayed submenu (0x0011) give 0x0311. The cast drops higher flags, which
    // would mix with the count, and the maximum turns the -1 of a submenu that no longer exists
    // into 0.
    if (found->submenu)
        return static_cast<uint8_t>(found->flags) | std::max(GetMenuItemCount(found->submenu), 0) << 8;
    return static_cast<int>(found->flags);
}

std::string GetMenuString(HMENU menu, int item, unsigned flags)
{
    const MenuItem* found = locate(menu, item, flags).item();
    return found && found->glyph == CaptionGlyph::none ? found->content.text : "";
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const MenuItem* item = locate(menu, position, MF_BYPOSITION).item();
    return item ? item->submenu : HMENU{};
}

uint32_t GetMenuCheckMarkDimensions()
{
    return MAKELONG(check_mark_size, check_mark_size);
}

HMENU GetMenu(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? window->menu : HMENU{};
}

bool SetMenu(HWND handle, HMENU menu)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->is_top_level() || (menu && !IsMenu(menu)))
        return false;
    window->menu = menu;
    DrawMenuBar(handle);
    return true;
}

void DrawMenuBar(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->is_top_level())
        return;
    // The layout is worked out anew and compared with the client area in force. If the bar takes
    // the same room, painting is enough; if it came, went or wrapped to another row, the client
    // area has to change too.
    if (frame_layout(*window).client == window->client)
        request_frame_paint(*window);
    else
        refresh_frame(*window);
}

// The menu is made when first asked for, and again if the earlier one has been destroyed. After a
// revert, the next call without it builds a fresh one; a window without WS_SYSMENU gets none.
HMENU GetSystemMenu(HWND handle, bool revert)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    if (revert)
        DestroyMenu(std::exchange(window->system_menu, {}));
    else if (!IsMenu(window->system_menu))
        window->system_menu = window->has(WS_SYSMENU) ? make_system_menu(*window) : HMENU{};
    return window->system_menu;
}

} // namespace kv
