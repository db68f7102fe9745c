// The control as its parent and its user work it: messages, scrolling, the mouse and the keys.
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/services.h"
#include "gf/window/layout.h"
#include "gf/window/object_interface.h"
#include "gf/window/sample_forms.h"
#include "library/library.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr SIZE narrow{300, 155};

// What scrolling left on the screen is what a whole repaint gives.
void expect_as_repainted(GridformHost& host)
{
    const RECT client = GetClientRect(host.control);
    const std::vector<COLORREF> scrolled = host.pixels(client);
    InvalidateRect(host.control, nullptr, false);
    host.ui.settle();
    EXPECT_TRUE(scrolled == host.pixels(client));
}

TEST(GridformScrolling, BarsComeAndGoWithWhatThereIsToScroll)
{
    GridformHost host(staff_list(5), {450, 155});
    EXPECT_EQ(GetClientRect(host.control).size(), (SIZE{450, 155}));
    MoveWindow(host.control, 0, 0, 300, 155); // the horizontal bar takes the last row's room
    EXPECT_LT(GetClientRect(host.control).width(), 300);
    EXPECT_LT(GetClientRect(host.control).height(), 155);
    host.send(WM_VSCROLL, SB_BOTTOM);
    MoveWindow(host.control, 0, 0, 450, 155);
    EXPECT_EQ(GetClientRect(host.control).size(), (SIZE{450, 155}));
    EXPECT_EQ(host.describe("gridform.firstrowonpage"), "1");
}

TEST(GridformScrolling, CodesMoveByWholeRows)
{
    GridformHost host(staff_list(104), narrow); // four rows show
    host.send(GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_rectangle);
    struct Step {
        int code, thumb, first_row, percent;
    };
    for (const Step& step : {Step{SB_LINEDOWN, 0, 2, 1}, {SB_LINEUP, 0, 1, 0}, {SB_PAGEDOWN, 0, 5, 4},
             {SB_THUMBTRACK, 70, 5, 4}, {SB_THUMBPOSITION, 50, 51, 50}, {SB_BOTTOM, 0, 101, 100},
             {SB_LINEDOWN, 0, 101, 100}, {SB_PAGEUP, 0, 97, 96}}) {
        host.send(WM_VSCROLL, static_cast<WPARAM>(step.code), step.thumb);
        EXPECT_EQ(host.instance->data->first_visible_row + 1, step.first_row);
        EXPECT_EQ(GetScrollPos(host.control, SB_VERT), step.percent);
        expect_as_repainted(host);
    }
    EXPECT_EQ(host.count(GFN_VSCROLL), 6);
    host.ui.wheel(host.control, {50, 50}, -1);
    EXPECT_LT(host.instance->data->first_visible_row + 1, 97);
}

TEST(GridformScrolling, TheEditorLeavesNoTrace)
{
    GridformHost host(staff_list(30), narrow);
    host.send(GFM_SET_TAB_ORDER, 2, 10);
    host.ui.click(host.control, host.center_of("name", 2));
    host.ui.type("x");
    for (const auto& [message, code] : {std::pair{WM_VSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_LINEDOWN},
             {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEUP}, {WM_HSCROLL, SB_LINEUP}}) {
        host.send(message, static_cast<WPARAM>(code));
        expect_as_repainted(host);
    }
    EXPECT_EQ(window_rect_in_parent(host.instance->view->editor), host.rect_of("name", 2));
}

TEST(GridformScrolling, GridLinesLeaveNoTrace)
{
    std::string source = staff_list(6);
    source.replace(source.find("units=1"), 0, "processing=1 ");
    GridformHost host(source, narrow);
    for (const auto& [message, code] : {std::pair{WM_VSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_LINEDOWN},
             {WM_VSCROLL, SB_BOTTOM}, {WM_VSCROLL, SB_LINEUP}, {WM_VSCROLL, SB_LINEUP}, {WM_HSCROLL, SB_LINEUP}}) {
        host.send(message, static_cast<WPARAM>(code));
        expect_as_repainted(host);
    }
}

