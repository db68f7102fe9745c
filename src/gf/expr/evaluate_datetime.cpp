// The walker of dates, times and datetimes, which are told apart by the half of the record that is missing.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "gf/expr/walkers.h"

namespace kv {

namespace {

using enum GfOp;

constexpr int seconds_per_minute = 60;
constexpr int seconds_per_hour = 3600;
constexpr int seconds_per_day = 86400;
// The last year that date_of_parts and relative_date will produce. Both must use the same limit,
// or one could yield a date that the other refuses.
constexpr int last_year = 32000;
constexpr int months_per_year = 12;

// While print_datetime is set, Today and Now both read that one moment, so they do not move on
// between rows. Otherwise each evaluation asks the clock again.
ShrDateTime now(const GfEvalContext& context)
{
    const std::optional<ShrDateTime>& print_start = context.instance.data->print_datetime;
    return print_start ? *print_start : SHR_DATETIME_NOW();
}

ShrDateTime parse(const GfExpr& node, const GfEvalContext& context, DateTimeKind kind)
{
    const GfText text = gf_eval_string(node.operands[0], context);
    ShrDateTime value = gf_null_datetime;
    // A failed parse returns the null record and not `value`, so nothing the parser may have left
    // there gets out.
    if (!text || SHR_DATETIME_PARSE(value, *text, kind) != DateTimeError::none)
        return gf_null_datetime;
    return value;
}

// There is no separate null test: a null part is refused only when its saturated number falls
// outside the ranges below.
ShrDateTime date_of_parts(const GfExpr& node, const GfEvalContext& context)
{
    const int32_t year = gf_saturate(gf_eval_number(node.operands[0], context));
    const int32_t month = gf_saturate(gf_eval_number(node.operands[1], context));
    const int32_t day = gf_saturate(gf_eval_number(node.operands[2], context));
    if (year < 1 || year > last_year || month < 1 || month > months_per_year)
        return gf_null_datetime;
    // Needs a month already known to be 1 to 12. For 2023, 2, 29 the month has 28 days and the
    // result is null; 2024, 2, 29 is accepted.
    if (day < 1 || day > days_in_month(year, month))
        return gf_null_datetime;
    return gf_date_part(SHR_DATETIME_MAKE(year, month, day));
}

ShrDateTime datetime_of_parts(const GfExpr& node, const GfEvalContext& context)
{
    const ShrDateTime date = gf_eval_datetime(node.operands[0], context);
    // With one operand the time comes from a default record, the same one from which relative_time
    // counts its seconds. A second operand without a time makes the whole result null.
    const ShrDateTime time = node.operands.size() > 1 ? gf_eval_datetime(node.operands[1], context) : ShrDateTime{};
    if (!date.has_date() || !time.has_time())
        return gf_null_datetime;
    // Only the date half of the first operand is used; a time it may carry is dropped.
    return SHR_DATETIME_MAKE(
        date.year(), date.month(), date.day, time.hour, time.minute, time.second, time.microsecond);
}

ShrDateTime relative_date(const GfExpr& node, const GfEvalContext& context)
{
    const ShrDateTime date = gf_eval_datetime(node.operands[0], context);
    const double days = gf_eval_number(node.operands[1], context);
    if (!date.has_date() || days == gf_null_number)
        return gf_null_datetime;
    // The limits are distances from `date`, so the shift is checked as a double before it is
    // narrowed or added. From 31 December 32000 `too_late` is 1: a shift of 0 passes and a shift
    // of 1 is null. From 2 January of year 1 `earliest` is -1, which still passes.
    const int32_t earliest = SHR_DATE_DIFF_DAYS(SHR_DATETIME_MAKE(1, 1, 1), date);
    const int32_t too_late = SHR_DATE_DIFF_DAYS(SHR_DATETIME_MAKE(last_year + 1, 1, 1), date);
    if (days < earliest || days >= too_late)
        return gf_null_datetime;
    return gf_date_part(SHR_DATE_ADD_DAYS(date, gf_saturate(days)));
}

// A time never wraps into another day.
ShrDateTime relative_time(const GfExpr& node, const GfEvalContext& context)
{
    const ShrDateTime time = gf_eval_datetime(node.operands[0], context);
    const double shift = gf_eval_number(node.operands[1], context);
    if (!time.has_time() || shift == gf_null_number)
        return gf_null_datetime;
    // Summed in 64 bits, because a saturated shift can be near the int32_t limit and the sum would
    // overflow. 23:59:30 is 86370 seconds: adding 29 gives 23:59:59, adding 30 reaches 86400 and
    // is null.
    const int64_t seconds = int64_t{SHR_TIME_DIFF_SECONDS(time, ShrDateTime{})} + gf_saturate(shift);
    if (seconds < 0 || seconds >= seconds_per_day)
        return gf_null_datetime;
    // Starting from the null record leaves the date half missing, which is what marks the result
    // as a time. For 3785 seconds the divisions give hour 1, minute 3 and second 5.
    ShrDateTime result = gf_null_datetime;
    result.hour = static_cast<uint8_t>(seconds / seconds_per_hour);
    result.minute = static_cast<uint8_t>(seconds % seconds_per_hour / seconds_per_minute);
    result.second = static_cast<uint8_t>(seconds % seconds_per_minute);
    return result;
}

} // namespace

ShrDateTime gf_eval_datetime(const GfExpr& node, const GfEvalContext& context)
{
    switch (node.opcode) {
    case DateColumn:
    case TimeColumn:
    case DateTimeColumn:
        return gf_item_datetime(gf_column_item(node, context));
    case DateLiteral:
        return gf_date_part(node.datetime);
    case TimeLiteral:
        return gf_time_part(node.datetime);
    case DateTimeLiteral:
        return node.datetime;
    case AggregateResult:
        return gf_item_datetime(gf_aggregate_result(node, context));
    case Today:
        // Today keeps the time of day of that moment; Now keeps nothing but the time.
        return now(context);
    case Now:
        return gf_time_part(now(context));
    case DateOfString:
        return parse(node, context, DateTimeKind::date);
    case DateTimeOfString:
        return parse(node, context, DateTimeKind::datetime);
    case TimeOfString:
        return parse(node, context, DateTimeKind::time);
    case DateOfDate:
        return gf_date_part(gf_eval_datetime(node.operands[0], context));
    case TimeOfDate:
        return gf_time_part(gf_eval_datetime(node.operands[0], context));
    case DateOfParts:
        return date_of_parts(node, context);
    case DateTimeOfParts:
        return datetime_of_parts(node, context);
    case RelativeDate:
        return relative_date(node, context);
    case RelativeTime:
        return relative_time(node, context);
    case IfDate:
    case IfTime:
        // Only the chosen branch is evaluated, so a script function in the other one does not run
        // from here.
        return gf_eval_datetime(gf_chosen_branch(node, context), context);
    case CallDate:
        return gf_item_datetime(gf_call_user_function(node, context));
    case CallTime:
        return gf_time_part(gf_item_datetime(gf_call_user_function(node, context)));
    default:
        // An aggregate that comes without a stored result is answered by
        // gf_unregistered_aggregate. Any other opcode that is not a date or time ends as null.
        return gf_node_class(node) == GfOpClass::Aggregate ? gf_item_datetime(gf_unregistered_aggregate(node, context))
                                                           : gf_null_datetime;
    }
}

} // namespace kv
