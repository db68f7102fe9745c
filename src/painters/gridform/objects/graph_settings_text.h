// A graph's settings as the source text of its attributes.
#pragma once

#include "bgraph/graph_types.h"
#include "painters/gridform/model.h"

namespace kv {

// Writes into the graph part every attribute whose text differs between the two graphs; answers how many.
int dav_take_graph_changes(const BgrGraph* before, const BgrGraph* after, DavGraphPart& graph);

} // namespace kv
