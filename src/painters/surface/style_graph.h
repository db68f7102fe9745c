// A graph control's style: the graphics engine's definition dialog edits the control's graph, and
// the graph's attributes are then read back into the control's record.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// IDOK after the dialog, whatever its answer; the control changes only when it was confirmed.
int kvws_run_graph_dialog(KvwsSheet& sheet, KvwsControl& control);

// The graph's attributes into the record's graph data.
void kvws_read_graph_attrs(FnControlRecord& record);

} // namespace kv
