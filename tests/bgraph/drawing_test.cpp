// What a graph looks like on the screen and on paper, and what a click on it finds.
#include "bgraph/render/picture.h"
#include "graph_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "support/printed_file.h"
#include "support/sandbox.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>
#include <regex>
#include <set>

namespace kv::test {
namespace {

using enum BgrGraphType;

// The automatic colours of the first series, and of the first slices.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
// Stands for a missing value in the data given to make_graph.
constexpr auto null = std::nullopt;

// In the order of the enumeration, because the type's number is the index. The names serve as
// graph titles too, which the printing test then looks for on the page, so a new type needs its
// name at the matching place.
constexpr const char* type_names[bgr_graph_type_count] = {"Area", "Bar", "3D Bar", "Solid Bar", "Stacked Bar",
    "Stacked Solid Bar", "Column", "3D Column", "Solid Column", "Stacked Column", "Stacked Solid Column", "Line", "Pie",
    "Scatter", "3D Pie", "3D Area", "3D Line"};

// Draws into a memory bitmap and hands back its pixels. The click tests also call it just for its
// effect, since drawing gives the graph the layout in which clicks are looked up.
Surface picture_of(const BgrGraphPtr& graph, SIZE size = graph_size)
{
    const MemoryDC dc({}, size);
    EXPECT_EQ(BGR_SHOWGRAPH(graph.get(), dc, 0, 0, size.cx, size.cy), bgr_done);
    return *bitmap_pixels(dc.bitmap());
}

// Finds exact matches only, so pixels blended at the edge of a shape or a letter are not counted.
// The points come row by row from the top.
std::vector<POINT> points_in(const Surface& picture, COLORREF color)
{
    std::vector<POINT> points;
    const Pixel wanted = to_pixel(color);
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* row = picture.row(y);
        for (int x = 0, width = picture.width(); x < width; ++x) {
            if (row[x] == wanted)
                points.push_back({x, y});
        }
    }
    return points;
}

// Each point counts as a square of one pixel, so right and bottom lie just past the last one:
// points at 3,4 and 7,9 give a box from 3,4 to 8,10, five wide and six high. A colour that does
// not occur leaves the box empty.
RECT bounds_of(const Surface& picture, COLORREF color)
{
    RECT bounds;
    for (const POINT point : points_in(picture, color))
        bounds = bounds.united(RECT::at(point, {1, 1}));
    return bounds;
}

// What a click found, with series and item counted from 1 and 0 where the kind has none, as for a
// category, which has an item but no series.
struct Click {
    BgrObjectKind kind = BgrObjectKind::none;
    int series = 0;
    int item = 0;

