/*
 * Prints jobs to PDF files and reads them back with command-line tools, as text with positions or
 * as a picture whose pixels are probed. A job is started, given fonts, drawn on and then ended or
 * cancelled; the printed file is read after the end, and later calls on the job are refused.
 * Lengths on the page are thousandths of an inch, counted from a quarter inch margin. Other tests
 * decode small bitmaps made in memory to black and white, or work the printer setup dialog. The
 * list of printers and the default one are profile entries, so what one test writes there can
 * reach the next.
 */
#include "platform/controls/list_box.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "platform/user/window.h"
#include "print/print.h"
#include "print/silhouette.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using namespace std::string_literals;

// Four by two pixels with the old header. Index 9 is the most frequent; the others are top left.
const std::string small_bitmap = "BM\0\0\0\0\0\0\0\0\x1A\0\0\0"
                                 "\x0C\0\0\0\x04\0\x02\0\x01\0\x04\0"
                                 "\x99\x99\0\0"
                                 "\x12\x99\0\0"s;

TEST(PrintJob, PutsTextShapesAndABitmapWhereTheyAreAsked)
{
    // The pixel data start at 0x1A, or 26, right after the headers of 14 and 12 bytes. There is no
    // palette at all, so the picture can be told from its indexes alone.
    write_file("logo.bmp", small_bitmap);
    const PrpJobHandle job = PRP_STARTPRINT({}, "");
    EXPECT_EQ(PRP_DEFINEFONT(job, 1, "Courier", -12, 700, 0, 0, false, false), 1);
    PRP_SETFONT(job, 1);
    // A Courier character is 0.6 of its size wide: 12 points give 7.2, and ten of them 72 points,
    // which is one inch.
    EXPECT_NEAR(PRP_GETSTRINGWIDTH(job, "0123456789"), 1000, 10);
    PRP_SETDEFAULTTAB(job, 2000);
    PRP_PRINTSTRING(job, "Item\tPrice\r\n");
    // The four numbers are left, top, width and height, so the right edge lies at 3000.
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
    // The form feed ends a page in this output, so "Second" stands alone on the second page.
    EXPECT_TRUE(on_printed_file("pdftotext", "-").ends_with("\fSecond\n\n\f"));
    // The tab stop and the margin are 2.25 inches, or 162 points.
    const std::string words = on_printed_file("pdftotext -bbox", "-");
    // Searching backwards from the word finds the attribute of its own element, and 6 skips past
    // the opening quote.
    EXPECT_NEAR(std::stod(words.substr(words.rfind("xMin=\"", words.find("Price")) + 6)), 162, 1);

    // A hundred dots to the inch, and a quarter inch of margin.
    const Surface page = *decode_png(on_printed_file("pdftoppm -png -r 100 -l 1 -H 400"));
    // The points are in dots from the margin. The rectangle is black at its top edge and at 298 on
    // its right, and white inside; the ellipse is black at its top and white at its corner. The
    // bitmap spans 100 to 300 across and 250 to 350 down, so each of its pixels is 50 dots square
    // and just the two at the top left are black.
    const std::pair<POINT, Pixel> probes[] = {{{200, 101}, black_pixel}, {{200, 125}, white_pixel},
        {{298, 125}, black_pixel}, {{350, 200}, black_pixel}, {{450, 101}, black_pixel}, {{402, 102}, white_pixel},
        {{125, 275}, black_pixel}, {{175, 275}, black_pixel}, {{225, 275}, white_pixel}, {{125, 325}, white_pixel}};
    for (const auto& [at, color] : probes)
        EXPECT_EQ(page.row(at.y + 25)[at.x + 25], color) << at.x << ',' << at.y;
}

