// A graph control's style: the graphics engine's definition dialog edits the control's graph, and
// the graph's attributes are then read back into the control's record.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// IDOK after the dialog, whatever its answer; the control changes only when it was confirmed.
int kvws_run_graph_dialog(KvwsSheet& sheet, KvwsControl& control);

// The graph commands of the popups and menus.
enum KvwsGraphCommand : int {
    kvws_graph_3d_view = 5110,
    kvws_graph_type = 5139,
    kvws_graph_first_overlap = 5270, // 0%, then 25% more each up to 100%
    kvws_graph_last_overlap = 5274,
    kvws_graph_first_spacing = 5275, // 50%, then 50% more each up to 200%
    kvws_graph_last_spacing = 5278,
};
inline constexpr int kvws_graph_overlap_step = 25;
inline constexpr int kvws_graph_spacing_step = 50;

// Carries out one of them on the selected graphs; false when the command is none of them.
bool kvws_graph_command(KvwsSheet& sheet, int command);

} // namespace kv