    // Gives equality as well, for counting matches, and the order that std::set needs.
    auto operator<=>(const Click&) const = default;
};

// The point is measured from the graph's own top left corner, not the window's. What is found
// depends on the last drawing, so a graph should be drawn before it is clicked.
Click click(const BgrGraphPtr& graph, POINT point)
{
    Click found;
    BGR_GETCLICKEDOBJECT(graph.get(), point, found.kind, found.series, found.item);
    return found;
}

// Takes the graph over and hands it back, so that calls can be nested. Labelling a second time
// just replaces the title, as the special examples do.
BgrGraphPtr labelled(BgrGraphPtr graph, std::string_view title)
{
    BGR_SETTITLE(graph.get(), title);
    BGR_SETAXISLABEL(graph.get(), BgrAxisKind::series, "Kind");
    BGR_SETAXISLABEL(graph.get(), BgrAxisKind::category, "Month");
    BGR_SETAXISLABEL(graph.get(), BgrAxisKind::value, "Units");
    return graph;
}

BgrGraphPtr plain_example(int type)
{
    auto graph = labelled(make_graph(static_cast<BgrGraphType>(type)), type_names[type]);
    BGR_CREATETESTDATA(graph.get());
    return graph;
}

// With nulls, negative values, gridlines and, where the type allows one, an overlay.
BgrGraphPtr awkward_example(int type, BgrScaleType scale = BgrScaleType::linear)
{
    // The nulls fall in the first and third series, at different categories, and the negative
    // values in the first two. On a logarithmic scale the negative ones have no place at all,
    // which is part of what makes this data awkward.
    auto graph = labelled(make_graph(static_cast<BgrGraphType>(type),
                              {{20, 35, null, 15, -10}, {45, -25, 30, 50, 8}, {60, 70, 55, null, 80}}),
        type_names[type]);
    // Called for each type alike and the answer is ignored, because some types refuse an overlay.
    BGR_SETSERIESOVERLAY(graph.get(), 3, true);
    BGR_SETAXISSCALETYPE(graph.get(), BgrAxisKind::value, scale);
    BGR_SETAXISMAJORGRIDLINE(graph.get(), BgrAxisKind::value, BgrLineStyle::dot);
    return graph;
}

// Reads the attributes, changes the angle and writes them back, so that font, colour and format
// stay as they were. The angle is in tenths of a degree, 450 being 45 degrees.
void turn_texts(const BgrGraphPtr& graph, BgrTextCode code, int escapement)
{
    BgrDisplayAttributes attributes;
    BGR_GETDISPLAYATTRIBUTES(graph.get(), code, attributes);
    attributes.font.lfEscapement = escapement;
    BGR_SETDISPLAYATTRIBUTES(graph.get(), code, attributes);
}

std::vector<BgrGraphPtr> special_examples()
{
    std::vector<BgrGraphPtr> graphs;
    graphs.push_back(labelled(awkward_example(static_cast<int>(column), BgrScaleType::log_10), "Log axis, overlay"));
    BGR_SETAXISMINORDIVS(graphs.back().get(), BgrAxisKind::value, 1);
    BGR_SETAXISMINORTIC(graphs.back().get(), BgrAxisKind::value, BgrTick::outside);
    BGR_SETSERIESFILL(graphs.back().get(), 1, 4);
    graphs.push_back(labelled(plain_example(static_cast<int>(line)), "Turned texts"));
    turn_texts(graphs.back(), BgrTextCode::category_axis, 450);
    BGR_SETLEGEND(graphs.back().get(), BgrLegendPosition::right);
    BGR_SETAXISDROPLINES(graphs.back().get(), BgrAxisKind::category, BgrLineStyle::dot);
    graphs.push_back(labelled(plain_example(static_cast<int>(column_3d)), "From the left"));
    // A positive turn puts the series axis on the right; the usual view, at -20, has it on the
    // left.
    BGR_SETROTATION(graphs.back().get(), 35);
    BGR_SETLEGEND(graphs.back().get(), BgrLegendPosition::top);
    return graphs;
}

// The sheets are for people to look at; docs/images/graph_types.png is a copy of the first.
void save_sheet(std::string_view name, const std::vector<BgrGraphPtr>& graphs)
{
    constexpr int columns = 4;
    // Rounds up, so that a last row that is partly filled still gets its space: 17 types and 3
    // special examples make (20 + 3) / 4 = 5 rows, and so would 18 graphs.
    const int rows = (static_cast<int>(graphs.size()) + columns - 1) / columns;
    Surface sheet({columns * graph_size.cx, rows * graph_size.cy}, white_pixel);
    int place = 0;
    for (const BgrGraphPtr& graph : graphs) {
        const Surface picture = picture_of(graph);
        // The sheet is a check too: a graph must show both colours, that is its first two series
        // or slices, and the title names the one that does not.
        EXPECT_FALSE(points_in(picture, red).empty() || points_in(picture, green).empty()) << BGR_GETTITLE(graph.get());
        // Fills the rows from left to right. Place 6 falls in column 6 % 4 = 2 and row 6 / 4 = 1,
        // both counted from 0.
        sheet.copy_from(picture, picture.bounds(), {place % columns * graph_size.cx, place / columns * graph_size.cy});
        ++place;
    }
    write_file(screenshot_path(name), encode_png(sheet));
}

TEST(GraphDrawing, EveryTypeDraws)
{
    std::vector<BgrGraphPtr> graphs;
    for (int type = 0; type < bgr_graph_type_count; ++type)
        graphs.push_back(plain_example(type));
    // The graphs are moved out of the temporary vector, since a BgrGraphPtr owns its graph.
    std::ranges::move(special_examples(), std::back_inserter(graphs));
    save_sheet("graph_types", graphs);
}

TEST(GraphDrawing, EveryTypeDrawsAwkwardData)
{
    std::vector<BgrGraphPtr> graphs;
    for (int type = 0; type < bgr_graph_type_count; ++type)
        graphs.push_back(awkward_example(type));
    // Tenths of a degree, counted anticlockwise: 900 makes the texts read upwards, and 3150 slants
    // them down to the right by 45 degrees.
    for (const int escapement : {900, 3150}) {
        graphs.push_back(plain_example(static_cast<int>(column)));
        turn_texts(graphs.back(), BgrTextCode::category_axis, escapement);
        turn_texts(graphs.back(), BgrTextCode::value_axis, escapement);
    }
    graphs.push_back(plain_example(static_cast<int>(bar_3d)));
    // A negative elevation looks at the boxes from below.
    BGR_SETELEVATION(graphs.back().get(), -30);
    save_sheet("graph_awkward_data", graphs);
}

TEST(GraphDrawing, EveryTypePrints)
{
    const OwnedDC printer(CreateDC("", pdf_printer, ""));
    StartDoc(printer, "graphs");
    for (int type = 0; type < bgr_graph_type_count; ++type) {
        // Odd types get the logarithmic axis and even ones the linear, so that both scales reach
        // the printer with negative and missing values.
        const auto graph = awkward_example(type, type % 2 ? BgrScaleType::log_10 : BgrScaleType::linear);
        // Three graphs to a row, in cells of 800 by 520 that leave 20 free between neighbours.
        // Type 16, the last one named, goes to column 1 and row 5, at 800,2600.
        BGR_SHOWGRAPHDIRECT(graph.get(), printer, type % 3 * 800, type / 3 * 520, 780, 500);
    }
    NewFrame(printer);
    EndDoc(printer);
    // Finding the titles with pdftotext shows that they reach the page as text and not as part of
    // a bitmap. The job must have ended by then, or the file would not be complete.
    const std::string text = on_printed_file("pdftotext -raw", "-");
    for (const char* expected : type_names)
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::string png = on_printed_file("pdftoppm -r 130 -png");
    write_file(screenshot_path("graph_printed"), png);
}

TEST(GraphDrawing, BarsAreAsLongAsTheirValues)
{
    const auto graph = make_graph(column, {{40}, {-20}});
    // The legend would show the series colours too and stretch the boxes measured below.
    BGR_SETLEGEND(graph.get(), BgrLegendPosition::none);
    const Surface picture = picture_of(graph);
    const RECT up = bounds_of(picture, red);
    const RECT down = bounds_of(picture, green);
    // 40 against -20 makes the upper bar twice as long. The two meet at the zero line and stand
    // side by side without a gap; the tolerances leave room for outlines and rounding.
    EXPECT_NEAR(up.height(), 2 * down.height(), 3);
    EXPECT_NEAR(up.bottom, down.top, 2);
    EXPECT_NEAR(up.right, down.left, 2);
}

TEST(GraphDrawing, StacksKeepToASetRange)
{
    const auto graph = make_graph(stacked_column, {{150}, {25}, {900}});
    BGR_SETLEGEND(graph.get(), BgrLegendPosition::none);
    BGR_SETAXISAUTOSCALE(graph.get(), BgrAxisKind::value, false);
    BGR_SETAXISMINMAXVAL(graph.get(), BgrAxisKind::value, 100, 200);
    const Surface picture = picture_of(graph);
    // The stack reaches 150, then 175, then 1075, and the axis shows 100 to 200. That leaves red
    // 50 units, from 100 to 150, green 25, and blue 25, cut off at 200, so red is twice as high as
    // green and blue equals green.
    EXPECT_NEAR(bounds_of(picture, red).height(), 2 * bounds_of(picture, green).height(), 3);
    EXPECT_NEAR(bounds_of(picture, blue).height(), bounds_of(picture, green).height(), 2);
}

// A box's right side and its back are shaded, and its bottom has the outline's colour.
TEST(GraphDrawing, FacesThatAreTurnedAwayAreHidden)
{
    const struct {
        int elevation, rotation;
        bool shows_right, shows_bottom;
    } views[] = {{20, -30, true, false}, {20, 30, false, false}, {-30, 30, false, true}};
    // Both ways of calculating have to hide the same faces.
    for (const bool fixed_point : {false, true}) {
        BGR_FORCENOCOPROCESSOR(fixed_point);
        for (const auto& view : views) {
            // A single box, so nothing else can cover or imitate one of its faces.
            const auto graph = make_graph(column_3d, {{5}});
            BGR_SETSERIESSHADECOLOR(graph.get(), 1, green);
            BGR_SETSERIESBKCOLOR(graph.get(), 1, blue);
            BGR_SETELEVATION(graph.get(), view.elevation);
            BGR_SETROTATION(graph.get(), view.rotation);
            const Surface picture = picture_of(graph);
            // Blue is the outline's colour as well, so some blue shows in each view. Only a count
            // above this means that the bottom itself is filled in; for the green side a single
            // pixel is enough.
            constexpr std::size_t more_than_outlines = 900;
            EXPECT_EQ(!points_in(picture, green).empty(), view.shows_right);
            EXPECT_EQ(points_in(picture, blue).size() > more_than_outlines, view.shows_bottom);
        }
    }
}

TEST(GraphClicks, AnItemIsFoundWhereItShows)
{
    // Unlike any automatic colour, so the points found belong to this one item.
    constexpr COLORREF marked = RGB(1, 2, 3);
    for (const BgrGraphType type :
        {bar, bar_3d, solid_bar, stacked_bar, column, column_3d, stacked_solid_column, line, pie, scatter, pie_3d}) {
        SCOPED_TRACE(type_names[static_cast<int>(type)]);
        const auto graph = make_graph(type, {{1, 2, 3}, {8, 6, 7}});
        // Series 2, item 3, the value 7, is the one searched for. Its outline is set to black on
        // the next line, so that the marked points are those of its inside.
        BGR_SETITEMCOLOR(graph.get(), 2, 3, marked);
        BGR_SETITEMLINECOLOR(graph.get(), 2, 3, 0);
        // The drawing supplies both the points to try and the layout that the clicks below are
        // looked up in.
        const std::vector<POINT> points = points_in(picture_of(graph), marked);
        ASSERT_FALSE(points.empty());
        const auto found = std::ranges::count(
            points, Click{BgrObjectKind::item, 2, 3}, [&](POINT point) { return click(graph, point); });
        // Not each visible point need answer with the item, since something else may claim a point
        // near its edge: of 200 points, 170 must.
        EXPECT_GE(found, points.size() * 0.85);
    }
}

TEST(GraphClicks, EveryKindOfObjectCanBeFound)
{
    using enum BgrObjectKind;
    for (const BgrGraphType type : {area, area_3d, line_3d}) {
        SCOPED_TRACE(type_names[static_cast<int>(type)]);
        const auto shown = make_graph(type, {{1, 2, 3}, {8, 6, 7}});
        // Before the first drawing there is no layout, so even a point in the middle finds nothing
        // finer than the graph itself.
        EXPECT_EQ(click(shown, {200, 150}).kind, graph);
        picture_of(shown);
        std::set<Click> found;
        // One point in four each way is enough to meet each kind of object; the set keeps one
        // entry for each distinct answer.
        for (int y = 0; y < graph_size.cy; y += 4) {
            for (int x = 0; x < graph_size.cx; x += 4)
                found.insert(click(shown, {x, y}));
        }
        for (const Click wanted : {Click{graph}, {title}, {legend}, {series, 1}, {series, 2}, {item, 1, 2},
                 {item, 2, 2}, {category, 0, 3}, {category_label}, {value_label}, {category_axis}, {value_axis}})
            EXPECT_TRUE(found.contains(wanted)) << *BGR_GETCLICKEDOBJECTTYPENAME(wanted.kind) << wanted.series;
        // Only the types with depth have a third axis, for the series; the flat area must not
        // report one.
        EXPECT_EQ(found.contains({series_axis}), type != area);
        EXPECT_EQ(found.contains({series_label}), type != area);
    }
}

// Which axis stands upright, and so whose bands lie left of and below the plot, follows the type.
TEST(GraphClicks, EmptyBandsBelongToTheirAxis)
{
    using enum BgrObjectKind;
    // The points 64,100 and 200,220 lie left of and below the plot. A column graph has its values
    // on the left and categories below, a bar graph the other way round, and a pie has no axes, so
    // its points fall to the graph.
    const struct {
        BgrGraphType type;
        POINT point;
        BgrObjectKind kind;
    } cases[] = {{column, {64, 100}, value_axis}, {bar, {64, 100}, category_axis}, {column, {200, 220}, category_label},
        {bar, {200, 220}, value_label}, {pie, {200, 60}, graph}, {pie, {380, 280}, graph}};
    for (const auto& [type, point, kind] : cases) {
        const auto graph = make_graph(type, {{1, 2, 3}, {8, 6, 7}});
        picture_of(graph);
        EXPECT_EQ(click(graph, point).kind, kind)
            << type_names[static_cast<int>(type)] << ' ' << point.x << ',' << point.y;
    }
    EXPECT_EQ(BGR_GETCLICKEDOBJECTTYPENAME(display_definition), "Display Definition");
    EXPECT_EQ(BGR_GETCLICKEDOBJECTTYPENAME(value_axis), "Value Axis");
    // A number that is no kind gives no name, rather than a wrong one.
    EXPECT_EQ(BGR_GETCLICKEDOBJECTTYPENAME(static_cast<BgrObjectKind>(20)), std::nullopt);
}

// Seen steeply from above or below, the title of the series axis lies over the bands of the axes'
// values, which then take the point.
TEST(GraphClicks, InDepthTheValueBandsComeBeforeTheSeriesLabel)
{
    using enum BgrObjectKind;
    for (const int elevation : {-80, 80}) {
        SCOPED_TRACE(elevation);
        const auto shown = make_graph(column_3d, {{1, 2, 3}, {8, 6, 7}});
        BGR_SETELEVATION(shown.get(), elevation);
        BGR_SETDEPTH(shown.get(), 300);
        picture_of(shown);
        const std::vector<POINT> label = bgr_band_outline(*shown, series_label);
        // The order matters: where several bands cover a point, the search below takes the first
        // of them, and the hit test is expected to agree.
        constexpr std::array axes{series_axis, category_axis, value_axis};
        int shared = 0;
        int label_only = 0;
        for (int y = 0; y < graph_size.cy; ++y) {
            for (int x = 0; x < graph_size.cx; ++x) {
                if (!bgr_polygon_contains(label, {x, y}))
                    continue;
                const auto values = std::ranges::find_if(axes,
                    [&](BgrObjectKind axis) { return bgr_polygon_contains(bgr_band_outline(*shown, axis), {x, y}); });
                const BgrObjectKind expected = values == axes.end() ? series_label : *values;
                // Adds to one counter or the other, depending on who should get the point.
                ++(expected == series_label ? label_only : shared);
                // The hit test is compared with the plain rule at each pixel of the label's band.
                // It stops at the first difference, as one mistake would otherwise be reported
                // many times over.
                ASSERT_EQ(bgr_hit_frame(*shown, {x, y}), expected) << x << ',' << y;
            }
        }
        // Both counts must be above zero, or the loop would have passed without meeting a
        // contested point or a free one.
        EXPECT_GT(shared, 0);
        EXPECT_GT(label_only, 0);
    }
}

// The title stands beside its axis' texts, two tick gaps out from the axis, and at the back.
TEST(GraphClicks, TheSeriesAxisTitleMovesWithAPointBesideTheAxis)
{
    // One turn to each side, so that the axis is met once on the left and once on the right.
    for (const int rotation : {-20, 35}) {
        SCOPED_TRACE(rotation);
        const auto shown = make_graph(column_3d, {{1, 2, 3}, {8, 6, 7}});
        BGR_SETROTATION(shown.get(), rotation);
        picture_of(shown);
        const BgrLayout& layout = shown->picture->layout;
        EXPECT_EQ(layout.axis_at_right, rotation > 0);
        const RECT& values = layout.series.values;
        // The inner division drops its fraction before the doubling, and the order has to match
        // the layout: a tick length of 5 gives 15 / 2 = 7 and so 14, not 15.
        const int beside = 2 * (layout.major_tick_length * 3 / 2);
        const RECT& band = layout.series.label;
        // The point beside the axis, at the middle height of the title's band and at the very back
        // of the scene.
        const BgrPoint3D anchor{
            layout.axis_at_right ? values.right - beside : values.left + beside, band.center().y, layout.depth};
        // The title is not distorted by the view, only shifted: its centre moves by as much as the
        // projection moves the anchor.
        const POINT moved = band.center() + (shown->picture->scene.view().transform(anchor).flat() - anchor.flat());

        const std::vector<POINT> outline = bgr_band_outline(*shown, BgrObjectKind::series_label);
        ASSERT_EQ(outline.size(), 4U);
        // Opposite corners of the outline are averaged to get its centre, and one pixel is allowed
        // for rounding.
        EXPECT_NEAR((outline[0].x + outline[2].x) / 2, moved.x, 1);
        EXPECT_NEAR((outline[0].y + outline[2].y) / 2, moved.y, 1);
    }
}

TEST(GraphClicks, ADesignerInvertsWhatWasPointedAt)
{
    // Away from 0,0, so that mixing up window and graph coordinates would show.
    constexpr POINT corner{20, 10};
    const HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, {});
    const auto graph = make_graph(bar, {{1, 2}});
    const ClientDC dc(window);
    BGR_SHOWGRAPHDIRECT(graph.get(), dc, corner.x, corner.y, graph_size.cx, graph_size.cy);

