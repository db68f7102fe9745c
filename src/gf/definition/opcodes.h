// The op-codes of Gridform expression nodes and what is known of each without looking at a tree.
// The numbers are stored in compiled images, and typed families rely on their order.
#pragma once

#include <cstdint>

namespace kv {

// clang-format off
enum class GfOp : uint8_t {
    // Comparisons: six operators for each of four operand types.
    NumberLess = 0, NumberLessEqual, NumberNotEqual, NumberEqual, NumberGreater, NumberGreaterEqual,
    StringLess = 6, StringLessEqual, StringNotEqual, StringEqual, StringGreater, StringGreaterEqual,
    TimeLess = 12, TimeLessEqual, TimeNotEqual, TimeEqual, TimeGreater, TimeGreaterEqual,
    DateLess = 18, DateLessEqual, DateNotEqual, DateEqual, DateGreater, DateGreaterEqual,

    NumberColumn = 24, StringColumn, DateColumn, TimeColumn, DateTimeColumn,
    NumberLiteral = 29, StringLiteral, DateLiteral, TimeLiteral, DateTimeLiteral,

    // 34 to 43 and 182 are the roots, GfAttrKind.
    And = 44, Or, Not, Negate, Multiply, Add, Subtract, Divide,

    // Aggregates. The typed families run number, string, date, time.
    Sum = 53, Avg, CountNumber, CountString, CountDate, CountTime, CumulativeSum,
    FirstNumber = 71, FirstString, FirstDate, FirstTime, LastNumber, LastString, LastDate, LastTime,
    MaxNumber = 83, MaxString, MaxDate, MaxTime, MinNumber, MinString, MinDate, MinTime,
    AggregateResult = 91,

    Asc = 92, Char, Concatenate, Fill, Left, Len, Lower, LeftTrim, Mid, Pos, Replace, Right, RightTrim, Space, Trim,
    Upper,
    Ceiling = 108, Cos, Exp, Fact, Int, Log, LogTen, Mod, Pi, Rand, Round, Sign, Sin, Sqrt, Tan, Truncate,
    Day = 124, DayNumber, DaysAfter, DayName, Month, RelativeDate, Today, Year,
    Hour = 132, Minute, Now, RelativeTime, Second, SecondsAfter,
    Abs = 138, StringOfNumber, StringOfDate, StringOfTime, Number, IfNumber, IfString, IfBitmap, Match, GetText, GetRow,
    IsNumber = 149, IsTime, IsNullNumber, IsNullString, IsNullDate, IsDate, IsDateTime, IsSelected,
    ProfileString = 157, ProfileInt, Power, DateOfString, DateTimeOfString, TimeOfString, Long, Real, Integer, Bitmap,
    Page = 168, PageCount, CumulativeResult, StDev, StDevP, Var, VarP,
    DateOfDate = 176, DateOfParts, TimeOfDate, DateTimeOfParts, StringOfString, Describe,
    CallString = 183, CallDate, CallNumber, CallBoolean, CallTime,
    WordCap = 188, LookUpDisplay, RowCount,
    CrosstabSum = 191, CrosstabAvg, CrosstabCount, CrosstabMin, CrosstabMinString, CrosstabMinDate, CrosstabMinTime,
    CrosstabMax = 198, CrosstabMaxString, CrosstabMaxDate, CrosstabMaxTime,
    IfDate = 202, IfTime,
};
// clang-format on

// The type of the value a node produces. Date covers dates and datetimes.
enum class GfExprType : uint8_t { String = 0, Number = 1, Boolean = 3, Time = 5, Date = 6, Bitmap = 7, None = 8 };

// Which fields of GfExpr an op-code uses.
enum class GfOpClass : uint8_t {
    Invalid,  // no tree holds this number
    Function, // operands only; the operators too
    Column,
    Literal,
    Aggregate,
    Reference, // to a registered aggregate
    Call,      // of a script function
    Crosstab,
};

struct GfOpInfo {
    GfOpClass op_class = GfOpClass::Invalid;
    GfExprType type = GfExprType::None;
    uint8_t min_operands = 0;
    uint8_t max_operands = 0; // a call has any number
};

const GfOpInfo& gf_op_info(GfOp opcode);

// The member of a family that lies `distance` after its first.
constexpr GfOp operator+(GfOp first, int distance)
{
    return static_cast<GfOp>(static_cast<int>(first) + distance);
}

} // namespace kv
