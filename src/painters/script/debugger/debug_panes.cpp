// The debug sheet's panes: the script line list on top, the Watch pane, then the Variables pane,
// with a gap of one line above each pane that the user drags to move its top edge.
//
// A pane's top is 0 until it is placed: alone it takes the lower half of the sheet, with the other
// pane a third each. Dragging one pane's top leaves the other where it is.
#include "painters/script/debugger/debugger.h"

#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Divides the debug sheet's height between the line list and the panes that show, and moves a
// pane's top edge by mouse. The session's watch_top and variables_top are the lasting state, and
// ps_debug_layout turns them into window positions. A drag runs from press through moves to
// release or cancel, and dragged_pane says whether one is under way. Until release only the
// tracking bar moves, and each drawing of it must be matched by a second at the same bar_top. The
// last functions carry the keyboard between the lists and select the framed line.
bool shows(HWND pane)
{
    return pane && IsWindowVisible(pane);
}

// Gives the panes that show their default places when they have none.
void place_by_default(PsDebugSession& session, int height)
{
    const bool watch = shows(session.watch_window);
    const bool variables = shows(session.variables_window);
    if (watch && variables) {
        // One missing place resets both: at height 300 the tops become 100 and 200. A pane alone
        // gets 150.
        if (session.watch_top <= 0 || session.variables_top <= 0) {
            session.watch_top = height / 3;
            session.variables_top = 2 * height / 3;
        }
        return;
    }
    if (watch && session.watch_top <= 0)
        session.watch_top = height / 2;
    if (variables && session.variables_top <= 0)
        session.variables_top = height / 2;
}

// The tracking bar is drawn by XOR, so drawing it again takes it away.
void invert_bar(const PsDebugSession& session, int top)
{
    const ClientDC dc(session.sheet);
    const RECT client = GetClientRect(session.sheet);
    const Owned pen{CreatePen(PS_SOLID, 1, RGB(128, 128, 128))};
    const Selected with_pen(dc, pen.get());
    // Hollow, so that only the outline is inverted.
    const Selected with_brush(dc, GetStockObject(HOLLOW_BRUSH));
    const int old_mode = SetROP2(dc, R2_XORPEN);
    Rectangle(dc, 0, top, client.right, top + session.line_height);
    SetROP2(dc, old_mode);
}

void on_press(PsDebugSession& session, POINT point)
{
    const bool watch = shows(session.watch_window);
    const bool variables = shows(session.variables_window);
    if (!watch && !variables)
        return;
    const RECT client = GetClientRect(session.sheet);
    // The tops are read below, so they must be set even if no layout has placed the panes yet.
    place_by_default(session, client.bottom);
    const bool both = watch && variables;
    // With tops 100 and 200 and a line height of 16, the gaps are 84 to 100 and 184 to 200: a
    // press at 90 takes Watch, one at 190 Variables.
    const bool drag_variables = both ? point.y > session.watch_top : variables;
    session.dragged_pane = drag_variables ? session.variables_window : session.watch_window;
    const int pane_top = drag_variables ? session.variables_top : session.watch_top;
    RECT limits = client;
    if (both && drag_variables)
        limits.top = session.watch_top;
    if (both && !drag_variables)
        limits.bottom = session.variables_top - session.line_height;
    // Keeps room on both sides of the bar. With line height 16 the inset is 60, so Variables
    // dragged below a Watch top of 100 in a sheet 300 high confines the pointer to 160 to 240.
    const int inset = 3 * session.line_height + 12;
    limits.top += inset;
    limits.bottom -= inset;
    POINT corner{limits.left, limits.top};
    // In a sheet too low for both insets the bottom would lie above the top; it is raised to meet
    // it.
    POINT far_corner{limits.right, std::max(limits.top, limits.bottom)};
    // ClipCursor takes screen coordinates.
    ClientToScreen(session.sheet, corner);
    ClientToScreen(session.sheet, far_corner);
    const RECT confined{corner.x, corner.y, far_corner.x, far_corner.y};
    SetCapture(session.sheet);
    ClipCursor(&confined);
    // The bar fills the gap above the pane, so it starts one line above the pane's top.
    session.bar_top = pane_top - session.line_height;
    session.drag_start = session.bar_top;
    session.last_y = point.y;
    invert_bar(session, session.bar_top);
}

void on_move(PsDebugSession& session, POINT point)
{
    // Mouse moves arrive without a drag too, and redrawing at the same height would only flicker.
    if (!session.dragged_pane || point.y == session.last_y)
        return;
    invert_bar(session, session.bar_top);
    // Moves by the difference, so the bar keeps its distance from the pointer: grabbed at 190 with
    // the bar at 184, it stands at 194 when the pointer reaches 200.
    session.bar_top += point.y - session.last_y;
    session.last_y = point.y;
    invert_bar(session, session.bar_top);
}

void on_release(PsSheet& sheet, PsDebugSession& session, POINT point)
{
    if (!session.dragged_pane)
        return;
    // Takes in the last stretch, for which no move may have come.
    on_move(session, point);
    invert_bar(session, session.bar_top);
    ReleaseCapture();
    ClipCursor(nullptr);
    const HWND dragged = session.dragged_pane;
    session.dragged_pane = HWND{};
    // A press and release without movement changes no place.
    if (session.bar_top == session.drag_start)
        return;
    (dragged == session.watch_window ? session.watch_top : session.variables_top) =
        session.bar_top + session.line_height;
    ps_debug_layout(sheet);
    InvalidateRect(sheet.sheet, nullptr, true);
}

