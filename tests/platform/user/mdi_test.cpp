/*
 * Checks multiple-document windows: a frame, the client inside it and the sheets that the client
 * holds. The fixture opens three sheets, and the tests activate, maximize, tile, minimize and
 * scroll them by mouse, keys and messages. Results are read from the window rectangles, the
 * frame's title and the frame's menu, which the client changes as sheets come and go.
 */
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/scroll_bar.h"
#include "probe.h"

namespace kv::test {
namespace {

class Mdi : public ProbeTest {
protected:
    // The order matters: the sheet class must exist before a sheet is opened, and the frame and
    // its menu before the client, which takes its parent and its window list from them.
    Mdi()
    {
        RegisterClass(
            {.lpfnWndProc = DefMDIChildProc, .hbrBackground = HBRUSH{COLOR_WINDOW + 1}, .lpszClassName = "sheet"});
        // The handler captures this and reads client on each message, since the frame has to exist
        // before the client can be created in it.
        frame = make(main_style, {20, 20, 660, 500}, {}, [this](const MSG& message) {
            return DefFrameProc(message.hwnd, client, message.message, message.wParam, message.lParam);
        });
        SetMenu(frame, make_bar());
        // Sheets are listed in the second menu, with commands counted from 1000: Orders is 1000,
        // Customers 1001 and Parts & Prices 1002.
        CLIENTCREATESTRUCT list{GetSubMenu(GetMenu(frame), 1), 1000};
        const RECT room = GetClientRect(frame);
        client = CreateWindow(mdi_client_class, "", child_style | WS_HSCROLL | WS_VSCROLL, 0, 0, room.right,
            room.bottom, frame, {}, {}, &list);
        // Ctrl+F6 and Ctrl+F4 work on sheets only if this call sees the message before it is
        // dispatched.
        ui.set_message_filter([this](MSG& message) { return TranslateMDISysAccel(client, message); });
        orders = open("Orders");
        customers = open("Customers", WS_VSCROLL | WS_HSCROLL);
        parts = open("Parts & Prices");
    }

    // The frame goes while the members still exist, because its handler reads client through this.
    ~Mdi() override { DestroyWindow(frame); }

    static HMENU make_bar()
    {
        return LoadMenuIndirect({{"&File", 0, 0, {{"E&xit", 1}}}, {"&Window", 0, 0, {{"&Tile", 2}}}});
    }

    // The client answers WM_MDICREATE with the new sheet's handle in the low word. CW_USEDEFAULT
    // leaves place and size to the client.
    HWND open(std::string_view title, uint32_t style = 0)
    {
        MDICREATESTRUCT sheet{"sheet", title, {}, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, style};
        return HWND{LOWORD(SendMessage(client, WM_MDICREATE, 0, to_lparam(&sheet)))};
    }

    HWND active() const { return HWND{LOWORD(SendMessage(client, WM_MDIGETACTIVE))}; }

    // Counted from the left, or with a negative number from the right.
    static POINT caption_button(HWND sheet, int number)
    {
        const RECT rect = GetWindowRect(sheet);
        // The offset ends inside the numbered button, past the frame. With a button width of 18
        // and a frame of 4, number 3 gives 3 * 18 - 4 = 50, within the third slot from 40 to 58.
        // The number must not be 0, which would give a point outside the window.
        const int offset = GetSystemMetrics(SM_CXSIZE) * std::abs(number) - GetSystemMetrics(SM_CXFRAME);
        return {number > 0 ? rect.left + offset : rect.right - offset, rect.top + GetSystemMetrics(SM_CYCAPTION) / 2};
    }

