// The printer as a definition's print settings ask for it, and the measures of its page on paper and in the preview.
#include "gf/window/page_setup.h"

#include "gf/window/editing.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/units.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Turns the print settings into a DEVMODE, opens a printer context with it, and works out margins
// and page sizes in pixels. gf_init_print_metrics first clears the window's page values; for a
// preview it then measures a printer with the window marked as printing, and converts the results
// to screen pixels at the preview's zoom. gf_calc_print_margins leaves printer pixels in the same
// fields, so their unit depends on which of the two wrote them last.
constexpr int orientation_landscape = 1;
constexpr int orientation_portrait = 2;
// Sets no orientation in the DEVMODE; it makes gf_create_printer_dc show the printer's dialog
// where prompting is allowed.
constexpr int orientation_asked = 3;
constexpr int tenth_millimetres_per_inch = 254;
constexpr int full_size = 100;

// A setting counts from 1; one that is not listed takes the first.
int listed(int setting, std::initializer_list<int> values)
{
    // With two values, 2 gives the second, while 0 and 7 both give the first.
    return setting >= 1 && setting <= std::ssize(values) ? values.begin()[setting - 1] : *values.begin();
}

// In tenths of a millimetre: the labels' rows between the margins, at the Gridform's zoom as they are printed; the
// preview's zoom is only how the page is shown.
int label_page_length(const GfInstance& instance)
{
    const GfLabelSettings& label = instance.label;
    const int64_t units = int64_t{instance.print.margin_top} + instance.print.margin_bottom
        + (label.height + label.rows_spacing) * label.rows;
    // Zooming a large number yields the present zoom as a precise ratio, which is then divided
    // out. If a million becomes 500,000, then 300 pixels turn back into 600 before the Gridform's
    // own zoom is applied. The lower bound of 1 keeps the divisor from being zero.
    constexpr int64_t large = 1'000'000;
    const int64_t zoomed = std::max<int64_t>(gf_zoomed(instance, large), 1);
    // Must be the resolution that the unit conversion used, so that it cancels out in the last
    // step: 960 pixels at 96 per inch are 2540 tenths of a millimetre.
    const int64_t dpi = instance.view->printing ? instance.view->dpi_y : screen_dpi;
    int64_t pixels = gf_units_to_pixels_y(instance, units) * large / zoomed;
    if (instance.zoom > 0)
        pixels = pixels * instance.zoom / full_size;
    return gf_clamp_pixels(pixels * tenth_millimetres_per_inch / dpi);
}

DEVMODE gf_build_devmode(const GfInstance& instance)
{
    const GfPrintSettings& print = instance.print;
    DEVMODE mode;
    // Marks a member in dmFields only when the definition asks for it, as the driver heeds only
    // the marked ones; the others stay as the printer has them.
    const auto set = [&](bool wanted, uint32_t field, int DEVMODE::* member, int value) {
        if (wanted) {
            mode.dmFields |= field;
            mode.*member = value;
        }
    };
    // Labels on sheets keep the printer's paper length; the others get one computed from their
    // rows.
    if (instance.style == GfStyle::Label)
        set(!instance.label.sheet, DM_PAPERLENGTH, &DEVMODE::dmPaperLength, label_page_length(instance));
    set(print.copies > 1, DM_COPIES, &DEVMODE::dmCopies, print.copies);
    set(print.duplex != 0, DM_DUPLEX, &DEVMODE::dmDuplex,
        listed(print.duplex, {DMDUP_SIMPLEX, DMDUP_HORIZONTAL, DMDUP_VERTICAL}));
    set(print.paper_size != 0, DM_PAPERSIZE, &DEVMODE::dmPaperSize, print.paper_size);
    set(print.paper_source != 0, DM_DEFAULTSOURCE, &DEVMODE::dmDefaultSource, print.paper_source);
    set(print.color != 0, DM_COLOR, &DEVMODE::dmColor, listed(print.color, {DMCOLOR_COLOR, DMCOLOR_MONOCHROME}));
    set(print.quality != 0, DM_PRINTQUALITY, &DEVMODE::dmPrintQuality,
        listed(print.quality, {DMRES_HIGH, DMRES_MEDIUM, DMRES_LOW, DMRES_DRAFT}));
    set(print.scale != 0, DM_SCALE, &DEVMODE::dmScale, print.scale);
    set(print.orientation == orientation_landscape, DM_ORIENTATION, &DEVMODE::dmOrientation, DMORIENT_LANDSCAPE);
    set(print.orientation == orientation_portrait, DM_ORIENTATION, &DEVMODE::dmOrientation, DMORIENT_PORTRAIT);
    return mode;
}

