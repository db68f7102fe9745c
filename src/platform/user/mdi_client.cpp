// The MDICLIENT class: making, activating and closing sheets, and showing them in the frame's menus.

#include "platform/user/mdi_client.h"

#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu_model.h"
#include "platform/user/placement.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>
#include <fmt/core.h>
#include <utility>

namespace kv::user {

namespace {

constexpr int default_first_id = 0xE000;
// From 10 on there is no mnemonic, since "&10" would answer to 1 again.
constexpr int last_list_mnemonic = 9;

// A minimized sheet qualifies too; callers that prefer an open one must check for that themselves.
bool can_be_active(const Window& sheet)
{
    return sheet.life == Life::alive && sheet.has(WS_VISIBLE) && !sheet.has(WS_DISABLED);
}

// Items are known as the client's own by their sheet field. Whatever is added to a menu must set
// it, separators included, or it stays behind and piles up with each refresh.
void remove_added_items(HMENU handle)
{
    if (const MenuRef menu = find_menu(handle))
        std::erase_if(menu->items, [](const MenuItem& item) { return bool(item.sheet); });
}

void add_sheet_buttons(Menu& bar, const Window& sheet)
{
    const HMENU system_menu = GetSystemMenu(sheet.handle, false);
    // Inserting at the front shifts the frame's own menus up by one position until the item is
    // removed.
    bar.items.insert(bar.items.begin(),
        MenuItem{.flags = MF_BITMAP | MF_POPUP,
            .command = system_menu.value,
            .submenu = system_menu,
            .content = "&-",
            .sheet = sheet.handle,
            .glyph = CaptionGlyph::system_menu});
    bar.items.push_back(
        {.flags = MF_BITMAP | MF_HELP, .command = SC_RESTORE, .sheet = sheet.handle, .glyph = CaptionGlyph::restore});
}

void add_sheet_list(Menu& menu, const MdiClient& client)
{
    int number = 0;
    for (const WindowRef& sheet : client.sheets()) {
        if (!sheet->has(WS_VISIBLE))
            continue;
        // Hidden sheets take no number. The separator is needed only if the menu has items of its
        // own to set apart.
        if (++number == 1 && !menu.items.empty())
            menu.items.push_back({.flags = MF_SEPARATOR, .sheet = sheet->handle});
        // Doubling keeps an '&' in a title from becoming a mnemonic: sheet 2 named "R&D" gives "&2
        // R&&D", and sheet 12 "12 R&&D".
        const std::string label = fmt::format(
            "{}{} {}", number <= last_list_mnemonic ? "&" : "", number, replace_all(sheet->text, "&", "&&"));
        menu.items.push_back({.flags = sheet->handle == client.active ? MF_CHECKED : MF_UNCHECKED,
            .command = sheet->id,
            .content = label,
            .sheet = sheet->handle});
    }
}

// Closes the gap a sheet leaves, so that first_id plus the count is again a free id for
// create_sheet. The list comes sorted by id, so the order holds: 100, 101, 103 become 100, 101,
// 102.
void renumber_sheets(const MdiClient& client)
{
    int id = client.first_id;
    for (const WindowRef& sheet : client.sheets())
        sheet->id = LOWORD(id++);
}

void on_create(Window& window, const CLIENTCREATESTRUCT* asked)
{
    const auto client = std::make_shared<MdiClient>();
    client->handle = window.handle;
    client->first_id = asked ? asked->idFirstChild : default_first_id;
    client->window_menu = asked ? asked->hWindowMenu : HMENU{};
    client->frame_title = window.parent->text;
    // Must be read before the bars are hidden below: from then on the window's own style tells
    // which bars are showing, and this field which ones it may have.
    client->scroll_styles = window.style & (WS_HSCROLL | WS_VSCROLL);
    set_window_record(window.handle, client);
    window.set_style(WS_CLIPCHILDREN, true);
    ShowScrollBar(window.handle, SB_BOTH, false);
}

RECT new_sheet_rect(MdiClient& client, const MDICREATESTRUCT& asked)
{
    const bool has_origin = asked.x != CW_USEDEFAULT && asked.y != CW_USEDEFAULT;
    const auto is_given = [](int length) { return length != CW_USEDEFAULT && length != 0; };
    // Taken even if the caller gives a full rectangle, so each new sheet advances the cascade. One
    // default coordinate discards both; a length of 0 counts as default.
    const RECT usual = client.next_cascade_rect();
    return RECT::at(has_origin ? POINT{asked.x, asked.y} : usual.origin(),
        {is_given(asked.cx) ? asked.cx : usual.width(), is_given(asked.cy) ? asked.cy : usual.height()});
}

HWND create_sheet(MdiClient& client, MDICREATESTRUCT& asked)
{
    constexpr uint32_t choosable = WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | WS_DISABLED;
    const bool takes_any_style = window_style(client.handle) & MDIS_ALLCHILDSTYLES;
    // Without MDIS_ALLCHILDSTYLES a sheet is visible and has the full overlapped frame whatever
    // was asked, and only the choosable bits get through.
    uint32_t style =
        takes_any_style ? asked.style & ~WS_POPUP : (asked.style & choosable) | WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    style |= WS_CHILD | WS_CLIPSIBLINGS;

    const RECT rect = new_sheet_rect(client, asked);
    const int id = client.first_id + static_cast<int>(client.sheets().size());
    const HWND sheet = CreateWindow(asked.szClass, asked.szTitle, style, rect.left, rect.top, rect.width(),
        rect.height(), client.handle, child_id(id), asked.hOwner, &asked);
    if (const HMENU system_menu = GetSystemMenu(sheet, false))
        ModifyMenu(system_menu, SC_TASKLIST, MF_BYCOMMAND, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    // Looked up again, since creation may have failed or the window may already be gone. A hidden
    // or disabled sheet is made without becoming active.
    if (const WindowRef made = find_window(sheet); made && can_be_active(*made))
        client.activate(made);
    client.refresh_frame();
    // Activation sends messages whose handlers can destroy the sheet, so its handle is checked
    // before it is given out.
    return IsWindow(sheet) ? sheet : HWND{};
}

LRESULT set_menus(MdiClient& client, HMENU frame_menu, HMENU window_menu)
{
    const HWND frame = GetParent(client.handle);
    const LRESULT before = MAKELONG(GetMenu(frame).value, client.window_menu.value);
    // Has to come before either menu is replaced, while window_menu still names the menu that
    // holds the added items. With both handles empty this amounts to a refresh.
    client.withdraw_from_menus();
    if (window_menu)
        client.window_menu = window_menu;
    if (frame_menu)
        SetMenu(frame, frame_menu);
    client.refresh_frame();
    return before;
}

void on_size(MdiClient& client)
{
    if (const WindowRef sheet = client.maximized_sheet())
        move_to(*sheet, maximized_rect(*sheet));
    // Posted rather than done here: showing or hiding a bar changes the client area and can bring
    // another WM_SIZE.
    PostMessage(client.handle, mdi_sheets_moved);
}

void on_sheet_destroyed(MdiClient& client, const Window& sheet)
{
    // The order matters: a successor is chosen first, then the ids close up, and only then are the
    // menus rebuilt, as their items take the sheets' ids for commands. With no sheets left, the
    // cascade starts again at the corner.
    client.leave(sheet);
    renumber_sheets(client);
    client.refresh_frame();
    if (client.sheets().empty())
        client.cascade_count = 0;
    PostMessage(client.handle, mdi_sheets_moved);
}

void on_focus(const MdiClient& client)
{
    // With a minimized sheet the focus stays on the client, as activate also arranges it.
    if (client.active && !IsIconic(client.active))
        SetFocus(client.active);
}

// Accepts only a direct child of the client, so a stray handle or a control inside a sheet gives
// none.
WindowRef sheet_named(const Window& window, WPARAM handle)
{
    WindowRef sheet = find_window(HWND{handle});
    return sheet && sheet->parent.get() == &window ? sheet : nullptr;
}

// The messages whose result means nothing; false for one that is not the client's concern.
bool act_on(MdiClient& client, Window& window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MDIDESTROY:
        DestroyWindow(HWND{wParam});
        return true;
    case WM_MDIACTIVATE:
        if (const WindowRef sheet = sheet_named(window, wParam))
            client.activate(sheet);
        return true;
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE:
        ShowWindow(HWND{wParam}, message == WM_MDIRESTORE ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
        return true;
    case WM_MDINEXT:
        // Starts from the active sheet, whichever one wParam names.
        client.cycle(lParam ? Direction::previous : Direction::next);
        return true;
    case WM_MDITILE:
        client.tile(wParam);
        return true;
    case WM_MDICASCADE:
        client.cascade(wParam);
        return true;
    case WM_MDIICONARRANGE:
        ArrangeIconicWindows(client.handle);
        return true;
    case WM_SIZE:
        on_size(client);
        return true;
    case WM_SETFOCUS:
        on_focus(client);
        return true;
    case WM_NCACTIVATE:
        // The active sheet's caption follows that of the frame.
        SendMessage(client.active, WM_NCACTIVATE, wParam);
        return true;
    case WM_PARENTNOTIFY:
        // Only destruction matters here; the low word of lParam then holds the child's handle.
        if (const WindowRef sheet = wParam == WM_DESTROY ? sheet_named(window, LOWORD(lParam)) : nullptr)
            on_sheet_destroyed(client, *sheet);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        client.scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
        return true;
    case mdi_sheets_moved:
        client.update_scroll_bars();
        return true;
    case WM_DESTROY:
        // The menus can outlive the client, and would go on listing its sheets.
        client.withdraw_from_menus();
        return true;
    default:
        return false;
    }
}

LRESULT client_procedure(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const WindowRef window = find_window(handle);
    // The record is made first, so that the lookup below already finds it for WM_CREATE itself.
    // Messages that come before then get the default handling.
    if (window && message == WM_CREATE)
        on_create(*window, static_cast<const CLIENTCREATESTRUCT*>(from_lparam<CREATESTRUCT>(lParam)->lpCreateParams));
    const auto client = window_record<MdiClient>(handle);
    if (!client)
        return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case WM_MDICREATE:
        return lParam ? create_sheet(*client, *from_lparam<MDICREATESTRUCT>(lParam)).value : 0;
    case WM_MDIGETACTIVE:
        return MAKELONG(client->active.value, IsZoomed(client->active));
    case WM_MDISETMENU:
        return wParam ? set_menus(*client, {}, {}) : set_menus(*client, HMENU{LOWORD(lParam)}, HMENU{HIWORD(lParam)});
    default:
        return act_on(*client, *window, message, wParam, lParam) ? 0 : DefWindowProc(handle, message, wParam, lParam);
    }
}

} // namespace

void register_mdi_client_class()
{
    // The background is a system colour index plus one, by the Windows convention that keeps index
    // 0 apart from no brush.
    RegisterClass({.lpfnWndProc = client_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1},
        .lpszClassName = std::string(mdi_client_class)});
}

