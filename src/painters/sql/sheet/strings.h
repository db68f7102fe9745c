// The SQL painter's string table: message texts, titles, the return commands and the tools' texts.
#pragma once

#include "platform/kernel/module.h"

#include <span>

namespace kv {

// Numbers the string resources of the SQL painter, so that code names a text instead of holding
// it. A caller loads one with LoadString from pdv_module(), or gives the number to
// pdv_message_box. The values are written out with gaps between them, so a new text takes a free
// number and the existing ones stay as they are.
enum PdvString : int {
    pdv_str_design = 2138,
    pdv_str_return_script = 2146,
    pdv_str_return_administration = 2148,
    pdv_str_return_insert = 2156,
    // The six operators take the consecutive numbers 4202 to 4207, so first and last bound a range
    // that a loop can run over.
    pdv_str_op_first = 4202, // "=", "<", ">", "<=", ">=", "<>"
    pdv_str_op_last = 4207,
    pdv_str_title_cursor = 4407,
    pdv_str_with_statement_delete = 4409,
    pdv_str_invalid_name = 4415,
    pdv_str_too_many_aliases = 4416,
    pdv_str_insertion_list = 4421,
    pdv_str_with_nested = 4427,
    pdv_str_save_view = 4430,
    pdv_str_selection_list = 4431,
    pdv_str_with_select = 4432,
    pdv_str_show_sql = 4435,
    pdv_str_with_statement = 4437,
    pdv_str_close = 4474,
    pdv_str_with_union = 4476,
    pdv_str_untitled = 4478,
    pdv_str_update_list = 4479,
    pdv_str_undefined_argument = 4485,
    pdv_str_preview_title = 4496,
    pdv_str_unreferenced_argument = 4497,
    pdv_str_connecting = 4498,
    pdv_str_sign_on_again = 4499,
    pdv_str_type_not_supported = 4502,
    pdv_str_correct_errors = 4533,
    pdv_str_query = 4541,
    pdv_str_save_changes = 4542,
    pdv_str_gridform = 4543,
    pdv_str_query_name = 4544,
    pdv_str_cannot_open_library = 4545,
    pdv_str_cannot_open_entry = 4546,
    pdv_str_cannot_write_entry = 4547,
    pdv_str_cannot_close_entry = 4548,
    pdv_str_cannot_close_library = 4549,
    pdv_str_columns_required = 4553,
    pdv_str_table_no_comment = 4554,
    pdv_str_column_no_comment = 4555,
    pdv_str_cannot_open_query = 4557,
    pdv_str_query_required = 4558,
    pdv_str_continue_graphic = 4559,
    pdv_str_clear_statement = 4560,
    pdv_str_not_a_select = 4581,
};

// The span is a view and owns nothing: the entries behind it have to outlive its use.
std::span<const StringResource> pdv_strings();

} // namespace kv
