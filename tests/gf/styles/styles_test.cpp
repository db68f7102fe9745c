/*
 * Exercises the styles built on a Gridform, namely grid, labels, graph and crosstab, then the
 * description calls and the custom control's style dialog. Many tests share one table of five
 * sales rows, drive the control by mouse, messages or Modify, and read the outcome back through
 * Describe, pixels, the graph engine or printed words. A graph follows an edit at the next paint,
 * so tests settle the window before they look at it again. The generated crosstab takes two forms:
 * the rows of the first give the definition that the second retrieves into.
 */
#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "gf/data/interface.h"
#include "gf/definition/info.h"
#include "gf/window/crosstab.h"
#include "gf/window/custom_control.h"
#include "platform/gdi/picture.h"
#include "styles_fixture.h"
#include "support/test_database.h"

#include <algorithm>
#include <ranges>

namespace kv::test {
namespace {

constexpr COLORREF grid_gray = RGB(128, 128, 128);

// Tea in North occurs twice, 120 and 30, so a sum differs from any single row: North has 150 of
// Tea and 200 of Coffee.
const std::string sales_table = R"(table(column=(type=char(12) name=region dbname="region")
    column=(type=char(12) name=product dbname="product") column=(type=number name=amount dbname="amount"))
    data("North", "Tea", 120, "South", "Tea", 80, "North", "Coffee", 200, "North", "Tea", 30, "West", "Coffee", 95)
)";

std::string grid_source()
{
    // Objects are placed 110 apart with a width of 100, which leaves gaps that the grid has to
    // close itself.
    std::string source = "release 3; gridform(units=1 processing=1) header(height=22) detail(height=20)" + sales_table;
    int id = 0;
    for (const char* name : {"region", "product", "amount"}) {
        source +=
            placed(fmt::format(R"(text(band=header name={0}_t text="{0}" font.weight="700")", name), id * 110, 3, 100);
        source += placed(fmt::format("column(id={} tabsequence={}", id + 1, id * 10 + 10), id * 110, 2, 100);
        ++id;
    }
    return source;
}

using Grid = StylesTest;

TEST_F(Grid, ColumnsLieEdgeToEdgeAndAreResizedByTheirBorder)
{
    open(grid_source());
    ui().screenshot("gridform_grid", window);
    // The source says 0, 110 and 220. The grid starts at 2 and adds each width and 2 for the line:
    // 2 + 100 + 2 = 104, then 206.
    EXPECT_EQ(describe("region.x product.x amount_t.x"), "2\n104\n206");
    EXPECT_EQ(ui().pixel(window, {102, 50}), grid_gray);

    // Pulling region's border from 102 to 152 adds 50 to heading and column alike and pushes what
    // follows: product from 104 to 154, amount from 206 to 256.
    ui().drag(window, {102, 10}, {152, 10});
    EXPECT_EQ(describe("region.width region_t.width product.x amount_t.x"), "150\n150\n154\n256");
    EXPECT_EQ(ui().pixel(window, {152, 50}), grid_gray);
    EXPECT_NE(ui().pixel(window, {102, 50}), grid_gray);

    // Collapsed, and pulled open again from its neighbour's border.
    ui().drag(window, {254, 10}, {20, 10});
    // Dragged past its own left edge, product ends at width 0 and gives up its gap too, so amount
    // moves to 154.
    EXPECT_EQ(describe("amount.x"), "154");
    // Region's border is at 152. One pixel to the right, the drag takes the collapsed product
    // instead and gives it 204 - 154 = 50, while region stays at 150.
    ui().drag(window, {153, 10}, {204, 10});
    EXPECT_EQ(describe("region.width product.width"), "150\n50");
}

