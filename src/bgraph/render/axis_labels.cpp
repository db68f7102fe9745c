/*
 * Chooses the values that a numeric axis labels, measures the texts, and places them beside the
 * axis at the angle of its style. The labeller measures the texts once, when it is built, and
 * works out an anchor, an alignment, a box and, for turned text, an outline, all relative to a
 * point on the axis. After that nothing in it changes: adding a text moves copies of these to the
 * given point and hands them to the scene.
 */
#include "bgraph/render/axis_labels.h"

#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

bool is_upright(int angle)
{
    return angle == bgr_straight_up || angle == bgr_straight_down;
}

// Steeper than the two slants, so that the baseline is what should meet the tick.
bool is_steep(int angle)
{
    return angle > bgr_slant_up && angle < bgr_slant_down && !is_upright(angle);
}

} // namespace

std::vector<double> bgr_major_divisions(const BgrGraph& graph, const BgrAxis& axis)
{
    // A sum of steps in doubles may fall just short of the end.
    constexpr double tolerance = 1e-6;
    const double low = axis.low();
    const double high = axis.high();
    if (!(axis.major_step > 0) || high <= low)
        return {};
    const int most = std::max(graph.width, graph.height) + 1;
    // The step grows only by whole multiples of the major step. From 0 to 10000 by 1 in a graph
    // 400 wide and 300 high, most is 401, 10000 / 401 rounds up to 25, and 401 divisions come out
    // instead of 10001.
    const double step = axis.major_step * std::max(std::ceil((high - low) / axis.major_step / most), 1.0);
    const double start = low <= 0 && high >= 0 ? 0 : low;
    std::vector<double> divisions;
    // In doubles 0.3 / 0.1 is a little less than 3, and without the tolerance the last division
    // would be lost. From -25 to 30 by 10, count runs from -2 to 3.
    const int last = bgr_truncate((high - start) / step + tolerance);
    for (int count = -bgr_truncate((start - low) / step + tolerance); count <= last; ++count)
        divisions.push_back(start + count * step);
    return divisions;
}

SIZE bgr_axis_measure_labels(const BgrBuild& build, const BgrAxis& axis)
{
    if (axis.primaryline == BgrLineStyle::none)
        return {};
    if (axis.kind == BgrAxisKind::series)
        return bgr_series_label_extent(build, axis.value_style);
    if (!build.graph.is_numeric(axis))
        return bgr_category_label_extent(build, axis.value_style);
    const DisplayFormat format = axis.value_format();
    SIZE largest;
    for (const double units : bgr_major_divisions(build.graph, axis)) {
        const std::string text = SHR_FMT_NUMBER(format, axis.from_scale(units)).text;
        largest = bgr_largest(largest, build.typesetter.extent(text, axis.value_style));
    }
    return largest;
}

// Keeps references to the build and to the axis' style, so both must outlive the labeller.
// Aligning reads the edges of box_ and then moves it, so the box comes first and the slant, which
// takes the corners of the moved box, last.
BgrAxisLabeller::BgrAxisLabeller(const BgrBuild& build, const BgrAxis& axis, BgrSide side, int band, double spacing)
    : build_(build)
    , style_(axis.value_style)
{
    const int angle = style_.angle();
    const SIZE largest = bgr_axis_measure_labels(build, axis);
    const bool is_across = side == BgrSide::below || side == BgrSide::above;
    const int gap = build.layout.tick_gap();
    int room = std::max(bgr_round(spacing), 1);
    if (angle % bgr_straight_up == 0)
        room = std::min(room, is_across ? largest.cx : largest.cy);

    if (is_across) {
        box_ = RECT::at({0, side == BgrSide::below ? gap : -gap - band}, {room, band});
        align_across(angle, side == BgrSide::below, largest.cx);
    } else {
        box_ = RECT::at({side == BgrSide::left ? -gap - band : gap, 0}, {band, room});
        align_beside(angle, side == BgrSide::left, largest.cy);
    }
    if (angle != 0)
        slant(angle, side, band);
}

