/*
 * Prints Gridforms to PDF and compares the words, paper sizes and pixels with the preview or with
 * figures worked out beforehand. Each test builds a definition as text, opens it, sends GFM_PRINT
 * and then reads the last printed file, so a print has to be finished before its words are asked
 * for. The layout cases rest on exact arithmetic with a Letter page, 1056 pixels or 11 inches
 * high. Later tests cover the choice of paper, the host's answers to notifications, a job shared
 * with the caller and windows destroyed in mid-print.
 */
#include "gf/definition/data.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "styles_fixture.h"

namespace kv::test {
namespace {

// Makes groups of 40, 40 and 20 rows: the first subtotal is 1 + ... + 40 = 820, the last 81 + ...
// + 100 = 1810.
constexpr int row_count = 100;

// Row n has the amount n, and forty rows make a group.
std::string report_source()
{
    std::string source = R"(release 3; gridform(units=1 print.documentname="Ledger" print.margin.left=72
        print.margin.top=72 print.margin.right=72 print.margin.bottom=72)
        header(height=40) detail(height=20) footer(height=30) summary(height=30)
        table(column=(type=number name=batch dbname="batch") column=(type=number name=amount dbname="amount"))
        group(level=1 header.height=26 trailer.height=26 by=("batch")) data()";
    // Integer division puts rows 1 to 40 in batch 1 and starts batch 2 at row 41.
    for (int row = 1; row <= row_count; ++row)
        source += fmt::format("{}, {}, ", (row - 1) / 40 + 1, row);
    source.replace(source.size() - 2, 2, ")");
    // Leaves the compute clause open, since placed adds the position and the closing bracket.
    const auto field = [](std::string_view band, std::string_view expression, int x) {
        return placed(fmt::format(R"(compute(band={} expression="{}" font.weight="700")", band, expression), x, 5, 250);
    };
    return source + field("header", "'Page ' + string(page()) + ' of ' + string(pagecount())", 0)
        + R"(rectangle(band=header x="400" y="4" width="200" height="20" brush.hatch="6" brush.color="255"))"
        + field("header.1", "'Batch ' + string(batch)", 0) + placed(R"(column(id=2 alignment="1")", 100, 2, 80)
        + field("trailer.1", "'Subtotal ' + string(sum(amount for group 1))", 100)
        + field("summary", "'Total ' + string(sum(amount for all))", 100)
        + field("footer", "'Sum ' + string(sum(amount for page))", 100);
}

using Printing = StylesTest;

TEST_F(Printing, AReportComesOutAsItsPreviewShowsIt)
{
    open(report_source(), {860, 500}, WS_VSCROLL);
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    EXPECT_TRUE(last_printed_file().ends_with("Ledger.pdf"));
    const std::string words = printed_words();
    // Each page ends in a bar, so the last bar is trimmed to keep split from seeing a page after
    // it.
    const std::vector<std::string_view> pages = split(trim(words, "|"), '|');
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_NE(words.find("40 Subtotal 820 "), std::string::npos) << words;
    EXPECT_NE(words.find("100 Subtotal 1810 Total 5050 "), std::string::npos) << words;

    // At the screen's resolution the red box is where the preview has it.
    modify("gridform.print.preview=yes");
    const std::string png = printed_page();
    write_file(screenshot_path("gridform_printed.png"), png);
    const Surface paper = *decode_png(png);
    // With margins of 72 the box spans x 472 to 672 and y 76 to 96. The points lie three pixels to
    // either side of its left, right and top edges, so a larger shift in print or preview shows.
    for (const POINT at : {POINT{469, 86}, {475, 86}, {669, 86}, {675, 86}, {500, 73}, {500, 79}})
        EXPECT_EQ(to_colorref(paper.row(at.y)[at.x]), ui().pixel(window, at)) << at.x << ',' << at.y;
    EXPECT_EQ(ui().pixel(window, {475, 86}), RGB(255, 0, 0));

    modify("gridform.print.preview.rulers=yes");
    ui().screenshot("gridform_preview", window);
    int next_row = 1;
    for (size_t page = 0; page < pages.size(); ++page) {
        const int first = instance->data->first_visible_row + 1;
        const int last = instance->data->last_visible_row + 1;
        // The exchange hands back the row expected here and stores the one after this page's last,
        // so a row skipped or repeated between pages fails.
        EXPECT_EQ(first, std::exchange(next_row, last + 1));
        // The heading is that of the batch the page's first row belongs to: row 41 gives (41 - 1)
        // / 40 + 1 = 2.
        EXPECT_TRUE(
            pages[page].starts_with(fmt::format("Page {} of 3 Batch {} {} ", page + 1, (first - 1) / 40 + 1, first)))
            << pages[page];
        // Amounts equal row numbers, so the page's sum is that of a run: rows 1 to 30 would give
        // 31 * 30 / 2 = 465.
        EXPECT_TRUE(pages[page].ends_with(fmt::format("Sum {} ", (first + last) * (last - first + 1) / 2)))
            << pages[page];
        SendMessage(window, GFM_SCROLL_NEXT_PAGE);
    }
    EXPECT_EQ(next_row, row_count + 1);
}

// Forty-two rows fill a page, and the summary, a red box, does not fit below them.
std::string summary_report_source()
{
    std::string source = R"(release 3; gridform(units=1 print.margin.top=72 print.margin.bottom=72)
        header(height=40) detail(height=20) footer(height=30) summary(height=200)
        table(column=(type=number name=n dbname="n")) data()";
    // Of 1056 pixels the margins take 144, header and footer 70. The 842 left hold 42 rows of 20
    // with 2 pixels over, far less than the summary's 200.
    constexpr int rows_that_fill_a_page = 42;
    for (int row = 1; row <= rows_that_fill_a_page; ++row)
        source += fmt::format("{}{}", row, row < rows_that_fill_a_page ? ", " : ")");
    const auto field = [](std::string_view band, std::string_view expression) {
        return placed(fmt::format(R"(compute(band={} expression="{}")", band, expression), 0, 5, 250);
    };
    return source + field("header", "'Page ' + string(page()) + ' of ' + string(pagecount())")
        + field("footer", "'Foot ' + string(page())")
        + R"(rectangle(band=summary x="0" y="0" width="300" height="200" brush.hatch="6" brush.color="255"))"
        + field("summary", "'Sum ' + string(page())") + placed("column(id=1", 300, 2, 80);
}

// A summary that does not fit below the last row has a page of its own, and the page numbers count it.
TEST_F(Printing, CountsThePageThatOnlyTheSummaryTakes)
{
    open(summary_report_source());
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    const std::string words = printed_words();
    const std::vector<std::string_view> pages = split(trim(words, "|"), '|');
    ASSERT_EQ(pages.size(), 2U) << words;
    EXPECT_TRUE(pages[0].starts_with("Page 1 of 2 1 2 ")) << pages[0];
    EXPECT_TRUE(pages[0].ends_with(" 42 Foot 1 ")) << pages[0];
    // Compared whole, to show that header and footer are repeated on the summary's page and that
    // no row is.
    EXPECT_EQ(pages[1], "Page 2 of 2 Sum 2 Foot 2 ");
}

// Page by page the preview shows what is printed: below the last row a gap, then a page for the summary alone.
TEST_F(Printing, ThePreviewTurnsToThePageThatOnlyTheSummaryTakes)
{
    // Tall enough for the whole page, as points down to y 949 are read from the window.
    open(summary_report_source(), {860, 1100});
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    modify("gridform.print.preview=yes");
    constexpr COLORREF red = RGB(255, 0, 0);
    constexpr COLORREF white = RGB(255, 255, 255);
    struct Page {
        std::string_view rows; // the first and the last it shows
        COLORREF in_the_box;   // where the summary is printed on its own page
    };
    // On page 2 the box runs from y 112, below margin and header, to 312, so {100, 200} is inside
    // it; on page 1 that point is in the empty left part of a row. The summary's page has no rows
    // of its own and reports row 42 as both first and last.
    const Page pages[] = {{"1\n42", white}, {"42\n42", red}};
    for (int page = 1; page <= 2; ++page) {
        ui().screenshot(fmt::format("gridform_preview_summary_{}", page), window);
        const Page& expected = pages[page - 1];
        EXPECT_EQ(describe("gridform.firstrowonpage gridform.lastrowonpage"), expected.rows) << page;
        // The row asked about is the same both times; page() goes by the page in view.
        EXPECT_EQ(describe("evaluate('page()', 42)"), std::to_string(page));
        EXPECT_EQ(ui().pixel(window, {100, 200}), expected.in_the_box) << page;
        const Surface paper = *decode_png(printed_page(page));
        for (const POINT at : {POINT{100, 200}, {300, 300}, {100, 949}, {300, 949}, {500, 949}})
            EXPECT_EQ(to_colorref(paper.row(at.y)[at.x]), ui().pixel(window, at))
                << page << ": " << at.x << ',' << at.y;
        // The second pass scrolls on from the last page, which must change nothing.
        SendMessage(window, GFM_SCROLL_NEXT_PAGE);
    }
    EXPECT_EQ(describe("evaluate('page()', 42)"), "2") << "there is no third page";
    SendMessage(window, GFM_SCROLL_PRIOR_PAGE);
    EXPECT_EQ(describe("gridform.firstrowonpage gridform.lastrowonpage"), "1\n42");
}

// A sheet of 3 x 10 labels of an inch each, as the painter makes it: ten rows fill the ten inches between the margins.
std::string label_sheet_source(std::string_view sheet)
{
    // Ten labels of 1000 and two margins of 500 make 11000, the 11 inches of the sheet. The detail
    // band is 1001 high, so counting with it would take 10010 and push the tenth row off. Across,
    // 3 * 2625 + 2 * 125 + 2 * 188 = 8501, one more than the paper's 8500.
    std::string source = fmt::format(R"(release 3; gridform(units=2 processing=2 label.columns=3
        label.columns.spacing=125 label.rows=10 label.rows.spacing=0 label.height=1000 label.width=2625
        label.shape=rectangle label.sheet={} print.margin.left=188 print.margin.right=188 print.margin.top=500
        print.margin.bottom=500) detail(height=1001) table(column=(type=char(20) name=name dbname="name")) data()",
        sheet);
    for (int row = 1; row <= 30; ++row)
        source += fmt::format("\"n{}\"{}", row, row < 30 ? ", " : ")");
    return source
        + R"(column(band=detail id=1 x="5" y="5" width="2700" height="180" font.face="Arial" font.height="-9"))";
}

