// Migrating the current application's libraries from release 2 to release 3: each object still in
// the older form has its source converted and its types compiled, in two passes so that objects
// that name each other find each other; then the application and every entry are compiled anew.
#pragma once

#include "painters/library/operations.h"

namespace kv {

// The passes themselves; stop when the user said No to a failure. True when they ran through.
bool pl_migrate(PlRun& run);
// The Migrate dialog, which lists the libraries and runs the migration on OK. Gives the libraries whose
// entries it changed, lower-cased.
std::set<std::string> pl_migrate_dialog(SysPainterContext& context, HWND sheet);

} // namespace kv