TEST(PrintJob, TheCursorFollowsControlCharactersAndPageBreaks)
{
    const PrpJobHandle job = PRP_STARTPRINT({}, "flow");
    // The division comes first and drops the remainder: a height of 166 would give 192, where
    // multiplying first would give 199. The twelve is the line space that is read back further
    // down.
    const int line = PRP_GETSTRINGHEIGHT(job) / 10 * 12;
    const int text_width = PRP_GETSTRINGWIDTH(job, "ab");
    // The steps build on each other. Two tabs reach 600, so stops are 300 apart; a line feed keeps
    // the column; a vertical tab goes down four lines; a form feed starts a page and keeps the
    // column too.
    const std::pair<const char*, POINT> steps[] = {
        {"\t\t", {600, 0}}, {"\n", {600, line}}, {"\v\r", {0, 5 * line}}, {"\t\f", {300, 0}}};
    for (const auto& [text, cursor] : steps) {
        PRP_PRINTSTRING(job, text);
        EXPECT_EQ((POINT{PRP_PRINTX(job), PRP_PRINTY(job)}), cursor);
    }
    EXPECT_EQ(PRP_TAB(job, 100), 200);
    // An empty text just places the cursor, here on the last line of the page. The line feed after
    // it would reach the page height, so a new page begins with the column kept.
    PRP_DRAWTEXT(job, "", 700, PRP_GETVALUE(job, PrpValue::page_height) - line, 9);
    PRP_PRINTSTRING(job, "\n");
    EXPECT_EQ((POINT{PRP_PRINTX(job), PRP_PRINTY(job)}), (POINT{700, 0}));

    PRP_NEWPAGE(job);
    // The last number of each call places the cursor after the text: a position is taken as it is,
    // -1 starts a new line at the left, and 0 leaves the cursor where the text ends.
    const std::tuple<int, int, int> columns[] = {{1000, 2000, 2000}, {1000, -1, 0}, {3000, 0, 3000 + text_width}};
    for (const auto& [before, after, x] : columns) {
        PRP_PRINTTEXT(job, before, "ab", after);
        EXPECT_EQ(PRP_PRINTX(job), x) << before << ' ' << after;
    }
    // Of the three calls, just the one with -1 went down a line.
    EXPECT_EQ(PRP_PRINTY(job), line);
    PRP_SETDEFAULTTAB(job, 0);
    // With a tab width of zero the tab must leave the cursor where it is.
    PRP_PRINTSTRING(job, "\r\t");
    EXPECT_EQ(PRP_PRINTX(job), 0);

    EXPECT_EQ(PRP_SETLINESPACE(job, 1000), -1);
    EXPECT_EQ(PRP_GETVALUE(job, PrpValue::line_space), 12);
    // 384 units make an inch, or 1000. The 64 below are a sixth of that, 166.67, cut to 166.
    EXPECT_EQ(PRP_CONVERTKVU(job, 384, PrpAxis::horizontal), 1000);
    EXPECT_EQ(PRP_CONVERTKVU(job, 64, PrpAxis::vertical), 166);
    PRP_CANCELPRINT(job);
}

// Closing ejects the last page even when it is empty, but a page that bands have ended is not followed by an empty one.
TEST(PrintJob, ClosingEjectsTheLastPageButNoneAfterBands)
{
    const auto band_a_page = [](PrpJobHandle job) {
        // The first call hands out a band, and the second finds none left, which ends the page.
        RECT band;
        NextBand(PRP_GETDC(job), band);
        NextBand(PRP_GETDC(job), band);
    };
    const struct {
        const char* name;
        std::function<void(PrpJobHandle)> work;
        const char* pages;
    } cases[] = {
        {"bands", band_a_page, "1"},
        {"bands, then text", [&](PrpJobHandle job) { band_a_page(job), PRP_PRINTSTRING(job, "after"); }, "2"},
        {"text, then a page break", [](PrpJobHandle job) { PRP_PRINTSTRING(job, "before"), PRP_NEWPAGE(job); }, "2"},
    };
    // In the second case the text needs a page after the banded one; in the third the break opens
    // a second page, which is ejected empty.
    for (const auto& test : cases) {
        const PrpJobHandle job = PRP_STARTPRINT({}, "pages");
        test.work(job);
        EXPECT_EQ(PRP_ENDPRINT(job), 0);
        EXPECT_EQ(on_printed_file("pdfinfo", "| sed -n 's/^Pages: *//p'"), std::string(test.pages) + "\n") << test.name;
    }
}

