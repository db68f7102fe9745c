// A list's geometry, scrolling and painting. All items have one height.
#include "platform/controls/list_control.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

// Every route that changes size, item height, font or extent ends in scroll_to, which clamps top_
// and left_edge_ and updates the bars. item_rect and row_at turn indexes into pixels and back
// relative to that position. paint uses both to find the damaged rows and hands each to draw_item,
// which draws the text or asks the owner to. item_height_ divides in several places, so it must
// stay above zero.
constexpr int text_margin = 2;
constexpr int sideways_step = 8;

} // namespace

std::optional<LRESULT> ListControl::handle_view(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        lay_out();
        return 0;
    case WM_SETREDRAW:
        DefWindowProc(window(), message, wParam, lParam);
        redraws_ = wParam != 0;
        // While redraws are off, scroll_to leaves the bars alone; this call, made after redraws_
        // is set, catches them up.
        scroll_to(top_, left_edge_);
        invalidate();
        return 0;
    case WM_VSCROLL:
        // A page is one row less than fits, so a row stays in view: 10 visible rows move by 9.
        scroll_to(scrolled_position(SB_VERT, wParam, lParam, top_, 1, std::max(1, visible_rows() - 1)), left_edge_);
        return 0;
    case WM_HSCROLL:
        scroll_to(top_, scrolled_position(SB_HORZ, wParam, lParam, left_edge_, sideways_step, client().width()));
        return 0;
    case WM_MOUSEWHEEL:
        if (count() <= visible_rows() && !is_drop_down())
            return std::nullopt;
        // The low word is a signed count of rows: 0xFFFD scrolls up by 3.
        scroll_to(top_ + static_cast<int16_t>(wParam), left_edge_);
        return true;
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        if (!exists(wParam))
            return LB_ERR;
        scroll_to(wParam, left_edge_);
        return LB_OKAY;
    case LB_GETITEMRECT:
        if (!exists(wParam) || !lParam)
            return LB_ERR;
        *from_lparam<RECT>(lParam) = item_rect(wParam);
        // The rectangle is filled in even for an item out of view; the answer tells whether it is
        // in view.
        return item_rect(wParam).top < client().bottom && wParam >= top_;
    case LB_GETITEMHEIGHT:
        return item_height_;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0)
            return LB_ERR;
        item_height_ = LOWORD(lParam);
        lay_out();
        return LB_OKAY;
    case LB_GETHORIZONTALEXTENT:
        return extent_;
    case LB_SETHORIZONTALEXTENT:
        extent_ = wParam;
        lay_out();
        return LB_OKAY;
    case LB_SETTABSTOPS:
        tab_stops_ = tab_stops_from(wParam, lParam, font_cell().average_width);
        invalidate();
        // The stops are kept either way, but draw_item uses them only with this style.
        return has_style(LBS_USETABSTOPS);
    default:
        return std::nullopt;
    }
}

int ListControl::measure_item(int index, int usual_height) const
{
    if (!is_owner_drawn())
        return usual_height;
    MEASUREITEMSTRUCT item{
        combo_ ? ODT_COMBOBOX : ODT_LISTBOX, GetDlgCtrlID(identity()), index, client().width(), usual_height};
    SendMessage(GetParent(identity()), WM_MEASUREITEM, item.CtlID, to_lparam(&item));
    // The owner may leave the usual height as it is. An answer of 0 becomes 1, since rows are
    // found by dividing by the height.
    return std::clamp<int>(item.itemHeight, 1, INT16_MAX);
}

void ListControl::font_changed()
{
    if (!is_owner_drawn())
        item_height_ = font_cell().height;
    lay_out();
}

