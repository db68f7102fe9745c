// Graphs with a few values, for the tests of the graph engine.
#pragma once

#include "bgraph/graph.h"
#include "bgraph/graph_axes.h"
#include "bgraph/graph_data.h"

#include <gtest/gtest.h>
#include <vector>

namespace kv::test {

using Values = std::vector<std::optional<double>>;

inline constexpr SIZE graph_size{400, 300};

// The series are called S1, S2, ... and the categories A, B, ...
inline BgrGraphPtr make_graph(BgrGraphType type, const std::vector<Values>& data = {})
{
    // The smart pointer takes the raw graph at once, so it is freed when the last step of a test
    // ends.
    BgrGraphPtr graph(BGR_CREATEGRAPH({}, graph_size.cx, graph_size.cy));
    BGR_SETGRAPHTYPE(graph.get(), type);
    for (const Values& values : data) {
        // The count is read before the series exists, so the first is S1. The position 0 appends,
        // which keeps numbers and names in step.
        const int series = BGR_CREATESERIES(graph.get(), "S" + std::to_string(BGR_GETSERIESCOUNT(graph.get()) + 1), 0);
        int position = 0;
        for (const auto& value : values) {
            // The increment happens inside the label, so the first value gets "A" while the calls
            // below see position 1, as the graph counts from 1.
            const std::string label(1, static_cast<char>('A' + position++));
            if (!value)
                BGR_SETITEMNULL(graph.get(), series, position);
            else if (type == BgrGraphType::scatter)
                BGR_SETITEMDOUBLE(graph.get(), series, position, std::vector{position * 10.0 + series, *value});
            else
                BGR_SETITEM(graph.get(), series, position, *value, label);
        }
    }
    return graph;
}

// Such as "A B | S1: 1 - | S2: 3 4", with "-" for a null item.
inline std::string data_of(const BgrGraphPtr& owner)
{
    const BgrGraph* graph = owner.get();
    std::string text;
    for (int position = 1; position <= BGR_GETCATEGORYCOUNT(graph); ++position)
        text += BGR_GETCATEGORYLABEL(graph, position).value_or("?") + " ";
    for (int series = 1; series <= BGR_GETSERIESCOUNT(graph); ++series) {
        text += "| " + BGR_GETSERIESNAME(graph, series).value_or("?") + ": ";
        for (int position = 1; position <= BGR_GETITEMCOUNT(graph, series); ++position) {
            const double value = BGR_GETITEMNUMBER(graph, series, position, BgrItemValue::y);
            text += BGR_ITEMISNULL(graph, series, position) ? "- " : testing::PrintToString(value) + " ";
        }
    }
    // Cuts the trailing space. For a graph without data, size() - 1 wraps to the largest size_t,
    // and substr then returns the empty text.
    return text.substr(0, text.size() - 1);
}

} // namespace kv::test
