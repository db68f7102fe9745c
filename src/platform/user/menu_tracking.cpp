// The menu loop: a chain of open menus, worked by mouse and keyboard. The owner may change or
// destroy any menu, or itself, in the messages it is sent, so items are looked up at each use.

#include "platform/user/menu_tracking.h"

#include "platform/user/input.h"
#include "platform/user/input_queue.h"
#include "platform/user/look.h"
#include "platform/user/menu_layout.h"
#include "platform/user/menu_model.h"
#include "platform/user/menu_popup.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>
#include <utility>

namespace kv {

using namespace user;

namespace {

// WM_MENUSELECT carries these flags, and no menu, when the menu closes.
constexpr uint16_t menu_closed = 0xFFFF;
// The high word of the answer to WM_MENUCHAR; the low word is then the item.
enum MenuCharAnswer { ignore_character, close_menu, choose_item };

// What level 0 is: the window's bar, which has no pop-up window of its own, or a pop-up that
// open_root opens. With system_menu the chosen command goes out as WM_SYSCOMMAND.
enum class Root { bar, system_menu, popup };

// Lives for one session in the menus. The caller constructs it, opens the root or starts with a
// click or key, and calls run(); the destructor closes what is open and posts the command.
// `levels_` is the stack of open menus, each opened from the selected item of the one before it.
class MenuLoop {
public:
    MenuLoop(Window& owner, Root root, HMENU menu)
        : owner_(owner.shared_from_this())
        , root_(root)
    {
        SendMessage(GetCapture(), WM_CANCELMODE);
        SetCursor(LoadCursor({}, IDC_ARROW));
        HideCaret({});
        // The owner may fill or replace its menu in answer to WM_INITMENU, so the bar is looked up
        // only after this.
        send(owner, WM_INITMENU, menu.value);
        if (const MenuRef bar = root == Root::bar ? find_menu(owner.menu) : nullptr)
            levels_.push_back({bar, {}});
    }

    ~MenuLoop()
    {
        // The menus close and the owner hears of it before the command is posted. Posting, not
        // sending, lets the loop end before the owner acts on the command, which may open a dialog
        // or destroy the window.
        close_levels_from(0);
        ShowCaret({});
        send(*owner_, WM_MENUSELECT, 0, MAKELONG(menu_closed, 0));
        if (chosen_)
            PostMessage(chosen_->hwnd, chosen_->message, chosen_->wParam);
    }

    void open_root(HMENU menu, const RECT& anchor)
    {
        // This goes out before the menu is measured and placed, so that items the owner adds or
        // changes now count in the size of the pop-up.
        send(*owner_, WM_INITMENUPOPUP, menu.value, MAKELONG(0, root_ == Root::system_menu));
        open_popup(menu, anchor, PopupSide::below);
    }

    // A second click on `place`, soon after the one that opened the menu, gives this command.
    void accept_double_click(const RECT& place, HWND window, unsigned command)
    {
        double_click_ = {place, GetMessageTime(), {window, WM_SYSCOMMAND, LOWORD(command)}};
    }

    void start_with_click(POINT point)
    {
        // The click is handled before the double click is armed, so it cannot count as its own
        // second click. On a bar that holds a maximized sheet's system menu button, the second
        // click closes the sheet, not the owner.
        on_button_down(point);
        if (const MenuItem* item = selected_item(0); item && item->glyph == CaptionGlyph::system_menu)
            accept_double_click(item_rect(0), item->sheet, SC_CLOSE);
    }

    void start_with_key(char character)
    {
        if (levels_.empty())
            return;
        // Without a character the first item that is no separator is marked and nothing opens. A
        // character that leads to no item ends the loop before it has run.
        if (!character)
            step_selection(last_level(), +1);
        else if (!on_character(character))
            is_done_ = true;
    }

