// A graph's attributes and data, autoscaling, and importing and saving.
#include "bgraph/model/axis.h"
#include "graph_fixture.h"
#include "platform/gdi/scoped.h"
#include "platform/user/clipboard.h"
#include "platform/user/system.h"
#include "shared/row_writer.h"
#include "support/sandbox.h"

#include <cmath>

namespace kv::test {
namespace {

using enum BgrGraphType;

TEST(GraphAttributes, ATypeBringsItsDefaults)
{
    const auto owner = make_graph(column, {{1}, {2}});
    BgrGraph* graph = owner.get();
    EXPECT_EQ(BGR_GETTITLE(graph), "(None)");
    // Setting the type the graph already has is told apart from a change by its own result.
    EXPECT_EQ(BGR_SETGRAPHTYPE(graph, column), bgr_unchanged);
    EXPECT_EQ(BGR_SET3D(graph, true), bgr_refused);
    // The overlay is set here so that the change to a pie below has something to clear.
    EXPECT_EQ(BGR_SETSERIESOVERLAY(graph, 2, true), bgr_done);

    BGR_SETGRAPHTYPE(graph, pie_3d);
    EXPECT_EQ(BGR_GETELEVATION(graph), -60);
    EXPECT_EQ(BGR_GETDEPTH(graph), 50);
    EXPECT_EQ(BGR_GETLEGEND(graph), BgrLegendPosition::left);
    // Starts as true, so the check passes only if the call really writes false.
    bool overlay = true;
    BGR_GETSERIESOVERLAY(graph, 2, overlay);
    EXPECT_FALSE(overlay);

    // The solid type draws 3D objects without being a 3D graph, so the two getters must differ. A
    // stacked graph also refuses an overlap.
    BGR_SETGRAPHTYPE(graph, stacked_solid_bar);
    EXPECT_TRUE(BGR_GETSTACKED(graph) && BGR_GET3DOBJECTS(graph) && !BGR_GET3D(graph));
    EXPECT_EQ(BGR_SETOVERLAP(graph, 50), bgr_refused);
    BgrDisplayAttributes label;
    BGR_GETDISPLAYATTRIBUTES(graph, BgrTextCode::category_label, label);
    // lfEscapement counts tenths of a degree, so 900 is text turned by 90 degrees.
    EXPECT_EQ(label.font.lfEscapement, 900);
}

TEST(GraphAttributes, ANewGraphIsABlackAndWhiteColumnGraph)
{
    // Created directly rather than through make_graph, which would set a type and hide the default
    // one.
    const BgrGraphPtr owner(BGR_CREATEGRAPH({}, 200, 100));
    const BgrGraph* graph = owner.get();
    EXPECT_EQ(BGR_GETGRAPHTYPE(graph), column);
    EXPECT_EQ(std::tuple(BGR_GETBORDER(graph), BGR_GETGAP(graph), BGR_GETOVERLAP(graph)), std::tuple(1, 100, 0));
    EXPECT_EQ(BGR_GETLEGEND(graph), BgrLegendPosition::bottom);
    for (const BgrAxisKind axis : {BgrAxisKind::series, BgrAxisKind::category, BgrAxisKind::value})
        EXPECT_EQ(BGR_GETAXISLABEL(graph, axis), "(None)");
    EXPECT_EQ(BGR_GETAXISMAXVAL(graph, BgrAxisKind::value), 100);
    EXPECT_EQ(std::tuple(BGR_GETCOLOR(graph), BGR_GETBKCOLOR(graph), BGR_GETSHADECOLOR(graph)),
        std::tuple(0x000000U, 0xFFFFFFU, 0x7F7F7FU));
    BgrDisplayAttributes title;
    BGR_GETDISPLAYATTRIBUTES(graph, BgrTextCode::title, title);
    // A weight of 700 is FW_BOLD.
    EXPECT_EQ(std::tuple(title.font.lfWeight, title.alignment), std::tuple(700, BgrAlignment::center));
    // The background colour carries flags besides its RGB value, so the flag is tested by masking
    // and not by comparing the whole number.
    EXPECT_TRUE(title.background_color & bgr_transparent);
    EXPECT_EQ(BGR_DESTROYGRAPH(nullptr), bgr_refused);
}

TEST(GraphAttributes, RangesClamp)
{
    // Each row pairs a setter with its getter and the inclusive limits, so one loop can check them
    // all.
    const struct {
        int (*set)(BgrGraph*, int);
        int (*get)(const BgrGraph*);
        int least;
        int most;
    } cases[] = {{BGR_SETELEVATION, BGR_GETELEVATION, -90, 90}, {BGR_SETROTATION, BGR_GETROTATION, -90, 90},
        {BGR_SETPERSPECTIVE, BGR_GETPERSPECTIVE, 1, 100}, {BGR_SETDEPTH, BGR_GETDEPTH, 10, 500},
        {BGR_SETGAP, BGR_GETGAP, 0, 999}, {BGR_SETOVERLAP, BGR_GETOVERLAP, 0, 100}};
    const auto graph = make_graph(bar);
    for (const auto& [set, get, least, most] : cases) {
        // A value outside the range is stored as the nearest limit and reported as clamped: an
        // elevation of -91 becomes -90.
        EXPECT_EQ(set(graph.get(), least - 1), bgr_clamped);
        EXPECT_EQ(get(graph.get()), least);
        EXPECT_EQ(set(graph.get(), most + 1), bgr_clamped);
        EXPECT_EQ(get(graph.get()), most);
        // The limit itself is in range. The graph already holds it here, yet the result is done
        // and not unchanged, unlike setting the same type again.
        EXPECT_EQ(set(graph.get(), most), bgr_done);
    }
}

TEST(GraphAttributes, SystemColorsFollowTheSystem)
{
    const auto graph = make_graph(column);
    // With both flags set, the window text colour decides the RGB part, as the check below shows.
    BGR_SETCOLOR(graph.get(), bgr_window_text_color | bgr_button_face_color);
    // With the indexed flag the low bits are a system colour index when set, but come back as that
    // colour's RGB value.
    BGR_SETBKCOLOR(graph.get(), bgr_indexed_color | COLOR_MENU);
    // The system colours change after the graph got its own, so the getters must look them up when
    // asked and not when set.
    SetSysColor(COLOR_WINDOWTEXT, RGB(1, 2, 3));
    SetSysColor(COLOR_MENU, RGB(4, 5, 6));
    EXPECT_EQ(BGR_GETCOLOR(graph.get()), bgr_window_text_color | bgr_button_face_color | RGB(1, 2, 3));
    EXPECT_EQ(BGR_GETBKCOLOR(graph.get()), bgr_indexed_color | RGB(4, 5, 6));
}

TEST(GraphAttributes, ADefinitionReadsBack)
{
    // The elevation of 120 is beyond the 90 that BGR_SETELEVATION allows. Recreating a graph keeps
    // it as given, without clamping.
    BgrGraphDefinition definition{.graph_type = scatter, .width = 200, .height = 100, .title = "T", .elevation = 120};
    BgrAxisValues& wanted = definition.value_axis;
    // The limits below are fixed ones, so autoscaling has to be off. Likewise autosize is off for
    // the font height to count.
    wanted.autoscale = false;
    wanted.minval = 200;
    wanted.maxval = 300;
    wanted.label = "Cost";
    wanted.value_attributes = {.text_color = 0xFF, .autosize = false, .font = {.lfHeight = -12}, .format = "$0.00"};
    const BgrGraphPtr graph(BGR_RECREATEGRAPH(definition));
    EXPECT_EQ(BGR_GETLASTGRAPH(), graph.get());
    EXPECT_EQ(BGR_GETELEVATION(graph.get()), 120);
    BgrAxisValues values;
    BGR_GETAXISVALUES(graph.get(), BgrAxisKind::value, values);
    EXPECT_EQ(values, wanted);
    // Sets the axis from its own values and reads them again, so a field lost or altered on either
    // way shows up in the comparison.
    EXPECT_EQ(BGR_SETAXISVALUES(graph.get(), BgrAxisKind::value, values), bgr_done);
    BGR_GETAXISVALUES(graph.get(), BgrAxisKind::value, values);
    EXPECT_EQ(values, wanted) << "what was read sets the axis to what it was";
    // The maximum is 300, so this would leave an empty range. A NaN is refused as well, as it
    // can't be ordered against the other limit.
    EXPECT_EQ(BGR_SETAXISMINVAL(graph.get(), BgrAxisKind::value, 300), bgr_refused);
    EXPECT_EQ(BGR_SETAXISMAXVAL(graph.get(), BgrAxisKind::value, NAN), bgr_refused);
    // The casts make enum values that name no axis and no text, which must be refused before they
    // are used to pick one.
    EXPECT_EQ(BGR_SETAXISFRAME(graph.get(), static_cast<BgrAxisKind>(-1), BgrLineStyle::dot), bgr_refused);
    EXPECT_EQ(BGR_GETFONTHEIGHT(graph.get(), static_cast<BgrTextCode>(9)), bgr_refused);
}

TEST(GraphAttributes, AxesAndStylesReportTheirOwnSettings)
{
    const auto graph = make_graph(column, {{3, 47}});
    const MemoryDC dc({}, graph_size);
    // Drawing is what runs the autoscaling, so the graph is shown before its axis is read. The
    // structure still holds the set limits, 0 and 0, whereas BGR_GETAXISMAXVAL reports the range
    // found.
    BGR_SHOWGRAPH(graph.get(), dc, 0, 0, graph_size.cx, graph_size.cy);
    BgrAxisValues value, category;
    BGR_GETAXISVALUES(graph.get(), BgrAxisKind::value, value);
    BGR_GETAXISVALUES(graph.get(), BgrAxisKind::category, category);
    EXPECT_TRUE(value.autoscale);
    EXPECT_EQ(std::pair(value.minval, value.maxval), std::pair(0.0, 0.0)) << "not what autoscaling found";
    EXPECT_EQ(value.originline, BgrLineStyle::solid);
    EXPECT_TRUE(category.shadebackedge && !value.shadebackedge);

    BgrDisplayAttributes legend;
    BGR_GETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::legend, legend);
    EXPECT_EQ(legend.font.lfHeight, 0) << "autosized";
    // An autosized font reads back with height 0, so a height of its own goes together with
    // switching autosize off.
    legend.autosize = false;
    legend.font.lfHeight = -13;
    legend.text_color = RGB(9, 8, 7);
    EXPECT_EQ(BGR_SETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::legend, legend), bgr_done);
    BgrDisplayAttributes same;
    // What was set through the legend code also reads back through the graph code, font height
    // included.
    BGR_GETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::graph, same);
    EXPECT_EQ(same, legend);
    EXPECT_EQ(BGR_GETFONTHEIGHT(graph.get(), BgrTextCode::graph), -13);
}

