// The File menu's Connect submenu: the recent database profiles, More..., Prompt... and Setup.... Connecting
// replaces the painters' shared connection; the sheet counts itself among its users from then on.
#pragma once

#include "painters/gridform/sheet/sheet.h"

namespace kv {

enum DavConnectCommand : int {
    dav_cmd_profile_setup = 3187,
    dav_cmd_recent_profile = 3188, // to 3197
    dav_cmd_more_profiles = 3198,
    dav_cmd_connect_prompt = 3199,
};

// Fills the submenu anew; it is found in the menu by its Prompt... item.
void dav_fill_connect_menu(HMENU menu);

// False when the command is none of these.
bool dav_connect_command(DavSheet& sheet, int command);

// At the sheet's end: lets go of the connection when the sheet counted itself.
void dav_connect_release(DavSheet& sheet);

} // namespace kv
