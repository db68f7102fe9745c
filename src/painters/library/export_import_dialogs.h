// The file dialogs of the library painter's Export and Import commands.
#pragma once

#include "platform/types.h"

namespace kv {

struct PlRun;
struct PlChosenEntry;

enum class PlExportAnswer { written, skipped, cancelled };

// Asks where to export the entry, and writes it from the dialog.
PlExportAnswer pl_export_dialog(PlRun& run, HWND owner, const PlChosenEntry& entry);
// Imports the files chosen into the library chosen, as often as the user asks, until closed.
void pl_import_dialog(PlRun& run, HWND owner);

} // namespace kv