TEST(GraphData, CategoriesAndItemsStayInStep)
{
    const auto owner = make_graph(column, {{1, 2}, {3, 4}});
    BgrGraph* graph = owner.get();
    // The new category moves B to position 3, and S1 gets a null item at 2 so that its later items
    // keep their categories.
    EXPECT_EQ(BGR_INSERTITEM(graph, 2, 2, 9, "New"), 2);
    EXPECT_EQ(data_of(owner), "A New B | S1: 1 - 2 | S2: 3 9 4");
    // The label wins over the position: B is category 3 by now, so the 7 replaces the 2 there and
    // the 1 under A stays.
    BGR_SETITEM(graph, 1, 1, 7, "B");
    // A label that exists already isn't added again; the result is its present position, not the
    // one asked for.
    EXPECT_EQ(BGR_INSERTCATEGORY(graph, 1, "B"), 3);
    BGR_DELETECATEGORY(graph, "A");
    EXPECT_EQ(data_of(owner), "New B | S1: - 7 | S2: 9 4");
    // Position 5 is past the two items of S1, so nulls fill 3 and 4. The empty label adds no
    // category, which leaves two labels but five items.
    EXPECT_EQ(BGR_INSERTITEM(graph, 1, 5, 8, ""), 5);
    // The prefix sets the overlay and isn't part of the name. Inserting at 1 moves S1 to 2 and S2
    // to 3.
    EXPECT_EQ(BGR_CREATESERIES(graph, "@overlay\tFirst", 1), 1);
    // An existing name gives the number of that series instead of a second one.
    EXPECT_EQ(BGR_CREATESERIES(graph, "First", 0), 1);
    BGR_DESTROYSERIES(graph, 3);
    EXPECT_EQ(data_of(owner), "New B | First: | S1: - 7 - - 8");
    EXPECT_EQ(BGR_RESET(graph, static_cast<BgrReset>(4)), bgr_refused);
    // Without categories the items go too, but the series and their names stay.
    BGR_RESET(graph, BgrReset::categories);
    EXPECT_EQ(data_of(owner), "| First: | S1:");
}

