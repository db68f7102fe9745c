// What the interpreter, the debugger and outside code may ask of a run's windows.
#pragma once

#include "interp/host.h"
#include "rtfunc/windows/registry.h"

namespace kv {

bool FN_RTACTIVE(RtContext& run);
// None when the run has no window.
HWND FN_RTACTIVEWND(RtContext& run);
bool FN_RTHANDLE(RtContext& run, HWND window);
int FN_RTRESPCNT(RtContext& run);
void FN_RTBROADCAST(RtContext& run, ObTypeWord system_class, unsigned message, WPARAM wParam, LPARAM lParam);

// While a run is suspended no event fires.
void FN_RTSUSPEND(RtContext& run, bool suspended);
bool FN_RTSUSPENDED(RtContext& run);
void FN_RTTERMINATE(RtContext& run, RtHaltMode mode);

HACCEL FN_RTWNDACCEL(HWND window);
FnEntryRef FN_RTWNDPROP(HWND window);

// An open window, or the menu of one, that a global variable of its name holds.
struct FnDebugObjectRecord {
    std::string name;
    std::string_view kind; // "window" or "menu"
    OtValue value;
};

std::vector<FnDebugObjectRecord> FN_RTWNDINFO(RtContext& run);
std::vector<FnDebugObjectRecord> FN_RTMENUINFO(RtContext& run);

// A string attribute of the running application; nothing outside a run.
std::optional<std::string> FN_FIELDGETAPPSTRING(ObContext& context, int field);

bool FNX_ISVIGOROBJECT(HWND window);
// Empty when the window shows no object.
std::string FNX_OBJECTCLASSNAME(HWND window);

} // namespace kv
