// The events of menu items, and the changes that scripts make to them.

#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/menu_builder.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/microhelp.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

FnMenuEntryRef entry_of_message(const FnEntry& window, FnMessage message)
{
    const bool is_selection = message.number == WM_MENUSELECT;
    if (message.number == WM_INITMENUPOPUP || (is_selection && (LOWORD(message.lParam) & MF_POPUP)))
        return fn_find_menu_popup(window.run, HMENU{message.wParam});
    const ObInstanceRef button_item = fn_toolbar_services().toolbar_menu_item_at_cursor(window);
    return button_item.is_none() ? fn_find_menu_command(window, message.wParam)
                                 : fn_find_menu_entry(window.run, button_item);
}

void fire_item_event(const FnEntry& window, ObInstanceRef item, unsigned message)
{
    RtContext& run = window.run;
    fn_toolbar_services().forget_toolbar_menu_item(window);
    const bool was_opening = fn_context(run).menu_popup;
    fn_context(run).menu_popup = was_opening || message == WM_INITMENUPOPUP;
    fn_trigger_object_event(run, item, message == WM_MENUSELECT ? sys::menu::selected_event : sys::menu::clicked_event);
    fn_context(run).menu_popup = was_opening;
}

// A maximized sheet shifts the titles of a bar, so the place is looked up each time.
int fn_menu_item_position(const FnMenuEntry& entry)
{
    for (int position = 0; position < GetMenuItemCount(entry.menu); ++position) {
        if (entry.drop_down ? GetSubMenu(entry.menu, position) == entry.drop_down
                            : entry.command != 0 && GetMenuItemID(entry.menu, position) == entry.command)
            return position;
    }
    return not_found;
}

// Makes the menu show the entry's text and state. False when the item is not in it.
bool refresh_item(const FnMenuEntry& entry)
{
    const int position = fn_menu_item_position(entry);
    if (position == not_found)
        return false;
    ModifyMenu(entry.menu, position, MF_BYPOSITION | fn_menu_flags(entry.info),
        entry.drop_down ? MenuTarget(entry.drop_down) : MenuTarget(entry.command), entry.info.text);
    if (entry.top_level)
        DrawMenuBar(top_level_window(entry.window));
    return true;
}

bool set_item_state(RtContext& run, ObInstanceRef item, int field, bool FnMenuItemInfo::* state, bool value)
{
    bool changed = false;
    for (const FnMenuEntryRef& entry : fn_find_menu_entries(run, item)) {
        if (fn_menu_item_position(*entry) == not_found)
            continue;
        entry->info.*state = value;
        changed |= refresh_item(*entry);
    }
    if (!changed)
        return false;
    ObjectFields(run.ob_context, item).set_number(field, value);
    for (const FnMenuEntryRef& entry : fn_find_menu_entries(run, item))
        fn_toolbar_services().update_menu_tool_item(run, *entry, field);
    return true;
}

// A hidden item follows too, because its shortcut and its toolbar button still work.
void follow_attributes(RtContext& run, ObInstanceRef item)
{
    const FnMenuItemInfo now = FN_FIELDGETMN(run.ob_context, item);
    for (const FnMenuEntryRef& entry : fn_find_menu_entries(run, item)) {
        entry->info.text = now.text;
        entry->info.enabled = now.enabled;
        entry->info.checked = entry->command != 0 ? now.checked : entry->info.checked;
        refresh_item(*entry);
        fn_toolbar_services().update_menu_tool_item(run, *entry, sys::menu::Enabled);
    }
}

} // namespace

bool fn_dispatch_menu_message(const FnEntry& window, FnMessage message)
{
    const bool is_frame = window.info.kind == FnWindowKind::Frame;
    const FnEntryRef sheet = is_frame ? fn_active_sheet(window) : nullptr;
    if (sheet && SendMessage(sheet->window(), message.number, message.wParam, message.lParam) != 0)
        return true;

    const FnMenuEntryRef entry = entry_of_message(window, message);
    if (message.number == WM_MENUSELECT) {
        fn_set_microhelp(fn_get_ctldata(window.window()),
            entry ? ObjectFields(window.run.ob_context, entry->item).text(sys::menu::MicroHelp) : "");
    }
    if (!entry || !entry->info.enabled)
        return false;
    fire_item_event(window, entry->item, message.number);
    if (is_frame && message.number == WM_COMMAND)
        fn_set_microhelp(fn_get_ctldata(window.window()), "");
    return true;
}

HMENU fn_menu_item_handle(RtContext& run, ObInstanceRef item)
{
    const FnMenuEntryRef entry = fn_find_menu_entry(run, item);
    if (!entry)
        return {};
    const FnEntryRef window = fn_get_ctldata(entry->window);
    return entry->command != 0 && window ? window->info.menu : entry->menu;
}

bool fn_set_menu_item_visible(RtContext& run, ObInstanceRef item, bool visible)
{
    const FnMenuEntryRef entry = fn_find_menu_entry(run, item);
    if (!entry)
        return false;
    if (fn_context(run).menu_popup || entry->info.visible == visible)
        return true;
    const FnEntryRef window = fn_get_ctldata(entry->window);
    const ObInstanceRef menu = window ? fn_get_window_menu(run.ob_context, window->record->instance) : no_instance;
    if (menu.is_none())
        return false;
    const ObjectFields fields(run.ob_context, item);
    fields.set_number(sys::menu::Visible, visible);
    const bool rebuilt = fn_replace_window_menu(window, menu, std::nullopt);
    if (!rebuilt)
        fields.set_number(sys::menu::Visible, !visible);
    return rebuilt;
}

bool fn_enable_menu_item(RtContext& run, ObInstanceRef item, bool enabled)
{
    return set_item_state(run, item, sys::menu::Enabled, &FnMenuItemInfo::enabled, enabled);
}

bool fn_check_menu_item(RtContext& run, ObInstanceRef item, bool checked)
{
    const FnMenuEntryRef entry = fn_find_menu_entry(run, item);
    return entry && entry->command != 0
        && set_item_state(run, item, sys::menu::Checked, &FnMenuItemInfo::checked, checked);
}

bool fn_update_menu_item(RtContext& run, ObInstanceRef item, int field)
{
    const FnMenuEntryRef entry = fn_find_menu_entry(run, item);
    if (!entry)
        return true;
    switch (field) {
    case sys::menu::Visible:
        fn_set_menu_item_visible(run, item, ObjectFields(run.ob_context, item).flag(field));
        return true;
    case sys::menu::Text:
    case sys::menu::Enabled:
    case sys::menu::Checked:
        follow_attributes(run, item);
        return true;
    case sys::menu::Shortcut:
    case sys::menu::Item:
    case sys::menu::ParentWindow:
        return false;
    default:
        fn_toolbar_services().update_menu_tool_item(run, *entry, field);
        return true;
    }
}

} // namespace kv
