// Where bars and buttons lie. Neighbouring buttons, rows and windows share a border line, and the
// outer borders of docked windows fall just outside the frame's client area.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_out.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar_parts.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Turns a toolbar's metrics and groups into rectangles: for the items inside their window, for the
// docked bars around the frame, and for the client window left between them. FN_TOOLBARSIZE counts
// the rows at the four sides, moves the bars, has fn_layout_toolbar_window place their items and
// gives the rest to the client. Floating groups go through fn_floating_size, which turns a width
// into whole columns, and FN_TOOLBARSIZEFLOAT, which opens the window at that size. Cell and
// button sizes come from toolbar.metrics, so in text mode FN_TOOLBARSETFONT must have measured the
// font before fn_update_toolbar_metrics builds on it. Painting and mouse handling later read the
// rectangles stored here.
constexpr int border = 1;
constexpr int both_borders = 2 * border;
constexpr int button_edges = 5 * border;
constexpr int default_columns = 5;
constexpr int gap_after_control = 5;
constexpr int stretched_margin = 6;
constexpr int stretched_height = 22;

constexpr std::string_view default_text_face = "Small Fonts";
constexpr std::string_view default_text_sample = "123456789";

// Half the system's caption, rounded down: 23 gives 11. This caption is painted inside the client
// area of a floating window, so the layout itself has to leave room for it.
int caption_height()
{
    return GetSystemMetrics(SM_CYCAPTION) / 2;
}

// How far an item pushes the next one along. A button counts one border less than its size, so
// that its last line is also the first line of the next: buttons 24 wide start 23 apart. An
// invisible button counts nothing, but a control in a horizontal bar keeps its width and gap even
// while invisible, because its case is tested first.
int advance_of(const FnToolbarMetrics& metrics, const FnToolItem& item, bool vertical)
{
    if (item.control && !vertical)
        return item.place.width() + gap_after_control;
    if (!item.visible)
        return 0;
    if (item.is_space())
        return vertical ? metrics.space.cy : metrics.space.cx;
    return (vertical ? metrics.button.cy : metrics.button.cx) - border;
}

// On the middle line of its row: half the row down, less a border unless the buttons show their texts.
void place_control(const FnToolbar& toolbar, HWND window, FnToolItem& item, int x, const RECT& band)
{
    const int middle = band.top + toolbar.metrics.cell.cy / 2 - (toolbar.text_mode ? 0 : border);
    // A stretched control ignores both its own size and the running position: in a band 40 wide it
    // becomes 40 - 12 = 28 wide and starts at 6.
    const SIZE size = item.stretch ? SIZE{band.width() - 2 * stretched_margin, stretched_height} : item.place.size();
    item.place = RECT::at({item.stretch ? stretched_margin : x, middle - size.cy / 2}, size);
    // The stored place stays in the bar's coordinates, but the control is positioned in the
    // frame's.
    const POINT origin = map_point(window, toolbar.frame, item.place.origin());
    // For an invisible item the exchange is not reached, so the flag survives and the control is
    // shown by the first layout that finds the item visible.
    const bool show = item.visible && std::exchange(item.shows_with_bar, false);
    SetWindowPos(item.control, HWND_TOP, origin.x, origin.y, size.cx, size.cy,
        SWP_NOACTIVATE | (item.stretch ? 0 : SWP_NOSIZE) | (show ? SWP_SHOWWINDOW : 0));
}

void lay_out_docked(const FnToolbar& toolbar, FnToolGroup& group, int row)
{
    const FnToolbarMetrics& metrics = toolbar.metrics;
    const bool vertical = group.is_vertical();
    const RECT client = GetClientRect(group.window);
    // Bands start one cell less a border apart and are two borders thinner than a cell. With a
    // cell of 30, the rows cover 0 to 28 and 29 to 57, and the line at 28 is the border they
    // share.
    group.band = vertical
        ? RECT::at({row * (metrics.cell.cx - border), 0}, {metrics.cell.cx - both_borders, client.bottom})
        : RECT::at({0, row * (metrics.cell.cy - border)}, {client.right, metrics.cell.cy - both_borders});
    const int space = vertical ? metrics.space.cy : metrics.space.cx;
    // In text mode the first button starts one pixel before the client area, so that its own
    // border falls on that of the window.
    int along = toolbar.text_mode ? -border : space;
    for (FnToolItem& item : group.items) {
        if (item.control)
            place_control(toolbar, group.window, item, along, group.band);
        else if (vertical)
            item.place = RECT::at({group.band.left + metrics.margin.cx, along}, metrics.button);
        else
            item.place = RECT::at({along, group.band.top + metrics.margin.cy}, metrics.button);
        along += advance_of(metrics, item, vertical);
    }
    // Presses count only inside this rectangle, so the bar beyond the last item does not react,
    // and a group without items gets an empty one. Outside text mode its far end equals
    // fn_docked_length.
    group.buttons = group.items.empty() ? RECT{} : group.band;
    if (!group.items.empty())
        (vertical ? group.buttons.bottom : group.buttons.right) =
            along + (toolbar.text_mode ? 0 : space + both_borders);
}

