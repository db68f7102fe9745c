#include "platform/controls/list_box.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "platform/user/window.h"
#include "print/print.h"
#include "print/silhouette.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

using namespace std::string_literals;

std::string on_printed_file(const std::string& tool, const std::string& output = "")
{
    return run_command(tool + " '" + last_printed_file() + "' " + output).output;
}

// Four by two pixels with the old header. Index 9 is the most frequent; the others are top left.
const std::string small_bitmap = "BM\0\0\0\0\0\0\0\0\x1A\0\0\0"
                                 "\x0C\0\0\0\x04\0\x02\0\x01\0\x04\0"
                                 "\x99\x99\0\0"
                                 "\x12\x99\0\0"s;

TEST(PrintJob, PutsTextShapesAndABitmapWhereTheyAreAsked)
{
    write_file("logo.bmp", small_bitmap);
    const PrpJobHandle job = PRP_STARTPRINT({}, "");
    EXPECT_EQ(PRP_DEFINEFONT(job, 1, "Courier", -12, 700, 0, 0, false, false), 1);
    PRP_SETFONT(job, 1);
    EXPECT_NEAR(PRP_GETSTRINGWIDTH(job, "0123456789"), 1000, 10);
    PRP_SETDEFAULTTAB(job, 2000);
    PRP_PRINTSTRING(job, "Item\tPrice\r\n");
    PRP_DRAWRECT(job, {1000, 1000, 2000, 500}, 60);
    PRP_DRAWLINE(job, {0, 2000}, {4000, 2000}, 40);
    PRP_DRAWELLIPSE(job, {4000, 1000, 1000, 500}, 40);
    EXPECT_EQ(PRP_DRAWBITMAP(job, "logo.bmp", 1000, 2500, 2000, 1000), 0);
    EXPECT_EQ(PRP_DRAWBITMAP(job, "missing.bmp", 0, 0, 0, 0), -1);
    PRP_NEWPAGE(job);
    EXPECT_EQ(PRP_DEFINEFONT(job, 2, "Arial", -14, 0, 0, 0, true, false), 2);
    PRP_SETFONT(job, 2);
    PRP_PRINTTEXT(job, 0, "Second", -1);
    EXPECT_EQ(PRP_ENDPRINT(job), 0);
    // The second font starts from the first, which was bold.
    const std::string fonts = on_printed_file("pdffonts");
    EXPECT_NE(fonts.find("LiberationMono-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-BoldItalic "), std::string::npos) << fonts;

    EXPECT_TRUE(last_printed_file().ends_with("Korvane.pdf"));
    EXPECT_TRUE(on_printed_file("pdftotext", "-").ends_with("\fSecond\n\n\f"));
    // The tab stop and the margin are 2.25 inches, or 162 points.
    const std::string words = on_printed_file("pdftotext -bbox", "-");
    EXPECT_NEAR(std::stod(words.substr(words.rfind("xMin=\"", words.find("Price")) + 6)), 162, 1);

    // A hundred dots to the inch, and a quarter inch of margin.
    const Surface page = *decode_png(on_printed_file("pdftoppm -png -r 100 -l 1 -H 400"));
    const std::pair<POINT, Pixel> probes[] = {{{200, 101}, black_pixel}, {{200, 125}, white_pixel},
        {{298, 125}, black_pixel}, {{350, 200}, black_pixel}, {{450, 101}, black_pixel}, {{402, 102}, white_pixel},
        {{125, 275}, black_pixel}, {{175, 275}, black_pixel}, {{225, 275}, white_pixel}, {{125, 325}, white_pixel}};
    for (const auto& [at, color] : probes)
        EXPECT_EQ(page.row(at.y + 25)[at.x + 25], color) << at.x << ',' << at.y;
}

TEST(PrintJob, TheCursorFollowsControlCharactersAndPageBreaks)
{
    const PrpJobHandle job = PRP_STARTPRINT({}, "flow");
    const int line = PRP_GETSTRINGHEIGHT(job) / 10 * 12;
    const std::pair<const char*, POINT> steps[] = {
        {"\t\t", {600, 0}}, {"\n", {600, line}}, {"\v\r", {0, 5 * line}}, {"\t\f", {300, 0}}};
    for (const auto& [text, cursor] : steps) {
        PRP_PRINTSTRING(job, text);
        EXPECT_EQ((POINT{PRP_PRINTX(job), PRP_PRINTY(job)}), cursor);
    }
    EXPECT_EQ(PRP_TAB(job, 100), 200);
    PRP_DRAWTEXT(job, "", 700, PRP_GETVALUE(job, PrpValue::page_height) - line, 9);
    PRP_PRINTSTRING(job, "\n");
    EXPECT_EQ((POINT{PRP_PRINTX(job), PRP_PRINTY(job)}), (POINT{700, 0}));

    EXPECT_EQ(PRP_SETLINESPACE(job, 1000), -1);
    EXPECT_EQ(PRP_GETVALUE(job, PrpValue::line_space), 12);
    EXPECT_EQ(PRP_DEFINEFONT(job, 9, "", 0, 0, 0, 0, false, false), -1);
    EXPECT_EQ(PRP_CONVERTKVU(job, 384, PrpAxis::horizontal), 1000);
    PRP_CANCELPRINT(job);
}

TEST(PrintJob, CancellingLeavesNoFileAndFreesTheOwner)
{
    UiDriver ui;
    const HWND owner = CreateWindow("Static", "", WS_POPUP, 0, 0, 50, 50, {});
    const PrpJobHandle job = PRP_STARTPRINT(owner, "draft");
    EXPECT_FALSE(IsWindowEnabled(owner));
    PRP_PRINTSTRING(job, "one\ftwo");
    EXPECT_EQ(PRP_CANCELPRINT(job), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(run_command("find . -name 'draft*'").output, "");
    EXPECT_EQ(PRP_PRINTSTRING(job, "late"), -1);
    EXPECT_EQ(PRP_ENDPRINT(job), -1);

    WriteProfileString("windows", "device", "PDF,only");
    EXPECT_FALSE(PRP_STARTPRINT(owner, ""));
    WriteProfileString("windows", "device", std::nullopt);
}

TEST(PrintJob, ATruncatedBitmapIsRefused)
{
    for (std::size_t length = 0; length < small_bitmap.size(); ++length)
        EXPECT_FALSE(decode_silhouette(small_bitmap.substr(0, length))) << length;
}

TEST(PrinterSetup, OnlyOkChangesTheDefaultPrinter)
{
    WriteProfileString("devices", "Laser", "kvprint,LPT1:,LPT2:");
    UiDriver ui;
    for (const auto& [key, expected] : {std::pair{VK_ESCAPE, "PDF"}, {VK_RETURN, "Laser"}}) {
        ui.start([] { PRP_PRINTERSETUP({}); });
        const HWND list = GetDlgItem(ui.find("Printer Setup"), 100);
        EXPECT_TRUE(list_text(list, list_selection(list).at(0)).starts_with("PDF"));
        SendMessage(list, LB_SELECTSTRING, 0xFFFF, to_lparam("Laser on LPT2:"));
        ui.screenshot("printer_choice", GetParent(list));
        ui.press(key);
        EXPECT_EQ(default_printer()->device, expected);
    }
    EXPECT_EQ(GetProfileString("windows", "device"), "Laser,kvprint,LPT2:");
}

} // namespace
} // namespace kv::test