    HWND client;
    HWND frame;
    HWND orders;
    HWND customers;
    HWND parts;
};

TEST_F(Mdi, SheetsAreActivatedByClickListAndKeys)
{
    EXPECT_EQ(GetFocus(), parts);
    ui.click({}, caption_button(orders, 3));
    EXPECT_EQ(GetFocus(), orders);
    EXPECT_EQ(ui.pixel({}, caption_button(orders, 3)), GetSysColor(COLOR_ACTIVECAPTION));

    ui.choose_menu(frame, {"Window"});
    ui.screenshot("mdi_cascade", frame);
    ASSERT_TRUE(ui.choose_menu({}, {"3 Parts & Prices"}));
    EXPECT_EQ(active(), parts);

    // Parts is active at the start, so the first step wraps round to orders.
    for (const HWND expected : {orders, customers, parts}) {
        ui.press(VK_F6, with_control);
        EXPECT_EQ(active(), expected);
    }
    // Stepping back from parts reaches customers, which Ctrl+F4 then closes.
    ui.press(VK_F6, with_control | with_shift);
    ui.press(VK_F4, with_control);
    EXPECT_FALSE(IsWindow(customers));
    ui.press('W', with_alt);
    ui.type("1");
    EXPECT_EQ(GetFocus(), orders);
    // The list closed up after customers went, so parts moved from 1002 to 1001 and from number 3
    // to 2. Its own ampersand is doubled so that it is not taken for a mnemonic.
    EXPECT_EQ(GetMenuString(GetMenu(frame), 1001, MF_BYCOMMAND), "&2 Parts && Prices");
}

TEST_F(Mdi, AMaximizedSheetLivesInTheFramesBar)
{
    const RECT normal = GetWindowRect(parts);
    ui.click({}, caption_button(parts, -1));
    ui.resize(frame, 500, 300);
    ui.screenshot("mdi_maximized", frame);
    EXPECT_EQ(map_rect(parts, client, GetClientRect(parts)), GetClientRect(client));
    EXPECT_EQ(GetWindowText(frame), "Probe - [Parts & Prices]");
    // A maximized sheet puts its system menu first in the frame's bar, which shifts the frame's
    // own menus by one.
    EXPECT_EQ(GetSubMenu(GetMenu(frame), 0), GetSystemMenu(parts, false));

    const HMENU old_bar = GetMenu(frame);
    const HMENU new_bar = make_bar();
    // Both handles travel in one lParam, the bar in the low word and the window list in the high
    // word. The old bar must get back its two menus, and its window menu the single Tile item.
    SendMessage(client, WM_MDISETMENU, 0, MAKELONG(new_bar.value, GetSubMenu(new_bar, 1).value));
    EXPECT_EQ(GetMenuItemCount(old_bar), 2);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(old_bar, 1)), 1);

    // A sheet opened beside a maximized one is maximized in its place, and parts returns to its
    // normal size. Closing the new sheet maximizes parts again.
    const HWND newest = open("New");
    EXPECT_TRUE(IsZoomed(newest));
    EXPECT_EQ(GetWindowRect(parts), normal);
    ui.press(VK_DASH, with_alt);
    ui.type("c");
    EXPECT_FALSE(IsWindow(newest));
    EXPECT_TRUE(IsZoomed(parts));

    // A negative y lies above the client area, in the menu bar, whose right end holds the button
    // that restores the sheet.
    ui.click(frame, {GetClientRect(frame).right - 8, -10});
    EXPECT_EQ(GetWindowRect(parts), normal);
    EXPECT_EQ(GetWindowText(frame), "Probe");
    EXPECT_EQ(GetMenuItemCount(new_bar), 2);
}

TEST_F(Mdi, TilingFillsTheRoomAboveTheIcons)
{
    const HWND fourth = open("Fourth");
    ui.click({}, caption_button(fourth, -2));
    EXPECT_TRUE(IsIconic(fourth));
    EXPECT_EQ(active(), parts);

    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL);
    ui.screenshot("mdi_tiled", frame);
    // The sheets stand side by side from the active one at the left: parts, customers, orders.
    // They end at the top of the minimized sheet's icon.
    EXPECT_EQ(window_rect_in_parent(parts).origin(), POINT{});
    EXPECT_EQ(window_rect_in_parent(parts).right, window_rect_in_parent(customers).left);
    EXPECT_EQ(window_rect_in_parent(orders).right, GetClientRect(client).right);
    EXPECT_EQ(window_rect_in_parent(orders).bottom, window_rect_in_parent(fourth).top);

    ui.double_click({}, GetWindowRect(fourth).center());
    EXPECT_FALSE(IsIconic(fourth));
    EXPECT_EQ(GetFocus(), fourth);
    ui.double_click({}, caption_button(fourth, 1));
    EXPECT_FALSE(IsWindow(fourth));
}

TEST_F(Mdi, TheClientScrollsToASheetOutsideIt)
{
    ui.settle();
    // The client was created with both scroll bar styles, but they go while no sheet reaches
    // outside it.
    EXPECT_FALSE(window_style(client) & (WS_HSCROLL | WS_VSCROLL));
    MoveWindow(parts, 500, 0, 200, 100);
    ui.settle();
    ASSERT_TRUE(window_style(client) & WS_HSCROLL);
    // The sheet spans 500 to 700 in a frame 640 wide. A page down stops at the end of the range,
    // where the sheet's right edge meets the client's.
    SendMessage(client, WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(window_rect_in_parent(parts).right, GetClientRect(client).right);

    SendMessage(client, WM_MDICASCADE);
    ui.settle();
    EXPECT_FALSE(window_style(client) & (WS_HSCROLL | WS_VSCROLL));
}

} // namespace
} // namespace kv::test
