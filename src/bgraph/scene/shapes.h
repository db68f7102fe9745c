// The parts that take more than a polygon: bars, wedges and the solids of 3D graphs.
// A part's faces take the layers just behind its own, so callers leave room between parts.
#pragma once

#include "bgraph/scene/scene.h"

namespace kv {

// A stretch of depth.
struct BgrSlice {
    int z = 0;
    int depth = 0;
};

// Angles are in radians, clockwise from nine o'clock.
struct BgrWedge {
    POINT centre;
    int radius = 0;
    double from = 0;
    double to = 0;
};

POINT bgr_point_on_circle(POINT centre, double radius, double angle);

// The top and the side that make a flat bar of this thickness look solid. Takes 2 layers.
void bgr_add_bar_sides(
    BgrScene& scene, const BgrPart& part, const RECT& front, int thickness, bool lies, const BgrColorSet& colors);
void bgr_add_wedge(BgrScene& scene, const BgrPart& part, const BgrWedge& wedge, const BgrColorSet& colors);

// Takes 5 layers.
void bgr_add_box_solid(
    BgrScene& scene, const BgrPart& part, const RECT& front, BgrSlice slice, const BgrColorSet& colors);
// These take 1 layer. An area's outline starts and ends on the base line, and stays on one side of it.
void bgr_add_wedge_solid(
    BgrScene& scene, const BgrPart& part, const BgrWedge& wedge, BgrSlice slice, const BgrColorSet& colors);
void bgr_add_area_solid(
    BgrScene& scene, const BgrPart& part, std::vector<POINT> outline, BgrSlice slice, const BgrColorSet& colors);
// Shaded where it falls from left to right.
void bgr_add_ribbon(BgrScene& scene, const BgrPart& part, POINT a, POINT b, BgrSlice slice, const BgrColorSet& colors);

} // namespace kv
