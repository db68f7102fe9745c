// The combo box's keyboard, mouse and focus, and the dropping of its list. The combo box has the focus
// while it or its edit has.
#include "platform/controls/combo_control.h"
#include "platform/controls/edit_control.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <utility>

namespace kv {
namespace {

bool moves_between_items(int key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

} // namespace

LRESULT ComboControl::edit_procedure(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto combo = window_record<ComboControl>(GetParent(edit));
    if (combo && combo->list_ && combo->handle_key(message, wParam, lParam))
        return 0;
    const LRESULT result = control_procedure<EditControl>(edit, message, wParam, lParam);
    if (!combo || !combo->list_)
        return result;
    if (message == WM_SETFOCUS && GetFocus() == edit)
        combo->on_focus_gained();
    else if (message == WM_KILLFOCUS)
        combo->on_focus_lost(HWND{wParam});
    return message == WM_GETDLGCODE ? result | combo->extra_dialog_code(from_lparam<const MSG>(lParam)) : result;
}

std::optional<LRESULT> ComboControl::handle_input(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | extra_dialog_code(from_lparam<const MSG>(lParam));
    case WM_SETFOCUS:
        if (edit_)
            SetFocus(edit_);
        else
            on_focus_gained();
        return 0;
    case WM_KILLFOCUS:
        on_focus_lost(HWND{wParam});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!focused_)
            SetFocus(window());
        if (focused_ && (!edit_ || button_rect().contains(MAKEPOINT(lParam))))
            drop_list();
        return 0;
    case WM_COMMAND:
        if (HWND{LOWORD(lParam)} == list())
            on_list_notification(HIWORD(lParam));
        else if (HWND{LOWORD(lParam)} == edit_)
            on_edit_notification(HIWORD(lParam));
        return 0;
    case WM_MOVE:
    case WM_CANCELMODE:
        close_list();
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam)
            drop_list();
        else
            close_list();
        return true;
    case CB_GETDROPPEDSTATE:
        return dropped_;
    case WM_KEYDOWN:
    case WM_CHAR:
        if (!handle_key(message, wParam, lParam))
            SendMessage(edit_ ? edit_ : list(), message, wParam, lParam);
        return 0;
    default:
        return handle_key(message, wParam, lParam) ? std::optional<LRESULT>(0) : std::nullopt;
    }
}

// The keys that mean the same whether the combo box or its edit has the focus.
bool ComboControl::handle_key(unsigned message, WPARAM key, LPARAM lParam)
{
    const bool toggles =
        (message == WM_KEYDOWN && key == VK_F4) || (message == WM_SYSKEYDOWN && (key == VK_UP || key == VK_DOWN));
    if (toggles && !dropped_) {
        drop_list();
    } else if (toggles || (message == WM_KEYDOWN && key == VK_RETURN && dropped_)) {
        const int before = list_->current();
        list_->select_hot_item();
        finish_choosing(list_->current() != before);
    } else if (message == WM_KEYDOWN && key == VK_ESCAPE && dropped_) {
        cancel_choosing();
    } else if (message == WM_KEYDOWN && moves_between_items(key)) {
        SendMessage(list(), message, key, lParam);
    } else {
        return false;
    }
    return true;
}

// While the list is down, Enter and Escape close it and not the dialog.
unsigned ComboControl::extra_dialog_code(const MSG* pending) const
{
    const bool closes =
        pending && pending->message == WM_KEYDOWN && (pending->wParam == VK_RETURN || pending->wParam == VK_ESCAPE);
    return dropped_ && closes ? DLGC_WANTMESSAGE : 0;
}

void ComboControl::on_focus_gained()
{
    if (std::exchange(focused_, true))
        return;
    edit_select(edit_, 0, INT32_MAX);
    invalidate();
    notify_parent(window(), CBN_SETFOCUS);
}

