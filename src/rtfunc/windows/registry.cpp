/*
 * Keeps a run's entries within reach by creation order, by object and by window handle.
 * Registering ties an entry into all three; removing unties the object and the window first, marks
 * the entry as closed, and then sweeps the list. The list queries answer copies of the shared
 * references, so their callers can send messages or destroy windows while the registry shrinks
 * beneath them.
 */
#include "rtfunc/windows/registry.h"

#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

// The window long in which a host marks its sheets.
constexpr int host_mark = 0;

FnWindowRegistry& registry_of(RtContext& run)
{
    return fn_context(run).registry;
}

template <typename Test>
std::vector<FnEntryRef> entries_where(RtContext& run, Test passes)
{
    std::vector<FnEntryRef> found;
    for (const FnEntryRef& entry : registry_of(run).entries) {
        if (passes(*entry))
            found.push_back(entry);
    }
    return found;
}

// Works from the innermost children outward and leaves the entry list alone, which the caller
// sweeps once at the end. A record without an entry is still freed.
void unregister_tree(RtContext& run, FnControlRecord& record)
{
    for (const auto& child : record.children)
        unregister_tree(run, *child);
    if (auto node = registry_of(run).by_object.extract(record.instance)) {
        node.mapped()->registered = false;
        // The handle is read from the record, so the window is untied before the record is freed.
        set_window_record<FnEntry>(node.mapped()->window(), nullptr);
    }
    FN_CTLFREE(run, record);
}

} // namespace

ObjectFields FnEntry::fields() const
{
    return {run.ob_context, record->instance};
}

FnWindowContext& FnEntry::context() const
{
    return fn_context(run);
}

FnEntryRef fn_register_control(RtContext& run, std::shared_ptr<FnControlRecord> record, HWND parent)
{
    auto entry = std::make_shared<FnEntry>(FnEntry{run, std::move(record), parent});
    set_window_record(entry->window(), entry);
    registry_of(run).entries.push_back(entry);
    // An instance that is already in the map keeps its earlier entry, since emplace does not
    // replace.
    registry_of(run).by_object.emplace(entry->record->instance, entry);
    return entry;
}

// The record must hold its new window before this is called, because entry->window() reads it from
// there.
void fn_rebind_entry(const FnEntryRef& entry, HWND old_window)
{
    set_window_record<FnEntry>(old_window, nullptr);
    set_window_record(entry->window(), entry);
    // Any entry may name the old handle as its focus, default or cancel button, so all are
    // searched; otherwise those roles would point at a window that is gone.
    for (const FnEntryRef& other : registry_of(entry->run).entries) {
        FnWindowInfo& info = other->info;
        for (HWND* role :
            {&info.focus_control, &info.default_button, &info.current_default_button, &info.cancel_button}) {
            if (*role == old_window)
                *role = entry->window();
        }
    }
}

void fn_remove_control_entries(const FnEntryRef& control)
{
    unregister_tree(control->run, *control->record);
    std::erase_if(registry_of(control->run).entries, [](const FnEntryRef& entry) { return !entry->registered; });
}

bool fn_remove_window_entries(const FnEntryRef& window)
{
    // The caller's reference must be its own and not an element of the registry's list, as
    // `window` is still read after the sweep.
    fn_remove_control_entries(window);
    return fn_window_count(window->run) == 0;
}

FnEntryRef fn_get_ctldata(HWND window)
{
    return window_record<FnEntry>(window);
}

FnEntryRef fn_find_entry_by_hwnd(RtContext& run, HWND window)
{
    FnEntryRef entry = fn_get_ctldata(window);
    // A window can belong to another run, whose entry must not be handed out here.
    return entry && &entry->run == &run ? entry : nullptr;
}

FnEntryRef fn_find_entry_by_object(RtContext& run, ObInstanceRef instance)
{
    const auto& by_object = registry_of(run).by_object;
    const auto found = by_object.find(instance);
    return found == by_object.end() ? nullptr : found->second;
}

FnEntryRef fn_nearest_entry(RtContext& run, HWND window)
{
    for (; window; window = GetParent(window)) {
        if (FnEntryRef entry = fn_find_entry_by_hwnd(run, window))
            return entry;
    }
    return nullptr;
}

FnEntryRef fn_owning_window(const FnEntryRef& entry)
{
    // A null entry passes straight through, so a failed lookup can be given as the argument. One
    // step is enough for a control, since its `parent` is the window even inside a user object.
    return !entry || entry->is_window() ? entry : fn_get_ctldata(entry->parent);
}

FnEntryRef fn_frame_of(const FnEntryRef& window)
{
    // A sheet is exchanged for its parent's entry, and the kind is then tested once for both
    // cases, so a main or popup window gives null.
    const FnEntryRef frame = window && window->is_window(FnWindowKind::Sheet) ? fn_get_ctldata(window->parent) : window;
    return frame && frame->is_window(FnWindowKind::Frame) ? frame : nullptr;
}

FnEntryRef fn_active_sheet(const FnEntry& frame)
{
    // The low word of the reply is the sheet's handle; the high word tells whether it is
    // maximized.
    return fn_get_ctldata(HWND{LOWORD(SendMessage(GetDlgItem(frame.window(), mdi_client_id), WM_MDIGETACTIVE))});
}

int fn_window_count(RtContext& run)
{
    // Counts controls and drawing objects too: a window with three controls gives 4. Callers that
    // wait for the last window can rely on zero, not on the number.
    return static_cast<int>(registry_of(run).entries.size());
}

std::vector<FnEntryRef> fn_entries_of_class(RtContext& run, ObTypeWord system_class)
{
    return entries_where(run, [&](const FnEntry& entry) { return entry.system_class() == system_class; });
}

std::vector<FnEntryRef> fn_list_child_windows(RtContext& run, HWND parent)
{
    return entries_where(run, [&](const FnEntry& entry) { return entry.is_window() && entry.parent == parent; });
}

void fn_broadcast_class_message(RtContext& run, ObTypeWord system_class, unsigned message, WPARAM wParam, LPARAM lParam)
{
    for (const FnEntryRef& entry : fn_entries_of_class(run, system_class)) {
        // The handler of an earlier message may have closed this one; the copied list keeps its
        // entry readable, and the test skips it.
        if (entry->is_open())
            SendMessage(entry->window(), message, wParam, lParam);
    }
}

void fn_enable_other_windows(const FnEntry& window, bool enable)
{
    for (const FnEntryRef& other : fn_entries_of_class(window.run, class_window)) {
        const bool is_inside = other.get() == &window || IsChild(window.window(), other->window());
        // Disabling takes in every open window outside this one. Enabling asks the attribute
        // first, so a window that a script disabled stays so.
        if (other->is_open() && !is_inside && (!enable || other->fields().flag(sys::window::Enabled)))
            EnableWindow(other->window(), enable);
    }
}

void fn_close_all_windows(RtContext& run, bool for_good)
{
    FnWindowContext& context = fn_context(run);
    if (for_good)
        context.active = false;
    if (context.registry.entries.empty())
        return;
    // Assigned both ways: closing with `for_good` false also lifts an earlier suspension, so the
    // close events can run.
    context.events_suppressed = for_good;
    // Owned and child windows mostly go with an earlier one.
    for (const FnEntryRef& window : fn_entries_of_class(run, class_window)) {
        window->info.opened = true;
        if (window->is_open())
            DestroyWindow(window->window());
    }
}

bool fn_is_hosted_window(HWND window)
{
    // A handle that is no window also reads as 0 and counts as not hosted.
    return GetWindowLong(window, host_mark) != 0;
}

} // namespace kv