TEST(GraphData, ResettingTheSeriesKeepsTheCategories)
{
    const auto owner = make_graph(column, {{1, 2}, {3}});
    // The values are read after the refusal to show that it removed nothing.
    EXPECT_EQ(BGR_RESET(owner.get(), static_cast<BgrReset>(-1)), bgr_refused);
    EXPECT_EQ(data_of(owner), "A B | S1: 1 2 | S2: 3");
    BGR_RESET(owner.get(), BgrReset::series);
    EXPECT_EQ(data_of(owner), "A B");
}

TEST(GraphData, ASeriesHoldsFiveHundredItems)
{
    const auto owner = make_graph(column, {{}});
    BgrGraph* graph = owner.get();
    // A far position must be turned down before the gap is filled with nulls, or this would try to
    // add some two thousand million items.
    EXPECT_EQ(BGR_INSERTITEM(graph, 1, INT_MAX, 1, ""), bgr_series_full);
    EXPECT_EQ(BGR_SETCATEGORYLABEL(graph, INT_MAX, "far"), 0);
    for (int position = 1; position <= bgr_max_items; ++position)
        ASSERT_EQ(BGR_INSERTITEM(graph, 1, 0, 1, ""), position);
    EXPECT_EQ(BGR_INSERTITEM(graph, 1, 0, 1, ""), bgr_series_full);
    EXPECT_EQ(BGR_INSERTITEMDOUBLE(graph, 1, 0, std::vector{1.0, 2.0}), -4);
    EXPECT_EQ(BGR_SETITEM(graph, 1, 500, 1, ""), bgr_series_full);
}

