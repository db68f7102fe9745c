// Importing a file into a library without the painter's dialog, for the environment.
#pragma once

#include "painters/library/operations.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// What is done with the file, and how far the entry is compiled afterwards.
enum class PlImportMode : int {
    copy_declare = 1, // copy the file into the entry, then compile its type definitions
    declare = 2,      // the entry is already written: compile its type definitions
    compile = 3,      // the entry is already written: compile it fully
    copy_compile = 4, // copy the file into the entry, then compile it fully
};

// Stores the file as the source entry ("w_main.srw") of the library and compiles it; the file is
// deleted once stored. True when the entry was stored and compiled; the library is then noted in
// the run as changed.
bool PL_UTILIMPORTFILE(
    PlRun& run, std::string_view file, std::string_view library, std::string_view source_entry, PlImportMode mode);
// The Select Destination Library dialog over the library search path; none when cancelled.
std::optional<std::string> PL_UTILGETIMPORTLIB(SysPainterContext& context, HWND owner);

} // namespace kv
