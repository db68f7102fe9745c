// The style commands of the controls' popup menus and the Edit menu, applied to every selected
// control whose kind they concern, and Reset Attributes.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// The command ids of the style commands.
enum KvwsStyleCommand : int {
    kvws_style_reset_attributes = 5026,
    kvws_style_default = 5055,
    kvws_style_enabled = 5056,
    kvws_style_drag_auto = 5057,
    kvws_style_drag_icon = 5058,
    kvws_style_visible = 5059,
    kvws_style_cancel = 5060,
    kvws_style_pointer = 5061,
    kvws_style_picture_default = 5062,
    kvws_style_picture_cancel = 5063,
    kvws_style_standard_height = 5065,
    kvws_style_standard_width = 5066,
    kvws_style_user_object_border = 5069,
    kvws_style_automatic = 5075,
    kvws_style_checked = 5076,
    kvws_style_left_text = 5077,
    kvws_style_three_state = 5078,
    kvws_style_third_state = 5079,
    kvws_style_resizable = 5082,
    kvws_style_max_box = 5083,
    kvws_style_min_box = 5084,
    kvws_style_hscroll_bar = 5085,
    kvws_style_vscroll_bar = 5086,
    kvws_style_live_scroll = 5087,
    kvws_style_split_scroll = 5088,
    kvws_style_title_bar = 5089,
    kvws_style_control_menu = 5090,
    kvws_style_gridform_icon = 5091,
    kvws_style_change_gridform = 5092,
    kvws_style_sorted = 5094,
    kvws_style_auto_hscroll = 5095,
    kvws_style_allow_edit = 5096,
    kvws_style_show_list = 5097,
    kvws_style_multi_select = 5102,
    kvws_style_auto_vscroll = 5103,
    kvws_style_any_case = 5104,
    kvws_style_lower_case = 5105,
    kvws_style_upper_case = 5106,
    kvws_style_display_only = 5107,
    kvws_style_invert = 5117,
    kvws_style_original_size = 5118,
    kvws_style_change_picture = 5119,
    kvws_style_change_disabled_picture = 5120,
    kvws_style_change_enabled_picture = 5121,
    kvws_style_bottom = 5122,
    kvws_style_vcenter = 5123,
    kvws_style_multi_line = 5124,
    kvws_style_top = 5125,
    kvws_style_password = 5126,
    kvws_style_change_new_button_picture = 5151, // posted for a picture button just placed
    kvws_style_focus_rectangle = 5185,
    kvws_style_change_report = 5187,
    kvws_style_no_border = 5240,
    kvws_style_shadow_box = 5242,
    kvws_style_box = 5243,
    kvws_style_raised = 5244,
    kvws_style_lowered = 5245,
    kvws_style_first_line_style = 5300,
    kvws_style_last_line_style = 5313,
    kvws_style_first_fill_pattern = 5540,
    kvws_style_last_fill_pattern = 5546,
};

// The line styles and widths of the popups' Line Style submenu, in the menu's order.
enum KvwsLineStyleCommand : int {
    kvws_line_continuous = kvws_style_first_line_style,
    kvws_line_dash,
    kvws_line_dot,
    kvws_line_dash_dot,
    kvws_line_dash_dot_dot,
    kvws_line_two_pixels, // then one a pixel wider each, up to ten
};

// The fill patterns of the popups' Fill Pattern submenu, in the menu's order.
enum KvwsFillPatternCommand : int {
    kvws_fill_solid = kvws_style_first_fill_pattern,
    kvws_fill_backward_diagonal,
    kvws_fill_forward_diagonal,
    kvws_fill_vertical,
    kvws_fill_horizontal,
    kvws_fill_square,
    kvws_fill_diamond,
};

// Applies one style command to the selection; false when the command is not one of them.
bool kvws_apply_style_command(KvwsSheet& sheet, int command);

// Puts the selected controls that have an ancestor copy back to the values it holds.
void kvws_reset_attributes(KvwsSheet& sheet);

// Copies the source's attributes onto the control, keeping the control's place, and applies them.
void kvws_copy_attributes(KvwsSheet& sheet, KvwsControl& control, const KvwsControl& source, bool with_place);

} // namespace kv
