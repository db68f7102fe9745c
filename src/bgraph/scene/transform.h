// The view of a 3D graph: centre its box, scale it to fit, tilt and turn it, and apply perspective.
// Model points are device units with a depth that is 0 at the front and grows away from the viewer.
#pragma once

#include "bgraph/model/graph_record.h"

#include <memory>

namespace kv {

struct BgrPoint3D {
    int x = 0;
    int y = 0;
    int z = 0;

    POINT flat() const { return {x, y}; }
};

// What is viewed.
struct BgrViewBox {
    SIZE plot;
    POINT centre;
    int data_depth = 0;
};

class BgrTransform {
public:
    virtual ~BgrTransform() = default;

    virtual BgrPoint3D transform(BgrPoint3D point) const = 0;
    // By how much the box was shrunk to fit.
    virtual double scale() const = 0;
};

// In doubles, or in fixed point for a graph that was made so.
std::unique_ptr<BgrTransform> bgr_make_transform(const BgrGraph& graph, const BgrViewBox& box);

} // namespace kv
