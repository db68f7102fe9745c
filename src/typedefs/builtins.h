// The names, numbers and return types of the built-in functions. Their routines lie above, in
// rtfunc/, and are reached through FN_SYSFUNCCALL.
#pragma once

#include "typedefs/ids.h"

#include <string_view>

namespace kv {

enum class Builtin : std::int16_t {
#define KV_BUILTIN(number, name) name = number,
#include "typedefs/builtin_list.inc"
#undef KV_BUILTIN
};

int FN_SYSFUNCCOUNT();

// Empty for a number or position out of range.
std::string_view FN_SYSFUNCNAME(int number);
std::string_view FN_SYSFUNCNAMESORTED(int position);

// The number of the built-in of that name, in any case; not_found when there is none.
int FN_SYSFUNCSRCH(std::string_view name);

// The type that the built-in's prototypes declare; no_type for a number out of range.
ObTypeWord FN_SYSFUNCTYPE(int number);

} // namespace kv
