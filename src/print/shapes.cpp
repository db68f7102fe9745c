// Lines, shapes and bitmaps on the current page of a print job.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/file.h"
#include "print/job.h"
#include "print/silhouette.h"

namespace kv {
namespace {

// The DC counts y upward.
RECT on_page(const PrpRect& rect)
{
    // The bottom is the more negative value: y 2000 with height 300 gives top -2000 and bottom
    // -2300.
    return {rect.x, -rect.y, rect.x + rect.width, -(rect.y + rect.height)};
}

// Common path of the outlined shapes: finds the job, selects a pen, and lets the caller's function
// draw with the job's DC.
template <typename Draw>
int draw_with_pen(PrpJobHandle handle, int thickness, Draw draw)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    // The thickness is in logical units, thousandths of an inch here. The pen is declared before
    // its selection, so it outlives it on return.
    const Owned pen{thickness > 1 ? CreatePen(PS_SOLID, thickness, RGB(0, 0, 0)) : HPEN{}};
    const Selected use_pen{job->dc, pen};
    draw(job->dc.get());
    return 0;
}

} // namespace

int PRP_DRAWLINE(PrpJobHandle job, const PrpPoint& from, const PrpPoint& to, int thickness)
{
    const POINT ends[] = {{from.x, -from.y}, {to.x, -to.y}};
    return draw_with_pen(job, thickness, [&](HDC dc) { Polyline(dc, ends); });
}

int PRP_DRAWRECT(PrpJobHandle job, const PrpRect& rect, int thickness)
{
    return draw_with_pen(job, thickness, [&](HDC dc) { Rectangle(dc, on_page(rect)); });
}

int PRP_DRAWROUNDRECT(PrpJobHandle job, const PrpRect& rect, int corner_width, int corner_height, int thickness)
{
    const RECT box = on_page(rect);
    // Corner sizes are extents rather than positions, so their sign is not turned.
    return draw_with_pen(job, thickness,
        [&](HDC dc) { RoundRect(dc, box.left, box.top, box.right, box.bottom, corner_width, corner_height); });
}

int PRP_DRAWELLIPSE(PrpJobHandle job, const PrpRect& rect, int thickness)
{
    return draw_with_pen(job, thickness, [&](HDC dc) { Ellipse(dc, on_page(rect)); });
}

int PRP_DRAWBITMAP(PrpJobHandle handle, std::string_view file_name, int x, int y, int width, int height)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    // A file that cannot be read becomes empty text, which the decoder refuses for want of its
    // "BM" mark.
    auto picture = decode_silhouette(read_whole_file(file_name).value_or(""));
    if (!picture)
        return prp_failed;
    // One zero replaces both sizes. At 96 dots per inch, 192 by 96 pixels become 2000 by 1000
    // thousandths. This must precede the move of the picture below.
    if (width == 0 || height == 0) {
        width = thousandths_per_inch * picture->width() / screen_dpi;
        height = thousandths_per_inch * picture->height() / screen_dpi;
    }

    const Owned bitmap{create_bitmap(std::move(*picture))};
    // Converted while the job's map mode still holds, since the bitmap is drawn in device pixels
    // under MM_TEXT. The saved DC state brings the job's mode back.
    const RECT place = LPtoDP(job->dc, on_page({x, y, width, height}));
    const SavedDC saved{job->dc};
    SetMapMode(job->dc, MM_TEXT);
    draw_bitmap(job->dc, place, bitmap, SRCCOPY);
    return 0;
}

} // namespace kv
