// Comparisons: six relations over the scalar types, and equality of objects, structures and arrays.
//
// A comparison with null is null. Strings compare byte by byte, times by whole seconds, objects by
// identity and structures field by field.
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/basic_types.h"
#include "objmgr/objects.h"

#include <functional>

namespace kv {
namespace {

// Null is kept apart from False up to the handlers: `evaluate` stores it as a null boolean, while
// `branch` lets it count as not holding.
enum class Truth : std::uint8_t { False, True, Null };

Truth truth_of(bool condition)
{
    return condition ? Truth::True : Truth::False;
}

// Each kind of operand gives two things that compare as the values do.
template <typename T>
struct Numbers {
    static std::pair<T, T> keys(const OtValue& a, const OtValue& b) { return {a.get<T>(), b.get<T>()}; }
};

// The sign of the byte comparison is set against 0, so one relation template serves here too: "ab"
// against "b" gives a negative first key, and less-than holds because that is below 0.
struct Bytes {
    static std::pair<int, int> keys(const OtValue& a, const OtValue& b) { return {a.text().compare(b.text()), 0}; }
};

struct Dates {
    static std::pair<int, int> keys(const OtValue& a, const OtValue& b)
    {
        return {SHR_DATE_DIFF_DAYS(a.as_datetime(), b.as_datetime()), 0};
    }
};

struct Times {
    static std::pair<int, int> keys(const OtValue& a, const OtValue& b)
    {
        return {SHR_TIME_DIFF_SECONDS(a.as_datetime(), b.as_datetime()), 0};
    }
};

struct DateTimes {
    static std::pair<int, int> keys(const OtValue& a, const OtValue& b)
    {
        // The time is looked at only when the days agree. Values a day apart give {1, 0} or {-1,
        // 0}, whatever their times say.
        const auto days = Dates::keys(a, b);
        return days.first != 0 ? days : Times::keys(a, b);
    }
};

// `Kind` decides how the operands are read and `Relation` what is asked of the two keys. Neither
// the type nor the null flag is tested here, so callers must have settled both.
template <typename Kind, typename Relation = std::equal_to<>>
bool related(const OtValue& a, const OtValue& b)
{
    const auto [left, right] = Kind::keys(a, b);
    return Relation{}(left, right);
}

// Null flags are not looked at.
bool simple_values_equal(const OtValue& a, const OtValue& b)
{
    // The type of `a` alone picks the reading, so `b` must hold the same type. Signed and unsigned
    // 32-bit values can share a case because equality asks only whether the bits agree.
    switch (a.type) {
    case type_long:
    case type_ulong:
        return related<Numbers<std::int32_t>>(a, b);
    case type_real:
        return related<Numbers<float>>(a, b);
    case type_double:
        return related<Numbers<double>>(a, b);
    case type_decimal:
        return related<Numbers<Decimal>>(a, b);
    case type_string:
    case type_blob:
        return related<Bytes>(a, b);
    case type_date:
        return related<Dates>(a, b);
    case type_time:
        return related<Times>(a, b);
    case type_datetime:
        return related<DateTimes>(a, b);
    default:
        return related<Numbers<std::int16_t>>(a, b);
    }
}

// Declared ahead because the calls form a ring: `structures_equal` needs both of these, and both
// come back to it through `contents_equal` when a value is itself a structure.
Truth arrays_equal(ObContext& context, const OtValue& a, const OtValue& b);
Truth values_equal(ObContext& context, const OtValue& a, const OtValue& b);

// A structure that nobody has touched has no instance yet, and compares as a new one does.
const ObInstance* structure_of(ObContext& context, const OtValue& value, OtValue& stand_in)
{
    if (const ObInstance* instance = value.structure())
        return instance;
    // The instance is made on a copy, so comparing leaves the operand as untouched as it was. The
    // caller owns `stand_in` and must keep it while it uses the instance.
    stand_in = value;
    return ot_init_value_data(context, stand_in);
}

// The first field that does not compare as True settles the answer, so the order of fields
// matters: {1, null} against {2, null} is False, but {null, 1} against {null, 2} is Null.
Truth structures_equal(ObContext& context, const OtValue& a, const OtValue& b)
{
    OtValue new_left;
    OtValue new_right;
    const ObInstance* left = structure_of(context, a, new_left);
    const ObInstance* right = structure_of(context, b, new_right);
    // Without an instance on either side, or with differing field counts, the answer is a plain
    // False, not Null. The count test also keeps the loop from indexing past the end of the right
    // side.
    if (!left || !right || left->fields.size() != right->fields.size())
        return Truth::False;
    for (std::size_t field = 0; field < left->fields.size(); ++field) {
        const OtValue& mine = left->fields[field];
        const OtValue& theirs = right->fields[field];
        const Truth truth = mine.is_array() ? arrays_equal(context, mine, theirs) : values_equal(context, mine, theirs);
        if (truth != Truth::True)
            return truth;
    }
    return Truth::True;
}

// Leaves the null flags of `a` and `b` to the caller, though null fields inside a structure still
// give Null. Objects are equal when both references lead to the same instance, so two references
// that lead to none are equal as well.
Truth contents_equal(ObContext& context, const OtValue& a, const OtValue& b)
{
    if (a.is_structure())
        return structures_equal(context, a, b);
    if (a.is_object())
        return truth_of(
            ob_get_instance_slot(context, a.instance_ref()) == ob_get_instance_slot(context, b.instance_ref()));
    return truth_of(simple_values_equal(a, b));
}

Truth values_equal(ObContext& context, const OtValue& a, const OtValue& b)
{
    return a.is_null() || b.is_null() ? Truth::Null : contents_equal(context, a, b);
}

// Elements go straight to `contents_equal`, so their own null flags play no part, unlike those of
// fields in a structure. Of the shape only the number of values counts, and two empty arrays are
// equal.
Truth arrays_equal(ObContext& context, const OtValue& a, const OtValue& b)
{
    const std::span<OtValue> left = OT_GET_ARRAY_VALUES(a);
    const std::span<OtValue> right = OT_GET_ARRAY_VALUES(b);
    if (left.size() != right.size())
        return Truth::False;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (const Truth truth = contents_equal(context, left[index], right[index]); truth != Truth::True)
            return truth;
    }
    return Truth::True;
}

using Test = Truth (*)(ObContext&, const OtValue&, const OtValue&);

template <typename Kind, typename Relation>
Truth scalar_test(ObContext&, const OtValue& a, const OtValue& b)
{
    return a.is_null() || b.is_null() ? Truth::Null : truth_of(related<Kind, Relation>(a, b));
}

// Swaps True and False but keeps Null, so "not equal" on a null operand is as unknown as "equal"
// is.
template <Test test>
Truth negated(ObContext& context, const OtValue& a, const OtValue& b)
{
    const Truth truth = test(context, a, b);
    return truth == Truth::Null ? truth : truth_of(truth == Truth::False);
}

template <Test test>
const RtStep* evaluate(ObRoutineFrame& frame, const RtStep& step)
{
    const Truth truth = test(frame.context, frame.read(step.left), frame.read(step.right));
    frame.result_of(step).become(type_boolean, std::int16_t{truth == Truth::True}, truth == Truth::Null);
    return step.next();
}

// Null does not hold, for a negated test either. With a null operand neither = nor <> holds, so
// one cannot stand in for the other by turning the jump round.
template <Test test>
const RtStep* branch(ObRoutineFrame& frame, const RtStep& step)
{
    const bool holds = test(frame.context, frame.read(step.left), frame.read(step.right)) == Truth::True;
    return rt_jump_if(step, holds);
}

// For tests that are not scalar. The handlers against a constant are left at their defaults.
template <Test test>
constexpr RtComparison handlers_of{evaluate<test>, branch<test>};

// A constant that is not null is known at decoding, so only the variable's null flag is left to test.
template <typename Kind, typename Relation>
bool holds_against_constant(const ObRoutineFrame& frame, const RtStep& step)
{
    // Reads the cell and the constant directly, without looking at the operand kinds: the left
    // operand must be a cell's value and the right one a constant.
    const OtValue& variable = frame.cells[step.left.cell].value;
    return !variable.is_null() && related<Kind, Relation>(variable, *step.right.constant);
}

template <typename Kind, typename Relation>
const RtStep* branch_on_constant(ObRoutineFrame& frame, const RtStep& step)
{
    return rt_jump_if(step, holds_against_constant<Kind, Relation>(frame, step));
}

// `if n < 2 then return n`: when the branch goes on, the step after it returns, and that is done here. What
// it returns is a local or a constant that holds a number, which the caller's cell, when it holds nothing
// outside itself, takes without a move.
template <typename Kind, typename Relation>
const RtStep* branch_on_constant_or_return(ObRoutineFrame& frame, const RtStep& step)
{
    // `words[0]` is the outcome that jumps. For `n < 2` with 0 there, n = 5 does not hold and
    // jumps past the return, while n = 1 holds and goes on to it.
    if (holds_against_constant<Kind, Relation>(frame, step) == (step.words[0] != 0))
        return step.jump;
    const RtStep& returning = *step.next();
    // The returning step does not get its own turn, so its cost is added here, ahead of both ways
    // out.
    frame.run.instr_count += returning.cost;
    OtValue& result = frame.result.value;
    // A plain copy suits only a cell with nothing to release, so the ordinary return handler takes
    // over otherwise.
    if (result.held_data()) [[unlikely]]
        return rt_op_return_value(frame, returning);
    rt_copy_scalar(result, frame.read(returning.left));
    return nullptr;
}

// The order is that of the members of `RtComparison`: store the result, branch, branch against a
// constant, and the same with a return joined on.
template <typename Kind, typename Relation>
constexpr RtComparison scalar{evaluate<scalar_test<Kind, Relation>>, branch<scalar_test<Kind, Relation>>,
    branch_on_constant<Kind, Relation>, branch_on_constant_or_return<Kind, Relation>};

// The tables are in op-code order.
template <typename R>
constexpr RtComparison orderings[] = {scalar<Numbers<std::int16_t>, R>, scalar<Numbers<std::uint16_t>, R>,
    scalar<Numbers<std::int32_t>, R>, scalar<Numbers<std::uint32_t>, R>, scalar<Numbers<Decimal>, R>,
    scalar<Numbers<float>, R>, scalar<Numbers<double>, R>, scalar<Bytes, R>, scalar<Times, R>, scalar<Dates, R>,
    scalar<DateTimes, R>, scalar<Numbers<std::int16_t>, R>};

// The two tables part after the first eight entries: index 8 is a 16-bit number here but a time in
// `orderings`. `instances` is the test for objects and structures, which have no ordering.
template <typename R, Test instances>
constexpr RtComparison equalities[] = {scalar<Numbers<std::int16_t>, R>, scalar<Numbers<std::uint16_t>, R>,
    scalar<Numbers<std::int32_t>, R>, scalar<Numbers<std::uint32_t>, R>, scalar<Numbers<Decimal>, R>,
    scalar<Numbers<float>, R>, scalar<Numbers<double>, R>, scalar<Bytes, R>, scalar<Numbers<std::int16_t>, R>,
    scalar<Bytes, R>, scalar<Times, R>, scalar<Dates, R>, scalar<DateTimes, R>, scalar<Numbers<std::int16_t>, R>,
    handlers_of<instances>, scalar<Numbers<std::int16_t>, R>};

} // namespace

