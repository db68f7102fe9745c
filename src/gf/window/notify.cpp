// Notifications to the parent.
#include "gf/window/notify.h"

#include "gf/data/window_state.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <utility>

namespace kv {

// Sends WM_COMMAND to the parent, or to the owner kept in a popup's window property, and returns
// the code that the receiver stored through GFSETRC while the send ran. Without a window or an
// owner the answer is 0.
int32_t gf_notify_parent(GfInstance& instance, GfNotification code)
{
    gf_escape_if_destroyed(instance);
    const HWND window = instance.window;
    if (!window)
        return 0;
    GfWindowState& view = *instance.view;
    const bool is_popup = view.has_style(WS_POPUP);
    const HWND owner = is_popup ? HWND{LOWORD(GetProp(window, gf_owner_property))} : GetParent(window);
    if (!owner)
        return 0;

    const int id = is_popup ? gf_popup_control_id : GetDlgCtrlID(window);
    // A script may set its code and then do something that notifies again.
    const int32_t outer_code = std::exchange(view.return_code, 0);
    SendMessage(owner, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(window.value, code));
    gf_escape_if_destroyed(instance);
    // If an outer handler had already set 1 and this nested call receives 2, it returns 2 and puts
    // the 1 back.
    return std::exchange(view.return_code, outer_code);
}

int GFSETRC(HWND window, int32_t code)
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance)
        return gf_bad_window;
    instance->view->return_code = code;
    return 0;
}

} // namespace kv