    BgrObjectKind kind = BgrObjectKind::none;
    POINT point{0, 100};
    // Walks right along row 100, starting at x 1, until the category axis answers; in a bar graph
    // it stands at the left. The width ends the walk if nothing is found.
    while (kind != BgrObjectKind::category_axis && ++point.x < graph_size.cx)
        BGR_GETPAINTEROBJECT(graph.get(), point, kind);
    // The point is the graph's, so the corner is added to get the window's. One pixel further
    // right is well inside the band instead of on its first column.
    const auto shown = [&] { return GetPixel(dc, corner.x + point.x + 1, corner.y + point.y); };
    const COLORREF before = shown();
    EXPECT_EQ(BGR_INVERTPAINTEROBJECT(graph.get(), window, corner.x, corner.y, kind), bgr_done);
    // Inverting flips each bit of the colour, so white turns black and 10,20,30 turns into
    // 245,235,225. That is why doing it twice restores the window.
    EXPECT_EQ(shown(), before ^ RGB(255, 255, 255));
    EXPECT_EQ(BGR_INVERTPAINTEROBJECT(graph.get(), window, corner.x, corner.y, kind), bgr_done);
    EXPECT_EQ(shown(), before) << "a second inversion restores the window";
    // These kinds have no band of their own to invert, so the call refuses them.
    for (const BgrObjectKind none : {BgrObjectKind::graph, BgrObjectKind::series, BgrObjectKind::item,
             BgrObjectKind::category, BgrObjectKind::display_definition})
        EXPECT_EQ(BGR_INVERTPAINTEROBJECT(graph.get(), window, 0, 0, none), bgr_refused);
    DestroyWindow(window);
}

