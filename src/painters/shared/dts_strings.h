// The library's module and its string table: the texts that its dialogs and messages show.
#pragma once

#include "platform/types.h"

#include <string>

namespace kv {

enum DtsString : int {
    dts_could_not_create_profile = 6157,
    dts_connecting = 6161,
    dts_no_dbms = 6717,
    dts_could_not_load_interface = 6718,
    dts_could_not_use_profile = 6719,
    dts_could_not_connect = 6720,
    dts_specify_profile_name = 6721,
    dts_profile_exists = 6722,
    dts_shared_read_only = 6723,
    dts_cannot_delete_shared = 6724,
    dts_shared_suffix_refused = 6733,
    dts_need_vendors = 6441,
    dts_edit_styles_title = 6444,
    dts_edit_style_for = 6445,
    dts_pattern_errors = 6453, // plus the compiler's answer
    dts_input_valid = 6471,
    dts_input_invalid = 6472,
    dts_unsupported_type = 6499,
    dts_configure_odbc = 6725,
    dts_no_odbc = 6726,
    dts_drivers_failed = 6727,
    dts_select_driver = 6729,
    dts_select_source = 6730,
    dts_source_signed_on = 6731,
    dts_ok_to_delete = 6732,
    dts_creating_database = 6152,
    dts_updating_sources = 6153,
    dts_create_failed = 6154,
    dts_could_not_create_file = 6155,
    dts_could_not_register = 6156,
    dts_deleting_database = 6158,
    dts_could_not_delete_file = 6159,
    dts_delete_failed = 6160,
    dts_name_refused = 6734,
    dts_delete_style_failed = 6442,
    dts_select_style = 6443,

    // The help keywords of the dialogs
    dts_help_profiles = 15000,
    dts_help_profile_setup = 15001,
    dts_help_edit_styles = 15002,
    dts_help_dbms = 15003,
    dts_help_pattern = 15004,
    dts_help_odbc = 15005,
    dts_help_select_tables = 15011,
    dts_help_workspace_tables = 15012,
};

HINSTANCE dts_module();
std::string dts_text(int id);
// A message box with the stop icon.
int dts_stop(HWND owner, int id, std::string_view caption);

} // namespace kv
