// The style dialogs, the popup menus and the style bar are built beside the surface and plug in here
// when their library starts. Until one is filled, the command that needs it says so in a message box
// and changes nothing.
#pragma once

#include "dbi/edit_style.h"
#include "painters/surface/sheet.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct KvwsStyleServices {
    // Runs the style dialog of the control's kind: IDOK, IDCANCEL or 3105 (Script).
    std::function<int(KvwsSheet&, KvwsControl&)> run_style_dialog;
    // Opens the right-button popup of the control, or of the painted object with none, at a screen point.
    std::function<void(KvwsSheet&, KvwsControl*, POINT)> right_mouse;
    // Carries out a style, colour or object command of the sheet; false when it is not one of them.
    std::function<bool(KvwsSheet&, int command, HWND sender, int code)> command;
    // Has the style bar and colour bar show the control (null: nothing single is selected).
    std::function<void(KvwsSheet&, KvwsControl*)> reflect_selection;
    // The edit-mask dialog of the edit-style dialogs' library, which fills this when it starts. It
    // edits the block and answers true when the user confirmed.
    std::function<bool(KvwsSheet&, HWND owner, DavEditStyleBlock& block, const std::string& caption,
        std::function<bool(const std::string& name)> check_name, bool name_editable)>
        edit_mask_dialog;
    // The user-object painter's chooser of an external control's shared library, which fills this
    // when it starts: the chosen path, or nothing when cancelled. It starts at the path given.
    std::function<std::optional<std::string>(KvwsSheet&, HWND owner, std::string_view path)> choose_library;
};

KvwsStyleServices& kvws_style_services();

// Runs the style dialog, or says plainly that style dialogs are not available.
int kvws_run_style_dialog(KvwsSheet& sheet, KvwsControl& control);
void kvws_right_mouse(KvwsSheet& sheet, KvwsControl* control, POINT on_screen);

} // namespace kv
