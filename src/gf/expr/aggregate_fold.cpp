// Computing one aggregate. Nulls never count, and neither does a row that is being deleted.
#include "gf/expr/aggregate_fold.h"

#include "gf/definition/data.h"
#include "gf/expr/item_text.h"

#include <cmath>
#include <unordered_set>

namespace kv {

namespace {

using enum GfOp;

// The keys that were met. A key is its values' bytes, each with its length, so no two tuples share one.
class DistinctKeys {
public:
    // A row with a null among its keys is always accepted.
    bool accept(const GfExpr& aggregate, const GfEvalContext& context)
    {
        std::string key;
        // A distinct list that is there but empty means the aggregate's own operands are the key,
        // so a value is counted once. Otherwise the listed expressions decide, whatever the
        // argument is.
        for (const GfExpr& part : aggregate.distinct->empty() ? aggregate.operands : *aggregate.distinct) {
            const GfItem value = gf_eval_item(part, context);
            if (value.is_null())
                return true;
            append(key, value);
        }
        // True just for the first row with this key. The rows are asked in the order of the fold,
        // so from the end for a last value.
        return seen_.insert(std::move(key)).second;
    }

private:
    template <typename T>
    static void append_bytes(std::string& key, T value)
    {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    static void append(std::string& key, const GfItem& value)
    {
        if (value.kind() == GfItem::Kind::Number) {
            append_bytes(key, value.number() + 0.0); // which makes the two zeros one
        } else if (value.kind() == GfItem::Kind::DateTime) {
            append_bytes(key, gf_datetime_rank(value.datetime()));
        } else {
            // The length keeps neighbours apart: "ab", "c" and "a", "bc" would otherwise both be
            // "abc".
            append_bytes(key, value.text().size());
            key += value.text();
        }
    }

    std::unordered_set<std::string> seen_;
};

// Gives the argument's value for each row, and null for a row that does not take part.
class Values {
public:
    Values(GfInstance& instance, const GfExpr& aggregate)
        : instance_(instance)
        , aggregate_(aggregate)
    {
    }

    // With distinct keys this remembers what it met, so ask once for each row of a fold: a second
    // call for the same row would find its key taken and give null.
    GfItem at(int32_t row)
    {
        const GfEvalContext context{instance_, row};
        const GfRow* found = context.find_row();
        // The keys come last, so a row that is left out does not use up a key that a later row
        // shares.
        if (!found || found->left_out_of_aggregates || (aggregate_.distinct && !keys_.accept(aggregate_, context)))
            return {};
        return gf_eval_item(aggregate_.operands[0], context);
    }

private:
    GfInstance& instance_;
    const GfExpr& aggregate_;
    DistinctKeys keys_;
};

// The deviations are summed as they come, which loses no digits when the values are large and close together.
struct Moments {
    double count = 0;
    double sum = 0;
    double mean = 0;
    double squared_deviations = 0;

    // For 2 and then 4: the first leaves mean 2 and no deviation, the second has deviation 2,
    // moves the mean to 3 and adds 2 * (4 - 3) = 2. That is a variance of 2 / 2 = 1, or 2 / 1 = 2
    // for a sample.
    void add(double x)
    {
        ++count;
        sum += x;
        const double deviation = x - mean;
        mean += deviation / count;
        // One factor is taken from the old mean and one from the new, so this must follow the
        // update of `mean`.
        squared_deviations += deviation * (x - mean);
    }