// The graph printed alone on a page, as pdftotext reads it with these options.
std::string printed_page(const BgrGraphPtr& graph, std::string_view options, SIZE size = {1200, 900})
{
    // The whole job is run here, and EndDoc has to come before the file is read.
    const OwnedDC printer(CreateDC("", pdf_printer, ""));
    StartDoc(printer, "graph");
    BGR_SHOWGRAPHDIRECT(graph.get(), printer, 0, 0, size.cx, size.cy);
    NewFrame(printer);
    EndDoc(printer);
    return on_printed_file(fmt::format("pdftotext {}", options), "-");
}

TEST(GraphDrawing, CrowdedNumbersAreLeftOutRatherThanCut)
{
    // Numbers in the thousand millions are too wide to stand side by side under a bar graph.
    const auto graph = make_graph(bar, {{5e9}});
    const std::string text = printed_page(graph, "");
    EXPECT_NE(text.find("4,000,000,000"), std::string::npos) << text;
    // The 3,000,000,000 has no room and must be gone altogether; a number cut short would still
    // leave its first digits and the comma.
    EXPECT_EQ(text.find("3,"), std::string::npos) << text;
}

// The rows of the picture that hold the numbers of the value axis, drawn in blue, as runs of rows from the top.
std::vector<std::pair<int, int>> value_text_rows(const BgrGraphPtr& graph, SIZE size)
{
    BgrDisplayAttributes numbers;
    BGR_GETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::value_axis, numbers);
    // Blue tells the numbers apart from the red of the first series and from the other texts. The
    // size is fixed below, so that a shorter picture does not get smaller digits and the heights
    // can be compared.
    numbers.text_color = blue;
    numbers.autosize = false;
    numbers.font.lfHeight = -12;
    numbers.format = "0"; // digits only, so that every number is as tall as another
    BGR_SETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::value_axis, numbers);
    const Surface picture = picture_of(graph, size);
    write_file(screenshot_path(fmt::format("graph_short_axis_{}", size.cy)), encode_png(picture));
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* row = picture.row(y);
        // Takes blended pixels too, as long as blue leads by more than 60: 120,120,255 counts as
        // ink, while the faint 200,200,255 does not.
        const bool inked = std::any_of(row, row + picture.width(), [](Pixel pixel) {
            const COLORREF color = to_colorref(pixel);
            return GetBValue(color) > GetRValue(color) + 60 && GetBValue(color) > GetGValue(color) + 60;
        });
        // A run ends just past its last row, so it goes on if that end is the current row. Ink in
        // rows 10 to 12 and in row 20 gives the runs 10 to 13 and 20 to 21.
        if (inked && !runs.empty() && runs.back().second == y)
            runs.back().second = y + 1;
        else if (inked)
            runs.emplace_back(y, y + 1);
    }
    return runs;
}

