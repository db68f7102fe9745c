// Finding a sheet from its windows, and its controls from their names and windows.

#include "painters/surface/sheet.h"

#include "platform/kernel/text.h"
#include "platform/user/window.h"
#include "vbx/vbx_host.h"

namespace kv {

KvwsVbxHold::KvwsVbxHold()
    : held_(VBX_INIT({}) == vbx::ok)
{
}

KvwsVbxHold::~KvwsVbxHold()
{
    if (held_)
        VBX_TERM();
}

KvwsControl* KvwsSheet::find_control(std::string_view name) const
{
    for (const auto& control : controls) {
        if (equals_ignoring_case(control->name, name))
            return control.get();
    }
    return nullptr;
}

// A click may land on a child window of a control, such as a drop-down's edit, so parents count too.
KvwsControl* KvwsSheet::find_control(HWND window) const
{
    for (; window; window = GetParent(window)) {
        for (const auto& control : controls) {
            if (control->window() == window)
                return control.get();
        }
        if (window == surface)
            return nullptr;
    }
    return nullptr;
}

void kvws_attach_sheet(HWND main_window, KvwsSheet* sheet)
{
    SetProp(main_window, kvws_sheet_property, reinterpret_cast<LPARAM>(sheet));
}

KvwsSheet* kvws_find_sheet(HWND window)
{
    // Every mouse move asks this, so the windows' own marks come before the frame's lookup.
    for (HWND at = window; at; at = GetParent(at)) {
        if (const LPARAM sheet = GetProp(at, kvws_sheet_property))
            return reinterpret_cast<KvwsSheet*>(sheet);
    }
    return sys_sheet_data<KvwsSheet>(nullptr, window);
}

} // namespace kv