TEST(GridformScrolling, ThePreviewTurnsPagesAndFollowsTheWindow)
{
    GridformHost host(
        staff_list(80, R"(group(level=1 header.height=20 trailer.height=10 by=("region")) )"), {500, 600});
    EXPECT_EQ(host.modify("gridform.print.preview=yes gridform.print.preview.zoom=-1"), "");
    const int32_t last = host.instance->data->last_visible_row;
    const RECT first_cell = host.rect_of("name", 1);
    host.send(GFM_SCROLL_NEXT_PAGE);
    host.screenshot("gridform_preview_second_page");
    EXPECT_EQ(host.instance->data->first_visible_row, last + 1);
    EXPECT_NEAR(host.rect_of("name", last + 2).top, first_cell.top, 1);

    MoveWindow(host.control, 0, 0, 250, 300);
    host.ui.settle();
    EXPECT_EQ(host.instance->data->first_visible_row, last + 1);
    EXPECT_LT(host.rect_of("name").width(), first_cell.width() * 6 / 10);
    EXPECT_EQ(GetClientRect(host.control).size(), (SIZE{250, 300}));
}

TEST(GridformScrolling, ARowTallerThanTheViewScrollsWithinItself)
{
    GridformHost host(staff_list(3), {450, 150});
    EXPECT_EQ(host.modify("gridform.detail.height=300"), "");
    host.send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(host.rect_of("id").top, 33 - 20);
    host.send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(
        host.describe("gridform.firstrowonpage gridform.lastrowonpage gridform.verticalscrollposition"), "1\n1\n200");
}

TEST(GridformScrolling, EmptyHeightsDivideNothing)
{
    GridformHost host(staff_list(50), {450, 40}); // less than header and footer
    for (const char* change : {"gridform.detail.height=20", "gridform.detail.height=0"}) {
        EXPECT_EQ(host.modify(change), "");
        for (const int code : {SB_PAGEDOWN, SB_BOTTOM, SB_THUMBPOSITION, SB_LINEUP})
            host.send(WM_VSCROLL, static_cast<WPARAM>(code), 50);
        host.ui.click(host.control, {20, 31});
    }
    EXPECT_EQ(host.instance->view->view_height, 0);
}

TEST(GridformScrolling, SplitPanesScrollApart)
{
    GridformHost host(staff_list(30), narrow, GFS_SPLIT | WS_VSCROLL);
    const GfWindowState& view = *host.instance->view;
    const POINT handle = window_rect_in_parent(view.split_bar).center();
    host.ui.drag(host.control, handle, {101, handle.y});
    ASSERT_EQ(view.hsplit_x, 100);
    EXPECT_EQ(gf_pane_origin(*host.instance, GfPane::Right), 0); // it goes on where the left pane ends

    const HWND right_bar = view.pane(GfPane::Right).bar;
    host.ui.click(right_bar, {GetClientRect(right_bar).right - 5, 8});
    EXPECT_EQ(gf_pane_origin(*host.instance, GfPane::Right), -10);
    expect_as_repainted(host);
    host.send(WM_HSCROLL, SB_RIGHT, MAKELONG(0, right_bar.value));
    host.ui.click(view.pane_scroll_vert, {8, GetClientRect(view.pane_scroll_vert).bottom - 5});
    host.screenshot("gridform_split");
    EXPECT_EQ(host.describe("gridform.horizontalscrollposition gridform.firstrowonpage"), "0\n2");

    LRESULT column = 0;
    host.on(GFN_LBUTTONCLK, [&] { column = SendMessage(host.control, GFM_GET_CLICKED_COLUMN); });
    host.ui.click(host.control, {view.client_width - 20, 40});
    EXPECT_EQ(column, 4);

    host.ui.drag(host.control, window_rect_in_parent(view.split_bar).center(), {0, handle.y});
    EXPECT_EQ(view.hsplit_x, 0);
    EXPECT_FALSE(IsWindowVisible(right_bar));
}

