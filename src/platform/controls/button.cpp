// The BUTTON control. It changes its own state by messages, so that a subclass sees every change.
#include "platform/user/control_messages.h"

#include "platform/controls/button_look.h"
#include "platform/controls/control.h"
#include "platform/gdi/draw.h"
#include "platform/user/input.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// The siblings from the WS_GROUP at or before `member` up to the next one.
std::vector<HWND> group_of(HWND member)
{
    std::vector<HWND> group;
    for (HWND sibling : child_windows(GetParent(member))) {
        if (window_style(sibling) & WS_GROUP) {
            if (std::ranges::count(group, member) != 0)
                break;
            group.clear();
        }
        group.push_back(sibling);
    }
    return group;
}

class Button final : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_GETDLGCODE:
            return dialog_code();
        case WM_NCHITTEST:
            return type() == BS_GROUPBOX ? HTTRANSPARENT : Control::handle(message, wParam, lParam);
        case WM_SETTEXT:
            DefWindowProc(window(), message, wParam, lParam);
            label_changed();
            return true;
        case BM_GETCHECK:
            return check_;
        case BM_GETSTATE:
            return check_ | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
        default:
            return act_on(message, wParam, lParam) ? 0 : Control::handle(message, wParam, lParam);
        }
    }

private:
    enum class Press { none, by_mouse, by_key };

    uint32_t type() const { return style() & button_type_mask; }
    bool is_radio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    bool has_three_states() const { return type() == BS_3STATE || type() == BS_AUTO3STATE; }
    bool is_check_box() const { return type() == BS_CHECKBOX || type() == BS_AUTOCHECKBOX || has_three_states(); }

    bool act_on(unsigned message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case BM_SETCHECK:
            set_check(wParam);
            return true;
        case BM_SETSTATE:
            if (std::exchange(pushed_, wParam != 0) != pushed_)
                invalidate();
            return true;
        case BM_SETSTYLE:
            set_style(wParam, lParam != 0);
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            if (!focused_)
                cancel_press();
            invalidate();
            return true;
        case WM_CANCELMODE:
            cancel_press();
            return true;
        case WM_LBUTTONDBLCLK:
            on_double_click();
            return true;
        case WM_LBUTTONDOWN:
            on_mouse_down();
            return true;
        case WM_MOUSEMOVE:
            if (press_ == Press::by_mouse && client().contains(MAKEPOINT(lParam)) != pushed_)
                SendMessage(window(), BM_SETSTATE, !pushed_);
            return true;
        case WM_LBUTTONUP:
            release(Press::by_mouse);
            return true;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && press_ == Press::none)
                begin_press(Press::by_key);
            return true;
        case WM_KEYUP:
            if (wParam == VK_SPACE)
                release(Press::by_key);
            return true;
        default:
            return false;
        }
    }

    unsigned dialog_code() const
    {
        switch (type()) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return is_radio() ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
        }
    }

    void set_check(int check)
    {
        if (!is_radio() && !is_check_box())
            return;
        check = std::min(check, has_three_states() ? BST_INDETERMINATE : BST_CHECKED);
        if (std::exchange(check_, check) == check)
            return;
        // Tab enters a group of radio buttons at the one that is on.
        if (is_radio())
            SetWindowLong(window(), GWL_STYLE, check ? style() | WS_TABSTOP : style() & ~WS_TABSTOP);
        invalidate();
    }

    void set_style(uint32_t button_style, bool redraw)
    {
        constexpr uint32_t own_bits = 0xFF;
        SetWindowLong(window(), GWL_STYLE, (style() & ~own_bits) | (button_style & own_bits));
        if (redraw)
            invalidate();
    }

    // A group box paints only its frame, so what lay under its old label is the parent's to paint.
    void label_changed()
    {
        invalidate();
        if (type() != BS_GROUPBOX)
            return;
        const RECT strip = map_rect(window(), GetParent(window()), {0, 0, client().right, font_cell().height});
        RedrawWindow(GetParent(window()), &strip, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    void on_double_click()
    {
        if (type() == BS_RADIOBUTTON || type() == BS_OWNERDRAW)
            notify_parent(window(), BN_DOUBLECLICKED);
        else
            on_mouse_down();
    }

    // The control that loses the focus may take it back, or open a box; then there is no press.
    void on_mouse_down()
    {
        SetFocus(window());
        if (GetFocus() != window())
            return;
        SetCapture(window());
        begin_press(Press::by_mouse);
    }

    void begin_press(Press how)
    {
        press_ = how;
        SendMessage(window(), BM_SETSTATE, true);
    }

    void cancel_press()
    {
        if (std::exchange(press_, Press::none) == Press::none)
            return;
        if (GetCapture() == window())
            ReleaseCapture();
        SendMessage(window(), BM_SETSTATE, false);
    }

    void release(Press how)
    {
        if (press_ != how)
            return;
        const bool clicked = pushed_;
        cancel_press();
        if (!clicked)
            return;
        check_automatically();
        UpdateWindow(window());
        notify_parent(window(), BN_CLICKED);
    }

    void check_automatically()
    {
        if (type() == BS_AUTOCHECKBOX || type() == BS_AUTO3STATE)
            SendMessage(window(), BM_SETCHECK, (check_ + 1) % (has_three_states() ? 3 : 2));
        if (type() != BS_AUTORADIOBUTTON)
            return;
        for (HWND member : group_of(window())) {
            if (SendMessage(member, WM_GETDLGCODE) & DLGC_RADIOBUTTON)
                SendMessage(member, BM_SETCHECK, member == window());
        }
    }

    void ask_owner_to_draw(HDC dc) const
    {
        DRAWITEMSTRUCT item{.CtlType = ODT_BUTTON,
            .CtlID = GetDlgCtrlID(window()),
            .itemAction = ODA_DRAWENTIRE,
            .itemState = (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) | (is_enabled() ? 0 : ODS_DISABLED),
            .hwndItem = window(),
            .hDC = dc,
            .rcItem = client()};
        SendMessage(GetParent(window()), WM_DRAWITEM, item.CtlID, to_lparam(&item));
    }

    void paint(HDC dc, const RECT&) override
    {
        const HBRUSH background = control_brush(window(), dc, CTLCOLOR_BTN);
        const ButtonLook look{
            GetWindowText(window()), client(), background, style(), check_, pushed_, focused_, is_enabled()};
        if (type() == BS_OWNERDRAW) {
            FillRect(dc, client(), background);
            ask_owner_to_draw(dc);
        } else if (type() == BS_GROUPBOX) {
            draw_group_box(dc, look);
        } else if (is_radio()) {
            draw_radio_button(dc, look);
        } else if (is_check_box()) {
            draw_check_box(dc, look);
        } else {
            draw_push_button(dc, look);
        }
    }

    int check_ = BST_UNCHECKED;
    bool pushed_ = false;
    bool focused_ = false;
    Press press_ = Press::none;
};

} // namespace

LRESULT button_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return control_procedure<Button>(window, message, wParam, lParam);
}

} // namespace kv
