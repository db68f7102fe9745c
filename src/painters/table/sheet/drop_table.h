// Dropping the sheet's current table or view.
#pragma once

#include "painters/table/sheet/workspace.h"

namespace kv {

// After the question: drops it and closes its window.
void pdt_drop_table_command(PdtWorkspace& workspace);
// True when the table was dropped; a failure is rolled back where it can be, and shown.
bool pdt_drop_table(PdtSheet& sheet, HWND window);

} // namespace kv