// The page's height in points, and the number of pages.
std::pair<std::string, std::string> printed_paper()
{
    const std::string info = on_printed_file("pdfinfo");
    // Gives the text after the name up to the line's end, without the padding blanks, or an empty
    // string if the name is missing.
    const auto field = [&](std::string_view name) {
        const size_t at = info.find(name);
        if (at == std::string::npos)
            return std::string();
        const size_t start = info.find_first_not_of(' ', at + name.size());
        return info.substr(start, info.find('\n', start) - start);
    };
    return {field("Page size:"), field("Pages:")};
}

// The last row of labels ends on the sheet; nothing is left for a page of its own.
TEST_F(Printing, AFullSheetOfLabelsIsOnePage)
{
    struct Case {
        std::string_view sheet;
        int zoom;
        std::string_view size; // of the paper, in points
    };
    // With sheet=no the paper's height follows the zoom: at 50 percent labels and margins come to
    // 5.5 inches, 5.5 * 72 = 396 points, while the width remains 612.
    for (const Case& test : {Case{"yes", 100, "612 x 792 pts (letter)"}, Case{"no", 100, "612 x 792 pts (letter)"},
             Case{"no", 50, "612 x 396 pts"}}) {
        open(label_sheet_source(test.sheet));
        modify(fmt::format("gridform.zoom={}", test.zoom));
        ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
        const std::string words = printed_words();
        EXPECT_TRUE(words.starts_with("n1 n2 n3 ")) << words;
        EXPECT_TRUE(words.ends_with(" n30 |")) << words;
        EXPECT_EQ(printed_paper(), std::pair(std::string(test.size), std::string("1"))) << test.sheet << test.zoom;
    }
}