// Rows of one height are found near their place's formula: at every position, the row found is the first that a
// search of the rows' places gives, for a row on a line, rows across, a row taller than the view, and the preview at
// scales that round.
TEST(GridformScrolling, TheRowAtAPositionIsTheFirstPlacedThere)
{
    std::string across = R"(release 3; gridform(units=1 rows_per_detail=3) detail(height=52) )" + staff_table(20);
    for (int place = 1; place <= 3; ++place)
        across += fmt::format(R"(column(band=detail id=2 name=name_{0} row_in_detail={0} color="0" {1}))", place,
            placed(10 + (place - 1) * 150, 4, 130));
    struct Form {
        std::string source;
        SIZE size;
        std::string change;
    };
    for (const Form& form : {Form{staff_list(50), narrow, ""}, Form{across, {460, 170}, ""},
             Form{staff_list(3), {450, 150}, "gridform.detail.height=300"},
             Form{staff_list(80), {500, 600}, "gridform.print.preview=yes gridform.print.preview.zoom=37"},
             Form{across, {460, 600}, "gridform.print.preview=yes gridform.print.preview.zoom=-1"}}) {
        GridformHost host(form.source, form.size);
        if (!form.change.empty())
            ASSERT_EQ(host.modify(form.change), "");
        const GfInstance& instance = *host.instance;
        const int32_t count = instance.data->primary_count();
        const auto first_at_or_below = [&](GfPixels y) {
            int32_t row = 0;
            while (row < count && gf_row_place(instance, row).y < y)
                ++row;
            return row;
        };
        for (GfPixels y = -3; y <= gf_rows_bottom(instance) + 60; ++y)
            ASSERT_EQ(gf_row_at_position(instance, y), first_at_or_below(y)) << form.change << " at " << y;
    }
}

// The same where the formula has little or nothing to go on: no row, one, as many rows across as a line can hold,
// the preview at more scales that round, and groups, whose rows are placed one by one.
TEST(GridformScrolling, TheRowAtAPositionIsTheFirstPlacedThereAtTheExtremes)
{
    const std::string widest = R"(release 3; gridform(units=1 rows_per_detail=2147483647) detail(height=30) )"
        + staff_table(20) + R"(column(band=detail id=2 name=name row_in_detail=1 color="0" )" + placed(10, 4, 130)
        + ")";
    const std::string preview = "gridform.print.preview=yes gridform.print.preview.zoom=";
    const std::pair<std::string, std::string> forms[] = {{staff_list(0), ""}, {staff_list(1), ""}, {widest, ""},
        {staff_list(90), preview + "163"}, {staff_list(90), preview + "71"},
        {staff_list(30, R"(group(level=1 header.height=20 trailer.height=10 by=("region")) )"), ""}};
    for (const auto& [source, change] : forms) {
        GridformHost host(source, {460, 600});
        if (!change.empty())
            ASSERT_EQ(host.modify(change), "");
        const GfInstance& instance = *host.instance;
        const int32_t count = instance.data->primary_count();
        for (GfPixels y = -3; y <= gf_rows_bottom(instance) + 60; ++y) {
            int32_t row = 0;
            while (row < count && gf_row_place(instance, row).y < y)
                ++row;
            ASSERT_EQ(gf_row_at_position(instance, y), row) << source.substr(0, 80) << change << " at " << y;
        }
    }
}

// A line that holds as many rows across as an int counts holds every row: the current row goes to any of them, a
// move by a line finds none beyond, and a page goes to the line's first, while the view stays at the top.
TEST(GridformScrolling, MovesStayOnTheOneLineThatHoldsEveryRow)
{
    GridformHost host(R"(release 3; gridform(units=1 rows_per_detail=2147483647) detail(height=30) )" + staff_table(5)
            + R"(column(band=detail id=2 name=name row_in_detail=1 color="0" )" + placed(10, 4, 130) + ")",
        {460, 300});
    struct Step {
        GfMessage message;
        LPARAM to;
        LRESULT row;
    };
    for (const Step& step : {Step{GFM_SCROLL_TO_ROW, 3, 3}, {GFM_SCROLL_NEXT_ROW, 0, 3}, {GFM_SCROLL_TO_ROW, 5, 5},
             {GFM_SCROLL_NEXT_PAGE, 0, 1}, {GFM_SCROLL_TO_ROW, 4, 4}, {GFM_SCROLL_PRIOR_ROW, 0, 4},
             {GFM_SCROLL_PRIOR_PAGE, 0, 1}, {GFM_SCROLL_TO_ROW, 9, 5}, {GFM_SCROLL_CTRL_HOME, 0, 5},
             {GFM_SCROLL_TO_ROW, 2, 2}, {GFM_SCROLL_CTRL_END, 0, 2}}) {
        EXPECT_EQ(host.send(step.message, 0, step.to), 1) << step.message << " " << step.to;
        EXPECT_EQ(host.send(GFM_GET_ROW), step.row) << step.message << " " << step.to;
    }
}

