// The window painter: a painting sheet for windows, with the file commands, the save prompt, the
// Window Style and Window Position dialogs and the preview of the painted window.
//
// The surface does the painting and the saving; this painter stands in front of it on the same sheet
// and answers the commands the surface leaves to it.
#pragma once

#include "frame/context.h"
#include "frame/objects/object_records.h"
#include "painters/surface/sheet.h"

#include <optional>

namespace kv {

struct PwPreview;

// The window painter's own block in the sheet.
struct PwSheetBlock {
    PwSheetBlock();
    ~PwSheetBlock();

    HWND preview_window;
    std::unique_ptr<PwPreview> preview;
    HCURSOR sheet_cursor;
    std::optional<PlObjectRequest> open_request;
    HWND style_sample;
    HMENU style_sample_menu;
    HWND position_sketch;
    // The Window Position dialog's centring: it places the window, and is offered again next time.
    bool center_horizontally = false;
    bool center_vertically = false;
};

HWND PW_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PW_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// The painter's block of a sheet that it serves; null for any other sheet.
PwSheetBlock* pw_block(KvwsSheet& sheet);

// The dialogs; both answer 1 for OK.
int pw_window_style_dialog(KvwsSheet& sheet);
int pw_window_position_dialog(KvwsSheet& sheet);

// The preview of the painted window. Starting fails, after a box, while another preview runs.
bool pw_start_preview(KvwsSheet& sheet);
void pw_end_preview(KvwsSheet& sheet);
inline constexpr std::string_view pw_preview_class = "WindowPreviewTest";

// Registers PW_CREATE and the Window button of the painter bar.
void pw_register_painter();

} // namespace kv
