// What the surface asks of the frame about its sheet.

#include "painters/surface/frame_calls.h"

#include "painters/surface/strings.h"

#include "frame/services.h"
#include "frame/sheets.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

namespace kv {

// Requests pass to the frame through the sheet's painter context and, where one sheet is meant,
// its sheet window. Either may be null, so what a call uses is tested before the context is
// dereferenced; without it a command does nothing and a query returns a fixed answer. Only the
// message box needs no frame.
void kvws_release_tool_button(KvwsSheet& sheet)
{
    if (sheet.painter_context && sheet.sheet_window)
        SYS_RESET_TOOLBAR(*sheet.painter_context, sheet.sheet_window);
}

void kvws_press_tool_button(KvwsSheet& sheet, int command)
{
    if (sheet.painter_context && sheet.sheet_window)
        SYS_SET_TOOLBAR_BUTTON_STATE(*sheet.painter_context, sheet.sheet_window, command, 1);
}

void kvws_refresh_toolbar_states(KvwsSheet& sheet)
{
    if (sheet.painter_context)
        SYS_REFRESH_TOOLBAR_STATES(*sheet.painter_context);
}

bool kvws_select_button_pressed(KvwsSheet& sheet)
{
    // Without a frame this is false, and a state of 0 or below also counts as not pressed.
    return sheet.painter_context && sheet.sheet_window
        && SYS_GET_TOOLBAR_BUTTON_STATE(*sheet.painter_context, sheet.sheet_window, kvws_tool_select) > 0;
}

bool kvws_sheet_is_active(const KvwsSheet& sheet)
{
    // The order matters: the frame is asked only once both the context and the window are known to
    // exist.
    return !sheet.painter_context || !sheet.sheet_window || SYS_IS_SHEET_ACTIVE(sheet.sheet_window);
}

bool kvws_sheet_is_front_sheet(const KvwsSheet& sheet, HWND inside)
{
    const HWND client = sheet.painter_context ? sheet.painter_context->mdi_client : HWND{};
    if (!client)
        return true;
    // Climbs until the parent is the MDI client, which leaves `own` at the sheet's top window, or
    // until no parent is left. For client > sheet > surface, a start at the surface stops at the
    // sheet.
    HWND own = inside;
    while (own && GetParent(own) && GetParent(own) != client)
        own = GetParent(own);
    // A window that does not lie under the MDI client, or a null one, counts as in front; only a
    // real MDI child is compared with the active one.
    return GetParent(own) != client || HWND{LOWORD(SendMessage(client, WM_MDIGETACTIVE))} == own;
}

HMENU kvws_sheet_menu(const KvwsSheet& sheet)
{
    if (!sheet.painter_context || !sheet.sheet_window)
        return {};
    return SYS_GET_SHEET_MENU(*sheet.painter_context, sheet.sheet_window);
}

void kvws_profile_set(const KvwsSheet& sheet, std::string_view section, std::string_view key, std::string_view value)
{
    if (sheet.painter_context)
        SYS_PROFILE_SET_STRING(sheet.painter_context, section, key, value);
}

void kvws_replace_toolbar_command(KvwsSheet& sheet, int old_command, int new_command)
{
    if (sheet.painter_context && sheet.sheet_window)
        SYS_REPLACE_TOOLBAR_COMMAND(*sheet.painter_context, sheet.sheet_window, old_command, new_command);
}

void kvws_tell_frame_placement(KvwsSheet& sheet, bool colour_bar, int value)
{
    if (!sheet.painter_context || !sheet.sheet_window)
        return;
    if (colour_bar)
        SYS_SET_COLORBAR_PLACEMENT(*sheet.painter_context, sheet.sheet_window, value);
    else
        SYS_SET_STYLEBAR_BUTTON(*sheet.painter_context, sheet.sheet_window, 0, value);
}

int kvws_sheet_message_box(const KvwsSheet& sheet, HWND owner, std::string_view text, unsigned style)
{
    return MessageBox(owner, text, kvws_painter_caption(sheet), style);
}

} // namespace kv
