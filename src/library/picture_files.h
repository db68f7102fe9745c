// Pictures, icons and cursors by file name. A copy that was built into one of the libraries (an
// executable, say) is preferred to the file, so that an application looks the same wherever it runs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shared/gui/bitmaps.h"

namespace kv {

// Each gives a new object, which the caller deletes, or none.
Picture SHR_PICTURE_LOAD(std::string_view name, std::span<const std::string> libraries = {});
HICON SHR_ICON_LOAD(std::string_view name, std::span<const std::string> libraries = {});
HCURSOR SHR_CURSOR_LOAD(std::string_view name, std::span<const std::string> libraries = {});

} // namespace kv
