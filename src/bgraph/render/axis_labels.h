// The texts along an axis: which values get one, and how a text of any angle stands beside the axis.
#pragma once

#include "bgraph/render/picture.h"

namespace kv {

// The major divisions of a numeric axis, in scale units. They are counted from the origin if the axis
// holds it. There are never more than a graph of this size has room to tell apart.
std::vector<double> bgr_major_divisions(const BgrGraph& graph, const BgrAxis& axis);

// Where the texts lie, as seen from the axis.
enum class BgrSide { below, above, left, right };

class BgrAxisLabeller {
public:
    // `band` is the room away from the axis, and `spacing` the room along it from text to text.
    BgrAxisLabeller(const BgrBuild& build, const BgrAxis& axis, BgrSide side, int band, double spacing);

    // How much of a text of this size, unturned, shows in the room it has.
    SIZE shown(SIZE unturned) const;

    // Beside this point of the axis line.
    void add(BgrPart part, BgrPoint3D on_axis, FormattedText content) const;

private:
    void align_across(int angle, bool below, int widest);
    void align_beside(int angle, bool at_left, int tallest);
    void slant(int angle, BgrSide side, int band);

    const BgrBuild& build_;
    const BgrTextStyle& style_;
    // The rest is relative to the point on the axis.
    POINT anchor_;
    BgrTextAlignment alignment_;
    RECT box_;
    std::vector<POINT> outline_; // of turned text
};

} // namespace kv
