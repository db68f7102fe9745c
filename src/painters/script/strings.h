// The script painter's texts, by string id. Command ids double as string ids: string c is the
// status line's help for command c, and c + 1 the label of its toolbar button.
#pragma once

namespace kv {

enum PsString : int {
    ps_text_find_failed = 4601, // Cannot find text "%s"
    ps_text_cannot_create_file = 4602,
    ps_text_cannot_open_file = 4603,
    ps_text_cannot_write_file = 4604,
    ps_text_replace_file = 4605,
    ps_text_save_file = 4608,
    ps_text_out_of_memory = 4609,
    ps_text_save_changes = 4610, // Do you want to save changes?
    ps_text_replace_this = 4611, // Replace "%s" with "%s"?
    ps_text_select_event = 4615,
    ps_text_paste_object = 4616,
    ps_text_paste_global = 4617,
    ps_text_paste_instance = 4618,
    ps_text_paste_argument = 4619,
    ps_text_function_paste_global = 4620,
    ps_text_function_paste_instance = 4621,
    ps_text_function_paste_object = 4622,
    ps_text_declare_global_variables = 4623,
    ps_text_declare_shared_variables = 4624,
    ps_text_declare_instance_variables = 4625,
    ps_text_replaced_count = 4626, // Number of items replaced: %d
    ps_text_ignore_warnings = 4627,
    ps_text_function_exists = 4630,
    ps_text_argument_invalid = 4631, // Argument %d is invalid or incomplete
    ps_text_function_name_invalid = 4632,
    ps_text_new_function = 4634,
    ps_text_function_declaration = 4635,
    ps_text_second_debugger = 4636,
    ps_text_library_not_in_path = 4637,
    ps_text_checked_out = 4658,
    ps_text_save_function = 4662, // Save changes to %s?
    ps_text_save_library_function = 4663,
    ps_text_function_in_use = 4664,
    ps_text_function_save_failed = 4665,
    ps_text_declare_global_externals = 4669,
    ps_text_declare_local_externals = 4670,
    ps_text_help_variables = 4671,
    ps_text_help_externals = 4673,
    ps_text_printing = 4641,
    ps_text_cannot_run = 4675,
    ps_text_no_ancestor_script = 4657,
    ps_text_unavailable = 4690,  // %s is not available in this environment
    ps_text_sql_line = 4612,     // Line: %s \n%s
    ps_text_sql_continue = 4613, // Line: %s \n%s\nContinue?
    ps_text_invalid_database_command = 4614,
    ps_text_invalid_object = 4672,
    ps_text_no_memory_for_items = 4659,
};

} // namespace kv
