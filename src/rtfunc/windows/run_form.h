// Runs one window of an application as a sheet of the development environment's own frame.
#pragma once

#include "rtfunc/windows/window_opening.h"

namespace kv {

struct DbiSession;
struct FnToolbar;

struct FnRunFormRequest {
    ObGroupIndex application_group = no_group;
    std::string application_name;
    ObClassId window_class;

    HWND frame;
    HWND client;
    HWND replaced_sheet; // whose place the new sheet takes
    std::shared_ptr<FnToolbar> toolbar;
    HACCEL frame_accelerators;
    // Asked for every message: the table that is tried before all others, if any.
    std::function<HACCEL()> sheet_accelerators;
    std::function<FnHostedSheet(HWND sheet)> creation_callback;

    DbiSession* session = nullptr; // the environment's connection, lent to sqlca
    bool autocommit = false;
};

enum class FnRunFormResult : std::uint8_t { Ran, NoWindow, LinkFailed };

// Returns when the run has ended, and with it its context. The idle event does not fire here.
FnRunFormResult FN_RUNFORM(std::unique_ptr<RtContext> run, const FnRunFormRequest& request);

} // namespace kv
