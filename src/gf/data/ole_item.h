// The content of one blob cell. Copies of the row's item share it.
#pragma once

#include "platform/ole/ole.h"

#include <optional>

namespace kv {

struct GfOleItem {
    std::optional<OleObject> object;     // nothing when the blob could not be loaded
    std::string unreadable;              // and then its bytes, for a row that is inserted anew
    std::unique_ptr<OleSession> session; // while its server runs
    bool changed = false;                // since it was read
};

struct GfInstance;

// Shows the message of a status. Throws GfEscape when the window is destroyed meanwhile.
void gf_ole_error(GfInstance& instance, OLESTATUS status);

} // namespace kv
