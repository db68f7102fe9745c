// The number walker. All arithmetic is in doubles, and a result that is not finite is null.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "gf/expr/view_services.h"
#include "gf/expr/walkers.h"
#include "platform/kernel/profile.h"
#include "shared/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kv {

namespace {

using enum GfOp;
// Tested with `==` throughout, so it is an ordinary double and not a NaN. Arithmetic would happily
// compute with it, which is why operands are checked before they are used.
constexpr double null = gf_null_number;

// Defined for the whole numbers 1 to 170, as 171! no longer fits a double. 5 gives 2 * 3 * 4 * 5 =
// 120, 1 skips the loop and gives 1, and 2.5 is null.
double factorial(double x)
{
    constexpr double largest = 170;
    if (x != std::floor(x) || x <= 0 || x > largest)
        return null;
    double product = 1;
    for (int factor = 2; factor <= x; ++factor)
        product *= factor;
    return product;
}

double random_up_to(double limit)
{
    constexpr int steps = 32768;
    // With a limit of 6, a draw of 16384 gives 0.5 * 6 = 3, and the highest draw, 32767, gives
    // 5.9998, which is raised to 6. A limit that is not positive is null.
    return limit > 0 ? std::ceil(static_cast<double>(std::rand() % steps) / steps * limit) : null;
}

// Towards zero, after the magnitude has grown by `addend`. Adding 0 turns a negative zero into a plain one.
double to_places(double x, double places, double addend)
{
    const double scale = std::pow(10.0, places);
    // Rounding 1.005 to 2 places: the product is held as slightly under 100.5, the addend lifts it
    // to 101, and the result is 1.01. copysign pushes a negative number away from zero too, so
    // -2.5 becomes -3. Negative places work on the left of the point: 1250 at -2 places is 1300.
    return std::trunc(x * scale + std::copysign(addend, x)) / scale + 0.0;
}

// Arguments outside a function's domain need no test here. The root of -1 is NaN and the logarithm
// of 0 is infinite, and gf_eval_number turns both into null.
double of_number(GfOp opcode, double x)
{
    switch (opcode) {
    case Negate:
        // Subtracting from 0 keeps 0 a plain zero, where `-x` would make it a negative one.
        return 0 - x;
    case Abs:
        return std::fabs(x);
    case Ceiling:
        // The ceiling of -0.5 is a negative zero; adding 0.0 makes it plain.
        return std::ceil(x) + 0.0;
    case Int:
        return std::floor(x);
    case Cos:
        return std::cos(x);
    case Sin:
        return std::sin(x);
    case Tan:
        return std::tan(x);
    case Exp:
        return std::exp(x);
    case Log:
        return std::log(x);
    case LogTen:
        return std::log10(x);
    case Pi:
        return x * std::numbers::pi;
    case Sqrt:
        return std::sqrt(x);
    case Sign:
        return (x > 0) - (x < 0);
    case Fact:
        return factorial(x);
    default:
        // Rand lands here, so a new one-operand opcode in the list in compute needs its own case
        // above.
        return random_up_to(x);
    }
}

double of_numbers(GfOp opcode, double x, double y)
{
    // A little over a half, so that a half which a double holds as slightly less still rounds up.
    constexpr double half = 0.50000000000001;
    switch (opcode) {
    case Add:
        return x + y;
    case Subtract:
        return x - y;
    case Multiply:
        return x * y;
    case Divide:
        return y == 0 ? null : x / y;
    case Power:
        return std::pow(x, y);
    case Mod:
        // The result takes the sign of `x`: -7 and 3 give -1. A zero divisor gives NaN, which ends
        // as null.
        return std::fmod(x, y);
    case Round:
        return to_places(x, y, half);
    default:
        return to_places(x, y, 0);
    }
}

// The number of operands decides between of_number and of_numbers. Both operands are evaluated
// before the null test, so a null on the left does not stop a script function on the right.
double arithmetic(const GfExpr& node, const GfEvalContext& context)
{
    const double x = gf_eval_number(node.operands[0], context);
    if (node.operands.size() == 1)
        return x == null ? null : of_number(node.opcode, x);
    const double y = gf_eval_number(node.operands[1], context);
    return x == null || y == null ? null : of_numbers(node.opcode, x, y);
}

// Three outcomes besides the value: a text that is not a number gives 0, one with a fraction or
// exponent gives null, and one whose magnitude is above the limit gives 0. "40000" is therefore
// 40000 for Long but 0 for Integer, and "12.5" is null for both.
double whole_number(std::string_view text, double limit)
{
    if (!SHR_STR_IS_NUMBER(text))
        return 0;
    const std::string plain = SHR_NUM_TEXT_NORMALIZE(text);
    if (plain.find_first_of(".eE") != std::string::npos)
        return null;
    const double value = leading_double(plain);
    return std::fabs(value) > limit ? 0 : value;
}

double of_text(const GfExpr& node, const GfEvalContext& context)
{
    const GfText text = gf_eval_string(node.operands[0], context);
    if (!text)
        return null;
    switch (node.opcode) {
    case Asc:
        // The cast keeps bytes above 127 positive, so the answer lies between 0 and 255.
        return text->empty() ? 0 : static_cast<unsigned char>(text->front());
    case Len:
        // Counts bytes, as do the positions and lengths in the string walker.
        return static_cast<double>(text->size());
    case Long:
        return whole_number(*text, std::numeric_limits<int32_t>::max());
    case Integer:
        return whole_number(*text, std::numeric_limits<int16_t>::max());
    default:
        // Only Real checks the text first and answers 0 when it is not a number; Number takes what
        // leading_double reads.
        return node.opcode == Real && !SHR_STR_IS_NUMBER(*text) ? 0 : leading_double(SHR_NUM_TEXT_NORMALIZE(*text));
    }
}

double position(const GfExpr& node, const GfEvalContext& context)
{
    const GfText text = gf_eval_string(node.operands[0], context);
    const GfText wanted = gf_eval_string(node.operands[1], context);
    if (!text || !wanted)
        return null;
    const size_t index = text->find(*wanted);
    // Counted from 1, which leaves 0 free for "not found": "ca" in "abcabc" is at index 2 and
    // gives 3.
    return index == std::string::npos ? 0 : static_cast<double>(index + 1);
}

double of_date(const GfExpr& node, const GfEvalContext& context)
{
    const ShrDateTime date = gf_eval_datetime(node.operands[0], context);
    // For the opcodes with one operand `later` repeats `date`, so a single null test covers both
    // cases and operand 1 is not touched when it is not there.
    const ShrDateTime later = node.opcode == DaysAfter ? gf_eval_datetime(node.operands[1], context) : date;
    if (!date.has_date() || !later.has_date())
        return null;
    switch (node.opcode) {
    case Day:
        return date.day;
    case Month:
        return date.month();
    case Year:
        return date.year();
    case DayNumber:
        return SHR_DATE_WEEKDAY(date) + 1;
    default:
        // Positive when the second operand is the later date.
        return SHR_DATE_DIFF_DAYS(later, date);
    }
}

double of_time(const GfExpr& node, const GfEvalContext& context)
{
    const ShrDateTime time = gf_eval_datetime(node.operands[0], context);
    // As in of_date, the first time stands in for a missing second operand. The difference is
    // negative when the second time is the earlier one.
    const ShrDateTime later = node.opcode == SecondsAfter ? gf_eval_datetime(node.operands[1], context) : time;
    if (!time.has_time() || !later.has_time())
        return null;
    switch (node.opcode) {
    case Hour:
        return time.hour;
    case Minute:
        return time.minute;
    case Second:
        return time.second;
    default:
        return SHR_TIME_DIFF_SECONDS(later, time);
    }
}

bool has_pages(const GfInstance& instance)
{
    return gf_view_services().has_pages(instance);
}

// The pages after the last row's that its trailers and the summary run on to, as far as `sheet`.
int32_t pages_after_last_row(const GfInstance& instance, int32_t sheet)
{
    const GfViewServices& view = gf_view_services();
    const int32_t last_row_sheet = view.row_page(instance, instance.data->primary_count() - 1).sheet;
    // With the last row on sheet 5 and the view ending at sheet 7, sheet 6 gives 1 and any sheet
    // from 7 on gives 2. A sheet before the last row's would give a negative count, hence the
    // floor of 0.
    return std::max(std::min(sheet, view.last_sheet(instance)) - last_row_sheet, 0);
}

// A page that shows only what follows the last row is painted for the last row, and is counted after its page.
double page_of(const GfInstance& instance, int32_t row, int32_t sheet)
{
    // has_pages comes first because the view is asked for a row's page only when it has pages and
    // the row exists. In all other cases the page is 1, also when there are no rows.
    if (!has_pages(instance) || !instance.data->has_row(row))
        return 1;
    const bool is_last = row == instance.data->primary_count() - 1;
    return gf_view_services().row_page(instance, row).page + (is_last ? pages_after_last_row(instance, sheet) : 0);
}

double page_shown(const GfInstance& instance, int32_t row)
{
    // The 1 is only a filler: without pages page_of returns before it looks at the sheet.
    return page_of(instance, row, has_pages(instance) ? gf_view_services().shown_sheet(instance) : 1);
}

double page_count(const GfEvalContext& context)
{
    GfInstance& instance = context.instance;
    // Larger than any real sheet, so pages_after_last_row cuts it to the last sheet and counts all
    // the pages that follow the last row.
    constexpr int32_t every_sheet = std::numeric_limits<int32_t>::max();
    const int32_t last = instance.data->primary_count() - 1;
    // Only the first group's flag is looked at. If it does not restart the count, the page of the
    // very last row is the total.
    if (instance.groups.empty() || !instance.groups.front()->reset_page_count)
        return page_of(instance, last, every_sheet);
    // The row in the context need not exist, so it is brought into range first. The walk then
    // stops at the first row where a group ends, or at the last row. With no rows `last` is -1,
    // the loop does not start, and page_of answers 1.
    int32_t row = std::min(std::max(context.row, 0), last);
    while (row < last && !gf_group_break(instance, row).ends())
        ++row;
    return page_of(instance, row, every_sheet);
}

double profile_integer(const GfExpr& node, const GfEvalContext& context)
{
    const GfText file = gf_eval_string(node.operands[0], context);
    const GfText section = gf_eval_string(node.operands[1], context);
    const GfText key = gf_eval_string(node.operands[2], context);
    const double fallback = gf_eval_number(node.operands[3], context);
    if (!file || !section || !key || fallback == null)
        return null;
    // The value keeps its low 16 bits as a signed number, so the result lies between -32768 and
    // 32767. This applies to the fallback as well.
    return static_cast<int16_t>(GetPrivateProfileInt(*section, *key, gf_saturate(fallback), *file));
}

// Over those columns of a row that a crosstab generated for one of its values.
double across_crosstab(const GfExpr& node, const GfEvalContext& context)
{
    // The pointer may be kept through the loop below because reading items evaluates nothing.
    const GfRow* row = context.find_row(node.row_offset);
    if (!row)
        return null;
    const GfTable& table = context.instance.table;
    double sum = 0;
    double count = 0;
    double least = null;
    double greatest = null;
    // Columns count from 1. A node with crosstab value 0 skips the loop, since otherwise it would
    // match the columns that carry 0 themselves.
    for (int column = 1; column <= table.last_column() && node.crosstab_value != 0; ++column) {
        const double value = gf_item_number(row->item(column));
        if (table.column(column).crosstab_value != node.crosstab_value || value == null)
            continue;
        // Starting `least` from null works only while gf_null_number is greater than the real
        // values. `greatest` cannot start that way, so it takes the first value outright, and
        // `count` must be raised after that test. For 4, null and 10 the sum is 14, the count 2,
        // the average 7, the least 4 and the greatest 10.
        least = std::min(least, value);
        greatest = count == 0 ? value : std::max(greatest, value);
        sum += value;
        ++count;
    }
    switch (node.opcode) {
    case CrosstabSum:
        // With no matching value the sum and the count are 0, while the average, least and
        // greatest are null.
        return sum;
    case CrosstabCount:
        return count;
    case CrosstabAvg:
        return count == 0 ? null : sum / count;
    case CrosstabMin:
        return least;
    default:
        return greatest;
    }
}

// May return infinity or NaN; gf_eval_number is the one place that filters them, so other code
// should call that and not this.
double compute(const GfExpr& node, const GfEvalContext& context)
{
    // clang-format off
    switch (node.opcode) {
    case NumberLiteral:
        return node.number;
    case NumberColumn:
        return gf_item_number(gf_column_item(node, context));
    case AggregateResult: case CumulativeResult:
        return gf_item_number(gf_aggregate_result(node, context));
    case Negate: case Abs: case Ceiling: case Int: case Cos: case Sin: case Tan: case Exp: case Log: case LogTen:
    case Pi: case Sqrt: case Sign: case Fact: case Rand:
    case Add: case Subtract: case Multiply: case Divide: case Power: case Mod: case Round: case Truncate:
        return arithmetic(node, context);
    case Asc: case Len: case Number: case Real: case Long: case Integer:
        return of_text(node, context);
    case Pos:
        return position(node, context);
    case Day: case Month: case Year: case DayNumber: case DaysAfter:
        return of_date(node, context);
    case Hour: case Minute: case Second: case SecondsAfter:
        return of_time(node, context);
    case GetRow:
        // Rows are shown from 1: index 4 without an offset gives 5. A row that stands alone counts
        // as index 0, whatever its place.
        return (context.alone ? 0.0 : context.row) + node.row_offset + 1;
    case RowCount:
        return context.instance.data->primary_count();
    case Page:
        return page_shown(context.instance, context.row);
    case PageCount:
        return page_count(context);
    case IfNumber:
        return gf_eval_number(gf_chosen_branch(node, context), context);
    case ProfileInt:
        return profile_integer(node, context);
    case CallNumber:
        return gf_item_number(gf_call_user_function(node, context));
    case CrosstabSum: case CrosstabAvg: case CrosstabCount: case CrosstabMin: case CrosstabMax:
        return across_crosstab(node, context);
    default:
        return gf_node_class(node) == GfOpClass::Aggregate
            ? gf_item_number(gf_unregistered_aggregate(node, context)) : null;
    }
    // clang-format on
}

} // namespace

double gf_eval_number(const GfExpr& node, const GfEvalContext& context)
{
    // Nested nodes come back through here as well, so an overflow deep in an expression is already
    // null when its parent tests it.
    const double value = compute(node, context);
    return std::isfinite(value) ? value : null;
}

} // namespace kv
