// How many characters the widest value of a declared column type takes when it is shown, which sizes the cells
// made for the column: a number shows every digit its type holds with its sign and point, a text every character.
#pragma once

#include "dbi/value.h"

#include <cstdint>

namespace kv {

// The characters of the widest value of a column of `type`, declared with `width` (a text's length, a decimal's
// precision) and `scale`; 0 for a type whose widest value has no fixed length.
std::int32_t dbi_widest_value_characters(DbiType type, std::int32_t width, std::int32_t scale);

} // namespace kv
