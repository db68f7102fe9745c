// What the expression dialogs share: the operator buttons, the list of the table's columns and the list of
// the functions, each of which pastes into the dialog's expression box.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"
#include "platform/user/dialog_template.h"

namespace kv {

enum DavExpressionControl : int {
    dav_expression_columns = 112,
    dav_expression_functions = 113,
    dav_expression_plus = 114, // to 119: + - ( * / )
    dav_expression_close = 119,
};

// The row of operator buttons, and the two lists side by side.
DialogItem dav_expression_operators();
DialogItem dav_expression_lists();

// Fills the lists: the columns (with `computed`, also the computed ones) and the functions of the scope.
void dav_fill_expression_lists(HWND dialog, const DavTableDesc& table, int scope, bool computed);

// A notice of the shared controls pastes into the expression box; false when it is none of theirs.
bool dav_expression_builder_command(HWND dialog, int expression_box, int id, int code);

} // namespace kv
