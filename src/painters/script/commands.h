// The commands of the script painter's sheets, their menus and accelerators, and the sheet titles.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

enum PsCommand : int {
    ps_cmd_return = 4500, // the File item whose text and command follow the object
    ps_cmd_dos_new = 4508,
    ps_cmd_dos_open = 4509,
    ps_cmd_dos_save = 4510,
    ps_cmd_dos_save_as = 4511,
    ps_cmd_print = 4512,
    ps_cmd_undo = 1258,
    ps_cmd_cut = 1260,
    ps_cmd_copy = 1262,
    ps_cmd_paste = 1264,
    ps_cmd_clear = 1266,
    ps_cmd_select_all = 1268,
    ps_cmd_comment = 1270,
    ps_cmd_uncomment = 1272,
    ps_cmd_paste_sql = 1274,
    ps_cmd_paste_statement = 1276,
    ps_cmd_browse = 1278,
    ps_cmd_return_application = 1280,
    ps_cmd_return_window = 1282,
    ps_cmd_return_menu = 1284,
    ps_cmd_return_user_object = 1286,
    ps_cmd_return_database = 1288,
    ps_cmd_execute_sql = 1290,
    ps_cmd_start = 1292,
    ps_cmd_step = 1294,
    ps_cmd_continue = 1296,
    ps_cmd_select_script = 1298,
    ps_cmd_edit_stops = 1300,
    ps_cmd_watch_window = 1302,
    ps_cmd_add_watch = 1304,
    ps_cmd_remove_watch = 1306,
    ps_cmd_variables_window = 1308,
    ps_cmd_update = 1310,
    ps_cmd_return_script = 1312,
    ps_cmd_return_form = 1314,
    ps_cmd_function_declaration = 1316,
    ps_cmd_copy_to = 4531,
    ps_cmd_paste_from = 4532,
    ps_cmd_paste_function = 4535,
    ps_cmd_select_object = 4539,
    ps_cmd_find = 4545,
    ps_cmd_find_next = 4546,
    ps_cmd_replace = 4547,
    ps_cmd_goto_line = 4548,
    ps_cmd_global_variables = 4550,
    ps_cmd_shared_variables = 4551,
    ps_cmd_instance_variables = 4552,
    ps_cmd_object_functions = 4553,
    ps_cmd_object_structures = 4554,
    ps_cmd_global_externals = 4555,
    ps_cmd_local_externals = 4556,
    ps_cmd_user_events = 4557,
    ps_cmd_compile_script = 4560,
    ps_cmd_compile_function = 4561,
    ps_cmd_compiler_warnings = 4562,
    ps_cmd_database_warnings = 4563,
    ps_cmd_extend_ancestor = 4564,
    ps_cmd_override_ancestor = 4565,
    ps_cmd_display_ancestor = 4566,
    ps_cmd_new_function = 4570,
    ps_cmd_open_function = 4571,
    ps_cmd_save_function = 4572,
    ps_cmd_save_function_as = 4573,
    ps_cmd_explain_sql = 4577,
    ps_cmd_procedure_syntax = 4578,
    ps_cmd_view_syntax = 4579,
    ps_cmd_strip_comments = 4580,
    ps_cmd_print_watch = 4590,
    ps_cmd_print_variables = 4592,
    ps_cmd_help_on_word = 4595,
    ps_cmd_delete_lines = 4596,
    ps_cmd_open_list = 4600, // to 4603
    ps_cmd_focus_editor = 4605,
    ps_cmd_switch_errors = 4606, // the keys between the editor and the error list
};

// Menu and accelerator resources of the module.
enum PsMenu : int {
    ps_menu_scripts = 4500,
    ps_menu_functions = 4501,
    ps_menu_database = 4502,
    ps_menu_debugger = 4503,
    ps_menu_file_editor = 4504,
};
enum PsAccelerators : int { ps_keys_debugger = 4500, ps_keys_scripts = 4501, ps_keys_functions = 4502 };

// Adds the menus and accelerator tables to the module; once.
void ps_add_menu_resources();

LRESULT ps_command(PsSheet& sheet, int command, LPARAM lParam);
void ps_init_menu(PsSheet& sheet, HMENU menu);
void ps_build_menus(PsSheet& sheet, HMENU menu);
void ps_set_title(PsSheet& sheet);
// The Return command of the object whose scripts or function the sheet edits.
int ps_return_command(const PsSheet& sheet);

} // namespace kv