// A heading whose column has left the Gridform lies in no grid column, between two or behind the last: it is drawn
// nowhere, least of all over the first column's heading, and keeps its place.
TEST_F(Grid, AHeadingWithoutItsColumnIsNotDrawnOverAnother)
{
    // Leaves out the amount column, so a heading passed in as an orphan has no column below it.
    const auto source = [](std::string_view orphans) {
        std::string text =
            "release 3; gridform(units=1 processing=1) header(height=22) detail(height=20)" + sales_table;
        text += placed(R"(text(band=header name=region_t text="No." font.weight="700")", 0, 3, 100);
        text += placed("column(id=1 tabsequence=10", 0, 2, 100);
        text += placed(R"(text(band=header name=product_t text="Product" font.weight="700")", 220, 3, 100);
        text += placed("column(id=2 tabsequence=20", 220, 2, 100);
        return text + std::string(orphans);
    };
    open(source(""));
    const RECT header{0, 0, 560, 22};
    // Pixels and places without the extra heading are the measure for both positions below.
    const std::vector<COLORREF> without = host->pixels(header);
    const std::string places = describe("region_t.x product_t.x");
    // 110 falls between the columns at 0 and 220; 330 lies behind the last.
    for (const int x : {110, 330}) {
        SCOPED_TRACE(x);
        open(source(placed(R"(text(band=header name=phone_t text="Phone" font.weight="700")", x, 3, 100)));
        ui().screenshot(fmt::format("gridform_grid_heading_without_column_{}", x));
        EXPECT_TRUE(host->pixels(header) == without) << "the other headings are drawn as without it";
        EXPECT_EQ(describe("region_t.x product_t.x"), places);
        // The orphan is not packed with the others: it reports the x it was given.
        EXPECT_EQ(describe("phone_t.x"), std::to_string(x));
    }
    // A column made where the heading lies takes it again.
    modify("create column(band=detail name=amount id=3 x='330' y='2' width='100' height='16')");
    // The window is that of the loop's last pass, whose heading is at 330. The new column has the
    // same x, and both are then packed to 206.
    EXPECT_EQ(describe("amount.x phone_t.x"), "206\n206");
    EXPECT_TRUE(std::ranges::count(host->pixels({208, 4, 250, 18}), RGB(0, 0, 0)) > 0) << "and it is drawn";
}

TEST_F(Grid, AHeaderSelectsAndMovesItsColumn)
{
    open(grid_source());
    ui().click(window, {150, 10});
    // First row, last row, then the column: a click in the heading takes all five rows. It is no
    // drag, so product stays where it is.
    EXPECT_EQ(describe("gridform.selected"), "1/5/product");
    EXPECT_EQ(describe("product.x"), "104");

    // From 250, inside amount, to 10, in the left part of region: amount goes in front and the
    // others close up behind it.
    ui().drag(window, {250, 10}, {10, 10});
    EXPECT_EQ(describe("amount.x amount_t.x region.x product.x"), "2\n2\n104\n206");
    // Tab order is dealt out again from left to right: amount gets the 10 that region had, and
    // product, now last, gets 30.
    EXPECT_EQ(describe("amount.tabsequence product.tabsequence"), "10\n30");
}

// The places a move stores are those of the Gridform at its full size, whatever the zoom it was moved under.
TEST_F(Grid, AColumnMovedUnderAZoomStoresTheLayoutOfTheFullSize)
{
    for (const int zoom : {50, 30, 200}) {
        // At zoom 200 the three columns need about 612 pixels, more than the default window has.
        open(grid_source(), {900, 300});
        modify(fmt::format("gridform.zoom={}", zoom));
        // At 50 percent this is 51 and at 200 it is 204, but at 30 it is 30.6, cut to 30. Places
        // worked back from such rounded pixels would miss the full size values expected below.
        const int step = 102 * zoom / 100; // from one column's left edge to the next one's
        // Starts in the middle of the third column, at 127 for zoom 50, and just below the top, so
        // that it hits the heading even when that is about 6 pixels high.
        ui().drag(window, {2 * step + step / 2, 5 * zoom / 100 + 1}, {2, 5 * zoom / 100 + 1});
        EXPECT_EQ(describe("amount.x amount_t.x region.x product.x"), "2\n2\n104\n206") << zoom;
        EXPECT_EQ(describe("region.width product.width amount.width"), "100\n100\n100") << zoom;
    }
}

TEST_F(Grid, AHeaderClickedWithShiftSelectsWholeColumnsFromTheFirstRange)
{
    open(grid_source());
    modify("gridform.selected='2/3/product/amount'");
    // The selected columns are extended to region, and as a heading stands for whole columns, rows
    // 2 to 3 grow to 1 to 5.
    ui().click(window, {50, 10}, with_shift);
    EXPECT_EQ(describe("gridform.selected"), "1/5/region/product/amount");
}