// A graph as short as a sheet's share of a tiled frame: the numbers beside its upright axis are left out
// until those that stay stand apart, each whole, the origin's too.
TEST(GraphDrawing, NumbersBesideAShortAxisStandApartAndWhole)
{
    // Builds a new graph for each size, because value_text_rows changes the one it is given.
    const auto example = [] {
        auto graph = make_graph(column, {{2267, 1891, 2376, 1680, 3400}});
        BGR_SETLEGEND(graph.get(), BgrLegendPosition::none);
        return graph;
    };
    // With room, every number shows, and shows how tall a whole one is.
    const auto roomy = value_text_rows(example(), {330, 400});
    ASSERT_GE(roomy.size(), 5u) << testing::PrintToString(roomy);
    // The lowest number, measured where there is plenty of room, sets the height of a whole one.
    const int whole = roomy.back().second - roomy.back().first;
    for (const int height : {90, 70, 60}) {
        SCOPED_TRACE(height);
        const auto rows = value_text_rows(example(), {330, height});
        ASSERT_GE(rows.size(), 2u) << testing::PrintToString(rows);
        EXPECT_LT(rows.size(), roomy.size());
        for (size_t index = 0; index < rows.size(); ++index) {
            // A number that is cut makes a lower run, and two that touch merge into a higher one,
            // so equal height rules out both.
            EXPECT_EQ(rows[index].second - rows[index].first, whole) << index;
            // At least two empty rows between neighbours.
            if (index > 0)
                EXPECT_GE(rows[index].first - rows[index - 1].second, 2) << index;
        }
    }
}

