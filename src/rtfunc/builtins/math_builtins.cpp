// The numeric built-ins. Most compute in double precision and answer a double whatever they are given.

#include "interp/errors.h"
#include "objmgr/basic_types.h"
#include "platform/kernel/clock.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {
namespace {

// Computes the numeric built-ins, reading the script's arguments from the call and wrapping the
// result as a script value. The table at the end ties each built-in to a routine, and simple
// functions of one number share a template. A number outside a function's domain raises a run-time
// error, while a factorial that is too large or a rounding that fails answers null. Rand and
// Randomize work on one seed in the run's window context, so a sequence belongs to its run.
constexpr int largest_factorial = 170;

// The parameter's type picks the double overload of functions such as std::cos, and each instance
// is a plain function that fits the table.
template <double (*function)(double)>
OtValue of_one_number(OtArgList& args)
{
    return OtValue::of_double(function(args.double_value(0)));
}

// Works in decimal from start to end, so no binary rounding creeps in. When the cut yields no
// value, the answer is a null decimal.
template <std::optional<Decimal> (*cut)(const Decimal&, int)>
OtValue to_places(OtArgList& args)
{
    const auto result = cut(args.decimal_value(0), args.int_value(1));
    return result ? OtValue::of_decimal(*result) : OtValue::null(type_decimal);
}

// Reports a number outside a function's domain, and answers it unchanged if the script goes on.
OtValue outside_domain(OtArgList& args, double number)
{
    RT_ERROR(args.run(), RtError::NegativeValue);
    return OtValue::of_double(number);
}

OtValue fn_log(OtArgList& args)
{
    const double number = args.double_value(0);
    // Zero is outside the domain here, whereas fn_log_ten answers 0 for it.
    return number <= 0 ? outside_domain(args, number) : OtValue::of_double(std::log(number));
}

OtValue fn_log_ten(OtArgList& args)
{
    const double number = args.double_value(0);
    return number < 0 ? outside_domain(args, number) : OtValue::of_double(number == 0 ? 0 : std::log10(number));
}

OtValue fn_sqrt(OtArgList& args)
{
    const double number = args.double_value(0);
    return number < 0 ? outside_domain(args, number) : OtValue::of_double(std::sqrt(number));
}

OtValue fn_fact(OtArgList& args)
{
    const int count = args.int_value(0);
    // 170! is about 7.26e306 and still fits a double; 171! does not, so it answers null and not
    // infinity.
    if (count > largest_factorial)
        return OtValue::null(type_double);
    long double product = 1;
    // Multiplies downwards, so 5 gives 5 * 4 * 3 * 2 = 120. For 0 and 1 the loop does not run and
    // the product stays 1.
    for (int factor = count; factor > 1; --factor)
        product *= factor;
    return OtValue::of_double(static_cast<double>(product));
}

OtValue fn_sign(OtArgList& args)
{
    const double number = args.double_value(0);
    // Each comparison counts as 0 or 1, so -2.5 gives 0 - 1 = -1 and zero gives 0.
    return int_result((number > 0) - (number < 0));
}

// The two arguments as their common arithmetic type sees them.
struct Operands {
    explicit Operands(const OtArgList& args)
        : type(OT_MATH_TYPE_CONVERT(args.type(0), args.type(1)))
        , first(OT_GET_DOUBLE_VALUE(ot_convert_for_assign(type, args.value(0))))
        , second(OT_GET_DOUBLE_VALUE(ot_convert_for_assign(type, args.value(1))))
    {
    }

