/*
 * Chooses an axis' range and divisions from the data and turns values into places along it. The
 * work is done in scale units, which are the values themselves or their logarithms; to_scale leads
 * into them and from_scale back. bgr_autoscale_axis sets the divisions and the major step at each
 * run, but writes minval and maxval only for an autoscaled axis. Placing a value afterwards
 * depends on that range.
 */
#include "bgraph/model/axis.h"

#include "bgraph/model/numbers.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>

namespace kv {

namespace {

constexpr double usual_maximum = 100;
constexpr int usual_divisions = 5;
constexpr int most_automatic_divisions = 7;
// Beyond this, rounding a range outward or taking its length would overflow.
constexpr double largest_value = 1e300;

struct Range {
    double low;
    double high;
};

struct LeadingDigit {
    int digit;
    int point; // digits before the decimal point: 3 for 523.4, -1 for 0.05
};

// Reads the digit off the printed number, so a magnitude that prints as zero gives {0, 0}. There
// must be at least one decimal, as the point has to be in the text.
LeadingDigit leading_digit(double magnitude, int decimals)
{
    const std::string text = fmt::format("{:.{}f}", magnitude, decimals);
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string::npos)
        return {0, 0};
    const int distance = static_cast<int>(text.find('.')) - static_cast<int>(first);
    // To the right of the point, the point itself takes up one place: in 0.05 the distance is -2
    // and the result -1.
    return {text[first] - '0', distance > 0 ? distance : distance + 1};
}

double bounded(double value)
{
    return std::isnan(value) ? 0 : std::clamp(value, -largest_value, largest_value);
}

double automatic_step(BgrScaleType scale, Range range)
{
    if (scale == BgrScaleType::log_10)
        return 1;
    const auto [digit, point] = leading_digit(std::max(std::abs(range.low), std::abs(range.high)), 7);
    // 523.4 has digit 5 and point 3, so its step is 100. On a linear axis a leading digit below 4
    // would leave few divisions, so the step is cut: 250 gets 50, and 0.25 gets 0.1 * 0.2 = 0.02.
    const double step = std::pow(10.0, point - 1);
    if (scale != BgrScaleType::linear || digit >= 4)
        return step;
    constexpr double refinement_below_one[] = {1, 0.1, 0.2, 0.5};
    return step * (point >= 1 ? 0.5 : refinement_below_one[digit]);
}

Range range_with_origin(const BgrAxis& axis, double minimum, double maximum)
{
    // Zero units are kept within the range; on a logarithmic axis that is the value 1.
    Range range{std::min(axis.to_scale(minimum), 0.0), std::max(axis.to_scale(maximum), 0.0)};
    if (range.low == range.high)
        range.high = axis.is_logarithmic() ? 1 : 10;
    return range;
}

Range rounded_outward(const BgrAxis& axis, Range range, double step)
{
    // Just under one, so that an exact multiple stays put: with a step of 100, 523.4 goes to 600
    // but 500 stays 500.
    constexpr double almost_one = 0.99999;
    Range rounded{bounded(step * std::trunc(range.low / step - almost_one)),
        bounded(step * std::trunc(range.high / step + almost_one))};
    if (rounded.low == 0 && rounded.high == 0)
        rounded.high = axis.to_scale(usual_maximum);
    return rounded;
}

int fewer_divisions(int count)
{
    for (const int factor : {2, 3, 5, 7}) {
        if (count % factor == 0)
            return count / factor;
    }
    return usual_divisions;
}

int automatic_divisions(Range range, double step)
{
    int count = bgr_round((range.high - range.low) / step);
    if (count == 1)
        return 4;
    // 12 steps become 6 divisions of two steps each; 11 has none of the factors and falls back to
    // 5. Each pass lowers the count, so the loop ends.
    while (count > most_automatic_divisions)
        count = fewer_divisions(count);
    return count;
}

// Widens one end of a range that crosses zero so that a division falls on zero. Gives the step.
double divide_at_zero(Range& range, int divisions)
{
    const double share_above = divisions * (range.high / (range.high - range.low));
    const int above = bgr_round(share_above);
    const int steps_above = std::clamp(above, 1, divisions - 1);
    const int steps_below = divisions - steps_above;
    // Keeps the end whose steps come out longer, so that the other can only move outward. For -100
    // to 200 in 4 divisions the share is 2.67, rounded to 3: the low end stays and the high one
    // goes to 300. For -50 to 250 it is 3.33, also 3: the high end stays and the low one goes to
    // about -83.3.
    const bool keeps_low = above == 0 || (above != divisions && above >= share_above);
    if (keeps_low) {
        const double step = -range.low / steps_below;
        range.high = step * steps_above;
        return step;
    }
    const double step = range.high / steps_above;
    range.low = -step * steps_below;
    return step;
}

} // namespace

