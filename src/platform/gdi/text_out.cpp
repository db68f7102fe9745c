// One line of text: placing its characters, and its background, underline and strike-out.
#include "platform/gdi/text_out.h"

#include "platform/gdi/device_context.h"

#include <cmath>
#include <numbers>

namespace kv {
namespace {

// Turns a string and the state of a device context into a positioned run of glyphs and draws it.
// ExtTextOut does the main work: it fills the optional rectangle, works out character offsets in
// device units, shifts the start for the alignment, rotates that shift by the font's angle, and
// has draw_run paint background, glyphs and lines in that order. TextOut is a plain call of it.
// The tabbed functions share for_each_column, so that measuring and drawing split the text alike.
constexpr unsigned horizontal_alignment = TA_CENTER;
constexpr unsigned vertical_alignment = TA_BASELINE;
// lfEscapement counts tenths of a degree.
constexpr int full_turn = 3600;

// Gives one offset more than there are characters: the first is 0 and the last is the width of the
// whole text. Characters beyond the end of `advances` go on from the last offset by the font's own
// widths.
std::vector<int> place_characters(
    const DcState& state, const ScaledFont& font, std::string_view text, std::span<const int> advances)
{
    constexpr int64_t farthest = 1 << 27;
    const Axis& axis = state.mapping.x;
    const int extra = axis.device_length(state.character_extra);
    std::vector<int> offsets{0};
    offsets.reserve(text.size() + 1);
    int64_t logical = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int64_t next = int64_t{offsets.back()} + font.width(text[i]) + extra;
        if (i < advances.size()) {
            logical += advances[i];
            // Converts the running total, not each advance, so that rounding errors do not add up
            // along the line.
            next = axis.device_length(logical);
        }
        // Keeps huge advances within the range of int.
        offsets.push_back(static_cast<int>(std::clamp(next, -farthest, farthest)));
    }
    return offsets;
}

// From the text's own axes (x along it, y down from its baseline) to the device's.
POINT rotated(POINT point, double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // Positive angles turn anticlockwise although y runs down: {10, 0} at a quarter turn becomes
    // {0, -10}.
    return {static_cast<int>(std::lround(point.x * cosine + point.y * sine)),
        static_cast<int>(std::lround(point.y * cosine - point.x * sine))};
}

POINT offset_to_baseline(unsigned align, int width, const TEXTMETRIC& metrics)
{
    POINT offset{0, metrics.tmAscent};
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked
    // value is compared whole instead of testing single bits.
    if ((align & horizontal_alignment) == TA_CENTER)
        offset.x = -width / 2;
    else if ((align & horizontal_alignment) == TA_RIGHT)
        offset.x = -width;
    if ((align & vertical_alignment) == TA_BASELINE)
        offset.y = 0;
    else if ((align & vertical_alignment) == TA_BOTTOM)
        offset.y = -metrics.tmDescent;
    return offset;
}

// A band as long as the text, between two distances below its baseline.
void fill_band(Device& device, const Clip& clip, const GlyphRun& run, int top, int bottom, Pixel color)
{
    const int length = run.offsets.back();
    if (run.angle == 0) {
        device.fill(clip, RECT{0, top, length, bottom}.moved(run.origin.x, run.origin.y), {color}, copy_pattern);
        return;
    }
    // A tilted band is no longer a RECT, so its corners are rotated about the run's origin and
    // filled as a polygon. The null pen keeps an outline from widening it.
    Shape band{.kind = Shape::Kind::polygon};
    for (POINT corner : {POINT{0, top}, POINT{length, top}, POINT{length, bottom}, POINT{0, bottom}})
        band.points.push_back(run.origin + rotated(corner, run.angle));
    device.draw(clip, band, {.style = PS_NULL}, Paint{color}, copy_pattern);
}

void draw_run(const DeviceContext& context, const Clip& clip, const GlyphRun& run)
{
    Device& device = *context.device;
    const DcState& state = context.state;
    const TEXTMETRIC& metrics = run.font.metrics();
    if (state.background_mode == OPAQUE)
        fill_band(device, clip, run, -metrics.tmAscent, metrics.tmDescent, to_pixel(state.background_color));
    device.draw_text(clip, run);

    // With a height of 40 the lines are 2 pixels thick, and the underline covers 2 to 4 pixels
    // below the baseline.
    const int thickness = std::max(1, metrics.tmHeight / 16);
    if (state.font->description.lfUnderline)
        fill_band(device, clip, run, thickness, 2 * thickness, run.color);
    if (const int middle = -metrics.tmAscent / 3; state.font->description.lfStrikeOut)
        fill_band(device, clip, run, middle, middle + thickness, run.color);
}

// Calls `visit` with each piece between tabs and its distance from the start; gives the whole width.
template <typename Visit>
int for_each_column(HDC dc, std::string_view text, std::span<const int> stops, int start, Visit visit)
{
    int x = start;
    for (;;) {
        // Without a tab, find gives npos and the piece is all that remains, which ends the loop
        // below. A tab at the very end still counts: it moves x on and is followed by an empty
        // piece.
        const std::string_view piece = text.substr(0, text.find('\t'));
        visit(piece, x - start);
        x += GetTextExtent(dc, piece).cx;
        if (piece.size() == text.size())
            return x - start;
        text.remove_prefix(piece.size() + 1);
        x = next_tab_stop(x, stops, GetTextMetrics(dc).tmAveCharWidth);
    }
}

} // namespace

