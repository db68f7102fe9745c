// The Column Specifications dialog: each table column's initial value, validation rule and validation message, in
// a grid of one row per column. In Report mode it only shows the columns' names and types.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

namespace kv {

// 1 when confirmed (the model is then modified), 0 when cancelled.
int dav_column_specs_dialog(DavGridformModel& model, const DavDialogEnvironment& where, bool report);

} // namespace kv