// Rows that fill the printable height to the last dot leave no page over, across one row or several.
TEST_F(Printing, RowsThatFillAPageExactlyAreOnePage)
{
    // A Letter page leaves 10.5 inches, 3150 dots, for 21 lines of 48 pixels (150 dots).
    struct Case {
        std::string_view style;
        int rows;
        std::string_view last; // the one column shows the first row of each line
    };
    // In the second case two rows share a line, so 42 rows make the same 21 lines and the last one
    // begins with row 41.
    for (const auto& [style, rows, last] :
        {Case{"processing=0", 21, " r21 |"}, Case{"processing=1 rows_per_detail=2", 42, " r41 |"}}) {
        std::string source = fmt::format(R"(release 3; gridform(units=1 {}) detail(height=48)
            table(column=(type=char(8) name=r dbname="r")) data()",
            style);
        for (int row = 1; row <= rows; ++row)
            source += fmt::format("\"r{}\"{}", row, row < rows ? ", " : ")");
        open(source + placed("column(id=1", 0, 4, 40));
        ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
        const std::string words = printed_words();
        EXPECT_TRUE(words.ends_with(last)) << style << ": " << words;
        // With no dot to spare, a height rounded up in one line would already give a second page.
        EXPECT_EQ(printed_paper().second, "1") << style;
    }
}

