// Ties a graph control's attributes to its graph in the business graphics engine.
#pragma once

#include "bgraph/graph.h"
#include "rtfunc/windows/registry.h"

namespace kv {

// A graph without data, from the record's attributes.
BgrGraphPtr fn_create_graph(const FnControlRecord& record);
// Null when the record is no graph control, or its window has yet to be made.
BgrGraph* fn_graph_of(const FnControlRecord& record);

// Hands the engine one attribute, which the record already has.
void fn_apply_graph_attribute(const FnControlRecord& record, int field);
// After a change to an axis or a text's attributes, if the object belongs to an open graph.
void fn_update_graph_part(RtContext& run, ObInstanceRef part);

} // namespace kv
