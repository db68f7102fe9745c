/*
 * Shows or hides a single object at run time and lays the sheets of an MDI client over each other.
 * Showing takes one of three ways: drawing objects have their own routines, sheets are left
 * untouched, and other objects go through ShowWindow with their attribute and style kept in step.
 */
#include "rtfunc/windows/window_showing.h"

#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

int show_command(const FnEntry& entry)
{
    const auto state = entry.is_window() ? entry.fields().option<sys::WindowState>(sys::window::WindowState)
                                         : sys::WindowState::Normal;
    if (state == sys::WindowState::Minimized)
        return SW_SHOWMINIMIZED;
    return state == sys::WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
}

} // namespace

void fn_show_window_object(const FnEntryRef& entry, bool shown)
{
    if (entry->record->is_drawing_object())
        return shown ? fn_show_drawobj(*entry) : fn_hide_drawobj(*entry);
    if (entry->is_window(FnWindowKind::Sheet))
        return;
    const HWND window = entry->window();
    if (entry->system_class() != class_mdi_client)
        entry->fields().set_number(sys::visualobject::Visible, shown);
    entry->record->set_style(WS_VISIBLE, shown);
    if (shown)
        BringWindowToTop(window);
    ShowWindow(window, shown ? show_command(*entry) : SW_HIDE);
    UpdateWindow(window);
    // Bringing a window to the top changes the z-order, which the platform's tabbing follows, so
    // the numbered order is set up again.
    if (entry->record->tab_order != 0)
        fn_rebuild_tab_order_around(entry);
    fn_invalidate_border(*entry->record);
}

// The sheets fill the client as it is without scroll bars: when they all fit, none is needed.
void fn_layer_sheets(HWND client)
{
    ShowScrollBar(client, SB_BOTH, false);
    const SIZE size = GetClientRect(client).size();
    for (const HWND sheet : child_windows(client)) {
        // Owned windows in the client are the titles of minimized sheets, not sheets.
        if (GetWindow(sheet, GW_OWNER) || IsIconic(sheet))
            continue;
        // Restored first, since a sheet that is merely moved would still count as maximized.
        if (IsZoomed(sheet))
            SendMessage(client, WM_MDIRESTORE, sheet.value);
        MoveWindow(sheet, 0, 0, size.cx, size.cy);
    }
    SendMessage(client, WM_MDIICONARRANGE);
}

} // namespace kv
