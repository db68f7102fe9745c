/*
 * Measures, places and draws texts of several lines on one DC. font_for makes a turned font with
 * its character widths and line height, and keeps it in a list for the next call. measure works on
 * the unturned text, and extent and anchor_in turn its result with the angle's sine and cosine.
 * draw steps from line to line at right angles to the writing, and either cuts the lines to their
 * room in the box or clips them to an outline.
 */
#include "bgraph/scene/text.h"

#include "bgraph/model/colors.h"
#include "bgraph/model/numbers.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

struct Direction {
    explicit Direction(int escapement)
        : cos(std::cos(bgr_escapement_radians(escapement)))
        , sin(std::sin(bgr_escapement_radians(escapement)))
    {
    }

    double cos;
    double sin;
};

// The way from one line to the next: a distance of 20 gives (0, 20) for level text and (20, 0) for
// text that runs straight up.
POINT line_offset(int angle, int distance)
{
    const Direction direction(angle);
    return {static_cast<int>(std::lround(distance * direction.sin)),
        static_cast<int>(std::lround(distance * direction.cos))};
}

// How much of a slanted line through the point lies in the box.
int length_through(POINT point, const RECT& box, Direction direction)
{
    const auto reach = [](int distance, double share) { return std::abs(bgr_truncate(distance / share)); };
    // One half runs down and left from the point, the other up and right, and both end at the
    // nearer edge. At 45 degrees in the middle of a 100 by 100 box, each half is 70 long.
    return std::min(reach(box.bottom - point.y, direction.sin), reach(point.x - box.left, direction.cos))
        + std::min(reach(point.y - box.top, direction.sin), reach(box.right - point.x, direction.cos));
}

int room_for_line(POINT point, const RECT& box, int angle, int line_height)
{
    // Level and upright lines leave here, since a sine or cosine near zero would spoil the
    // divisions in length_through.
    if (angle % bgr_straight_up == 0)
        return angle % bgr_half_turn == 0 ? box.width() : box.height();
    const Direction direction(angle);
    // Both long edges of the line have to fit, so the shorter one decides.
    return std::min(
        length_through(point, box, direction), length_through(point + line_offset(angle, line_height), box, direction));
}

// Narrows the DC's clipping, where selecting the region alone would replace it.
void clip_to(HDC dc, std::vector<POINT> outline)
{
    RECT visible;
    // Read before the region replaces the clipping, so that the last call can cut back to it.
    GetClipBox(dc, visible);
    // Clip regions are in device units, while the outline comes in logical ones.
    for (POINT& point : outline)
        point = LPtoDP(dc, point);
    const Owned region{CreatePolygonRgn(outline, WINDING)};
    SelectClipRgn(dc, region);
    IntersectClipRect(dc, visible);
}

} // namespace

