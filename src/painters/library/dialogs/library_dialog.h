// The library painter's one file dialog: it names the library that a command works on (the
// destination of copy, move and check-out, or the library to create, delete, comment, optimize,
// build or print), and carries the command out on OK. A failure keeps the dialog open so that
// another name can be chosen.
#pragma once

#include "platform/types.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {

struct SysPainterContext;

struct PlLibraryDialogResult {
    std::string library;
    std::string comment;
};

// `act` runs on OK with the full path and the extra fields; true ends the dialog.
using PlLibraryAction = std::function<bool(HWND dialog, const PlLibraryDialogResult& chosen, bool option)>;

// Nothing when cancelled.
// The Select Resource File dialog, starting from the current path if there is one; the chosen
// file, which exists, or none when cancelled.
std::optional<std::string> PL_GETRESOURCEFILE(SysPainterContext& context, HWND owner, std::string_view current);

std::optional<PlLibraryDialogResult> pl_run_library_dialog(SysPainterContext& context, HWND owner, int command,
    std::string_view start_library, bool option, const PlLibraryAction& act);

} // namespace kv
