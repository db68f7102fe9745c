// The print loop. For as long as it runs the window is laid out for the printer, and shows a picture of itself.
// The pages are drawn by the painters that draw the window, scrolled a page at a time.
#include "gf/window/printing.h"

#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"
#include "gf/window/crosstab.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/page_setup.h"
#include "gf/window/print_progress.h"
#include "gf/window/units.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int printed = 0;
constexpr int not_printed = -1;
constexpr std::string_view default_document_name = "Gridform";
constexpr size_t longest_document_name = 31;

Owned<HBITMAP> picture_of(HWND window)
{
    UpdateWindow(window);
    const ClientDC dc(window);
    const SIZE size = GetClientRect(window).size();
    Owned picture{CreateCompatibleBitmap(dc, size.cx, size.cy)};
    const OwnedDC memory{CreateCompatibleDC(dc)};
    const Selected on_picture{memory, picture};
    BitBlt(memory, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    return picture;
}

// Turns the window's measures over to a printer, and back. Going back runs no script, so it can end an abandoned print.
class PrinterMode {
public:
    PrinterMode(GfInstance& instance, HDC printer)
        : instance_(instance)
        , view_(*instance.view)
        , snapshot_(picture_of(instance.window))
        , panes_(view_.panes)
        , vscroll_pos_(std::exchange(view_.vscroll_pos, 0))
        , vscroll_subpos_(std::exchange(view_.vscroll_subpos, 0))
        , page_vpos_(std::exchange(view_.page_vpos, 0))
        , hsplit_x_(std::exchange(view_.hsplit_x, 0))
    {
        view_.print_snapshot = snapshot_;
        view_.printing = true;
        view_.print_cancel = false;
        view_.pane(GfPane::Left).position = 0;
        instance.data->print_datetime = SHR_DATETIME_NOW();
        gf_calc_print_margins(instance, printer);
        change_device();
    }

    ~PrinterMode()
    {
        view_.printing = view_.print_cancel = false;
        view_.print_page = 0;
        view_.print_snapshot = {};
        view_.panes = panes_;
        view_.vscroll_pos = vscroll_pos_;
        view_.vscroll_subpos = vscroll_subpos_;
        view_.page_vpos = page_vpos_;
        view_.hsplit_x = hsplit_x_;
        instance_.data->print_datetime.reset();
        change_device();
    }

    PrinterMode(const PrinterMode&) = delete;
    PrinterMode& operator=(const PrinterMode&) = delete;

private:
    void change_device()
    {
        gf_delete_cached_gdi(instance_, true);
        gf_invalidate_attr_caches(instance_);
    }

    GfInstance& instance_;
    GfWindowState& view_;
    Owned<HBITMAP> snapshot_;
    std::array<GfPaneScroll, 2> panes_;
    GfPixels vscroll_pos_, vscroll_subpos_, page_vpos_;
    int hsplit_x_;
};

// The DC is changed only while a sheet is drawn, so that a script can draw on its own job in between.
class PageLoop {
public:
    PageLoop(GfInstance& instance, HDC dc, const GfPrintProgress* progress)
        : instance_(instance)
        , view_(*instance.view)
        , dc_(dc)
        , progress_(progress)
    {
    }

    // False when it was cancelled, or the printer failed.
    bool run()
    {
        lay_out();
        const int64_t count = page_count();
        gf_notify_parent(instance_, GFN_PRINTSTART);
        for (int32_t page = 1; page <= count && !view_.print_cancel; ++page) {
            view_.print_page = page;
            if (gf_notify_parent(instance_, GFN_PRINTPAGE) != 0)
                continue;
            if (progress_)
                progress_->show_page(page, count);
            let_messages_through();
            print_page(page);
        }
        gf_notify_parent(instance_, GFN_PRINTEND);
        return !view_.print_cancel;
    }

private:
    void lay_out()
    {
        const SavedDC saved{dc_};
        SetMapMode(dc_, MM_TEXT);
        gf_calc_band_rects(instance_,
            {GetDeviceCaps(dc_, HORZRES) - view_.right_margin,
                GetDeviceCaps(dc_, VERTRES) - view_.origin_y - view_.bottom_margin});
        gf_relayout(instance_, dc_);
    }

    // A summary that does not fit below the last row runs on to another page.
    int64_t page_count() const
    {
        const GfPixels page_height = view_.view_height;
        return page_height > 0 ? std::max<int64_t>((gf_rows_bottom(instance_) + page_height - 1) / page_height, 1) : 1;
    }

    void let_messages_through()
    {
        if (!GFPRTABORTPROC(dc_, 0))
            view_.print_cancel = true;
        gf_escape_if_destroyed(instance_);
    }

    // What is wider than the paper, and a row that is taller, go on over further sheets. A sheet of labels is laid
    // out for one sheet of paper: what lies beyond the printer's reach is cut, as a label printer cuts it.
    void print_page(int32_t page)
    {
        view_.vscroll_pos = (page - 1) * view_.view_height;
        gf_calc_visible_rows(instance_);
        gf_recalc_page_aggregates(instance_);

        const bool one_sheet = instance_.style == GfStyle::Label;
        const bool has_rows = instance_.data->first_visible_row >= 0 && view_.view_height > 0 && !one_sheet;
        const GfPixels row_height = has_rows ? gf_band_height(instance_, instance_.detail_band) : 0;
        const GfPixels report_width = one_sheet ? 0 : gf_units_to_pixels_x(instance_, instance_.content_width);
        const GfPixels sheet_width = std::max(view_.client_width - view_.origin_x, 1);
        const GfPixels sheet_height = std::max<GfPixels>(view_.view_height, 1);
        for (GfPixels x = 0; x == 0 || x < report_width; x += sheet_width) {
            for (GfPixels y = 0; (y == 0 || y < row_height) && !view_.print_cancel; y += sheet_height)
                print_sheet(x, y);
        }
        view_.vscroll_subpos = 0;
    }

    void print_sheet(GfPixels x, GfPixels y)
    {
        view_.pane(GfPane::Left).position = x;
        view_.vscroll_subpos = y;
        for (RECT band; !view_.print_cancel;) {
            if (NextBand(dc_, band) < 0)
                view_.print_cancel = true;
            gf_escape_if_destroyed(instance_);
            if (band.empty() || view_.print_cancel)
                return;
            const SavedDC saved{dc_};
            SetMapMode(dc_, MM_TEXT);
            if (x > 0)
                band.left = view_.origin_x;
            IntersectClipRect(dc_, band);
            GfPaint paint{.dc = dc_, .update = band};
            gf_paint_bands(instance_, paint);
        }
    }

    GfInstance& instance_;
    GfWindowState& view_;
    HDC dc_;
    const GfPrintProgress* progress_;
};

void return_to_screen(GfInstance& instance, bool was_enabled, HWND focus)
{
    gf_calc_band_rects(instance, GetClientRect(instance.window).size());
    gf_init_print_metrics(instance);
    gf_calc_band_rects(instance);
    gf_update_view(instance);
    EnableWindow(instance.window, was_enabled);
    gf_invalidate_rect(instance, nullptr);
    if (IsWindow(focus))
        SetFocus(focus);
}

bool print_pages(GfInstance& instance, HDC dc, bool with_dialog)
{
    const HWND focus = GetFocus();
    const bool was_enabled = IsWindowEnabled(instance.window);
    bool complete = false;
    {
        const PrinterMode on_printer(instance, dc);
        EnableWindow(instance.window, false);
        gf_escape_if_destroyed(instance);
        std::optional<GfPrintProgress> progress;
        if (with_dialog)
            progress.emplace(instance);
        complete = PageLoop(instance, dc, progress ? &*progress : nullptr).run();
    }
    gf_escape_if_destroyed(instance);
    return_to_screen(instance, was_enabled, focus);
    return complete;
}

// On the printer that `settings` asks for. A document that is neither ended nor aborted leaves nothing behind.
bool print_document(GfInstance& instance, GfInstance& settings, bool with_dialog)
{
    const OwnedDC printer{gf_create_printer_dc(settings, true)};
    const std::string name = settings.print.document_name.value_or("").substr(0, longest_document_name);
    if (!printer || StartDoc(printer, name.empty() ? default_document_name : name) < 0)
        return false;
    SetAbortProc(printer, GFPRTABORTPROC);
    if (print_pages(instance, printer, with_dialog))
        return EndDoc(printer) > 0;
    AbortDoc(printer);
    return false;
}

bool print_itself(GfInstance& instance, const GfPrintRequest& request)
{
    if (!request.job)
        return print_document(instance, instance, request.cancel_dialog);
    return request.dc && request.dc == PRP_GETDC(request.job) && print_pages(instance, request.dc, false);
}

} // namespace

// A placed crosstab is a window of its own, and is printed as a document of its own.
int gf_print(GfInstance& instance, const GfPrintRequest& request)
{
    if (instance.view->printing || GfPrintProgress::is_open())
        return not_printed;

    const std::vector<GfObjectRef> objects = gf_objects(instance);
    std::vector<HWND> crosstabs;
    for (const GfObjectRef& object : objects) {
        if (const HWND child = gf_crosstab_window(*object))
            crosstabs.push_back(child);
    }
    const bool has_own_pages = crosstabs.empty() || crosstabs.size() < objects.size();
    if (has_own_pages && !print_itself(instance, request))
        return not_printed;

    for (const HWND child : crosstabs) {
        const int result = gf_guarded(child,
            [&](GfInstance& crosstab) { return print_document(crosstab, instance, false) ? printed : not_printed; });
        gf_escape_if_destroyed(instance);
        if (result == not_printed)
            return not_printed;
    }
    return printed;
}

int gf_cancel_print(GfInstance& instance)
{
    if (!instance.view->printing)
        return -1;
    instance.view->print_cancel = true;
    return 1;
}

} // namespace kv