unsigned bgr_text_align_flags(BgrTextAlignment alignment)
{
    // The enum values index these tables, so their order must follow the enumerators.
    constexpr unsigned horizontal[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    constexpr unsigned vertical[] = {TA_TOP, TA_BOTTOM, TA_BASELINE};
    return horizontal[static_cast<int>(alignment.horizontal)] | vertical[static_cast<int>(alignment.vertical)];
}

int BgrTypesetter::Font::width_of(char character) const
{
    // The cast keeps characters above 127 from becoming negative indexes where char is signed. The
    // carriage return that a CR LF leaves at a line's end takes no room.
    return character == '\r' ? 0 : widths[static_cast<unsigned char>(character)];
}

std::string BgrTypesetter::Font::cut(std::string_view line, int length) const
{
    std::string kept;
    for (const char character : line) {
        // A character that fills the room exactly is kept: with widths of 7, lengths of 14 and 20
        // both keep two characters.
        length -= width_of(character);
        if (length < 0 || character == '\r')
            break;
        kept += character;
    }
    return kept;
}

const BgrTypesetter::Font& BgrTypesetter::font_for(const BgrTextStyle& style)
{
    // The search goes by the font as the style gives it, not by the turned copy. Being in a list,
    // a font stays where it is when others are added, so returned references remain valid.
    if (const auto known = std::ranges::find(fonts_, style.font, &Font::description); known != fonts_.end())
        return *known;
    LOGFONT turned = style.font;
    turned.lfOrientation = turned.lfEscapement = style.angle();
    Font& font = fonts_.emplace_back(Font{style.font, Owned{CreateFontIndirect(turned)}});
    const Selected selected{dc_, font.handle};
    GetCharWidth(dc_, 0, font.widths.size() - 1, font.widths);
    const TEXTMETRIC metrics = GetTextMetrics(dc_);
    font.line_height = metrics.tmHeight + metrics.tmExternalLeading;
    return font;
}

SIZE BgrTypesetter::measure(std::string_view text, const BgrTextStyle& style)
{
    if (text.empty())
        return {};
    const Font& font = font_for(style);
    const std::string decoded = bgr_text_decode(text);
    SIZE size;
    for (const std::string_view line : split(decoded, '\n')) {
        int width = 0;
        // Clamping after each character keeps the sum from overflowing, however long the line is.
        for (const char character : line)
            width = std::min(width + font.width_of(character), bgr_max_coordinate);
        size = {std::max(size.cx, width), std::min(size.cy + font.line_height, bgr_max_coordinate)};
    }
    return size;
}

SIZE BgrTypesetter::extent(std::string_view text, const BgrTextStyle& style)
{
    const SIZE size = measure(text, style);
    const Direction direction(style.angle());
    // A text of 100 by 20 that is turned straight up has an extent of 20 by 100.
    const auto part = [](int length, double share) { return bgr_round(std::abs(length * share)); };
    return {part(size.cx, direction.cos) + part(size.cy, direction.sin),
        part(size.cx, direction.sin) + part(size.cy, direction.cos)};
}

POINT BgrTypesetter::anchor_in(const RECT& box, std::string_view text, const BgrTextStyle& style)
{
    const SIZE size = measure(text, style);
    POINT anchor = box.center() + POINT{0, 1};
    int along = 0;
    if (style.alignment == BgrAlignment::left) {
        anchor.x = box.left + 1;
        along = -size.cx / 2;
    } else if (style.alignment == BgrAlignment::right) {
        anchor.x = box.right - 1;
        along = size.cx / 2;
    }
    const int across = size.cy / 2;
    // This is more than a shortcut: with a cosine of 1 the formula below would also move x by
    // along.
    if (style.angle() == 0)
        return {anchor.x, anchor.y - across};
    const Direction direction(style.angle());
    return {anchor.x + bgr_truncate(along * direction.cos - across * direction.sin),
        anchor.y - bgr_truncate(along * direction.sin + across * direction.cos)};
}

void BgrTypesetter::draw(const BgrText& text)
{
    const BgrTextStyle& style = *text.style;
    const Font& font = font_for(style);
    const SavedDC saved(dc_);
    SelectObject(dc_, font.handle.get());
    SetTextColor(dc_, text.content.color.value_or(bgr_rgb(style.color)));
    SetBkColor(dc_, bgr_rgb(style.background));
    SetBkMode(dc_, style.background & bgr_transparent ? TRANSPARENT : OPAQUE);
    SetTextAlign(dc_, bgr_text_align_flags(text.alignment));
    if (!text.outline.empty())
        clip_to(dc_, text.outline);

    const bool is_cut = text.outline.empty() && text.box.width() > 0;
    const std::string decoded = bgr_text_decode(text.content.text);
    int distance = 0;
    for (const std::string_view line : split(decoded, '\n')) {
        const POINT point = text.anchor + line_offset(style.angle(), distance);
        // On a slanted text the room differs from line to line, so it is worked out afresh for
        // each.
        const int room = is_cut ? room_for_line(point, text.box, style.angle(), font.line_height) : bgr_max_coordinate;
        TextOut(dc_, point.x, point.y, font.cut(line, room));
        distance = std::min(distance + font.line_height, bgr_max_coordinate);
    }
}

} // namespace kv