TEST_F(Grid, PrintsItsLinesOnlyAroundItsColumns)
{
    open(grid_source());
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    write_file(screenshot_path("gridform_grid_printed.png"), printed_page());
    const Surface page = *decode_png(printed_page());
    const auto has_ink = [&](int x) {
        // Any pixel that is not white in the top 200 lines counts, be it a grid line or text.
        return std::ranges::any_of(std::views::iota(0, 200), [&](int y) { return page.row(y)[x] != white_pixel; });
    };
    // The third column ends at 306 plus the left margin, so lines still cross at 320, while at 340
    // the paper has to be blank.
    EXPECT_TRUE(has_ink(320));
    EXPECT_FALSE(has_ink(340));
}

TEST_F(Grid, ScrollsAColumnAtATime)
{
    open(grid_source(), {150, 200}, WS_HSCROLL);
    // A step goes to the next column's left edge, 104, not by a fixed distance. The step back
    // returns to 0, not to 2, where region begins.
    for (const auto& [code, position] : {std::pair{SB_LINEDOWN, "104"}, {SB_LINEUP, "0"}}) {
        SendMessage(window, WM_HSCROLL, code);
        EXPECT_EQ(describe("gridform.horizontalscrollposition"), position);
    }
}

using Labels = StylesTest;

TEST_F(Labels, EachShowsItsRowAndTheEmptyOnesShowNothing)
{
    open(R"(release 3; gridform(units=1 processing=2 label.width=220 label.height=70 label.rows=2 label.columns=3
        label.rows.spacing=10 label.columns.spacing=10 label.sheet=yes label.ellipse_width=16 label.ellipse_height=16
        print.margin.left=40 print.margin.top=40) detail(height=70))"
            + sales_table + placed(R"(text(band=detail text="Deliver to" font.weight="700")", 10, 6, 100)
            + placed("column(id=1", 10, 26, 400)
            + placed(R"(compute(band=detail expression="product + '!'")", 10, 46, 90),
        {820, 260});
    ui().screenshot("gridform_labels", window);

    const auto printed = [&] {
        EXPECT_EQ(SendMessage(window, GFM_PRINT), 0);
        return printed_words();
    };
    // Text is read across the page, line by line: three labels, then two. The sixth place has no
    // row and must not print even the fixed text.
    EXPECT_EQ(printed(),
        "Deliver to Deliver to Deliver to North South North Tea! Tea! Coffee! "
        "Deliver to Deliver to North West Tea! Coffee! |");
    // Top down with two rows of labels, rows 1 and 2 fill the first column and 3 and 4 the second,
    // so North's Tea stands beside North's Coffee. Row 5 starts below them.
    modify("gridform.label.columns=2 gridform.label.topdown=yes");
    EXPECT_EQ(printed(),
        "Deliver to Deliver to North North Tea! Coffee! Deliver to Deliver to South North Tea! Tea! "
        "Deliver to West Coffee! |");
}

using Graph = StylesTest;

TEST_F(Graph, GroupsTheRowsAndFollowsAnEdit)
{
    open("release 3; gridform(units=1 processing=3) detail(height=0)" + sales_table
        + R"~(graph(band=background name=chart x="0" y="0" width="560" height="300" sizetodisplay=1 graphtype="7"
            title="Sales" legend="4" category.label="Region" values.label="Amount"
            category="region" series="product" values="sum(amount for graph)"))~");
    ui().screenshot("gridform_graph", window);

    const auto value = [&](std::string_view series, std::string_view category) {
        // Asked for on each call, as an edit makes the graph again.
        const auto* graph = from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart")));
        return BGR_GETITEMNUMBER(
            graph, BGR_GETSERIESBYNAME(graph, series), BGR_FINDCATEGORY(graph, category), BgrItemValue::y);
    };
    EXPECT_EQ(value("Tea", "North"), 150);
    EXPECT_EQ(value("Coffee", "West"), 95);
    // Row 4 is North's second Tea, so its 30 becomes 500 and the sum 120 + 500 = 620.
    GFSETITEMDOUBLE(window, 4, 3, 500);
    ui().settle();
    EXPECT_EQ(value("Tea", "North"), 620);

    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    write_file(screenshot_path("gridform_graph_printed.png"), printed_page());
    EXPECT_NE(printed_words().find("Coffee"), std::string::npos);
}

