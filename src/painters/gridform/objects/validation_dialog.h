// The Column Validation Definition dialog: the rule that a column's new values must pass, and the message
// shown when one does not.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

namespace kv {

// 1 when the user confirmed a valid rule, which is then the column's; 0 for anything but a column.
int dav_column_validation_command(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

} // namespace kv
