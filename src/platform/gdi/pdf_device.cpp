// Shapes become paths and text stays text. Paper cannot be read back, so a raster operation is judged
// by what it would make of black and of white, and printed with the blend mode that does the same.
#include "platform/gdi/pdf_device.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/raster_device.h"
#include "platform/kernel/text.h"

#include "platform/gdi/drawing_calls.h"
#include <algorithm>
#include <numbers>
#include <utility>

namespace kv {
namespace {

// Hatches, patterns and dashes keep about the size that they have on the screen.
constexpr int dots_per_screen_pixel = printer_dpi / screen_dpi;

// What an operation makes of a black and of a white destination.
struct Outcome {
    Pixel on_black;
    Pixel on_white;

    // The result is the same on black and on white, so it can be laid on as opaque colour.
    bool covers() const { return on_black == on_white; }
    bool leaves_alone() const { return on_black == black_pixel && on_white == white_pixel; }
};

Outcome outcome_of(RasterOp op, Pixel pattern, Pixel source)
{
    // A clear pattern pixel, such as a hatch's gap, keeps the destination whatever the operation
    // is.
    if (pattern == clear_pixel)
        return {black_pixel, white_pixel};
    return {op.apply(pattern, source, black_pixel), op.apply(pattern, source, white_pixel)};
}

// Sets the blend mode, and gives the picture to lay on with it.
Surface choose_blend(cairo_t* cairo, SIZE size, std::span<const Outcome> outcomes)
{
    const auto all = [&](auto test) { return std::ranges::all_of(outcomes, test); };
    // Stays in force if no test below fits; the picture then holds what the operation would make
    // of white paper.
    cairo_operator_t mode = CAIRO_OPERATOR_OVER;
    // One mode has to serve the whole picture, so each test must hold for all its pixels. Pixels
    // that leave the paper alone pass every test and become clear. Inverting, for example, gives
    // white on black and black on white: the two differ in every colour bit, so DIFFERENCE is
    // chosen, with white as the picture.
    if (all([](Outcome o) { return o.covers() || o.leaves_alone(); }))
        mode = CAIRO_OPERATOR_OVER;
    else if (all([](Outcome o) { return o.on_black == black_pixel; }))
        mode = CAIRO_OPERATOR_MULTIPLY;
    else if (all([](Outcome o) { return o.on_white == white_pixel; }))
        mode = CAIRO_OPERATOR_SCREEN;
    else if (all([](Outcome o) { return (o.on_black ^ o.on_white) == ~opaque_alpha; }))
        mode = CAIRO_OPERATOR_DIFFERENCE;
    cairo_set_operator(cairo, mode);

    // MULTIPLY over white gives the picture itself, so it needs the outcome on white. SCREEN and
    // DIFFERENCE give the picture itself over black, so they need the outcome on black.
    const bool from_black = mode == CAIRO_OPERATOR_SCREEN || mode == CAIRO_OPERATOR_DIFFERENCE;
    Surface picture(size, clear_pixel);
    std::ranges::transform(outcomes, picture.pixels().begin(), [&](Outcome outcome) {
        if (outcome.leaves_alone())
            return clear_pixel;
        return from_black ? outcome.on_black : outcome.on_white;
    });
    return picture;
}

// The inset moves each side inwards: with 0.5, a box from 0 to 10 is outlined from 0.5 to 9.5.
void add_box(cairo_t* cairo, const RECT& box, SIZE corner, double inset)
{
    const double left = box.left + inset;
    const double top = box.top + inset;
    const double width = box.width() - 2 * inset;
    const double height = box.height() - 2 * inset;
    // The corner size is a full diameter, limited to the box. A corner as large as the box
    // therefore makes an ellipse.
    const double radius_x = std::min<double>(corner.cx, width) / 2;
    const double radius_y = std::min<double>(corner.cy, height) / 2;
    // A zero radius would give cairo a scale that cannot be inverted, which is an error.
    if (radius_x <= 0 || radius_y <= 0) {
        cairo_rectangle(cairo, left, top, width, height);
        return;
    }
    constexpr double quarter_turn = std::numbers::pi / 2;
    // In the order in which the angle grows with y pointing down: bottom right, bottom left, top
    // left, top right. cairo_arc joins each arc to the one before, which draws the straight sides.
    constexpr POINT corners[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    double angle = 0;
    for (POINT at : corners) {
        cairo_save(cairo);
        cairo_translate(
            cairo, left + radius_x + at.x * (width - 2 * radius_x), top + radius_y + at.y * (height - 2 * radius_y));
        cairo_scale(cairo, radius_x, radius_y);
        cairo_arc(cairo, 0, 0, 1, angle, angle + quarter_turn);
        // Undoes the scale but not the path, so the line drawn along it later is not stretched.
        cairo_restore(cairo);
        angle += quarter_turn;
    }
    cairo_close_path(cairo);
}

// Through the centres of the dots, as on the screen.
void add_shape(cairo_t* cairo, const Shape& shape, const Stroke& stroke)
{
    constexpr double centre = 0.5;
    if (shape.kind == Shape::Kind::box) {
        // An inside frame is moved in by half its width, so its outer edge lies on the box.
        add_box(cairo, shape.box, shape.corner, stroke.style == PS_INSIDEFRAME ? stroke.width / 2.0 : centre);
        return;
    }
    // The first call has no current point and so acts as a move.
    for (POINT point : shape.points)
        cairo_line_to(cairo, point.x + centre, point.y + centre);
    if (shape.kind == Shape::Kind::polygon)
        cairo_close_path(cairo);
}

void set_dashes(cairo_t* cairo, std::span<const int> pattern)
{
    std::vector<double> lengths;
    for (int length : pattern)
        lengths.push_back(length * dots_per_screen_pixel);
    // An empty pattern turns dashing off.
    cairo_set_dash(cairo, lengths.data(), static_cast<int>(lengths.size()), 0);
}

} // namespace

PdfDevice::PdfDevice(const DEVMODE& mode)
    : layout_(mode)
    , monochrome_(mode.dmColor == DMCOLOR_MONOCHROME)
{
}

void PdfDevice::begin_document(std::string_view title)
{
    // The surface writes to bytes by address. The Document is on the heap, so that address still
    // holds when end_document moves the pointer.
    document_ = std::make_unique<Document>();
    document_->surface.reset(cairo_pdf_surface_create_for_stream(
        append_to_string, &document_->bytes, layout_.width_in_points, layout_.height_in_points));
    cairo_pdf_surface_set_metadata(document_->surface.get(), CAIRO_PDF_METADATA_TITLE, to_utf8(title).c_str());
    cairo_pdf_surface_set_metadata(document_->surface.get(), CAIRO_PDF_METADATA_CREATOR, "Korvane");
}

// Blend modes need the white of the paper to be really there.
void PdfDevice::begin_page()
{
    // The flag lets the white be painted once per page; a second coat would hide what has been
    // drawn.
    if (std::exchange(document_->page_begun, true))
        return;
    const Cairo cairo(cairo_create(document_->surface.get()));
    set_color(cairo.get(), white_pixel);
    cairo_paint(cairo.get());
}

bool PdfDevice::end_page()
{
    // A page on which nothing was drawn still gets its white.
    begin_page();
    cairo_surface_show_page(document_->surface.get());
    document_->page_begun = false;
    ++document_->finished_pages;
    return cairo_surface_status(document_->surface.get()) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> PdfDevice::end_document()
{
    // A page left open is finished and counted.
    if (document_->page_begun)
        end_page();
    // From here document_ is null, so later drawing calls do nothing. The Document must live on
    // until the surface is finished, because finishing still writes to bytes.
    const std::unique_ptr<Document> document = std::move(document_);
    cairo_surface_finish(document->surface.get());
    if (document->failed || cairo_surface_status(document->surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    // An empty string means that no page was printed, while nullopt means failure.
    return document->finished_pages > 0 ? std::move(document->bytes) : std::string();
}

DeviceMetrics PdfDevice::metrics() const
{
    return {.size = layout_.printable, .dpi = printer_dpi, .monochrome = monochrome_, .printer = true};
}

Region PdfDevice::visible(const Clip& clip)
{
    Region page = RECT::at({}, layout_.printable);
    if (clip)
        page.intersect(*clip);
    return page;
}

// The frame around every drawing call. Each gets a new context, so a blend mode, dash or clip set
// in one does not carry over to the next.
template <typename Drawing>
void PdfDevice::draw_on_page(const Clip& clip, Drawing drawing)
{
    const Region area = visible(clip);
    // Comes before begin_page, so a call that is clipped away entirely does not start a page.
    if (!document_ || area.empty())
        return;
    begin_page();
    const Cairo cairo(cairo_create(document_->surface.get()));
    cairo_scale(cairo.get(), layout_.points_per_unit, layout_.points_per_unit);
    // Follows the scale because the margin is in device units. Device point 0, 0 is then the
    // corner of the printable area.
    cairo_translate(cairo.get(), layout_.margin.x, layout_.margin.y);
    clip_to(cairo.get(), area);
    drawing(cairo.get());
    // The context is about to go, so its error is kept here for end_document to report.
    document_->failed |= cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS;
}

Pixel PdfDevice::ink(Pixel color) const
{
    const int grey = brightness(color);
    // The mask passes all the colour bits of the grey, but only the alpha bits that the colour
    // has.
    return monochrome_ ? to_pixel(RGB(grey, grey, grey)) & (color | ~opaque_alpha) : color;
}

void PdfDevice::use_picture(cairo_t* cairo, Surface picture) const
{
    for (Pixel& pixel : picture.pixels())
        pixel = ink(pixel);
    // The picture is fixed to the coordinates in force now, so any scaling must be set up before
    // this call.
    cairo_set_source_surface(cairo, cairo_copy(picture).get(), 0, 0);
    // Enlarged pixels stay sharp squares instead of blurring into each other.
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
}

void PdfDevice::use_paint(cairo_t* cairo, const Paint& paint, RasterOp op) const
{
    std::vector<Outcome> outcomes;
    // One outcome for each pixel of the tile, or a single one for a plain colour. A fill has no
    // source image, so 0 stands in its place.
    for (Pixel pixel : paint.tile ? paint.tile->pixels() : std::span(&paint.color, 1))
        outcomes.push_back(outcome_of(op, pixel, 0));
    Surface picture = choose_blend(cairo, paint.tile ? paint.tile->size() : SIZE{1, 1}, outcomes);

    if (paint.tile) {
        use_picture(cairo, std::move(picture));
        cairo_matrix_t to_tile;
        // A pattern's matrix leads from the page to the tile, hence the inverse scale: each tile
        // pixel covers dots_per_screen_pixel units. The translation applies first, which puts the
        // tile's corner on the paint's origin.
        cairo_matrix_init_scale(&to_tile, 1.0 / dots_per_screen_pixel, 1.0 / dots_per_screen_pixel);
        cairo_matrix_translate(&to_tile, -paint.origin.x, -paint.origin.y);
        cairo_pattern_set_matrix(cairo_get_source(cairo), &to_tile);
        cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_REPEAT);
    } else if (outcomes.front().leaves_alone()) {
        // Nothing is to change, so the source is fully transparent.
        cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    } else {
        set_color(cairo, ink(picture.pixels().front()));
    }
}

void PdfDevice::paint_picture(cairo_t* cairo, Surface picture, const RECT& place) const
{
    // A scale of zero would put the context in error, and draw_on_page would then mark the whole
    // document as failed.
    if (place.empty())
        return;
    cairo_translate(cairo, place.left, place.top);
    cairo_scale(cairo, static_cast<double>(place.width()) / picture.width(),
        static_cast<double>(place.height()) / picture.height());
    use_picture(cairo, std::move(picture));
    cairo_paint(cairo);
}

void PdfDevice::fill(const Clip& clip, const Region& area, const Paint& paint, RasterOp op)
{
    draw_on_page(clip, [&](cairo_t* cairo) {
        add_path(cairo, visible(area));
        use_paint(cairo, paint, op);
        cairo_fill(cairo);
    });
}

void PdfDevice::draw(
    const Clip& clip, const Shape& shape, const Stroke& stroke, const std::optional<Paint>& paint, RasterOp op)
{
    // With nothing to outline, it returns before a page is begun; the inset would make such a
    // box's size negative.
    if (shape.kind == Shape::Kind::box && shape.box.empty())
        return;
    draw_on_page(clip, [&](cairo_t* cairo) {
        add_shape(cairo, shape, stroke);
        if (paint) {
            cairo_set_fill_rule(cairo, shape.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            use_paint(cairo, *paint, op);
            // Keeps the path for the outline, which is drawn on top of the filling.
            cairo_fill_preserve(cairo);
        }
        if (stroke.style == PS_NULL)
            return;
        // A pen wider than one screen pixel gets no dashes and is drawn solid.
        const auto dashes = stroke.width <= dots_per_screen_pixel ? dash_pattern(stroke.style) : std::span<const int>();
        cairo_set_line_width(cairo, stroke.width);
        cairo_set_line_join(cairo, shape.kind == Shape::Kind::box ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        // Round caps would lengthen each dash into the gaps.
        cairo_set_line_cap(cairo, dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        // The gap colour goes down first as an unbroken line, while no dashes are set, and the
        // dashes are then drawn over it along the same path.
        if (!dashes.empty() && stroke.gap_color) {
            use_paint(cairo, {*stroke.gap_color}, op);
            cairo_stroke_preserve(cairo);
        }
        set_dashes(cairo, dashes);
        use_paint(cairo, {stroke.color}, op);
        cairo_stroke(cairo);
    });
}

void PdfDevice::draw_text(const Clip& clip, const GlyphRun& run)
{
    draw_on_page(clip, [&](cairo_t* cairo) {
        set_color(cairo, ink(run.color));
        show_glyphs(cairo, run);
    });
}

void PdfDevice::put_image(const Clip& clip, const Image& image, const Paint& paint, RasterOp op)
{
    draw_on_page(clip, [&](cairo_t* cairo) {
        std::vector<Outcome> outcomes;
        outcomes.reserve(image.pixels.pixels().size());
        // Row by row, the order in which choose_blend fills the picture from the outcomes.
        for (int y = 0; y < image.pixels.height(); ++y) {
            for (int x = 0; x < image.pixels.width(); ++x)
                outcomes.push_back(outcome_of(op, paint.at(x, y), image.pixels.row(y)[x]));
        }
        paint_picture(cairo, choose_blend(cairo, image.pixels.size(), outcomes), image.place);
    });
}

void PdfDevice::blend_image(const Clip& clip, const Image& image)
{
    // No mode is set, so cairo's default OVER applies and the image's own alpha decides how much
    // shows through.
    draw_on_page(clip, [&](cairo_t* cairo) { paint_picture(cairo, image.pixels, image.place); });
}

} // namespace kv
