#include "rtfunc/windows/menu_registry.h"

#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>
#include <ranges>

namespace kv {
namespace {

std::vector<FnBuiltMenuRef>& menus_of(RtContext& run)
{
    auto& registry = fn_context(run).menus;
    if (!registry)
        registry = std::make_shared<FnMenuRegistry>();
    return registry->menus;
}

template <typename Key>
FnMenuEntryRef find_in(const FnBuiltMenu& menu, Key FnMenuEntry::* field, Key key)
{
    const auto found = std::ranges::find(menu.entries, key, field);
    return found == menu.entries.end() ? nullptr : *found;
}

template <typename Key>
FnMenuEntryRef find_anywhere(RtContext& run, Key FnMenuEntry::* field, Key key)
{
    for (const FnBuiltMenuRef& menu : menus_of(run)) {
        if (FnMenuEntryRef entry = find_in(*menu, field, key))
            return entry;
    }
    return nullptr;
}

bool serves(const FnBuiltMenu& menu, const FnEntry& window)
{
    if (!menu.is_pop_up)
        return menu.handle == window.info.menu;
    return menu.window == window.window() || IsChild(menu.window, window.window());
}

} // namespace

void fn_register_menu(RtContext& run, FnBuiltMenuRef menu)
{
    menus_of(run).push_back(std::move(menu));
}

void fn_unregister_menu(RtContext& run, const FnBuiltMenuRef& menu)
{
    std::erase(menus_of(run), menu);
}

void fn_remove_window_menus(RtContext& run, HWND window)
{
    std::erase_if(menus_of(run), [&](const FnBuiltMenuRef& menu) { return menu->window == window; });
}

int fn_first_bar_command(RtContext& run)
{
    int command = fn_lowest_menu_command;
    for (const FnBuiltMenuRef& menu : menus_of(run))
        command += static_cast<int>(menu->entries.size());
    return command;
}

int fn_first_pop_up_command(RtContext& run)
{
    int command = fn_first_bar_command(run);
    for (const FnBuiltMenuRef& menu : menus_of(run)) {
        for (const FnMenuEntryRef& entry : menu->entries)
            command = std::max(command, entry->command + 1);
    }
    return command;
}

FnBuiltMenuRef fn_find_menu_bar(RtContext& run, HMENU bar)
{
    const auto& menus = menus_of(run);
    const auto found = std::ranges::find(menus, bar, &FnBuiltMenu::handle);
    return found == menus.end() ? nullptr : *found;
}

FnMenuEntryRef fn_find_menu_command(const FnEntry& window, int command)
{
    for (const FnBuiltMenuRef& menu : menus_of(window.run) | std::views::reverse) {
        if (command == 0 || !serves(*menu, window))
            continue;
        if (FnMenuEntryRef entry = find_in(*menu, &FnMenuEntry::command, command))
            return entry;
    }
    return nullptr;
}

FnMenuEntryRef fn_find_menu_popup(RtContext& run, HMENU drop_down)
{
    return drop_down ? find_anywhere(run, &FnMenuEntry::drop_down, drop_down) : nullptr;
}

FnMenuEntryRef fn_find_menu_entry(RtContext& run, ObInstanceRef item)
{
    return find_anywhere(run, &FnMenuEntry::item, item);
}

std::vector<FnMenuEntryRef> fn_find_menu_entries(RtContext& run, ObInstanceRef item)
{
    std::vector<FnMenuEntryRef> entries;
    for (const FnBuiltMenuRef& menu : menus_of(run)) {
        if (FnMenuEntryRef entry = find_in(*menu, &FnMenuEntry::item, item))
            entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace kv