// Shrinking to whole rows sizes the window, which comes back here with nothing left to shrink.
void ListControl::lay_out()
{
    invalidate();
    scroll_to(top_, left_edge_);
    // With a client height of 100 and rows of 16, 4 pixels are left over and come off the window's
    // height.
    const int partial_row = client().height() % item_height_;
    // A client area lower than one row would lose all its height, so it is left alone.
    if (has_style(LBS_NOINTEGRALHEIGHT | WS_HSCROLL) || partial_row == 0 || client().height() < item_height_)
        return;
    const SIZE size = GetWindowRect(window()).size();
    SetWindowPos(window(), {}, 0, 0, size.cx, size.cy - partial_row, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ListControl::visible_rows() const
{
    return std::max(1, client().height() / item_height_);
}

RECT ListControl::item_rect(int index) const
{
    // Limiting the row to 16 bits keeps the products below within an int, even for a height of
    // 65535.
    const int row = std::clamp<int>(index - top_, INT16_MIN, INT16_MAX);
    return {-left_edge_, row * item_height_, std::max(client().right, extent_ - left_edge_), (row + 1) * item_height_};
}

int ListControl::row_at(int y) const
{
    // Division rounds toward zero, so without the extra step pixels just above the list would
    // count as the top row: with rows of 16, -5 gives top_ - 1.
    return top_ + (y < 0 ? y / item_height_ - 1 : y / item_height_);
}

void ListControl::invalidate_from(int index) const
{
    invalidate({0, item_rect(index).top, client().right, client().bottom});
}

// Also brings the bars up to date. One that comes or goes sizes the window, which comes back here.
void ListControl::scroll_to(int top, int left_edge)
{
    // These are functions, not values, because setting the vertical bar can change the client area
    // before the horizontal limit is needed.
    const auto last_top = [this] { return std::max(0, count() - visible_rows()); };
    const auto last_left = [this] { return std::max(0, extent_ - client().width()); };
    // With 20 items and 8 visible rows the top is at most 12; a list that fits stays at 0.
    top = std::clamp(top, 0, last_top());
    left_edge = std::clamp(left_edge, 0, last_left());
    if (top != top_ || left_edge != left_edge_)
        invalidate();
    // Stored before the bars are set, since a bar that resizes the window re-enters here with
    // these members.
    top_ = top;
    left_edge_ = left_edge;

    // Bits are only added here, so a bar whose style bit goes away while hidden is still wanted.
    wanted_bars_ |= style() & (WS_VSCROLL | WS_HSCROLL);
    if (redraws_ && (wanted_bars_ & WS_VSCROLL))
        set_scroll_bar(SB_VERT, top_, last_top(), has_style(LBS_DISABLENOSCROLL));
    if (redraws_ && (wanted_bars_ & WS_HSCROLL))
        set_scroll_bar(SB_HORZ, left_edge_, last_left(), has_style(LBS_DISABLENOSCROLL));
}

void ListControl::want_scroll_bars(uint32_t bars)
{
    // Replaced before the frame changes: a resize leads to scroll_to, which would otherwise bring
    // back the old bars.
    wanted_bars_ = bars;
    SetWindowLong(window(), GWL_STYLE, (style() & ~(WS_VSCROLL | WS_HSCROLL)) | bars);
    SetWindowPos(window(), {}, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    scroll_to(top_, left_edge_);
}

void ListControl::scroll_into_view(int index)
{
    // Moves as little as possible. With 8 visible rows and index 20, a top of 5 becomes 13, 15
    // stays and 30 becomes 20.
    scroll_to(std::clamp(top_, index - visible_rows() + 1, index), left_edge_);
}

void ListControl::paint(HDC dc, const RECT& area)
{
    const HBRUSH background = combo_
        ? HBRUSH{LOWORD(SendMessage(combo_, WM_CTLCOLOR, dc.value, MAKELONG(window().value, CTLCOLOR_LISTBOX)))}
        : control_brush(window(), dc, CTLCOLOR_LISTBOX);
    FillRect(dc, area, background);
    // With redraws off the background is still filled, but no item is drawn.
    if (!redraws_)
        return;

    const unsigned common = IsWindowEnabled(identity()) ? 0 : ODS_DISABLED;
    // The area's bottom is exclusive: 0 to 32 with rows of 16 covers two rows, not three.
    for (int index = row_at(area.top); index <= row_at(area.bottom - 1) && index < count(); ++index) {
        // A hot item takes the highlight from the selection while there is one.
        const bool lit = hot_ >= 0 ? index == hot_ : is_selected(index);
        const bool has_caret = focused_ && index == caret_;
        draw_item(dc, index, item_rect(index), common | (lit ? ODS_SELECTED : 0) | (has_caret ? ODS_FOCUS : 0));
    }
    // An empty list shows its focus where the first item would be, with index -1.
    if (focused_ && count() == 0)
        draw_item(dc, -1, item_rect(0), ODS_FOCUS);
}

// An owner gets the focus as an action of its own, after the item, since it draws that by inverting.
void ListControl::draw_item(HDC dc, int index, const RECT& place, unsigned state) const
{
    if (is_owner_drawn()) {
        if (exists(index))
            ask_owner_to_draw(dc, index, place, ODA_DRAWENTIRE, state & ~ODS_FOCUS);
        if (state & ODS_FOCUS)
            ask_owner_to_draw(dc, index, place, ODA_FOCUS, state);
        return;
    }

    // Restores the colors after each item, so a selected row does not tint the next.
    const SavedDC saved(dc);
    if (state & ODS_SELECTED) {
        fill_color(dc, place, GetSysColor(state & ODS_DISABLED ? COLOR_BTNSHADOW : COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (state & ODS_DISABLED) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    const POINT at{place.left + text_margin, place.top + (place.height() - GetTextMetrics(dc).tmHeight) / 2};
    // Tab stops count from the text's own start, so columns move along when the list scrolls
    // sideways.
    if (has_style(LBS_USETABSTOPS))
        TabbedTextOut(dc, at.x, at.y, text_of(index), tab_stops_, at.x);
    else
        TextOut(dc, at.x, at.y, text_of(index));
    if (state & ODS_FOCUS)
        DrawFocusRect(dc, place);
}

void ListControl::ask_owner_to_draw(HDC dc, int index, const RECT& place, unsigned action, unsigned state) const
{
    const SavedDC saved(dc);
    // Index -1 has no item to read, so its data is 0.
    DRAWITEMSTRUCT item{combo_ ? ODT_COMBOBOX : ODT_LISTBOX, GetDlgCtrlID(identity()), index, action, state, identity(),
        dc, place, exists(index) ? items_[index].data : 0};
    // The structure is local; SendMessage returns only after the owner has handled it.
    SendMessage(GetParent(identity()), WM_DRAWITEM, item.CtlID, to_lparam(&item));
}

} // namespace kv