TEST(GraphData, ItemsLookLikeTheirSeriesUntilChanged)
{
    const auto owner = make_graph(column, {{1, 2, 3}});
    BgrGraph* graph = owner.get();
    const auto color_of = [](const BgrGraph* of, int position) {
        BgrColor color = 0;
        BGR_GETITEMCOLOR(of, 1, position, color);
        return color;
    };
    // The item is coloured before the series, so the later series colour must pass over an item
    // that has its own.
    BGR_SETITEMCOLOR(graph, 1, 2, 0x123456);
    BGR_SETSERIESCOLOR(graph, 1, 0x654321);
    EXPECT_EQ(color_of(graph, 1), 0x654321u);
    EXPECT_EQ(color_of(graph, 2), 0x123456u);

    const BgrGraphPtr copy(BGR_COPYGRAPH(graph));
    EXPECT_EQ(data_of(copy), data_of(owner));
    // The copy takes the data but not the colours: item 2 has neither its own colour nor the one
    // set for the series.
    EXPECT_EQ(color_of(copy.get(), 2), RGB(255, 0, 0));

    BGR_SETGRAPHTYPE(graph, pie);
    EXPECT_EQ(color_of(graph, 2), 0x123456u);
    // The own colour outlives the change of type. Once it is reset, the second slice takes the
    // pie's colour for its position and not that of the series.
    BGR_RESETITEMCOLORS(graph, 1, 2);
    EXPECT_EQ(color_of(graph, 2), RGB(0, 255, 0));
}

TEST(GraphData, RefusalsAndInheritedLooks)
{
    // Fifteen slices, one more than there are colours, so the last one wraps round to the first
    // colour.
    const auto owner = make_graph(pie, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}});
    BgrGraph* graph = owner.get();
    BgrColor color = 0;
    BGR_GETITEMCOLOR(graph, 1, 3, color);
    // A colour holds blue in its high byte and red in its low one, so this is blue. The shade
    // below halves it, 255 to 127.
    EXPECT_EQ(color, 0xFF0000U);
    BGR_GETITEMSHADECOLOR(graph, 1, 3, color);
    EXPECT_EQ(color, 0x7F0000U);
    BGR_GETITEMCOLOR(graph, 1, 15, color);
    EXPECT_EQ(color, 0x0000FFU) << "the colours repeat every fourteen slices";

    EXPECT_EQ(BGR_SETITEMPIEEXPLODEPERCENT(graph, 1, 2, 40), bgr_done);
    // A percentage out of range is refused and not clamped, so the 40 stays.
    EXPECT_EQ(BGR_SETITEMPIEEXPLODEPERCENT(graph, 1, 2, 501), bgr_refused);
    int percent = 0;
    BGR_GETITEMPIEEXPLODEPERCENT(graph, 1, 2, percent);
    EXPECT_EQ(percent, 40);
    // A pair of numbers is a point, which a pie doesn't take.
    EXPECT_EQ(BGR_SETITEMDOUBLE(graph, 1, 0, std::vector{1.0, 2.0}), bgr_refused);
    EXPECT_EQ(BGR_SETSERIESBITMAPENUM(graph, 1, static_cast<BgrSymbol>(77)), bgr_refused);
    EXPECT_EQ(BGR_GETITEMNUMBER(graph, 1, 0, BgrItemValue::series), 1);

    BGR_SETGRAPHTYPE(graph, line);
    EXPECT_EQ(BGR_SETSERIESOVERLAY(graph, 1, true), 1);
    // Starts as true, so that the check shows the overlay is off on a line graph in spite of the
    // call above.
    bool overlay = true;
    BGR_GETSERIESOVERLAY(graph, 1, overlay);
    EXPECT_FALSE(overlay);
}