bool TextOut(HDC dc, int x, int y, std::string_view text)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

bool ExtTextOut(
    HDC dc, int x, int y, unsigned options, const RECT* rect, std::string_view text, std::span<const int> advances)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return false;
    DcState& state = context->state;
    // Comes before the test for empty text, so a call with a rectangle and no text still fills it.
    if (rect && (options & ETO_OPAQUE))
        context->device->fill(
            state.clip, context->device_rect(*rect), {to_pixel(state.background_color)}, copy_pattern);
    if (text.empty())
        return true;

    Clip clip = state.clip;
    if (rect && (options & ETO_CLIPPED))
        clip = clip ? clip->intersect(context->device_rect(*rect)) : context->device_rect(*rect);

    const auto font = context->scaled_font();
    const std::vector<int> offsets = place_characters(state, *font, text, advances);
    const bool follows_position = (state.text_align & TA_UPDATECP) != 0;
    const double angle = state.font->description.lfEscapement % full_turn * 2 * std::numbers::pi / full_turn;
    const POINT anchor = state.mapping.to_device(follows_position ? state.position : POINT{x, y});
    const POINT origin = anchor + rotated(offset_to_baseline(state.text_align, offsets.back(), font->metrics()), angle);
    draw_run(*context, clip, {*font, text, offsets, origin, angle, to_pixel(state.text_color)});

    // Moves on from the anchor, not from the origin, so that the shift for vertical alignment does
    // not pile up from call to call.
    if (follows_position && (state.text_align & horizontal_alignment) == TA_LEFT)
        state.position = state.mapping.to_logical(anchor + rotated({offsets.back(), 0}, angle));
    return true;
}

int next_tab_stop(int x, std::span<const int> stops, int average_width)
{
    constexpr int default_columns = 8;
    // Several stops are taken as a list, and past its last one the default interval applies. A
    // single positive stop is itself the interval.
    if (stops.size() > 1) {
        if (const auto next = std::ranges::find_if(stops, [x](int stop) { return stop > x; }); next != stops.end())
            return *next;
    }
    const int interval = std::max(1, stops.size() == 1 && stops[0] > 0 ? stops[0] : default_columns * average_width);
    // The result lies beyond x even when x is on a stop: with an interval of 40, both 40 and 50
    // give 80. The second remainder handles negative x: -10 gives 0.
    return x + interval - (x % interval + interval) % interval;
}

SIZE TabbedTextOut(HDC dc, int x, int y, std::string_view text, std::span<const int> stops, int tab_origin)
{
    // Columns are measured from the tab origin, while the offsets handed to the lambda count from
    // x.
    const int width = for_each_column(dc, text, stops, x - tab_origin,
        [&](std::string_view piece, int offset) { TextOut(dc, x + offset, y, piece); });
    return {width, GetTextExtent(dc, {}).cy};
}

SIZE GetTabbedTextExtent(HDC dc, std::string_view text, std::span<const int> stops)
{
    return {for_each_column(dc, text, stops, 0, [](std::string_view, int) {}), GetTextExtent(dc, {}).cy};
}

} // namespace kv
