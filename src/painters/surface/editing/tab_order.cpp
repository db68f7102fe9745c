// The tab order and its editing mode.
//
// The numbers are drawn through the surface's window DC, which child windows do not clip, so they
// show over the controls they belong to.

#include "painters/surface/editing/tab_order.h"

#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace kv {
namespace {

// Keeps the tab values in the controls' records and lets the user change them by mouse and keys.
// The toggle enters or leaves the mode; in it a click or a step to the next control goes through
// kvws_set_tab_order_control, which makes one control current, and keys then edit that control's
// value. The current control and the digits typed so far live in sheet.edit and change together,
// so digits meant for one control do not run on into another. Numbers are painted straight onto
// the surface, so whatever repaints the surface must be followed by drawing them again.
constexpr COLORREF number_color = RGB(255, 0, 0);
constexpr COLORREF current_text_color = RGB(0, 0, 255);
constexpr COLORREF current_back_color = RGB(255, 0, 0);
// Typed values therefore end at 999; a fourth digit beeps in kvws_tab_order_key. Renumbering is
// not bound by this.
constexpr std::size_t max_digits = 3;

// Shapes without a window and controls that are not shown get no number and cannot be clicked or
// stepped to. They may still hold a value, and kvws_renumber_tab_order counts it.
bool takes_part(const KvwsSheet& sheet, const KvwsControl& control)
{
    return !kvws_is_drawn(control) && control.window() && kvws_is_shown(sheet, control);
}

// Refers into the record itself, so assigning to the result changes the control. The control must
// have a record.
int& tab_value(KvwsControl& control)
{
    return control.record->tab_order;
}

// With no digits from_chars leaves the value alone, so an empty string reads as 0, which is how
// deleting the last digit takes a control out of the order.
int read_digits(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

void redraw_current(KvwsSheet& sheet)
{
    if (sheet.edit.tab_control)
        kvws_draw_tab_number(sheet, *sheet.edit.tab_control);
    sheet.modified = true;
}

} // namespace

// Classes not listed, such as check boxes, radio buttons and static texts, fall to the default and
// are left out.
bool kvws_takes_tab_order(ObTypeWord system_class)
{
    switch (system_class) {
    case class_command_button:
    case class_gridform:
    case class_drop_down_list_box:
    case class_group_box:
    case class_list_box:
    case class_multi_line_edit:
    case class_single_line_edit:
    case class_user_object:
    case class_edit_mask:
    case class_picture_button:
        return true;
    default:
        return false;
    }
}

// Value 0 means out of the order and stays 0. The others are sorted by their present values and
// spread out again: 10, 11, 20 becomes 10, 20, 30.
void kvws_renumber_tab_order(KvwsSheet& sheet)
{
    std::vector<KvwsControl*> numbered;
    for (const auto& control : sheet.controls) {
        if (control->record && control->record->tab_order != 0)
            numbered.push_back(control.get());
    }
    // A single numbered control keeps the value it has, for instance the 1 that
    // kvws_tab_order_of_new gives to the first one.
    if (numbered.size() < 2)
        return;
    // The sort must be stable, as this is what keeps equal values in list order.
    std::ranges::stable_sort(numbered, {}, [](const KvwsControl* control) { return control->record->tab_order; });
    int value = 0;
    for (KvwsControl* control : numbered)
        tab_value(*control) = value += 10;
}

void kvws_tab_order_of_new(KvwsSheet& sheet, KvwsControl& control)
{
    const FnControlRecord& placed = *control.record;
    const KvwsControl* before = nullptr;
    // Reading order: the higher control comes first, and at the same height the one further left.
    auto precedes = [](const FnControlRecord& a, const FnControlRecord& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    };
    for (const auto& node : sheet.controls) {
        if (node.get() == &control || !node->record || node->record->tab_order == 0)
            continue;
        if (!precedes(*node->record, placed))
            continue;
        // Keeps the latest of the controls that precede the new one, whatever their order in the
        // list.
        if (!before || precedes(*before->record, *node->record))
            before = node.get();
    }
    // One more than a multiple of ten falls before the next control. With 10 and 20 in place, a
    // control that follows the first gets 11, and renumbering makes the three 10, 20, 30. With
    // nothing before it, 1 puts it ahead of the 10.
    tab_value(control) = before ? before->record->tab_order + 1 : 1;
    kvws_renumber_tab_order(sheet);
}

// The box is four character cells wide and one high, in the surface's client coordinates, flush
// with the control's right edge. With cells of 8 by 16, a control at 100, 50 that is 80 wide gets
// left 148, top 42, right 180, bottom 58.
RECT kvws_tab_number_rect(const KvwsSheet& sheet, const FnControlRecord& record)
{
    const SIZE cell = kvws_char_size();
    const RECT client = GetClientRect(sheet.surface);
    RECT box;
    box.left = std::max(record.x + record.width - 4 * cell.cx, 1);
    // The box straddles the upper edge by half a cell, except on a group box, where it starts at
    // the record's top.
    box.top = std::max(record.system_class == class_group_box ? record.y : record.y - cell.cy / 2, 1);
    box.right = box.left + 4 * cell.cx;
    box.bottom = box.top + cell.cy;
    // Near the right or bottom edge the box is pushed back as a whole, so it keeps its size and
    // stays inside the client area.
    if (box.right >= client.right) {
        box.right = client.right - 1;
        box.left = client.right - 4 * cell.cx - 1;
    }
    if (box.bottom >= client.bottom) {
        box.bottom = client.bottom - 1;
        box.top = client.bottom - cell.cy - 1;
    }
    return box;
}

void kvws_draw_tab_number(KvwsSheet& sheet, const KvwsControl& control)
{
    if (!sheet.surface || !control.record)
        return;
    const bool framed = sheet.kind != KvwsPainterKind::Form;
    // A window DC starts at the window's outer corner, not at its client area, so the border is
    // added to the client coordinates where the surface has one.
    const POINT border{framed ? GetSystemMetrics(SM_CXBORDER) : 0, framed ? GetSystemMetrics(SM_CYBORDER) : 0};
    RECT box = kvws_tab_number_rect(sheet, *control.record).moved(border.x, border.y);
    const HDC dc = GetWindowDC(sheet.surface);
    if (sheet.sheet_font)
        SelectObject(dc, sheet.sheet_font);
    const std::string number = std::to_string(control.record->tab_order);
    if (&control == sheet.edit.tab_control) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, current_back_color);
        SetTextColor(dc, current_text_color);
        // The blanks paint the background over what an earlier, longer number left, as when 120 is
        // cut to 12.
        DrawText(dc, "      ", box, DT_SINGLELINE | DT_RIGHT);
    } else {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, number_color);
    }
    DrawText(dc, number, box, DT_SINGLELINE | DT_RIGHT);
    ReleaseDC(sheet.surface, dc);
}