    void run()
    {
        // The start may already have settled everything, as when a mnemonic chose a command, or
        // may have opened no menu; then no input is awaited.
        if (is_done_ || levels_.empty())
            return;
        track_input(owner_->handle, [this](const MSG& message) {
            on_input(message);
            return is_done_ || levels_.empty() ? Tracking::ends : Tracking::goes_on;
        });
    }

private:
    // The reference keeps the menu object alive while it is open, even if the owner destroys its
    // handle. The selection is stored in that object, where the painting code reads it.
    struct Level {
        MenuRef menu;
        HWND popup; // none for the bar
    };

    // Level -1 means outside all open menus. A valid level with no_item means inside a menu but on
    // no item, such as on its border.
    struct Spot {
        int level = -1;
        int index = no_item;
    };

    struct DoubleClick {
        RECT place;
        uint32_t first_time = 0;
        MSG command;
    };

    int last_level() const { return static_cast<int>(levels_.size()) - 1; }
    bool is_bar(int level) const { return level == 0 && root_ == Root::bar; }

    // Null if the level is not open, nothing is selected, or the selected index is past the end
    // because the owner removed items. The pointer must not be used after a message to the owner,
    // who may change the vector it points into.
    MenuItem* selected_item(int level) const
    {
        return level >= 0 && level <= last_level() ? levels_[level].menu->item_at(levels_[level].menu->selected)
                                                   : nullptr;
    }

    // The window whose system commands the open menus hold, if they do.
    HWND system_window() const
    {
        if (root_ == Root::system_menu)
            return owner_->handle;
        // Only the selection on the bar counts, however deep the open submenus go: under a sheet's
        // button, all of them belong to that sheet.
        const MenuItem* item = selected_item(0);
        return item && item->glyph != CaptionGlyph::none ? item->sheet : HWND{};
    }

    RECT level_rect(int level) const
    {
        if (!is_bar(level))
            return GetWindowRect(levels_[level].popup);
        const POINT origin = window_origin(*owner_);
        return frame_layout(*owner_).menu_bar.moved(origin.x, origin.y);
    }

    // Worked out anew at each use, since the owner may have changed the menu in between. Sizes
    // already measured are reused, so only new items cost a WM_MEASUREITEM.
    MenuLayout layout_of(int level) const
    {
        Menu& menu = *levels_[level].menu;
        return is_bar(level) ? lay_out_bar(menu, owner_->handle, level_rect(level).width())
                             : lay_out_popup(menu, owner_->handle);
    }

    RECT item_rect(int level) const
    {
        const MenuLayout layout = layout_of(level);
        // With nothing selected, -1 turns into the largest size_t, fails the check below and gives
        // the rectangle of the whole menu.
        const size_t index = levels_[level].menu->selected;
        const RECT place = level_rect(level);
        return index < layout.boxes.size() ? layout.boxes[index].rect.moved(place.left, place.top) : place;
    }

    Spot spot_at(POINT point) const
    {
        // Submenus may overlap the menus they came from, so the deepest is asked first.
        for (int level = last_level(); level >= 0; --level) {
            if (const RECT place = level_rect(level); place.contains(point))
                return {level, layout_of(level).index_at(point - place.origin())};
        }
        return {};
    }

    void close_levels_from(int first)
    {
        while (last_level() >= first) {
            // The selection is cleared before the frame is painted, or the bar would be drawn with
            // its title still highlighted. It would also still be set when the menu is opened
            // again.
            levels_.back().menu->selected = no_item;
            if (is_bar(last_level()))
                paint_frame(*owner_);
            DestroyWindow(levels_.back().popup);
            levels_.pop_back();
        }
    }

    void select(int level, int index)
    {
        Menu& menu = *levels_[level].menu;
        if (const MenuItem* item = menu.item_at(index); !item || item->is_separator())
            index = no_item;
        // Staying on the same item changes nothing, which keeps its submenu open while the pointer
        // moves about within it.
        if (menu.selected == index)
            return;
        // The deeper menus belong to the item selected until now, so they close before the
        // selection changes.
        close_levels_from(level + 1);
        menu.selected = index;
        if (is_bar(level))
            paint_frame(*owner_);
        else
            InvalidateRect(levels_[level].popup, nullptr, false);
        announce(level);
    }