TEST(GridformScrolling, TheLastOfAMillionRowsIsReachedAndDrawn)
{
    constexpr int32_t million = 1'000'000;
    GridformHost host(staff_list(4), {450, 155});
    EXPECT_EQ(host.modify("gridform.detail.height=3000"), ""); // so that positions outgrow 32 bits
    MoveWindow(host.control, 0, 0, 450, 3050);
    const std::vector<COLORREF> first_name = host.pixels(host.rect_of("name"));
    GfRowStore& rows = *host.instance->data->rows;
    rows.primary.resize(million - 1);
    rows.primary.push_back(rows.make_row(4));
    rows.primary.back().put(2, GfItem("Ada Brook"));
    gf_update_view(*host.instance);

    host.send(WM_VSCROLL, SB_THUMBPOSITION, 100);
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "1000000");
    EXPECT_EQ(GetScrollPos(host.control, SB_VERT), 100);
    EXPECT_EQ(host.pixels(host.rect_of("name", million)), first_name);
}

TEST(GridformControl, ClicksNameTheirRowAndCanBeRefused)
{
    GridformHost host(staff_list(3));
    std::string seen;
    host.on(GFN_LBUTTONCLK, [&] {
        std::string band, object;
        GFGETBANDUNDERMOUSE(host.control, band);
        GFGETOBJECTUNDERMOUSE(host.control, object);
        seen = fmt::format("{} {} {} {}", SendMessage(host.control, GFM_GET_CLICKED_ROW),
            SendMessage(host.control, GFM_GET_CLICKED_COLUMN), band, object);
    });
    for (const auto& [point, expected] : {std::pair{host.center_of("pay", 2), "2 4 detail\t2 pay\t2"},
             {host.center_of("name_t"), "0 0 header\t1 name_t\t1"}, {{500, 80}, "3 0 detail\t3 "},
             {{100, 200}, "0 0 background\t0 "}, {{500, 390}, "0 0 footer\t3 "}}) {
        host.ui.click(host.control, point);
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(host.send(GFM_GET_ROW), 3);
    EXPECT_EQ(host.send(GFM_GET_CLICKED_ROW), -1);

    // The code survives a notification that the handler itself causes.
    host.on(GFN_LBUTTONCLK, [&] {
        GFSETRC(host.control, 1);
        SendMessage(host.control, WM_RBUTTONDOWN);
    });
    host.ui.click(host.control, host.center_of("name", 1));
    EXPECT_EQ(host.send(GFM_GET_ROW), 3);
}

TEST(GridformControl, KeysMoveBetweenRowsAndLeaveAtTheEdges)
{
    GridformHost host(staff_list(2));
    for (const int key : {VK_UP, VK_RIGHT, VK_DOWN, VK_TAB})
        host.ui.press(key);
    std::erase(host.notifications, GFN_KEY);
    EXPECT_EQ(host.notifications, (std::vector{GFN_TABUPOUT, GFN_ROWCHANGE, GFN_TABDOWNOUT, GFN_TABOUT}));
    host.on(GFN_KEY, [&] { GFSETRC(host.control, 1); });
    host.ui.press(VK_UP);
    EXPECT_EQ(host.send(GFM_GET_ROW), 2);
}

TEST(GridformControl, AListFollowsTheMouseBeyondItsEdge)
{
    GridformHost host(staff_list(20), {450, 155}, GFS_LIST | WS_VSCROLL);
    host.ui.move_mouse(host.control, host.center_of("name", 2));
    host.ui.mouse_down();
    host.ui.move_mouse(host.control, host.center_of("name", 5));
    host.ui.move_mouse(host.control, {100, 170});
    for (int tick = 0; tick < 3; ++tick)
        host.ui.advance(100);
    host.ui.mouse_up();
    EXPECT_EQ(host.send(GFM_GET_SELECTED_ROW), 8);
    EXPECT_EQ(host.send(GFM_GET_SELECTED_ROW, 0, 8), 0);
    EXPECT_EQ(host.count(GFN_DROPDOWNROWCHANGE), 1);
}

TEST(GridformControl, TabOrderAndAccelerators)
{
    GridformHost host(staff_list(2));
    EXPECT_EQ(host.send(GFM_SET_TAB_ORDER, 4, 20), 0);
    EXPECT_EQ(host.send(GFM_SET_TAB_ORDER, 2, 10), 0);
    EXPECT_EQ(host.send(GFM_GET_COLUMN), 4);
    EXPECT_EQ(host.modify("name.accelerator='n'"), "");
    host.ui.press('N', with_alt);
    EXPECT_STREQ(from_lparam<const char>(host.send(GFM_GET_COLUMN, 1)), "name");
    EXPECT_EQ(host.send(GFM_SET_TAB_ORDER, 2, 0), 10);
    EXPECT_EQ(host.send(GFM_GET_COLUMN), 4);
    EXPECT_EQ(host.modify("destroy pay"), "");
    EXPECT_EQ(host.send(GFM_GET_TAB_COLUMN_COUNT), 0);
    EXPECT_EQ(host.send(GFM_SET_TAB_ORDER, 9, 10), -2);
}

TEST(GridformControl, ObjectsAreMovedAndResizedByMouse)
{
    GridformHost host(staff_list(0)
        + R"(text(band=foreground name=note text="Note" moveable=1 resizeable=1 pointer="Cross!" )"
        + placed(100, 100, 100, 60) + ")");
    const auto place = [&] { return host.describe("note.x note.y note.width note.height"); };
    host.ui.move_mouse(host.control, {150, 130});
    EXPECT_EQ(GetCursor(), LoadCursor({}, IDC_CROSS));
    host.ui.drag(host.control, {150, 130}, {170, 140});
    EXPECT_EQ(place(), "120\n110\n100\n60");

    host.ui.move_mouse(host.control, {221, 171});
    EXPECT_EQ(GetCursor(), LoadCursor({}, IDC_SIZENWSE));
    host.ui.mouse_down();
    host.ui.move_mouse(host.control, {201, 181});
    host.ui.move_mouse(host.control, {20, 181}); // past its left edge: the last outline holds
    host.ui.mouse_up();
    EXPECT_EQ(place(), "120\n110\n80\n70");

    EXPECT_EQ(GFPOSITION(host.control, "Note", "Header", false), 0);
    EXPECT_EQ(host.describe("note.band"), "header");
}

TEST(GridformControl, LinesAreHitWithinReach)
{
    GridformHost host(staff_list(0) + R"(line(band=foreground name=level x1="0" y1="50" x2="100" y2="50")
        line(band=foreground name=rising x1="200" y1="200" x2="300" y2="100"))");
    for (const auto& [point, expected] :
        {std::pair{POINT{30, 54}, "level\t0"}, {{30, 56}, ""}, {{222, 184}, "rising\t0"}, {{220, 120}, ""}}) {
        std::string object;
        host.ui.move_mouse(host.control, point);
        GFGETOBJECTUNDERMOUSE(host.control, object);
        EXPECT_EQ(object, expected);
    }
}

TEST(GridformControl, HeldRedrawPutsOffTheLayout)
{
    GridformHost host(staff_list(8, R"(group(level=1 header.height=20 trailer.height=0 by=("region")) )"));
    host.send(WM_SETREDRAW, 0);
    for (int row = 0; row < 4; ++row)
        host.send(GFM_DELETE_ROW, 0, 1);
    host.send(GFM_INSERT_ROW, 0, 0);
    host.send(WM_SETREDRAW, 1);
    EXPECT_EQ(host.describe("gridform.lastrowonpage"), "5");
    EXPECT_EQ(gf_row_place(*host.instance, 0).y, 20);
    expect_as_repainted(host);
}

TEST(GridformControl, ALongTimerIntervalSpansSeveralTicks)
{
    GridformHost host(staff_list(1) + R"x(compute(band=header expression="now()" )x" + placed(450, 2, 90) + ")");
    EXPECT_EQ(host.modify("gridform.timer_interval=90000"), "");
    const uint32_t paints = host.instance->view->paint_count;
    host.ui.advance(60000);
    EXPECT_EQ(host.instance->view->paint_count, paints);
    host.ui.advance(60000);
    EXPECT_GT(host.instance->view->paint_count, paints);
}

TEST(GridformControl, ADefinitionServesOneWindowAndTheTextNamesAnother)
{
    GridformHost host(staff_list(2));
    DestroyWindow(host.control);
    ASSERT_EQ(LMI_CREATE_LIBRARY("forms.kvl"), LmiResult::ok);
    ASSERT_TRUE(GFSAVELIBRARY(*GFCOMPILE(staff_list(7), nullptr), "forms.kvl", "d_staff.gfo"));
    for (const char* text : {"forms.kvl(d_staff)", "forms.kvl(d_staff"})
        EXPECT_EQ(SendMessage(GFCREATEWINDOW(text, WS_CHILD, {}, host.window, 1, host.instance), GFM_ROW_COUNT), 7);

    const HWND second = GFCREATEWINDOW("missing.kvl(d_none)", WS_CHILD, {0, 0, 50, 50}, host.window, 1, host.instance);
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(SendMessage(second, GFM_ROW_COUNT), 0);
    EXPECT_EQ(GFSETRC(second, 1), -5);
}

// A dialog of the plain kind, with no run behind it, that refuses clicks and drops the control on Enter.
LRESULT staff_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        EndDialog(dialog, LOWORD(wParam));
    if (message != WM_COMMAND || LOWORD(wParam) != 101)
        return 0;
    const HWND control = GetDlgItem(dialog, 101);
    if (HIWORD(lParam) == GFN_LBUTTONCLK)
        GFSETRC(control, 1);
    if (HIWORD(lParam) == GFN_PROCESSENTER)
        DestroyWindow(control);
    return 1;
}