// Gives a list of its own, ordered by id and not by stacking, so callers may move, renumber or
// close sheets while they walk it. Sheets being destroyed are left out.
std::vector<WindowRef> MdiClient::sheets() const
{
    std::vector<WindowRef> living;
    if (const WindowRef window = find_window(handle))
        std::ranges::copy_if(window->children, std::back_inserter(living),
            [](const WindowRef& sheet) { return sheet->life == Life::alive; });
    std::ranges::sort(living, {}, &Window::id);
    return living;
}

// Only the active sheet is considered, which is why activate hands the maximized state on from one
// sheet to the next.
WindowRef MdiClient::maximized_sheet() const
{
    return IsZoomed(active) ? find_window(active) : nullptr;
}

// Makes a sheet active, or none if it is null. The messages sent here run window procedures that
// may activate another sheet meanwhile, so active is set before the first of them and compared
// with gaining after each stretch; on a mismatch the rest is dropped, as the nested call has done
// its own.
void MdiClient::activate(const WindowRef& sheet, HWND focus)
{
    const HWND gaining = sheet ? sheet->handle : HWND{};
    if (gaining == active)
        return;
    // Must be read before the exchange, since it goes by the active sheet.
    const WindowRef maximized = maximized_sheet();
    const HWND losing = std::exchange(active, gaining);
    const LPARAM both = MAKELONG(gaining.value, losing.value);
    SendMessage(losing, WM_NCACTIVATE, false);
    SendMessage(losing, WM_MDIACTIVATE, false, both);
    if (active != gaining)
        return;

    SetWindowPos(gaining, HWND_TOP, 0, 0, 0, 0, keep_rect | SWP_NOACTIVATE);
    // The new sheet is maximized while the old one still fills the client. One without a maximize
    // box opens as it is, and the old one is restored all the same.
    if (maximized && sheet && sheet->has(WS_MAXIMIZEBOX))
        set_show_state(*sheet, ShowState::maximized);
    // The losing sheet may be the one being destroyed, and is then left alone.
    if (maximized && maximized->life == Life::alive)
        set_show_state(*maximized, ShowState::normal);
    refresh_frame();
    if (!sheet || active != gaining)
        return;

    // In an inactive frame the caption and the focus stay as they are. Otherwise the focus goes to
    // the window asked for, or stays if it is already inside the sheet.
    if (GetActiveWindow() == top_level_window(handle)) {
        send(*sheet, WM_NCACTIVATE, true);
        if (focus)
            SetFocus(focus);
        else if (!is_within(GetFocus(), *sheet))
            SetFocus(sheet->has(WS_MINIMIZE) ? handle : gaining);
    }
    // Moving the focus sends messages too, so the sheet hears of its gain only if it still has it.
    if (active == gaining)
        send(*sheet, WM_MDIACTIVATE, true, both);
}

