/*
 * Draws on small in-memory bitmaps and checks the pixels that come out, which pins shapes, raster
 * operations, clips, fonts and text placement to exact positions. Tests that use a Sheet draw on
 * it through the GDI calls, then read back its rows as text, the bounds of its ink, single pixels
 * or text measurements. Others go straight to a surface, a memory DC or a region. The sampler at
 * the end mainly writes a picture to look at and checks little of it.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "support/sandbox.h"

#include <functional>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
// A COLORREF keeps red in its low byte, so this is 0x0000FF, while the same colour in a surface's
// Pixel is 0xFFFF0000. Compare GetPixel with these constants and surface rows with white_pixel or
// black_pixel.
constexpr COLORREF red = RGB(255, 0, 0);

// A memory DC that starts white, so that whatever is drawn in another colour shows. It passes
// wherever an HDC is wanted, and a const Sheet can still be drawn on, since drawing changes the
// device and not this wrapper.
struct Sheet : MemoryDC {
    explicit Sheet(SIZE size)
        : MemoryDC({}, size)
    {
        // A fresh memory DC is black, which picture() would give as '#' throughout and inked() as
        // the whole sheet.
        fill_color(*this, RECT::at({}, size), white);
    }

    // Refers to the live pixels, so later drawing shows through it. A test that needs an earlier
    // state must copy the surface.
    const Surface& surface() const { return *bitmap_pixels(bitmap()); }

    // Rows of '.' for white, '#' for black and 'o' for any other colour, with blanks between them.
    std::string picture() const
    {
        // A 2 by 2 sheet with only its top left pixel black gives "#. ..", with no blank at either
        // end.
        std::string rows;
        for (int y = 0; y < surface().height(); ++y) {
            rows += y > 0 ? " " : "";
            for (Pixel pixel : std::span(surface().row(y), surface().width()))
                rows += pixel == white_pixel ? '.' : pixel == black_pixel ? '#' : 'o';
        }
        return rows;
    }

    // The smallest rectangle that holds each pixel that is not white. Its right and bottom lie one
    // past the last such pixel, and it is empty for a white sheet.
    RECT inked() const
    {
        // Starts empty, and an empty rectangle must add nothing to a union; if it counted as the
        // point 0,0, the bounds would stretch to the sheet's corner.
        RECT bounds;
        for (int y = 0; y < surface().height(); ++y) {
            for (int x = 0; x < surface().width(); ++x) {
                if (surface().row(y)[x] != white_pixel)
                    bounds = bounds.united(RECT::at({x, y}, {1, 1}));
            }
        }
        return bounds;
    }
};

TEST(Drawing, ShapesCoverExactPixels)
{
    // Colour 0 is black, so what the pen draws reads as '#' and what the red brush fills as 'o'.
    const auto pen = [](HDC dc, int style, int width) { SelectObject(dc, CreatePen(style, width, 0)); };
    // A line leaves out its end point, so LineTo 4,4 stops at 3,3. Rectangle takes its corners in
    // either order and leaves out the right and bottom edge: 4,3 to 0,0 covers four columns and
    // three rows. Without a pen it loses one more of each, which leaves 3 by 2. A pen 3 wide on
    // row 2 covers rows 1 to 3. In the last case x runs from 10 to 10 + 21 = 31 thousandths of an
    // inch, which must land on pixels 1 and 2.
    const std::pair<std::string_view, std::function<void(HDC)>> cases[] = {
        {"#.... .#... ..#.. ...#. .....", [](HDC dc) { LineTo(dc, 4, 4); }},
        {"..... .#### ..... ..... .....", [](HDC dc) { MoveTo(dc, 2000000000, 1), LineTo(dc, 0, 1); }},
        {"####. #oo#. ####. ..... .....", [](HDC dc) { Rectangle(dc, 4, 3, 0, 0); }},
        {".###. #ooo# #ooo# #ooo# .###.", [](HDC dc) { Ellipse(dc, 0, 0, 5, 5); }},
        {"ooo.. ooo.. ..... ..... .....", [&](HDC dc) { pen(dc, PS_NULL, 0), Rectangle(dc, 0, 0, 4, 3); }},
        {"##### ##### ##o## ##### #####", [&](HDC dc) { pen(dc, PS_INSIDEFRAME, 2), Rectangle(dc, 0, 0, 5, 5); }},
        {"###.. ..... ..... ..... .....", [&](HDC dc) { pen(dc, PS_DOT, 1), LineTo(dc, 9, 0); }},
        {"..... ##### ##### ##### .....", [&](HDC dc) { pen(dc, PS_SOLID, 3), MoveTo(dc, -5, 2), LineTo(dc, 9, 2); }},
        {"##### #oo#. #o#.. ##... #....", [](HDC dc) { Polygon(dc, std::vector<POINT>{{0, 0}, {4, 0}, {0, 4}}); }},
        {"oo.oo oo.oo ..... ..... .....",
            [](HDC dc) { ExcludeClipRect(dc, 2, 0, 3, 5), PatBlt(dc, 0, 0, 5, 2, PATCOPY); }},
        {"..... ..... .oo.. ..... .....",
            [](HDC dc) { SetMapMode(dc, MM_HIENGLISH), PatBlt(dc, 10, -21, 21, -10, PATCOPY); }},
    };
    for (const auto& [expected, draw] : cases) {
        // Each case gets a new sheet, because pens, clips and mapping modes stay in a DC and would
        // carry over into the next case.
        const Sheet sheet({5, 5});
        SelectObject(sheet, CreateSolidBrush(red));
        draw(sheet);
        EXPECT_EQ(sheet.picture(), expected);
    }
}

TEST(Drawing, InvertingTwiceRestoresEveryPixel)
{
    const Sheet sheet({60, 60});
    TextOut(sheet, 2, 20, "Smooth");
    // A copy and not a reference, which would follow the drawing below and make the comparison
    // meaningless.
    const Surface before = sheet.surface();
    SetROP2(sheet, R2_NOTXORPEN);
    SelectObject(sheet, CreatePen(PS_SOLID, 5, red));
    SelectObject(sheet, CreateHatchBrush(HS_DIAGCROSS, red));
    // Each of these operations undoes itself when repeated. The first pass must leave the sheet
    // changed, which shows that something was drawn, and the second must bring each pixel back.
    for (const bool restored : {false, true}) {
        Pie(sheet, 5, 5, 55, 50, 60, 30, 0, 0);
        RoundRect(sheet, 10, 10, 50, 40, 12, 12);
        DrawFocusRect(sheet, {1, 1, 58, 58});
        InvertRect(sheet, {20, 0, 30, 60});
        EXPECT_EQ(std::ranges::equal(sheet.surface().pixels(), before.pixels()), restored);
    }
}

TEST(Drawing, MonochromeBitmapsTakeTheColoursOfWhereTheyGo)
{
    // One bit for each pixel from the high end, with rows padded to two bytes: the top row is 0,1
    // and the bottom row 1,0.
    constexpr uint8_t bits[] = {0b0100'0000, 0, 0b1000'0000, 0};
    const Owned mask{CreateBitmap(2, 2, 1, 1, bits)};
    const OwnedDC mask_dc{CreateCompatibleDC({})};
    SelectObject(mask_dc, mask);

    const Sheet sheet({6, 4});
    SetTextColor(sheet, red);
    // Going to a colour sheet, a 0 bit takes the text colour, here red, and a 1 bit the background
    // colour, still white. The top row 0,1 doubled in size becomes "oo..".
    StretchBlt(sheet, 0, 0, 4, 4, mask_dc, 0, 0, 2, 2, SRCAND);
    // A negative width mirrors the copy: it fills columns 4 and 5, and the top row 0,1 arrives as
    // ".o".
    StretchBlt(sheet, 6, 0, -2, 2, mask_dc, 0, 0, 2, 2, SRCCOPY);
    FillRect(sheet, {4, 2, 6, 4}, CreatePatternBrush(mask));
    EXPECT_EQ(sheet.picture(), "oo...o oo..o. ..ooo. ..oo.o");

    SetBkColor(sheet, red);
    // Going the other way, a pixel of the source's background colour becomes white and any other
    // black. Column 1 of the sheet is red here and column 2 white, so the mask gets white on the
    // left and black on the right.
    BitBlt(mask_dc, 0, 0, 2, 2, sheet, 1, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask_dc, 0, 1), white);
    EXPECT_EQ(GetPixel(mask_dc, 1, 1), RGB(0, 0, 0));
}

TEST(Drawing, CopiesBetweenBitmapsKeepWithinTheClip)
{
    const Sheet source({3, 2});
    SetPixel(source, 0, 0, 0);
    SetPixel(source, 2, 1, 0);
    const Sheet sheet({5, 3});
    PatBlt(sheet, 0, 0, 5, 3, BLACKNESS);
    IntersectClipRect(sheet, 0, 0, 3, 3);
    // Would reach column 3, but the clip ends at column 2, so column 3 stays black.
    BitBlt(sheet, 1, 1, 3, 2, source, 0, 0, SRCCOPY);
    // Asks for source columns 2 and 3 and rows -1 and 0, of which only pixel 2,0 exists. It is
    // white and lands on 0,1; the other three pixels of the target keep what they had.
    BitBlt(sheet, 0, 0, 2, 2, source, 2, -1, SRCCOPY); // only the source's corner has pixels
    EXPECT_EQ(sheet.picture(), "##### .#.## #..##");
}

TEST(Drawing, AMemoryDCStartsBlackWhateverWentBefore)
{
    for (const SIZE size : {SIZE{4, 2}, SIZE{2, 5}, SIZE{6, 6}}) {
        // Destroyed at the end of each pass, so its white pixels are gone from use before the DC
        // below is made and must not turn up in it.
        const Sheet earlier(size); // white
        (void)earlier;
    }
    const MemoryDC later({}, {3, 3});
    const Surface& pixels = *bitmap_pixels(later.bitmap());
    EXPECT_EQ(pixels.size(), (SIZE{3, 3}));
    EXPECT_THAT(pixels.pixels(), testing::Each(black_pixel));
}

// A surface is written in runs and copies of runs; sizes on both sides of a run, grown past the memory
// it holds and shrunk back within it, must each come out whole and all of one colour.
TEST(Drawing, ASurfaceTakesEachSizeWholeAndACopyIsItsOwn)
{
    Surface surface({1, 1}, white_pixel);
    Pixel fill = white_pixel;
    for (const SIZE size : {SIZE{1025, 1}, SIZE{3, 1000}, SIZE{7, 3}, SIZE{0, 4}, SIZE{2049, 2}}) {
        // Flips the colour and leaves the top byte alone, so each size is filled with the opposite
        // of the last and leftover pixels would show. After five sizes the fill is black.
        fill ^= 0x00FFFFFF;
        surface.reset(size, fill);
        EXPECT_EQ(surface.size(), size);
        // Asserted before the colours are compared, because Each also passes on an empty range.
        ASSERT_EQ(surface.pixels().size(), static_cast<size_t>(size.cx) * size.cy);
        EXPECT_THAT(surface.pixels(), testing::Each(fill)) << size.cx << "x" << size.cy;
    }

    Surface copy = surface;
    copy.fill({0, 0, 1, 1}, white_pixel);
    EXPECT_EQ(*surface.row(0), fill);
    EXPECT_EQ(*copy.row(0), white_pixel);
    // The surface has two rows, so row(2) is only the end of row 1 and is never read.
    EXPECT_TRUE(std::equal(copy.row(1), copy.row(2), surface.row(1)));

    const Surface moved = std::move(copy);
    EXPECT_EQ(moved.size(), surface.size());
    EXPECT_EQ(copy.size(), (SIZE{})); // what a move leaves is an empty surface
    EXPECT_TRUE(copy.pixels().empty());
}

TEST(Drawing, ScrollingKeepsWithinTheClipAndReportsWhatIsLeft)
{
    const Sheet sheet({3, 4});
    // Marks 0,0, 1,1 and 2,2, so the sheet reads "#.. .#. ..# ...".
    LineTo(sheet, 3, 3);
    const RECT clip{0, 0, 2, 4};
    RECT uncovered;
    // Only columns 0 and 1 move down by a row; the '#' in column 2 stays in row 2. The strip left
    // at the top is reported but not repainted, which is why row 0 still reads "#..".
    ScrollDC(sheet, 0, 1, nullptr, &clip, {}, &uncovered);
    EXPECT_EQ(sheet.picture(), "#.. #.. .## ...");
    EXPECT_EQ(uncovered, (RECT{0, 0, 2, 1}));
}

TEST(Drawing, FillModeDecidesTheMiddleOfAStar)
{
    // The edges of this five-pointed star pass round its centre twice. WINDING counts any number
    // of turns but zero as inside, ALTERNATE only an odd number.
    constexpr POINT star[] = {{50, 0}, {80, 90}, {0, 35}, {100, 35}, {20, 90}};
    EXPECT_TRUE(PtInRegion(CreatePolygonRgn(star, WINDING), 50, 50));
    EXPECT_FALSE(PtInRegion(CreatePolygonRgn(star, ALTERNATE), 50, 50));
}

TEST(Drawing, SavedStateOutlivesDeletedObjectsAndStaleHandlesFail)
{
    const Sheet sheet({1, 1});
    const HBRUSH brush = CreateSolidBrush(red);
    SelectObject(sheet, brush);
    {
        // When the scope ends, this brings back both the clip, which was emptied, and the brush,
        // whose handle was deleted meanwhile.
        const SavedDC saved(sheet);
        IntersectClipRect(sheet, {});
        DeleteObject(brush);
    }
    PatBlt(sheet, 0, 0, 1, 1, PATCOPY);
    EXPECT_EQ(GetPixel(sheet, 0, 0), red);
    // The DC can go on painting with the brush, but its handle no longer selects anything.
    EXPECT_FALSE(SelectObject(sheet, brush));
    EXPECT_FALSE(TextOut(HDC{999}, 0, 0, "x"));
}

TEST(Fonts, MetricsAreFixed)
{
    const Sheet sheet({1, 1});
    EXPECT_EQ(GetTextMetrics(sheet).tmHeight, 16);
    EXPECT_EQ(GetTextMetrics(sheet).tmAveCharWidth, 8);
    SelectObject(sheet, GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_EQ(GetTextExtent(sheet, "iW"), (SIZE{16, 16}));
    // The tab moves on to the next stop, at 8 characters of 8 pixels, and the "b" adds 8 more: 64
    // + 8 = 72.
    EXPECT_EQ(GetTabbedTextExtent(sheet, "a\tb").cx, 72);

    // A negative height sets the size of the letters without the leading above them, a positive
    // one that of the whole cell, as the 20 below. At 100, W is 94 wide and i 22.
    SelectObject(sheet, CreateFontIndirect({.lfHeight = -100, .lfFaceName = "Helvetica"}));
    EXPECT_EQ(GetTextExtent(sheet, "Wi").cx, 94 + 22);
    SelectObject(sheet, CreateFontIndirect({.lfHeight = 20, .lfPitchAndFamily = FIXED_PITCH, .lfFaceName = "Unknown"}));
    EXPECT_EQ(GetTextFace(sheet), "Courier New");
    EXPECT_EQ(GetTextMetrics(sheet).tmHeight, 20);
}

TEST(Fonts, DrawTextMeasuresWrappedLines)
{
    const Sheet sheet({1, 1});
    SelectObject(sheet, GetStockObject(SYSTEM_FIXED_FONT));
    // Sizes are in characters of 8 by 16 pixels, and the rectangle is 8 characters wide. "one two"
    // fits and "three" wraps, giving 7 by 2. A word of 13 letters is not broken but widens the
    // result. A single '&' marks a letter and takes no room, while "&&" counts as one character.
    const std::tuple<std::string_view, unsigned, SIZE> cases[] = {
        {"one two three", DT_WORDBREAK, {7, 2}},
        {"a extraordinary b", DT_WORDBREAK, {13, 3}},
        {"a\r\n\r\nb\nc", 0, {1, 4}},
        {"&a&&b", DT_SINGLELINE, {3, 1}},
        {"&a&&b", DT_NOPREFIX, {5, 1}},
    };
    for (const auto& [text, format, cells] : cases) {
        RECT rect{0, 0, 64, 0};
        DrawText(sheet, text, rect, format | DT_CALCRECT);
        EXPECT_EQ(rect.size(), (SIZE{cells.cx * 8, cells.cy * 16})) << text;
    }
}

TEST(Fonts, AlignmentAndRotationPlaceTheCell)
{
    // "Tog" is 3 * 8 = 24 wide and 16 high, and the expected cells follow from the point 50,50.
    // Centred, it starts at 50 - 12 = 38; on the baseline, its top is 13 higher, at 37. Angles are
    // tenths of a degree anticlockwise, so 900 runs upwards and the cell becomes 16 wide and 24
    // high.
    const std::tuple<int, unsigned, RECT> cases[] = {
        {0, TA_LEFT | TA_TOP, {50, 50, 74, 66}},
        {0, TA_CENTER | TA_BASELINE, {38, 37, 62, 53}},
        {0, TA_RIGHT | TA_BOTTOM, {26, 34, 50, 50}},
        {900, TA_LEFT | TA_TOP, {50, 26, 66, 50}},
        {2700, TA_LEFT | TA_TOP, {34, 50, 50, 74}},
    };
    for (const auto& [escapement, align, cell] : cases) {
        const Sheet sheet({100, 100});
        SelectObject(sheet, CreateFontIndirect({.lfHeight = 16, .lfEscapement = escapement, .lfFaceName = "Fixedsys"}));
        SetTextAlign(sheet, align);
        TextOut(sheet, 50, 50, "Tog");
        EXPECT_FALSE(sheet.inked().empty());
        // On a white background only the letters count as ink. With a red one, the second drawing
        // fills the whole cell, so the bounds become those of the cell.
        SetBkColor(sheet, red);
        TextOut(sheet, 50, 50, "Tog");
        EXPECT_EQ(sheet.inked(), cell) << escapement << ' ' << align;
    }
}

TEST(Drawing, SamplerShowsEveryStyle)
{
    const Sheet sheet({520, 250});
    for (int style = 0; style <= HS_DIAGCROSS; ++style) {
        // The remainder keeps the pen style below PS_NULL, so the last hatch comes round to the
        // solid pen again.
        SelectObject(sheet, CreatePen(style % PS_NULL, 1, 0));
        SelectObject(sheet, CreateHatchBrush(style, red));
        RoundRect(sheet, 10 + style * 70, 10, 70 + style * 70, 60, style * 10, style * 10);
    }
    Pie(sheet, 430, 5, 510, 70, 510, 10, 510, 60);
    for (int icon = IDI_APPLICATION; icon <= IDI_ASTERISK; ++icon)
        EXPECT_TRUE(DrawIcon(sheet, 10 + (icon - IDI_APPLICATION) * 40, 70, LoadIcon({}, icon)));
    int y = 110;
    for (const LOGFONT& font : std::vector<LOGFONT>{{.lfFaceName = "System"}, {.lfHeight = -11, .lfFaceName = "Helv"},
             {.lfHeight = -13, .lfUnderline = true, .lfFaceName = "Arial"}, {.lfHeight = -13, .lfFaceName = "Courier"},
             {.lfItalic = true, .lfStrikeOut = true, .lfFaceName = "Tms Rmn"}, {.lfFaceName = "Wingdings"},
             {.lfEscapement = 150, .lfFaceName = "Arial"}}) {
        SelectObject(sheet, CreateFontIndirect(font));
        // The rotated font has an escapement of 150 and so starts at 210, to the right of the
        // lines above it.
        TextOut(sheet, font.lfEscapement + 60, y, "\xF2\xFC The quick brown fox jumps \xC9\x80");
        y += 20;
    }
    write_file(screenshot_path("drawing_sampler.png"), encode_png(sheet.surface()));
}

} // namespace
} // namespace kv::test
