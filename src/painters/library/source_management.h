// The source-management plug-in of the environment: loaded when the first library painter sheet
// connects, named after the profile's vendor, and told of every check-out, check-in and clearing.
// Its entries are looked up at each call, and a missing one is skipped.
#pragma once

#include "painters/library/operations.h"

#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;

// Loads and initialises the plug-in when there is none yet, and connects a sheet to it; false when
// the sheet is not connected. A vendor whose plug-in cannot be loaded is reported in a box.
bool pl_source_connect(SysPainterContext& context, HWND owner);
void pl_source_disconnect(SysPainterContext& context);
bool pl_source_loaded(const SysPainterContext& context);

void pl_sms_check_out(SysPainterContext& context, std::string_view entry);
void pl_sms_check_in(SysPainterContext& context, std::string_view master, std::string_view entry);
void pl_sms_check_clear(SysPainterContext& context, std::string_view master, std::string_view entry);

PlGoOn pl_register_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);
PlGoOn pl_clear_registration(PlRun& run, const std::vector<PlChosenEntry>& entries);
PlGoOn pl_synchronize_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);
void pl_list_registered(SysPainterContext& context);

} // namespace kv
