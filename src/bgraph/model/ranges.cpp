// How far the data reaches along each axis.
#include "bgraph/model/graph_record.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Collects the extremes of what an axis can show.
class Extent {
public:
    // Holds a reference, so the axis must outlive this object; autoscale() writes its result
    // there.
    explicit Extent(BgrAxis& axis)
        : axis_(axis)
    {
    }

    void add(double value)
    {
        // Zero and negative numbers have no logarithm, so a logarithmic axis cannot place them.
        if (std::isnan(value) || (axis_.is_logarithmic() && value <= 0))
            return;
        // The first value stands in for the missing extreme and so becomes both least and most.
        least_ = std::min(least_.value_or(value), value);
        most_ = std::max(most_.value_or(value), value);
    }

    // Without any value the axis is scaled over 0 to 0.
    void autoscale() const { bgr_autoscale_axis(least_.value_or(0), most_.value_or(0), axis_); }

private:
    BgrAxis& axis_;
    std::optional<double> least_;
    std::optional<double> most_;
};

void add_stacks(const BgrGraph& graph, Extent& extent)
{
    for (int position = 1, slots = graph.category_slots(); position <= slots; ++position) {
        double below = 0;
        double above = 0;
        for (const BgrSeries& series : graph.series) {
            // Negative values pile up apart from the others: 3, -2 and 4 give -2 below and 7
            // above. A missing value adds nothing.
            const double value = series.value_at(position).value_or(0);
            (value < 0 ? below : above) += value;
        }
        extent.add(below);
        extent.add(above);
    }
}

} // namespace

void bgr_set_axis_ranges(BgrGraph& graph)
{
    Extent values(graph.axis(BgrAxisKind::value));
    Extent x_values(graph.axis(BgrAxisKind::category));
    for (const BgrSeries& series : graph.series) {
        for (int position = 1; position <= series.item_count(); ++position) {
            const auto value = series.value_at(position);
            // In a stacked graph the totals set the range and not the single values, so add_stacks
            // supplies them below.
            if (value && !graph.stacked)
                values.add(*value);
            // An x counts only if its item has a value.
            if (value && graph.family == BgrFamily::scatter)
                x_values.add(series.x_at(position));
        }
    }
    if (graph.stacked)
        add_stacks(graph, values);
    // Categories are names, so their number alone is the extent.
    if (graph.family != BgrFamily::scatter)
        x_values.add(graph.categories.count());
    values.autoscale();
    x_values.autoscale();
    if (graph.is_3d)
        bgr_autoscale_axis(0, graph.series_count(), graph.axis(BgrAxisKind::series));
}

} // namespace kv
