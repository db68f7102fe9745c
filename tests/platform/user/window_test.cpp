/*
 * Drives windows, the message queue, message boxes and the clipboard, and checks the messages that
 * arrived and the state left behind. The window and queue tests share a fixture: the windows it
 * makes write what they receive to a log, which order and codes read back, and a handler passed at
 * creation may answer a message itself. Posted messages, painting and timers get their turn when a
 * test calls settle or advance, so what a test expects depends on where those calls stand. The
 * tests after them use no fixture and work on the queue, standard error and the clipboard
 * directly.
 */
#include "platform/display/display.h"
#include "platform/user/clipboard.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "probe.h"

#include <unistd.h>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Windows = ProbeTest;
using Queue = ProbeTest;

TEST_F(Windows, LifeOfAChildInOrder)
{
    const HWND main = make_main();
    // WS_CHILD alone leaves the child hidden, so WM_SHOWWINDOW comes from the ShowWindow call and
    // not from creation.
    const HWND child = make(WS_CHILD, {10, 20, 60, 70}, main);
    ShowWindow(child, SW_SHOW);
    DestroyWindow(main);

    EXPECT_THAT(order(child, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY}),
        ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY));
    // The child is gone completely before its parent gets its own last message.
    EXPECT_EQ(log.back().hwnd, main);
    EXPECT_EQ(log.back().message, WM_NCDESTROY);
    // The parent is told of the creation but not of the end, since the child goes as part of the
    // parent's own destruction.
    EXPECT_THAT(codes(main, WM_PARENTNOTIFY), ElementsAre(WM_CREATE));
}

TEST_F(Windows, AnyMessageMayDestroyTheWindowOrItsParent)
{
    const unsigned fatal_messages[] = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCHITTEST, WM_MOUSEACTIVATE,
        WM_SETCURSOR, WM_LBUTTONDOWN, WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN, WM_VSCROLL, WM_SYSCOMMAND, WM_INITMENU,
        WM_INITMENUPOPUP, WM_MENUSELECT, WM_GETMINMAXINFO, WM_ENABLE, WM_DESTROY, WM_NCDESTROY};
    for (const unsigned fatal : fatal_messages) {
        // Each message is tried twice: once the window destroys itself on it, and once it destroys
        // its parent and goes along with it.
        for (const bool whole_family : {false, true}) {
            SCOPED_TRACE(testing::Message() << "message " << fatal << ", family " << whole_family);
            const HWND main = make_main();
            // The handler takes the handle from the message, because the first messages arrive
            // before make returns and child is set.
            HWND self;
            const uint32_t style = child_style | WS_OVERLAPPEDWINDOW | WS_VSCROLL;
            const HWND child = make(style, {0, 0, 200, 150}, main, [&](const MSG& message) {
                self = message.hwnd;
                if (message.message == fatal)
                    DestroyWindow(whole_family ? main : self);
                return Answer{};
            });
            // The steps from here run whether or not the child still lives, so many of them work
            // on a handle that has died. Together they provoke the messages of the list.
            ui.click(child);
            SetFocus(child);
            ui.press('A');
            // The vertical scroll bar stands just right of the client area, so five pixels past
            // its edge hits the bar.
            ui.click(child, {GetClientRect(child).right + 5, 5});
            ui.press(VK_DASH, with_alt);
            ui.type("x");
            SetFocus(main);
            EnableWindow(child, false);
            // The parent may be gone already, in which case this call has nothing to destroy.
            DestroyWindow(main);

            EXPECT_FALSE(IsWindow(self));
            // Each comes exactly once, even when the handler calls DestroyWindow again from within
            // WM_DESTROY or WM_NCDESTROY.
            EXPECT_THAT(order(self, {WM_DESTROY, WM_NCDESTROY}), ElementsAre(WM_DESTROY, WM_NCDESTROY));
            // No top-level window may be left over, or it would take part in the next round.
            EXPECT_THAT(child_windows({}), IsEmpty());
            EXPECT_FALSE(GetFocus() || GetCapture() || GetActiveWindow());
        }
    }
}