// A word with its box in page units, y growing downwards. The order of the members matters, as
// printed_words fills them by position.
struct PrintedWord {
    std::string text;
    double left, top, right, bottom;

    // More than halfway into it, both sideways and up or down.
    bool runs_into(const PrintedWord& other) const
    {
        // Negative when the two are apart, which then fails the comparison below. Half is taken of
        // the smaller word: widths of 40 and 20 that share 12 run into each other sideways, as 12
        // is more than 10.
        const double wide = std::min(right, other.right) - std::max(left, other.left);
        const double high = std::min(bottom, other.bottom) - std::max(top, other.top);
        return wide > std::min(right - left, other.right - other.left) / 2
            && high > std::min(bottom - top, other.bottom - other.top) / 2;
    }
};

// The words of the graph as a printer draws it, with their boxes.
std::vector<PrintedWord> printed_words(const BgrGraphPtr& graph, SIZE size = {1200, 900})
{
    const std::string page = printed_page(graph, "-bbox", size);
    // The groups are left, top, right and bottom, then the word. It is static because compiling a
    // regular expression is slow and this is called for many views.
    static const std::regex word(
        R"re(<word xMin="([-.\d]+)" yMin="([-.\d]+)" xMax="([-.\d]+)" yMax="([-.\d]+)">([^<]*)</word>)re");
    std::vector<PrintedWord> words;
    // The matches point into the page, which therefore has to stay alive through the loop.
    for (auto match = std::sregex_iterator(page.begin(), page.end(), word); match != std::sregex_iterator(); ++match) {
        const std::smatch& found = *match;
        words.push_back({found[5], std::stod(found[1]), std::stod(found[2]), std::stod(found[3]), std::stod(found[4])});
    }
    return words;
}