    // Must stay the first member: members are initialised in the order of declaration, and the
    // other two are converted with this type.
    ObTypeWord type;
    double first;
    double second;
};

OtValue fn_max(OtArgList& args)
{
    const Operands operands(args);
    return OtValue::of_double(std::max(operands.first, operands.second));
}

OtValue fn_min(OtArgList& args)
{
    const Operands operands(args);
    return OtValue::of_double(std::min(operands.first, operands.second));
}

OtValue fn_mod(OtArgList& args)
{
    const auto [type, dividend, divisor] = Operands(args);
    // A zero divisor answers the dividend. Only types other than real and double report an error
    // as well.
    if (divisor == 0) {
        if (type != type_real && type != type_double)
            RT_ERROR(args.run(), RtError::DivideByZero);
        return OtValue::of_double(dividend);
    }
    // Decimals go back to the original arguments, because a double cannot hold most decimal
    // fractions. In doubles, 1.0 mod 0.1 comes out just under 0.1; in decimal it is 0.
    if (type == type_decimal)
        return OtValue::of_double(
            DEC_TO_DOUBLE(DEC_MOD(args.decimal_value(0), args.decimal_value(1)).value_or(Decimal{})));
    // Exact for every 32-bit integer. Adding zero turns a negative zero into a plain one.
    return OtValue::of_double(std::fmod(dividend, divisor) + 0.0);
}

// A linear congruential generator whose sequence scripts may rely on. It yields 0 to 32767.
int next_random(std::uint32_t& seed)
{
    constexpr std::uint32_t multiplier = 214013;
    constexpr std::uint32_t increment = 2531011;
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. From seed 1 the new
    // seed is 2745024, whose high word is 41, the first number drawn.
    seed = seed * multiplier + increment;
    return HIWORD(seed) & INT16_MAX;
}

OtValue fn_rand(OtArgList& args)
{
    const double limit = std::trunc(args.double_value(0));
    // Written as a negation so that a limit that is not a number ends up here too.
    if (!(limit >= 1))
        return long_result(0);
    // The remainder lies from 0 to limit - 1, and adding one makes it 1 to limit: a limit of 6.9
    // is cut to 6, and a draw of 41 gives 5 + 1 = 6. A draw is at most 32767, so no answer exceeds
    // 32768.
    return long_result(ot_truncate(std::fmod(next_random(fn_context(args.run()).random_seed), limit)) + 1);
}

OtValue fn_randomize(OtArgList& args)
{
    const std::uint16_t seed = args.uint_value(0);
    // A given seed repeats its sequence; zero asks for one taken from the clock.
    fn_context(args.run()).random_seed = seed != 0 ? seed : LOWORD(GetTickCount());
    return success_if(true);
}

// Ceiling adds zero for the same reason as fn_mod, since the ceiling of -0.5 is a negative zero.
// Int rounds down and not towards zero, so -3.2 gives -4.
constexpr BuiltinEntry entries[] = {
    {Builtin::Abs, of_one_number<std::fabs>},
    {Builtin::Ceiling, [](OtArgList& args) { return OtValue::of_double(std::ceil(args.double_value(0)) + 0.0); }},
    {Builtin::Cos, of_one_number<std::cos>},
    {Builtin::Exp, of_one_number<std::exp>},
    {Builtin::Fact, fn_fact},
    {Builtin::Int, [](OtArgList& args) { return int_result(ot_truncate(std::floor(args.double_value(0)))); }},
    {Builtin::IntHigh, [](OtArgList& args) { return int_result(HIWORD(args.long_value(0))); }},
    {Builtin::IntLow, [](OtArgList& args) { return int_result(LOWORD(args.long_value(0))); }},
    {Builtin::Log, fn_log},
    {Builtin::LogTen, fn_log_ten},
    {Builtin::Max, fn_max},
    {Builtin::Min, fn_min},
    {Builtin::Mod, fn_mod},
    {Builtin::Pi, [](OtArgList& args) { return OtValue::of_double(args.double_value(0) * std::numbers::pi); }},
    {Builtin::Rand, fn_rand},
    {Builtin::Randomize, fn_randomize},
    {Builtin::Round, to_places<DEC_ROUND>},
    {Builtin::Sign, fn_sign},
    {Builtin::Sin, of_one_number<std::sin>},
    {Builtin::Sqrt, fn_sqrt},
    {Builtin::Tan, of_one_number<std::tan>},
    {Builtin::Truncate, to_places<DEC_TRUNCATE>},
};

} // namespace

BuiltinFamily math_builtins()
{
    return entries;
}

} // namespace kv