// Takes comparison op-codes only, since nothing bounds the table index. The array op-codes are
// picked out first because the tables have no entries for them.
RtComparison rt_comparison_handlers(RtOpcode opcode)
{
    if (opcode == SM_EQ_ARRAY)
        return handlers_of<arrays_equal>;
    if (opcode == SM_NE_ARRAY)
        return handlers_of<negated<arrays_equal>>;
    // The ranges are tried from the highest base down, so the first base that is not above the
    // op-code is its own. SM_LT_INT + 2 fails the tests for LE and GE, then takes entry 2 of the
    // less-than table, the signed 32-bit one.
    if (opcode >= SM_LE_INT)
        return orderings<std::less_equal<>>[opcode - SM_LE_INT];
    if (opcode >= SM_GE_INT)
        return orderings<std::greater_equal<>>[opcode - SM_GE_INT];
    if (opcode >= SM_LT_INT)
        return orderings<std::less<>>[opcode - SM_LT_INT];
    if (opcode >= SM_GT_INT)
        return orderings<std::greater<>>[opcode - SM_GT_INT];
    if (opcode >= SM_NE_INT)
        return equalities<std::not_equal_to<>, negated<values_equal>>[opcode - SM_NE_INT];
    return equalities<std::equal_to<>, values_equal>[opcode - SM_EQ_INT];
}

} // namespace kv
