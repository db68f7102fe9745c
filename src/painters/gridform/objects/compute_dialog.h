// The Computed Field Definition dialog: a computed field's expression, checked against the table's columns
// and the groups its band may summarise, and its name.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

#include <optional>
#include <string>

namespace kv {

// 1 when the user confirmed a valid expression and name, which the field then has.
int dav_compute_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

// The format a computed field gets by the type of its expression when it has none: 3 datetime, 4 date, 5 time.
std::string_view dav_compute_default_format(int result_type);

// The Function for Toolbar dialog: one of the aggregate functions, for a toolbar button that sums, counts and
// so on; none when cancelled.
std::optional<std::string> PGFTOOLFUNCTIONDLG(HWND owner, const SysPainterContext* environment);

} // namespace kv