TEST(PrintJob, RefusesWhatIsOutOfRange)
{
    const PrpJobHandle job = PRP_STARTPRINT({}, "refusals");
    // Number 0 cannot be defined, though it is the current font of a job that has set none, as the
    // check below shows.
    for (const int number : {0, 9})
        EXPECT_EQ(PRP_DEFINEFONT(job, number, "", 0, 0, 0, 0, false, false), -1) << number;
    for (const int kind : {0, 3})
        EXPECT_EQ(PRP_CONVERTKVU(job, 10, PrpAxis{kind}), -1) << kind;
    EXPECT_EQ(PRP_SETDEFAULTTAB(job, -1), -1);
    EXPECT_EQ(PRP_SENDTOPRINTER(job, "", 0), -1);
    EXPECT_EQ(PRP_SENDTOPRINTER(job, std::string(32765, 'x'), 0), -1);
    // Font 5 was never defined. The answer is the height of the font in use, not -1, and that font
    // stays current.
    EXPECT_EQ(PRP_SETFONT(job, 5), PRP_GETSTRINGHEIGHT(job));
    EXPECT_EQ(PRP_GETVALUE(job, PrpValue::current_font), 0);
    PRP_ENDPRINT(job);

    // Once a job has ended its handle is dead: this call gives a null device context and those
    // below give -1.
    EXPECT_EQ(PRP_GETDC(job), HDC{});
    const int answers[] = {PRP_SETFONT(job, 0), PRP_PRINTX(job), PRP_PRINTY(job), PRP_TAB(job, 0), PRP_NEWPAGE(job),
        PRP_GETSTRINGWIDTH(job, "a"), PRP_DRAWRECT(job, {}, 1), PRP_DRAWTEXT(job, "a", 0, 0, -1),
        PRP_GETVALUE(job, PrpValue::page_width), PRP_CANCELPRINT(job)};
    for (const int answer : answers)
        EXPECT_EQ(answer, -1);
}

TEST(PrintJob, RedefiningTheCurrentFontChangesTheTextAtOnce)
{
    const PrpJobHandle job = PRP_STARTPRINT({}, "fonts");
    PRP_DEFINEFONT(job, 1, "Times", -10, 0, 0, 0, false, false);
    const int small = PRP_SETFONT(job, 1);
    PRP_DEFINEFONT(job, 1, "Times", -20, 0, 0, 0, false, false);
    // The height doubles without another PRP_SETFONT, because redefining the current font takes
    // effect on the job at once. A tenth is allowed since the heights need not scale exactly.
    EXPECT_NEAR(PRP_GETSTRINGHEIGHT(job), 2 * small, small / 10);
    // Another number, given for one text only, leaves the current font current.
    EXPECT_EQ(PRP_DRAWTEXT(job, "Z", 3000, 3000, 9), 3000 + PRP_GETSTRINGWIDTH(job, "Z"));
    // The 9 above is no font that can be defined, so Z came out in the current one. Here 0 names
    // another font for this one text, after which font 1 is still current.
    PRP_DRAWTEXT(job, "Y", 4000, 3000, 0);
    EXPECT_EQ(PRP_GETVALUE(job, PrpValue::current_font), 1);
    EXPECT_NEAR(PRP_GETSTRINGHEIGHT(job), 2 * small, small / 10);
    PRP_ENDPRINT(job);
    // Z is 3 inches plus the quarter inch of margin from the left and the top.
    const std::string words = on_printed_file("pdftotext -bbox", "-");
    const std::size_t z = words.rfind("xMin=\"", words.find(">Z<"));
    // 3.25 inches at 72 points to the inch are 234.
    EXPECT_NEAR(std::stod(words.substr(z + 6)), 234, 1);
    EXPECT_NEAR(std::stod(words.substr(words.find("yMin=\"", z) + 6)), 234, 2);
}

