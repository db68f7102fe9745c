/*
 * Lets the user drag a tool group as an outline and docks or floats it where it is dropped. The
 * outline is drawn by inverting pixels, so drawing it a second time erases it. Construction draws
 * it, each move erases the old one and draws the new, and the drop erases the last. Between two
 * such drawings the outline and the zone must not change, since both decide which pixels are
 * inverted.
 */
#include "rtfunc/toolbars/toolbar_drag.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar_parts.h"

namespace kv {
namespace {

using enum sys::ToolBarAlignment;

constexpr int pattern_side = 8;
// Rows of a bitmap given to CreateBitmap are padded to 16 bits, so eight rows take sixteen bytes.
constexpr std::uint8_t checkered_rows[] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};

// The four strips must not overlap, or the corners would be inverted twice and vanish. With a
// height of 100 and a thickness of 3, the sides are 94 high and start 3 below the top.
void invert_frame(HDC dc, const RECT& frame, int thickness, std::uint32_t operation)
{
    const int between = frame.height() - 2 * thickness;
    PatBlt(dc, frame.left, frame.top, frame.width(), thickness, operation);
    PatBlt(dc, frame.left, frame.bottom - thickness, frame.width(), thickness, operation);
    PatBlt(dc, frame.left, frame.top + thickness, thickness, between, operation);
    PatBlt(dc, frame.right - thickness, frame.top + thickness, thickness, between, operation);
}

} // namespace

FnToolbarDrag::FnToolbarDrag(FnToolbar& toolbar, FnToolGroupRef group, POINT point)
    : toolbar_(toolbar)
    , group_(std::move(group))
    , zone_(group_->alignment)
    , outline_(group_->floats() ? window_rect_in_parent(group_->window)
                                : map_rect(group_->window, toolbar.frame, group_->buttons))
    , start_(point)
    , point_(point)
{
    // Finishes pending painting first. A later repaint would wipe the outline, and the next
    // inversion would then leave a trace instead of erasing it.
    UpdateWindow(toolbar.frame);
    invert_outline();
}

void FnToolbarDrag::move(POINT point)
{
    invert_outline();
    if (const auto zone = zone_at(point); zone && *zone != zone_ && point != start_) {
        zone_ = *zone;
        outline_ = RECT::at({}, outline_size(zone_));
        // Taking the new outline's centre as the last point makes the shift below centre it on the
        // pointer. An outline of 200 by 28 has its centre at (100, 14), so a pointer at (300, 50)
        // moves it to (200, 36).
        point_ = outline_.center();
    }
    outline_ = outline_.moved(point.x - point_.x, point.y - point_.y);
    point_ = point;
    invert_outline();
}

void FnToolbarDrag::drop(POINT point)
{
    move(point);
    invert_outline();
    // A mere click moves nothing, wherever the group lies.
    if (point == start_)
        return;
    const auto zone = zone_at(point);
    if (!zone) {
        MessageBeep();
    } else if (*zone == Floating && group_->floats()) {
        MoveWindow(group_->window, outline_.left, outline_.top, outline_.width(), outline_.height());
    } else {
        if (*zone == Floating)
            group_->floating_rect = outline_;
        FN_TOOLGROUPMOVE(toolbar_, group_->id, *zone);
    }
}

// A side reaches one cell into the MDI client, and the corners belong to the top and the bottom.
std::optional<FnToolAlignment> FnToolbarDrag::zone_at(POINT point) const
{
    if (!GetClientRect(toolbar_.frame).contains(point))
        return std::nullopt;
    const SIZE cell = toolbar_.metrics.cell;
    // With a cell of 38 by 30 and an MDI client from (0, 0) to (600, 400), the middle runs from
    // (39, 31) to (561, 369).
    const RECT middle = window_rect_in_parent(toolbar_.client).inflated(-cell.cx - 1, -cell.cy - 1);
    if (point.y < middle.top)
        return DockTop;
    if (point.y >= middle.bottom)
        return DockBottom;
    if (point.x < middle.left)
        return DockLeft;
    return point.x >= middle.right ? DockRight : Floating;
}

SIZE FnToolbarDrag::outline_size(FnToolAlignment zone) const
{
    if (zone == Floating)
        return fn_floating_size(toolbar_, *group_, std::max(group_->floating_rect.width(), 0));
    // One pixel less on each side, because a docked outline is inflated by one when it is drawn.
    const SIZE inside = RECT::at({}, toolbar_.metrics.cell).inflated(-1, -1).size();
    if (zone == DockLeft || zone == DockRight)
        return {inside.cx, fn_docked_length(toolbar_, *group_, true)};
    return {fn_docked_length(toolbar_, *group_, false), inside.cy};
}

// Only a DC of the whole window draws over the frame's children.
void FnToolbarDrag::invert_outline() const
{
    const HWND frame = toolbar_.frame;
    // The client area's origin within the window, as a window DC counts from the window's corner
    // and the outline from the client area's.
    const POINT client = map_point(frame, {}, {}) - GetWindowRect(frame).origin();
    const RECT outline = outline_.moved(client.x, client.y);
    const HDC dc = GetWindowDC(frame);
    IntersectClipRect(dc, GetClientRect(frame).moved(client.x, client.y));
    if (zone_ == Floating) {
        const Owned pattern(CreateBitmap(pattern_side, pattern_side, 1, 1, checkered_rows));
        const Owned brush(CreatePatternBrush(pattern));
        // Declared after the brush and so destroyed before it, which takes the brush out of the DC
        // before it is deleted.
        const Selected hatched(dc, brush);
        invert_frame(dc, outline, GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXBORDER), PATINVERT);
    } else {
        invert_frame(dc, outline.inflated(1, 1), 1, DSTINVERT);
    }
    ReleaseDC(frame, dc);
}

} // namespace kv
