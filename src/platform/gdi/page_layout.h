// Where a printer's device units lie on its paper.
#pragma once

#include "platform/gdi/printer.h"

namespace kv {

// A scale below 100 percent makes device units smaller, so that more of them fit the paper.
struct PageLayout {
    explicit PageLayout(const DEVMODE& mode);

    double points_per_unit = 0;
    double width_in_points = 0;
    double height_in_points = 0;
    SIZE paper;
    POINT margin;
    SIZE printable;
};

std::vector<int> paper_codes();

} // namespace kv