// A paper size of the Gridform's own is the paper that it is printed on, whatever custom size the printer was set to.
TEST_F(Printing, TheGridformsPaperSizeWinsOverTheCustomSizeOfThePrinter)
{
    // Tenths of a millimetre: 1500 is 150 mm, or 150 / 25.4 * 72 = 425.197 points, and 1000 is
    // 283.465.
    WriteProfileString("kvpdf,PDF", "PaperLength", "1500");
    WriteProfileString("kvpdf,PDF", "PaperWidth", "1000");
    open(R"(release 3; gridform(units=1 print.paper.size=9) detail(height=20)
        table(column=(type=number name=n dbname="n")) data(7))"
        + placed("column(id=1", 0, 0, 50));
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    EXPECT_EQ(printed_paper().first, "595.276 x 841.89 pts (A4)");
    // Size 0 means no paper of its own, so the printer's custom size applies.
    modify("gridform.print.paper.size=0");
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    EXPECT_EQ(printed_paper().first, "283.465 x 425.197 pts") << "the printer's own, without one";
    WriteProfileString("kvpdf,PDF", "PaperLength", std::nullopt);
    WriteProfileString("kvpdf,PDF", "PaperWidth", std::nullopt);
}

TEST_F(Printing, TheParentCanSkipAPageOrCancel)
{
    open(report_source());
    // Moves the view off the first page, so that a print which fails to restore it is noticed.
    SendMessage(window, GFM_SCROLL_TO_ROW, 0, 50);
    const std::string view = describe("gridform.firstrowonpage gridform.lastrowonpage");
    int page = 0;
    // Nonzero skips a page, so just page 2 comes out; its header still counts all three.
    host->on(GFN_PRINTPAGE, [&] { GFSETRC(window, ++page != 2); });
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    EXPECT_TRUE(printed_words().starts_with("Page 2 of 3"));
    EXPECT_EQ(describe("gridform.firstrowonpage gridform.lastrowonpage"), view);

    const std::string file = last_printed_file();
    // Posted, not sent, so the cancel is handled when messages are next read and not inside the
    // notification.
    host->on(GFN_PRINTPAGE, [&] { PostMessage(ui().find("Print: PDF on FILE:"), WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(SendMessage(window, GFM_PRINT), -1);
    // One for each print, the cancelled one included.
    EXPECT_EQ(host->count(GFN_PRINTEND), 2);
    EXPECT_EQ(last_printed_file(), file);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(Printing, IntoAJobAndOverSeveralSheetsWhenItIsWide)
{
    // The text starts at 900, past the 816 pixels of a Letter page's width, and so falls on a
    // second sheet.
    open(R"(release 3; gridform(units=1) detail(height=20) table(column=(type=number name=n dbname="n")) data(7))"
        + placed("column(id=1", 0, 0, 50) + placed(R"(text(band=detail text="Far")", 900, 0, 50));
    // The Gridform prints into a job that the caller has started and leaves it open, so more can
    // be drawn. The words are read after PRP_ENDPRINT.
    GfPrintRequest request{PRP_STARTPRINT({}, "job")};
    request.dc = PRP_GETDC(request.job);
    EXPECT_EQ(SendMessage(window, GFM_PRINT, 0, to_lparam(&request)), 0);
    PRP_DRAWTEXT(request.job, "After", 1000, 1000, -1);
    PRP_ENDPRINT(request.job);
    EXPECT_EQ(printed_words(), "7 |Far |After |");
}

TEST_F(Printing, FailsWithoutAPrinterAndSurvivesBeingDestroyed)
{
    for (const GfNotification fatal : {GFN_PRINTSTART, GFN_PRINTPAGE, GFN_PRINTEND}) {
        open(report_source());
        // The window goes while GFM_PRINT is still running; the print has to notice, give -1 and
        // take its dialog down. Each turn opens a new window for this reason.
        host->on(fatal, [&] { DestroyWindow(host->window); });
        EXPECT_EQ(SendMessage(window, GFM_PRINT), -1);
        EXPECT_FALSE(ui().find("Print: PDF on FILE:"));
    }
    open(report_source());
    // Names a printer that does not exist; the entry is removed afterwards so that later prints do
    // not meet it.
    WriteProfileString("windows", "device", "Gone,none,LPT9:");
    EXPECT_EQ(SendMessage(window, GFM_PRINT), -1);
    WriteProfileString("windows", "device", std::nullopt);
}

} // namespace
} // namespace kv::test