void BgrAxisLabeller::align_across(int angle, bool below, int widest)
{
    anchor_ = {0, below ? box_.top : box_.bottom};
    // Rising text below the axis ends at the tick, and so does falling text above it. The other
    // texts start there.
    const bool ends_at_axis = (angle <= bgr_half_turn) == below;
    alignment_ = {ends_at_axis ? BgrAlignment::right : BgrAlignment::left,
        below ? BgrVerticalAlignment::top : BgrVerticalAlignment::bottom};
    if (angle == 0) {
        alignment_.horizontal = BgrAlignment::center;
    } else if (is_upright(angle)) {
        alignment_.vertical = BgrVerticalAlignment::top;
        // The top of upright text faces left when it reads upward and right when it reads
        // downward. Half the widest extent to that side centers it on the tick: 14 gives -7 or 7.
        anchor_.x = angle == bgr_straight_up ? -widest / 2 : widest / 2;
    } else if (is_steep(angle)) {
        alignment_.vertical = BgrVerticalAlignment::baseline;
    }
    if (angle == 0 || is_upright(angle))
        box_ = box_.moved(-box_.width() / 2, 0);
    else if (!ends_at_axis)
        box_ = box_.moved(-box_.width(), 0);
}

void BgrAxisLabeller::align_beside(int angle, bool at_left, int tallest)
{
    anchor_ = {at_left ? box_.right : box_.left, angle == 0 ? -tallest / 2 : 0};
    const bool stands_on_anchor = angle != 0 && (angle <= bgr_half_turn) == at_left;
    alignment_ = {at_left ? BgrAlignment::right : BgrAlignment::left,
        stands_on_anchor ? BgrVerticalAlignment::bottom : BgrVerticalAlignment::top};
    if (is_upright(angle))
        alignment_.horizontal = BgrAlignment::center;
    else if (is_steep(angle))
        alignment_.vertical = BgrVerticalAlignment::baseline;
    // Upright text has to be tested first: it can be aligned to the bottom too, and would then
    // move by its whole height instead of half.
    if (angle == 0 || is_upright(angle))
        box_ = box_.moved(0, -box_.height() / 2);
    else if (alignment_.vertical == BgrVerticalAlignment::bottom)
        box_ = box_.moved(0, -box_.height());
}

// Shears the box, so that its far edge follows the direction of the text.
void BgrAxisLabeller::slant(int angle, BgrSide side, int band)
{
    // These index outline_, so they must keep the order in which bgr_corners lists the corners.
    enum Corner { top_left, top_right, bottom_right, bottom_left };
    outline_ = bgr_corners(box_);
    // The plain rectangle fits these angles already, and a slope of 0 would make the division
    // below fail.
    if (angle % bgr_straight_up == 0)
        return;
    const double slope = std::tan(bgr_escapement_radians(angle));
    const auto shift = [&](Corner a, Corner b, POINT by) {
        outline_[a] = outline_[a] + by;
        outline_[b] = outline_[b] + by;
    };
    // A band of 30 and a slope of 2 give a run of 15 and a rise of 60. Only the edge away from the
    // axis is shifted; falling text has a negative slope, which turns the shift around.
    const int run = bgr_truncate(band / slope);
    const int rise = bgr_truncate(band * slope);
    switch (side) {
    case BgrSide::below:
        return shift(bottom_left, bottom_right, {-run, 0});
    case BgrSide::above:
        return shift(top_left, top_right, {run, 0});
    case BgrSide::left:
        return shift(top_left, bottom_left, {0, rise});
    case BgrSide::right:
        return shift(top_right, bottom_right, {0, -rise});
    }
}

// Lines are cut to the room along them; their height is never cut.
SIZE BgrAxisLabeller::shown(SIZE unturned) const
{
    const int angle = style_.angle();
    if (angle % bgr_straight_up != 0)
        return unturned;
    // Upright text runs along the height of the box: 80 by 14 in a box 30 high shows as 30 by 14.
    return {std::min(unturned.cx, is_upright(angle) ? box_.height() : box_.width()), unturned.cy};
}

void BgrAxisLabeller::add(BgrPart part, BgrPoint3D on_axis, FormattedText content) const
{
    if (content.text.empty())
        return;
    const POINT at = on_axis.flat();
    std::vector<POINT> area = outline_;
    for (POINT& corner : area)
        corner = corner + at;
    BgrText text{std::move(content), &style_, anchor_ + at, alignment_, box_.moved(at.x, at.y)};
    // Text on its baseline straddles the outline's edge, and clipping would halve it.
    if (is_steep(style_.angle()))
        text.box = {};
    else
        text.outline = area;
    // Replaces whatever layer the caller has set in the part.
    part.layer = build_.graph.is_3d ? bgr_no_layer : bgr_front_layer;
    if (build_.graph.is_3d)
        build_.scene.add_text_3d(part, on_axis, std::move(text), std::move(area));
    else
        build_.scene.add_text(part, std::move(text), std::move(area));
}

} // namespace kv