// A graph's series is taken away by Modify, as the graph dialog's empty Series does: the rows then make one
// series, and a series given again divides them anew.
TEST_F(Graph, ModifyTakesTheSeriesAwayAndGivesItBack)
{
    open("release 3; gridform(units=1 processing=3) detail(height=0)" + sales_table
        + R"~(graph(band=background name=chart x="0" y="0" width="560" height="300" graphtype="7"
            category="region" series="product" values="sum(amount for graph)"))~");
    const auto graph = [&] { return from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart"))); };
    // Gives the later checks their meaning: Tea and Coffee have to be two series before Modify
    // merges them.
    ASSERT_NE(BGR_GETSERIESBYNAME(graph(), "Tea"), BGR_GETSERIESBYNAME(graph(), "Coffee"));
    modify("chart.series=''");
    // An emptied series reads as a question mark, not as an empty string.
    EXPECT_EQ(host->describe("chart.series"), "?");
    ASSERT_EQ(BGR_GETSERIESCOUNT(graph()), 1);
    // The one series that is left is found under an empty name.
    EXPECT_EQ(BGR_GETITEMNUMBER(
                  graph(), BGR_GETSERIESBYNAME(graph(), ""), BGR_FINDCATEGORY(graph(), "North"), BgrItemValue::y),
        150 + 200)
        << "Tea and Coffee together";
    modify("chart.series='product'");
    EXPECT_EQ(BGR_GETITEMNUMBER(
                  graph(), BGR_GETSERIESBYNAME(graph(), "Tea"), BGR_FINDCATEGORY(graph(), "North"), BgrItemValue::y),
        150);
}

// A row without a category, null or empty, gives a null point: its value does not land on another series'
// category that happens to stand at the point's position.
TEST_F(Graph, ARowWithoutACategoryIsANullPoint)
{
    // Put in place of South's first product, once as null and once as an empty string in quotes.
    for (const char* missing : {"null", R"("")"}) {
        open(fmt::format(R"~(release 3; gridform(units=1 processing=3) detail(height=0)
            table(column=(type=char(12) name=region dbname="region") column=(type=char(12) name=product dbname="product")
            column=(type=number name=amount dbname="amount"))
            data("North", "Tea", 120, "South", {}, 30, "South", "Coffee", 50)
            graph(band=background name=chart x="0" y="0" width="400" height="200" graphtype="7"
            category="product" series="region" values="sum(amount for graph)"))~",
            missing));
        const auto* graph = from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart")));
        ASSERT_TRUE(graph) << missing;
        const int south = BGR_GETSERIESBYNAME(graph, "South");
        // South's 30 is its first point and Tea the first category; matched by position, the 30
        // would show up as South's Tea.
        EXPECT_EQ(BGR_ITEMISNULL(graph, south, BGR_FINDCATEGORY(graph, "Tea")), 1) << missing;
        // The null point must not displace the row after it, whose 50 belongs to Coffee.
        EXPECT_EQ(BGR_GETITEMNUMBER(graph, south, BGR_FINDCATEGORY(graph, "Coffee"), BgrItemValue::y), 50) << missing;
    }
}

// A font attribute that a graph's text is given changes that much of the engine's font, whether the definition
// gives it alone or a Modify does; what is not given keeps the engine's own, as the title's bold.
TEST_F(Graph, AFontAttributeChangesThatMuchOfItsText)
{
    open("release 3; gridform(units=1 processing=3) detail(height=0)" + sales_table
        + R"~(graph(band=background name=chart x="0" y="0" width="560" height="300" sizetodisplay=1 graphtype="7"
            title="Sales" category="region" series="product" values="sum(amount for graph)"
            category.dispattr.font.escapement="900"))~");
    // Reads the font back from the graph engine, so the checks see what results and not what the
    // definition says.
    const auto font = [&](BgrTextCode code) {
        BgrDisplayAttributes look;
        BGR_GETDISPLAYATTRIBUTES(
            from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart"))), code, look);
        return look.font;
    };
    EXPECT_EQ(font(BgrTextCode::category_axis).lfEscapement, 900);
    const LOGFONT title = font(BgrTextCode::title);
    ASSERT_EQ(title.lfWeight, FW_BOLD);

    // The field checked need not be the one changed: the third case sets the title's height and
    // checks that its weight is still bold.
    const struct {
        const char* change;
        BgrTextCode code;
        int LOGFONT::* field;
        int value;
    } cases[] = {
        {"chart.category.dispattr.font.escapement=450", BgrTextCode::category_axis, &LOGFONT::lfEscapement, 450},
        {"chart.values.dispattr.font.weight=700", BgrTextCode::value_axis, &LOGFONT::lfWeight, FW_BOLD},
        {"chart.title.dispattr.font.height=-20", BgrTextCode::title, &LOGFONT::lfWeight, FW_BOLD},
    };
    for (const auto& [change, code, field, value] : cases) {
        modify(change);
        ui().settle();
        EXPECT_EQ(font(code).*field, value) << change;
    }
    EXPECT_EQ(font(BgrTextCode::title).lfFaceName, title.lfFaceName);
}

