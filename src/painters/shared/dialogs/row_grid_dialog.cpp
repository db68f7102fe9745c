#include "painters/shared/dialogs/row_grid_dialog.h"

#include "frame/services.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view kept_procedure = "grid.procedure";
constexpr std::string_view field_of_edit = "grid.field";

} // namespace

DialogItem RowGridDialog::grid_with_scroll_bar(std::vector<dlg::Items> cells, int scroll_bar)
{
    using namespace dlg;
    const DialogItem bar =
        control(scroll_bar, "scrollbar", SBS_VERT | WS_TABSTOP).pixels(GetSystemMetrics(SM_CXVSCROLL), 0).grow();
    return row({grid(std::move(cells)), bar});
}

RowGridDialog::RowGridDialog(SysPainterContext& context, Layout layout)
    : context_(context)
    , layout_(std::move(layout))
{
}

int RowGridDialog::column_of(int id) const
{
    for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
        const int first = layout_.columns[column].first;
        if (id >= first && id < first + rows)
            return static_cast<int>(column);
    }
    return -1;
}

int RowGridDialog::row_of(int id) const
{
    const int column = column_of(id);
    return column < 0 ? -1 : id - layout_.columns[static_cast<std::size_t>(column)].first;
}

int RowGridDialog::scroll_maximum() const
{
    return std::max(grid_count() - rows, 0);
}

void RowGridDialog::fill_rows()
{
    refreshing_ = true;
    for (int row = 0; row < rows; ++row)
        fill_row(row, index_of(row));
    ShowWindow(item(layout_.scroll_bar), grid_count() > rows ? SW_SHOW : SW_HIDE);
    refreshing_ = false;
}

void RowGridDialog::set_scroll_range()
{
    scroll_ = std::min(scroll_, scroll_maximum());
    SetScrollRange(item(layout_.scroll_bar), SB_CTL, 0, scroll_maximum(), false);
    SetScrollPos(item(layout_.scroll_bar), SB_CTL, scroll_, true);
}

void RowGridDialog::scroll_to(int position)
{
    position = std::clamp(position, 0, scroll_maximum());
    if (position == scroll_)
        return;
    scroll_ = position;
    SetScrollPos(item(layout_.scroll_bar), SB_CTL, position, true);
    fill_rows();
}

// Thumb tracking and the end of a scroll change nothing.
void RowGridDialog::scroll(int action, int thumb)
{
    switch (action) {
    case SB_LINEUP:
        return scroll_to(scroll_ - 1);
    case SB_LINEDOWN:
        return scroll_to(scroll_ + 1);
    case SB_PAGEUP:
        return scroll_to(scroll_ - page);
    case SB_PAGEDOWN:
        return scroll_to(scroll_ + page);
    case SB_THUMBPOSITION:
        return scroll_to(thumb);
    case SB_TOP:
        return scroll_to(0);
    case SB_BOTTOM:
        return scroll_to(scroll_maximum());
    default:
        return;
    }
}

RECT RowGridDialog::place_in_dialog(HWND control) const
{
    const RECT place = GetWindowRect(control);
    POINT corners[2]{{place.left, place.top}, {place.right, place.bottom}};
    ScreenToClient(window(), corners[0]);
    ScreenToClient(window(), corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The marker sits in the column between the marker edge and the first field, at the row's middle.
RECT RowGridDialog::marker_place(int row) const
{
    const RECT edge = place_in_dialog(item(layout_.marker_edge));
    const RECT field = place_in_dialog(item(layout_.columns.front().first + row));
    const int middle = (field.top + field.bottom) / 2;
    return {edge.left + 2, middle - 6, field.left - 1, middle + 6};
}

void RowGridDialog::draw_marker(HDC dc, int row) const
{
    const RECT place = marker_place(row);
    const int x = (place.left + place.right) / 2 - 3;
    const int y = (place.top + place.bottom) / 2;
    const POINT arrow[3]{{x, y - 5}, {x + 6, y}, {x, y + 5}};
    const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    const HBRUSH previous = SelectObject(dc, brush);
    Polygon(dc, arrow);
    SelectObject(dc, previous);
    DeleteObject(brush);
}

void RowGridDialog::move_marker(int row)
{
    if (row == current_)
        return;
    const HDC dc = GetDC(window());
    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, marker_place(current_), face);
    DeleteObject(face);
    current_ = row;
    draw_marker(dc, row);
    ReleaseDC(window(), dc);
}

bool RowGridDialog::shifted()
{
    return GetKeyState(VK_SHIFT) < 0;
}

bool RowGridDialog::go_to(int id)
{
    const HWND control = item(id);
    if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control))
        return false;
    const int column = column_of(id);
    if (column < 0 || !layout_.columns[static_cast<std::size_t>(column)].own_keys)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, -1));
    SetFocus(control);
    return true;
}

bool RowGridDialog::check(HWND field, HWND going_to)
{
    if (cancelling_ || error_pending_) {
        cancelling_ = false;
        return true;
    }
    // A row that is being deleted need not be right first; holding it up would leave only Cancel.
    if (layout_.delete_button && going_to && going_to == item(layout_.delete_button)
        && row_of(GetDlgCtrlID(field)) == current_)
        return true;
    const int problem = check_field(field, going_to);
    if (!problem)
        return true;
    error_pending_ = true;
    PostMessage(
        window(), WM_COMMAND, static_cast<WPARAM>(layout_.show_message), MAKELONG(GetDlgCtrlID(field), problem));
    return false;
}

bool RowGridDialog::check_focused()
{
    const HWND focused = GetFocus();
    return (focused && IsChild(window(), focused) ? check(focused, {}) : true) && !error_pending_;
}