void lay_out_floating(const FnToolbarMetrics& metrics, FnToolGroup& group)
{
    // Band and buttons both span the whole client area, so that a press on the caption or the
    // close box also reaches the group.
    group.band = group.buttons = GetClientRect(group.window);
    const int step = metrics.button.cx - border;
    POINT next{metrics.margin.cx, caption_height() + metrics.margin.cy};
    for (FnToolItem& item : group.items) {
        if (!item.is_shown_button())
            continue;
        item.place = RECT::at(next, metrics.button);
        // Asks whether the button after this one still fits, its last border line being allowed
        // over. With a margin of 2, a step of 23 and a right edge of 51, the button at 2 passes
        // (48 <= 49) and the one at 25 does not (71), which makes two columns. That agrees with
        // the width fn_floating_size gives for two.
        if (next.x + 2 * step <= group.band.right - metrics.margin.cx)
            next.x += step;
        else
            next = {metrics.margin.cx, next.y + metrics.button.cy - border};
    }
}

// The thickness of the window at one side; 0 when there is none.
int docked_thickness(const FnToolbar& toolbar, FnToolAlignment side, int cell)
{
    // One row is as thick as a cell; each further row adds a cell less the shared border. A cell
    // of 30 gives 30 for one row and 59 for two.
    const auto rows = static_cast<int>(std::ranges::count(toolbar.stacked, side, &FnToolGroup::alignment));
    return rows == 0 ? 0 : rows * (cell - border) + border;
}

void place_docked(FnToolbar& toolbar, FnToolAlignment side, const RECT& place)
{
    if (const HWND window = fn_docked_window(toolbar, side)) {
        // The window has to be moved first, as the layout reads its new client size.
        MoveWindow(window, place.left, place.top, place.width(), place.height());
        fn_layout_toolbar_window(toolbar, window);
    }
}

