// Previewing: the exported entry with which painters open the Gridform preview on a compiled definition,
// and the painter's own preview of the definition it designs.
#pragma once

#include "gf/window/control.h"
#include "painters/gridform/painter_context.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;

// The painter's own flag words: the preview takes its sheet's place.
inline constexpr std::uint16_t dav_preview_flags = 0x0A00;
inline constexpr std::uint16_t dav_report_preview_flags = 0x0A80;
inline constexpr std::uint16_t dav_preview_retrieves = 0x2000;

// Opens the preview on the definition: in place of the caller's sheet with flag 0x0100 or 0x0200, else
// in a sheet of its own.
int PGFPREVIEW(
    HWND caller, SysPainterContext& environment, std::string_view title, GfHandle definition, std::uint16_t flags);

// The attributes of a compiled Gridform and of each of its objects, one line each ("gridform", a tab, the
// attributes); objects with generated names ("obj_" and a digit) are left out. Nothing when it cannot be
// loaded.
std::optional<std::string> PGFPREVIEWOBJECTS(
    HWND parent, std::span<const std::string> libraries, std::string_view entry);

// The preview of what is being designed: the current source when anything changed since the last save or
// the object was never saved, else the stored image. Says so when there is no definition to run.
void dav_preview_definition(DavPainterContext& context, SysPainterContext& environment);

} // namespace kv