// Without an aggregate or a series list each row is a point of its own, in buffer order; a null becomes 0 and is
// marked, in a scatter graph for either of its two values, and a marked point reads 0.
TEST_F(Graph, PlotsEachRowWhenNothingGroupsThem)
{
    // Two nulls in different columns: South has no amount, East has no cost.
    const std::string rows = R"(table(column=(type=char(12) name=region dbname="region")
        column=(type=number name=amount dbname="amount") column=(type=number name=cost dbname="cost"))
        data("North", 120, 1, "South", null, 2, "East", 200, null, "West", 95, 4))";
    for (const char* type : {"12", "14"}) {
        open(fmt::format(R"~(release 3; gridform(units=1 processing=3) detail(height=0){}
            graph(band=background name=chart x="0" y="0" width="400" height="200" graphtype="{}"
            category="{}" values="amount"))~",
            rows, type, type == std::string_view("14") ? "cost" : "region"));
        const auto* graph = from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart")));
        ASSERT_TRUE(graph) << type;
        ASSERT_EQ(BGR_GETSERIESCOUNT(graph), 1) << type;
        ASSERT_EQ(BGR_GETITEMCOUNT(graph, 1), 4) << type;
        std::string points;
        for (int item = 1; item <= 4; ++item) {
            points += fmt::format("{}{} ", BGR_GETITEMNUMBER(graph, 1, item, BgrItemValue::y),
                BGR_ITEMISNULL(graph, 1, item) == 1 ? "null" : "");
        }
        // By region just South's null amount is marked, and East keeps 200. Type 14 takes cost in
        // the category's place, so East's missing cost marks that point too and its 200 reads 0.
        EXPECT_EQ(points, type == std::string_view("14") ? "120 0null 0null 95 " : "120 0null 200 95 ") << type;
    }
}

TEST_F(Graph, OverThePageFollowsTheScrolling)
{
    std::string rows;
    for (int row = 1; row <= 30; ++row)
        rows += fmt::format("{}\"r{}\", {}", row > 1 ? ", " : "", row, row);
    // The default window is 300 high; below the header of 100 there is room for ten rows of 20, so
    // the first page is r1 to r10.
    open(fmt::format(R"~(release 3; gridform(units=1) header(height=100) detail(height=20)
        table(column=(type=char(12) name=region dbname="region") column=(type=number name=amount dbname="amount"))
        data({}) graph(band=header name=chart x="0" y="0" width="400" height="98" graphtype="7" range=-1
        category="region" values="amount"))~",
        rows));
    const auto labels = [&] {
        const auto* graph = from_lparam<BgrGraph>(SendMessage(window, GFM_GET_GRAPH, 0, to_lparam("chart")));
        // Categories count from 1, so their number is also the index of the last one.
        const int count = BGR_GETCATEGORYCOUNT(graph);
        return fmt::format(
            "{}..{} ", BGR_GETCATEGORYLABEL(graph, 1).value_or(""), BGR_GETCATEGORYLABEL(graph, count).value_or(""));
    };
    // Kept before scrolling, since labels reads the graph as it is at the time of the call.
    const std::string first_page = labels();
    SendMessage(window, WM_VSCROLL, SB_PAGEDOWN);
    ui().settle();
    EXPECT_EQ(first_page + labels(), "r1..r10 r11..r20 ");
}

TEST_F(Graph, MayBeDestroyedAsItIsMade)
{
    open("release 3; gridform(units=1 processing=3) detail(height=0)" + sales_table
        + R"~(graph(band=background name=chart x="0" y="0" width="560" height="300" graphtype="7"
            category="region" values="sum(amount for graph)"))~");
    // Set after opening, so that the window is destroyed from inside the notification when the
    // graph is made again, not when it is first made.
    host->on(GFN_GRAPHCREATE, [&] { DestroyWindow(window); });
    GFSETITEMDOUBLE(window, 1, 3, 500); // the graph is made again at the next paint
    ui().settle();
    EXPECT_FALSE(IsWindow(window));
}

