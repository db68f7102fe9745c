// The design surface worked with the mouse, with the model of a definition behind it: what the surface changes
// shows in the source written afterwards, and nothing else in it moves.
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/canvas/canvas.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/source_writer.h"
#include "painters/gridform/surface/design_view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/printed_file.h"
#include "support/ui_driver.h"

#include "../gridform/sample_gridform.h"

#include <gmock/gmock.h>

#include <map>

namespace kv::test {
namespace {

// What the painter would answer, and what it was told.
struct Host {
    // Codes are kept in order of arrival, and open() does not clear them. A test that drags twice
    // therefore compares totals: the second lasso attempt leaves the count of gfdn_lasso at 1
    // instead of starting from 0 again.
    std::vector<int> notifications;
    // When set, host_procedure answers 1 to gfdn_moved and the surface puts the object back. It
    // has to be set before the drag, because the answer is read at the moment the move is
    // reported.
    bool refuse_moves = false;
    bool pointer_tool = true;
};
// A window procedure is a plain function with no way to the fixture, so it reaches the running
// test's answers through this pointer. open() sets it before the window is made and TearDown()
// clears it after the window is gone.
Host* host = nullptr;

// Stands in for the painter as the surface's parent. It records each WM_COMMAND before it answers,
// so a refused move is counted as well as an accepted one; other messages, and commands while no
// test has set its answers, go to DefWindowProc.
LRESULT host_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && host) {
        // The notification code travels in the high word of lParam, not in wParam as Win32 packs
        // it. A handler written the Win32 way would read the wrong number here.
        const int code = HIWORD(lParam);
        host->notifications.push_back(code);
        // The two questions read a nonzero answer in opposite ways: 1 refuses a move, while 1
        // permits a lasso. The default answers of Host, moves accepted and pointer tool chosen,
        // thus come out as 0 here and 1 below.
        if (code == gfdn_moved)
            return host->refuse_moves ? 1 : 0;
        if (code == gfdn_may_lasso)
            return host->pointer_tool ? 1 : 0;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Tests address the objects by their order in this source: 0 the heading, 1 column a, 2 column b,
// 3 the rectangle, 4 the footer's line. Units are pixels, so at 100% a mouse step of 24 is also 24
// in the model. Inserting or reordering a clause shifts these indexes in the tests that open it.
constexpr std::string_view small = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=60 color="536870912")
summary(height=20 color="536870912")
footer(height=20 color="536870912")
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=b dbname="t.b"))
text(band=header text="Name" x="10" y="6" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 font.face="Arial" font.height="-8")
column(band=detail id=2 x="100" y="4" width="60" height="16" tabsequence=20 font.face="Arial" font.height="-8")
rectangle(band=detail x="10" y="30" width="40" height="20" brush.hatch="7" pen.style="0" pen.width="1" pen.color="0"
  background.mode="1" background.color="536870912")
line(band=footer x1="4" y1="4" x2="200" y2="4" pen.style="0" pen.width="1" pen.color="0")
)src";

// Puts a bare surface in a plain host window, without frame or painter. A test calls open() first;
// the other helpers read the surface, model and view that it fills. The model is a member because
// mouse work done after open() writes into it, and the tests then read the change from there.
class SurfaceTest : public testing::Test {
protected:
    // May be called several times in one test, provided the earlier window was destroyed first. A
    // failed ASSERT ends only this function, not the calling test. The pointer to the answers is
    // set before any window exists, so that notifications sent while the surface is being filled
    // are recorded too.
    void open(std::string_view source, SIZE size = {800, 600})
    {
        host = &answers;
        // Runs again with each open() and its result is not looked at: all that matters is that
        // the class exists by the time CreateWindow asks for it by name.
        RegisterClass({.lpfnWndProc = host_procedure, .lpszClassName = "surface_host"});
        window = CreateWindow("surface_host", "Design", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, size.cx, size.cy, {});
        const RECT client = GetClientRect(window);
        // The surface fills the host's client area from its corner, so a point in the surface's
        // client pixels is the same point in the host's.
        surface = gfd_create(window, 100, client);
        std::string error;
        const GfHandle compiled = GFCOMPILE(source, &error);
        ASSERT_TRUE(compiled) << error;
        model = dav_load_definition(*compiled);
        dav_show_model(view, surface, model);
        ASSERT_TRUE(view.error.empty()) << view.error;
        ui.settle();
    }
    void TearDown() override
    {
        // Tests that open several windows destroy each one themselves and leave a null handle
        // here, so there may be nothing left to destroy. The answers stay reachable until
        // afterwards, since a window still sends messages while it is being destroyed.
        if (window)
            DestroyWindow(window);
        host = nullptr;
    }

