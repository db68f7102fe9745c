// The kit's check boxes, which are marked with a cross. A button repaints itself after every change
// of state, so painting is all that has to be taken over.
#include "painters/kit/kit.h"
#include "platform/controls/button_look.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

constexpr std::string_view button_class = "Button";

bool is_check_box(HWND control)
{
    const uint32_t type = window_style(control) & button_type_mask;
    return equals_ignoring_case(GetClassName(control), button_class)
        && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE);
}

// Each stroke is three pixels wide.
void draw_cross(HDC dc, const RECT& box, bool enabled)
{
    const Selected pen{dc, KVC_GET3DPEN(enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW)};
    const auto [left, top, right, bottom] = box;
    const POINT strokes[][2] = {
        {{left, top}, {right, bottom}},
        {{left + 1, top}, {right, bottom - 1}},
        {{left, top + 1}, {right - 1, bottom}},
        {{left, bottom - 1}, {right, top - 1}},
        {{left, bottom - 2}, {right - 1, top - 1}},
        {{left + 1, bottom - 1}, {right, top}},
    };
    for (const auto& stroke : strokes)
        Polyline(dc, stroke);
}

void paint_check_box(HWND button, HDC dc)
{
    const Selected font{dc, HFONT{LOWORD(SendMessage(button, WM_GETFONT))}};
    const auto state = static_cast<int>(SendMessage(button, BM_GETSTATE));
    const ButtonLook look{
        .label = GetWindowText(button),
        .bounds = GetClientRect(button),
        .background = control_brush(button, dc, CTLCOLOR_BTN),
        .style = window_style(button),
        .pushed = (state & (BST_PUSHED | BST_INDETERMINATE)) != 0,
        .focused = (state & BST_FOCUS) != 0,
        .enabled = IsWindowEnabled(button),
    };
    const RECT well = draw_empty_check_box(dc, look);
    if (state & BST_CHECKED)
        draw_cross(dc, well.inflated(-1, -1), look.enabled);
}

} // namespace

void KVC_DIALOGPAINTCHECKBOX(HWND button, bool begin_paint)
{
    if (begin_paint)
        paint_check_box(button, PaintDC{button});
    else
        paint_check_box(button, ClientDC{button});
}

LRESULT KVC_DIALOGBUTTONSUB(HWND button, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && is_check_box(button)) {
        KVC_DIALOGPAINTCHECKBOX(button, true);
        return 0;
    }
    static const WNDPROC own_procedure = GetClassInfo({}, button_class)->lpfnWndProc;
    return CallWindowProc(own_procedure, button, message, wParam, lParam);
}

void KVC_DIALOGSUBCLASS(HWND dialog)
{
    for (HWND control : child_windows(dialog)) {
        if (is_check_box(control))
            subclass_window(control, KVC_DIALOGBUTTONSUB);
    }
}

} // namespace kv