// Leaving ends the choosing even if the list was never down, which parents use to read what was typed.
void ComboControl::on_focus_lost(HWND to)
{
    if (to == window() || IsChild(window(), to) || !std::exchange(focused_, false))
        return;
    invalidate();
    if (!is_simple())
        cancel_choosing();
    notify_parent(window(), CBN_KILLFOCUS);
}

void ComboControl::on_edit_notification(int code)
{
    if (setting_text_)
        return;
    if (code == EN_UPDATE)
        notify_parent(window(), CBN_EDITUPDATE);
    if (code != EN_CHANGE)
        return;
    SendMessage(list(), LB_SETCURSEL, UINT16_MAX);
    const LRESULT nearest = SendMessage(list(), LB_FINDSTRING, UINT16_MAX, to_lparam(GetWindowText(edit_).c_str()));
    if (nearest != LB_ERR) {
        SendMessage(list(), LB_SETTOPINDEX, nearest);
        SendMessage(list(), LB_SETCARETINDEX, nearest);
    }
    notify_parent(window(), CBN_EDITCHANGE);
}

void ComboControl::on_list_notification(int code)
{
    switch (code) {
    case list_item_picked:
        finish_choosing(true);
        break;
    case LBN_SELCANCEL:
        cancel_choosing();
        break;
    case LBN_SELCHANGE:
        if (!dropped_)
            notify_parent(window(), CBN_SELENDOK);
        announce_choice();
        break;
    case LBN_DBLCLK:
        notify_parent(window(), CBN_DBLCLK);
        break;
    default:
        break;
    }
}

// The list is owned only while it is down, since the combo box may be moved to another window.
void ComboControl::drop_list()
{
    if (dropped_ || is_simple())
        return;
    notify_parent(window(), CBN_DROPDOWN);
    if (!IsWindowVisible(window()))
        return;
    dropped_ = true;
    const RECT rect = dropped_rect();
    SetWindowWord(list(), GWW_HWNDPARENT, top_level_window(window()).value);
    EnableWindow(list(), true);
    MoveWindow(list(), rect.left, rect.top, rect.width(), rect.height());

    if (edit_ && list_->has_strings() && GetWindowText(edit_) != list_->text_of(list_->current()))
        SendMessage(list(), LB_SETCURSEL,
            SendMessage(list(), LB_FINDSTRINGEXACT, UINT16_MAX, to_lparam(GetWindowText(edit_).c_str())));
    if (list_->current() >= 0)
        SendMessage(list(), LB_SETTOPINDEX, list_->current());
    else if (!edit_ || GetWindowTextLength(edit_) == 0)
        // Nothing is highlighted, so the first Down goes to the first item, wherever the caret was left.
        SendMessage(list(), LB_SETCARETINDEX, 0);
    SetWindowPos(list(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture(list());
    invalidate();
}

void ComboControl::close_list()
{
    if (!std::exchange(dropped_, false))
        return;
    if (GetCapture() == list())
        ReleaseCapture();
    ShowWindow(list(), SW_HIDE);
    SetWindowWord(list(), GWW_HWNDPARENT, 0);
    list_->set_hot_item(-1);
    invalidate();
    notify_parent(window(), CBN_CLOSEUP);
}

// A choice is announced while the list is still down, and only then does the list close: a parent
// that acts on the closing (giving the focus back, showing its own state again) must not undo the
// choice before hearing of it.
void ComboControl::finish_choosing(bool changed)
{
    if (changed)
        announce_choice();
    notify_parent(window(), CBN_SELENDOK);
    close_list();
}

void ComboControl::cancel_choosing()
{
    notify_parent(window(), CBN_SELENDCANCEL);
    close_list();
}

// A parent that clears the selection in answer keeps whatever text it has put in the field.
void ComboControl::announce_choice()
{
    invalidate();
    notify_parent(window(), CBN_SELCHANGE);
    if (list_->current() >= 0)
        show_choice();
}

} // namespace kv