    // The surface object of the n-th model object, and its place in client pixels.
    int object(std::size_t n) { return dav_surface_object(view, model.objects.at(n).id); }
    // Converts each edge from units to pixels at the current zoom and then takes off the scroll
    // position, so the result can be handed straight to the mouse driver. For column b at 100% and
    // unscrolled the left edge is 100; scrolled right by 30 it would be 70.
    RECT pixels(int id)
    {
        const GfdRect r = gfd_get_rect(surface, id);
        const POINT s = gfd_scroll_position(surface);
        return {gfd_units_to_pixels_x(surface, r.left) - s.x, y_pixels(r.top) - s.y,
            gfd_units_to_pixels_x(surface, r.right) - s.x, y_pixels(r.bottom) - s.y};
    }
    // A surface y in units to client pixels: each band's bar is a fixed number of pixels.
    int y_pixels(std::int32_t y) { return gfd_units_to_pixels_y(surface, y); }
    // A point well inside the object, away from its edges where the sizing handles are, so a drag
    // from here moves instead of sizing. Column b spans 100 to 160, which gives x = 130.
    POINT middle(int id)
    {
        const RECT r = pixels(id);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    int count(int code) const { return static_cast<int>(std::ranges::count(answers.notifications, code)); }

    Host answers;
    UiDriver ui;
    HWND window, surface;
    DavGridformModel model;
    DavDesignView view;
};

TEST_F(SurfaceTest, ShowsEveryBandAndKindAsTheGridformPaintsIt)
{
    // Each pass opens a complete window of its own, so the painting is checked on a surface laid
    // out for that size from the start and not on one that was resized.
    for (const SIZE size : {SIZE{800, 600}, SIZE{1024, 768}}) {
        open(everything, size);
        EXPECT_EQ(gfd_bands(surface).size(), 8U) << "header, two group headers, detail, two trailers, summary, footer";
        EXPECT_EQ(gfd_band_label(surface, gfd_bands(surface)[1]), " 1: Header group customer");
        EXPECT_EQ(gfd_objects(surface).size(), model.objects.size());
        ui.screenshot("design_surface_" + std::to_string(size.cx), window);
        // The header's bold text is drawn in the text colour somewhere within its rectangle.
        const int heading = object(0);
        const RECT r = pixels(heading);
        bool inked = false;
        for (int x = r.left; x < r.right && !inked; ++x)
            for (int y = r.top; y < r.bottom && !inked; ++y)
                inked = ui.pixel(surface, {x, y}) == RGB(0, 0, 0);
        EXPECT_TRUE(inked);
        // The handle is taken out of the member as the window is destroyed. After the last pass
        // TearDown() then finds null and does not destroy the same window twice.
        DestroyWindow(std::exchange(window, HWND{}));
    }
}

// The header band holds texts, a background round rectangle, a foreground oval and a picture: the running
// Gridform beside the surface shows them pixel for pixel alike.
TEST_F(SurfaceTest, PaintsTheHeaderAsTheRunningGridformDoes)
{
    open(everything, {1024, 768});
    const RECT client = GetClientRect(window);
    // The surface gives up the right half for the running Gridform. Both windows then begin at
    // their own client corner, so the same x and y name the same spot of the header in each.
    MoveWindow(surface, 0, 0, client.right / 2, client.bottom);
    std::string error;
    const GfHandle running = GFCOMPILE(everything, &error);
    ASSERT_TRUE(running) << error;
    const HWND gridform = GFCREATEWINDOW(
        "", WS_CHILD | WS_VISIBLE, RECT{client.right / 2, 0, client.right, client.bottom}, window, 7, running);
    ASSERT_TRUE(gridform);
    ui.settle();
    ui.screenshot("design_surface_beside_gridform", window);
    // Only the header's rows can be compared. Below them the surface shows the band's bar, which
    // the running Gridform does not have, and from there on the rows no longer correspond.
    const std::int32_t header = gfd_band_height(surface, gfd_bands(surface).front());
    // Two blank windows would also have no differing pixels. Counting the pixels that are not
    // white proves that there was something to compare.
    int differing = 0, inked = 0;
    for (int y = 0; y < header; ++y)
        for (int x = 0; x < 380; ++x) {
            const COLORREF designed = ui.pixel(surface, {x, y});
            differing += designed != ui.pixel(gridform, {x, y});
            inked += designed != RGB(255, 255, 255);
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);

    // A drop-down list's column shows its arrow button at its right end, as the running one does.
    const int customer = dav_surface_object(view, model.find_name("customer")->id);
    const RECT r = pixels(customer);
    int faced = 0;
    for (int x = r.right - 14; x < r.right; ++x)
        faced += ui.pixel(surface, {x, r.top + 3}) == RGB(192, 192, 192);
    EXPECT_GT(faced, 4);

    // A check box and radio buttons show their boxes and labels, as they look when running, not their names.
    const auto inked_across = [&](const char* name, int from, int to) {
        const RECT cell = pixels(dav_surface_object(view, model.find_name(name)->id));
        int inked = 0;
        for (int x = cell.left + from; x < std::min<int>(cell.left + to, cell.right); ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                inked += GetGValue(ui.pixel(surface, {x, y})) < 128;
        return inked;
    };
    EXPECT_GT(inked_across("paid", 24, 44), 10) << "\"Paid\" right of its box";
    EXPECT_GT(inked_across("size", 64, 120), 10) << "the second button, \"Large\"";
}

TEST_F(SurfaceTest, ADragMovesTheSelectionAndOnlyItsPlaceChangesInTheSource)
{
    open(small);
    // The expected text is made from the writer's own output and not from the source opened,
    // because the writer puts its clauses in an order of its own: the width comes before the
    // place.
    const std::string before = dav_gen_syntax(model);
    const int column = object(2); // b
    ui.drag(surface, middle(column), {middle(column).x + 24, middle(column).y + 6});
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{column});
    // One notification stands for the whole drag, however many mouse moves it took. Column b
    // starts at 100, 4, and the step of 24, 6 takes it to 124, 10.
    EXPECT_EQ(count(gfdn_moved), 1);
    const DavDesignObject& moved = model.objects.at(2);
    EXPECT_EQ(moved.x, 124);
    EXPECT_EQ(moved.y, 10);
    EXPECT_TRUE(model.modified);
    const std::string after = dav_gen_syntax(model);
    EXPECT_NE(after.find("width=\"60\" x=\"124\" y=\"10\""), std::string::npos) << after;
    // Every other clause is as it was.
    std::string expected = before;
    const std::string_view old_place = "x=\"100\" y=\"4\"";
    // replace() works on the first match, which is enough because column b alone stands at 100, 4
    // in this source. Another object placed there ahead of it would make the wrong clause change.
    expected.replace(expected.find(old_place), old_place.size(), "x=\"124\" y=\"10\"");
    EXPECT_EQ(after, expected);
}

TEST_F(SurfaceTest, ARefusedMoveSnapsBack)
{
    open(small);
    // The refusal is still counted as one gfdn_moved, since the host is asked before it answers.
    // What must not change is everything behind it: the rectangle on the surface, both modified
    // flags and the place in the model.
    answers.refuse_moves = true;
    const int rectangle = object(3);
    const GfdRect was = gfd_get_rect(surface, rectangle);
    ui.drag(surface, middle(rectangle), {middle(rectangle).x + 40, middle(rectangle).y});
    EXPECT_EQ(count(gfdn_moved), 1);
    EXPECT_EQ(gfd_get_rect(surface, rectangle), was);
    EXPECT_FALSE(gfd_is_modified(surface));
    EXPECT_FALSE(model.modified);
    EXPECT_EQ(model.objects.at(3).x, 10);
}

TEST_F(SurfaceTest, AHandleSizesTheObjectAndTheGridSnapsIt)
{
    open(small);
    const int rectangle = object(3);
    ui.click(surface, middle(rectangle));
    const RECT r = pixels(rectangle);
    // The click before has selected the rectangle, which is what brings up its handles. The drag
    // starts one pixel inside the corner and goes 16 right and 10 down: the width grows from 40 to
    // 56 and the height from 20 to 30.
    ui.drag(surface, {r.right - 1, r.bottom - 1}, {r.right + 15, r.bottom + 9});
    EXPECT_EQ(count(gfdn_resized), 1);
    EXPECT_EQ(model.objects.at(3).width, 56);
    EXPECT_EQ(model.objects.at(3).height, 30);

    gfd_set_grid(surface, {.show = true, .snap = true, .x = 8, .y = 8});
    const POINT from = middle(rectangle);
    ui.drag(surface, from, {from.x + 5, from.y + 3}); // left 10 + 5 snaps to 16
    EXPECT_EQ(model.objects.at(3).x, 16);
    EXPECT_EQ(model.objects.at(3).y % 8, 0);
    ui.screenshot("design_surface_grid", window);
}

TEST_F(SurfaceTest, ALassoSelectsWhatLiesWhollyInside)
{
    open(small);
    const RECT a = pixels(object(1)), rect = pixels(object(3));
    // The frame runs from 6 to 74 across. Column a (10 to 70) and the rectangle (10 to 50) lie
    // wholly inside it, and column b, which starts at 100, lies outside. The start point is on
    // empty ground, as a press on an object would drag that object.
    const POINT from{a.left - 4, a.top - 2}, to{a.right + 4, rect.bottom + 2};
    ui.drag(surface, from, to);
    EXPECT_EQ(count(gfdn_lasso), 1);
    EXPECT_EQ(gfd_selection(surface), (std::vector<int>{object(1), object(3)}));
    ASSERT_TRUE(gfd_lasso(surface));

    // The surface asks with gfdn_may_lasso before it starts a frame. Told no, it reports no second
    // lasso, and the press still clears the earlier selection.
    answers.pointer_tool = false; // a drawing tool places instead
    ui.drag(surface, from, to);
    EXPECT_EQ(count(gfdn_lasso), 1);
    EXPECT_TRUE(gfd_selection(surface).empty());
}

TEST_F(SurfaceTest, DraggingABarChangesItsBandsHeightAndMovesTheBandsBelow)
{
    open(small);
    const int detail = gfd_bands(surface)[1];
    const int line = object(4);
    const GfdRect line_was = gfd_get_rect(surface, line);
    // Four pixels below the band's bottom lies within its bar. The bar belongs to the band above
    // it, so pulling it down by 20 takes the detail from 60 to 80 and shifts everything underneath
    // by the same 20.
    const int bar = y_pixels(gfd_band_bottom(surface, detail)) + 4;
    ui.drag(surface, {300, bar}, {300, bar + 20});
    EXPECT_EQ(model.detail.height, 80);
    EXPECT_EQ(gfd_get_rect(surface, line).top, line_was.top + 20);
    EXPECT_EQ(model.objects.at(4).y, 4) << "the footer's line keeps its place in its band";
}

TEST_F(SurfaceTest, DraggingAGridColumnsDividerWidensItAndMovesTheColumnsRightOfIt)
{
    std::string grid(small);
    // Edits the sample in place. The wanted text has to be present: otherwise find() gives npos
    // and replace() throws, so a change to the sample shows up here at once.
    const auto swap = [&](std::string_view from, std::string_view to) {
        grid.replace(grid.find(from), from.size(), to);
    };
    swap("processing=0", "processing=1");
    // The heading is moved over column b so that it has something to follow. The column edges are
    // then 10 + 60 = 70 and 100 + 60 = 160, and dragging the first by 20 widens a to 80 and takes
    // b and its heading from 100 to 120.
    swap("text=\"Name\" x=\"10\"", "text=\"Name\" x=\"100\"");
    open(grid);
    EXPECT_EQ(gfd_grid_column_edges(surface), (std::vector<std::int32_t>{70, 160}));
    const int y = y_pixels(gfd_band_top(surface, gfd_bands(surface)[1]) + 10);
    ui.drag(surface, {70, y}, {90, y});
    EXPECT_EQ(model.objects.at(1).width, 80) << "column a ends 20 further right";
    EXPECT_EQ(model.objects.at(2).x, 120) << "column b moved along";
    EXPECT_EQ(model.objects.at(0).x, 120) << "and its heading with it";
    EXPECT_EQ(model.objects.at(3).x, 10) << "what lies left of the divider stays";
    ui.screenshot("design_surface_grid_columns", window);
}

TEST_F(SurfaceTest, TheLabelStyleOutlinesItsLabelInTheDetailBand)
{
    open("release 3;\ngridform(units=1 processing=2 label.width=200 label.height=50 label.shape=oval)\n"
         "detail(height=51)\ntable(column=(type=char(10) name=a dbname=\"t.a\"))\n"
         "column(band=detail id=1 x=\"60\" y=\"18\" width=\"80\" height=\"16\")\n");
    const int top = y_pixels(gfd_band_top(surface, gfd_bands(surface)[1]));
    ui.screenshot("design_surface_label", window);
    // The label is 200 wide, so x = 100 is where the top of an oval touches its rectangle. Near
    // the corner an oval leaves the surface white, which is what tells it from a rectangular
    // outline.
    EXPECT_NE(ui.pixel(surface, {100, top}), RGB(255, 255, 255)) << "the oval's top";
    EXPECT_EQ(ui.pixel(surface, {2, top + 2}), RGB(255, 255, 255)) << "not a rectangle's corner";
    bool left_edge = false;
    // An oval touches its left side only at half height, about 25 of the 50. A block of 4 by 10
    // pixels around that place is searched, so the exact pixel of the curve does not matter.
    for (int x = 0; x < 4; ++x)
        for (int y = top + 20; y < top + 30; ++y)
            left_edge = left_edge || ui.pixel(surface, {x, y}) != RGB(255, 255, 255);
    EXPECT_TRUE(left_edge);
    const RECT column = pixels(object(0));
    bool inked = false;
    for (int x = column.left; x < column.right; ++x)
        for (int y = column.top; y < column.bottom; ++y)
            inked = inked || ui.pixel(surface, {x, y}) == RGB(0, 0, 0);
    EXPECT_TRUE(inked) << "the designed column shows, not only its copies";
}

// The labels are printed within the margins; on the surface the designed label starts at the band's left edge, and
// its objects with it.
TEST_F(SurfaceTest, ALabelsObjectsAreDrawnWhereTheyStandInTheLabel)
{
    open("release 3;\ngridform(units=2 processing=2 label.width=2625 label.height=1000 label.rows=10 label.columns=3 "
         "label.shape=rectangle print.margin.left=188 print.margin.top=500)\ndetail(height=1001)\n"
         "table(column=(type=char(10) name=a dbname=\"t.a\"))\n"
         "text(band=detail text=\"Hello\" x=\"5\" y=\"5\" width=\"2000\" height=\"180\" font.face=\"Arial\" "
         "font.height=\"-10\")\n");
    ui.screenshot("design_surface_label_units", window);
    const RECT text = pixels(object(0));
    // The text's right edge stands for "no ink found" and also keeps the outer loop going. If no
    // black is met the value stays there and the upper bound below fails. The search begins at x =
    // 0, so text drawn too far left is caught as well.
    int leftmost = text.right;
    for (int x = 0; x < text.right && leftmost == text.right; ++x)
        for (int y = text.top; y < text.bottom; ++y)
            if (ui.pixel(surface, {x, y}) == RGB(0, 0, 0))
                leftmost = std::min(leftmost, x);
    EXPECT_GE(leftmost, text.left);
    EXPECT_LE(leftmost, text.left + 3) << "the text starts at its place, 5 thousandths inside the outline";
}

// A radio-button column shows its buttons, none chosen, even when its code table has a single value: that one
// button looks as the first of two does, and not as the column's name.
TEST_F(SurfaceTest, ARadioButtonColumnWithOneValueShowsItsButton)
{
    // Builds a surface for one code table and returns the first 60 pixels of each row of the cell.
    // The callers pass 60 wide with one column and 120 with two, which gives each button 60
    // pixels, so the two results can be compared pixel by pixel.
    const auto cell = [&](std::string_view values, int columns, int width) {
        open(fmt::format("release 3;\ngridform(units=1 processing=0)\ndetail(height=40)\n"
                         "table(column=(type=char(1) name=note dbname=\"t.note\" values=\"{}\"))\n"
                         "column(band=detail id=1 x=\"10\" y=\"4\" width=\"{}\" height=\"20\" "
                         "radiobuttons.columns={} font.face=\"Arial\" font.height=\"-8\")\n",
            values, width, columns));
        const RECT r = pixels(object(0));
        std::vector<COLORREF> shown;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 60; ++x)
                shown.push_back(ui.pixel(surface, {x, y}));
        ui.screenshot(fmt::format("design_surface_radio_{}", columns), window);
        DestroyWindow(std::exchange(window, HWND{}));
        return shown;
    };
    const std::vector<COLORREF> one = cell("A\ta/", 1, 60);
    const std::vector<COLORREF> first_of_two = cell("A\ta/B\tb/", 2, 120);
    EXPECT_EQ(one, first_of_two);
    // Two empty cells would be equal too, so the comparison above says something only when at
    // least one pixel is not white.
    EXPECT_NE(std::ranges::count(one, RGB(255, 255, 255)), std::ssize(one)) << "something is drawn";
}

