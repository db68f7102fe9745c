// The texts of the object dialogs, by their string ids in the frame's module.
#pragma once

#include "platform/types.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kv {

namespace pl_string {
enum : int {
    library_caption = 7000,
    application_word = 7044,
    application_label,
    gridform_word,
    gridform_label,
    function_word,
    function_label,
    menu_word,
    menu_label,
    structure_word,
    structure_label,
    user_object_word,
    user_object_label,
    window_word,
    window_label,
    select_prefix = 7062,
    in_infix = 7063,
    save_prefix = 7064,
    function_not_found = 7065,
    structure_not_found = 7066,
    delete_function_question = 7067,
    delete_structure_question = 7068,
    inherit_prefix = 7069,
    library_extension = 7072,
    first_type_name = 7101, // to 7120
    last_type_name = 7120,
    form_word = 7132,
    form_label,
    report_word,
    report_label,
    query_word,
    query_label,
    delete_prefix = 7143,
    delete_question = 7144,
    preview_button = 7145,
    help_select_object = 7156,
    help_opening_item = 7178,
    help_saving_item = 7179,
    help_save_object = 7182,
    help_inheriting = 7183,
    help_tag_values = 7185,
    delete_failed = 7302,
    replace_question = 7303,
    invalid_name = 7326,
    invalid_library = 7327,
    name_held = 7328,
    checked_out_open_question = 7342,
    check_out_test_failed = 7354,
    checked_out_by_other = 7355,
    checked_out_by_you = 7356,
    migrate_question = 7358,
    open_failed = 7359,
    must_be_migrated = 7360,
    must_be_regenerated = 7361,
    not_in_library_list = 7362,
    open_failure_causes = 7364,
    registered_open_question = 7366,
    registered_not_checked_out = 7375,
    delete_registered = 7376,
    delete_checked_out = 7377,
    browse_unavailable = 7990,
    entry_damaged = 7991,
    stored_meanwhile = 7992,
    deleted_meanwhile = 7993,
    whole_text = 7999, // a text formatted already
};
} // namespace pl_string

// The module that holds the object dialogs' texts and templates.
HINSTANCE pl_module();
std::string pl_load_string(int id);
// Each "%s" of the text takes the next argument.
std::string pl_format(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace kv
