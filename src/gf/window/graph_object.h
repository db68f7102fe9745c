// Graph objects.
#pragma once

#include "gf/window/paint.h"

namespace kv {

struct BgrGraph;

// Builds it if need be. The border is the caller's.
void gf_paint_graph(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect);

BgrGraph* gf_object_graph(GfInstance& instance, GfObject& object); // GFM_GET_GRAPH
void gf_destroy_object_graphs(GfInstance& instance, GfObject& object);
void gf_destroy_all_graphs(GfInstance& instance);

} // namespace kv
