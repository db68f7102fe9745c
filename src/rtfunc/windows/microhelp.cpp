#include "rtfunc/windows/microhelp.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

constexpr std::string_view ready_text = "Ready";
constexpr std::size_t longest_text = 128;
constexpr int font_points = 8;
constexpr int height_around_text = 9;

constexpr COLORREF face_color = RGB(192, 192, 192);
constexpr COLORREF shadow_color = RGB(130, 130, 130);
constexpr COLORREF light_color = RGB(255, 255, 255);
constexpr COLORREF edge_color = RGB(0, 0, 0);

RECT line_rect(const FnEntry& frame)
{
    RECT line = GetClientRect(frame.window());
    line.top = line.bottom - frame.info.microhelp.height;
    return line;
}

// The sunken field, with its edges.
RECT field_rect(const RECT& line)
{
    return {line.left + 3, line.top + 4, line.right - 2, line.bottom - 2};
}

} // namespace

void fn_init_microhelp(FnEntry& frame)
{
    const FnEntryRef client = fn_get_ctldata(GetDlgItem(frame.window(), mdi_client_id));
    FnMicroHelp& line = frame.info.microhelp;
    line.font = frame.context().gdi_cache.font({.lfHeight = -font_points, .lfFaceName = "MS Sans Serif"});
    if (frame.record->data<FnWindowData>().type == sys::WindowType::MDIHelp) {
        const ClientDC dc(frame.window());
        const Selected font(dc, line.font.get());
        line.height = GetTextMetrics(dc).tmHeight + height_around_text;
        if (client)
            client->fields().set_number(sys::mdiclient::MicroHelpHeight, y_to_units(line.height));
    } else if (client) {
        line.height = client->fields().y_pixels(sys::mdiclient::MicroHelpHeight);
    }
    fn_set_microhelp(fn_get_ctldata(frame.window()), "");
}

bool fn_set_microhelp(const FnEntryRef& window, std::string_view text)
{
    const FnEntryRef frame = fn_frame_of(window);
    if (!frame || frame->info.microhelp.height == 0)
        return false;
    std::string shown(text);
    if (shown.empty())
        shown =
            ObjectFields(frame->run.ob_context, frame->context().application).text(sys::application::DefaultMicroHelp);
    shown = shown.empty() ? ready_text : shown.substr(0, longest_text);
    if (shown != std::exchange(frame->info.microhelp.text, shown)) {
        const RECT field = field_rect(line_rect(*frame));
        InvalidateRect(frame->window(), &field, false);
        UpdateWindow(frame->window());
    }
    return true;
}

void fn_paint_microhelp(const FnEntry& frame, HDC dc)
{
    const RECT line = line_rect(frame);
    if (line.empty())
        return;
    fill_color(dc, line, face_color);
    fill_color(dc, RECT::at(line.origin(), {line.width(), 1}), edge_color);
    fill_color(dc, RECT::at({line.left, line.top + 1}, {line.width(), 1}), light_color);

    const RECT field = field_rect(line);
    fill_color(dc, field, light_color);
    fill_color(dc, {field.left, field.top, field.right - 1, field.bottom - 1}, shadow_color);
    fill_color(dc, field.inflated(-1, -1), face_color);

    const SavedDC saved(dc);
    SelectObject(dc, frame.info.microhelp.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const RECT text_area = field.inflated(-3, -1);
    DrawText(dc, frame.info.microhelp.text, text_area, DT_SINGLELINE);
}

} // namespace kv