void RowGridDialog::show_message(int id, int text)
{
    MessageBeep(0);
    SYS_MESSAGE_BOX(&context_, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, layout_.messages, text);
    error_pending_ = true;
    const HWND control = item(id);
    SendMessage(control, EM_SETSEL, 0, MAKELONG(0, -1));
    SetFocus(control);
    error_pending_ = false;
}

// The arrow and page keys move between rows, scrolling at the grid's edges, once the field is right.
bool RowGridDialog::on_key(HWND control, int key)
{
    // While a drop-down's list is open, Esc and Enter close it and choose in it, not in the dialog. Only
    // a drop-down is asked: the same number means Undo to an edit.
    const int field_column = column_of(GetDlgCtrlID(control));
    const bool drop_down = field_column >= 0 && layout_.columns[static_cast<std::size_t>(field_column)].own_keys;
    if ((key == VK_ESCAPE || key == VK_RETURN) && drop_down && SendMessage(control, CB_GETDROPPEDSTATE) != 0)
        return false;
    if (key == VK_ESCAPE) {
        cancelling_ = true;
        PostMessage(window(), WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    if (key == VK_RETURN) {
        if ((GetWindowLong(item(layout_.ok), GWL_STYLE) & 0x0F) != BS_DEFPUSHBUTTON)
            return false;
        PostMessage(window(), WM_COMMAND, static_cast<WPARAM>(layout_.ok), 0);
        return true;
    }
    const int id = GetDlgCtrlID(control);
    const int row = row_of(id);
    if (key == VK_TAB && row >= 0) {
        if (!check(control, tab_goes_to(control)) || error_pending_)
            return true;
        if (!grid_key(control, key))
            SetFocus(GetNextDlgTabItem(window(), control, shifted()));
        return true;
    }
    if (grid_key(control, key))
        return true;
    const bool moves =
        key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
    if (row < 0 || !moves || layout_.columns[static_cast<std::size_t>(column_of(id))].own_keys)
        return false;
    if (!check(control, {}) || error_pending_)
        return true;
    const auto last_row = [this] { return std::min(rows - 1, grid_count() - 1 - scroll_); };
    switch (key) {
    case VK_UP:
        if (row == 0)
            scroll(SB_LINEUP, 0);
        go_to(row_field(std::max(row - 1, 0)));
        break;
    case VK_DOWN:
        if (row == rows - 1)
            scroll(SB_LINEDOWN, 0);
        else if (row + 1 <= last_row())
            go_to(row_field(row + 1));
        break;
    case VK_PRIOR:
    case VK_HOME:
        scroll(key == VK_HOME ? SB_TOP : SB_PAGEUP, 0);
        go_to(row_field(0));
        break;
    default:
        scroll(key == VK_END ? SB_BOTTOM : SB_PAGEDOWN, 0);
        go_to(row_field(last_row()));
        break;
    }
    return true;
}

LRESULT RowGridDialog::control_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // A drop-down's keys reach the edit inside it; the field is the drop-down.
    const HWND field =
        GetProp(control, field_of_edit) ? HWND{static_cast<std::uint16_t>(GetProp(control, field_of_edit))} : control;
    const HWND dialog = GetParent(field);
    auto* self = dynamic_cast<RowGridDialog*>(from_lparam<PainterDialog>(dialog_parameter(dialog)));
    const auto kept = reinterpret_cast<WNDPROC>(GetProp(control, kept_procedure));
    if (self) {
        if (message == WM_KEYDOWN && self->on_key(field, static_cast<int>(wParam)))
            return 0;
        if (message == WM_CHAR && (wParam == VK_ESCAPE || wParam == VK_RETURN || wParam == VK_TAB))
            return 0;
        // The grid's fields take every key, Tab included, so that the rows scroll as the focus moves.
        if (message == WM_GETDLGCODE && self->row_of(GetDlgCtrlID(field)) >= 0)
            return CallWindowProc(kept, control, message, wParam, lParam) | DLGC_WANTALLKEYS;
        if (message == WM_LBUTTONDOWN) {
            const bool on_cancel = GetDlgCtrlID(field) == IDCANCEL;
            self->cancelling_ = on_cancel;
            if (on_cancel)
                self->focus_before_cancel_ = GetFocus();
        }
        // A field is checked as the focus leaves it for another control of the dialog; a box or
        // another window taking the focus is no such move.
        const HWND going_to{static_cast<std::uint16_t>(wParam)};
        if (message == WM_KILLFOCUS && IsChild(dialog, going_to) && going_to != field && !self->refreshing_
            && !self->check(field, going_to))
            return 0;
    }
    return CallWindowProc(kept, control, message, wParam, lParam);
}

void RowGridDialog::take_over(int id)
{
    HWND control = item(id);
    if (!control)
        return;
    const int column = column_of(id);
    if (column >= 0 && layout_.columns[static_cast<std::size_t>(column)].own_keys) {
        if (const HWND edit = GetWindow(control, GW_CHILD)) {
            SetProp(edit, field_of_edit, control.value);
            control = edit;
        }
    }
    const WNDPROC kept = subclass_window(control, control_procedure);
    SetProp(control, kept_procedure, reinterpret_cast<LPARAM>(kept));
}

LRESULT RowGridDialog::on_message(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window(), paint);
        draw_marker(dc, current_);
        EndPaint(window(), paint);
        return true;
    }
    case WM_VSCROLL:
        if (check_focused())
            scroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
        return true;
    case WM_COMMAND:
        if (static_cast<int>(LOWORD(wParam)) == layout_.show_message)
            show_message(LOWORD(lParam), HIWORD(lParam));
        else
            grid_command(LOWORD(wParam), HIWORD(lParam));
        return true;
    default:
        return PainterDialog::on_message(message, wParam, lParam);
    }
}

} // namespace kv