// The usual views keep every text of the test data's axes, even where the turn brings them close; views turned so
// far that the texts would pile up keep only those that stand clear of each other.
TEST(GraphDrawing, FarTurnedAxesKeepTheTextsThatStandClear)
{
    const std::set<std::string> months{"Jan", "Feb", "Mar", "Apr", "May"};
    const std::set<std::string> numbers{"0", "200", "400", "600", "800", "1,000"};
    // A month may be cut short, as any category is to the room it has.
    const auto is_month_or_part = [&](const std::string& text) {
        // Accepts any beginning of a month, so that Ma passes for Mar or May.
        return std::ranges::any_of(months, [&](const std::string& month) { return month.starts_with(text); });
    };
    struct View {
        BgrGraphType type;
        int elevation, rotation, depth;
        std::string_view every_text; // empty where the texts need only stand clear
        SIZE size = {1200, 900};
    };
    const View views[] = {
        {column_3d, 20, -20, 100, "Jan Feb Mar Apr May 0 200 400 600 800 1,000"},
        {column_3d, 20, 35, 100, "Jan Feb Mar Apr May 0 200 400 600 800 1,000"},
        {bar_3d, 20, -20, 100, "Jan Feb Mar Apr May 0 400 800"},
        {line_3d, 20, -20, 100, "Jan Feb Mar Apr May 0 200 400 600 800 1,000"},
        {column_3d, 30, -20, 100, "Jan Feb Mar Apr May 0 200 400 600 800 1,000", {1200, 480}},
        {column_3d, 80, -20, 300, ""},
        {column_3d, -80, -20, 300, ""},
        {bar_3d, 80, -20, 300, ""},
        {bar_3d, 20, -80, 300, ""},
        {bar_3d, 20, 80, 300, ""},
        {line_3d, -80, -80, 300, ""},
        {line_3d, 80, 80, 300, ""},
    };
    std::vector<BgrGraphPtr> sheet;
    for (const View& view : views) {
        SCOPED_TRACE(fmt::format(
            "{} at {} {} {}", type_names[static_cast<int>(view.type)], view.elevation, view.rotation, view.depth));
        // The sheet keeps the graph for the picture at the end. The reference holds for this round
        // only, since the next emplace_back may move the elements.
        const BgrGraphPtr& graph = sheet.emplace_back(plain_example(static_cast<int>(view.type)));
        BGR_SETELEVATION(graph.get(), view.elevation);
        BGR_SETROTATION(graph.get(), view.rotation);
        BGR_SETDEPTH(graph.get(), view.depth);
        // All but the titles, the series and the legend.
        std::set<std::string> others{"Kind", "Month", "Units", "Mainfrm.", "Mini", "PC"};
        // A title such as 3D Column is printed as two words, and both have to be left out of the
        // labels.
        for (const std::string_view title_word : split(type_names[static_cast<int>(view.type)], ' '))
            others.emplace(title_word);
        std::vector<PrintedWord> labels;
        for (const PrintedWord& word : printed_words(graph, view.size)) {
            if (!others.contains(word.text))
                labels.push_back(word);
        }
        // Counts repeats, so a label printed twice is noticed as well as one that is missing. The
        // order on the page does not matter.
        std::multiset<std::string> shown;
        for (const PrintedWord& label : labels)
            shown.insert(label.text);
        if (!view.every_text.empty()) {
            const std::vector<std::string_view> every = split(view.every_text, ' ');
            EXPECT_EQ(shown, std::multiset<std::string>(every.begin(), every.end()));
            continue;
        }
        int months_shown = 0;
        int numbers_shown = 0;
        for (size_t index = 0; index < labels.size(); ++index) {
            const PrintedWord& label = labels[index];
            EXPECT_TRUE(numbers.contains(label.text) || is_month_or_part(label.text)) << label.text;
            months_shown += is_month_or_part(label.text);
            numbers_shown += numbers.contains(label.text);
            // Starting after the current label compares each pair once and no label with itself.
            for (size_t other = index + 1; other < labels.size(); ++other)
                EXPECT_FALSE(label.runs_into(labels[other])) << label.text << " and " << labels[other].text;
        }
        // Leaving out every text would also keep them apart, so at least one month and one number
        // must remain.
        EXPECT_GT(months_shown, 0);
        EXPECT_GT(numbers_shown, 0);
    }
    save_sheet("graph_turned_views", sheet);
}

// No two of these words, as printed, run a quarter into each other, and at least one is printed.
void expect_apart(const BgrGraphPtr& graph, const std::set<std::string>& names, SIZE size)
{
    // Stricter than runs_into: any overlap sideways counts, together with more than a quarter of
    // the lower word's height. For heights of 12 and 8, three shared units are too many and two
    // are allowed.
    const auto collide = [](const PrintedWord& a, const PrintedWord& b) {
        const double wide = std::min(a.right, b.right) - std::max(a.left, b.left);
        const double high = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        return wide > 0 && high > std::min(a.bottom - a.top, b.bottom - b.top) / 4;
    };
    std::vector<PrintedWord> shown;
    for (const PrintedWord& word : printed_words(graph, size)) {
        // A name may be cut short, but one letter is not enough: the sales graph below has a
        // category E, which would otherwise pass for the beginning of East.
        if (std::ranges::any_of(names, [&](const std::string& name) {
                return name == word.text || (word.text.size() > 1 && name.starts_with(word.text));
            }))
            shown.push_back(word);
    }
    // With no names on the page the comparisons below would pass without checking anything.
    EXPECT_FALSE(shown.empty());
    for (size_t index = 0; index < shown.size(); ++index)
        for (size_t other = index + 1; other < shown.size(); ++other)
            EXPECT_FALSE(collide(shown[index], shown[other])) << shown[index].text << " and " << shown[other].text;
}

// The series names of a shallow graph are as crowded as the turn makes them: those that would run into each
// other are left out until the rest stand clear, on the page as on the screen.
TEST(GraphDrawing, ShallowGraphsKeepTheSeriesNamesThatStandClear)
{
    struct View {
        int elevation, rotation, depth;
        SIZE size;
    };
    // Shallow depths squeeze the series axis, and small pages squeeze it further, so the names
    // have less room than they need.
    const View views[] = {{20, -21, 50, {1200, 900}}, {20, -21, 50, {640, 480}}, {20, -30, 20, {1200, 900}},
        {20, 35, 30, {800, 600}}, {40, -21, 50, {800, 600}}};
    std::vector<BgrGraphPtr> sheet;
    for (const View& view : views) {
        SCOPED_TRACE(
            fmt::format("at {} {} {} in {}x{}", view.elevation, view.rotation, view.depth, view.size.cx, view.size.cy));
        const BgrGraphPtr& graph = sheet.emplace_back(plain_example(static_cast<int>(column_3d)));
        BGR_SETLEGEND(graph.get(), BgrLegendPosition::none);
        BGR_SETELEVATION(graph.get(), view.elevation);
        BGR_SETROTATION(graph.get(), view.rotation);
        BGR_SETDEPTH(graph.get(), view.depth);
        expect_apart(graph, {"Mainfrm.", "Mini", "PC"}, view.size);
    }

    // Four regions over five categories, as a sales graph has them, one step turned from the usual view.
    const std::set<std::string> regions{"East", "North", "South", "West"};
    // The sheet takes ownership of the new graph, and nothing is added to the sheet afterwards, so
    // the reference stays good to the end.
    BgrGraphPtr& sales = sheet.emplace_back(BGR_CREATEGRAPH({}, graph_size.cx, graph_size.cy));
    BGR_SETGRAPHTYPE(sales.get(), column_3d);
    for (const std::string& region : regions) {
        const int series = BGR_CREATESERIES(sales.get(), region, 0);
        // The values rise by 100 with the category and by 1 with the series: series 2 has 302 at
        // position 3. The categories are the letters B to F.
        for (int position = 1; position <= 5; ++position)
            BGR_SETITEM(sales.get(), series, position, 100.0 * position + series, std::string(1, 'A' + position));
    }
    BGR_SETLEGEND(sales.get(), BgrLegendPosition::none);
    BGR_SETDEPTH(sales.get(), 50);
    BGR_SETROTATION(sales.get(), -21);
    expect_apart(sales, regions, {720, 600});
    save_sheet("graph_shallow_series", sheet);
}

