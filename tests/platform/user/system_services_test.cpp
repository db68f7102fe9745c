// What painters take from the system besides windows: settings, stock pictures, metrics, fonts,
// palette tricks on bitmaps, the keyboard and pointer state, and a nested loop that keeps a quit.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_bits.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/profile.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "probe.h"

namespace kv::test {
namespace {

using testing::ElementsAre;
using SystemServices = ProbeTest;

TEST_F(SystemServices, WinIniGivesThePrinterMeasuresAndTheKeysOfASection)
{
    // The three parts, separated by commas, are the device, its driver and its port.
    EXPECT_EQ(GetProfileString("windows", "device"), "PDF,kvpdf,FILE:");
    EXPECT_EQ(GetProfileString("intl", "iMeasure"), "1");
    EXPECT_EQ(GetProfileString("intl", "sDecimal"), ".");
    WriteProfileString("Korvane Painters", "Layout", "1");
    WriteProfileString("Korvane Painters", "Grid", "8");
    // The section is written as "Korvane Painters" and asked for in lower case, so section names
    // match whatever their case. The keys come back in the order they were written: sorting would
    // put Grid first.
    EXPECT_THAT(profile_keys("korvane painters"), ElementsAre("Layout", "Grid"));
}

// A 4-bit picture whose entry 13 is the place to fill, as owner-drawn colour lists draw their samples.
TEST_F(SystemServices, APaletteEntryOfABitmapIsSwappedThroughItsDibRows)
{
    const Owned picture{CreateCompatibleBitmap(GetDC({}), 6, 2)};
    const OwnedDC dc{CreateCompatibleDC({})};
    SelectObject(dc, picture.get());
    // Magenta covers all six columns, then black takes columns 0 and 1, which leaves columns 2 to
    // 5 magenta.
    fill_color(dc, {0, 0, 6, 2}, RGB(255, 0, 255));
    fill_color(dc, {0, 0, 2, 2}, RGB(0, 0, 0));
    SetPixel(dc, 5, 0, RGB(250, 250, 250));

    // Rows run from the bottom, two pixels to a byte; the nearly white one takes white.
    BITMAPINFO info{.bmiHeader = {.biWidth = 6, .biHeight = 2, .biBitCount = 4}};
    // Six pixels of 4 bits fill three bytes, and a DIB row is padded to a multiple of four bytes.
    uint8_t rows[2 * 4] = {};
    ASSERT_EQ(GetDIBits(dc, picture.get(), 0, 2, rows, info, DIB_RGB_COLORS), 2);
    // In each group of four, 0x00 is two black pixels, each D is a magenta one at entry 13, and
    // the last byte is padding. The F stands in the second group because the top row comes last.
    EXPECT_THAT(rows, ElementsAre(0x00, 0xDD, 0xDD, 0, 0x00, 0xDD, 0xDF, 0));
    EXPECT_EQ(info.bmiColors[13], (RGBQUAD{255, 0, 255}));
    // A negative height asks for the rows from the top, so the first row read is the one with the
    // nearly white pixel. Column 5 is the low half of the third byte, hence 0xDF.
    BITMAPINFO top_down{.bmiHeader = {.biWidth = 6, .biHeight = -2, .biBitCount = 4}};
    uint8_t first_row[4] = {};
    ASSERT_EQ(GetDIBits(dc, picture.get(), 0, 1, first_row, top_down, DIB_RGB_COLORS), 1);
    EXPECT_EQ(first_row[2], 0xDF);
    // Column 5 becomes magenta again and the rows are read anew, so that all four pixels carry
    // index 13 before the swap.
    SetPixel(dc, 5, 0, RGB(255, 0, 255));
    GetDIBits(dc, picture.get(), 0, 2, rows, info, DIB_RGB_COLORS);

    const RGBQUAD kept = info.bmiColors[13];
    // The rows keep their indexes and just the table changes, so setting them back turns the
    // pixels of index 13 green and leaves index 0 black.
    info.bmiColors[13] = {0, 200, 0};
    ASSERT_EQ(SetDIBits(dc, picture.get(), 0, 2, rows, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(dc, 4, 1), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    // The rows still say 13, so the old entry with the same rows restores the magenta.
    info.bmiColors[13] = kept;
    SetDIBits(dc, picture.get(), 0, 2, rows, info, DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 0, 255));

    // Asking with no depth describes the bitmap.
    BITMAPINFO described{};
    // No buffer is given and no rows are asked for, yet the answer is 2, the height of the bitmap.
    EXPECT_EQ(GetDIBits(dc, picture.get(), 0, 0, nullptr, described, DIB_RGB_COLORS), 2);
    EXPECT_EQ(described.bmiHeader.biWidth, 6);
    EXPECT_EQ(SetDIBits(dc, HBITMAP{}, 0, 2, rows, info, DIB_RGB_COLORS), 0);
}

TEST_F(SystemServices, StockPicturesAndMetricsAreThere)
{
    for (const int icon : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
        EXPECT_TRUE(LoadIcon({}, icon)) << icon;
    for (const int cursor : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZE, IDC_SIZEWE, IDC_SIZENS})
        EXPECT_TRUE(LoadCursor({}, cursor)) << cursor;
    const Owned check{LoadBitmap({}, OBM_CHECK)};
    BITMAP size;
    ASSERT_TRUE(GetObject(check.get(), size));
    // Both sides pack the width in the low word and the height in the high word. MAKELONG is
    // signed, hence the cast.
    EXPECT_EQ(static_cast<uint32_t>(MAKELONG(size.bmWidth, size.bmHeight)), GetMenuCheckMarkDimensions());
    // A blank bitmap of the right size would pass the check above, so at least one pixel has to be
    // black.
    EXPECT_TRUE(std::ranges::count(bitmap_pixels(check.get())->pixels(), black_pixel) > 0);

    for (const int metric : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CYVTHUMB, SM_CXHTHUMB, SM_CXFRAME, SM_CYFRAME, SM_CYCAPTION,
             SM_CYMENU, SM_CXSIZE, SM_CYSIZE, SM_CXICON})
        EXPECT_GT(GetSystemMetrics(metric), 0) << metric;
    // The caption and frame are what a window's frame takes.
    RECT outer{0, 0, 100, 100};
    AdjustWindowRect(outer, WS_CHILD | WS_CAPTION | WS_THICKFRAME, false);
    // A caption adds to the height alone, so the width grows by one frame on either side.
    EXPECT_EQ(outer.width(), 100 + 2 * GetSystemMetrics(SM_CXFRAME));
}

TEST_F(SystemServices, PainterFontsAreFoundByTheirOldNames)
{
    const ClientDC dc(make_main());
    struct Case {
        const char* face;
        int height;
        bool fixed;
    };
    for (const Case& one :
        {Case{"Helv", -11, false}, Case{"Small Fonts", -9, false}, Case{"Courier 17cpi", -13, true}}) {
        const Owned font{CreateFontIndirect({.lfHeight = one.height, .lfFaceName = one.face})};
        SelectObject(dc, font.get());
        const TEXTMETRIC metrics = GetTextMetrics(dc);
        // A negative lfHeight asks for the height of the characters without internal leading, so
        // -11 should give 11, to within a pixel.
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -one.height, 1) << one.face;
        const bool is_fixed = GetTextExtent(dc, "iiii").cx == GetTextExtent(dc, "WWWW").cx;
        EXPECT_EQ(is_fixed, one.fixed) << one.face;
        // The font has to leave the device context before its owner deletes it at the end of the
        // round.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }
    // Seventeen characters to the inch, at the size the face is made for, in whole pixels on the screen.
    const Owned narrow{CreateFontIndirect({.lfFaceName = "Courier 17cpi"})};
    SelectObject(dc, narrow.get());
    // Seventeen characters at seventeen to the inch make one inch, 96 pixels. Each advance of
    // about 5.6 pixels is rounded to 5 or 6, so the sum may be 85 or 102, and one pixel a
    // character is allowed.
    EXPECT_NEAR(GetTextExtent(dc, std::string(17, 'x')).cx, 96, 17);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

// The debugger stops a script inside a loop of its own, and keeps a quit for when it goes on.
TEST_F(SystemServices, ANestedLoopHoldsBackAQuitUntilItEnds)
{
    bool quit_held = false;
    bool stopped = false;
    const HWND sheet = make_main([&](const MSG& message) {
        if (message.message != WM_USER)
            return Answer{};
        stopped = true;
        for (;;) {
            MSG next;
            // GetMessage takes the quit off the queue when it returns false, so the loop must
            // remember it or the outer loop would never hear of it.
            if (!GetMessage(next)) {
                quit_held = true; // not passed on
                continue;
            }
            if (next.message == WM_USER + 1)
                break;
            DispatchMessage(next);
        }
        stopped = false;
        // The quit is posted again once the nested loop is left. Posted any earlier, this same
        // loop would take it again.
        if (quit_held)
            PostAppMessage(WM_QUIT, 0, 0);
        return Answer{0};
    });
    bool outer_ended = false;
    // This outer loop dispatches WM_USER, so the nested loop runs inside one of its
    // DispatchMessage calls.
    ui.start([&] {
        for (MSG message; GetMessage(message);)
            DispatchMessage(message);
        outer_ended = true;
    });
    PostMessage(sheet, WM_USER);
    ui.settle();
    ASSERT_TRUE(stopped);
    PostQuitMessage(0);
    ui.settle();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(quit_held);
    // The quit has been taken by now, and still the nested loop delivers a click while the outer
    // loop waits.
    ui.click(sheet);
    EXPECT_FALSE(seen(sheet, {WM_LBUTTONDOWN}).empty());
    EXPECT_FALSE(outer_ended);

    // This one message ends the nested loop, whose handler posts the quit again, and that ends the
    // outer loop within the same settle.
    PostMessage(sheet, WM_USER + 1);
    ui.settle();
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(outer_ended);
}

TEST_F(SystemServices, ThePointerIsClampedAndPlacedAndKeysAreKnown)
{
    const HWND main = make_main();
    // ClipCursor takes screen coordinates, so the client rectangle is mapped first.
    const RECT limit = map_rect(main, {}, {10, 10, 60, 60});
    ClipCursor(&limit);
    SetCursorPos(0, 0);
    EXPECT_EQ(GetCursorPos(), (POINT{limit.left, limit.top}));
    ui.move_mouse(main, {200, 200});
    // The right and bottom edges lie outside the rectangle, so the farthest point is one pixel
    // short of them.
    EXPECT_EQ(GetCursorPos(), (POINT{limit.right - 1, limit.bottom - 1}));
    ClipCursor(nullptr);
    SetCursorPos(500, 400);
    EXPECT_EQ(GetCursorPos(), (POINT{500, 400}));

    std::vector<bool> control_down;
    const HWND keyed = make_main([&](const MSG& message) {
        // GetKeyState is negative while the key is down. It is asked inside the handler because
        // the key is up again once press returns.
        if (message.message == WM_CHAR)
            control_down.push_back(GetKeyState(VK_CONTROL) < 0);
        return Answer{};
    });
    SetFocus(keyed);
    ui.type("a");
    ui.press('I', with_control);
    EXPECT_THAT(codes(keyed, WM_CHAR), ElementsAre('a', 9));
    EXPECT_THAT(control_down, ElementsAre(false, true));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

} // namespace
} // namespace kv::test