    // Tells the owner which item is highlighted, as its status line says; item 0 when a menu that stays open
    // has none highlighted any more, as when the pointer has left it.
    void announce(int level)
    {
        // The flag is set for the window's own system menu and also for a sheet's buttons on the
        // bar, as system_window() covers both.
        const unsigned system = system_window() ? MF_SYSMENU : 0;
        const HMENU menu = levels_[level].menu->handle;
        if (const MenuItem* item = selected_item(level))
            send(*owner_, WM_MENUSELECT, item->command, MAKELONG(item->flags | MF_HILITE | system, menu.value));
        else if (!is_bar(level))
            send(*owner_, WM_MENUSELECT, 0, MAKELONG(system, menu.value));
    }

    // Closes the menus from that level on; the item that opened them stays highlighted, and is announced again.
    void close_back_to(int level)
    {
        // From level 0 this closes everything, and the empty stack ends run().
        close_levels_from(level);
        if (level > 0)
            announce(level - 1);
    }

    void step_selection(int level, int step)
    {
        const Menu& menu = *levels_[level].menu;
        const int count = static_cast<int>(menu.items.size());
        // With nothing selected the walk starts just outside the menu: at -1 going forward, so
        // that the first step gives 0, or at `count` going back, so that it gives the last item.
        int index = menu.selected != no_item ? menu.selected : step > 0 ? -1 : count;
        for (int tried = 0; tried < count; ++tried) {
            // The second `+ count` is for stepping back from 0: of 5 items, -1 % 5 is -1 and
            // becomes 4. Separators are skipped but disabled items are not. The limit on tries
            // ends the walk in a menu of nothing but separators.
            index = ((index + step) % count + count) % count;
            if (!menu.items[index].is_separator())
                return select(level, index);
        }
    }

    void open_popup(HMENU menu, const RECT& anchor, PopupSide side)
    {
        // Looked up before opening, because measuring sends messages in which the owner may
        // destroy the menu; afterwards the handle might find nothing, while a level needs its
        // menu. A stale or empty menu opens no window and adds no level.
        const MenuRef opened = find_menu(menu);
        if (const HWND popup = open_menu_popup(menu, owner_->handle, anchor, side))
            levels_.push_back({opened, popup});
    }

    // True if the selected item's submenu is open afterwards.
    bool open_submenu(int level)
    {
        const MenuItem* item = selected_item(level);
        if (level == last_level() && item && item->submenu && item->is_enabled()) {
            // Copied out, since `item` may dangle once WM_INITMENUPOPUP has been sent. The anchor
            // is worked out only after that message, from the menu as the owner left it.
            const HMENU submenu = item->submenu;
            const WindowRef system = find_window(system_window());
            // The standard states are set first, so that the owner can still change them in answer
            // to the message.
            if (system)
                update_system_menu(*system);
            send(*owner_, WM_INITMENUPOPUP, submenu.value, MAKELONG(levels_[level].menu->selected, system != nullptr));
            open_popup(submenu, item_rect(level), is_bar(level) ? PopupSide::below : PopupSide::beside);
        }
        // This also holds if the submenu was open already; it is false for an item that is
        // disabled or whose submenu is empty or gone.
        return level < last_level();
    }

    bool enter_submenu(int level)
    {
        const bool is_open = open_submenu(level);
        // A selection already made in the submenu stays as it is; only an untouched one gets its
        // first item marked.
        if (is_open && !selected_item(level + 1))
            step_selection(level + 1, +1);
        return is_open;
    }

    void choose_command(int level)
    {
        const MenuItem* item = selected_item(level);
        // On a disabled item, a separator or the title of a submenu nothing happens and the menus
        // stay open.
        if (!item || item->submenu || !item->is_enabled())
            return;
        // Asked now, while the levels are open, because the destructor posts the command after
        // they have closed and the selection is gone.
        const HWND system = system_window();
        chosen_ = {system ? system : owner_->handle, system ? WM_SYSCOMMAND : WM_COMMAND, item->command};
        is_done_ = true;
    }