TEST_F(SurfaceTest, ALabelIsDesignedInADetailBandAsHighAsTheLabel)
{
    // The detail band kept the height of the column it was generated for.
    open("release 3;\ngridform(units=1 processing=2 label.width=200 label.height=96 label.shape=rectangle)\n"
         "detail(height=24)\nsummary(height=20)\ntable(column=(type=char(10) name=city dbname=\"t.city\"))\n"
         "column(band=detail id=1 x=\"6\" y=\"4\" width=\"80\" height=\"16\")\n");
    ui.screenshot("design_surface_label_band", window);
    // The label's height of 96 plus one replaces the 24 written in the source. The change is made
    // in the model as well as on the surface, so the source written afterwards carries it.
    EXPECT_EQ(model.detail.height, 97);
    const std::vector<int> bands = gfd_bands(surface); // header, detail, summary, footer
    EXPECT_EQ(gfd_band_height(surface, bands[1]), 97);
    // The outline's bottom edge lies above the detail band's bar, and the summary band below it shows no edge.
    const int top = y_pixels(gfd_band_top(surface, bands[1]));
    bool bottom = false; // dotted
    // The label covers the rows 0 to 95 below the band's top. A dotted line leaves gaps, so twenty
    // neighbouring pixels of the last row are searched instead of one.
    for (int x = 90; x < 110; ++x)
        bottom = bottom || ui.pixel(surface, {x, top + 95}) != RGB(255, 255, 255);
    EXPECT_TRUE(bottom) << "the outline's bottom";
    const int summary = y_pixels(gfd_band_top(surface, bands[2]));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(ui.pixel(surface, {x, summary + 4}), RGB(255, 255, 255)) << "nothing of it in the summary band";
}

