// What a Gridform looks like.
#include "gf/definition/language.h"
#include "gf/window/drawing.h"
#include "gf/window/layout.h"
#include "gf/window/sample_forms.h"
#include "gf/window/units.h"
#include "platform/gdi/picture.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"
#include "support/sandbox.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Builds Gridforms from source text, shows them in a window and judges them by rendered pixels and
// by the answers to describe. Apart from the unit conversions, which need no window, the tests
// share one path: compose the source, open a GridformHost of a fixed size, act on it through
// modify, messages or clicks, then read single pixels, search an area with has_ink or measure it
// with inked_height. Many expected numbers follow from the window's size and the sample form's
// bands, so a change to either shifts them.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

// Colors are compared exactly, so paper has to be the color under the object: white for plain
// rows, another value where a band or stripe is colored. A border or a neighbor's text inside the
// area counts as ink too.
bool has_ink(GridformHost& host, const RECT& area, COLORREF paper = white)
{
    return std::ranges::any_of(host.pixels(area), [&](COLORREF color) { return color != paper; });
}

TEST(GridformUnits, ConvertBothWays)
{
    struct Case {
        // A zoom of 0 is expected to convert unscaled, like 100, while 50 halves the pixels.
        GfUnits units;
        int16_t zoom;
        // The way there is measured vertically and the way back horizontally, and back starts from
        // the rounded pixels, so it need not equal measure.
        int64_t measure, pixels, back;
    };
    // Half a unit is added before a division that drops the fraction: 6 gives 0.576 and so 1, 5
    // gives 0.48 and so 0, but -1000 gives -95.5 and so -95. The last case starts above the 32-bit
    // signed range, so the arithmetic has to be 64 bits wide.
    for (const Case& c :
        {Case{GfUnits::Inches, 0, 1000, 96, 1000}, {GfUnits::Inches, 0, 6, 1, 10}, {GfUnits::Inches, 0, 5, 0, 0},
            {GfUnits::Inches, 0, -1000, -95, -989}, {GfUnits::Centimetres, 0, 1270, 48, 1270},
            {GfUnits::Characters, 0, 64, 16, 65}, {GfUnits::Pixels, 50, 100, 50, 100},
            {GfUnits::Centimetres, 0, 2'540'000'000, 96'000'000, 2'540'000'000}}) {
        GfInstance instance;
        instance.units = c.units;
        instance.zoom = c.zoom;
        EXPECT_EQ(gf_units_to_pixels_y(instance, c.measure), c.pixels);
        EXPECT_EQ(gf_pixels_to_units_x(instance, c.pixels), c.back);
    }
}

