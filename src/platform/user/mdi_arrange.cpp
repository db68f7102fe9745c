// Placing sheets: cascading, tiling, and scrolling to those that lie outside the client.

#include "platform/user/mdi.h"
#include "platform/user/mdi_client.h"
#include "platform/user/metrics.h"
#include "platform/user/placement.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>
#include <ranges>

namespace kv::user {

namespace {

// Moving by a frame and a caption leaves the caption of the sheet behind in view.
constexpr int cascade_step = frame_width + caption_height;
constexpr int scroll_line = 24;

// The stack takes at most a third of the room, and then starts again.
RECT cascade_rect(SIZE room, int index)
{
    // With a step of 24, a room of 600 by 400 gives 400 / 72 = 5 steps. Offsets run from 0 to 120,
    // and index 6 starts again at 0. Each rectangle is 480 by 280, so the last one ends exactly at
    // the room's far corner.
    const int steps = std::max(std::min(room.cx, room.cy) / (3 * cascade_step), 1);
    const int offset = index % (steps + 1) * cascade_step;
    const int spare = steps * cascade_step;
    return RECT::at({offset, offset}, {std::max(room.cx - spare, 0), std::max(room.cy - spare, 0)});
}

struct Arrangement {
    std::vector<WindowRef> sheets; // front to back
    SIZE room;                     // above the icons
};

// The order matters: the maximized sheet is restored and the scroll bars hidden before the client
// is measured, and the icons are arranged before their height is taken off. Hidden and minimized
// sheets are left out, disabled ones only if the flag asks for it.
Arrangement prepare(MdiClient& client, unsigned flags)
{
    if (const WindowRef maximized = client.maximized_sheet())
        set_show_state(*maximized, ShowState::normal);
    ShowScrollBar(client.handle, SB_BOTH, false);
    Arrangement arrangement{.room = GetClientRect(client.handle).size()};
    arrangement.room.cy -= ArrangeIconicWindows(client.handle);
    const uint32_t skipped = WS_MINIMIZE | (flags & MDITILE_SKIPDISABLED ? WS_DISABLED : 0);
    for (const HWND child : child_windows(client.handle)) {
        if (WindowRef sheet = find_window(child); sheet->has(WS_VISIBLE) && !(sheet->style & skipped))
            arrangement.sheets.push_back(std::move(sheet));
    }
    return arrangement;
}

int share(int length, int part, int parts)
{
    // Both edges of a cell come from this formula, so neighbours meet without a gap: 100 in 3
    // parts is cut at 0, 33, 66 and 100.
    return length * part / parts;
}

} // namespace

RECT MdiClient::next_cascade_rect()
{
    return cascade_rect(GetClientRect(handle).size(), cascade_count++);
}

void MdiClient::cascade(unsigned flags)
{
    const Arrangement arrangement = prepare(*this, flags);
    cascade_count = 0;
    // The backmost sheet takes the first place and the front one the last. The count is left where
    // the stack ends, so the next new sheet carries it on. Sheets without a sizing frame are moved
    // but keep their size.
    for (const WindowRef& sheet : arrangement.sheets | std::views::reverse)
        move_to(*sheet, cascade_rect(arrangement.room, cascade_count++), sheet->has(WS_THICKFRAME) ? 0 : SWP_NOSIZE);
}

// Up to three sheets stand side by side, or above each other. More form a grid, whose last columns
// take one sheet more where the count does not divide.
void MdiClient::tile(unsigned flags)
{
    const auto [tiled, room] = prepare(*this, flags);
    const int count = static_cast<int>(tiled.size());
    if (count == 0)
        return;
    // The whole part of the square root. For 7 sheets it is 2, giving 3 columns, or 2 when tiling
    // horizontally.
    int shorter_side = 1;
    while ((shorter_side + 1) * (shorter_side + 1) <= count)
        ++shorter_side;
    const int columns = flags & MDITILE_HORIZONTAL ? shorter_side : count / shorter_side;

    auto sheet = tiled.begin();
    for (int column = 0; column < columns; ++column) {
        // 7 sheets in 3 columns make 2, 2 and 3 rows. The rows add up to the count, so the
        // iterator never passes the end.
        const int rows = count / columns + (column >= columns - count % columns);
        for (int row = 0; row < rows; ++row) {
            move_to(**sheet++,
                {share(room.cx, column, columns), share(room.cy, row, rows), share(room.cx, column + 1, columns),
                    share(room.cy, row + 1, rows)});
        }
    }
}

// The view is always at position 0, and the ranges say how far sheets reach on either side of it.
void MdiClient::update_scroll_bars()
{
    const WindowRef window = find_window(handle);
    if (!window || !scroll_styles)
        return;
    // Stays empty while a sheet is maximized, so that no range is left to scroll.
    RECT extent;
    for (const WindowRef& sheet : window->children) {
        if (sheet->has(WS_VISIBLE) && !maximized_sheet())
            extent = extent.united(sheet->rect);
    }
    SIZE view = window->client.size();
    // The room there would be with no bars showing. If the sheets fit into that, both ranges
    // become 0 to 0; measured against the smaller view, a bar could be needed only because of the
    // space the bars take.
    const SIZE whole{view.cx + (window->has(WS_VSCROLL) ? scroll_bar_width : 0),
        view.cy + (window->has(WS_HSCROLL) ? scroll_bar_width : 0)};
    if (extent.left >= 0 && extent.top >= 0 && extent.right <= whole.cx && extent.bottom <= whole.cy)
        view = whole;

    // In a view 400 wide, a sheet from -50 to 500 gives the range -50 to 100.
    if (scroll_styles & WS_HSCROLL)
        SetScrollRange(handle, SB_HORZ, std::min(extent.left, 0), std::max(extent.right - view.cx, 0), true);
    if (scroll_styles & WS_VSCROLL)
        SetScrollRange(handle, SB_VERT, std::min(extent.top, 0), std::max(extent.bottom - view.cy, 0), true);
}

void MdiClient::scroll(int bar, int code)
{
    const RECT view = GetClientRect(handle);
    const int page = (bar == SB_HORZ ? view.width() : view.height()) / 2;
    // A thumb position is already a distance, as the view is at 0. Codes not listed here do
    // nothing.
    const std::pair<int, int> distances[] = {{SB_LINEUP, -scroll_line}, {SB_LINEDOWN, scroll_line}, {SB_PAGEUP, -page},
        {SB_PAGEDOWN, page}, {SB_THUMBPOSITION, scroll_track_position(handle, bar)}};
    const auto found = std::ranges::find(distances, code, &std::pair<int, int>::first);
    if (found == std::end(distances))
        return;

    int least = 0;
    int most = 0;
    GetScrollRange(handle, bar, least, most);
    // With the range -50 to 100, a page of 200 is cut to 100 and the sheets move by -100. The
    // update below then makes the range -150 to 0. The clamp relies on the range holding 0, as
    // update_scroll_bars sets it.
    const int shift = -std::clamp(found->second, least, most);
    for (const WindowRef& sheet : sheets())
        move_to(*sheet, bar == SB_HORZ ? sheet->rect.moved(shift, 0) : sheet->rect.moved(0, shift));
    update_scroll_bars();
}

} // namespace kv::user