TEST_F(SurfaceTest, EveryColumnOfAnNUpDetailShowsItsName)
{
    open(R"src(release 3;
gridform(units=1 processing=1 rows_per_detail=3)
header(height=20)
detail(height=24)
table(column=(type=char(10) name=code dbname="code") column=(type=decimal(2) name=amount dbname="amount"))
column(band=detail id=1 row_in_detail=1 name=code_1 x="4" y="4" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=2 row_in_detail=1 name=amount_1 x="70" y="4" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=1 row_in_detail=2 name=code_2 x="140" y="4" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=2 row_in_detail=2 name=amount_2 x="206" y="4" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=1 row_in_detail=3 name=code_3 x="276" y="4" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=2 row_in_detail=3 name=amount_3 x="342" y="4" width="60" height="16" font.face="Arial" font.height="-8")
)src");
    ui.screenshot("design_surface_n_up", window);
    // With three rows to a detail the same two table columns are placed three times. Objects here
    // share a column id and differ by row_in_detail and name, and each has to become a surface
    // object of its own.
    ASSERT_EQ(model.objects.size(), 6U);
    for (std::size_t n = 0; n < model.objects.size(); ++n) {
        const RECT r = pixels(object(n));
        bool inked = false;
        for (int x = r.left; x < r.right && !inked; ++x)
            for (int y = r.top; y < r.bottom && !inked; ++y)
                inked = ui.pixel(surface, {x, y}) == RGB(0, 0, 0);
        EXPECT_TRUE(inked) << model.objects[n].name << " shows its name";
    }
}