TEST(GraphData, SeriesAreRenumberedAndFoundByName)
{
    const auto owner = make_graph(column, {{1}, {2}, {3}, {4}});
    BgrGraph* graph = owner.get();
    // The later series move down by one but keep their names: S4 is now number 3.
    BGR_DESTROYSERIES(graph, 2);
    EXPECT_EQ(data_of(owner), "A | S1: 1 | S3: 3 | S4: 4");
    EXPECT_EQ(BGR_GETSERIESBYNAME(graph, "S4"), 3);
    BGR_SETSERIESNAME(graph, 3, "Four");
    EXPECT_EQ(BGR_GETSERIESBYNAME(graph, "Four"), 3);
    // The lookup below uses the name without the prefix, and position 0 puts the series after the
    // three that are left.
    EXPECT_EQ(BGR_CREATESERIES(graph, "@overlay\tTrend", 0), 4);
    EXPECT_EQ(BGR_GETSERIESBYNAME(graph, "Trend"), 4);
    bool overlay = false;
    BGR_GETSERIESOVERLAY(graph, 4, overlay);
    EXPECT_TRUE(overlay);
}

TEST(GraphData, TestDataFollowsTheType)
{
    const auto graph = make_graph(column);
    BGR_CREATETESTDATA(graph.get());
    EXPECT_EQ(BGR_GETSERIESCOUNT(graph.get()), 3);
    // Going from a column graph to a pie leaves one of the three series.
    BGR_SETGRAPHTYPE(graph.get(), pie);
    EXPECT_EQ(data_of(graph), "Jan Feb Mar Apr May | Mainfrm.: 250 150 200 130 100");

    const auto points = make_graph(scatter);
    BGR_CREATETESTDATA(points.get());
    // The second call must not add to the first: there are still three series afterwards.
    BGR_CREATETESTDATA(points.get());
    EXPECT_EQ(BGR_GETSERIESCOUNT(points.get()), 3);
    EXPECT_EQ(BGR_GETCATEGORYCOUNT(points.get()), 0);
    // Scatter points have no categories, so the text begins at the first series. It shows the y
    // values; the x values are read separately below.
    EXPECT_EQ(data_of(points).substr(0, 36), "| Mainfrm.: 250 150 200 130 100 | Mi");
    EXPECT_EQ(BGR_GETITEMNUMBER(points.get(), 1, 4, BgrItemValue::x), 61);
}

TEST(GraphAutoscale, PicksRoundRanges)
{
    constexpr auto linear = BgrScaleType::linear;
    constexpr auto decades = BgrScaleType::log_10;
    // A 0 for round_to or wanted_divisions leaves the choice to the autoscaling. With round_to 20,
    // 47 goes up to 60 in 3 steps of 20; with 4 divisions wanted, the maximum stays 50 and each
    // step is 12.5. On the logarithmic scale 1 to 1000 is three decades, one division each, and
    // round_to changes nothing.
    const struct {
        BgrScaleType scale;
        double least, most, round_to;
        int wanted_divisions;
        double minimum, maximum;
        int divisions;
    } cases[] = {
        {linear, 3, 47, 0, 0, 0, 50, 5},
        {linear, -30, 70, 0, 0, -30, 120, 5},
        {linear, 5, 5, 0, 0, 0, 5, 5},
        {linear, 0, 0, 0, 0, 0, 10, 2},
        {linear, 100, 949, 0, 0, 0, 1000, 5},
        {linear, 0, 0.25, 0, 0, 0, 0.26, 5},
        {linear, -470, -3, 0, 0, -500, 0, 5},
        {linear, -1, 90, 0, 0, -22.5, 90, 5},
        {linear, 3, 47, 20, 0, 0, 60, 3},
        {linear, 3, 47, 0, 4, 0, 50, 4},
        {decades, 1, 1000, 0, 0, 1, 1000, 3},
        {decades, 1, 1000, 0.5, 0, 1, 1000, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.least << ".." << test.most);
        BgrAxis axis(BgrAxisKind::value);
        // These three are input and must be set before the call, which writes the limits and
        // divisions. The wish stays in majordivs; the outcome is in divisions.
        axis.scaletype = test.scale;
        axis.roundto = test.round_to;
        axis.majordivs = test.wanted_divisions;
        bgr_autoscale_axis(test.least, test.most, axis);
        // The steps may be fractions such as 0.26 / 5 = 0.052, so the limits are compared with a
        // tolerance.
        EXPECT_NEAR(axis.minval, test.minimum, 1e-9);
        EXPECT_NEAR(axis.maxval, test.maximum, 1e-9);
        EXPECT_EQ(axis.divisions, test.divisions);
    }
}