    void choose(int level)
    {
        if (!enter_submenu(level))
            choose_command(level);
    }

    void point_at(const Spot& spot)
    {
        // Leaving all menus clears the mark in the deepest pop-up, but a bar keeps its title
        // marked. On a border or gap within a menu nothing changes.
        if (spot.level < 0) {
            if (!is_bar(last_level()))
                select(last_level(), no_item);
        } else if (spot.index != no_item) {
            select(spot.level, spot.index);
            open_submenu(spot.level);
        }
    }

    void on_button_down(POINT point)
    {
        pointer_is_in_use_ = true;
        const Spot spot = spot_at(point);
        // Pressing the title whose menu is already down closes the menus instead of opening that
        // one again.
        const bool is_open_title = is_bar(spot.level) && last_level() > 0 && spot.index == levels_[0].menu->selected;
        if (double_click_.place.contains(point) && GetMessageTime() - double_click_.first_time < GetDoubleClickTime())
            chosen_ = double_click_.command;
        if (chosen_ || spot.level < 0 || is_open_title || (is_bar(spot.level) && spot.index == no_item))
            is_done_ = true;
        else
            point_at(spot);
    }

    // The release of the click that opened the menu leaves it open.
    void on_button_up(POINT point)
    {
        const Spot spot = spot_at(point);
        // An index other than no_item implies a valid level, so `levels_` can be indexed here. The
        // button must come up on the marked item; on a submenu's title choose_command does nothing
        // and the menus stay.
        if (pointer_is_in_use_ && spot.index != no_item && spot.index == levels_[spot.level].menu->selected)
            choose_command(spot.level);
        // With no menu dropped from the bar there is nothing left to pick from once the button is
        // up.
        if (is_bar(last_level()))
            is_done_ = true;
    }

    void on_mouse_move(POINT point)
    {
        // A move message may come without a move, as when a window opens under the pointer.
        // Ignoring it keeps the pointer from taking the selection away from the keyboard.
        if (std::exchange(pointer_, point) == point)
            return;
        const Spot spot = spot_at(point);
        pointer_is_in_use_ = true;
        // A bar that the keyboard has only marked does not drop its menus under the pointer.
        if (last_level() > 0 || !is_bar(0) || is_key_down(VK_LBUTTON))
            point_at(spot);
    }

    void step_along_bar(int step)
    {
        if (!is_bar(0))
            return;
        // Read before stepping, because selecting another title closes the open menu. With File
        // down, a step to Edit drops Edit as well; with File only marked, Edit is only marked.
        const bool was_open = last_level() > 0;
        step_selection(0, step);
        if (was_open)
            enter_submenu(0);
    }

    // The deepest menu in which something is selected; a submenu that only the pointer has opened is not yet entered.
    int key_level() const
    {
        // Say the pointer rests on an item of a menu at level 1 and has opened its submenu at
        // level 2: Down still moves in level 1. A menu dropped straight from the bar takes the
        // keys even with nothing marked.
        const int last = last_level();
        return last > 0 && !is_bar(last - 1) && !selected_item(last) ? last - 1 : last;
    }

    bool on_key_down(int key)
    {
        const int level = key_level();
        switch (key) {
        case VK_UP:
        case VK_DOWN:
            if (is_bar(level))
                enter_submenu(level);
            else
                step_selection(level, key == VK_DOWN ? +1 : -1);
            return true;
        case VK_RIGHT:
            // On the bar this moves to the next title. In a pop-up it enters the submenu first,
            // and moves along the bar only if there is none.
            if (is_bar(level) || !enter_submenu(level))
                step_along_bar(+1);
            return true;
        case VK_LEFT:
            // In a submenu of a pop-up, Left goes back one menu; in a menu dropped from the bar it
            // moves to the previous title.
            if (level > 0 && !is_bar(level - 1))
                close_back_to(level);
            else
                step_along_bar(-1);
            return true;
        case VK_RETURN:
            choose(level);
            return true;
        case VK_ESCAPE:
            close_back_to(last_level());
            return true;
        default:
            return false;
        }
    }

