// The attributes of a graph object as settings of the graph engine.
#pragma once

#include "bgraph/graph_types.h"
#include "gf/definition/instance.h"

namespace kv {

// Everything but the data. Attributes are evaluated for GfData::eval_row, and fonts are sized for the DC.
void gf_set_graph_attributes(GfInstance& instance, const GfObject& object, BgrGraph* graph, HDC dc);

// Sizes the fonts again, for another device or zoom.
void gf_set_graph_font_heights(GfInstance& instance, const GfGraph& settings, BgrGraph* graph, HDC dc);

} // namespace kv
