// The list's keyboard, mouse and focus. A dropped list holds the capture, so it also sees the clicks
// that fall outside it.
#include "platform/controls/list_control.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Answers to WM_VKEYTOITEM and WM_CHARTOITEM, beside the index of an item
constexpr int owner_wants_default = -1;
constexpr int owner_did_all = -2;

constexpr uint32_t typing_pause = 1000;

} // namespace

bool ListControl::handle_input(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        on_focus(message == WM_SETFOCUS);
        return true;
    case WM_KEYDOWN:
        on_key(wParam);
        return true;
    case WM_CHAR:
        on_character(static_cast<char>(wParam));
        return true;
    case WM_LBUTTONDBLCLK:
        if (is_drop_down())
            on_mouse_down(MAKEPOINT(lParam), wParam);
        else if (exists(row_at(MAKEPOINT(lParam).y)))
            notify(LBN_DBLCLK);
        return true;
    case WM_LBUTTONDOWN:
        on_mouse_down(MAKEPOINT(lParam), wParam);
        return true;
    case WM_MOUSEMOVE:
        on_mouse_move(MAKEPOINT(lParam), wParam);
        return true;
    case WM_LBUTTONUP:
        on_mouse_up(MAKEPOINT(lParam));
        return true;
    case WM_CANCELMODE:
        dragging_ = false;
        end_drag();
        if (is_drop_down())
            notify(LBN_SELCANCEL);
        return true;
    default:
        return false;
    }
}

void ListControl::on_focus(bool gained)
{
    focused_ = gained;
    invalidate(item_rect(caret_));
    if (!gained && std::exchange(dragging_, false))
        end_drag();
    notify(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListControl::on_key(int key)
{
    int chosen = owner_wants_default;
    if (has_style(LBS_WANTKEYBOARDINPUT))
        chosen = static_cast<int16_t>(
            SendMessage(GetParent(window()), WM_VKEYTOITEM, key, MAKELONG(window().value, caret_)));
    if (chosen == owner_did_all || count() == 0)
        return;

    const int from = hot_ >= 0 ? hot_ : caret_;
    // A list that has the keys frames the caret's item and steps on from there; a dropped list, which frames
    // nothing, takes its first step to the item where the caret is when nothing is selected yet.
    const int step = is_multiple() || current_ >= 0 || hot_ >= 0 || focused_ ? 1 : 0;
    const int page = std::max(1, visible_rows() - 1);
    const std::pair<int, int> destinations[] = {{VK_UP, from - step}, {VK_LEFT, from - step}, {VK_DOWN, from + step},
        {VK_RIGHT, from + step}, {VK_PRIOR, from - page}, {VK_NEXT, from + page}, {VK_HOME, 0}, {VK_END, count() - 1},
        {VK_SPACE, from}};
    const auto destination = std::ranges::find(destinations, key, &std::pair<int, int>::first);
    if (chosen < 0 && destination == std::end(destinations))
        return;
    const int index = std::clamp(chosen >= 0 ? chosen : destination->second, 0, count() - 1);

    const bool control = is_key_down(VK_CONTROL);
    const bool only_moves = key != VK_SPACE && (has_style(LBS_EXTENDEDSEL) ? control : has_style(LBS_MULTIPLESEL));
    if (only_moves) {
        set_caret(index);
    } else if (is_multiple() || index != current_) {
        go_to(index, is_key_down(VK_SHIFT), control);
        notify(LBN_SELCHANGE);
    } else {
        set_current(index);
    }
}

void ListControl::on_character(char character)
{
    if (static_cast<unsigned char>(character) <= ' ')
        return;
    const int index = item_for_typed(character);
    if (!exists(index) || (index == current_ && !is_multiple()))
        return;
    if (is_multiple() && !has_style(LBS_EXTENDEDSEL)) {
        set_caret(index);
        return;
    }
    go_to(index, false, false);
    notify(LBN_SELCHANGE);
}

// Characters typed in quick succession spell the start of an item; failing that, the last one alone
// goes round the items that start with it.
int ListControl::item_for_typed(char character)
{
    if (!has_strings()) {
        const LPARAM detail = MAKELONG(identity().value, caret_);
        return static_cast<int16_t>(
            SendMessage(GetParent(identity()), WM_CHARTOITEM, static_cast<unsigned char>(character), detail));
    }
    if (GetTickCount() - std::exchange(typed_at_, GetTickCount()) > typing_pause)
        typed_.clear();
    typed_ += character;
    const int at = is_multiple() ? caret_ : current_;
    if (typed_.find_first_not_of(character) != std::string::npos) {
        if (const int spelled = find(at - 1, {typed_}, false); spelled != LB_ERR)
            return spelled;
    }
    typed_ = character;
    return find(at, {typed_}, false);
}

// Selects as a click on the item would.
void ListControl::go_to(int index, bool shift, bool control)
{
    if (!is_multiple()) {
        set_current(index);
        return;
    }
    const bool extended = has_style(LBS_EXTENDEDSEL);
    if (extended && !control)
        select_range(0, count(), false);
    if (extended && shift) {
        select_range(anchor_, index, true);
    } else {
        anchor_ = index;
        select_range(index, index, !items_[index].selected);
    }
    set_caret(index);
}

void ListControl::on_mouse_down(POINT point, unsigned keys)
{
    if (is_drop_down()) {
        if (client().contains(point))
            on_mouse_move(point, keys);
        else
            on_click_outside_drop_down(point);
        return;
    }
    SetFocus(identity());
    const bool got_focus = GetFocus() == identity() || IsChild(identity(), GetFocus());
    const int index = row_at(point.y);
    if (!got_focus || !exists(index))
        return;
    go_to(index, keys & MK_SHIFT, keys & MK_CONTROL);
    dragging_ = true;
    begin_drag();
}

void ListControl::on_click_outside_drop_down(POINT point)
{
    const POINT on_screen = map_point(window(), {}, point);
    const LPARAM place = MAKELONG(on_screen.x, on_screen.y);
    if (!GetWindowRect(window()).contains(on_screen)) {
        notify(LBN_SELCANCEL);
    } else if (const LRESULT part = SendMessage(window(), WM_NCHITTEST, 0, place);
        part == HTVSCROLL || part == HTHSCROLL) {
        ReleaseCapture();
        SendMessage(window(), WM_NCLBUTTONDOWN, part, place);
        if (IsWindowVisible(window()))
            SetCapture(window());
    }
}

void ListControl::on_mouse_move(POINT point, unsigned keys)
{
    if (is_drop_down() && client().contains(point) && exists(row_at(point.y)))
        set_hot_item(row_at(point.y));
    if (!dragging_ || GetCapture() != window() || count() == 0)
        return;
    const int index = std::clamp(row_at(point.y), 0, count() - 1);
    if (index == caret_)
        return;
    if (is_multiple() && !has_style(LBS_EXTENDEDSEL))
        set_caret(index);
    else
        go_to(index, true, keys & MK_CONTROL);
}

void ListControl::on_mouse_up(POINT point)
{
    if (is_drop_down() && client().contains(point) && exists(row_at(point.y))) {
        set_current(row_at(point.y));
        notify(list_item_picked);
    } else if (std::exchange(dragging_, false)) {
        end_drag();
        notify(LBN_SELCHANGE);
    }
}

void ListControl::set_hot_item(int index)
{
    if (std::exchange(hot_, index) != index)
        invalidate();
}

void ListControl::select_hot_item()
{
    if (hot_ >= 0)
        set_current(hot_);
}

} // namespace kv