TEST_F(Windows, StaleHandlesFailCleanly)
{
    const HWND gone = make_main();
    const HDC dc = GetDC(gone);
    // A posted message and a timer are both pending when the window goes, and neither may be
    // delivered afterwards.
    PostMessage(gone, WM_USER);
    SetTimer(gone, 1, 10);
    DestroyWindow(gone);
    log.clear();
    // Fifty milliseconds would be five ticks of the timer, had it lived on.
    ui.advance(50);

    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(
        DestroyWindow(gone) || PostMessage(gone, WM_USER) || SetProp(gone, "p", 1) || MoveWindow(gone, 0, 0, 1, 1));
    EXPECT_FALSE(SetFocus(gone) || GetDC(gone) || SetTimer(gone, 1, 1) || make(child_style, {}, gone));
    EXPECT_EQ(GetWindowText(gone), "");
    // A device context taken while the window lived can still be given back after its end.
    EXPECT_TRUE(ReleaseDC(gone, dc));
}

TEST_F(Windows, RefusedCreationAndClassRules)
{
    // An answer of -1 to WM_CREATE refuses the window, and the caller gets a null handle.
    EXPECT_FALSE(make_main([](const MSG& message) { return message.message == WM_CREATE ? Answer{-1} : Answer{}; }));
    WNDCLASS derived = *GetClassInfo({}, "PROBE");
    // The copy still bears the name PROBE, which is taken, so it is refused until it gets a name
    // of its own.
    EXPECT_FALSE(RegisterClass(derived));

    derived.lpszClassName = "derived";
    ASSERT_TRUE(RegisterClass(derived));
    Handler none;
    const HWND window = CreateWindow("Derived", "", WS_POPUP, 0, 0, 10, 10, {}, {}, {}, &none);
    // A class stays registered while a window of it exists. The window was created as "Derived",
    // so class names match whatever their case.
    EXPECT_FALSE(UnregisterClass("derived"));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClass("derived"));
}