TEST(GraphAutoscale, StacksSpanTheirTotalsBothWays)
{
    // Positive and negative values stack apart from each other. A has 10 up and 5 down, B 20 up
    // and 1 down, so the stacked range is -5 to 20, the same as for plain columns.
    for (const BgrGraphType type : {stacked_column, column}) {
        const auto graph = make_graph(type, {{10, 20}, {-5, -1}});
        const MemoryDC dc({}, graph_size);
        BGR_SHOWGRAPH(graph.get(), dc, 0, 0, graph_size.cx, graph_size.cy);
        EXPECT_EQ(BGR_GETAXISMINVAL(graph.get(), BgrAxisKind::value), -5);
        EXPECT_EQ(BGR_GETAXISMAXVAL(graph.get(), BgrAxisKind::value), 20);
    }
    // Both values at A are positive, 10 + 15 = 25, which exceeds the 20 at B.
    const auto stacked = make_graph(stacked_column, {{10, 20}, {15, -1}});
    const MemoryDC dc({}, graph_size);
    BGR_SHOWGRAPH(stacked.get(), dc, 0, 0, graph_size.cx, graph_size.cy);
    EXPECT_EQ(BGR_GETAXISMAXVAL(stacked.get(), BgrAxisKind::value), 25) << "the total at A, not the largest value";
}

TEST(GraphAutoscale, PlacesValuesRoundingAwayFromTheStart)
{
    BgrAxis axis(BgrAxisKind::value);
    axis.set_range(0, 128);
    // 64.25 of 128 is 128.5 of 256 pixels. Going up from 0 that gives 129; going down from 256 it
    // is 127.5 and gives 127, in both cases the pixel farther from the start.
    EXPECT_EQ(axis.position(0, 256, 64.25), 129);
    EXPECT_EQ(axis.position(256, 0, 64.25), 127) << "an axis that grows upward";
    // 150 is beyond the maximum of 128, so it is held at the end of the axis.
    EXPECT_EQ(axis.position(300, 100, 150), 100);
    EXPECT_EQ(axis.origin_position(300, 100), 300);
    // Zero is outside 10 to 50, so the axis has no origin to place.
    axis.set_range(10, 50);
    EXPECT_EQ(axis.origin_position(300, 100), std::nullopt);

    axis.scaletype = BgrScaleType::log_10;
    axis.set_range(1, 1000);
    // 10 is one decade of three, so it lies a third of the way along.
    EXPECT_EQ(axis.position(0, 300, 10), 100);
    EXPECT_EQ(axis.position(0, 300, -5), 0) << "what has no logarithm sits at the origin";
}

TEST(GraphText, DecodesEscapes)
{
    // The codes are decimal 065, hexadecimal h42 and octal o103, for A, B and C. A doubled tilde
    // gives one tilde, n a line break, an unknown letter itself, and a lone tilde at the end
    // nothing.
    EXPECT_EQ(bgr_text_decode("~065~h42~o103~~~n~x~"), "ABC~\nx");
    // The h has no hexadecimal digit after it, so the escape gives nothing, and the z is gone as
    // well.
    EXPECT_EQ(bgr_text_decode("cut~hz"), "cut");
}