void kvws_draw_tab_numbers(KvwsSheet& sheet)
{
    for (const auto& control : sheet.controls) {
        if (takes_part(sheet, *control))
            kvws_draw_tab_number(sheet, *control);
    }
}

void kvws_set_tab_order_control(KvwsSheet& sheet, KvwsControl* control)
{
    KvwsControl* old = sheet.edit.tab_control;
    // A click on the control that is already current returns here and keeps the digits typed so
    // far.
    if (old == control)
        return;
    // The new current control is set before the repaint below, so the old one is drawn again in
    // the plain colours.
    sheet.edit.tab_control = control;
    sheet.edit.typed_digits.clear();
    if (old && old->record) {
        // The box lies over the controls, so the repaint must cover them too.
        const RECT box = kvws_tab_number_rect(sheet, *old->record).inflated(1, 1);
        const uint32_t style = window_style(sheet.surface);
        // Without the clip style the invalidation reaches the surface beneath the child windows
        // too. The style is put back before UpdateWindow paints.
        SetWindowLong(sheet.surface, GWL_STYLE, style & ~WS_CLIPCHILDREN);
        RedrawWindow(sheet.surface, &box, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        SetWindowLong(sheet.surface, GWL_STYLE, style);
        UpdateWindow(sheet.surface);
        // The repaint may have wiped parts of neighbouring numbers, so they are all drawn again.
        kvws_draw_tab_numbers(sheet);
    }
    if (control)
        kvws_draw_tab_number(sheet, *control);
}

void kvws_tab_order_click(KvwsSheet& sheet)
{
    POINT point = GetCursorPos();
    ScreenToClient(sheet.surface, point);
    KvwsControl* winner = nullptr;
    // Number boxes are tried before the controls' own areas, because a box may lie over a
    // neighbour and should still pick the control it belongs to. A click that meets neither leaves
    // no control current.
    for (const auto& control : sheet.controls) {
        if (takes_part(sheet, *control) && kvws_tab_number_rect(sheet, *control->record).contains(point)) {
            winner = control.get();
            break;
        }
    }
    if (!winner) {
        for (const auto& control : sheet.controls) {
            if (takes_part(sheet, *control) && kvws_control_rect(sheet, *control).contains(point)) {
                winner = control.get();
                break;
            }
        }
    }
    kvws_set_tab_order_control(sheet, winner);
    // The digits that follow are the surface's keys, also when the click was on a control's window.
    SetFocus(sheet.surface);
}

// The digits build the value as they come: 1 and then 2 gives 1 and then 12. The first digit after
// a control becomes current replaces its old value, since the digit string starts empty.
void kvws_tab_order_key(KvwsSheet& sheet, int key)
{
    KvwsControl* control = sheet.edit.tab_control;
    if (!control)
        return;
    std::string& digits = sheet.edit.typed_digits;
    int digit = -1;
    if (key >= '0' && key <= '9')
        digit = key - '0';
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        digit = key - VK_NUMPAD0;

    if (digit >= 0) {
        if (digits.size() >= max_digits) {
            MessageBeep(0);
            return;
        }
        // After a leading zero a further zero is dropped without a beep or a redraw.
        if (digit == 0 && digits.starts_with('0'))
            return;
        digits.push_back(static_cast<char>('0' + digit));
        tab_value(*control) = read_digits(digits);
    } else if (key == VK_BACK) {
        digits.clear();
        tab_value(*control) = 0;
    } else if (key == VK_DELETE) {
        // With nothing typed yet, Delete works on the value shown: 30 becomes 3, and a 5 typed
        // next makes it 35. Backspace instead clears the value to 0 at once.
        if (!digits.empty())
            digits.pop_back();
        else if (tab_value(*control) != 0)
            digits = std::to_string(tab_value(*control)), digits.pop_back();
        tab_value(*control) = read_digits(digits);
    } else {
        // Other keys leave before the redraw, so they do not mark the sheet as modified.
        return;
    }
    redraw_current(sheet);
}

// Looks for the nearest value beyond the current one and, in the same pass, for the far end to
// wrap to. With 10, 20, 30 and 20 current, forward finds 30; from 30 nothing is beyond, so it
// wraps to 10.
void kvws_tab_order_next(KvwsSheet& sheet, bool backward)
{
    const KvwsControl* current = sheet.edit.tab_control;
    // With no current control the start lies outside the values, so forward begins at the lowest
    // and backward at the highest.
    const int value = current ? current->record->tab_order : (backward ? SHRT_MAX : -1);
    KvwsControl* best = nullptr;
    KvwsControl* wrap = nullptr;
    for (const auto& node : sheet.controls) {
        KvwsControl& control = *node;
        const int v = control.record ? control.record->tab_order : 0;
        if (&control == current || v == 0 || !takes_part(sheet, control))
            continue;
        // The comparison is strict, so a control that shares the current value does not count as
        // beyond it.
        const bool beyond = backward ? v < value : v > value;
        if (beyond && (!best || (backward ? v > best->record->tab_order : v < best->record->tab_order)))
            best = &control;
        if (!wrap || (backward ? v > wrap->record->tab_order : v < wrap->record->tab_order))
            wrap = &control;
    }
    if (KvwsControl* chosen = best ? best : wrap)
        kvws_set_tab_order_control(sheet, chosen);
}

void kvws_toggle_tab_order(KvwsSheet& sheet)
{
    const bool entering = !sheet.tab_order_mode;
    kvws_menus_for_tab_order(sheet, entering);
    sheet.tab_order_mode = entering;
    // On entering, this spreads out the numbers about to be shown; on leaving, it settles the
    // values typed in between.
    kvws_renumber_tab_order(sheet);
    // Set directly and not through kvws_set_tab_order_control, as the old box needs no repaint of
    // its own here.
    sheet.edit.tab_control = nullptr;
    sheet.edit.typed_digits.clear();
    if (entering) {
        // Pending paint is worked off first; coming later, it would cover the numbers.
        UpdateWindow(sheet.surface);
        kvws_draw_tab_numbers(sheet);
    } else {
        kvws_refresh_control_frames(sheet);
    }
}

} // namespace kv
