// Gives windows their menu bars, and keeps a frame showing the bar of its active sheet.

#include "platform/user/accelerator.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/menu_builder.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_opening.h"

namespace kv {
namespace {

bool is_sheet(const FnEntry& window)
{
    return window.info.kind == FnWindowKind::Sheet;
}

FnBuiltMenuRef own_bar(const FnEntry& window)
{
    FnBuiltMenuRef bar = fn_find_menu_bar(window.run, window.info.menu);
    return bar && bar->window == window.window() ? bar : nullptr;
}

// The drop-down, or none, of each title on a bar, without what a maximized sheet adds to it.
std::vector<HMENU> drop_downs_of(RtContext& run, HMENU bar)
{
    std::vector<HMENU> drop_downs;
    if (const FnBuiltMenuRef built = fn_find_menu_bar(run, bar)) {
        for (const FnMenuEntryRef& entry : built->entries) {
            if (entry->top_level && entry->info.visible)
                drop_downs.push_back(entry->drop_down);
        }
    }
    return drop_downs;
}

HMENU drop_down_at(const std::vector<HMENU>& drop_downs, std::ptrdiff_t position)
{
    return position >= 0 && position < std::ssize(drop_downs) ? drop_downs[position] : HMENU{};
}

// On a bar of three titles or more, the last is taken to be Help.
HMENU first_window_list(const FnEntry& sheet, int position)
{
    const std::vector<HMENU> drop_downs = drop_downs_of(sheet.run, sheet.info.menu);
    const HMENU asked = drop_down_at(drop_downs, position);
    const auto count = std::ssize(drop_downs);
    return asked ? asked : drop_down_at(drop_downs, count >= 3 ? count - 2 : count - 1);
}

HMENU next_window_list(const FnEntry& window, std::optional<int> position, const FnMenuEntryRef& listed_before)
{
    const FnMenuEntryRef same =
        !position && listed_before ? fn_find_menu_entry(window.run, listed_before->item) : nullptr;
    if (same && same->drop_down)
        return same->drop_down;
    const std::vector<HMENU> drop_downs = drop_downs_of(window.run, window.info.menu);
    return drop_down_at(drop_downs, position.value_or(not_found) >= 0 ? *position : std::ssize(drop_downs) - 1);
}

FnBuiltMenuRef build_bar(FnEntry& window, ObInstanceRef menu)
{
    window.info.menu = FN_MENUBARCREATE(window.run, menu, window.window());
    FnBuiltMenuRef bar = own_bar(window);
    window.info.accelerators = bar ? fn_build_accelerators(*bar) : HACCEL{};
    return bar;
}

// A response window may be in front of the one whose bar changes.
void activate_accelerators(const FnEntry& window)
{
    FnWindowContext& context = window.context();
    if (context.active_window == window.window() || IsChild(context.active_window, window.window()))
        context.active_accelerators = window.info.accelerators;
}

void show_in_frame(HWND client, const FnEntry& window, HMENU window_list)
{
    activate_accelerators(window);
    SendMessage(client, WM_MDISETMENU, 0, MAKELONG(window.info.menu.value, window_list.value));
    if (!window.info.menu && !fn_is_hosted_window(window.window()))
        SetMenu(GetParent(client), {});
}

void show_current_bar(const FnEntryRef& window)
{
    const FnEntryRef frame = fn_frame_of(window);
    const HWND client = is_sheet(*window) ? GetParent(window->window()) : GetDlgItem(window->window(), mdi_client_id);
    if (!client) {
        SetMenu(window->window(), window->info.menu);
        activate_accelerators(*window);
        return;
    }
    const FnEntryRef sheet = fn_get_ctldata(HWND{LOWORD(SendMessage(client, WM_MDIGETACTIVE))});
    if (const FnEntryRef shown = sheet ? sheet : frame)
        show_in_frame(client, *shown, shown->info.window_menu);
}

// The sheets that had borrowed `old_bar` take the lender's.
void lend_bar(const FnEntry& lender, HMENU old_bar, HWND frame)
{
    for (const FnEntryRef& sheet : fn_list_child_windows(lender.run, frame)) {
        if (!is_sheet(*sheet) || sheet.get() == &lender || sheet->info.menu != old_bar)
            continue;
        sheet->info.menu = lender.info.menu;
        sheet->info.accelerators = lender.info.accelerators;
        sheet->info.window_menu =
            lender.info.window_menu ? lender.info.window_menu : first_window_list(*sheet, not_found);
    }
}

void borrow_bar(FnEntry& sheet)
{
    const FnEntryRef frame = fn_get_ctldata(sheet.parent);
    const FnEntryRef active = frame ? fn_active_sheet(*frame) : nullptr;
    const FnEntryRef lender = active ? active : frame;
    sheet.info.menu = GetMenu(sheet.parent);
    sheet.info.accelerators = lender ? lender->info.accelerators : sheet.context().active_accelerators;
}

void destroy_bar(FnWindowContext& context, HMENU bar, HACCEL accelerators)
{
    if (context.active_accelerators == accelerators)
        context.active_accelerators = {};
    DestroyAcceleratorTable(accelerators);
    DestroyMenu(bar);
}

} // namespace

void fn_attach_window_menu(const FnEntryRef& window, const FnWindowCreateParams& parameters)
{
    FnWindowInfo& info = window->info;
    const ObInstanceRef menu = fn_get_window_menu(window->run.ob_context, window->record->instance);
    const FnBuiltMenuRef bar = menu.is_none() ? nullptr : build_bar(*window, menu);
    if (!is_sheet(*window))
        show_current_bar(window);
    else if (!bar)
        borrow_bar(*window);

    if (bar && parameters.creation_callback) {
        info.opened = true;
        const FnHostedSheet hosted = parameters.creation_callback(window->window());
        info.window_menu = hosted.window_menu;
        info.tool_group = hosted.tool_group;
    } else if (is_sheet(*window)) {
        info.window_menu = first_window_list(*window, parameters.window_menu_position);
    }
    if (bar)
        fn_toolbar_services().add_menu_toolitems(*window, *bar);
}

void fn_release_window_menu(FnEntry& window)
{
    fn_toolbar_services().destroy_window_tool_group(window);
    const FnBuiltMenuRef bar = own_bar(window);
    fn_remove_window_menus(window.run, window.window());
    if (!bar)
        return;
    const HACCEL accelerators = window.info.accelerators;
    if (const FnEntryRef frame = is_sheet(window) ? fn_get_ctldata(window.parent) : nullptr) {
        lend_bar(*frame, bar->handle, frame->window());
        if (GetMenu(frame->window()) == bar->handle)
            show_current_bar(frame);
    }
    // The development environment's frame keeps what it still shows.
    const bool is_kept = is_sheet(window) && GetMenu(window.parent) == bar->handle;
    destroy_bar(window.context(), is_kept ? HMENU{} : bar->handle, accelerators);
}

bool fn_replace_window_menu(const FnEntryRef& window, ObInstanceRef menu, std::optional<int> window_list)
{
    RtContext& run = window->run;
    FnWindowInfo& info = window->info;
    const ObInstanceRef old_menu = window->fields().object(sys::window::MenuID).instance();
    if (!old_menu.is_none() && old_menu != menu)
        OB_DESTROY_OBINST(run.ob_context, old_menu);
    if (!window->is_open())
        return false;

    const FnBuiltMenuRef old_bar = own_bar(*window);
    const HMENU old_handle = info.menu;
    const HACCEL old_accelerators = info.accelerators;
    const FnEntryRef active_sheet = info.kind == FnWindowKind::Frame ? fn_active_sheet(*window) : nullptr;
    const bool lends = active_sheet && active_sheet->info.menu == old_handle;
    const FnMenuEntryRef listed = fn_find_menu_popup(run, lends ? active_sheet->info.window_menu : info.window_menu);
    fn_unregister_menu(run, old_bar);

    const FnBuiltMenuRef bar = build_bar(*window, menu);
    if (bar) {
        window->fields().set_text(sys::window::MenuName, ObjectFields(run.ob_context, menu).class_name());
        window->fields().set_object(sys::window::MenuID, menu);
    }
    if (is_sheet(*window) || info.kind == FnWindowKind::Frame) {
        info.window_menu = next_window_list(*window, window_list, listed);
        if (old_bar || !is_sheet(*window))
            lend_bar(*window, old_handle, is_sheet(*window) ? window->parent : window->window());
    }
    show_current_bar(window);
    if (old_bar)
        destroy_bar(window->context(), old_handle, old_accelerators);
    if (bar && window->is_open())
        fn_toolbar_services().add_menu_toolitems(*window, *bar);
    return bar != nullptr;
}

void fn_remove_menu_bar(FnEntry& window)
{
    const ObjectFields fields = window.fields();
    const ObInstanceRef menu = fields.object(sys::window::MenuID).instance();
    fields.set_text(sys::window::MenuName, "");
    fields.set_object(sys::window::MenuID, no_instance);
    fn_remove_window_menus(window.run, window.window());
    const HMENU bar = std::exchange(window.info.menu, {});
    const HACCEL accelerators = std::exchange(window.info.accelerators, {});
    SetMenu(window.window(), {});
    destroy_bar(window.context(), bar, accelerators);
    OB_DESTROY_OBINST(window.run.ob_context, menu);
}

void fn_sheet_activated(const FnEntry& sheet, FnMessage message)
{
    const HWND client = GetParent(sheet.window());
    if (message.wParam != 0) {
        show_in_frame(client, sheet, sheet.info.window_menu);
        fn_toolbar_services().replace_sheet_tool_group(sheet);
        return;
    }
    const bool has_successor = LOWORD(message.lParam) != 0;
    if (const FnEntryRef frame = has_successor ? nullptr : fn_get_ctldata(sheet.parent))
        show_in_frame(client, *frame, frame->info.menu == sheet.info.menu ? sheet.info.window_menu : HMENU{});
}

} // namespace kv
