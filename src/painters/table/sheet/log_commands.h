// The activity log's window and the commands that show, switch, save, clear and fill it.
#pragma once

#include "painters/table/model.h"

#include <string_view>

namespace kv {

inline constexpr int pdt_command_display_log = 6013;
inline constexpr int pdt_command_start_stop_log = 6014;
inline constexpr int pdt_command_export_syntax = 6023;
inline constexpr int pdt_command_save_log = 6025;
inline constexpr int pdt_command_clear_log = 6026;

void pdt_register_log_class();
// Opens the log window, as an icon at the workspace's bottom right, unless it is open.
void pdt_display_log(PdtSheet& sheet, HWND workspace);
void pdt_show_log_window(PdtSheet& sheet, HWND workspace);
void pdt_start_stop_log(PdtSheet& sheet, HWND workspace);
// 1 when the log was saved as a text file, 0 when the user cancelled or it could not be written.
int pdt_save_log_as(PdtSheet& sheet, HWND owner);
// The log as text: a text line, without trailing blanks and ended by CR LF, for each of its lines; a line that
// fills its 120 characters goes on in the next.
bool pdt_write_log_file(PdtSheet& sheet, std::string_view file);
void pdt_clear_log(PdtSheet& sheet);
// Asks whether to save a log with unsaved statements before the sheet closes; false when the close is cancelled.
bool pdt_log_close_question(PdtSheet& sheet, HWND workspace);
// Appends the complete syntax of the current table or view to the log.
void pdt_export_syntax_to_log(PdtSheet& sheet, HWND workspace);

} // namespace kv