TEST(PrintJob, CancellingLeavesNoFileAndFreesTheOwner)
{
    UiDriver ui;
    const HWND owner = CreateWindow("Static", "", WS_POPUP, 0, 0, 50, 50, {});
    const PrpJobHandle job = PRP_STARTPRINT(owner, "draft");
    // The owner is disabled for as long as the job runs, so each way of ending it has to enable
    // the window again.
    EXPECT_FALSE(IsWindowEnabled(owner));
    // The form feed puts the job on its second page, so cancelling has to do away with a page
    // already finished.
    PRP_PRINTSTRING(job, "one\ftwo");
    EXPECT_EQ(PRP_CANCELPRINT(job), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A file is named after its job, so anything left behind would begin with "draft".
    EXPECT_EQ(run_command("find . -name 'draft*'").output, "");
    EXPECT_EQ(PRP_PRINTSTRING(job, "late"), -1);
    EXPECT_EQ(PRP_ENDPRINT(job), -1);

    // The entry lacks a port, so no job can start.
    WriteProfileString("windows", "device", "PDF,only");
    EXPECT_FALSE(PRP_STARTPRINT(owner, ""));
    // The entry is taken away again, so that later tests find a printer.
    WriteProfileString("windows", "device", std::nullopt);
}

// A bitmap file with the newer header, `bits` to a pixel, and one row of the palette indexes given.
std::string one_row_bitmap(int bits, const std::vector<int>& indexes)
{
    // Writes a number with its low byte first, as the bitmap format wants: 54 in four bytes is 36
    // 00 00 00.
    const auto word = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char>(value >> 8 * i);
        return text;
    };
    // Rows are padded to 32 bits: five pixels of 4 bits are 20 bits, (20 + 31) / 32 is 1, and so
    // the row takes 4 bytes.
    std::string row((indexes.size() * bits + 31) / 32 * 4, '\0');
    // The first pixel takes the highest bits of its byte: at 4 bits, pixel 0 is shifted by 4 and
    // pixel 1 by 0. Above 8 bits there are no indexes and the row stays zero.
    for (std::size_t x = 0; bits <= 8 && x < indexes.size(); ++x)
        row[x * bits / 8] = static_cast<char>(row[x * bits / 8] | indexes[x] << (8 - bits - x * bits % 8));
    // Four bytes for each of 2 to the power of `bits` entries, so 64 bytes at 4 bits.
    const uint32_t palette = bits <= 8 ? 4 << bits : 0;
    // The pixels start after headers of 14 and 40 bytes and the palette. The palette is all zero,
    // so every entry is the same black and a picture can be told by its indexes alone.
    return "BM" + std::string(8, '\0') + word(54 + palette, 4) + word(40, 4) + word(indexes.size(), 4) + word(1, 4)
        + word(1, 2) + word(bits, 2) + std::string(24, '\0') + std::string(palette, '\0') + row;
}

TEST(PrintJob, ABitmapPrintsAllButItsCommonestColourBlack)
{
    // One-bit pictures do not go by frequency: in the first case both indexes occur twice, and 0
    // comes out black and 1 white. In the others the most frequent index is white, such as 15 with
    // three of five pixels.
    const struct {
        int bits;
        std::vector<int> indexes;
        const char* silhouette; // # black, . white
    } cases[] = {
        {1, {0, 1, 1, 0}, "#..#"}, {4, {15, 12, 15, 9, 15}, ".#.#."}, {8, {200, 7, 200, 0, 200}, ".#.#."},
        {8, {3, 5, 5, 3}, ".##."}, // a tie goes to the lower index
    };
    for (const auto& [bits, indexes, silhouette] : cases) {
        const std::optional<Surface> picture = decode_silhouette(one_row_bitmap(bits, indexes));
        ASSERT_TRUE(picture) << silhouette;
        std::string shown;
        for (const Pixel pixel : picture->pixels())
            shown += pixel == black_pixel ? '#' : '.';
        EXPECT_EQ(shown, silhouette);
    }
    // At 24 bits there are no indexes to count, so the picture is refused.
    EXPECT_FALSE(decode_silhouette(one_row_bitmap(24, {0, 0})));
}

