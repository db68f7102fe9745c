// The database painter's texts.
#pragma once

#include <string_view>

namespace kv::pdt_text {

inline constexpr std::string_view database_caption = "Database";
inline constexpr std::string_view partially_updated =
    "Table has been partially updated. Due to this vendor's inability to rollback, the dialog has to be terminated";
inline constexpr std::string_view format_changed = "Format %s was changed by another user. "; // 6482
inline constexpr std::string_view rule_changed = "Validation rule %s was changed by another user. ";
inline constexpr std::string_view press_ok_or_cancel = " Press OK to continue, Cancel to rollback.";           // 6481
inline constexpr std::string_view retrieving_dictionary = "Retrieving dictionary information. . .";            // 6365
inline constexpr std::string_view table_name_required = "Table name is required";                              // 6413
inline constexpr std::string_view table_name_invalid = "Invalid characters are found in a table name";         // 6424
inline constexpr std::string_view table_exists = "Table %s already exists";                                    // 6407
inline constexpr std::string_view column_name_required = "Column name is required";                            // 6430
inline constexpr std::string_view column_name_invalid = "Invalid characters are found in a column %s name";    // 6423
inline constexpr std::string_view column_exists = "Column %s already exists";                                  // 6400
inline constexpr std::string_view invalid_length = "Column %s has an invalid length";                          // 6420
inline constexpr std::string_view length_not_positive = "Column length must be positive";                      // 6426
inline constexpr std::string_view maximum_width = "Maximum width for this data type is %u";                    // 6425
inline constexpr std::string_view only_increase = "You can only increase column width for an existing column"; // 6431
inline constexpr std::string_view invalid_scale = "Column %s has an invalid scale";                            // 6428
inline constexpr std::string_view maximum_scale = "Maximum scale is %u";                                       // 6429
inline constexpr std::string_view minimum_scale = "Minimum scale is %i";                                       // 6498
inline constexpr std::string_view columns_required = "Table is required to have columns";                      // 6403
inline constexpr std::string_view define_primary_key = "Do you want to define a Primary Key?";                 // 6723
inline constexpr std::string_view alter_table_caption = "Alter Table";                                         // 6500
inline constexpr std::string_view create_table_caption = "Create Table";
inline constexpr std::string_view only_append = "You can only append new columns to an existing table";       // 6421
inline constexpr std::string_view cannot_drop_system = "Cannot drop system information";                      // 6446
inline constexpr std::string_view cannot_delete_existing = "Cannot delete an existing column";                // 6480
inline constexpr std::string_view cannot_delete_index_column = "Cannot delete an index column";               // 6408
inline constexpr std::string_view confirm_delete_column = "You are about to delete column %s. Are you sure?"; // 6410
inline constexpr std::string_view no_key_dialog = "The %s dialog is not available.";
inline constexpr std::string_view no_font_dialog = "The table font dialog is not available.";
inline constexpr std::string_view no_comment_dialog = "The comment dialog is not available.";
inline constexpr std::string_view no_log_file = "The activity log file could not be created.";
inline constexpr std::string_view log_not_written = "The statements could not be written to the activity log.";

} // namespace kv::pdt_text
