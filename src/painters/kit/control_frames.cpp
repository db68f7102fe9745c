// The sunken frames around a dialog's fields and lists, and the colours of its controls. A frame is
// two pixels deep: the inner one lies on the control's border and the outer one on the dialog.
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int frame_reach = 2;

bool has_class(HWND window, std::initializer_list<std::string_view> names)
{
    const std::string name = GetClassName(window);
    return std::ranges::any_of(names, [&](std::string_view wanted) { return equals_ignoring_case(name, wanted); });
}

bool is_own_field(HWND control)
{
    return has_class(control, {"kvgf030", "kvdrawtb030", "kvedit030"});
}

bool is_framed(HWND control)
{
    const uint32_t style = window_style(control);
    if (has_class(control, {"ComboBox"}))
        return (style & combo_type_mask) != CBS_SIMPLE;
    if (has_class(control, {"Static"}))
        return (style & WS_BORDER) && GetWindowTextLength(control) > 0;
    return has_class(control, {"Edit", "ListBox"}) || (is_own_field(control) && (style & WS_BORDER));
}

bool is_shown(HWND control)
{
    return (window_style(control) & WS_VISIBLE) != 0;
}

void draw_line(HDC dc, int system_color, std::initializer_list<POINT> points)
{
    const Selected pen{dc, KVC_GET3DPEN(system_color)};
    Polyline(dc, points);
}

void kvc_draw_control_frame(HWND dialog, HWND control)
{
    const RECT window = GetWindowRect(dialog);
    const auto [left, top, right, bottom] = GetWindowRect(control).moved(-window.left, -window.top);
    const HDC dc = GetWindowDC(dialog);
    draw_line(dc, COLOR_BTNSHADOW, {{left - 1, bottom - 1}, {left - 1, top - 1}, {right, top - 1}});
    draw_line(dc, COLOR_WINDOWFRAME, {{left, bottom}, {left, top}, {right, top}});
    // A scroll bar or a drop-down button keeps its own dark outline.
    if ((window_style(control) & WS_VSCROLL) || has_class(control, {"ComboBox"}))
        draw_line(dc, COLOR_BTNFACE, {{left + 1, bottom - 1}, {right - GetSystemMetrics(SM_CXVSCROLL), bottom - 1}});
    else
        draw_line(dc, COLOR_BTNFACE, {{left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}});
    draw_line(dc, COLOR_BTNHIGHLIGHT, {{right, top - 1}, {right, bottom}, {left - frame_reach, bottom}});
    ReleaseDC(dialog, dc);
}

void wipe_control_frame(HWND dialog, HWND control)
{
    const RECT place = window_rect_in_parent(control);
    const auto covers_it = [&](HWND other) {
        return is_shown(other) && !window_rect_in_parent(other).intersected(place).empty();
    };
    if (std::ranges::none_of(child_windows(dialog), covers_it))
        frame_solid(ClientDC{dialog}, place.inflated(1, 1), GetSysColor(COLOR_BTNFACE));
}

HBRUSH use_face_colors(HDC dc, int text_color)
{
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(text_color));
    return GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

HPEN KVC_GET3DPEN(int system_color)
{
    const auto make = [](int color) { return std::pair{color, CreatePen(PS_SOLID, 1, GetSysColor(color))}; };
    static const std::pair<int, HPEN> pens[] = {
        make(COLOR_BTNFACE), make(COLOR_WINDOWFRAME), make(COLOR_BTNHIGHLIGHT), make(COLOR_BTNSHADOW)};
    const auto pen = std::ranges::find(pens, system_color, &std::pair<int, HPEN>::first);
    return (pen == std::end(pens) ? pens : pen)->second;
}

void KVC_DIALOGPAINT(HWND dialog, bool painting)
{
    for (HWND control : child_windows(dialog)) {
        if (!is_framed(control) || is_shown(control) != painting)
            continue;
        if (painting)
            kvc_draw_control_frame(dialog, control);
        else
            wipe_control_frame(dialog, control);
    }
}

HBRUSH KVC_DIALOGCTLCOLOR(HWND dialog, HDC dc, int control_type, HWND control)
{
    // The parts of a combo box lie inside the frame of the whole.
    const bool framed = GetParent(control) == dialog && is_framed(control);
    if (framed && is_shown(control))
        kvc_draw_control_frame(dialog, control);

    switch (control_type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_SCROLLBAR:
        return {};
    case CTLCOLOR_STATIC:
        return framed ? HBRUSH{} : use_face_colors(dc, IsWindowEnabled(control) ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
    default:
        return is_own_field(control) ? HBRUSH{} : use_face_colors(dc, COLOR_BTNTEXT);
    }
}

void KVC_SHOWWINDOW(HWND control, int command)
{
    const bool was_framed_here = command == SW_HIDE
        && (is_own_field(control) || has_class(control, {"Button", "ComboBox", "Edit", "ListBox", "Static"}));
    if (was_framed_here) {
        const RECT around = window_rect_in_parent(control).inflated(frame_reach, frame_reach);
        InvalidateRect(GetParent(control), &around, true);
    }
    ShowWindow(control, command);
    if (command == SW_SHOWNORMAL || command == SW_SHOW) {
        InvalidateRect(control, nullptr, true);
        UpdateWindow(control);
    }
}

} // namespace kv
