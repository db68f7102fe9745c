// The boolean walker: comparisons, logic and tests. A comparison with a null is false, whatever its operator.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/item_text.h"
#include "gf/expr/walkers.h"
#include "platform/kernel/text.h"
#include "shared/match_pattern.h"
#include "shared/number_text.h"

#include <compare>

namespace kv {

namespace {

using enum GfOp;
using Order = std::partial_ordering; // unordered when either side is null

// Compares two numbers through gf_eval_number, which turns any result that is not finite into
// gf_null_number, so no NaN gets as far as `<=>`.
Order compare_numbers(const GfExpr& node, const GfEvalContext& context)
{
    const double left = gf_eval_number(node.operands[0], context);
    const double right = gf_eval_number(node.operands[1], context);
    // gf_null_number compares equal to itself like any other double. Without this test two nulls
    // would count as equal, and a null would sort among the real numbers.
    return left == gf_null_number || right == gf_null_number ? Order::unordered : left <=> right;
}

Order compare_strings(const GfExpr& node, const GfEvalContext& context)
{
    const GfText left = gf_eval_string(node.operands[0], context);
    const GfText right = gf_eval_string(node.operands[1], context);
    if (!left || !right)
        return Order::unordered;
    // Trailing spaces do not count: "ab  " equals "ab", while leading spaces still matter. An
    // empty text is a value here and can be compared; only a missing one is unordered.
    return trim_right(*left, " ") <=> trim_right(*right, " ");
}

Order compare_moments(const GfExpr& node, const GfEvalContext& context, DateTimeKind kind)
{
    const ShrDateTime left = gf_eval_datetime(node.operands[0], context);
    const ShrDateTime right = gf_eval_datetime(node.operands[1], context);
    // The kind decides which half of the record must be present: the time for time comparisons,
    // the date for all others.
    const auto has_value = kind == DateTimeKind::time ? &ShrDateTime::has_time : &ShrDateTime::has_date;
    if (!(left.*has_value)() || !(right.*has_value)())
        return Order::unordered;
    return compare_date_times(left, right, kind) <=> 0;
}

// Picks the operand type from the position of the opcode. This relies on GfOp listing the
// comparisons as numbers, strings, times and then dates.
Order compare_operands(const GfExpr& node, const GfEvalContext& context)
{
    if (node.opcode < StringLess)
        return compare_numbers(node, context);
    if (node.opcode < TimeLess)
        return compare_strings(node, context);
    return compare_moments(node, context, node.opcode < DateLess ? DateTimeKind::time : DateTimeKind::datetime);
}

// Reduces an opcode of any type to its number counterpart, so one switch serves all types.
// StringLess has remainder 0 and lands on NumberLess. This needs NumberLess to be 0 and each type
// to list the same operators in the same order.
bool comparison_holds(const GfExpr& node, const GfEvalContext& context)
{
    constexpr int operators_per_type = static_cast<int>(StringLess);
    const Order order = compare_operands(node, context);
    switch (NumberLess + static_cast<int>(node.opcode) % operators_per_type) {
    case NumberLess:
        return order < 0;
    case NumberLessEqual:
        return order <= 0;
    case NumberNotEqual:
        // Not written as `order != 0`, because that is true for an unordered result and would make
        // a comparison with a null hold.
        return order < 0 || order > 0;
    case NumberEqual:
        return order == 0;
    case NumberGreater:
        return order > 0;
    default:
        return order >= 0;
    }
}

// Both sides are always evaluated.
int combine(const GfExpr& node, const GfEvalContext& context)
{
    const int left = gf_eval_boolean(node.operands[0], context);
    const int right = gf_eval_boolean(node.operands[1], context);
    // Undetermined wins over either value, so false AND -1 is -1 and not false. The test must come
    // before the bitwise step, where -1 has all bits set.
    if (left == gf_undetermined || right == gf_undetermined)
        return gf_undetermined;
    return node.opcode == And ? left & right : left | right;
}

// Swaps 0 and 1 only. Any other number, such as gf_undetermined, is passed on as it is.
int negate(int truth)
{
    return truth == 0 || truth == 1 ? 1 - truth : truth;
}

bool parses_as(const GfText& text, DateTimeKind kind)
{
    ShrDateTime value;
    return text && SHR_DATETIME_PARSE(value, *text, kind) == DateTimeError::none;
}

bool matches(const GfExpr& node, const GfEvalContext& context)
{
    const GfText text = gf_eval_string(node.operands[0], context);
    const GfText pattern = gf_eval_string(node.operands[1], context);
    MatchPattern compiled;
    // The order matters: the pattern is matched only after it has compiled. A null text, a null
    // pattern and a pattern that does not compile all give false.
    return text && pattern && SHR_PATTERN_COMPILE(compiled, *pattern) == PatternError::none
        && SHR_PATTERN_MATCH(*text, compiled);
}

bool is_selected(const GfEvalContext& context)
{
    // The row pointer is used at once, with no evaluation in between that could make it stale.
    const GfRow* row = context.find_row();
    return row && context.instance.data->is_selected(*row);
}

} // namespace

int gf_eval_boolean(const GfExpr& node, const GfEvalContext& context)
{
    if (node.opcode <= DateGreaterEqual)
        return comparison_holds(node, context);
    // A lambda, so the operand is evaluated only by the tests that want it as text. Evaluating it
    // up front would run any script function under And, Or or Not a second time.
    const auto text = [&] { return gf_eval_string(node.operands[0], context); };
    switch (node.opcode) {
    case And:
    case Or:
        return combine(node, context);
    case Not:
        return negate(gf_eval_boolean(node.operands[0], context));
    case IsNullNumber:
    case IsNullString:
    case IsNullDate:
        // Going through an item lets one test serve all three types.
        return gf_eval_item(node.operands[0], context).is_null();
    case IsNumber:
        return SHR_STR_IS_NUMBER(text().value_or(""));
    case IsDate:
        return parses_as(text(), DateTimeKind::date);
    case IsTime:
        return parses_as(text(), DateTimeKind::time);
    case IsDateTime:
        return parses_as(text(), DateTimeKind::datetime);
    case IsSelected:
        return is_selected(context);
    case Match:
        return matches(node, context);
    case CallBoolean:
        // The only place here where -1 can first arise; the int result type exists to carry it up
        // through combine and negate.
        return static_cast<int>(gf_call_user_function(node, context).number());
    default:
        return false;
    }
}

} // namespace kv
