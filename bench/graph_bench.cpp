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

// A graph of its points, drawn once, ready to be drawn again.
class DrawnGraph {
public:
    DrawnGraph(BgrGraphType type, int items_per_series)
        : graph_(BGR_CREATEGRAPH({}, size.cx, size.cy))
        , dc_({}, size)
    {
        BGR_SETGRAPHTYPE(graph_.get(), type);
        for (int series = 1; series <= series_count; ++series) {
            BGR_CREATESERIES(graph_.get(), "Series " + std::to_string(series), 0);
            for (int item = 1; item <= items_per_series; ++item)
                BGR_INSERTITEM(graph_.get(), series, 0, (item * 37 + series * 11) % 100, std::to_string(item));
        }
        BGR_UPDATEGRAPH(graph_.get(), dc_);
    }

    void draw()
    {
        for (int round = 0; round < rounds; ++round)
            BGR_UPDATEGRAPH(graph_.get(), dc_);
    }

private:
    BgrGraphPtr graph_;
    MemoryDC dc_;
};

} // namespace

void run_benchmarks()
{
    using enum BgrGraphType;
    const std::pair<BgrGraphType, std::string> types[] = {{column, "column"}, {line, "line"}, {area, "area"},
        {column_3d, "3D column"}, {line_3d, "3D line"}, {area_3d, "3D area"}};
    // The two sizes take turns, so that both meet the same load of the machine.
    for (const auto& [type, name] : types) {
        DrawnGraph many(type, 500);
        DrawnGraph few(type, 50);
        const MedianPair shortest = side_by_side_shortest([&] { many.draw(); }, [&] { few.draw(); });
        report_ratio(name + " graph, 5,000 points against 500", shortest.measured, shortest.baseline, 15);
    }
}

} // namespace kv::bench
