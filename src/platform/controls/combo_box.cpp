// The combo box's messages, most of which are its list's, and its layout and painting.
#include "platform/controls/combo_control.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/look.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Answers a combo box's messages by passing most of them to its list window, and to an edit child
// where there is one. handle deals with window messages itself, then offers the rest to the text,
// item and input helpers in turn, and last to Control. Until on_create has made the list,
// everything but WM_CREATE goes straight to Control. Layout rests on field_height_, the height of
// the closed box, and list_height_, the room for the dropped list; a change to the field's height
// ends in lay_out, which places the parts again.
constexpr int list_id = 1000;
constexpr int edit_id = 1001;

// Around the text of the field: the frame, a gap, and room for the focus rectangle.
constexpr int frame_width = 1;
constexpr int field_inset = 3;
constexpr int text_padding = 1;
constexpr int usual_rows = 8;
// The arrows and the thumb of a list's scroll bar, each a scroll bar's width high
constexpr int scroll_bar_parts = 3;

// The bits of a combo box style and of the matching list style differ, so on_create translates
// them pair by pair instead of copying them.
constexpr std::pair<uint32_t, uint32_t> list_styles[] = {
    {CBS_OWNERDRAWFIXED, LBS_OWNERDRAWFIXED},
    {CBS_SORT, LBS_SORT},
    {CBS_HASSTRINGS, LBS_HASSTRINGS},
    {CBS_NOINTEGRALHEIGHT, LBS_NOINTEGRALHEIGHT},
    {CBS_DISABLENOSCROLL, LBS_DISABLENOSCROLL},
    {WS_VSCROLL, WS_VSCROLL},
    {WS_HSCROLL, WS_HSCROLL},
};

// These mean the same to a list box, parameters and result included, so handle_items forwards them
// unchanged. Index -1 of the two height messages means the field and is answered before this table
// is searched.
constexpr std::pair<unsigned, unsigned> list_messages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},
    {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_DELETESTRING, LB_DELETESTRING},
    {CB_RESETCONTENT, LB_RESETCONTENT},
    {CB_DIR, LB_DIR},
    {CB_GETCOUNT, LB_GETCOUNT},
    {CB_GETCURSEL, LB_GETCURSEL},
    {CB_SETCURSEL, LB_SETCURSEL},
    {CB_SELECTSTRING, LB_SELECTSTRING},
    {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_FINDSTRING, LB_FINDSTRING},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},
    {CB_GETITEMHEIGHT, LB_GETITEMHEIGHT},
    {CB_SETITEMHEIGHT, LB_SETITEMHEIGHT},
};

// A box too narrow for its parts gives a rectangle whose right lies left of its left; 4 to -2
// becomes width 0, not -6.
void place(HWND window, const RECT& rect)
{
    MoveWindow(window, rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height()));
}

} // namespace

// The helpers return an empty optional for a message that is not theirs, so that an answer of 0
// still counts as an answer.
LRESULT ComboControl::handle(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return on_create() ? 0 : -1;
    // Messages arrive before the list exists, some of them caused by on_create's own SetWindowPos,
    // and the code below uses list_ without asking.
    if (!list_)
        return Control::handle(message, wParam, lParam);

    switch (message) {
    // A popup list is no child and would outlive the combo box. With dropped_ cleared first, a
    // later close_list returns at once and sends no CBN_CLOSEUP.
    case WM_DESTROY:
        dropped_ = false;
        DestroyWindow(list());
        return 0;
    case WM_SIZE:
        lay_out();
        return 0;
    // Disabling a window does not set the disabled style of its children, so the edit is told
    // separately.
    case WM_ENABLE:
        close_list();
        EnableWindow(edit_, wParam != 0);
        InvalidateRect(list(), nullptr, true);
        return Control::handle(message, wParam, lParam);
    case WM_SETREDRAW:
        DefWindowProc(window(), message, wParam, lParam);
        RedrawWindow(window(), nullptr, {}, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    // The parts ask their parent for colours, which is the combo box, so the question goes on to
    // its own parent. An answer of 0 means that the parent has no brush to give, and the default
    // is used.
    case WM_CTLCOLOR:
        if (const LRESULT brush = SendMessage(GetParent(window()), message, wParam, lParam))
            return brush;
        return DefWindowProc(window(), message, wParam, lParam);
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam)
            *from_lparam<RECT>(lParam) = GetWindowRect(window()).united(dropped_rect());
        return CB_OKAY;
    default:
        break;
    }
    if (const auto result = handle_text(message, wParam, lParam))
        return *result;
    if (const auto result = handle_items(message, wParam, lParam))
        return *result;
    const auto result = handle_input(message, wParam, lParam);
    return result ? *result : Control::handle(message, wParam, lParam);
}