TEST_F(SurfaceTest, FindsTheBandAtAHeight)
{
    open(small);
    const std::vector<int> bands = gfd_bands(surface);
    const std::int32_t bar = gfd_band_bar_height(surface);
    struct Case {
        std::int32_t y;
        bool bars;
        int band;
    };
    // A height on a bar counts as its band's only when bars are included, and 0 means no band. The
    // header covers 0 to 29, and its bar begins at 30. The long sum lies 140 units plus three bars
    // down, 10 past the footer's end at 130 plus three bars. Below everything, 5000 gives the last
    // band with bars and none without.
    const Case cases[] = {{0, false, bands[0]}, {29, false, bands[0]}, {30, false, 0}, {30, true, bands[0]},
        {30 + bar, false, bands[1]}, {30 + bar + 59, false, bands[1]},
        {30 + bar + 60 + bar + 25 + bar + 25, true, bands[3]}, {5000, false, 0}, {5000, true, bands[3]}};
    for (const Case& c : cases)
        EXPECT_EQ(gfd_band_at(surface, c.y, c.bars), c.band) << c.y << " " << c.bars;
}

TEST_F(SurfaceTest, ZoomScalesWhatIsShownButNotThePlaces)
{
    open(small);
    const int column = object(1);
    const RECT at_100 = pixels(column);
    gfd_set_zoom(surface, 200);
    EXPECT_EQ(count(gfdn_zoomed), 1);
    const RECT at_200 = pixels(column);
    // Zoom enters only into the conversion to pixels. The same 60 units become 120 pixels at 200%,
    // while the stored left edge stays 10, so nothing about the zoom can reach the saved source.
    EXPECT_EQ(at_200.width(), 2 * at_100.width());
    EXPECT_EQ(gfd_get_rect(surface, column).left, 10);
    ui.settle();
    ui.screenshot("design_surface_zoom_200", window);
    // Magnified, the surface is a view: a drag moves nothing, a click selects nothing and Del is not told.
    ui.drag(surface, middle(column), {middle(column).x + 20, middle(column).y});
    ui.press(VK_DELETE);
    EXPECT_EQ(model.objects.at(1).x, 10);
    EXPECT_TRUE(gfd_selection(surface).empty());
    EXPECT_EQ(count(gfdn_delete), 0);
}