// One direction of a printer's page, in its pixels.
struct PageAxis {
    int printable = 0;
    int unprintable_before = 0;
    int unprintable_after = 0;

    int paper() const { return unprintable_before + printable + unprintable_after; }
};

PageAxis page_axis(HDC printer, GfAxisKind axis)
{
    const bool across = axis == GfAxisKind::Horizontal;
    // If the printer does not tell its offset or paper size, zeros stand in and the printable area
    // counts as the whole paper. Otherwise a paper of 3400 pixels with 3200 printable and an
    // offset of 80 leaves 120 after.
    const POINT offset = GetPrintingOffset(printer).value_or(POINT{});
    const SIZE paper = GetPhysPageSize(printer).value_or(SIZE{});
    const int printable = GetDeviceCaps(printer, across ? HORZRES : VERTRES);
    const int before = across ? offset.x : offset.y;
    return {printable, before, std::max((across ? paper.cx : paper.cy) - printable - before, 0)};
}

// A negative second margin is the width of what lies between the two.
std::pair<int, int> margins_within(const PageAxis& page, GfPixels first, GfPixels second)
{
    if (second < 0)
        second = page.printable - first + second;
    // Settings count from the paper's edge, results from the printable area's: a margin of 300
    // with 80 unprintable becomes 220, and one of 50 becomes 0.
    first = std::max<GfPixels>(first - page.unprintable_before, 0);
    second = std::max<GfPixels>(second - page.unprintable_after, 0);
    // Margins that would leave no room are both dropped, so the width between them stays positive
    // on a page with a printable area.
    if (first + second >= page.printable)
        return {0, 0};
    return {static_cast<int>(first), static_cast<int>(second)};
}

void clear_page_metrics(GfWindowState& view)
{
    view.origin_x = view.origin_y = view.right_margin = view.bottom_margin = 0;
    view.page_width = view.page_height = view.preview_zoom = 0;
    view.dpi_x = view.dpi_y = screen_dpi;
}

// Leaves the margins in printer pixels.
void measure_on_printer(GfInstance& instance, HDC printer)
{
    GfWindowState& view = *instance.view;
    // Marked as printing only for the measuring, so that units convert at the printer's
    // resolution. It must be off again before the results are turned into screen pixels.
    view.printing = true;
    gf_calc_print_margins(instance, printer);
    const GfPixels bands = gf_units_to_pixels_y(instance, instance.header_band.height)
        + gf_units_to_pixels_y(instance, instance.footer_band.height);
    // What is left for rows: 3200 printable, less margins of 220 and 280 and 400 for header and
    // footer, gives 2300.
    view.printable_height =
        gf_clamp_pixels(GetDeviceCaps(printer, VERTRES) - view.origin_y - view.bottom_margin - bands);
    view.printing = false;
}

// 0 when the paper fits as it is.
int gf_calc_fit_zoom(const GfInstance& instance, SIZE paper)
{
    const int rulers = 2 * gf_ruler_size(instance);
    // The tighter direction decides. For a paper of 1000 by 1000, 600 free pixels across and 800
    // down give 60 and 80, so 60. A window smaller than its rulers also ends in 0.
    const int zoom = std::min((instance.view->client_width - rulers) * full_size / std::max(paper.cx, 1),
        (instance.view->client_height - rulers) * full_size / std::max(paper.cy, 1));
    return zoom > 0 && zoom < full_size ? zoom : 0;
}

} // namespace