// The bars and the border that the combo box was given are its list's.
bool ComboControl::on_create()
{
    // Only a simple box shows its list from the start. Otherwise the list is a popup, which may
    // reach beyond the parent, and it does not round the height that dropped_rect works out.
    uint32_t list_style = WS_BORDER | (is_simple() ? WS_CHILD | WS_VISIBLE : WS_POPUP | LBS_NOINTEGRALHEIGHT);
    for (const auto& [own, lists] : list_styles)
        list_style |= has_style(own) ? lists : 0;
    // This has to follow the loop above, which still reads the scroll bar bits that are removed
    // here. WS_CLIPCHILDREN keeps the combo box from painting over its edit and a simple list.
    SetWindowLong(window(), GWL_STYLE, (style() & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)) | WS_CLIPCHILDREN);
    // A changed style does not alter the frame until SWP_FRAMECHANGED has it computed again.
    SetWindowPos(window(), {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    // For CBS_DROPDOWNLIST edit_ stays empty, which is what the other methods test to tell whether
    // the field is drawn here.
    if ((style() & combo_type_mask) != CBS_DROPDOWNLIST) {
        const uint32_t edit_style =
            WS_CHILD | WS_VISIBLE | (style() & WS_DISABLED) | (has_style(CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        edit_ = CreateWindowEx(WS_EX_NOPARENTNOTIFY, "Edit", {}, edit_style, 0, 0, 0, 0, window(), child_id(edit_id));
        subclass_window(edit_, edit_procedure);
    }
    HWND self = window();
    // A popup list is created with no owner, so the combo box's handle travels as the creation
    // parameter. If there is no list, WM_CREATE answers -1 and the window is not created.
    list_ = window_record<ListControl>(CreateWindowEx(WS_EX_NOPARENTNOTIFY, combo_list_class, {}, list_style, 0, 0, 0,
        0, is_simple() ? self : HWND{}, is_simple() ? child_id(list_id) : HMENU{}, {}, &self));
    if (!list_)
        return false;
    // A font 16 high proposes an item of 18; if the list keeps that, the field is 18 + 6 = 24
    // high.
    field_height_ = list_->measure_item(-1, font_cell().height + 2 * text_padding) + 2 * field_inset;
    lay_out();
    return true;
}

// With an edit the text is the edit's own; without one it is that of the list's current item.
std::optional<LRESULT> ComboControl::handle_text(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETTEXT:
        return edit_ ? SendMessage(edit_, message, wParam, lParam)
                     : answer_get_text(list_->text_of(list_->current()), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return edit_ ? SendMessage(edit_, message) : std::ssize(list_->text_of(list_->current()));
    case WM_SETTEXT:
        set_field_text(text_from(lParam));
        return edit_ ? true : CB_ERR;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return SendMessage(edit_, message);
    case CB_GETEDITSEL:
        return edit_ ? SendMessage(edit_, EM_GETSEL) : CB_ERR;
    case CB_SETEDITSEL:
        // lParam already holds both ends of the selection in its two words.
        return edit_ ? SendMessage(edit_, EM_SETSEL, 0, lParam) : CB_ERR;
    case CB_LIMITTEXT:
        return edit_ ? SendMessage(edit_, EM_LIMITTEXT, wParam) : CB_ERR;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> ComboControl::handle_items(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == CB_GETITEMHEIGHT && index_from(wParam) < 0)
        return field_height_ - 2 * field_inset;
    // An item height of 20 makes the field 26 high. The old height is kept so that
    // set_closed_height can tell whether the window was closed to it.
    if (message == CB_SETITEMHEIGHT && index_from(wParam) < 0) {
        const int closed_before = std::exchange(field_height_, LOWORD(lParam) + 2 * field_inset);
        set_closed_height(closed_before);
        return CB_OKAY;
    }
    const auto mapped = std::ranges::find(list_messages, message, &std::pair<unsigned, unsigned>::first);
    if (mapped == std::end(list_messages))
        return std::nullopt;

    const int count_before = list_->count();
    const LRESULT result = SendMessage(list(), mapped->second, wParam, lParam);
    // An index that the list refuses clears the selection rather than leaving the former choice.
    // The caller still gets CB_ERR.
    if (message == CB_SETCURSEL && result == CB_ERR)
        SendMessage(list(), LB_SETCURSEL, UINT16_MAX);
    // A CB_SELECTSTRING that finds nothing leaves the field as it was.
    if (message == CB_SETCURSEL || message == CB_RESETCONTENT || (message == CB_SELECTSTRING && result != CB_ERR))
        show_choice();
    if (message == CB_DELETESTRING)
        invalidate();
    // The dropped list's height follows its number of items, so it is fitted again while it is
    // down.
    if (dropped_ && list_->count() != count_before)
        place(list(), dropped_rect());
    return result;
}

// Brings the field into line with the list's current item. Without strings there is no text to
// set, and repainting must do. In a focused box the new text is selected whole.
void ComboControl::show_choice()
{
    invalidate();
    if (!list_->has_strings())
        return;
    set_field_text(list_->text_of(list_->current()));
    if (focused_)
        edit_select(edit_, 0, INT32_MAX);
}

// The parent hears only of what the user types.
void ComboControl::set_field_text(const std::string& text)
{
    // The edit reports a change of text while SetWindowText is still running. Without the flag,
    // on_edit_notification would take it for typing and clear the list's selection. The former
    // value is put back, so a nested call does not end the outer one's protection.
    const bool was_setting = std::exchange(setting_text_, true);
    SetWindowText(edit_, text);
    setting_text_ = was_setting;
}

void ComboControl::font_changed()
{
    if (!list_)
        return;
    SendMessage(edit_, WM_SETFONT, font().value, true);
    SendMessage(list(), WM_SETFONT, font().value, true);
    const int closed_before = field_height_;
    // An owner-drawn field keeps its height. Otherwise a font going from 16 to 12 takes the field
    // from 24 to 20, and a list_height_ of 100 grows to 104 below.
    if (!list_->is_owner_drawn())
        field_height_ = font_cell().height + 2 * (text_padding + field_inset);
    // The window's height was the field's and the list's together: the list keeps what the field
    // no longer takes, as a dialog's font set after creation makes the field smaller.
    if (!is_simple() && list_height_ > 0)
        list_height_ = std::max(list_->item_height(), list_height_ + closed_before - field_height_);
    set_closed_height(closed_before);
}

// After a change of the field's height: the window's old height must not be taken for a new list's.
void ComboControl::set_closed_height(int closed_before)
{
    // If a field of 60 shrank to 20 with items of 16, lay_out would see 60 >= 36 and take the
    // other 40 for the list's height. Resizing first prevents that.
    if (!is_simple() && client().height() == closed_before)
        SetWindowPos(window(), {}, 0, 0, client().width(), field_height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out();
}

void ComboControl::lay_out()
{
    const RECT whole = client();
    if (is_simple()) {
        // The list starts one pixel up, so that its border and the field's frame fall on the same
        // line.
        place(list(), {0, field_height_ - frame_width, whole.right, whole.bottom});
    } else if (const SIZE size = GetWindowRect(window()).size(); size.cy != field_height_) {
        // With a field of 24 and items of 18, a window set to 120 gives the list 96 and shrinks to
        // 24. One set to 30 has no room for an item, so it shrinks and list_height_ stays.
        if (size.cy >= field_height_ + list_->item_height())
            list_height_ = size.cy - field_height_;
        // This brings WM_SIZE and a nested lay_out, which finds the height already right and goes
        // no deeper.
        SetWindowPos(window(), {}, 0, 0, size.cx, field_height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Half of the spare height goes above the text and half below, so a smaller font sits in the
    // middle.
    const int spare = std::max(0, field_rect().height() - font_cell().height);
    place(edit_, field_rect().inflated(-text_padding, -spare / 2));
    if (!is_simple())
        place(list(), dropped_rect());
    invalidate();
}

// In a simple box the rectangle has no width, which lets field_rect use the same sum for all
// types. With a client width of 100 and a bar of 17 it spans 82 to 99, and the field 3 to 80.
RECT ComboControl::button_rect() const
{
    const int right = client().right - frame_width;
    return {
        right - (is_simple() ? 0 : GetSystemMetrics(SM_CXVSCROLL)), frame_width, right, field_height_ - frame_width};
}

RECT ComboControl::field_rect() const
{
    return RECT{0, 0, button_rect().left + frame_width, field_height_}.inflated(-field_inset, -field_inset);
}

// Below the field, or above it where the screen ends first.
RECT ComboControl::dropped_rect() const
{
    const int item_height = list_->item_height();
    // A list_height_ of 96 with items of 18 holds (96 - 2) / 18 = 5 rows.
    const int room = list_height_ > 0 ? (list_height_ - 2 * frame_width) / item_height : usual_rows;
    // An empty list still shows one row.
    int rows = std::max(1, std::min(list_->count(), room));
    // A list that shows its scroll bar, for more items than rows or because the bar stays, is tall
    // enough for the bar's two arrows and a thumb between them.
    if (list_->wants_vertical_bar() && (list_->count() > rows || list_->keeps_vertical_bar()))
        rows = std::max(rows, (scroll_bar_parts * GetSystemMetrics(SM_CYVSCROLL) + item_height - 1) / item_height);
    const int height = rows * item_height + 2 * frame_width;
    const RECT closed = GetWindowRect(window());
    // The list goes up only if it fits there whole; otherwise it stays below, even if cut off. On
    // a screen 600 high, a box from 560 to 584 with a list of 92 puts the list's top at 469, one
    // pixel over the frame.
    const bool goes_up = closed.bottom + height > GetSystemMetrics(SM_CYSCREEN) && closed.top >= height;
    const int top = goes_up ? closed.top + frame_width - height : closed.bottom - frame_width;
    return {closed.left, top, closed.right, top + height};
}

void ComboControl::paint(HDC dc, const RECT&)
{
    if (!list_)
        return;
    const RECT closed{0, 0, client().right, field_height_};
    if (is_simple())
        FillRect(dc, {0, closed.bottom, closed.right, client().bottom}, control_brush(window(), dc, CTLCOLOR_STATIC));
    FillRect(dc, closed, control_brush(window(), dc, edit_ ? CTLCOLOR_EDIT : CTLCOLOR_LISTBOX));
    frame_solid(dc, closed, GetSysColor(COLOR_WINDOWFRAME));
    if (!is_simple())
        draw_arrow_button(dc, button_rect(), Arrow::down, false, is_enabled());
    if (edit_)
        return;
    // An owner-drawn item could otherwise paint over the button and frame. Control::handle
    // restores the DC after paint, so the clipping is not undone here.
    IntersectClipRect(dc, field_rect());
    // While the list is down the highlight belongs to the list, not to the field.
    const unsigned state = focused_ && !dropped_ ? ODS_SELECTED | ODS_FOCUS : 0;
    list_->draw_item(dc, list_->current(), field_rect(), is_enabled() ? state : ODS_DISABLED);
}

// The copy gives the text the terminator that a string_view may lack, and lives until SendMessage
// returns.
int combo_add(HWND combo, std::string_view text)
{
    return static_cast<int>(SendMessage(combo, CB_ADDSTRING, 0, to_lparam(std::string(text).c_str())));
}

int combo_insert(HWND combo, int index, std::string_view text)
{
    return static_cast<int>(SendMessage(combo, CB_INSERTSTRING, index, to_lparam(std::string(text).c_str())));
}

std::string combo_text(HWND combo, int index)
{
    return list_text(combo_list(combo), index);
}

HWND combo_edit(HWND combo)
{
    const auto control = window_record<ComboControl>(combo);
    return control ? control->edit() : HWND{};
}

// Gives an empty handle for a window that is no combo box, or whose list is not made yet.
HWND combo_list(HWND combo)
{
    const auto control = window_record<ComboControl>(combo);
    return control ? control->list() : HWND{};
}

} // namespace kv