class Crosstab : public StylesTest {
protected:
    // As the painter does: the definition is generated from the rows that there are.
    void open_generated()
    {
        // There is a single product, so the generated definition begins with one value column;
        // North has it twice, which makes 150.
        database.run("create table sales (region varchar(12), product varchar(12), amount integer);"
                     "insert into sales values ('North', 'Tea', 120), ('South', 'Tea', 80), ('North', 'Tea', 30)");
        open(R"~(release 3; gridform(units=1) detail(height=20)
            table(column=(type=char(12) name=region dbname="region") column=(type=char(12) name=product dbname="product")
                column=(type=number name=amount dbname="amount") retrieve="select region, product, amount from sales")
            crosstab(band=foreground crosstabonly=yes columns="product" rows="region" values="sum(amount for crosstab)"))~");
        ASSERT_EQ(retrieve(), 3);
        const std::string source = GFCROSSTABDEF(*instance).value();
        // Replaces the host, so the new window has neither rows nor a transaction and callers have
        // to retrieve once more.
        open(source, {640, 160});
    }

    LRESULT retrieve()
    {
        // Set before each retrieve, because open makes a new window and the transaction was given
        // to the old one.
        GFSETTRANS(window, session.get());
        const LRESULT rows = SendMessage(window, GFM_RETRIEVE);
        ui().settle();
        return rows;
    }

    // Destroyed here because the session and database members go right after this body.
    ~Crosstab() override { DestroyWindow(window); }

    TestDatabase database;
    DbiSessionPtr session = database.connect();
};

TEST_F(Crosstab, GainsColumnsFromTheData)
{
    open_generated();
    retrieve();
    EXPECT_EQ(describe("gridform.data"), "North\t150\r\nSouth\t80");

    // Neither the quote nor the tab may be taken for anything but a part of the key.
    database.run("delete from sales where region = 'South';"
                 "insert into sales values ('West', 'Coffee', 95), ('North', '5\" Tea\tpot', 7)");
    // The second round has the same data and must not add the columns again.
    for (int round = 0; round < 2; ++round) {
        retrieve();
        // Tea keeps its place and the new products follow in order of name, not as inserted. Pairs
        // without a sale give 0.
        EXPECT_EQ(describe("gridform.data"), "North\t150\t7\t0\r\nWest\t0\t0\t95");
    }
    // The four are region and three products.
    EXPECT_EQ(describe("gridform.column.count col4_t.text"), "4\nSum For Coffee");
    // The row functions go over the columns made for a value, and a value that has none sums to 0.
    EXPECT_EQ(
        describe("evaluate('crosstabsum(1)', 1) evaluate('crosstabmax(1)', 1) evaluate('crosstabcount(1)', 1) "
                 "evaluate('crosstabavg(1)', 2) evaluate('isnull(crosstabmax(2))', 1) evaluate('crosstabsum(2)', 1)"),
        "157\n150\n3\n31.6666666666667\ntrue\n0");
    EXPECT_TRUE(ui().boxes().empty());
    ui().screenshot("gridform_crosstab", window);
}