// A sheet that filled the client goes on filling it.
void place_client(const FnToolbar& toolbar, const RECT& place, unsigned flags)
{
    const HWND sheet{LOWORD(SendMessage(toolbar.client, WM_MDIGETACTIVE))};
    // Compared before the client is resized; afterwards a sheet that had filled it would no longer
    // match.
    const bool is_layered = sheet && GetWindowRect(sheet) == GetWindowRect(toolbar.client);
    // Bars thicker than the frame would make the width or height negative, hence the lower limit
    // of 0.
    SetWindowPos(toolbar.client, HWND_BOTTOM, place.left, place.top, std::max(place.width(), 0),
        std::max(place.height(), 0), SWP_NOACTIVATE);
    if (is_layered)
        MoveWindow(sheet, 0, 0, place.width(), place.height());
    if (flags & tool_size_redraw)
        RedrawWindow(toolbar.client, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace

// One pixel wider than high: painting leaves the last column and the last row black as dividing
// lines.
RECT fn_close_box()
{
    return {0, 0, caption_height() + border, caption_height()};
}

// Without texts the default metrics apply. With them, a text of 40 by 12 over a picture of 16 by
// 15 gives a padding of 4, a button of 45 by 40 and a picture offset of 14, 6. The margin of minus
// one border lays the outer lines of the buttons on those of the bar.
void fn_update_toolbar_metrics(FnToolbar& toolbar)
{
    if (!toolbar.text_mode) {
        toolbar.metrics = {};
        return;
    }
    const SIZE text = toolbar.text_extent;
    const SIZE picture = toolbar.picture_extent;
    const int width = std::max(text.cx, picture.cx);
    const int padding = text.cy / 3;
    const SIZE button{button_edges + width, button_edges + picture.cy + text.cy + 2 * padding};
    toolbar.metrics = {
        .cell = button,
        .button = button,
        .margin = {-border, -border},
        .space = {},
        .picture = picture,
        .picture_offset = {width / 2 + both_borders - picture.cx / 2, padding + both_borders},
    };
}

// Records the font and the two extents but leaves the metrics alone; they follow at the next
// fn_update_toolbar_metrics in text mode. The sample picture becomes the function's own and is
// released at its end.
void FN_TOOLBARSETFONT(
    FnToolbar& toolbar, std::string_view face, int height, HBITMAP sample_picture, std::string_view sample_text)
{
    toolbar.text_font = Owned(CreateFontIndirect({
        .lfHeight = height != 0 ? height : caption_height() + border,
        .lfFaceName = std::string(face.empty() ? default_text_face : face),
    }));
    const ClientDC dc(toolbar.frame);
    const Selected font(dc, toolbar.text_font);
    // Measured with a blank at both ends, which keeps the text clear of the button's edges.
    toolbar.text_extent =
        GetTextExtent(dc, ' ' + without_prefix(sample_text.empty() ? default_text_sample : sample_text) + ' ');
    const Owned sample(sample_picture);
    const Surface* pixels = bitmap_pixels(sample);
    toolbar.picture_extent = pixels ? pixels->size() : FnToolbarMetrics{}.picture;
}

int fn_docked_length(const FnToolbar& toolbar, const FnToolGroup& group, bool vertical)
{
    int length = 2 * (vertical ? toolbar.metrics.space.cy : toolbar.metrics.space.cx) + both_borders;
    for (const FnToolItem& item : group.items)
        length += advance_of(toolbar.metrics, item, vertical);
    return length;
}

void fn_layout_toolbar_window(FnToolbar& toolbar, HWND window)
{
    if (!window)
        return;
    // Only docked groups use up a row, in the order in which fn_groups_in_window lists them.
    int row = 0;
    for (const FnToolGroupRef& group : fn_groups_in_window(toolbar, window)) {
        if (group->floats())
            lay_out_floating(toolbar.metrics, *group);
        else
            lay_out_docked(toolbar, *group, row++);
    }
    InvalidateRect(window, nullptr, false);
}

void FN_TOOLBARSIZE(FnToolbar& toolbar, unsigned flags)
{
    using enum sys::ToolBarAlignment;
    const auto held = toolbar.shared_from_this();
    const RECT client = GetClientRect(toolbar.frame);
    // The right and bottom values also serve as lengths counted from -1: with a client 800 wide,
    // the top bar is 802 wide and covers -1 to 800, one pixel over at both ends.
    const RECT outer{
        -border, -border, client.right + both_borders, client.bottom - toolbar.bottom_reserve + both_borders};
    const SIZE cell = toolbar.metrics.cell;
    const int left = docked_thickness(toolbar, DockLeft, cell.cx);
    const int top = docked_thickness(toolbar, DockTop, cell.cy);
    const int right = docked_thickness(toolbar, DockRight, cell.cx);
    const int bottom = docked_thickness(toolbar, DockBottom, cell.cy);

    // The inner area overlaps the bars by one line, so that they share a border. A left bar 30
    // thick covers -1 to 28, and the inner area starts at 28.
    RECT inner{
        left ? left - both_borders : outer.left,
        top ? top - both_borders : outer.top,
        (right ? outer.right - right + both_borders : outer.right) - border,
        (bottom ? outer.bottom - bottom + both_borders : outer.bottom) - border,
    };
    // Top and bottom bars take the full width, and side bars only the height between them, so the
    // corners belong to the former. The inner area is worked out even when the bars stay put,
    // since the client may still need it.
    if (!(flags & tool_size_keep_bars)) {
        place_docked(toolbar, DockLeft, RECT::at({outer.left, inner.top}, {left, inner.height()}));
        place_docked(toolbar, DockRight, RECT::at({outer.right - right, inner.top}, {right, inner.height()}));
        place_docked(toolbar, DockTop, RECT::at(outer.origin(), {outer.right, top}));
        place_docked(toolbar, DockBottom, RECT::at({outer.left, outer.bottom - bottom}, {outer.right, bottom}));
    }
    if (toolbar.run)
        inner.bottom -= border;
    if (!(flags & tool_size_keep_client) && !(toolbar.flags & toolbar_frame_arranges))
        place_client(toolbar, inner, flags);
}

SIZE fn_floating_size(const FnToolbar& toolbar, const FnToolGroup& group, int width)
{
    const FnToolbarMetrics& metrics = toolbar.metrics;
    const int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    const SIZE around{
        frame + 2 * metrics.margin.cx + border, frame + caption_height() + 2 * metrics.margin.cy + border};
    const SIZE step{metrics.button.cx - border, metrics.button.cy - border};
    // Counting at least one button keeps the limits of the clamp in order, and gives a group
    // without buttons the size for one.
    const int count = std::max(1, static_cast<int>(std::ranges::count_if(group.items, &FnToolItem::is_shown_button)));
    // With 13 pixels around the buttons and a step of 23, a width of 100 gives 88 / 23 = 3
    // columns, and the result is 82 wide. Feeding 82 back in gives 3 again, so repeated fitting
    // does not shrink the window.
    const int columns = std::clamp(width == 0 ? default_columns : (width - around.cx + border) / step.cx, 1, count);
    const int rows = (count + columns - 1) / columns;
    return {around.cx + columns * step.cx, around.cy + rows * step.cy};
}

namespace {

// Where a floating group opens that has no place of its own: centred a third of the way down the frame,
// unless another floating window is there already, when it goes below that one, or beside it where the
// frame has no room below.
POINT usual_floating_place(const FnToolbar& toolbar, const FnToolGroup& group, SIZE size)
{
    const RECT client = GetClientRect(toolbar.frame);
    RECT place =
        RECT::at({std::max(client.right / 2 - size.cx / 2, 0), std::max(client.bottom / 3 - size.cy / 2, 0)}, size);
    // Going beside a window can still leave an overlap at the frame's right edge, so the number of
    // tries is limited to the number of groups.
    for (std::size_t tries = 0; tries < toolbar.groups.size(); ++tries) {
        const auto in_the_way = std::ranges::find_if(toolbar.groups, [&](const FnToolGroupRef& other) {
            return other.get() != &group && other->floats() && other->window && IsWindowVisible(other->window)
                && !place.intersected(window_rect_in_parent(other->window)).empty();
        });
        if (in_the_way == toolbar.groups.end())
            break;
        const RECT other = window_rect_in_parent((*in_the_way)->window);
        if (other.bottom + size.cy <= client.bottom)
            place = RECT::at({place.left, other.bottom}, size);
        else
            place = RECT::at({std::min(other.right, std::max(client.right - size.cx, 0)), place.top}, size);
    }
    return place.origin();
}

} // namespace

void FN_TOOLBARSIZEFLOAT(FnToolbar& toolbar, int id)
{
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group || !group->floats() || !group->window || group->items.empty())
        return;
    // A stored rectangle keeps its width, and takes the height of the buttons the group has now: they may have
    // changed while it was docked or hidden.
    RECT& place = group->floating_rect;
    const SIZE size = fn_floating_size(toolbar, *group, std::max(place.width(), 0));
    // An origin of 0, 0 stands for having no place yet, even if the rectangle has a width.
    if (place.origin() == POINT{})
        place = RECT::at(usual_floating_place(toolbar, *group, size), size);
    else
        place = RECT::at(place.origin(), size);
    // The new size is already in floating_rect, so the window's own snapping recognises it and
    // lets it through unchanged.
    SetWindowPos(group->window, HWND_TOP, place.left, place.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    fn_layout_toolbar_window(toolbar, group->window);
}

// The present width is an upper limit, and the fitted width replaces it. A group that lost buttons
// and became narrower therefore does not widen again when they return, but adds rows.
void FN_TOOLBARREFITFLOAT(FnToolbar& toolbar, int id)
{
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (group && group->floats() && group->window)
        fn_refit_floating_window(toolbar, *group, group->floating_rect.width());
}

void fn_refit_floating_window(FnToolbar& toolbar, FnToolGroup& group, int width)
{
    // Stored even when the group has no window or no items; the call below then returns without
    // showing anything.
    group.floating_rect = RECT::at(group.floating_rect.origin(), fn_floating_size(toolbar, group, width));
    FN_TOOLBARSIZEFLOAT(toolbar, group.id);
}

} // namespace kv
