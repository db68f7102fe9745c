// The texts of the edit-style dialogs.
#pragma once

#include <string_view>

namespace kv::dav_text {

inline constexpr std::string_view case_any = "Any";
inline constexpr std::string_view case_lower = "lower";
inline constexpr std::string_view case_upper = "UPPER";
inline constexpr std::string_view limit_range = "Limit must be a number between 0 and 32767.";
inline constexpr std::string_view need_on = "Need ON data value.";
inline constexpr std::string_view need_off = "Need OFF data value.";
inline constexpr std::string_view need_other = "Need OTHER data value.";
inline constexpr std::string_view columns_range = "Number of columns must be between 0 and 99.";
inline constexpr std::string_view need_display_values = "Display values must be entered.";
inline constexpr std::string_view need_style_name = "Need edit style name.";
inline constexpr std::string_view style_exists = "Edit style already exist.";
inline constexpr std::string_view update_failed = "Update failed for edit style ";
inline constexpr std::string_view add_failed = "Add failed for edit style ";
inline constexpr std::string_view database_error_follows = "{}{} \n\n Database error text follows: \n\n{}";
inline constexpr std::string_view spin_range_invalid = "Spin range is invalid.";
inline constexpr std::string_view spin_increment_invalid = "Spin increment is invalid.";
inline constexpr std::string_view mask_invalid = "Specified edit mask is invalid.";
inline constexpr std::string_view spin_without_values =
    "Warning: Spin control will not function properly without display values.";

inline constexpr std::string_view type_string = "String";
inline constexpr std::string_view type_number = "Number";
inline constexpr std::string_view type_date = "Date";
inline constexpr std::string_view type_time = "Time";
inline constexpr std::string_view type_datetime = "Datetime";

// Help keywords.
inline constexpr std::string_view help_check_box = "edit CheckBox edit style";
inline constexpr std::string_view help_radio_buttons = "edit RadioButton edit style";
inline constexpr std::string_view help_list_box = "edit DropDownListBox edit style";
inline constexpr std::string_view help_drop_down_gridform = "edit DropDownGridform edit style";
inline constexpr std::string_view help_edit = "edit style";
inline constexpr std::string_view help_edit_mask = "edit mask style";

} // namespace kv::dav_text