TEST(GridformPainting, FreeformShowsEveryPlainObjectAndBorder)
{
    // The bitmap is written before the host opens, because the form names it by path. Its 4 by 4
    // picture is shown at 32 by 32, so one letter of the art covers 8 by 8 pixels.
    const std::string logo = scratch_path("logo.bmp");
    write_file(logo, encode_bmp(*decode_art("\nRRBB\nRRBB\nYYgg\nYYgg\n")));
    std::string source =
        R"(release 3; gridform(units=1 color=12632256) header(height=44 color="8388608") detail(height=330) )"
        + staff_table(2) + R"(text(band=header text="Staff record" color="16777215" x="56" y="8" width="300" height="28"
        font.face="Arial" font.height="-16" font.weight="700") )"
        + fmt::format(R"(bitmap(band=header name=logo filename="{}" x="12" y="6" width="32" height="32"))", logo);
    // The position in this list is the border's number, which also names the columns b0 to b6.
    const char* borders[] = {"None", "Shadow", "Box", "Resize", "Underline", "Lowered", "Raised"};
    for (int border = 0; border < 7; ++border) {
        source += fmt::format(R"(text(band=detail text="&{}:" color="0" alignment="1" {}))", borders[border],
            placed(10, 16 + border * 34, 80));
        source += fmt::format(
            R"(column(band=detail id={} name=b{} border="{}" color="0" background.mode="0" background.color="16777215" {}))",
            border % 4 + 1, border, border, placed(104, 16 + border * 34, 150));
    }
    // Eight boxes, 60 apart, start at 20, so the last one ends at 490, inside the width of 520.
    // The pen styles repeat after five.
    for (int hatch = 0; hatch < 8; ++hatch) {
        source +=
            fmt::format(R"(rectangle(band=detail name=h{0} x="{1}" y="270" width="50" height="40" brush.hatch="{0}"
            brush.color="255" pen.style="{2}" pen.width="0" pen.color="0" background.mode="1" background.color="0"))",
                hatch, 20 + hatch * 60, hatch % 5);
    }
    // The raw strings use the delimiter x because the format and some expressions contain a
    // parenthesis followed by a quote, which would end a plain one. The first row's pay of 1000.50
    // times -12 is -12006, which exercises the bracketed section of the format.
    source +=
        R"x(oval(band=detail name=dot x="300" y="16" width="90" height="60" brush.hatch="6" brush.color="65535" pen.width="2" pen.color="0")
        roundrectangle(band=detail name=card x="410" y="16" width="90" height="60" ellipsewidth="24" ellipseheight="24" brush.hatch="6" brush.color="16777215" pen.width="1" pen.color="8388608")
        line(band=detail name=rule x1="300" y1="96" x2="500" y2="96" pen.width="3" pen.color="255")
        compute(band=detail expression="pay * -12" format="$#,##0;[RED]($#,##0)" color="0" border="5" alignment="1" )x"
        + placed(300, 112, 200) + ")"
        + R"(text(band=detail text="A longer remark wraps as soon as its box is tall enough for it." color="0" border="2" )"
        + placed(300, 146, 160, 60) + ")" + R"(text(band=detail text="Confidential" color="128" font.escapement="900" )"
        + placed(480, 146, 20, 90) + ")";
    GridformHost host(source, {520, 380});
    host.screenshot("gridform_freeform");

    // Offsets count from the object's top left corner. Borders lie outside the object's rectangle,
    // hence the negative offsets and those beyond its 150 by 16 pixels.
    const auto outside = [&](const char* name, int dx, int dy) {
        return host.pixel(host.rect_of(name).origin() + POINT{dx, dy});
    };
    EXPECT_EQ(outside("b0", -1, 5), RGB(192, 192, 192));
    // The shadow falls to the lower right: this point is three pixels past the right edge and
    // three below the bottom.
    EXPECT_EQ(outside("b1", 153, 19), black);
    EXPECT_EQ(outside("b2", -1, 5), black);
    EXPECT_EQ(outside("b4", 5, 17), black);
    EXPECT_EQ(outside("b5", -2, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(outside("b6", -1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Four pixels in from the corner is still within the first letter of the art, an R.
    EXPECT_EQ(outside("logo", 4, 4), red);
    EXPECT_EQ(outside("rule", 50, 0), red);
    EXPECT_EQ(host.pixel(host.center_of("dot")), RGB(255, 255, 0));
    EXPECT_EQ(host.pixel(host.center_of("h6")), red);
    // Hatch 7 leaves the inside unpainted, so the form's grey shows through. Shrinking the area by
    // two keeps the outline out of it.
    EXPECT_FALSE(has_ink(host, host.rect_of("h7").inflated(-2, -2), RGB(192, 192, 192)));
}

TEST(GridformPainting, TabularShowsSelectionIndicatorAndRowExpressions)
{
    // The text before the tab is the plain value and the text after it the expression worked out
    // for the row. 15790320 is RGB(240, 240, 240), given here to even ids.
    GridformHost host(staff_list(30, "", "color=\"16777215\tif(mod(id, 2) = 0, 15790320, 16777215)\""), {450, 255});
    host.send(GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_hand, MAKELONG(2, 4));
    // Row 3 is selected, while row 1 stays current and carries the indicator.
    host.send(GFM_SELECT_ROW, 1, 3);
    // An opaque background follows the rows' stripes, and gives way to the selection.
    EXPECT_EQ(host.modify("name.background.mode='0' name.background.color='16777215\tif(mod(id, 2) = 0, 15790320, "
                          "16777215)' region.visible='1\tif(id = 5, 0, 1)'"),
        "");
    host.screenshot("gridform_tabular");

    // x = 70 lies in the gap between the id column, which ends at 60, and the name column, which
    // starts at 80, so this is the band's own color.
    EXPECT_EQ(host.pixel({70, host.center_of("id", 2).y}), RGB(240, 240, 240));
    // 70 right of the center is x = 225, past the end of the short name but still inside the
    // column, so this reads the column's background and not a letter.
    EXPECT_EQ(host.pixel(host.center_of("name", 2) + POINT{70, 0}), RGB(240, 240, 240));
    EXPECT_EQ(host.pixel(host.center_of("name", 3) + POINT{70, 0}), GetSysColor(COLOR_HIGHLIGHT));
    // Row 5 has an odd id and so a white stripe, which lets the default paper serve.
    EXPECT_FALSE(has_ink(host, host.rect_of("region", 5)));
    // Row 1 spans y 30 to 50. The check repeated after the click shows that the id's digit does
    // not reach this area, so the ink here is the indicator.
    EXPECT_TRUE(has_ink(host, {2, 35, 24, 46}));
    // Between header and footer 255 - 30 - 20 = 205 pixels remain: ten rows of 20, with 5 left
    // over.
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "10"); // only whole rows

    // The click makes row 7 current, and the indicator has to be wiped from row 1 as well as move.
    host.ui.click(host.control, host.center_of("name", 7));
    EXPECT_FALSE(has_ink(host, {2, 35, 24, 46}));
}

TEST(GridformPainting, PasswordsAndSparseRepeatsAreNotShown)
{
    // The sample's regions change after four rows, so East is printed in row 1 and left blank
    // until North starts in row 5.
    GridformHost host(staff_list(8, R"(sparse(names="region") )"));
    EXPECT_TRUE(has_ink(host, host.rect_of("region", 1)));
    EXPECT_FALSE(has_ink(host, host.rect_of("region", 2)));
    EXPECT_TRUE(has_ink(host, host.rect_of("region", 5)));

    // Two names of nine letters look alike only when masked.
    EXPECT_NE(host.pixels(host.rect_of("name", 1)), host.pixels(host.rect_of("name", 3)));
    EXPECT_EQ(host.modify("name.edit.password=yes"), "");
    EXPECT_EQ(host.pixels(host.rect_of("name", 1)), host.pixels(host.rect_of("name", 3)));
}

TEST(GridformPainting, GroupsRepeatTheirHeadersOnEveryPage)
{
    // With its header of 24, four rows of 20 and a trailer of 26, a full region takes 130 pixels.
    GridformHost host(
        staff_list(14, R"(group(level=1 header.height=24 trailer.height=26 by=("region") header.color="15790320") )")
            + R"(compute(band=header.1 name=title expression="region + ' region'" color="8388608" font.weight="700" )"
            + placed(10, 5, 200) + ")"
            + R"(line(band=trailer.1 x1="330" y1="1" x2="420" y2="1" pen.width="1" pen.color="0"))"
            + R"x(compute(band=trailer.1 name=part expression="sum(pay for group 1)" format="$#,##0.00" alignment="1" color="0" )x"
            + placed(330, 4, 90) + ")"
            + R"x(compute(band=summary name=total expression="sum(pay for all)" format="$#,##0.00" alignment="1" color="0" border="2" font.weight="700" )x"
            + placed(330, 4, 90) + ")",
        {450, 380});
    host.screenshot("gridform_groups");
    // 330 pixels hold two sections of 130, and a header with two rows.
    EXPECT_EQ(gf_row_place(*host.instance, 4).y, 154);
    // Two sections take 260 pixels, and the third region's header with two rows brings that to
    // 324. A further row would pass 330.
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "10");
    // Row places count from 0, so this is row 11. It starts page two below a repeated header, and
    // y runs on by the full page height of 330, not by the 324 in use.
    EXPECT_EQ(gf_row_place(*host.instance, 10).y, 330 + 24);

    host.send(WM_VSCROLL, SB_LINEDOWN);
    host.screenshot("gridform_groups_last_page");
    EXPECT_EQ(host.describe("gridform.firstrowonpage"), "11");
    // The repeated header is painted in 15790320, so that grey is the paper here.
    EXPECT_TRUE(has_ink(host, host.rect_of("title", 11), RGB(240, 240, 240)));
    EXPECT_TRUE(has_ink(host, host.rect_of("total", 14)));
}

TEST(GridformPainting, GroupsStartPagesAndRestartTheirNumbers)
{
    // 120 - 30 - 20 leaves 70 pixels, enough for the group header and two rows, so a region of
    // four fills two pages.
    GridformHost host(
        staff_list(
            12, R"(group(level=1 header.height=20 trailer.height=0 by=("region") newpage=yes resetpagecount=yes) )"),
        {450, 120});
    std::string pages;
    for (int row = 0; row < 8; ++row)
        pages += fmt::format("{}/{} ", gf_row_place(*host.instance, row).page, gf_row_place(*host.instance, row).sheet);
    // The first number restarts with the region, while the second keeps counting through the whole
    // form.
    EXPECT_EQ(pages, "1/1 1/1 2/2 2/2 1/3 1/3 2/4 2/4 ");
}

TEST(GridformPainting, RowsAcrossShareALine)
{
    std::string source =
        R"(release 3; gridform(units=1 color=16777215 rows_per_detail=3) header(height=6) detail(height=52) )"
        + staff_table(8);
    for (int across = 0; across < 3; ++across) {
        // The object's row_in_detail says which of the line's three rows it shows, and the suffix
        // of its name matches it.
        source += fmt::format(
            R"(column(band=detail id=2 name=name_{0} row_in_detail={0} color="0" border="2" font.weight="700" {1})
            column(band=detail id=4 name=pay_{0} row_in_detail={0} color="0" border="2" alignment="1" format="$#,##0.00" {2}))",
            across + 1, placed(10 + across * 150, 4, 130), placed(10 + across * 150, 21, 130));
    }
    GridformHost host(source, {460, 170});
    host.screenshot("gridform_n_up");
    // Indexes 0 to 2 share the first line, and index 3 opens the next, one detail height of 52
    // lower.
    EXPECT_EQ(gf_row_place(*host.instance, 2).y, 0);
    EXPECT_EQ(gf_row_place(*host.instance, 3).y, 52);
    // The row given to the host is the first one of a line. The line from row 7 holds rows 7 and
    // 8, so its third place is empty and must show no border either, hence the widened area.
    EXPECT_FALSE(has_ink(host, host.rect_of("name_3", 7).inflated(2, 2)));

    LRESULT clicked = 0;
    // The clicked row is asked for while the notification is being handled, and kept for the check
    // after the click.
    host.on(GFN_LBUTTONCLK, [&] { clicked = SendMessage(host.control, GFM_GET_CLICKED_ROW); });
    // The second object on the line that starts at row 4 belongs to row 5.
    host.ui.click(host.control, host.center_of("name_2", 4));
    EXPECT_EQ(clicked, 5);
}