TEST_F(Windows, OwnedWindowsStayInFrontAndGoWithTheirOwner)
{
    const HWND owner = make_main();
    // The parent given is a child of the owner, but a popup is owned by the top-level window above
    // it, so GetParent answers with the owner.
    const HWND popup = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 200, 200}, make(child_style, {}, owner));
    const HWND other = make_main();
    EXPECT_EQ(GetParent(popup), owner);

    SetActiveWindow(owner);
    // The list runs from front to back. Activating the owner brings it before the other window,
    // with its popup still in front of it.
    EXPECT_THAT(child_windows({}), ElementsAre(popup, owner, other));
    // Minimising the owner hides the popup too, so activation has to pass to the other window.
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetActiveWindow(), other);
    ShowWindow(owner, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(popup));
    // The first SIZE_RESTORED comes from creation, the other two from the calls above.
    EXPECT_THAT(codes(owner, WM_SIZE), ElementsAre(SIZE_RESTORED, SIZE_MINIMIZED, SIZE_RESTORED));

    DestroyWindow(owner);
    EXPECT_THAT(child_windows({}), ElementsAre(other));
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(Windows, ALiveChildMovesToAnotherParent)
{
    const HWND first = make_main();
    const HWND second = make(main_style, {500, 30, 800, 330});
    const HWND child = make(child_style | WS_BORDER, {10, 10, 60, 60}, first);
    ui.settle();

    EXPECT_EQ(SetParent(child, second), first);
    // The second window now holds the child, so putting it inside that child would close a circle.
    EXPECT_FALSE(SetParent(second, child));
    // The child keeps its place at 10, 10 within the new parent, so the corner of its border shows
    // there, while the old parent has painted its background over the gap.
    EXPECT_EQ(ui.pixel(second, {10, 10}), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(ui.pixel(first, {10, 10}), GetSysColor(COLOR_WINDOW));
}

TEST_F(Windows, TheDesktopResizesAndClosesOnlyWhatMayBeClosed)
{
    const HWND main = make_main();
    ui.resize(main, 500, 200);
    // The size given is that of the whole window, and the top left corner stays: 40 + 500 is 540
    // and 30 + 200 is 230.
    EXPECT_EQ(GetWindowRect(main), (RECT{40, 30, 540, 230}));
    RECT outer = map_rect(main, {}, GetClientRect(main));
    AdjustWindowRect(outer, main_style, false);
    EXPECT_EQ(outer, GetWindowRect(main));

    // Closing is refused on two separate grounds, first a disabled window and then a greyed Close
    // item.
    EnableWindow(main, false);
    ui.close(main);
    EnableWindow(main, true);
    EnableMenuItem(GetSystemMenu(main, false), SC_CLOSE, MF_GRAYED);
    ui.close(main);
    EXPECT_TRUE(IsWindow(main));
    // Passing true puts the standard system menu back, which undoes the greying, so the next close
    // succeeds.
    GetSystemMenu(main, true);
    ui.close(main);
    EXPECT_FALSE(IsWindow(main));
}

// The desktop's minimise box asks the window by its system command, as the caption's own box would, so a
// window may refuse. The desktop minimises an owner with the windows it owns: an owned window that refuses
// keeps its owner shown, whichever of them the box belonged to.
TEST_F(Windows, TheDesktopMinimisesOnlyAGroupThatAgrees)
{
    const Handler refuses = [](const MSG& message) -> Answer {
        // The low four bits of a system command are for the system's own use and must be masked
        // off before comparing.
        if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_MINIMIZE)
            return LRESULT{0};
        return std::nullopt;
    };
    const HWND plain = make_main();
    const HWND refusing = make_main(refuses);
    ui.settle();
    ui.minimize(plain);
    EXPECT_TRUE(IsIconic(plain));
    // The window has to be shown again because it serves as the owner below.
    ShowWindow(plain, SW_RESTORE);
    ui.minimize(refusing);
    EXPECT_FALSE(IsIconic(refusing));
    EXPECT_TRUE(IsWindowVisible(refusing));

    const HWND owned = make(main_style, {100, 100, 300, 300}, plain, refuses);
    ui.settle();
    for (const HWND clicked : {owned, plain}) {
        ui.minimize(clicked);
        EXPECT_FALSE(IsIconic(owned));
        EXPECT_TRUE(IsWindowVisible(owned));
        EXPECT_FALSE(IsIconic(plain)) << "the owner stays shown";
    }
    DestroyWindow(owned);
    ui.minimize(plain);
    EXPECT_TRUE(IsIconic(plain)) << "once the refusing window is gone";
}

