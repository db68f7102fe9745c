// What one painter hands another's create entry through the registry, when it is more than the
// PlObjectRequest that names an object. They sit here, below every painter, so that a painter can
// open another without linking against it.
#pragma once

#include "frame/messages.h"
#include "gf/window/control.h"
#include "objmgr/ids.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kv {

// PS_CREATE's request for event scripts and object functions. It is copied: nothing in it is kept
// by address.
struct PsCreateRequest {
    // Tells the caller that its object changed; event scripts and object functions. It may outlive
    // the caller's sheet, and then does nothing.
    std::function<void()> mark_caller_modified;
    ObClassId object_class;
    // A global function: the function's name and library, and whether it is to be made.
    const PlObjectRequest* object = nullptr;
};

// PGFT_CREATE's request in modes 1030 to 1033: a compiled Gridform to preview.
struct PgftPreviewRequest {
    GfHandle definition;
    std::optional<std::string> title; // "GridformTest" without one
    std::uint16_t flags = 0;
};

// One entry of PW_PRINT's request, a std::vector of them; the mode is the number of copies.
struct PwReportEntry {
    std::string library;
    std::string entry; // with its suffix, "w_main.srw"
};

} // namespace kv
