// The clause dialogs as the painter's commands open them: criteria, grouping, sort order, computed
// columns, aliases, into variables, values, cursors, procedures, retrieval arguments and unions.
#pragma once

#include "painters/sql/dialogs/dialogs.h"

namespace kv {

struct PdvPainterRecord;

// What the dialogs work on, taken from the painter's sheet.
PdvDialogScope pdv_dialog_scope(PdvPainterRecord& painter);

enum class PdvDialogAnswer { unchanged, changed };

// Runs the dialog of the command on the painter's statement.
PdvDialogAnswer pdv_run_clause_dialog(PdvPainterRecord& painter, int command);

} // namespace kv
