// The column's Edit Styles commands: run the dialog of a style on the selected column and write the
// confirmed style back into the column and its table column.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <string>

namespace kv {

struct SysPainterContext;
struct DbiSession;
struct ObContext;

enum DavEditStyleCommand : int {
    dav_command_edit = 3100,
    dav_command_list_box = 3101,
    dav_command_check_box = 3102,
    dav_command_radio_buttons = 3103,
    dav_command_drop_down_gridform = 3112,
    dav_command_edit_mask = 3206,
};

struct DavDialogEnvironment {
    HWND owner{};
    const SysPainterContext* environment = nullptr;
    DbiSession* session = nullptr;
    const ObContext* object_manager = nullptr;
    std::string caption = "Gridform"; // "Report" in Report mode
};

// The display format that a password column gets, so that its value is never shown in clear.
inline constexpr std::string_view dav_password_format = "'*****';'*****'";

// 1 when the column's style changed, 0 when it is no column, the command is another, or the user cancelled.
int dav_edit_style_command(DavGridformModel& model, int object_id, int command, const DavDialogEnvironment& where);

} // namespace kv