void MdiClient::leave(const Window& sheet)
{
    if (sheet.handle != active)
        return;
    WindowRef successor;
    for (const WindowRef& other : sheet.parent->children) {
        // The first candidate is taken, and gives way only if it is minimized and a later one is
        // not: of B minimized, C and D, C is chosen.
        const bool is_better = !successor || (successor->has(WS_MINIMIZE) && !other->has(WS_MINIMIZE));
        if (other.get() != &sheet && can_be_active(*other) && is_better)
            successor = other;
    }
    // A sheet that was only minimized stays active rather than leave none.
    if (successor || sheet.life != Life::alive || !sheet.has(WS_MINIMIZE | WS_VISIBLE))
        activate(successor);
}

void MdiClient::cycle(Direction direction)
{
    std::vector<WindowRef> others;
    for (const HWND child : child_windows(handle)) {
        if (WindowRef sheet = find_window(child); child != active && can_be_active(*sheet))
            others.push_back(std::move(sheet));
    }
    if (others.empty())
        return;
    // Kept because activate overwrites active. Next turns the stacking A B C into B C A, so that
    // repeating it visits all; previous raises the backmost, turning B C A back into A B C.
    const HWND left = active;
    activate(direction == Direction::next ? others.front() : others.back());
    if (direction == Direction::next)
        SetWindowPos(left, HWND_BOTTOM, 0, 0, 0, 0, keep_rect | SWP_NOACTIVATE);
}