TEST(GridformControl, ServesAPlainDialogThatNamesItsDefinition)
{
    ASSERT_EQ(LMI_CREATE_LIBRARY("dialogs.kvl"), LmiResult::ok);
    ASSERT_TRUE(GFSAVELIBRARY(*GFCOMPILE(staff_list(3), nullptr), "dialogs.kvl", "d_staff.gfo"));
    UiDriver ui;
    gf_register_classes(); // what loading the library does
    DialogItem staff = dlg::control(101, "kvgf030", WS_TABSTOP | WS_BORDER | WS_VSCROLL).pixels(440, 150);
    staff.text = "dialogs.kvl(d_staff)";
    const DialogTemplate dialog{"Staff", dlg::with_buttons(staff, {dlg::ok(), dlg::cancel()})};
    int result = 0;
    ui.start([&] { result = DialogBoxIndirectParam(dialog, {}, staff_dialog); });
    const HWND box = ui.find("Staff");
    ASSERT_TRUE(box);
    const HWND control = GetDlgItem(box, 101);
    EXPECT_EQ(SendMessage(control, GFM_ROW_COUNT), 3);
    ui.screenshot("gridform_in_dialog", box);

    SetFocus(control);
    ui.click(control, {100, 60});
    EXPECT_EQ(SendMessage(control, GFM_GET_ROW), 1);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_TRUE(IsWindow(box));
    ui.click(ui.find("Cancel", box));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(result, IDCANCEL);
}

