// The "%s Name" dialog of a text, column, shape, line, graph or crosstab. Renaming a column also renames its
// table column, or gives it back a name made from its number and database name when the name is cleared.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

namespace kv {

// 1 when the user confirmed a name that is valid and unused (or the object's own, or none).
int dav_object_name_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

} // namespace kv