TEST(GridformPainting, RowsGrowWithTheirText)
{
    GridformHost host(staff_list(12, "", "height.autosize=yes"), {450, 200});
    // Names of nine letters or so do not fit in 40 pixels, so they wrap and their rows must grow.
    // The detail band has autosize as well.
    EXPECT_EQ(host.modify("name.width='40' name.height.autosize=yes"), "");
    const GfPixels tall = gf_row_place(*host.instance, 0).height;
    EXPECT_GT(tall, 30);
    // The next row starts where the grown one ends, so places are summed from real heights and not
    // from the declared 20.
    EXPECT_EQ(gf_row_place(*host.instance, 1).y, tall);

    host.send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(host.rect_of("id", 2).top, 33);
    host.send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "12");
    // The footer of 20 starts at 180 in a window of 200, so the last name must end there, give or
    // take a pixel, and not run on beneath it.
    EXPECT_LE(host.rect_of("name", 12).bottom, 181);
}

TEST(GridformPainting, ModifyActsOnALiveWindow)
{
    GridformHost host(staff_list(30), {450, 255});
    EXPECT_EQ(
        host.modify(
            R"(create rectangle(band=foreground name=mark x="100" y="100" width="20" height="20" brush.hatch="6" brush.color="255"))"),
        "");
    EXPECT_EQ(host.pixel({110, 110}), red);
    EXPECT_EQ(host.modify("mark.x='200'"), "");
    EXPECT_EQ(host.pixel({210, 110}), red);
    // Moving an object has to repaint the place it left as well as the new one.
    EXPECT_NE(host.pixel({110, 110}), red);
    EXPECT_EQ(host.modify("destroy mark destroy name"), "");
    EXPECT_NE(host.pixel({210, 110}), red);
    // This is the name column's width, 80 to 230, from just below the header. Nothing else stands
    // there once the column is destroyed.
    EXPECT_FALSE(has_ink(host, {80, 40, 230, 200}));

    EXPECT_EQ(host.modify("gridform.detail.height=40"), "");
    // The same 205 pixels hold five rows of 40.
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "5");
    EXPECT_EQ(host.modify("gridform.zoom=50"), "");
    // The pay column is 90 wide at full size.
    EXPECT_EQ(host.rect_of("pay").width(), 45);
    EXPECT_EQ(host.modify("gridform.zoom=100 gridform.verticalscrollposition=120"), "");
    // 120 pixels are three rows of 40, so row 4 is on top, and the maximum of 1000 is 25 such
    // rows. Several properties in one describe come back one to a line.
    EXPECT_EQ(host.describe("gridform.firstrowonpage gridform.verticalscrollposition gridform.verticalscrollmaximum"),
        "4\n120\n1000");
    EXPECT_EQ(host.describe("evaluate('region + string(id)', 5)"), "North5");
}

