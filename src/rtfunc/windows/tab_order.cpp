#include "rtfunc/windows/tab_order.h"

#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

// Not a stable sort: a later control with a smaller TabOrder swaps places with an earlier one, so
// ties can come out of list order (20, 20, 10 gives the third, the second, the first). Windows
// depend on the order Tab takes, so it stays this way. A window holds few controls.
void sort_by_tab_order(std::vector<FnControlRecord*>& controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[j]->tab_order < controls[i]->tab_order)
                std::swap(controls[i], controls[j]);
        }
    }
}

void fn_collect_tab_controls(const FnControlRecord& container, std::vector<FnControlRecord*>& ring)
{
    std::vector<FnControlRecord*> controls;
    for (const auto& control : container.children) {
        control->next_tab = control->previous_tab = {};
        if (control->tab_order != 0 && (window_style(control->window) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
            controls.push_back(control.get());
    }
    sort_by_tab_order(controls);
    for (FnControlRecord* control : controls) {
        if (control->is_user_object(sys::UserObjects::CustomVisual))
            fn_collect_tab_controls(*control, ring);
        else
            ring.push_back(control);
    }
}

} // namespace

HWND fn_build_tab_order(const FnEntry& window)
{
    std::vector<FnControlRecord*> ring;
    fn_collect_tab_controls(*window.record, ring);
    for (std::size_t index = 0; index < ring.size(); ++index) {
        FnControlRecord* next = ring[(index + 1) % ring.size()];
        ring[index]->next_tab = next->window;
        next->previous_tab = ring[index]->window;
    }
    return ring.empty() ? window.window() : ring.front()->window;
}

void fn_rebuild_tab_order_around(const FnEntryRef& control)
{
    if (const FnEntryRef window = fn_owning_window(control))
        fn_build_tab_order(*window);
}

void fn_remember_focus_control(const FnEntry& control)
{
    // A child window or a sheet passes the memory up, since activation goes to the outermost window.
    for (FnEntryRef window = fn_get_ctldata(control.parent); window; window = fn_get_ctldata(window->parent)) {
        window->info.focus_control = control.window();
        if (window->info.kind != FnWindowKind::Child && window->info.kind != FnWindowKind::Sheet)
            break;
    }
}

void fn_restore_focus(const FnEntry& window)
{
    const HWND control = window.info.focus_control;
    if (GetFocus() == control || !IsWindow(control))
        return;
    UpdateWindow(window.window());
    if (fn_is_hosted_window(window.window()))
        PostMessage(window.window(), FNM_SET_FOCUS, control.value);
    else
        SetFocus(control);
}

void fn_child_window_closing_focus(const FnEntry& child_window)
{
    const FnEntryRef active = fn_get_ctldata(child_window.context().active_window);
    if (active && (GetFocus() == child_window.window() || IsChild(child_window.window(), GetFocus())))
        SetFocus(fn_build_tab_order(*active));
}

} // namespace kv