TEST_F(SurfaceTest, TabOrderIsTheOrderOfTheClicks)
{
    open(small);
    gfd_set_tab_order_mode(surface, true);
    ui.click(surface, middle(object(2)));
    ui.click(surface, middle(object(1)));
    ui.screenshot("design_surface_tab_order", window);
    // The numbers are read after the mode is left. They go by the order of the clicks in steps of
    // 10: column b, clicked first, gets 10 and column a gets 20, the reverse of what the source
    // said.
    gfd_set_tab_order_mode(surface, false);
    EXPECT_EQ(model.objects.at(2).column.tab_sequence, 10);
    EXPECT_EQ(model.objects.at(1).column.tab_sequence, 20);
    EXPECT_NE(dav_gen_syntax(model).find("tabsequence=10 width=\"60\" x=\"100\""), std::string::npos);
}

TEST_F(SurfaceTest, KeysAndClicksAreReported)
{
    open(small);
    ui.click(surface, middle(object(1)));
    ui.press(VK_TAB);
    ui.press(VK_TAB, with_shift);
    ui.press(VK_DELETE);
    ui.type("x");
    ui.right_click(surface, middle(object(1)));
    ui.click(surface, {700, 10});
    // The first click falls on an object and must be the first thing reported. Each later key or
    // click has a code of its own and is counted exactly once, so Tab and Delete must not also
    // arrive as typed characters.
    EXPECT_EQ(answers.notifications.front(), gfdn_object_click);
    for (const int code : {gfdn_next, gfdn_previous, gfdn_delete, gfdn_typed, gfdn_right_click, gfdn_click})
        EXPECT_EQ(count(code), 1) << code;
    EXPECT_EQ(gfd_typed_char(surface), 'x');
}

