// The Gridform preview and report runner: a compiled Gridform run live against the painters' shared
// connection in a sheet of the frame, either of its own or in place of the painter that opened it.
// The Gridform, SQL and database painters preview with it; the frame opens stored reports with it.
#pragma once

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "gf/window/control.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

struct SysPainterContext;

enum class PgftPreviewMode : std::int16_t {
    own_sheet = 1030,
    read_only_in_place = 1031,
    in_place = 1032,
    report_layout = 1033,
    report_viewer = 1034,
};

enum PgftPreviewFlags : std::uint16_t {
    pgft_report_layout = 0x80,
    pgft_read_only_in_place = 0x100,
    pgft_in_place = 0x200,
    pgft_retrieve_at_once = 0x400,
    pgft_retrieve_now = 0x2000,
};

// Modes 1030 to 1033 take a PgftPreviewRequest.

// Mode 1034 takes the frame's own record of an object to open (its name and library), or none for the
// open-object dialog; and as `value`, the address of a std::string of retrieval arguments in the forms of
// Gridform source, or 0.
using PgftReportRequest = PlObjectRequest;

// The mode a caller takes for its flags, and whether it opens in place of its own sheet.
PgftPreviewMode pgft_mode_for(std::uint16_t flags);
bool pgft_opens_in_place(std::uint16_t flags);

// The new sheet, or none. `request` is a PgftPreviewRequest, or for mode 1034 a PgftReportRequest or
// null.
HWND PGFT_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
// The same, taking the place of the sheet that `caller` is in.
HWND PGFT_CREATETOGGLE(HWND caller, int mode, LPARAM unused, const void* request, SysPainterContext& context);
LRESULT PGFT_MAINWND(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam);

// Registers the two create entries with the frame.
void pgft_register_painter();

} // namespace kv