TEST_F(Queue, PostedMessagesComeBeforePaintAndTimersAndFiltersSkip)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {0, 0, 10, 10}, main);
    ui.settle();
    log.clear();
    // The paint is asked for first and still comes last, as WM_PAINT waits until no posted message
    // is left.
    InvalidateRect(main, nullptr, false);
    PostMessage(main, WM_USER, 1);
    PostMessage(child, WM_USER, 2);
    PostMessage(main, WM_USER + 1, 3);

    MSG message;
    // The filter passes over message 1, which was posted earlier but to the other window.
    ASSERT_TRUE(PeekMessage(message, child, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2);
    // PM_NOREMOVE leaves the message in the queue, which is why it turns up in the order below.
    ASSERT_TRUE(PeekMessage(message, {}, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 3);
    ui.settle();
    EXPECT_THAT(order(main, {WM_USER, WM_USER + 1, WM_PAINT}), ElementsAre(WM_USER, WM_USER + 1, WM_PAINT));
}

TEST_F(Queue, QuitEndsOnlyTheInnermostLoop)
{
    int depth = 0;
    const HWND main = make_main([&](const MSG& received) {
        if (received.message == WM_LBUTTONUP) {
            ++depth;
            // The loop runs inside the handler, so the second click is dispatched by the first
            // loop and starts another within it.
            for (MSG message; GetMessage(message);)
                DispatchMessage(message);
            --depth;
        }
        return Answer{};
    });
    ui.click(main);
    ui.click(main);
    EXPECT_EQ(depth, 2);
    // The loops go on after the window whose handler runs them is gone.
    DestroyWindow(main);
    PostQuitMessage(0);
    ui.settle();
    EXPECT_EQ(depth, 1);
    PostQuitMessage(0);
    ui.settle();
    EXPECT_EQ(depth, 0);
}

TEST_F(Queue, TimersTickOncePerPeriodUntilKilled)
{
    // The timer procedure is a plain function and can capture nothing, so the count is static, and
    // it is set to zero for when the test is repeated.
    static int calls;
    calls = 0;
    const HWND main = make_main();
    SetTimer(main, 7, 100);
    // Without a window the system picks the timer's number, so the returned one is needed to kill
    // it.
    const unsigned free_timer = SetTimer({}, 0, 250, [](HWND, unsigned, unsigned, uint32_t) { ++calls; });
    ui.advance(399);
    // Ticks fall at 100, 200 and 300; the fourth is due at 400, a millisecond later.
    EXPECT_THAT(codes(main, WM_TIMER), ElementsAre(7, 7, 7));

    EXPECT_TRUE(KillTimer(main, 7));
    // The clock now stands at 500, so the free timer has ticked at 250 and 500, while the killed
    // one stays at three.
    ui.advance(101);
    EXPECT_EQ(codes(main, WM_TIMER).size(), 3u);
    EXPECT_EQ(calls, 2);
    KillTimer({}, free_timer);

    // A made-up timer message cannot make the loop call an address.
    PostMessage(main, WM_TIMER, 7, 0x1234);
    ui.settle();
}

TEST(Unattended, TheLoopWakesForADescriptorAndEndsWhenNothingCanCome)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    watch_descriptor(ends[0], [&] {
        // A pipe at its end stays readable, so without this the callback would be called again and
        // again and the queue would never run dry.
        unwatch_descriptor(ends[0]);
        PostAppMessage(WM_USER, 0, 0);
    });
    // Closing the writing end makes the reading end readable, which wakes the loop without a byte
    // being sent.
    close(ends[1]);

    MSG message;
    ASSERT_TRUE(GetMessage(message));
    EXPECT_EQ(message.message, WM_USER);
    // Nothing remains that could bring a message, so GetMessage returns false where it would
    // otherwise wait for ever.
    EXPECT_FALSE(GetMessage(message));
    close(ends[0]);
}

TEST(Unattended, ABoxIsWrittenOutAndTakesItsDefault)
{
    testing::internal::CaptureStderr();
    // The second of Yes, No and Cancel is No. The text goes in with é as the single byte E9 and
    // comes out as UTF-8.
    EXPECT_EQ(MessageBox({}, "Caf\xE9?", "Order", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Order: Café?\n");
    EXPECT_FALSE(WinHelp({}, "missing.hlp", HELP_INDEX));
}

TEST(Clipboard, TextIsConvertedAndOtherFormatsLapseWithIt)
{
    const unsigned format = RegisterClipboardFormat("rows");
    SetClipboardData(format, "private");
    SetClipboardData(CF_TEXT, "caf\xE9\r\ntwo");
    // On the way out the text becomes UTF-8 and each CR LF a plain LF; the way in does the
    // reverse.
    EXPECT_EQ(display().clipboard_text(), "café\ntwo");
    EXPECT_EQ(GetClipboardData(format), "private");

    display().set_clipboard_text("naïve\nthree");
    EXPECT_EQ(GetClipboardData(CF_TEXT), "na\xEFve\r\nthree");
    // Text set from the desktop's side replaces the whole clipboard, so the private format goes,
    // although it survived the program's own CF_TEXT.
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    EmptyClipboard();
    EXPECT_FALSE(GetClipboardData(CF_TEXT));
}

} // namespace
} // namespace kv::test