TEST(GraphDrawing, ValueLabelsStartAtTheOriginAndGoBothWays)
{
    const auto graph = make_graph(column, {{-30, 70}});
    const std::string text = printed_page(graph, "-raw");
    // The steps of 30 are counted from zero in both directions and not from the lowest value.
    // Whole lines are compared, because a search for 0 in the text would also find it within 30.
    for (const std::string wanted : {"-30", "0", "30", "60", "90", "120"}) {
        const auto lines = std::ranges::count(split(text, '\n'), wanted);
        EXPECT_EQ(lines, 1) << wanted << " in\n" << text;
    }
}

TEST(GraphDrawing, ANewTitleLooksAsIfBuiltAfresh)
{
    const auto changed = labelled(make_graph(column, {{1}}), "1993");
    // The first drawing leaves a finished picture in the graph, and the new title must not be
    // answered with that old one.
    picture_of(changed);
    BGR_SETTITLE(changed.get(), "1994");
    const Surface fresh = picture_of(labelled(make_graph(column, {{1}}), "1994"));
    // Compares the pixels one by one, so a trace of the old title would show as well.
    EXPECT_TRUE(std::ranges::equal(picture_of(changed).pixels(), fresh.pixels()));
}

TEST(GraphDrawing, ReachesTheClipboard)
{
    auto graph = make_graph(pie, {{1, 2}});
    EXPECT_EQ(BGR_CLIPBOARD(graph.get()), bgr_done);
    const Surface shown = picture_of(graph);
    // The graph goes before the clipboard is read, so the bitmap there has to live on without it.
    graph.reset();
    ASSERT_TRUE(bitmap_pixels(clipboard_bitmap()));
    EXPECT_TRUE(std::ranges::equal(bitmap_pixels(clipboard_bitmap())->pixels(), shown.pixels()));
}

TEST(GraphDrawing, SurvivesAnyDataAndSize)
{
    // No series, a series without values, a lone null, a single value, then numbers that are not
    // finite next to ones so large that their difference, 3.4e308, overflows a double, and at last
    // values too small for full precision.
    const std::vector<Values> data_sets[] = {
        {}, {{}}, {{null}}, {{5}}, {{NAN, 1, INFINITY}, {1.7e308, -1.7e308, -INFINITY}}, {{1e-310, 4e-320}}};
    for (int type = 0; type < bgr_graph_type_count; ++type) {
        for (const auto& data : data_sets) {
            const auto graph = make_graph(static_cast<BgrGraphType>(type), data);
            // A single pixel leaves no room for axes or texts, yet the call must still report
            // success, which picture_of checks.
            picture_of(graph, {1, 1});
            picture_of(graph, {160, 120});
            // The scale changes on a graph that has been drawn, so negative and tiny values meet
            // the logarithm after a linear layout. The click then looks something up in whatever
            // came out.
            BGR_SETAXISSCALETYPE(graph.get(), BgrAxisKind::value, BgrScaleType::log_e);
            picture_of(graph, {160, 120});
            click(graph, {80, 60});
        }
    }
}

TEST(GraphDrawing, SurvivesAnyDefinition)
{
    // The ends of the 16-bit range, a moderate negative value and zero, each put into several
    // fields at once.
    for (const int extreme : {INT16_MIN, -100, 0, INT16_MAX}) {
        // The last entry uses the extreme itself as the type, so for most of these values it is no
        // type that exists.
        for (const BgrGraphType type : {column_3d, pie_3d, scatter, static_cast<BgrGraphType>(extreme)}) {
            BgrGraphDefinition definition{.graph_type = type,
                .overlap = extreme,
                .gap = extreme,
                .elevation = extreme,
                .rotation = extreme,
                .perspective = extreme,
                .depth = extreme};
            definition.value_axis.majordivs = definition.value_axis.minordivs = extreme;
            definition.value_axis.minorgridline = BgrLineStyle::solid;
            // Rounding to so small a step would take more steps than can be counted if it were
            // taken literally.
            definition.value_axis.roundto = 1e-300;
            definition.category_axis.value_attributes.font.lfEscapement = extreme;
            const BgrGraphPtr graph(BGR_RECREATEGRAPH(definition));
            // Added after the definition is in force, so that there is something to draw with it.
            BGR_CREATETESTDATA(graph.get());
            picture_of(graph, {160, 120});
        }
    }
}

} // namespace
} // namespace kv::test
