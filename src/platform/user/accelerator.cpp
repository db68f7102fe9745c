/*
 * Turns key presses into commands. Tables of entries live under handles in one shared handle
 * table, built either straight from a span or on demand from a module's resource. Translation
 * looks up the window and the table, takes the first entry that fits the message, lets the window
 * refresh the menu holding the command, and then sends it. A key that matches is reported as
 * handled even when its item is disabled, so a message loop can stop there.
 */
#include "platform/user/accelerator.h"

#include "platform/kernel/handle_table.h"
#include "platform/user/input.h"
#include "platform/user/menu_model.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv {

using namespace user;

namespace {

using Table = std::vector<ACCEL>;

// The high word of WM_COMMAND's lParam.
constexpr int from_accelerator = 1;

HandleTable<HACCEL, Table>& tables()
{
    static auto& all = *new HandleTable<HACCEL, Table>;
    return all;
}

bool matches(const ACCEL& entry, const MSG& message)
{
    // Flag and key must agree both ways: an entry of FVIRTKEY | FCONTROL (0x09) fits Ctrl+key, but
    // not Ctrl+Shift+key, since Shift is down without its flag.
    const auto agrees = [&](uint8_t flag, int key) { return bool(entry.fVirt & flag) == is_key_down(key); };
    if (entry.key != message.wParam)
        return false;
    // A character entry ignores FSHIFT and FCONTROL; FALT only chooses which character message it
    // waits for.
    if (!(entry.fVirt & FVIRTKEY))
        return message.message == (entry.fVirt & FALT ? WM_SYSCHAR : WM_CHAR);
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && agrees(FSHIFT, VK_SHIFT)
        && agrees(FCONTROL, VK_CONTROL) && agrees(FALT, VK_MENU);
}

// Lets the window bring the command's menu up to date, and tells whether the command can be chosen.
bool is_available(HWND window, HMENU menu, uint16_t command, bool is_system)
{
    std::vector<ItemPlace> path = path_to_command(menu, command);
    if (path.empty())
        return true;
    SendMessage(window, WM_INITMENU, menu.value);
    // The second last place is the item that opens the popup. For the path item 0, then item 3,
    // the popup is the last place's menu and the index sent is 0.
    if (path.size() > 1)
        SendMessage(
            window, WM_INITMENUPOPUP, path.back().menu->handle.value, MAKELONG(path.end()[-2].index, is_system));
    // The path is looked up again because the window may have changed the menu while handling
    // those messages. A disabled item higher up the path blocks the command too.
    return std::ranges::all_of(
        path_to_command(menu, command), [](const ItemPlace& place) { return place.item()->is_enabled(); });
}

} // namespace

HACCEL CreateAcceleratorTable(std::span<const ACCEL> entries)
{
    return tables().add(std::make_shared<Table>(entries.begin(), entries.end()));
}

bool DestroyAcceleratorTable(HACCEL table)
{
    return tables().remove(table) != nullptr;
}

HACCEL LoadAccelerators(HINSTANCE module, const ResourceId& id)
{
    static auto& loaded = *new std::map<std::pair<uint16_t, std::string>, HACCEL>;
    const auto* resource = FindResource<AcceleratorResource>(module, id);
    if (!resource)
        return {};
    HACCEL& table = loaded[{module.value, id.key()}];
    // A new key starts with an empty handle, and a destroyed table is no longer found; either way
    // the table is built again and stored through the reference.
    if (!tables().find(table))
        table = CreateAcceleratorTable(resource->entries);
    return table;
}

bool TranslateAccelerator(HWND handle, HACCEL table, const MSG& message)
{
    const WindowRef window = find_window(handle);
    const Table* entries = tables().find(table);
    if (!window || !entries || window->has(WS_DISABLED))
        return false;
    const auto found = std::ranges::find_if(*entries, [&](const ACCEL& entry) { return matches(entry, message); });
    if (found == entries->end())
        return false;

    const uint16_t command = found->cmd;
    // The system menu is searched first, so a command in both menus goes out as WM_SYSCOMMAND.
    const bool is_system = !path_to_command(window->system_menu, command).empty();
    if (is_available(handle, is_system ? window->system_menu : window->menu, command, is_system))
        send(*window, is_system ? WM_SYSCOMMAND : WM_COMMAND, command, MAKELONG(0, from_accelerator));
    return true;
}

} // namespace kv
