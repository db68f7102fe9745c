// The files that a run's scripts have open, by the numbers they were given.
#pragma once

#include "platform/kernel/file.h"
#include "typedefs/system_types.h"

#include <map>

namespace kv {

struct FnOpenFile {
    File file;
    sys::FileMode mode;
    sys::FileAccess access;
};

using FnOpenFiles = std::map<int, FnOpenFile>;

} // namespace kv
