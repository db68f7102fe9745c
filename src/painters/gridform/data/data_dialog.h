// The Data Retained On Save dialog: rows kept with the definition, typed, retrieved or cleared in a grid.
#pragma once

namespace kv {

struct DavPainterContext;
struct SysPainterContext;

// True when confirmed; the table's retained rows are then those the grid holds, none when it is empty. Retrieving
// signs on when the environment has no connection, and off again when the dialog ends.
bool dav_data_dialog(DavPainterContext& context, SysPainterContext& environment);

} // namespace kv
