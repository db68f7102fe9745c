/*
 * Closing runs in two halves. The first asks the window and its open child windows, and only when
 * none refuses marks them as closing and fires their close events. The second follows once the
 * window is destroyed: it drops the entries, destroys the objects and wakes the loop that waits.
 * The closing flag links the two, so that a response window which skipped the first half still
 * gives the other windows back.
 */
#include "rtfunc/windows/window_closing.h"

#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/dde_server.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

// True when one of them gives the refusing answer.
bool fn_ask_child_windows(const FnEntry& window, unsigned message, LRESULT refusal)
{
    return std::ranges::any_of(fn_list_child_windows(window.run, window.window()),
        [&](const FnEntryRef& child) { return child->is_open() && SendMessage(child->window(), message) == refusal; });
}

void fn_window_closing(const FnEntryRef& window)
{
    // Set before the close event fires, so a script that closes the window again from that event
    // does not fire it twice.
    if (std::exchange(window->info.closing, true))
        return;
    fn_trigger_hwnd_event(*window, kvm_close);
    for (const FnEntryRef& child : fn_list_child_windows(window->run, window->window()))
        fn_window_closing(child);
    if (window->dde)
        fn_dde_terminate_clients(window);
    if (window->info.kind == FnWindowKind::Child)
        fn_child_window_closing_focus(*window);
    // Before the window goes, so that the activation has somewhere to pass to.
    if (window->info.kind == FnWindowKind::Response)
        fn_enable_other_windows(*window, true);
}

void destroy_objects(FnEntry& window)
{
    ObContext& context = window.run.ob_context;
    // The list is emptied before the loop, so destroying an object cannot disturb it. An owned
    // object may have gone earlier, hence the check.
    for (const ObInstanceRef owned : std::exchange(window.info.owned_objects, {})) {
        if (ob_is_valid_instance(context, owned))
            OB_DESTROY_OBINST(context, owned);
    }
    OB_DESTROY_OBINST(context, window.record->instance);
}

} // namespace

bool fn_agree_to_close(const FnEntryRef& window)
{
    if (fn_fire_closequery(*window) || fn_ask_child_windows(*window, WM_CLOSE, close_refused))
        return false;
    fn_window_closing(window);
    return true;
}

bool fn_agree_to_end_session(const FnEntry& window)
{
    // Only asks: nothing is marked as closing and no close event fires.
    return !fn_fire_closequery(window) && !fn_ask_child_windows(window, WM_QUERYENDSESSION, false);
}

void fn_window_destroyed(const FnEntryRef& window)
{
    FnWindowContext& context = window->context();
    const bool is_response = window->info.kind == FnWindowKind::Response;
    if (is_response && !window->info.closing)
        fn_enable_other_windows(*window, true);
    if (window->info.menu || window->info.kind == FnWindowKind::Frame)
        fn_release_window_menu(*window);

    const bool was_last = fn_remove_window_entries(window);
    if (!context.restart)
        destroy_objects(*window);
    fn_drop_orphaned_events(window->run);
    // A child window never has opened set, so its end stops no loop.
    if ((was_last || is_response) && context.message_loop_depth > 0 && window->info.opened) {
        context.loop_is_ending = true;
        PostAppMessage(WM_NULL, 0, 0); // in case that loop is waiting
    }
}

} // namespace kv
