// The File menu's connection commands and local databases.
#pragma once

#include "painters/table/sheet/workspace.h"

#include <string>
#include <string_view>

namespace kv {

inline constexpr int pdt_command_first_profile = 6776; // the ten profiles of the Connect submenu
inline constexpr int pdt_command_last_profile = 6785;
inline constexpr int pdt_command_setup = 6787;
inline constexpr int pdt_command_more_profiles = 6788;
inline constexpr int pdt_command_prompt = 6789;

// The profiles used last, the current one checked, then Prompt and Setup.
void pdt_build_connect_menu(PdtWorkspace& workspace);
// False when the command is none of the File menu's connection commands.
bool pdt_local_database_command(PdtWorkspace& workspace, int command);
// True when the database file and its data sources are gone; a failure is shown.
bool pdt_delete_local_database(PdtWorkspace& workspace, std::string_view path, bool show_status);
// "SALES.log" for ".../SALES.DB".
std::string pdt_local_log_file_name(std::string_view path);

} // namespace kv