TEST_F(Crosstab, WarnsOfTooManyColumns)
{
    open_generated();
    // P1 to P300 and the Tea already there make 301 products.
    database.run("insert into sales with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                 "select 'East', 'P' || i, i from n");
    retrieve();
    ASSERT_EQ(ui().boxes().size(), 1U);
    EXPECT_EQ(ui().boxes()[0].text, "Warning: Crosstab can only hold up to 300 columns.");
}

TEST_F(Crosstab, APlacedOneIsAChildGridWithSummaries)
{
    open("release 3; gridform(units=1) detail(height=0)" + sales_table
        + R"~(crosstab(band=foreground name=matrix x="10" y="10" width="520" height="220" border="2" title="Sales"
            columns="product" rows="region" values="sum(amount for crosstab)"
            crosscol=(width=100 font.face="Arial" crosshdr=(font.face="Arial"))
            crosscol=(width=100 format="0.00" summaries="sum(@col for all)" font.face="Arial" font.height="-9"
                crosshdr=(header1="'Sold'" header2="@col" font.face="Arial" font.height="-9" font.weight="700"))))~");
    ui().screenshot("gridform_placed_crosstab", window);
    const auto child = [&] { return gf_crosstab_window(*gf_find_object(*instance, "matrix")); };
    // Coffee comes before Tea although Tea is first in the data. West has no Tea and South no
    // Coffee, so those cells are 0.
    EXPECT_EQ(GFDESCRIBE(child(), "gridform.data"), "North\t200\t150\r\nWest\t95\t0\r\nSouth\t0\t80");

    // Row 2 of the parent is South's Tea, which goes from 80 to 90. The child follows, and its
    // summary line adds up 200 + 95 + 0 = 295 and 150 + 0 + 90 = 240.
    GFSETITEMDOUBLE(window, 2, 3, 90);
    ui().settle();
    ASSERT_EQ(SendMessage(window, GFM_PRINT), 0);
    EXPECT_EQ(
        printed_words(), "Sold Sold Coffee Tea North 200.00 150.00 West 95.00 0.00 South 0.00 90.00 295.00 240.00 |");
}

TEST(Description, ListsRegionsObjectsAndColumnsForThePainter)
{
    const GfHandle instance = every_clause();
    GfInfo info = GFINFOBEGIN(*instance);
    std::string regions;
    // The info keeps the position of the walk, so the call for the first region has to come before
    // those for the next.
    for (auto region = GFINFOREGIONFIRST(info); region; region = GFINFOREGIONNEXT(info))
        regions += fmt::format("{}.{} ", static_cast<int>(region->kind), region->group_number);
    // Before the dot is the region's kind, after it the group's number, with 0 outside groups.
    // Kinds 5 and 6 come once for each of the two groups.
    EXPECT_EQ(regions, "7.0 1.0 5.1 5.2 2.0 6.1 6.2 3.0 4.0 8.0 ");
    EXPECT_EQ(GFINFOGRAPH(*GFINFOGETFIRSTOBJECT(info)).texts.at("title.dispattr.font.face"), "Arial");
    EXPECT_EQ(GFINFOCOLUMN(*gf_find_object(*instance, "salary")).limit, 50);

    int columns = 0;
    for (auto column = GFINFOGETFIRSTCOLUMN(info); column; column = GFINFOGETNEXTCOLUMN(info))
        ++columns;
    EXPECT_EQ(columns, 11);
    const GfInfoTable table = GFINFOTABLE(info);
    // The index counts from 0, so this is the second argument; the statement refers to it by name.
    EXPECT_EQ(table.arguments.at(1), (DbiArgument{"ids", DbiArgumentType::NumberList}));
    EXPECT_TRUE(table.statement->ends_with("in (:ids)"));
}

TEST(Description, ChecksFilters)
{
    GfExprSymbols symbols;
    symbols.add_column("salary", GfType::Number, 8);
    // An empty text stands for a filter that is accepted.
    const std::pair<const char*, const char*> cases[] = {{"salary > 1", ""},
        {"salary", "Expression does not evaluate to true/false."},
        {"sum(salary for all) > 1", "Expression cannot contain an aggregate function."}};
    for (const auto& [text, expected] : cases) {
        // New for each case, so that a message from the one before cannot satisfy the check.
        std::string error;
        EXPECT_EQ(GFINFOVERIFYFILTER(symbols, text, error), *expected == '\0');
        EXPECT_EQ(error, expected);
    }
}

TEST(CustomControl, TheStyleDialogChangesOnlyItsOwnBits)
{
    CTLSTYLE record{.style = WS_CHILD | WS_HSCROLL};
    UiDriver ui;
    // The dialog holds the call until Return is pressed, so the record is read after that.
    ui.start([&] { GFCONTROLSTYLE({}, record); });
    ui.type("app.kvl(d_list)");
    ui.screenshot("gridform_control_style");
    ui.click(ui.find("Border"));
    ui.press(VK_RETURN);
    EXPECT_EQ(record.title, "app.kvl(d_list)");
    // Border joins the WS_HSCROLL that was there. WS_CHILD is set but not listed among the flags,
    // so its survival is checked by itself.
    EXPECT_EQ(GFCONTROLFLAGS(record.style), "WS_BORDER | WS_HSCROLL");
    EXPECT_TRUE(record.style & WS_CHILD);
}

} // namespace
} // namespace kv::test
