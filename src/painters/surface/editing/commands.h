// The command dispatcher of a painter sheet. Menus, accelerators, the painter toolbar, the popup
// menus and the surface itself all send the same command ids to the sheet; this routine carries out
// what the surface knows and leaves every other id to the shell painter's procedure, which sees each
// command after it. The popup menu of the last right click is dropped after every command.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

enum KvwsCommand : int {
    kvws_cmd_delete = 1266,
    kvws_cmd_script = 1414,
    kvws_cmd_script_with_scripts = 1416,
    kvws_cmd_close = 5006,
    kvws_cmd_duplicate = 5007,
    kvws_cmd_select_all = 5008,
    kvws_cmd_focus_size_box = 5009,
    kvws_cmd_preview = 5010,
    kvws_cmd_window_style = 5011,
    kvws_cmd_window_position = 5012,
    kvws_cmd_control_style = 5013,
    kvws_cmd_tab_order = 5014,
    kvws_cmd_show_invisibles = 5015,
    kvws_cmd_grid = 5016,
    kvws_cmd_user_object_style = 5019,
    kvws_cmd_global_variables = 5027,
    kvws_cmd_shared_variables = 5028,
    kvws_cmd_instance_variables = 5029,
    kvws_cmd_functions_of_user_object = 5030,
    kvws_cmd_global_external_functions = 5032,
    kvws_cmd_functions_of_window = 5031,
    kvws_cmd_structures_of_user_object = 5033,
    kvws_cmd_structures_of_window = 5034,
    kvws_cmd_focus_face_box = 5035,
    kvws_cmd_focus_text_box = 5036,
    kvws_cmd_focus_surface = 5037,
    kvws_cmd_user_events = 5038,
    kvws_cmd_bring_to_front = 5039,
    kvws_cmd_send_to_back = 5040,
    kvws_cmd_control_list = 5041,
    kvws_cmd_tags = 5042,
    kvws_cmd_reset_names = 5045,
    kvws_cmd_functions_of_form = 5052,
    kvws_cmd_control_status = 5070,
    kvws_cmd_center = 5071,
    kvws_cmd_right = 5072,
    kvws_cmd_left = 5073,
    kvws_cmd_name = 5080,
    kvws_cmd_title = 5143, // of the painted object
    kvws_cmd_object_title = 5160,
    kvws_cmd_object_position = 5165,
    kvws_cmd_object_pointer = 5166,
    kvws_cmd_object_pointer_of_user_object = 5167,
    kvws_cmd_object_icon = 5168,
    kvws_cmd_control_title = 5188, // of the current Gridform control
    kvws_cmd_report_title = 5189,  // of the current report control
    kvws_cmd_grid_form = 5190,
    kvws_cmd_default_3d = 5195,
    kvws_cmd_local_external_functions = 5198,
    kvws_cmd_modify_gridform = 5201,
    kvws_cmd_delete_item = 5206,
    kvws_cmd_bold = 5550,
    kvws_cmd_italic = 5551,
    kvws_cmd_underline = 5552,
    kvws_cmd_align_left_text = 5553,
    kvws_cmd_align_center_text = 5554,
    kvws_cmd_align_right_text = 5555,
};

inline constexpr int kvws_style_dialog_script = 3105;

void kvws_sheet_command(KvwsSheet& sheet, int command, HWND control, int code);

} // namespace kv