void MdiClient::withdraw_from_menus()
{
    remove_added_items(window_menu);
    // The bar is forgotten once cleared, whereas window_menu stays for the next refresh.
    remove_added_items(std::exchange(decorated_menu, {}));
}

void MdiClient::refresh_frame()
{
    const WindowRef window = find_window(handle);
    // A client being destroyed must not put its items back after WM_DESTROY has removed them.
    if (!window || window->life != Life::alive)
        return;
    const WindowRef frame = window->parent;
    const WindowRef maximized = maximized_sheet();
    // Everything is rebuilt from nothing, so calling this again adds no item twice.
    withdraw_from_menus();
    if (const MenuRef list = find_menu(window_menu))
        add_sheet_list(*list, *this);
    if (const MenuRef bar = maximized ? find_menu(frame->menu) : nullptr) {
        add_sheet_buttons(*bar, *maximized);
        // Remembered by handle, as the frame may have another menu by the time the buttons are
        // removed.
        decorated_menu = bar->handle;
    }
    // Built from the title kept at creation, not from the current text, which may already name a
    // sheet: "App" with "Doc" maximized gives "App - [Doc]".
    frame->text =
        maximized && !maximized->text.empty() ? fmt::format("{} - [{}]", frame_title, maximized->text) : frame_title;
    DrawMenuBar(frame->handle);
}

} // namespace kv::user
