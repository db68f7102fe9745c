// An axis: its attributes, its scale and the choice of round divisions.
//
// "Scale units" are values on a linear axis and their logarithms on the others. The range is kept in
// values, the steps in scale units.
#pragma once

#include "bgraph/model/text_style.h"

#include <optional>

namespace kv {

struct BgrAxis : BgrAxisOptions {
    explicit BgrAxis(BgrAxisKind axis_kind);

    BgrAxisKind kind;
    BgrLabel label;
    BgrTextStyle value_style;

    // Set by bgr_autoscale_axis.
    int divisions = 0;
    double major_step = 0;

    BgrAxisValues values() const;
    void set_values(const BgrAxisValues& values);
    // False, with nothing changed, unless the minimum is below the maximum.
    bool set_range(double minimum, double maximum);

    bool is_logarithmic() const { return scaletype != BgrScaleType::linear; }
    // What has no logarithm maps to 0.
    double to_scale(double value) const;
    double from_scale(double units) const;
    double low() const { return to_scale(minval); }
    double high() const { return to_scale(maxval); }

    // Device positions, where `start` stands for the minimum and `end` for the maximum. A value
    // outside the range lands on its edge.
    int position(int start, int end, double value) const;
    int position_of_units(int start, int end, double units) const;
    // Of scale unit 0, if the range holds it.
    std::optional<int> origin_position(int start, int end) const;

    // The style's own format, or one with as many decimals as the range calls for.
    DisplayFormat value_format() const;

    BgrObjectKind object_kind() const;
    BgrObjectKind label_object_kind() const;
};

// Computes the divisions and, while autoscale is on, a round range around the data and the origin.
void bgr_autoscale_axis(double data_minimum, double data_maximum, BgrAxis& axis);

} // namespace kv