// 96 pixels are an inch on the screen, and so on paper; the height given goes with the missing width.
TEST(PrintJob, ABitmapWithoutASizeHasItsSizeOnTheScreen)
{
    write_file("rule.bmp", one_row_bitmap(1, std::vector(96, 0)));
    const PrpJobHandle job = PRP_STARTPRINT({}, "rule");
    // The width of 0 makes the picture 96 pixels, or one inch, wide, from 1000 to 2000. The height
    // of 500 is ignored along with it: one pixel is about one dot on the page, so the probe three
    // dots below the top is white.
    EXPECT_EQ(PRP_DRAWBITMAP(job, "rule.bmp", 1000, 1000, 0, 500), 0);
    PRP_ENDPRINT(job);
    const Surface page = *decode_png(on_printed_file("pdftoppm -png -r 100 -l 1 -H 200"));
    // A hundred dots to the inch, and a quarter inch of margin.
    const std::pair<POINT, Pixel> probes[] = {{{101, 100}, black_pixel}, {{198, 100}, black_pixel},
        {{203, 100}, white_pixel}, {{97, 100}, white_pixel}, {{150, 103}, white_pixel}};
    for (const auto& [at, color] : probes)
        EXPECT_EQ(page.row(at.y + 25)[at.x + 25], color) << at.x << ',' << at.y;
}

TEST(PrintJob, ATruncatedBitmapIsRefused)
{
    // Every length from nothing to one byte short is tried, which cuts through the headers as well
    // as the pixels.
    for (std::size_t length = 0; length < small_bitmap.size(); ++length)
        EXPECT_FALSE(decode_silhouette(small_bitmap.substr(0, length))) << length;
}

TEST(PrinterSetup, OnlyOkChangesTheDefaultPrinter)
{
    WriteProfileString("devices", "Laser", "kvprint,LPT1:,LPT2:");
    UiDriver ui;
    // Escape comes first, so that the second round still finds PDF as the default.
    for (const auto& [key, expected] : {std::pair{VK_ESCAPE, "PDF"}, {VK_RETURN, "Laser"}}) {
        ui.start([] { PRP_PRINTERSETUP({}); });
        const HWND list = GetDlgItem(ui.find("Printer Setup"), 100);
        EXPECT_TRUE(list_text(list, list_selection(list).at(0)).starts_with("PDF"));
        // 0xFFFF, which is -1 as a word, makes the search begin at the top of the list.
        SendMessage(list, LB_SELECTSTRING, 0xFFFF, to_lparam("Laser on LPT2:"));
        ui.screenshot("printer_choice", GetParent(list));
        ui.press(key);
        EXPECT_EQ(default_printer()->device, expected);
    }
    // The device has two ports, and just the one on the chosen line is written.
    EXPECT_EQ(GetProfileString("windows", "device"), "Laser,kvprint,LPT2:");
}

TEST(PrinterSetup, ListsAPortALineAndWritesTheChosenOne)
{
    // Takes out the entry that the test above writes, which would otherwise add lines to the list.
    WriteProfileString("devices", "Laser", std::nullopt);
    // A device without a port is listed by its name alone, and is written back without one at the
    // end.
    WriteProfileString("devices", "Plotter", "kvplot");
    // Only the first comma between ports divides: the rest, "LPT2:,COM1:", stays together as one
    // second port.
    WriteProfileString("devices", "Line", "kvprint,LPT1:,LPT2:,COM1:");
    WriteProfileString("devices", "Lin", "kvprint,FILE:");
    WriteProfileString("windows", "device", "Lin,kvprint,FILE:");
    UiDriver ui;
    ui.start([] { PRP_PRINTERSETUP({}); });
    const HWND list = GetDlgItem(ui.find("Printer Setup"), 100);
    std::vector<std::string> lines;
    for (int line = 0; line < SendMessage(list, LB_GETCOUNT); ++line)
        lines.push_back(list_text(list, line));
    EXPECT_EQ(lines,
        (std::vector<std::string>{"Plotter", "Line on LPT1:", "Line on LPT2:,COM1:", "Lin on FILE:", "PDF on FILE:"}));
    // The current device is found by the start of a line, so a longer name listed before it wins.
    EXPECT_EQ(list_selection(list), std::vector{1});
    // One line up from "Line on LPT1:" is the plotter, which Return then makes the default.
    ui.press(VK_UP);
    ui.press(VK_RETURN);
    EXPECT_EQ(GetProfileString("windows", "device"), "Plotter,kvplot");
}

} // namespace
} // namespace kv::test
