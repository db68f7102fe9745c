/*
 * Checks menus from their item tables to the commands they send. The fixture gives a window a bar,
 * and tests open its menus by mouse, by keys or through TrackPopupMenu, then compare the
 * WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT and WM_COMMAND messages that the window received.
 * Other tests look at pixels for bitmap items, items drawn by their owner and frames, or turn keys
 * into commands with accelerator tables. TrackPopupMenu does not return until its menu closes, so
 * it runs inside ui.start() while the test goes on to choose.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "probe.h"

#include <functional>
#include <ranges>
#include <string_view>
#include <utility>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Numbering starts at 1, which keeps 0 free: WM_MENUSELECT reports 0 when no item is selected.
enum Command { new_file = 1, save, first_recent, second_recent, leave, copy, wrap, about };

class Menus : public ProbeTest {
protected:
    Menus() { SetMenu(window, bar); }

    // An open menu holds the mouse capture. This works as a sign because no test in the fixture
    // captures the mouse itself.
    bool is_menu_open() const { return bool(GetCapture()); }

    // Declared before window, though nothing in window's initializer needs it; the constructor's
    // body joins the two once both exist. In the File menu the empty entry is a separator and
    // counts as a position, so Exit is at 4.
    const HMENU bar = LoadMenuIndirect({
        {"&File", 0, 0,
            {{"&New\tCtrl+N", new_file}, {"&Save\tCtrl+S", save, MF_GRAYED},
                {"&Recent", 0, 0, {{"&1 Orders", first_recent}, {"&2 Customers", second_recent}}}, {},
                {"E&xit", leave}}},
        {"&Edit", 0, 0, {{"&Copy", copy}, {"&Wrap", wrap, MF_CHECKED}}},
        {"&About", about, MF_HELP},
    });
    const HWND window = make_main();
};

TEST_F(Menus, ItemsAreFoundByCommandOrPosition)
{
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU recent = GetSubMenu(file, 2);
    EXPECT_EQ(GetMenuString(bar, second_recent, MF_BYCOMMAND), "&2 Customers");
    // For an item that opens a menu the low byte holds the flags and the high byte the number of
    // items, here 2.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), int{MF_POPUP | 2 << 8});
    // The return value is the state before the change, so a checked item that is being unchecked
    // gives MF_CHECKED. An unknown command gives -1.
    EXPECT_EQ(CheckMenuItem(bar, wrap, MF_UNCHECKED), int{MF_CHECKED});
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
    // Recent lies inside bar, so taking bar in would close a loop that a walk through the menus
    // could not leave.
    EXPECT_FALSE(AppendMenu(recent, MF_POPUP, bar, "a circle"));

    // A search by command goes down into submenus: bar is named, but the item is inserted into
    // File before Exit, and takes position 4 there.
    EXPECT_TRUE(InsertMenu(bar, leave, MF_BYCOMMAND, 50, "Print"));
    EXPECT_EQ(GetMenuItemID(file, 4), 50);
    // Deleting an item destroys the menu it opens, and destroying the window destroys the bar with
    // its submenus.
    EXPECT_TRUE(DeleteMenu(file, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));
    DestroyWindow(window);
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(Menus, TheMouseChooses)
{
    ASSERT_TRUE(ui.choose_menu(window, {"File", "Recent"}));
    ui.screenshot("menu_open");
    ASSERT_TRUE(ui.choose_menu({}, {"2 Customers"}));
    // WM_INITMENU comes once for the whole visit, WM_INITMENUPOPUP once for File and once for
    // Recent.
    EXPECT_THAT(order(window, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
        ElementsAre(WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_COMMAND));
    // A low word of 0xFFFF with no menu in the high word announces that the menu has closed.
    EXPECT_EQ(seen(window, {WM_MENUSELECT}).back().lParam, MAKELONG(0xFFFF, 0));

    // Save is grayed: clicking it sends no command and leaves the menu open. A click outside then
    // closes it.
    ui.choose_menu(window, {"File", "Save"});
    EXPECT_TRUE(is_menu_open());
    ui.click(window, {300, 200});
    EXPECT_FALSE(is_menu_open());

    // Here the button stays down from File to Wrap and the release chooses. Wrap can be looked up
    // only after the pointer has passed over Edit and opened its menu.
    ui.move_mouse({}, find_menu_item(window, "File")->center());
    ui.mouse_down();
    ui.move_mouse({}, find_menu_item(window, "Edit")->center());
    ui.move_mouse({}, find_menu_item({}, "Wrap")->center());
    ui.mouse_up();
    ui.choose_menu(window, {"About"});
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(second_recent, wrap, about));
}

TEST_F(Menus, TheKeyboardChooses)
{
    // In the third case Down opens File on New, Up wraps to Exit, and the next Up skips the
    // separator to Recent. Right opens Recent on its first item, so Down reaches the second. In
    // the fourth, Left closes Recent, Down goes to Exit, and Right, finding no submenu there,
    // moves on to Edit and its first item, Copy. The sixth presses the letter of the grayed Save,
    // which does nothing, so two Escapes are needed to leave the pop-up and the bar.
    const struct {
        std::vector<int> keys;
        std::vector<int> commands;
    } cases[] = {
        {{VK_MENU, 'F', 'X'}, {leave}},
        {{VK_F10, VK_DOWN, VK_RETURN}, {new_file}},
        {{VK_MENU, VK_DOWN, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {second_recent}},
        {{VK_MENU, 'F', 'R', VK_LEFT, VK_DOWN, VK_RIGHT, VK_RETURN}, {copy}},
        {{VK_MENU, VK_LEFT, VK_RETURN}, {about}},
        {{VK_MENU, 'F', 'S', VK_ESCAPE, VK_ESCAPE}, {}},
        {{VK_MENU, 'E', VK_MENU}, {}},
    };
    for (const auto& [keys, commands] : cases) {
        SCOPED_TRACE(testing::PrintToString(keys));
        log.clear();
        for (const int key : keys)
            ui.press(key);
        EXPECT_EQ(codes(window, WM_COMMAND), commands);
        // Letters pressed in a menu are used up there and must not be typed into the window.
        EXPECT_THAT(codes(window, WM_CHAR), IsEmpty());
        // This must stop the test, since a menu left open would swallow the keys of the next case.
        ASSERT_FALSE(is_menu_open());
    }
    ui.press('E', with_alt);
    ui.type("c");
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(copy));
}

// Alt leaves the menu that is open, so Alt with another menu's letter opens that menu, from the bar, a pop-up or
// the system menu alike; Alt alone only closes.
TEST_F(Menus, AltWithAnotherMenusLetterOpensThatMenu)
{
    // The three ways of opening are the bar, a pop-up tracked on its own and the system menu,
    // which Alt+Space opens.
    const std::function<void()> opens[] = {
        [&] { ui.press('F', with_alt); },
        [&] { ui.start([&] { TrackPopupMenu(GetSubMenu(bar, 0), 0, 300, 200, window); }); },
        [&] { ui.press(' ', with_alt); },
    };
    for (const auto& open : opens) {
        log.clear();
        const int beeps = ui.beeps();
        open();
        ASSERT_TRUE(is_menu_open());
        ui.press('E', with_alt);
        ASSERT_TRUE(is_menu_open());
        ui.press('C');
        EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(copy));
        // A letter that the open menu could not place would beep, so the count must not change.
        EXPECT_EQ(ui.beeps(), beeps);
        ASSERT_FALSE(is_menu_open());
    }
    ui.press('F', with_alt);
    ui.press(VK_MENU);
    EXPECT_FALSE(is_menu_open()) << "a lone Alt closes the menu and enters no bar";
}

// The status line follows WM_MENUSELECT: a menu that the keys close leaves its parent's item highlighted, which is
// announced again, as it was before that menu opened.
TEST_F(Menus, TheItemThatAClosedMenuLeavesHighlightedIsAnnouncedAgain)
{
    const std::vector<int> cases[] = {
        {VK_MENU, 'F', 'R', VK_LEFT},
        {VK_MENU, 'F', 'R', VK_ESCAPE},
        {VK_MENU, 'E', VK_ESCAPE},
    };
    for (const std::vector<int>& keys : cases) {
        SCOPED_TRACE(testing::PrintToString(keys));
        log.clear();
        // The last key is held back, since it is the one that closes the menu.
        for (const int key : keys | std::views::take(keys.size() - 1))
            ui.press(key);
        const std::vector<MSG> opening = seen(window, {WM_MENUSELECT});
        ASSERT_GE(opening.size(), 2U);
        // Opening a menu by its letter announces the parent's item and then the first item inside.
        // After Alt, F, R the last two are Recent and 1 Orders, so the last but one is what must
        // come back.
        const MSG parent = opening[opening.size() - 2];
        ui.press(keys.back());
        const MSG last = seen(window, {WM_MENUSELECT}).back();
        EXPECT_EQ(last.wParam, parent.wParam);
        EXPECT_EQ(last.lParam, parent.lParam);
        // The cases end at different depths, so Escape is repeated until the menu is gone. The
        // bound keeps a menu that will not close from hanging the test.
        for (int level = 0; level < 3 && is_menu_open(); ++level)
            ui.press(VK_ESCAPE);
        ASSERT_FALSE(is_menu_open());
    }
}

TEST_F(Menus, APointerThatLeavesTheMenuLeavesNoItemAnnounced)
{
    ASSERT_TRUE(ui.choose_menu(window, {"File"}));
    ui.move_mouse({}, find_menu_item({}, "New")->center());
    EXPECT_EQ(seen(window, {WM_MENUSELECT}).back().wParam, new_file);
    ui.move_mouse(window, {300, 200});
    const MSG last = seen(window, {WM_MENUSELECT}).back();
    EXPECT_EQ(last.wParam, 0U);
    // A wParam of 0 alone could also mean a closed menu; the low word of the lParam tells the two
    // apart.
    EXPECT_NE(LOWORD(last.lParam), 0xFFFF) << "the menu is still open";
    EXPECT_TRUE(is_menu_open());
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
}

// The window manager keeps Alt+F4 and the like for itself: the Alt of such a shortcut comes, but not the key
// pressed with it, and the window that it closes may still be there when the Alt is released.
TEST_F(Menus, AnAltWhoseShortcutTheWindowManagerTookEntersNoMenuBar)
{
    ui.key_down(VK_MENU);
    ui.take_keys();
    ui.key_up(VK_MENU);
    EXPECT_FALSE(is_menu_open());
    EXPECT_THAT(seen(window, {WM_INITMENU}), IsEmpty());

    ui.press(VK_MENU);
    // The log was not cleared, so the count of 1 covers the taken shortcut as well.
    EXPECT_THAT(seen(window, {WM_INITMENU}), testing::SizeIs(1)) << "a lone Alt still does";
    ui.press(VK_ESCAPE);
}

TEST_F(Menus, APopUpPostsItsCommandAndStaysOnTheScreen)
{
    bool was_posted = false;
    ui.start([&] {
        // The corner lies close to the lower right of the screen, so the menu has to be shifted to
        // fit.
        TrackPopupMenu(GetSubMenu(bar, 1), TPM_RIGHTBUTTON, 1020, 760, window);
        // Read as soon as tracking returns: the command is not in the log yet, so it was posted
        // and not sent.
        was_posted = codes(window, WM_COMMAND).empty();
    });
    const RECT item = *find_menu_item({}, "Wrap");
    // A rectangle equals its intersection with the desktop exactly when it lies wholly inside it.
    EXPECT_EQ(item.intersected(GetWindowRect(GetDesktopWindow())), item);
    ui.choose_menu({}, {"Copy"});
    EXPECT_TRUE(was_posted);
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(copy));
}

TEST_F(Menus, APopUpIsPreparedLikeABarAndOutlivesEachTracking)
{
    const HMENU edit = GetSubMenu(bar, 1);
    for (const std::string_view label : {"Copy", "Wrap"}) {
        log.clear();
        ui.start([&] { TrackPopupMenu(edit, 0, 300, 200, window); });
        ASSERT_TRUE(is_menu_open());
        ui.choose_menu({}, {std::string(label)});
        EXPECT_THAT(order(window, {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND}),
            testing::IsSupersetOf({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
        EXPECT_EQ(order(window, {WM_INITMENU, WM_INITMENUPOPUP}).front(), static_cast<unsigned>(WM_INITMENU));
        EXPECT_EQ(seen(window, {WM_INITMENU}).front().wParam, edit.value);
        // Tracking must leave the menu alive, because the second round opens the same handle
        // again.
        EXPECT_TRUE(IsMenu(edit));
    }
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(wrap));
}

TEST_F(Menus, BitmapItemsAreDrawnAndItemsAreRewrittenByPosition)
{
    const Owned picture{CreateCompatibleBitmap(GetDC({}), 40, 12)};
    {
        // The block ends the DC before the menu draws the picture, as a bitmap can be selected
        // into one DC at a time.
        const OwnedDC dc{CreateCompatibleDC({})};
        SelectObject(dc, picture.get());
        fill_color(dc, {0, 0, 40, 12}, RGB(255, 0, 0));
    }
    const HMENU tools = CreatePopupMenu();
    AppendMenu(tools, MF_STRING, 10, "&Text");
    AppendMenu(tools, MF_BITMAP, 11, MenuContent(picture.get()));
    EXPECT_EQ(GetMenuState(tools, 1, MF_BYPOSITION) & MF_BITMAP, MF_BITMAP);
    // The item at position 0 gets a new text, state and command in place; the bitmap item stays at
    // 1.
    ModifyMenu(tools, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 12, "&Line");
    EXPECT_EQ(GetMenuItemID(tools, 0), 12);
    EXPECT_EQ(GetMenuString(tools, 0, MF_BYPOSITION), "&Line");
    const uint32_t check_mark = GetMenuCheckMarkDimensions();
    EXPECT_GT(LOWORD(check_mark), 0);
    EXPECT_GT(HIWORD(check_mark), 0);

    ui.start([&] { TrackPopupMenu(tools, 0, 300, 200, window); });
    const RECT line = *find_menu_item({}, "Line");
    // The point is the middle of the 40 by 12 picture: past the check mark column, 20 across and 6
    // down from the end of the Line item.
    const POINT below{line.left + LOWORD(check_mark) + 20, line.bottom + 6};
    EXPECT_EQ(ui.pixel({}, below), RGB(255, 0, 0));
    ui.screenshot("menu_bitmap_item");
    ui.click({}, below);
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(11));
    // This menu belongs to no window, so nothing else would destroy it.
    DestroyMenu(tools);
}

TEST_F(Menus, MenusAndAcceleratorsComeFromAModulesResources)
{
    const HINSTANCE painter = register_module("menu painter");
    add_resource(painter, 5001, MenuResource{{{"&Edit", 0, 0, {{"&Cut", 21}, {"&Paste", 22}}}}});
    // The menu and the table share the number 5001, as a resource is found by its type as well.
    // The first entry has no FVIRTKEY and matches the character 24, which Ctrl+X types; the second
    // matches the key V with Ctrl down.
    add_resource(painter, 5001, AcceleratorResource{{{0, 24, 21}, {FVIRTKEY | FCONTROL, 'V', 22}}});
    EXPECT_FALSE(LoadMenu(painter, 5002));
    EXPECT_FALSE(LoadAccelerators(painter, 5002));

    // Each load is a menu of its own.
    const HMENU first = LoadMenu(painter, 5001);
    const HMENU second = LoadMenu(painter, 5001);
    EXPECT_NE(first, second);
    DestroyMenu(second);
    EXPECT_EQ(GetMenuString(GetSubMenu(first, 0), 1, MF_BYPOSITION), "&Paste");

    const HACCEL keys = LoadAccelerators(painter, 5001);
    // Unlike a menu, a table that is loaded again gives the same handle.
    EXPECT_EQ(LoadAccelerators(painter, 5001), keys);
    ui.set_message_filter([&](MSG& message) { return TranslateAccelerator(window, keys, message); });
    ui.press('X', with_control); // character 24
    ui.press('V', with_control);
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(21, 22));
    DestroyMenu(first);
}

TEST_F(Menus, AnOwnerDrawsItsItems)
{
    const HWND owner = make_main([](const MSG& message) {
        if (message.message == WM_MEASUREITEM) {
            // Only the width is set; the height keeps the value the struct came with.
            from_lparam<MEASUREITEMSTRUCT>(message.lParam)->itemWidth = 30;
        } else if (message.message == WM_DRAWITEM) {
            const auto& item = *from_lparam<DRAWITEMSTRUCT>(message.lParam);
            // The value given to AppendMenu comes back as itemData, so an item carries its own
            // colour.
            fill_color(item.hDC, item.rcItem, static_cast<COLORREF>(item.itemData));
        }
        return Answer{};
    });
    const HMENU colors = CreatePopupMenu();
    AppendMenu(colors, MF_OWNERDRAW, 1, MenuContent(LPARAM{RGB(255, 0, 0)}));
    // MF_MENUBARBREAK starts a second column, so the two items lie side by side and are probed at
    // the same height.
    AppendMenu(colors, MF_OWNERDRAW | MF_MENUBARBREAK, 2, MenuContent(LPARAM{RGB(0, 0, 255)}));
    ui.start([&] { TrackPopupMenu(colors, 0, 600, 100, owner); });

    EXPECT_EQ(ui.pixel({}, {610, 110}), RGB(255, 0, 0));
    EXPECT_EQ(ui.pixel({}, {670, 110}), RGB(0, 0, 255));
    ui.click({}, {670, 110});
    EXPECT_THAT(codes(owner, WM_COMMAND), ElementsAre(2));
}

// A frame that changes several times before it is next seen is painted once, but at once for whoever
// draws on it, so that what is drawn lies over its new state.
TEST_F(Menus, DrawingOnAFrameThatChangedStaysOverIt)
{
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"its title", [&] { SetWindowText(window, "Renamed"); }},
        {"its menu bar",
            [&] {
                EnableMenuItem(bar, about, MF_GRAYED);
                DrawMenuBar(window);
            }},
    };
    constexpr COLORREF red = RGB(255, 0, 0);
    ui.settle();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const RECT frame = GetWindowRect(window);
        // The mark is the middle of the caption in window coordinates, which is where a window DC
        // has its origin. Reading the pixel from the screen therefore adds the frame's origin.
        const POINT mark{frame.width() / 2, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
        {
            const OwnedDC dc(GetWindowDC(window));
            fill_color(dc, RECT::at(mark, {}).inflated(3, 2), red);
        }
        EXPECT_EQ(ui.pixel({}, frame.origin() + mark), red);
    }
}

TEST_F(Menus, ANarrowWindowWrapsItsBar)
{
    const int one_row = GetClientRect(window).height();
    ui.resize(window, 130, GetWindowRect(window).height());
    // The window keeps its height, so the second row of the bar is taken from the client area.
    EXPECT_EQ(GetClientRect(window).height(), one_row - GetSystemMetrics(SM_CYMENU));
}

TEST_F(Menus, AcceleratorsRespectDisabledItems)
{
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', new_file}, {FVIRTKEY | FCONTROL, 'S', save}, {0, '\t', 77}};
    const HACCEL table = CreateAcceleratorTable(entries);
    ui.set_message_filter([&](MSG& message) { return TranslateAccelerator(window, table, message); });

    ui.press('N', with_control);
    ui.press('N', with_control | with_shift);
    ui.press('S', with_control);
    ui.press('I', with_control);
    EXPECT_THAT(codes(window, WM_COMMAND), ElementsAre(new_file, 77));
    EXPECT_EQ(seen(window, {WM_INITMENUPOPUP}).size(), 2u);
}

} // namespace
} // namespace kv::test
