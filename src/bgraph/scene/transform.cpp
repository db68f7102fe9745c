/*
 * Maps the model points of a 3D graph to the screen through one matrix and a perspective division.
 * The constructor works out scale, rotation and perspective in doubles. transform then calculates
 * in the Number type, double or fixed point, that bgr_make_transform picks by the graph's flag.
 */
#include "bgraph/scene/transform.h"

#include "bgraph/model/numbers.h"
#include "bgraph/scene/fixed.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double largest_scale = 0.8;
constexpr double perspective_per_step = 0.04;

// The share of its size at which a side still fits when it is turned with this depth behind it.
double fit(double side, double depth, double angle)
{
    // A side of 100 with a depth of 100 behind it, turned by 45 degrees, spans 141 and so gets a
    // share of 0.71.
    const double turned = std::abs(side * std::cos(angle)) + std::abs(depth * std::sin(angle));
    return turned > side ? side / turned : 1;
}

int to_coordinate(double value)
{
    return bgr_round(value);
}

int to_coordinate(BgrFixed value)
{
    return value.rounded();
}

template <typename Number>
class ViewTransform final : public BgrTransform {
public:
    ViewTransform(const BgrGraph& graph, const BgrViewBox& box)
        : centre_(box.centre)
        , half_depth_(box.data_depth * 0.5)
    {
        const double tilt = -bgr_radians_per_degree * graph.view.elevation;
        const double turn = bgr_radians_per_degree * graph.view.rotation;
        const double depth = box.plot.cx * bgr_fraction(graph.view.depth);
        // scale_ starts at largest_scale, so fitting can lower it but not raise it. A pie keeps
        // the starting value.
        if (graph.family != BgrFamily::pie)
            scale_ = std::min({scale_, fit(box.plot.cx, depth, turn), fit(box.plot.cy, depth, tilt)});
        // transform divides by depth_, so it must not be zero.
        depth_ = std::max(depth, 1.0);
        // A setting of 0 counts like one of 25: both give 2.
        perspective_ = 2 * (graph.view.perspective == 0 ? 1 : graph.view.perspective * perspective_per_step);

        // The product of scaling, tilting about x and turning about y. Device y runs downward.
        const double sin_tilt = std::sin(tilt) * scale_;
        const double cos_tilt = std::cos(tilt) * scale_;
        const double sin_turn = std::sin(turn);
        const double cos_turn = std::cos(turn);
        to_x_ = {scale_ * cos_turn, sin_tilt * sin_turn, -cos_tilt * sin_turn};
        to_y_ = {0.0, cos_tilt, sin_tilt};
        to_z_ = {scale_ * sin_turn, -sin_tilt * cos_turn, cos_tilt * cos_turn};
    }

    BgrPoint3D transform(BgrPoint3D point) const override
    {
        const Vector centred(point.x - centre_.x, point.y - centre_.y, point.z - half_depth_);
        const Number z = dot(centred, to_z_);
        // The divisor grows toward the back and stops at 1 in front, so near points are not
        // enlarged. With depth_ 100, half_depth_ 50 and perspective_ 2, a z of 40 gives 2.8, and
        // 80 units from the centre shrink to 29.
        const Number divisor = std::max<Number>((z + half_depth_) / depth_ * perspective_ + 1, 1);
        // z is returned without the perspective division, and counts from the middle of the box
        // rather than its front.
        return {to_coordinate(dot(centred, to_x_) / divisor + centre_.x),
            to_coordinate(dot(centred, to_y_) / divisor + centre_.y), to_coordinate(z)};
    }

    double scale() const override { return scale_; }

private:
    struct Vector {
        Vector() = default;
        Vector(Number along_x, Number along_y, Number along_z)
            : x(along_x)
            , y(along_y)
            , z(along_z)
        {
        }

        Number x{};
        Number y{};
        Number z{};
    };

    static Number dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    POINT centre_;
    double half_depth_;
    double scale_ = largest_scale;
    Number depth_{};
    Number perspective_{};
    Vector to_x_;
    Vector to_y_;
    Vector to_z_;
};

using BgrTransformFloat = ViewTransform<double>;
using BgrTransformFixed = ViewTransform<BgrFixed>;

} // namespace

std::unique_ptr<BgrTransform> bgr_make_transform(const BgrGraph& graph, const BgrViewBox& box)
{
    if (graph.fixed_point)
        return std::make_unique<BgrTransformFixed>(graph, box);
    return std::make_unique<BgrTransformFloat>(graph, box);
}

} // namespace kv