// The height of what is drawn in the area, in rows of pixels that are not paper.
int inked_height(GridformHost& host, const RECT& area, COLORREF paper = white)
{
    // The pixels come line by line from the top, so y * width + x finds a point.
    const std::vector<COLORREF> shown = host.pixels(area);
    int first = -1, last = -1;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (shown[static_cast<std::size_t>(y * area.width() + x)] == paper)
                continue;
            // The first inked line is kept and the last one moves on, so blank lines between them
            // count toward the height.
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// A check box grows and shrinks with the rest of the print preview, and with the screen's zoom.
TEST(GridformPainting, CheckBoxesFollowTheZoom)
{
    const std::string source = R"(release 3; gridform(units=1 color=16777215) detail(height=60)
        table(column=(type=char(1) name=active dbname="active")) data("Y", "N")
        column(band=detail id=1 name=active color="0" background.mode="1" checkbox.text="" checkbox.on="Y" checkbox.off="N"
        checkbox.3d=yes )"
        + placed(10, 4, 60, 50) + ")";
    // A new host for either mode keeps the preview setting of one round out of the other.
    for (const bool preview : {false, true}) {
        GridformHost host(source, {500, 400});
        const std::string zoom = preview ? "gridform.print.preview=yes gridform.print.preview.zoom=" : "gridform.zoom=";
        int at_full = 0;
        // 100 has to come first, since its height is the measure for the others.
        for (const int percent : {100, 200, 30}) {
            EXPECT_EQ(host.modify(zoom + std::to_string(percent)), "");
            // The cell is asked for again after the zoom, because it moves and changes size with
            // it.
            RECT cell = host.rect_of("active");
            const int height = inked_height(host, cell);
            if (percent == 100) {
                at_full = height;
                // Without this, a box that is not drawn at all would pass: 0 is near 0 at any
                // zoom.
                EXPECT_GT(at_full, 8);
                continue;
            }
            host.screenshot(fmt::format("checkbox_zoom_{}_{}", preview ? "preview" : "screen", percent));
            EXPECT_NEAR(height, at_full * percent / 100, 2) << percent << (preview ? "% in print preview" : "%");
        }
    }
}

// A column that gives no font of its own takes the default font, and that shrinks with the zoom as the rows do.
TEST(GridformPainting, DefaultFontFollowsTheZoom)
{
    // The attributes are spelled out instead of using placed, which would set a font. The letters
    // reach both above and below the line, so the inked height spans the font well.
    const std::string source = R"(release 3; gridform(units=1 color=16777215) detail(height=60)
        table(column=(type=char(20) name=name dbname="name")) data("Hyjklg", "Pqbdfh")
        column(band=detail id=1 name=name color="0" background.mode="1" x="10" y="4" width="200" height="50"))";
    for (const bool preview : {false, true}) {
        GridformHost host(source, {500, 400});
        const std::string zoom = preview ? "gridform.print.preview=yes gridform.print.preview.zoom=" : "gridform.zoom=";
        int at_full = 0;
        for (const int percent : {100, 50, 200}) {
            EXPECT_EQ(host.modify(zoom + std::to_string(percent)), "");
            const int height = inked_height(host, host.rect_of("name"));
            if (percent == 100) {
                at_full = height;
                EXPECT_GT(at_full, 8);
                continue;
            }
            host.screenshot(fmt::format("default_font_zoom_{}_{}", preview ? "preview" : "screen", percent));
            EXPECT_NEAR(height, at_full * percent / 100, 2) << percent << (preview ? "% in print preview" : "%");
        }
    }
}

} // namespace
} // namespace kv::test