void on_cancel(PsDebugSession& session)
{
    if (!session.dragged_pane)
        return;
    // Takes the bar off the screen; the pane's top was never touched, so no layout is needed.
    invert_bar(session, session.bar_top);
    ReleaseCapture();
    ClipCursor(nullptr);
    session.dragged_pane = HWND{};
}

} // namespace

void ps_debug_layout(PsSheet& sheet)
{
    PsDebugSession* session = sheet.debug.get();
    if (!session)
        return;
    const RECT client = GetClientRect(sheet.sheet);
    place_by_default(*session, client.bottom);
    struct Pane {
        HWND window;
        int top;
    };
    // Kept from top to bottom, Watch first: the line list ends above the front pane, and each pane
    // ends above the next.
    std::vector<Pane> panes;
    if (shows(session->watch_window))
        panes.push_back({session->watch_window, session->watch_top});
    if (shows(session->variables_window))
        panes.push_back({session->variables_window, session->variables_top});
    const int gap = session->line_height;
    MoveWindow(
        session->line_list, 0, 0, client.width(), panes.empty() ? client.bottom : std::max(0, panes.front().top - gap));
    for (std::size_t n = 0; n < panes.size(); ++n) {
        // At height 300, with tops 100 and 200 and a gap of 16, Watch runs from 100 to 184 and
        // Variables from 200 to 300.
        const int bottom = n + 1 < panes.size() ? panes[n + 1].top - gap : client.bottom;
        MoveWindow(panes[n].window, 0, panes[n].top, client.width(), std::max(0, bottom - panes[n].top));
    }
    // The line the run stopped on, or that the keys are on, stays in sight above the panes.
    const int chosen = static_cast<int>(SendMessage(session->line_list, LB_GETCURSEL));
    const int row_height = static_cast<int>(SendMessage(session->line_list, LB_GETITEMHEIGHT, 0));
    const int top = static_cast<int>(SendMessage(session->line_list, LB_GETTOPINDEX));
    const int rows = std::max(1, GetClientRect(session->line_list).height() / std::max(1, row_height));
    if (chosen >= 0 && chosen < top)
        SendMessage(session->line_list, LB_SETTOPINDEX, chosen);
    else if (chosen >= top + rows)
        SendMessage(session->line_list, LB_SETTOPINDEX, chosen - rows + 1);
}

void ps_split_mouse(PsSheet& sheet, POINT point, PsSplitPhase phase)
{
    PsDebugSession* session = sheet.debug.get();
    if (!session)
        return;
    switch (phase) {
    case PsSplitPhase::press:
        on_press(*session, point);
        return;
    case PsSplitPhase::move:
        on_move(*session, point);
        return;
    case PsSplitPhase::release:
        on_release(sheet, *session, point);
        return;
    case PsSplitPhase::cancel:
        on_cancel(*session);
        return;
    }
}

void ps_toggle_pane(PsSheet& sheet, bool watch)
{
    PsDebugSession* session = sheet.debug.get();
    if (!session)
        return;
    if (watch)
        ps_show_watch_window(*session);
    else
        ps_show_variables_window(*session);
    // Read after the call above, so that it is the window as that call left it.
    const HWND pane = watch ? session->watch_window : session->variables_window;
    // A pane that has just appeared clears both places, so the layout shares the sheet out afresh;
    // hiding one leaves the other's top alone.
    if (shows(pane)) {
        session->watch_top = 0;
        session->variables_top = 0;
    }
    ps_debug_layout(sheet);
    if (shows(pane))
        InvalidateRect(sheet.sheet, nullptr, true);
}

// Tab goes from the line list to the Watch list and the Variables list, those that show, and round
// again; Shift+Tab goes back.
void ps_focus_next_pane(PsDebugSession& session, HWND from, bool back)
{
    std::vector<HWND> lists{session.line_list};
    if (shows(session.watch_window))
        lists.push_back(session.watch_list);
    if (shows(session.variables_window))
        lists.push_back(session.variables_list);
    const auto at = std::ranges::find(lists, from);
    // A window not among the lists counts as the line list.
    const std::size_t index = at == lists.end() ? 0 : static_cast<std::size_t>(at - lists.begin());
    const std::size_t count = lists.size();
    // Adding count - 1 steps back without going below zero in unsigned arithmetic: of three lists,
    // back from 0 gives 2.
    SetFocus(lists[(index + (back ? count - 1 : 1)) % count]);
}

// Moves the selection to the item the keys are on, so that a command acting on the selection, such
// as ps_toggle_stop after Enter, meets that line.
void ps_select_framed_item(LPARAM key_detail)
{
    const HWND list{LOWORD(key_detail)};
    // The cast keeps the sign: 0xFFFF becomes -1, no item, and is passed over.
    const int framed = static_cast<int16_t>(HIWORD(key_detail));
    if (framed >= 0 && SendMessage(list, LB_GETCURSEL) != framed)
        SendMessage(list, LB_SETCURSEL, framed);
}

} // namespace kv