HDC gf_create_printer_dc(GfInstance& instance, bool may_prompt)
{
    const auto printer = default_printer();
    if (!printer)
        return {};
    const DEVMODE changes = gf_build_devmode(instance);
    const bool prompt = may_prompt && (instance.print.prompt || instance.print.orientation == orientation_asked);
    const auto mode = ExtDeviceMode(instance.window, printer->device, &changes, prompt);
    // The dialog handles messages while it is open, so the window may be gone when it closes.
    if (prompt)
        gf_escape_if_destroyed(instance);
    // An empty handle stands for no mode from the driver as well as for no default printer, so
    // callers must test it.
    return mode ? CreateDC(printer->driver, printer->device, printer->port, &*mode) : HDC{};
}

void gf_calc_print_margins(GfInstance& instance, HDC printer)
{
    GfWindowState& view = *instance.view;
    const GfPrintSettings& print = instance.print;
    // The resolution comes first, because the unit conversions below depend on it.
    view.dpi_x = GetDeviceCaps(printer, LOGPIXELSX);
    view.dpi_y = GetDeviceCaps(printer, LOGPIXELSY);
    std::tie(view.origin_x, view.right_margin) = margins_within(page_axis(printer, GfAxisKind::Horizontal),
        gf_units_to_pixels_x(instance, print.margin_left), gf_units_to_pixels_x(instance, print.margin_right));
    std::tie(view.origin_y, view.bottom_margin) = margins_within(page_axis(printer, GfAxisKind::Vertical),
        gf_units_to_pixels_y(instance, print.margin_top), gf_units_to_pixels_y(instance, print.margin_bottom));
}

void gf_init_print_metrics(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    // During printing these fields hold the printer's measures, which screen values must not
    // replace.
    if (view.printing)
        return;
    clear_page_metrics(view);
    if (!instance.print.preview)
        return;
    const OwnedDC printer{gf_create_printer_dc(instance, false)};
    if (!printer) {
        // Without a printer there is no page to measure, so the preview goes off and the cleared
        // values stay.
        instance.print.preview = false;
        return;
    }
    view.hsplit_x = 0;
    measure_on_printer(instance, printer);

    const PageAxis across = page_axis(printer, GfAxisKind::Horizontal);
    const PageAxis down = page_axis(printer, GfAxisKind::Vertical);
    view.paper_size = {across.paper() * screen_dpi / view.dpi_x, down.paper() * screen_dpi / view.dpi_y};
    // A negative setting asks for a zoom that fits the window. A result of 0 means full size.
    view.preview_zoom =
        instance.print.preview_zoom < 0 ? gf_calc_fit_zoom(instance, view.paper_size) : instance.print.preview_zoom;

    const int ruler = gf_ruler_size(instance);
    // Adds the leading ruler to the scaled length. At a screen resolution of 96, 5100 pixels at
    // 600 per inch are 816; with zoom 50 and a ruler of 20 that gives 428.
    const auto on_screen = [&](int printer_pixels, int dpi) {
        const int zoom = view.preview_zoom != 0 ? view.preview_zoom : full_size;
        return ruler + printer_pixels * screen_dpi / dpi * zoom / full_size;
    };
    view.page_width = on_screen(across.paper(), view.dpi_x) + ruler;
    view.page_height = on_screen(down.paper(), view.dpi_y) + ruler;
    // Up to here the four margins are printer pixels from the printable area. Adding the
    // unprintable strip measures them from the paper's edge, and each line overwrites its own
    // input, so it may run only once per measuring.
    view.origin_x = on_screen(across.unprintable_before + view.origin_x, view.dpi_x);
    view.origin_y = on_screen(down.unprintable_before + view.origin_y, view.dpi_y);
    view.right_margin = on_screen(across.unprintable_after + view.right_margin, view.dpi_x);
    view.bottom_margin = on_screen(down.unprintable_after + view.bottom_margin, view.dpi_y);
}

void gf_switch_page_layout(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    view.vscroll_pos = view.vscroll_subpos = view.page_vpos = 0;
    view.pane(GfPane::Left).position = 0;
    gf_init_print_metrics(instance);
    // Tested after the metrics, since they switch the preview off when no printer is found; the
    // editor then stays.
    if (instance.print.preview && view.editing)
        gf_hide_cell_editor(instance);
}

} // namespace kv