    // Items are found by mnemonic or, failing that, by first letter.
    std::vector<int> items_for(char character, const Menu& menu) const
    {
        // An item with a mnemonic is not found by its first letter, and one match by mnemonic
        // rules out all matches by letter. Both lists are in ascending order, which the search in
        // on_character needs.
        std::vector<int> by_mnemonic;
        std::vector<int> by_initial;
        for (int index = 0; index < std::ssize(menu.items); ++index) {
            const std::string_view label = menu.items[index].label();
            if (const char mnemonic = mnemonic_of(label); mnemonic == AnsiUpper(character))
                by_mnemonic.push_back(index);
            else if (!mnemonic && !label.empty() && AnsiUpper(label.front()) == AnsiUpper(character))
                by_initial.push_back(index);
        }
        return by_mnemonic.empty() ? by_initial : by_mnemonic;
    }

    bool on_character(char character)
    {
        const int level = last_level();
        const Menu& menu = *levels_[level].menu;
        std::vector<int> matches = items_for(character, menu);
        if (matches.empty()) {
            // The cast keeps characters from 0x80 up from being sign-extended into the upper bits
            // of the parameter.
            const LRESULT answer = send(*owner_, WM_MENUCHAR, static_cast<uint8_t>(character),
                MAKELONG(is_bar(level) ? 0 : MF_POPUP, menu.handle.value));
            if (HIWORD(answer) == ignore_character)
                MessageBeep();
            is_done_ = HIWORD(answer) == close_menu;
            if (HIWORD(answer) != choose_item)
                return false;
            matches = {LOWORD(answer)};
        }
        // Items that share a letter take turns, and wait for Enter.
        const auto next = std::ranges::upper_bound(matches, menu.selected);
        select(level, next == matches.end() ? matches.front() : *next);
        // A single match acts at once, and so does the item named in the answer to WM_MENUCHAR.
        if (matches.size() == 1)
            choose(level);
        return true;
    }

    void on_input(const MSG& message)
    {
        switch (message.message) {
        case WM_MOUSEMOVE:
            return on_mouse_move(message.pt);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return on_button_down(message.pt);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            return on_button_up(message.pt);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Alt going down leaves the menus, so that the letter pressed with it reaches the window as the key
            // of a menu of the bar; released alone, it enters no bar either.
            if (message.wParam == VK_MENU && !(HIWORD(message.lParam) & KF_REPEAT)) {
                forget_menu_key_press();
                is_done_ = true;
                return;
            }
            // A key with no meaning here is translated, and its character comes back through the
            // queue to on_character.
            if (!on_key_down(message.wParam))
                TranslateMessage(message);
            return;
        case WM_SYSKEYUP:
            is_done_ = is_menu_key_released(message.wParam);
            return;
        case WM_CHAR:
        case WM_SYSCHAR:
            on_character(static_cast<char>(message.wParam));
            return;
        default:
            return;
        }
    }

