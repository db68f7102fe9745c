// Painting the surface: each object through the Gridform window's own painting, then the bars, the grid, the
// handles and the tab order; and the same on the pages of a printer.
#include "painters/canvas/canvas_state.h"

#include "gf/data/operations.h"
#include "gf/data/window_state.h"
#include "gf/definition/data.h"
#include "gf/definition/definition.h"
#include "gf/expr/evaluate.h"
#include "gf/window/drawing.h"
#include "gf/window/paint.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/raster_device.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <optional>

namespace kv {
namespace {

// Draws the surface back to front into a device context and leaves the look of most objects to the
// Gridform engine. gfd_resolve_painted pairs surface objects with engine objects and has to run
// before gfd_paint, since paint_object skips an unpaired object unless it is a crosstab. Positions
// come from gfd_band_top_pixels and gfd_object_pixels, which subtract surface.scroll, so changing
// the scroll moves the whole picture. gfd_print relies on this: it steps the scroll from page to
// page, calls gfd_paint on a memory picture and stretches that onto the printer.
constexpr int bar_pixels = 16;
constexpr int handle_pixels = 6;
constexpr COLORREF bar_color = RGB(192, 192, 192);
constexpr COLORREF edge_color = RGB(128, 128, 128);

// The definition's bands from the top, as the surface lays them out.
std::vector<GfBand*> bands_from_top(GfDefinition& definition)
{
    // The order has to match surface.bands, because engine_band pairs the two lists by index.
    // Group headers run from the first group inward and trailers run back out: groups A and B give
    // header, A header, B header, detail, B trailer, A trailer, summary, footer.
    std::vector<GfBand*> bands{&definition.header_band};
    for (const auto& group : definition.groups)
        bands.push_back(&group->header_band);
    bands.push_back(&definition.detail_band);
    for (auto group = definition.groups.rbegin(); group != definition.groups.rend(); ++group)
        bands.push_back(&(*group)->trailer_band);
    bands.push_back(&definition.summary_band);
    bands.push_back(&definition.footer_band);
    return bands;
}

// Finds the engine's band for a surface band id. The two layers are looked up directly and may be
// null; other bands are matched by their place from the top. With one group there are six bands,
// and index 3 is the group's trailer.
GfBand* engine_band(GfdSurface& surface, int band)
{
    GfDefinition& definition = *surface.definition;
    if (band == gfd_background)
        return definition.background_band.get();
    if (band == gfd_foreground)
        return definition.foreground_band.get();
    const std::vector<GfBand*> bands = bands_from_top(definition);
    const auto place = std::ranges::find(surface.bands, band, &GfdBand::id);
    const auto at = static_cast<std::size_t>(place - surface.bands.begin());
    // An unknown id leaves place at the end, so the index equals the size and fails the bound.
    // Lists of different length give null too, since an index would then pair unrelated bands.
    return surface.bands.size() == bands.size() && at < bands.size() ? bands[at] : nullptr;
}

// A drop-down's arrow at the field's right end, apart from it for one that can be typed in; an open list shows
// its scroll bar's arrows down its right side.
void paint_decoration(GfdSurface& surface, HDC dc, const GfdObject& object)
{
    const RECT r = gfd_object_pixels(surface, object);
    // The button is a square of at most 16 pixels, smaller in a low field; below 6 pixels nothing
    // is drawn.
    const int size = std::min(r.height(), 16);
    if (size < 6)
        return;
    if (object.decoration == 9) {
        const RECT bar{r.right - size, r.top, r.right, r.bottom};
        fill_color(dc, bar, RGB(192, 192, 192));
        draw_arrow_button(dc, {bar.left, bar.top, bar.right, bar.top + size}, Arrow::up, false, true);
        draw_arrow_button(dc, {bar.left, bar.bottom - size, bar.right, bar.bottom}, Arrow::down, false, true);
        return;
    }
    // Decoration 8 pushes the button 2 pixels past the field's right edge. With a right edge of
    // 100 and a size of 16 it spans 86 to 102, against 84 to 100 for decoration 7.
    const int gap = object.decoration == 8 ? 2 : 0;
    const RECT button{r.right - size + gap, r.top, r.right + gap, r.top + size};
    draw_arrow_button(dc, button, Arrow::down, false, true);
}

// Sets up the shared GfPaint and the view's scroll position for one object, then lets the engine
// draw it. Both are set anew for each engine object, so nothing carries over from the one before.
// band_top is the top of the object's band in scrolled pixels, or minus the scroll for a layer.
void paint_object(GfdSurface& surface, GfPaint& paint, GfdObject& object, int band_top)
{
    // Crosstabs are drawn by their own painter and need no engine object, so this test stands
    // before the one on painted.
    if (object.kind == GfdKind::crosstab)
        return gfd_paint_crosstab(surface, paint.dc, object);
    if (!object.painted || !surface.gridform)
        return;
    paint.band = object.painted->band;
    // The engine paints from data row 0, which gfd_resolve_painted inserts if the data is empty.
    paint.row = 0;
    paint.top = band_top;
    // A layer's object is placed on the Gridform as it runs, and stands on the surface below the bars above it.
    if (object.band == gfd_background || object.band == gfd_foreground) {
        const HWND w = surface.window;
        const std::int32_t top =
            object.kind == GfdKind::line ? object.rect.top : std::min(object.rect.top, object.rect.bottom);
        // Adds the difference between the object's height on the surface and on the running
        // Gridform. If it stands at pixel 120 here and at 104 there, the top moves down by 16, the
        // height of one bar.
        paint.top += gfd_units_to_pixels_y(w, top) - gfd_units_to_pixels_y(w, gfd_gridform_y(w, top));
    }
    // The engine may lay an object out elsewhere (a grid packs its columns); it is shown where the surface has it.
    std::int64_t shift = 0;
    if (object.kind != GfdKind::line && object.painted->x)
        shift = gf_eval_attr_number(*surface.definition, object.painted->x)
            - gfd_units_to_pixels_x(surface.window, object.rect.left);
    // The shift cancels the engine's own column position. With the engine's x at 120, the
    // surface's at 100 and a scroll of 30, the position becomes 50, and 120 - 50 is the same 70 as
    // 100 - 30.
    surface.definition->view->pane(GfPane::Left).position = surface.scroll.x + shift;
    // In the Label style the engine shows copies of each object and hides the one that is designed.
    GfObjectState* state = object.painted->state.get();
    // The flag is cleared just for the paint call and set again after it, so the engine's own
    // state stays as it was. An object without state counts as not hidden.
    const bool hidden = state && std::exchange(state->hidden, false);
    // The style graph sized to the display fills the hidden window from its corner; on the surface it starts
    // below the bars. At its own size it is placed as any object of its layer.
    std::optional<SavedDC> saved;
    if (gfd_fills_surface(surface, object)) {
        saved.emplace(paint.dc);
        OffsetViewportOrg(paint.dc, 0, gfd_object_pixels(surface, object).top);
    }
    gf_paint_object(*surface.definition, paint, *object.painted);
    if (hidden)
        state->hidden = true;
    if (object.decoration >= 7 && object.decoration <= 9)
        paint_decoration(surface, paint.dc, object);
}

// Draws the bar under a band; top is the pixel row just below the band's content. The bar is at
// least 4000 pixels wide whatever the window's width, and the device context clips the rest.
void paint_bar(GfdSurface& surface, HDC dc, const GfdBand& band, int top)
{
    const RECT client = GetClientRect(surface.window);
    const RECT bar{0, top, std::max(client.right, 4000), top + bar_pixels};
    fill_color(dc, bar, bar_color);
    gf_draw_line(dc, {bar.left, bar.top}, {bar.right, bar.top}, edge_color);
    gf_draw_line(dc, {bar.left, bar.bottom - 1}, {bar.right, bar.bottom - 1}, RGB(96, 96, 96));
    // Restores the font, pen, brush, text colour and background mode when the function returns, so
    // objects painted next don't inherit them.
    const SavedDC saved(dc);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // An arrow points up at the band that the bar ends.
    const POINT arrow[] = {{8, top + 4}, {4, top + 11}, {12, top + 11}};
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, arrow);
    TextOut(dc, 18, top + 2, band.label);
}

// The grid's dots stand out from the colour they are drawn on: the edge grey on light colours, black on middle
// greys such as the workspace's, and white on dark ones.
COLORREF grid_color(COLORREF under)
{
    // A brightness of 160 or more gives the edge grey, 64 to 159 gives black and 63 or less gives
    // white.
    const int light = brightness(to_pixel(under));
    if (light >= 160)
        return edge_color;
    return light >= 64 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// Dots one band. Rows start at the band's top, so the grid is measured from each band and not from
// the surface.
void paint_grid(GfdSurface& surface, HDC dc, const RECT& area, int top, int height, COLORREF under)
{
    const COLORREF dot = grid_color(under);
    // The floor of 2 pixels also keeps the loops below moving: a grid size that rounds to 0 pixels
    // would never advance x or y.
    const int step_x = std::max(gfd_units_to_pixels_x(surface.window, surface.grid.x), 2);
    const int step_y = std::max(gfd_units_to_pixels_y(surface.window, surface.grid.y), 2);
    for (int y = top; y < top + height; y += step_y)
        for (int x = -surface.scroll.x % step_x; x < area.right; x += step_x)
            SetPixel(dc, x, y, dot);
}

// Draws the black squares of a selected object: two at the ends of a line, taken from from and to,
// or eight around r for anything else. Each is centred on its point, so x = 100 covers 97 to 103.
void paint_handles(HDC dc, const RECT& r, bool line, POINT from, POINT to)
{
    const auto handle = [&](int x, int y) {
        fill_color(dc, {x - handle_pixels / 2, y - handle_pixels / 2, x + handle_pixels / 2, y + handle_pixels / 2},
            RGB(0, 0, 0));
    };
    if (line) {
        handle(from.x, from.y);
        handle(to.x, to.y);
        return;
    }
    const int mid_x = (r.left + r.right) / 2, mid_y = (r.top + r.bottom) / 2;
    // The right and bottom edges of a RECT lie outside it, so 1 is taken off to put the handles on
    // the last pixel inside.
    for (const POINT p : {POINT{r.left, r.top}, {mid_x, r.top}, {r.right - 1, r.top}, {r.left, mid_y},
             {r.right - 1, mid_y}, {r.left, r.bottom - 1}, {mid_x, r.bottom - 1}, {r.right - 1, r.bottom - 1}})
        handle(p.x, p.y);
}

void paint_tab_number(HDC dc, const RECT& r, std::int32_t sequence)
{
    const std::string text = std::to_string(sequence);
    const SavedDC saved(dc);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    // The text is measured after the font is selected, so that the box fits what TextOut draws.
    // The 4 extra pixels of width leave 2 on each side.
    const SIZE size = gf_text_extent(dc, text);
    const RECT box{r.right - size.cx - 4, r.top, r.right, r.top + size.cy + 2};
    fill_color(dc, box, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, box.left + 2, box.top + 1, text);
}

} // namespace

int gfd_bar_pixels()
{
    return bar_pixels;
}

// Adds up the heights and bars of the bands before this one, less the scroll. With a first band of
// 50 pixels and a scroll of 10, the second starts at -10 + 50 + 16 = 56. An id that isn't in the
// list gives the position below the last bar.
int gfd_band_top_pixels(GfdSurface& surface, const GfdBand& band)
{
    int top = -surface.scroll.y;
    for (const GfdBand& each : surface.bands) {
        if (each.id == band.id)
            break;
        top += gfd_units_to_pixels_y(surface.window, each.height) + bar_pixels;
    }
    return top;
}

// The result is in client pixels with the scroll taken off. An object whose band isn't in
// surface.bands, as with the two layers, is measured from the top of the surface. The edges aren't
// sorted, so a line may come back with right less than left, and its direction is kept.
RECT gfd_object_pixels(GfdSurface& surface, const GfdObject& object)
{
    int top = -surface.scroll.y;
    if (const auto band = std::ranges::find(surface.bands, object.band, &GfdBand::id); band != surface.bands.end())
        top = gfd_band_top_pixels(surface, *band);
    const HWND w = surface.window;
    const int left = -surface.scroll.x;
    return RECT{left + gfd_units_to_pixels_x(w, object.rect.left), top + gfd_units_to_pixels_y(w, object.rect.top),
        left + gfd_units_to_pixels_x(w, object.rect.right), top + gfd_units_to_pixels_y(w, object.rect.bottom)};
}

std::int32_t gfd_surface_height_units(GfdSurface& surface)
{
    std::int32_t height = 0;
    for (const GfdBand& band : surface.bands)
        height += band.height + gfd_band_bar_height(surface.window);
    return height;
}

// Pairs each surface object with an engine object by order: the nth object of a band on the
// surface gets the nth one in the engine's band that isn't a label copy. Both lists must therefore
// keep the same order. The pointers don't own their objects, so they have to be resolved again
// once the engine's objects are replaced. surface.definition must be set.
void gfd_resolve_painted(GfdSurface& surface)
{
    for (GfdObject& object : surface.objects)
        object.painted = nullptr;
    GfInstance& instance = *surface.definition;
    if (!instance.data->has_row(0))
        gf_insert_row(instance, 0);
    std::unordered_map<GfBand*, std::size_t> taken;
    for (GfdObject& object : surface.objects) {
        GfBand* band = engine_band(surface, object.band);
        if (!band)
            continue;
        // A reference into the map, so advancing it is remembered for the band's next object. With
        // engine objects A, a copy and B, the first object takes A and leaves 1; the second skips
        // the copy and takes B. When the engine's list runs out, painted stays null.
        std::size_t& next = taken[band];
        while (next < band->objects.size() && band->objects[next]->label_copy)
            ++next;
        if (next < band->objects.size())
            object.painted = band->objects[next++].get();
        // A graph that fills its window when it runs is designed at its own place and size; the Graph style's
        // fills the surface.
        if (object.painted && object.id != surface.style_graph)
            object.painted->size_to_display = false;
    }
}

// Paints back to front: background layer, each band with its objects and bar, foreground layer,
// label outline, column edges, then the design marks. The marks are left out when printing is
// true, as is the grid; the bars are drawn either way.
void gfd_paint(GfdSurface& surface, HDC dc, const RECT& update, bool printing)
{
    const HWND w = surface.window;
    const COLORREF background =
        surface.definition ? gf_resolve_color(surface.definition->background_color) : RGB(255, 255, 255);
    fill_color(dc, update, background);
    // The region is far larger than any window, so it keeps the engine from leaving objects out;
    // update only bounds the first fill and the grid.
    GfPaint paint{dc, Region(RECT{-100000, -100000, 100000, 100000})};

    const auto paint_layer = [&](int layer) {
        for (GfdObject& object : surface.objects)
            if (object.band == layer)
                paint_object(surface, paint, object, -surface.scroll.y);
    };
    paint_layer(gfd_background);
    for (const GfdBand& band : surface.bands) {
        const int top = gfd_band_top_pixels(surface, band);
        const int height = gfd_units_to_pixels_y(w, band.height);
        // A band with the transparent bit isn't filled, which lets the background layer painted
        // before it show through.
        const bool filled = !(band.color & gf_transparent_color);
        if (filled)
            fill_color(dc, {0, top, std::max(update.right, 4000), top + height}, gf_resolve_color(band.color));
        if (surface.grid.show && !printing)
            paint_grid(surface, dc, update, top, height, filled ? gf_resolve_color(band.color) : background);
        for (GfdObject& object : surface.objects)
            if (object.band == band.id)
                paint_object(surface, paint, object, top);
        paint_bar(surface, dc, band, top + height);
    }
    paint_layer(gfd_foreground);
    if (const auto band = std::ranges::find(surface.bands, surface.label_band, &GfdBand::id);
        surface.label && band != surface.bands.end()) {
        const GfdLabelOutline& label = *surface.label;
        const int top = gfd_band_top_pixels(surface, *band);
        const RECT r{-surface.scroll.x, top, gfd_units_to_pixels_x(w, label.width) - surface.scroll.x,
            top + gfd_units_to_pixels_y(w, label.height)};
        const SavedDC saved(dc);
        const HPEN dotted = CreatePen(PS_DOT, 1, edge_color);
        SelectObject(dc, dotted);
        // The hollow brush leaves the inside of the outline alone, so the objects already painted
        // stay visible.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        if (label.shape == GfdLabelOutline::Shape::oval)
            Ellipse(dc, r);
        else if (label.shape == GfdLabelOutline::Shape::round_rectangle)
            RoundRect(dc, r.left, r.top, r.right, r.bottom, gfd_units_to_pixels_x(w, label.ellipse_width),
                gfd_units_to_pixels_y(w, label.ellipse_height));
        else
            Rectangle(dc, r);
        // GDI can't delete a pen that is still selected, so a stock pen takes its place first.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(dotted);
    }
    if (surface.grid_detail) {
        const auto band = [&](int id) { return std::ranges::find(surface.bands, id, &GfdBand::id); };
        const auto header = band(surface.grid_header), detail = band(surface.grid_detail);
        if (detail != surface.bands.end()) {
            // The edges run from the header's top, if there is a header band, through its bar to
            // the detail's bottom. A header of 40 pixels at 0 and a detail of 20 give lines from 0
            // to 76.
            const int top = header != surface.bands.end() ? gfd_band_top_pixels(surface, *header)
                                                          : gfd_band_top_pixels(surface, *detail);
            const int bottom = gfd_band_top_pixels(surface, *detail) + gfd_units_to_pixels_y(w, detail->height);
            for (const std::int32_t edge : gfd_grid_column_edges(w)) {
                const int x = gfd_units_to_pixels_x(w, edge) - surface.scroll.x;
                gf_draw_line(dc, {x, top}, {x, bottom}, edge_color);
            }
        }
    }
    if (printing)
        return;

    for (GfdObject& object : surface.objects) {
        const RECT r = gfd_object_pixels(surface, object);
        // The commas join the four sides into one statement, so the condition covers them all.
        // Lines get no edges.
        if (surface.show_edges && object.kind != GfdKind::line)
            gf_draw_dotted_line(*surface.definition, dc, {r.left, r.top}, {r.right, r.top}),
                gf_draw_dotted_line(*surface.definition, dc, {r.left, r.bottom - 1}, {r.right, r.bottom - 1}),
                gf_draw_dotted_line(*surface.definition, dc, {r.left, r.top}, {r.left, r.bottom}),
                gf_draw_dotted_line(*surface.definition, dc, {r.right - 1, r.top}, {r.right - 1, r.bottom});
        if (surface.tab_order_mode && object.kind == GfdKind::column)
            paint_tab_number(dc, r, object.tab_sequence);
    }
    if (surface.tab_order_mode)
        return;
    // The selection holds ids, not pointers, so one whose object is gone is passed over. Handles
    // come last, on top of everything else.
    for (const int id : surface.selection) {
        const GfdObject* object = surface.find(id);
        if (!object)
            continue;
        const RECT r = gfd_object_pixels(surface, *object);
        paint_handles(dc, r, object->kind == GfdKind::line, {r.left, r.top}, {r.right, r.bottom});
    }
}

// Prints the surface in rows of pages, left to right and then down, and returns the number of
// pages, or 0 on failure or an unusable printer size. It borrows surface.scroll and the selection
// while it runs, so the loop ends through failed and not a return, and both are put back.
int gfd_print(HWND window, HDC printer, const GfdPageHeader& header)
{
    GfdSurface& surface = gfd_state(window);
    const int screen_dpi_x = 96, screen_dpi_y = 96;
    const int printer_dpi_x = GetDeviceCaps(printer, LOGPIXELSX);
    const int printer_dpi_y = GetDeviceCaps(printer, LOGPIXELSY);
    const int page_width = GetDeviceCaps(printer, HORZRES);
    const int page_height = GetDeviceCaps(printer, VERTRES);
    if (printer_dpi_x <= 0 || printer_dpi_y <= 0 || page_height <= 0)
        return 0;
    int total = 0;
    for (const GfdBand& band : surface.bands)
        total += gfd_units_to_pixels_y(window, band.height) + bar_pixels;

    // The page's share of the surface in screen pixels, and how many pages it takes across.
    const int width = page_width * screen_dpi_x / printer_dpi_x;
    const int across =
        width > 0 ? std::max(1, (static_cast<int>(gfd_content_pixels(surface).cx) + width - 1) / width) : 1;

    const POINT scrolled = std::exchange(surface.scroll, POINT{0, 0});
    const std::vector<int> selected = std::exchange(surface.selection, {});
    int page = 0;
    int done = 0; // screen pixels of the surface printed so far, from the top
    bool failed = false;
    // The lower limit of 1 gives a surface without bands one page.
    while (!failed && done < std::max(total, 1)) {
        int room = 0;
        for (int column = 0; column < across && !failed; ++column) {
            ++page;
            const RECT page_rect{0, 0, page_width, page_height};
            const int used = header ? std::max(header(printer, page, page_rect), 0) : 0;
            // The header callback reports the printer pixels it used, and the rest is for the
            // surface. 6000 less 300 at 600 dpi leaves 912 screen pixels.
            room = (page_height - used) * screen_dpi_y / printer_dpi_y;
            if (room <= 0)
                break;
            // The page's part of the surface is painted as the screen shows it, and the picture is scaled to the
            // printer: painted through a scaling map, fonts sized for the printer would be scaled twice.
            const MemoryDC picture({}, SIZE{width, room});
            fill_solid(picture, RECT{0, 0, width, room}, RGB(255, 255, 255));
            // Scrolling by whole pages brings this page's part to the picture's corner: the second
            // column starts at x = 768 in the example above.
            surface.scroll = {column * width, done};
            gfd_paint(surface, picture, RECT{0, 0, width, room}, true);
            SetStretchBltMode(printer, COLORONCOLOR);
            StretchBlt(
                printer, 0, used, page_width, room * printer_dpi_y / screen_dpi_y, picture, 0, 0, width, room, SRCCOPY);
            failed = NewFrame(printer) < 0;
        }
        // A header that fills the page leaves no room, and done would never advance; stopping here
        // prevents an endless loop.
        if (room <= 0)
            break;
        done += room;
    }
    surface.scroll = scrolled;
    surface.selection = selected;
    return failed ? 0 : page;
}

} // namespace kv