    // A single value would make a sample's divisor 0, and 0 / 0 is not a number.
    double variance(double divisor) const { return count == 1 ? 0 : squared_deviations / divisor; }
};

// A result that overflowed or is not a number reads as null.
GfItem finite_item(double number)
{
    return std::isfinite(number) ? GfItem(number) : GfItem();
}

GfItem statistic(GfOp opcode, const Moments& moments)
{
    // Sums and counts are answered before the test for no values, so over no rows they are 0 where
    // the other statistics are null.
    if (opcode == Sum)
        return finite_item(moments.sum);
    // Relies on the count opcodes standing together in the enumeration.
    if (opcode >= CountNumber && opcode <= CountTime)
        return GfItem(moments.count);
    if (moments.count == 0)
        return {};
    if (opcode == Avg)
        return finite_item(moments.sum / moments.count);
    const bool of_sample = opcode == Var || opcode == StDev;
    const double variance = moments.variance(of_sample ? moments.count - 1 : moments.count);
    return finite_item(opcode == Var || opcode == VarP ? variance : std::sqrt(variance));
}

GfItem fold_statistic(Values& values, const GfRowSet& rows, GfOp opcode)
{
    Moments moments;
    for (int32_t index = rows.first; index < rows.end; ++index) {
        if (const GfItem value = values.at(rows.row(index)); !value.is_null())
            moments.add(value.number());
    }
    return statistic(opcode, moments);
}

GfItem first_value(Values& values, const GfRowSet& rows, bool from_the_end)
{
    // Stops at the first value that is not null, so the arguments of the rows beyond it are not
    // evaluated. For rows 2 to 4 from the end, the indexes are 4, 3, 2.
    for (int32_t step = 0; step < rows.end - rows.first; ++step) {
        GfItem value = values.at(rows.row(from_the_end ? rows.end - 1 - step : rows.first + step));
        if (!value.is_null())
            return value;
    }
    return {};
}

// Unlike a sort, these order texts by their bytes.
GfItem extreme_value(Values& values, const GfRowSet& rows, bool greatest)
{
    GfItem best;
    for (int32_t index = rows.first; index < rows.end; ++index) {
        GfItem value = values.at(rows.row(index));
        if (value.is_null())
            continue;
        const bool is_text = value.kind() == GfItem::Kind::Text;
        const int order = is_text ? value.text().compare(best.text()) : gf_compare_items(value, best);
        // The first value is taken whatever `order` says, as there is nothing yet to compare it
        // with. Of equal values the earliest row's stays.
        if (best.is_null() || (greatest ? order > 0 : order < 0))
            best = std::move(value);
    }
    return best;
}

GfAggregateValue running_sum(Values& values, const GfRowSet& rows)
{
    GfAggregateValue result{.first_row = rows.first};
    double sum = 0;
    for (int32_t index = rows.first; index < rows.end; ++index) {
        sum += values.at(rows.row(index)).number();
        // One entry for every row, even one that takes no part, so that an entry's place gives its
        // row. A list has no such relation and keeps just the last sum.
        if (rows.listed.empty())
            result.running.push_back(sum);
    }
    result.value = finite_item(sum);
    return result;
}

} // namespace

GfItem GfAggregateValue::for_row(int32_t row) const
{
    // Without running values the one result holds for whatever row asks.
    if (running.empty())
        return value;
    // With first_row 4 and running sums 1, 3, 6, row 5 has index 1 and reads 3. Rows outside the
    // range read as null. The wider type keeps the subtraction from overflowing.
    const int64_t index = int64_t{row} - first_row;
    return index >= 0 && index < std::ssize(running) ? finite_item(running[static_cast<size_t>(index)]) : GfItem();
}

GfAggregateValue gf_fold_aggregate(GfInstance& instance, const GfExpr& aggregate, const GfRowSet& rows)
{
    const GfOp opcode = aggregate.opcode;
    if (gf_node_class(aggregate) != GfOpClass::Aggregate)
        return {};
    Values values(instance, aggregate);
    if (opcode == CumulativeSum)
        return running_sum(values, rows);
    // These ranges rely on the order of the opcodes: the first values before the last ones, and
    // the maxima before the minima.
    if (opcode >= FirstNumber && opcode <= LastTime)
        return {first_value(values, rows, opcode >= LastNumber)};
    if (opcode >= MaxNumber && opcode <= MinTime)
        return {extreme_value(values, rows, opcode <= MaxTime)};
    return {fold_statistic(values, rows, opcode)};
}

} // namespace kv
