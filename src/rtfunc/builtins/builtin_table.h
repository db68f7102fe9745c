// The routines of the built-in functions, listed family by family.
//
// A routine reads its arguments from the call and answers the result. The compiler has already
// matched the call against a prototype of typedefs/typdef.scr, but converts nothing. By default a
// null argument makes the result null and the routine is not called at all.
#pragma once

#include "interp/arg_list.h"
#include "typedefs/builtins.h"

#include <span>

namespace kv {

enum class NullArguments : std::uint8_t { GiveNull, ReachRoutine };

struct BuiltinEntry {
    Builtin number;
    OtValue (*routine)(OtArgList& args);
    NullArguments nulls = NullArguments::GiveNull;
};

using BuiltinFamily = std::span<const BuiltinEntry>;

BuiltinFamily conversion_builtins();
BuiltinFamily string_builtins();
BuiltinFamily math_builtins();
BuiltinFamily date_builtins();
BuiltinFamily value_builtins();
BuiltinFamily file_builtins();
BuiltinFamily profile_builtins();
BuiltinFamily library_builtins();
BuiltinFamily dynamic_sql_builtins();
BuiltinFamily system_builtins();
BuiltinFamily event_builtins();
BuiltinFamily window_builtins();
BuiltinFamily menu_builtins();
BuiltinFamily gridform_row_builtins();
BuiltinFamily gridform_data_builtins();
BuiltinFamily gridform_definition_builtins();
BuiltinFamily graph_builtins();
BuiltinFamily print_builtins();
BuiltinFamily user_object_builtins();
BuiltinFamily control_builtins();
BuiltinFamily list_builtins();
BuiltinFamily placement_builtins();
BuiltinFamily edit_builtins();
BuiltinFamily dde_client_builtins();
BuiltinFamily dde_server_builtins();
BuiltinFamily mail_builtins();

// Runs the routine of a built-in and sets the call's result.
void FN_SYSFUNCCALL(int number, OtArgList& args);

bool fn_has_routine(int number);

// What most built-ins answer.
inline constexpr std::int16_t builtin_success = 1;
inline constexpr std::int16_t builtin_failure = -1;

inline OtValue success_if(bool succeeded)
{
    return OtValue::of_int(succeeded ? builtin_success : builtin_failure);
}

inline OtValue int_result(std::int64_t number)
{
    return OtValue::of_int(static_cast<std::int16_t>(number));
}

inline OtValue long_result(std::int64_t number)
{
    return OtValue::of_long(static_cast<std::int32_t>(number));
}

// An optional argument: an integer or an enumerated value.
inline std::int16_t int_argument_or(const OtArgList& args, int index, std::int16_t fallback)
{
    return index < args.count() ? args.int_value(index) : fallback;
}

// An argument of a system enumeration; its value 0 when the call has too few.
template <typename Enumeration>
Enumeration option_argument(const OtArgList& args, int index)
{
    return static_cast<Enumeration>(args.int_value(index));
}

// True for a string, a char or an array of chars.
inline bool is_text_argument(const OtArgList& args, int index)
{
    return args.type(index) == type_string || args.type(index) == type_char;
}

} // namespace kv
