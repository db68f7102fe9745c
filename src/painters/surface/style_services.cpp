// The plug of the style dialogs, popups and bars.

#include "painters/surface/style_services.h"

#include "painters/surface/frame_calls.h"

#include "platform/user/message_box.h"

namespace kv {
namespace {

// Each call here looks in one shared set of function slots and runs the slot if it is filled;
// otherwise the user gets a message box and nothing changes.
constexpr std::string_view dialogs_missing = "The control style dialogs are not available in this painter.";
constexpr std::string_view popups_missing = "The popup menus are not available in this painter.";

} // namespace

// Built on the first call; the same object is returned from then on, so a slot filled once serves
// all sheets.
KvwsStyleServices& kvws_style_services()
{
    static KvwsStyleServices services;
    return services;
}

int kvws_run_style_dialog(KvwsSheet& sheet, KvwsControl& control)
{
    if (auto& run = kvws_style_services().run_style_dialog)
        return run(sheet, control);
    kvws_sheet_message_box(sheet, sheet.main_window, dialogs_missing, MB_OK | MB_ICONEXCLAMATION);
    // The caller sees the same answer as from a cancelled dialog.
    return IDCANCEL;
}

void kvws_right_mouse(KvwsSheet& sheet, KvwsControl* control, POINT on_screen)
{
    // Tested before the slot, so a preview shows neither the popup nor the message.
    if (sheet.preview)
        return;
    if (auto& popup = kvws_style_services().right_mouse)
        popup(sheet, control, on_screen);
    else
        kvws_sheet_message_box(sheet, sheet.main_window, popups_missing, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace kv