    // Keeps the window object until the destructor has sent its last message, even if the owner is
    // destroyed in the loop.
    WindowRef owner_;
    Root root_;
    std::vector<Level> levels_;
    std::optional<MSG> chosen_;
    DoubleClick double_click_;
    // Where the pointer was last seen, starting with its place when the menus open, so that only a
    // real move counts.
    POINT pointer_ = GetCursorPos();
    bool pointer_is_in_use_ = false;
    bool is_done_ = false;
};

// Climbs from the window through its parents and stops with null at the first that is not nested.
Window* child_with_system_menu(Window& window)
{
    if (!window.is_nested())
        return nullptr;
    return window.has(WS_SYSMENU | WS_CAPTION) ? &window : child_with_system_menu(*window.parent);
}

} // namespace

void user::track_menu_bar_by_mouse(Window& window, POINT on_screen)
{
    MenuLoop loop(window, Root::bar, window.menu);
    loop.start_with_click(on_screen);
    loop.run();
}

void user::track_system_menu(Window& window, std::optional<POINT> click)
{
    const HMENU menu = GetSystemMenu(window.handle, false);
    if (!menu)
        return;
    update_system_menu(window);
    const bool is_icon = window.has(WS_MINIMIZE);
    const POINT origin = window_origin(window);
    // A minimized window is anchored by its whole icon, others by the system button; the same
    // rectangle takes the second click, which restores an icon or closes a window that can be
    // closed.
    const RECT anchor = (is_icon ? window.bounds() : frame_layout(window).system_button).moved(origin.x, origin.y);

    MenuLoop loop(window, Root::system_menu, menu);
    loop.open_root(menu, anchor);
    if (!click)
        loop.start_with_key(0);
    else if (is_icon || can_close(window))
        loop.accept_double_click(anchor, window.handle, is_icon ? SC_RESTORE : SC_CLOSE);
    loop.run();
}

void user::track_menu_by_key(Window& window, char character)
{
    const WindowRef top_level = top_level_of(window).shared_from_this();
    Window* child = character == '-' ? child_with_system_menu(window) : nullptr;
    // A maximized child is left to the bar, where its system menu has a button. The reference made
    // for the call keeps the child alive until the loop is over.
    if (child && !child->has(WS_MAXIMIZE)) {
        track_system_menu(*child->shared_from_this(), std::nullopt);
    } else if (character == ' ') {
        track_system_menu(*top_level, std::nullopt);
    } else if (GetMenuItemCount(top_level->menu) > 0) {
        MenuLoop loop(*top_level, Root::bar, top_level->menu);
        loop.start_with_key(character);
        loop.run();
    }
}

bool TrackPopupMenu(HMENU handle, unsigned flags, int x, int y, HWND owner)
{
    const WindowRef window = find_window(owner);
    const MenuRef menu = find_menu(handle);
    if (!window || !menu)
        return false;
    // A menu 120 wide asked for at x = 300 starts at 240 when centered and at 180 when aligned
    // right. If both flags are set, centering wins.
    if (flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN))
        x -= lay_out_popup(*menu, owner).size.cx / (flags & TPM_CENTERALIGN ? 2 : 1);
    MenuLoop loop(*window, Root::popup, handle);
    // The anchor has no extent, so the menu's corner lies at the point, or the menu ends there if
    // it has no room below.
    loop.open_root(handle, {x, y, x, y});
    loop.run();
    return true;
}

POINT shown_popup_point(HWND window, const RECT& place)
{
    POINT corner{};
    ClientToScreen(window, corner);
    const RECT wanted = place.moved(corner.x, corner.y);
    RECT shown = GetClientRect(window).moved(corner.x, corner.y);
    // A child shows only where its parents do, so its client area is cut down by that of each
    // parent up to the top-level window.
    for (HWND child = window; shown.width() > 0 && (GetWindowLong(child, GWL_STYLE) & WS_CHILD);) {
        const HWND parent = GetParent(child);
        if (!parent)
            break;
        POINT origin{};
        ClientToScreen(parent, origin);
        shown = shown.intersected(GetClientRect(parent).moved(origin.x, origin.y));
        child = parent;
    }
    shown = shown.intersected({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    if (shown.empty())
        return wanted.center();
    // A point, as below a row, may lie on the edge of what is shown.
    if (place.empty())
        return {std::clamp(wanted.left, shown.left, shown.right), std::clamp(wanted.top, shown.top, shown.bottom)};
    // The center of the visible part is used: a row 300 wide of which the first 200 show gives
    // 100, not 150.
    if (const RECT part = wanted.intersected(shown); !part.empty())
        return part.center();
    const POINT middle = wanted.center();
    // The place is scrolled out of view, so the nearest visible point serves. Right and bottom lie
    // just outside a rectangle, hence the - 1: with 0 to 200 shown, a middle of 350 becomes 199.
    return {std::clamp(middle.x, shown.left, shown.right - 1), std::clamp(middle.y, shown.top, shown.bottom - 1)};
}

} // namespace kv