TEST_F(SurfaceTest, AThousandColumnsOpenDragAndSave)
{
    std::string table = "table(", objects;
    for (int i = 1; i <= 1000; ++i) {
        table += "column=(type=char(10) name=c" + std::to_string(i) + " dbname=\"t.c" + std::to_string(i) + "\") ";
        objects += "column(band=detail id=" + std::to_string(i) + " x=\"" + std::to_string(8 + (i - 1) % 15 * 64)
            + "\" y=\"" + std::to_string(4 + (i - 1) / 15 * 20) + "\" width=\"56\" height=\"16\")\n";
    }
    open("release 3;\ngridform(units=1)\nheader(height=20)\ndetail(height=1400)\n" + table + ")\n" + objects);
    ASSERT_EQ(gfd_objects(surface).size(), 1000U);
    const int last = object(999);
    // At y = 1324 the last column lies below a window 600 high. It has to be scrolled into view
    // first, and middle() then takes the new scroll position off, so that the drag lands on it.
    gfd_scroll_into_view(surface, last);
    EXPECT_GT(gfd_scroll_position(surface).y, 0);
    ui.settle();
    ui.drag(surface, middle(last), {middle(last).x + 10, middle(last).y});
    EXPECT_EQ(model.objects.at(999).x, 8 + 999 % 15 * 64 + 10);
    std::string error;
    const GfHandle saved = GFCOMPILE(dav_gen_syntax(model), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(dav_load_definition(*saved).objects.at(999).x, model.objects.at(999).x);
}

TEST_F(SurfaceTest, PrintsTheWholeSurfaceOverSeveralPages)
{
    std::string tall(small);
    // Only the height is replaced and the rest of the detail clause stays as it was. At 2400 the
    // band is far taller than a page, which is what forces the surface to be split.
    tall.replace(tall.find("detail(height=60"), std::string_view("detail(height=60").size(), "detail(height=2400");
    open(tall);
    const PrinterName name = *default_printer();
    const OwnedDC dc{CreateDC(name.driver, name.device, name.port)};
    StartDoc(dc, "Design");
    std::vector<int> headers;
    // The callback is run once for each page. Collecting the page numbers lets the number of calls
    // be checked against the count that gfd_print returns, and later against the pages in the
    // printed file.
    const int pages = gfd_print(surface, dc, [&](HDC, int page, const RECT&) {
        headers.push_back(page);
        return 100;
    });
    // The document has to be ended before the printed file is examined, since the print job is
    // complete only then. A result of 0 or less means that the job failed.
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_GE(pages, 3);
    EXPECT_EQ(static_cast<int>(headers.size()), pages);
    EXPECT_THAT(on_printed_file("pdfinfo"), testing::ContainsRegex("Pages: +" + std::to_string(pages) + "\n"));
}

} // namespace
} // namespace kv::test