TEST(GraphImport, ReadsText)
{
    // A row is series, category and value, and a result of 0 or more counts the rows taken. A
    // number is read up to the first character that doesn't fit, so "2.5x" is 2.5 and "none" is 0.
    // A bad row ends the import with a negative result but undoes nothing: the row before it
    // stays, and so does a series it has already created.
    const struct {
        BgrImportRequest request;
        int result;
        std::string data;
    } cases[] = {
        {{"s\ta\t1\r\ns\tb\t2.5x\r\n"}, 2, "a b | s: 1 2.5"},
        {{"s\ta\t1\nt\tb\tnone"}, 2, "a b | s: 1 | t: - 0"},
        {{.source = "h\n0\ts\ta\t1\n0\ts\tb\t2\n", .first_row = 2, .last_row = 2, .first_column = 2}, 1, "a | s: 1"},
        {{"s\ta\t1\ns\tb\n"}, -2, "a | s: 1"},
        {{"s\t\t1"}, -4, "| s:"},
        {{.source = "s\ta\t1", .first_row = 3}, 0, ""},
        {{"", BgrImportSource::clipboard}, -2, ""},
        {{"rows.xyz", BgrImportSource::file}, -8, ""},
        {{"", static_cast<BgrImportSource>(7)}, -4, ""},
    };
    for (const auto& [request, result, data] : cases) {
        // A new graph for each case, since a failed import can leave data behind.
        const auto graph = make_graph(bar);
        EXPECT_EQ(BGR_IMPORT(graph.get(), request), result) << request.source;
        EXPECT_EQ(data_of(graph), data);
    }
}

TEST(GraphImport, AFileSavesBackAsCsv)
{
    // The folder name has a dot too, so the type of the file has to come from the end of the path.
    // West has no Jan, which becomes a null item.
    write_file(scratch_path("v1.2/rows.txt"), "East\tJan\t1.5\nEast\tFeb\t2\nWest\tFeb\t-3\n");
    const auto graph = make_graph(column);
    EXPECT_EQ(BGR_IMPORT(graph.get(), {scratch_path("v1.2/rows.txt"), BgrImportSource::file}), 3);
    BGR_SETAXISLABEL(graph.get(), BgrAxisKind::value, "Sales");
    // The second argument asks for a heading row, made of the labels of the series, category and
    // value axes.
    const uint32_t csv = bgr_save_options(static_cast<int>(RowFormat::csv), true);
    EXPECT_EQ(BGR_SAVEAS(graph.get(), "out.csv", csv), bgr_done);
    EXPECT_EQ(
        read_file(scratch_path("out.csv")), "(None),(None),Sales\r\nEast,Jan,1.5\r\nEast,Feb,2\r\nWest,Feb,-3\r\n");
    EXPECT_EQ(BGR_SAVEAS(graph.get(), "no/such/folder.csv", csv), bgr_refused);
}

TEST(GraphImport, NullItemsAreLeftOutAndUnlabelledCategoriesNumbered)
{
    const auto graph = make_graph(column, {{1, std::nullopt, 3}, {4, 5}});
    // Position 4 skips one in S2, which becomes null, and the empty label leaves the category
    // without a name. On saving, its number 4 takes the place of the label.
    BGR_SETITEM(graph.get(), 2, 4, 7, "");
    const uint32_t csv = bgr_save_options(static_cast<int>(RowFormat::csv), false);
    EXPECT_EQ(BGR_SAVEAS(graph.get(), "out.csv", csv), bgr_done);
    EXPECT_EQ(read_file(scratch_path("out.csv")), "S1,A,1\r\nS1,C,3\r\nS2,A,4\r\nS2,B,5\r\nS2,4,7\r\n");
}

TEST(GraphImport, ScatterPointsGoThroughTheClipboard)
{
    // For a scatter graph the middle column is the x value and not a category. The 10 comes before
    // the 5, so the comparison at the end also shows that points keep their order.
    const std::string rows = "s\t10\t1\r\ns\t5\t2\r\n";
    set_clipboard_text(rows);
    const auto graph = make_graph(scatter);
    EXPECT_EQ(BGR_IMPORT(graph.get(), {"", BgrImportSource::clipboard}), 2);
    // Without this the last check could pass on the text put there at the start.
    EmptyClipboard();
    EXPECT_EQ(BGR_SAVEAS(graph.get(), "", bgr_save_options(static_cast<int>(RowFormat::clipboard), false)), bgr_done);
    EXPECT_EQ(GetClipboardData(CF_TEXT), rows);
}

} // namespace
} // namespace kv::test