void bgr_autoscale_axis(double data_minimum, double data_maximum, BgrAxis& axis)
{
    Range range = axis.autoscale ? range_with_origin(axis, data_minimum, data_maximum) : Range{axis.low(), axis.high()};
    double step = automatic_step(axis.scaletype, range);
    if (axis.autoscale) {
        if (const double wanted = axis.to_scale(axis.roundto); wanted > 0)
            step = wanted;
        range = rounded_outward(axis, range, step);
    }
    axis.divisions = axis.majordivs > 0 ? axis.majordivs : automatic_divisions(range, step);
    if (axis.divisions < 1)
        axis.divisions = usual_divisions;

    if (axis.autoscale && range.low < 0 && range.high > 0) {
        // divide_at_zero needs a step on each side of zero; with one division its clamp would have
        // a lower bound above the upper one.
        axis.divisions = std::max(axis.divisions, 2);
        axis.major_step = divide_at_zero(range, axis.divisions);
    } else {
        axis.major_step = (range.high - range.low) / axis.divisions;
    }
    if (axis.autoscale) {
        axis.minval = axis.from_scale(range.low);
        axis.maxval = axis.from_scale(range.high);
    }
}

BgrAxis::BgrAxis(BgrAxisKind axis_kind)
    : kind(axis_kind)
{
    shadebackedge = kind == BgrAxisKind::category;
    if (kind == BgrAxisKind::value) {
        maxval = usual_maximum;
        originline = BgrLineStyle::solid;
        value_style.set_format(bgr_general_format, BgrFormatKind::number);
    }
}

BgrAxisValues BgrAxis::values() const
{
    BgrAxisValues result{{*this}, label.text, value_style.attributes(), label.style.attributes()};
    if (autoscale)
        result.minval = result.maxval = 0;
    return result;
}

void BgrAxis::set_values(const BgrAxisValues& values)
{
    // The assignment below overwrites the range too, so the old one is put back and the new one
    // has to pass set_range.
    const Range before{minval, maxval};
    static_cast<BgrAxisOptions&>(*this) = values;
    minval = before.low;
    maxval = before.high;
    if (autoscale) {
        // Until the next build the old range stays, but with one end at zero: -50 to 250 becomes 0
        // to 250, and -80 to -20 becomes -80 to 0.
        if (maxval > 0)
            minval = 0;
        if (minval < 0)
            maxval = 0;
    } else if (!set_range(values.minval, values.maxval)) {
        // Each end is tried alone, the minimum first: over an old range of 0 to 100, a request for
        // 50 to 20 ends as 50 to 100.
        set_range(values.minval, maxval);
        set_range(minval, values.maxval);
    }
    label.text = values.label;
    value_style.set_attributes(values.value_attributes);
    label.style.set_attributes(values.label_attributes);
}

bool BgrAxis::set_range(double minimum, double maximum)
{
    // The negated test refuses NaN as well, since comparing with it is false.
    if (!(minimum < maximum))
        return false;
    minval = minimum;
    maxval = maximum;
    return true;
}

double BgrAxis::to_scale(double value) const
{
    value = bounded(value);
    if (!is_logarithmic())
        return value;
    // There is no logarithm here; 0 units puts the value where 1 lies.
    if (value <= 0)
        return 0;
    return scaletype == BgrScaleType::log_10 ? std::log10(value) : std::log(value);
}

double BgrAxis::from_scale(double units) const
{
    switch (scaletype) {
    case BgrScaleType::linear:
        return units;
    case BgrScaleType::log_10:
        return bounded(std::pow(10.0, units));
    case BgrScaleType::log_e:
        return bounded(std::exp(units));
    }
    // Reached for a scale type outside the enumeration.
    return 0;
}

int BgrAxis::position(int start, int end, double value) const
{
    if (is_logarithmic() && value <= 0)
        return origin_position(start, end).value_or(start);
    return position_of_units(start, end, to_scale(value));
}

int BgrAxis::position_of_units(int start, int end, double units) const
{
    const Range range{low(), high()};
    if (range.high <= range.low)
        return start;
    const double share = (std::clamp(units, range.low, range.high) - range.low) / (range.high - range.low);
    // The half points from start towards end, so truncating rounds to the nearest in either
    // direction: 25 on an axis of 0 to 100 running from 200 to 0 gives -50.5, then -50, and so
    // 150.
    return start + bgr_truncate(share * (end - start) + (end < start ? -0.5 : 0.5));
}

std::optional<int> BgrAxis::origin_position(int start, int end) const
{
    if (low() > 0 || high() < 0)
        return std::nullopt;
    return position_of_units(start, end, 0);
}

DisplayFormat BgrAxis::value_format() const
{
    if (!value_style.has_general_format())
        return value_style.format();
    std::string text = "#,##0";
    // A range of 10 or more shows whole numbers and a smaller one gains decimals: 5 gets two, 0.5
    // three and 0.05 four.
    if (const int point = leading_digit(bounded(maxval - minval), 5).point; point < 2)
        text += ".0" + std::string(2 - point, '0');
    return bgr_compile_format(text, BgrFormatKind::number).value_or(DisplayFormat{});
}

BgrObjectKind BgrAxis::object_kind() const
{
    // Relies on the three axes standing in the same order in both enumerations, without gaps;
    // label_object_kind needs the same of the labels.
    return static_cast<BgrObjectKind>(static_cast<int>(BgrObjectKind::series_axis) + static_cast<int>(kind));
}

BgrObjectKind BgrAxis::label_object_kind() const
{
    return static_cast<BgrObjectKind>(static_cast<int>(BgrObjectKind::series_label) + static_cast<int>(kind));
}

} // namespace kv