TEST(GridformControl, TheErrorDialogScrollsLongTexts)
{
    GridformHost host(staff_list(0));
    for (const size_t length : {100, 101}) {
        host.ui.start([&] { gf_show_error_dialog(*host.instance, std::string(length, 'e')); });
        const HWND dialog = host.ui.find("Gridform Error");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, 110)), length > 100);
        host.ui.press(VK_RETURN);
        EXPECT_FALSE(host.ui.is_running());
    }
}

int pointer_show_count()
{
    ShowCursor(true);
    return ShowCursor(false);
}

// The box shows the hourglass, and the pointer with it even where it was hidden; the pointer is as
// it was once the box is gone.
TEST(GridformControl, TheErrorDialogShowsTheHourglass)
{
    GridformHost host(staff_list(0));
    const HCURSOR arrow = LoadCursor({}, IDC_ARROW);
    const HCURSOR hourglass = LoadCursor({}, IDC_WAIT);
    for (const int hidden : {0, 1}) {
        SetCursor(arrow);
        for (int times = 0; times < hidden; ++times)
            ShowCursor(false);
        const int count_before = pointer_show_count();
        host.ui.start([&] { gf_show_error_dialog(*host.instance, "Row changed between retrieve and update."); });
        ASSERT_TRUE(host.ui.find("Gridform Error"));
        EXPECT_EQ(GetCursor(), hourglass) << hidden;
        EXPECT_EQ(pointer_show_count(), count_before + 1) << hidden;
        EXPECT_GE(pointer_show_count(), 0) << hidden;
        host.ui.press(VK_RETURN);
        EXPECT_FALSE(host.ui.is_running());
        EXPECT_EQ(GetCursor(), arrow) << hidden;
        EXPECT_EQ(pointer_show_count(), count_before) << hidden;
        for (int times = 0; times < hidden; ++times)
            ShowCursor(true);
    }
}

