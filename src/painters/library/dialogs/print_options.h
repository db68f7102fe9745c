// Printing library entries: the Print Options dialog, then their reports.
#pragma once

#include "painters/library/operations.h"

#include <vector>

namespace kv {

// Refuses an application other than the current one; otherwise asks for the report options and
// the copies and prints. True when the reports were handed to the printer.
bool pl_print_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);

} // namespace kv
