// The clause dialogs as the painter's commands open them: criteria, grouping, sort order, computed
// columns, aliases, into variables, values, cursors, procedures, retrieval arguments and unions.
#pragma once

namespace kv {

struct PdvPainterRecord;

enum class PdvDialogAnswer { unchanged, changed };

// Runs the dialog of the command on the painter's statement.
PdvDialogAnswer pdv_run_clause_dialog(PdvPainterRecord& painter, int command);

} // namespace kv
