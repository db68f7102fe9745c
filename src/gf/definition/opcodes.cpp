// The table behind gf_op_info.
#include "gf/definition/opcodes.h"

#include <array>
#include <initializer_list>

namespace kv {

namespace {

using OpTable = std::array<GfOpInfo, 256>;
using Ops = std::initializer_list<GfOp>;
using Type = GfExprType;

// A later entry silently replaces an earlier one for the same op-code, so an op-code belongs in
// one list only.
constexpr void enter(OpTable& table, GfOpInfo info, Ops opcodes)
{
    for (GfOp opcode : opcodes)
        table[static_cast<std::size_t>(opcode)] = info;
}

// Optional operands are counted on top of the required ones: function(Type::String, 1, 1) accepts
// one or two operands. The cast is needed because the sum is an int, which braces would refuse to
// narrow.
constexpr GfOpInfo function(Type type, uint8_t operands, uint8_t optional_operands = 0)
{
    return {GfOpClass::Function, type, operands, static_cast<uint8_t>(operands + optional_operands)};
}

constexpr void enter_functions(OpTable& table)
{
    using enum GfOp;
    // Relies on the comparisons filling 0 to 23 without a gap. Another op-code numbered within
    // that range would become a Boolean function of two operands.
    for (GfOp opcode = NumberLess; opcode <= DateGreaterEqual; opcode = opcode + 1)
        enter(table, function(Type::Boolean, 2), {opcode});
    enter(table, function(Type::Boolean, 1),
        {Not, IsNumber, IsTime, IsNullNumber, IsNullString, IsNullDate, IsDate, IsDateTime, IsSelected});
    enter(table, function(Type::Boolean, 2), {And, Or, Match});

    enter(table, function(Type::Number, 0), {GetRow, Page, PageCount, RowCount});
    enter(table, function(Type::Number, 1),
        {Negate, Asc, Len, Ceiling, Cos, Exp, Fact, Int, Log, LogTen, Pi, Rand, Sign, Sin, Sqrt, Tan, Day, DayNumber,
            Month, Year, Hour, Minute, Second, Abs, Number, Long, Real, Integer});
    enter(table, function(Type::Number, 2),
        {Multiply, Add, Subtract, Divide, Power, Pos, Mod, Round, Truncate, DaysAfter, SecondsAfter});
    enter(table, function(Type::Number, 3), {IfNumber});
    enter(table, function(Type::Number, 4), {ProfileInt});

    enter(table, function(Type::String, 0), {GetText});
    enter(table, function(Type::String, 1),
        {Char, Lower, LeftTrim, RightTrim, Space, Trim, Upper, DayName, Describe, WordCap, LookUpDisplay});
    // The second operand may be left out, so these have a minimum of 1 and a maximum of 2.
    enter(table, function(Type::String, 1, 1), {StringOfNumber, StringOfDate, StringOfTime, StringOfString});
    enter(table, function(Type::String, 2), {Concatenate, Fill, Left, Right});
    enter(table, function(Type::String, 2, 1), {Mid});
    enter(table, function(Type::String, 3), {IfString});
    enter(table, function(Type::String, 4), {Replace, ProfileString});

    enter(table, function(Type::Date, 0), {Today});
    enter(table, function(Type::Date, 1), {DateOfString, DateOfDate, DateTimeOfString});
    // Accepts one or two operands, and yields Date because that type covers datetimes too.
    enter(table, function(Type::Date, 1, 1), {DateTimeOfParts});
    enter(table, function(Type::Date, 2), {RelativeDate});
    enter(table, function(Type::Date, 3), {DateOfParts, IfDate});

    enter(table, function(Type::Time, 0), {Now});
    enter(table, function(Type::Time, 1), {TimeOfString, TimeOfDate});
    enter(table, function(Type::Time, 2), {RelativeTime});
    enter(table, function(Type::Time, 3), {IfTime});

    enter(table, function(Type::Bitmap, 1), {Bitmap});
    enter(table, function(Type::None, 3), {IfBitmap});
}

// Starts with all 256 entries Invalid and fills in the known op-codes. Numbers that no list names,
// such as 52 or the roots 34 to 43, stay Invalid with type None, so a new GfOp member needs an
// entry here as well.
constexpr OpTable make_table()
{
    using enum GfOp;
    using Class = GfOpClass;
    OpTable table{};
    enter_functions(table);

    // Columns and literals are leaves, so both operand counts stay at their default of 0.
    enter(table, {Class::Column, Type::Number}, {NumberColumn});
    enter(table, {Class::Column, Type::String}, {StringColumn});
    enter(table, {Class::Column, Type::Date}, {DateColumn, DateTimeColumn});
    enter(table, {Class::Column, Type::Time}, {TimeColumn});

    enter(table, {Class::Literal, Type::Number}, {NumberLiteral});
    enter(table, {Class::Literal, Type::String}, {StringLiteral});
    enter(table, {Class::Literal, Type::Date}, {DateLiteral, DateTimeLiteral});
    enter(table, {Class::Literal, Type::Time}, {TimeLiteral});

    // Every aggregate takes exactly one operand. The type is that of the result, which is why
    // CountString, CountDate and CountTime stand among the numbers.
    enter(table, {Class::Aggregate, Type::Number, 1, 1},
        {Sum, Avg, CountNumber, CountString, CountDate, CountTime, CumulativeSum, FirstNumber, LastNumber, MaxNumber,
            MinNumber, StDev, StDevP, Var, VarP});
    enter(table, {Class::Aggregate, Type::String, 1, 1}, {FirstString, LastString, MaxString, MinString});
    enter(table, {Class::Aggregate, Type::Date, 1, 1}, {FirstDate, LastDate, MaxDate, MinDate});
    enter(table, {Class::Aggregate, Type::Time, 1, 1}, {FirstTime, LastTime, MaxTime, MinTime});
    // The op-code alone does not tell the type of the result it refers to, hence None.
    enter(table, {Class::Reference, Type::None}, {AggregateResult, CumulativeResult});

    enter(table, {Class::Call, Type::String}, {CallString});
    enter(table, {Class::Call, Type::Date}, {CallDate});
    enter(table, {Class::Call, Type::Number}, {CallNumber});
    enter(table, {Class::Call, Type::Boolean}, {CallBoolean});
    enter(table, {Class::Call, Type::Time}, {CallTime});

    // Sum, average and count exist only as numbers, while minimum and maximum have one op-code for
    // each of the four types.
    enter(table, {Class::Crosstab, Type::Number}, {CrosstabSum, CrosstabAvg, CrosstabCount, CrosstabMin, CrosstabMax});
    enter(table, {Class::Crosstab, Type::String}, {CrosstabMinString, CrosstabMaxString});
    enter(table, {Class::Crosstab, Type::Date}, {CrosstabMinDate, CrosstabMaxDate});
    enter(table, {Class::Crosstab, Type::Time}, {CrosstabMinTime, CrosstabMaxTime});
    return table;
}

// Being constexpr, the table is built at compile time and is ready for initializers of static
// objects in other files.
constexpr OpTable op_table = make_table();

} // namespace

// No bounds check is needed: GfOp is stored in a uint8_t, so the index is at most 255 and the
// table has 256 entries. The reference stays valid for the whole run.
const GfOpInfo& gf_op_info(GfOp opcode)
{
    return op_table[static_cast<std::size_t>(opcode)];
}

} // namespace kv
