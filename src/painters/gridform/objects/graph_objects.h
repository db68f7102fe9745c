// Graph objects of the design: the data a graph is fed with (the Graph Data dialog), its type (the graph
// engine's gallery) and its legend, kept as the source text of the object's attributes.
#pragma once

#include "bgraph/graph_types.h"
#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

#include <optional>
#include <string_view>

namespace kv {

// The definition numbers graph types from 1; the engine in its own order.
BgrGraphType dav_graph_type_of_code(int code);
int dav_graph_code_of_type(BgrGraphType type);

std::optional<std::string> dav_graph_attribute(const DavGraphPart& graph, std::string_view name);
void dav_set_graph_attribute(DavGraphPart& graph, std::string_view name, std::string value);
BgrGraphType dav_graph_type(const DavGraphPart& graph);

// The Graph style's own graph, the first graph of the definition, which fills the window; null in the other styles.
const DavDesignObject* dav_style_graph(const DavGridformModel& model);

// A graph object's data: series, category and values, and the rows it is drawn from. The Graph style's own graph
// always takes every row. 1 when confirmed.
int dav_graph_data_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

// The graph engine's gallery for the graph's type; 1 when another type was chosen.
int dav_graph_type_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

} // namespace kv