class DestroyedInside : public testing::TestWithParam<GfNotification> {};

TEST_P(DestroyedInside, LeavesNothingBehind)
{
    GridformHost host(staff_list(30), narrow, GridformHost::with_scroll_bars | GFS_LIST);
    const std::weak_ptr<GfInstance> instance = std::exchange(host.instance, nullptr);
    host.on(GetParam(), [&] { DestroyWindow(host.control); });
    host.ui.click(host.control, {100, 60});
    host.ui.double_click(host.control, {100, 80});
    host.ui.right_click(host.control, {100, 60});
    host.send(WM_RBUTTONDBLCLK, 0, MAKELONG(100, 60));
    for (const int key : {VK_NEXT, VK_RETURN, VK_TAB})
        host.ui.press(key);
    host.ui.press(VK_TAB, with_shift);
    host.ui.press(VK_HOME, with_control);
    host.ui.press(VK_UP);
    host.ui.press(VK_END, with_control);
    host.ui.press(VK_DOWN);
    host.ui.press('Q', with_alt);
    host.send(WM_HSCROLL, SB_PAGEDOWN);
    SetFocus(host.window);
    SetFocus(host.control);
    MoveWindow(host.control, 5, 5, 450, 100);
    host.ui.settle();
    EXPECT_FALSE(IsWindow(host.control));
    EXPECT_TRUE(instance.expired());
}

INSTANTIATE_TEST_SUITE_P(GridformControl, DestroyedInside,
    testing::Values(GFN_LBUTTONCLK, GFN_LBUTTONUP, GFN_LBUTTONDBLCLK, GFN_RBUTTONDOWN, GFN_RBUTTONUP, GFN_RBUTTONDBLCLK,
        GFN_MOUSEMOVE, GFN_ROWCHANGE, GFN_DROPDOWNROWCHANGE, GFN_KEY, GFN_PROCESSENTER, GFN_TABOUT, GFN_BACKTABOUT,
        GFN_TABUPOUT, GFN_TABDOWNOUT, GFN_SYSKEY, GFN_VSCROLL, GFN_HSCROLL, GFN_KILLFOCUS, GFN_SETFOCUS, GFN_RESIZE,
        GFN_MOVE));

} // namespace
} // namespace kv::test
