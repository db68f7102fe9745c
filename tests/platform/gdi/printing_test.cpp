/*
 * Prints short documents to a PDF printer and looks at what arrives, by running PDF tools on the
 * file, by comparing the name of the last file printed, or through the boxes that report a
 * failure. A document runs from StartDoc through pages ended by NewFrame or NextBand to EndDoc,
 * which delivers it, or AbortDoc, which drops it. The other tests cover the page size, scale and
 * lasting settings that a new printer DC picks up.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "platform/user/message_queue.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::HasSubstr;

// Without a mode the DC takes the printer's lasting settings. A default printer has to exist,
// since the result is used unchecked.
OwnedDC open_printer(const DEVMODE* mode = nullptr)
{
    const PrinterName name = *default_printer();
    return OwnedDC{CreateDC(name.driver, name.device, name.port, mode)};
}

// Gives back what EndDoc returns, where a negative value such as SP_ERROR means that nothing was
// delivered.
int print_a_line(HDC dc, std::string_view name)
{
    StartDoc(dc, name);
    TextOut(dc, 0, 0, "line");
    return EndDoc(dc);
}

TEST(Printing, TextAndShapesLieWhereTheyWereMeasured)
{
    const OwnedDC dc = open_printer();
    // 75 dots are a quarter of an inch at 300 to the inch. The positions below are thousandths of
    // an inch from that offset, so 750 on the DC is 750 + 250 = 1000 on paper, or pixel 100 in the
    // picture.
    ASSERT_EQ(GetPrintingOffset(dc), (POINT{75, 75}));
    StartDoc(dc, "Report");
    SetMapMode(dc, MM_HIENGLISH);
    SelectObject(dc, CreateFontIndirect({.lfHeight = -250, .lfFaceName = "Arial"}));
    TextOut(dc, 750, -750, "Caf\xE9 total");
    const SIZE extent = GetTextExtent(dc, "Caf\xE9 total");
    SelectObject(dc, CreateSolidBrush(RGB(255, 0, 0)));
    Rectangle(dc, 750, -1750, 2750, -2750);
    InvertRect(dc, {2250, -1750, 2750, -2750});
    SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, 0));
    Ellipse(dc, 3000, -1750, 5000, -2750);
    constexpr uint8_t left_half_black[] = {0b0100'0000, 0};
    // The bits 0,1 give a black left half and a white right half. SRCAND keeps the red under the
    // white half, which the probe at 180,280 looks for.
    draw_bitmap(dc, {750, -2250, 1750, -2750}, CreateBitmap(2, 1, 1, 1, left_half_black), SRCAND);
    NewFrame(dc);
    TextOut(dc, 0, 0, "Second page");
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(on_printed_file("pdftotext", "-"), "Café total\n\n\fSecond page\n\n\f");

    // A hundred dots to the inch, counted from the edge of the paper.
    const std::string png = on_printed_file("pdftoppm -png -r 100 -l 1 -H 400");
    write_file(screenshot_path("printed_page.png"), png);
    const Surface page = *decode_png(png);
    // The rectangle's corner lies at (750 + 250) / 10 = 100 and (1750 + 250) / 10 = 200, so
    // 102,202 is inside and 97,202 outside. Its right part was inverted, which turns red into
    // cyan.
    const std::pair<POINT, Pixel> probes[] = {{{102, 202}, 0xFFFF0000}, {{97, 202}, white_pixel},
        {{102, 197}, white_pixel}, {{297, 297}, 0xFF00FFFF}, {{303, 297}, white_pixel}, {{120, 280}, black_pixel},
        {{180, 280}, 0xFFFF0000}};
    for (const auto& [at, color] : probes)
        EXPECT_EQ(page.row(at.y)[at.x], color) << at.x << ',' << at.y;

    RECT ink;
    // Stops short of row 200, where the shapes begin, so that the only ink measured is the text.
    for (int y = 0; y < 190; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.row(y)[x] == black_pixel)
                ink = ink.united(RECT::at({x, y}, {1, 1}));
        }
    }
    EXPECT_NEAR(ink.left, 100, 3);
    EXPECT_NEAR(ink.right, 100 + extent.cx / 10, 3);
    // No letter of the text reaches below the baseline, so its ink ends one ascent below the top
    // of the cell.
    EXPECT_NEAR(ink.bottom, 100 + GetTextMetrics(dc).tmAscent / 10, 1);
}

// A printer face at the size it is made for: on paper each character is as wide as the pitch that
// its name gives, to the nearest dot.
TEST(Printing, APrinterFaceKeepsItsPitchOnPaper)
{
    const OwnedDC dc = open_printer();
    StartDoc(dc, "Pitch");
    SelectObject(dc, CreateFontIndirect({.lfFaceName = "Courier 17cpi"}));
    const int inch = GetDeviceCaps(dc, LOGPIXELSX);
    constexpr int characters = 17 * 4;
    // 68 characters at 17 to the inch make 4 inches. Each width is rounded to a whole dot and may
    // be off by half of one, so the sum may be off by 68 / 2 = 34.
    EXPECT_NEAR(GetTextExtent(dc, std::string(characters, 'x')).cx, 4 * inch, characters / 2);
    AbortDoc(dc);
}

TEST(Printing, SettingsShapeThePageAndBandsEndIt)
{
    const DEVMODE mode{.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE,
        .dmOrientation = DMORIENT_LANDSCAPE,
        .dmPaperSize = DMPAPER_A4,
        .dmScale = 50};
    const OwnedDC dc = open_printer(&mode);
    // A4 on its side is 3508 by 2480 dots; at half scale the same paper holds twice as many each
    // way.
    EXPECT_EQ(GetPhysPageSize(dc), (SIZE{7016, 4961}));
    StartDoc(dc, "Bands");
    for (int page = 0; page < 2; ++page) {
        RECT band;
        // The first call gives a band as wide as the page to draw on. The second gives an empty
        // one, which ends the page.
        NextBand(dc, band);
        EXPECT_EQ(band.right, GetDeviceCaps(dc, HORZRES));
        NextBand(dc, band);
        EXPECT_TRUE(band.empty());
    }
    EndDoc(dc);
    EXPECT_THAT(on_printed_file("pdfinfo"), testing::ContainsRegex("Pages: +2\n.*841.89 x 595.2"));
}

TEST(Printing, NeverOverwritesOrLeavesItsFolderAndAnAbortWritesNothing)
{
    const OwnedDC dc = open_printer();
    // Returning false asks for the job to be dropped, which NewFrame reports.
    SetAbortProc(dc, [](HDC, int) { return false; });
    StartDoc(dc, "Aborted");
    EXPECT_EQ(NewFrame(dc), SP_APPABORT);
    EXPECT_LT(EndDoc(dc), 0);
    EXPECT_EQ(last_printed_file(), "");

    // The document's name asks for a folder above. Its separators become underscores, and the
    // second document of that name gets a number instead of replacing the first.
    for (const char* name : {"_a_b.pdf", "_a_b-2.pdf"}) {
        print_a_line(dc, "../a/b");
        EXPECT_EQ(last_printed_file(), full_path(join_path(std::getenv("KORVANE_PRINT_DIR"), name)));
    }
}

// A report prints page by page, and its abort procedure lets the user's Cancel through between them.
TEST(Printing, TheAbortProcedurePumpsMessagesAndAbortDocDropsTheDocument)
{
    UiDriver ui;
    // The abort procedure captures nothing, so what it shares with the test has to be static. Both
    // values are set again below, as statics outlast a run of the test.
    static bool cancelled = false;
    static int pages_asked = 0;
    cancelled = false;
    const OwnedDC dc = open_printer();
    const std::string printed_before = last_printed_file();
    SetAbortProc(dc, [](HDC, int) {
        ++pages_asked;
        for (MSG message; PeekMessage(message, {}, 0, 0, PM_REMOVE);)
            cancelled = cancelled || message.message == WM_USER;
        return !cancelled;
    });
    ASSERT_GT(StartDoc(dc, "Listing"), 0);
    for (int page = 0; page < 2; ++page) {
        RECT band;
        ASSERT_GT(NextBand(dc, band), 0);
        TextOut(dc, 0, 0, "page");
        ASSERT_GT(NextBand(dc, band), 0);
        EXPECT_TRUE(band.empty());
    }
    PostAppMessage(WM_USER, 0, 0);
    RECT band;
    // Either call may be the one that meets the abort, so the test asks only that they do not both
    // succeed.
    EXPECT_EQ(NextBand(dc, band) > 0 && NextBand(dc, band) > 0, false);
    EXPECT_TRUE(cancelled);
    EXPECT_GE(pages_asked, 3);
    AbortDoc(dc);
    EXPECT_EQ(last_printed_file(), printed_before);

    SetAbortProc(dc, nullptr);
    StartDoc(dc, "Dropped");
    TextOut(dc, 0, 0, "never");
    // Dropping a document counts as success, even though no file appears.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(last_printed_file(), printed_before);
}

TEST(Printing, AFailedDeliveryIsReported)
{
    UiDriver ui;
    setenv("CUPS_SERVER", scratch_path("no-server").c_str(), true);
    // /dev/null is not a folder, so nothing below it can be created.
    setenv("KORVANE_PRINT_DIR", "/dev/null/nowhere", true);
    EXPECT_EQ(print_a_line(open_printer(), "Lost"), SP_ERROR);
    // Refused until the devices section of the profile names the printer, which the next line
    // adds.
    EXPECT_FALSE(CreateDC("kvpdf", "Laser", "CUPS:"));
    WriteProfileString("devices", "Laser", "kvpdf,CUPS:");
    EXPECT_EQ(print_a_line(OwnedDC{CreateDC("kvpdf", "Laser", "CUPS:")}, "Lost"), SP_ERROR);

    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_THAT(ui.boxes()[0].text, HasSubstr("Cannot write /dev/null/nowhere/Lost.pdf"));
    EXPECT_THAT(ui.boxes()[1].text, HasSubstr("Cannot print to Laser"));
}

TEST(Printing, TheSetupDialogChangesTheLastingSettings)
{
    UiDriver ui;
    ui.start([] { DeviceMode({}, pdf_printer); });
    ui.type("A4");
    ui.click(ui.find("Landscape"));
    ui.screenshot("printer_setup", ui.find("PDF Setup"));
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    // Opened without a mode, so the landscape A4 must come from what the dialog stored.
    EXPECT_EQ(GetPhysPageSize(open_printer()), (SIZE{3508, 2480}));
}

} // namespace
} // namespace kv::test
