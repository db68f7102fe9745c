// The data that lets a designer see a picture before there is any of the application's.
#include "bgraph/graph_data.h"
#include "bgraph/model/graph_record.h"

#include <span>

namespace kv {

namespace {

constexpr int item_count = 5;

struct BuiltInSeries {
    const char* test_name;
    const char* sample_name;
    double values[item_count];
    double scatter_x[item_count];
};

constexpr BuiltInSeries built_in_series[] = {
    {"Mainfrm.", "Series 1", {250, 150, 200, 130, 100}, {25, 45, 18, 61, 12}},
    {"Mini", "Series 2", {500, 450, 300, 200, 175}, {10, 45, 30, 62, 17}},
    {"PC", "Series 3", {689, 721, 823, 893, 949}, {82, 52, 12, 61, 32}},
};

constexpr const char* test_labels[item_count] = {"Jan", "Feb", "Mar", "Apr", "May"};
constexpr const char* sample_labels[item_count] = {"A", "B", "C", "D", "E"};

} // namespace

void bgr_create_built_in_data(BgrGraph& graph, BgrBuiltInData which)
{
    if (which == BgrBuiltInData::none)
        return;
    // Series already in the graph mean a full reset, so the built-in ones neither join them nor
    // inherit their categories.
    if (!graph.series.empty())
        BGR_RESET(&graph, BgrReset::all);
    const bool is_test = which == BgrBuiltInData::test;
    // Test data shrinks to one series for a pie alone. Sample data follows the requested variant
    // whatever the family.
    const bool has_one = is_test ? graph.family == BgrFamily::pie : which == BgrBuiltInData::one_sample;
    // The span covers the first table row or all three, so "one" means Series 1 for samples and
    // the first test name for test data.
    for (const BuiltInSeries& data : std::span(built_in_series, has_one ? 1 : std::size(built_in_series))) {
        BgrSeries& series = bgr_create_series(graph, is_test ? data.test_name : data.sample_name, 0);
        for (int i = 0; i < item_count; ++i) {
            // Scatter points carry their own x and no label. The other families place each value
            // by its category label, the same five for each series.
            if (graph.family == BgrFamily::scatter)
                bgr_series_set_xy_item(series, i + 1, data.scatter_x[i], data.values[i]);
            else
                bgr_series_set_item(graph, series, i + 1, is_test ? test_labels[i] : sample_labels[i], data.values[i]);
        }
    }
    // A request for none has returned by now, so it leaves the former mode standing.
    graph.data_mode = which;
}

int BGR_CREATETESTDATA(BgrGraph* graph)
{
    bgr_create_built_in_data(*graph, BgrBuiltInData::test);
    return bgr_done;
}

int BGR_CREATESAMPLEDATA(BgrGraph* graph, int variant)
{
    // Variant 0 gives one series, and any other number, negative ones included, gives three.
    bgr_create_built_in_data(*graph, variant == 0 ? BgrBuiltInData::one_sample : BgrBuiltInData::three_samples);
    return bgr_done;
}

} // namespace kv
