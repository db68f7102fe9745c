// The library painter's small dialogs: the comments of an entry, and the Include filter.
#pragma once

#include "painters/library/operations.h"

namespace kv {

enum class PlCommentsAnswer { changed, cancelled, skipped };

// Edits the comment of the entry's source; a refused check-out test ends it as the user chose.
PlCommentsAnswer pl_entry_comments_dialog(PlRun& run, const PlChosenEntry& chosen);
// Every chosen entry in turn, until one is cancelled.
void pl_modify_entry_comments(PlRun& run, const std::vector<PlChosenEntry>& entries);

// True when the filter changed.
bool pl_include_dialog(SysPainterContext& context, HWND owner, PlIncludeFilter& filter);

} // namespace kv
