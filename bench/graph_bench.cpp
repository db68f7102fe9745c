// Building and painting a graph must cost no more than its points do, flat or in 3D.
#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "platform/gdi/scoped.h"
#include "support/ratio.h"

namespace kv::bench {
namespace {

constexpr SIZE size{800, 600};
constexpr int series_count = 10;
constexpr int rounds = 10;

double drawing_seconds(BgrGraphType type, int items_per_series)
{
    const BgrGraphPtr graph(BGR_CREATEGRAPH({}, size.cx, size.cy));
    BGR_SETGRAPHTYPE(graph.get(), type);
    for (int series = 1; series <= series_count; ++series) {
        BGR_CREATESERIES(graph.get(), "Series " + std::to_string(series), 0);
        for (int item = 1; item <= items_per_series; ++item)
            BGR_INSERTITEM(graph.get(), series, 0, (item * 37 + series * 11) % 100, std::to_string(item));
    }
    const MemoryDC dc({}, size);
    BGR_UPDATEGRAPH(graph.get(), dc);
    return seconds([&] {
        for (int round = 0; round < rounds; ++round)
            BGR_UPDATEGRAPH(graph.get(), dc);
    });
}

} // namespace

void run_benchmarks()
{
    using enum BgrGraphType;
    const std::pair<BgrGraphType, std::string> types[] = {{column, "column"}, {line, "line"}, {area, "area"},
        {column_3d, "3D column"}, {line_3d, "3D line"}, {area_3d, "3D area"}};
    for (const auto& [type, name] : types)
        report_ratio(
            name + " graph, 5,000 points against 500", drawing_seconds(type, 500), drawing_seconds(type, 50), 15);
}

} // namespace kv::bench
