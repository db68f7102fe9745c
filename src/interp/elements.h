// The usual element of an array, found by the step that reads or stores it.
//
// The usual element is one that exists already, of an unbounded or fixed array of one dimension counted
// from 1, named by a long or an integer that is not null. Finding it costs a few loads and tests and no call;
// any other element, and every error, is left to the general way, which builds the position.
#pragma once

#include "interp/frame.h"
#include "objmgr/array.h"

#include <span>

namespace kv {

// Null for any element other than the usual one.
[[gnu::always_inline]] inline OtValue* rt_existing_element(const OtValue& variable, const OtValue& subscript)
{
    if (subscript.is_null())
        return nullptr;
    std::int32_t number = 0;
    if (subscript.type == type_long)
        number = subscript.as_long();
    else if (subscript.type == type_int)
        number = subscript.as_int();
    else
        return nullptr;
    ObArrayDesc* array = ob_array_of(variable);
    if (!array || array->def().kind == ObArrayKind::Bounded)
        return nullptr;
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(number - 1));
    // The elements made are the array's own, which it lends out as constant. Measured in bytes, the test
    // needs no division, and an element within them is never null.
    const std::span<const OtValue> made = array->made_items();
    if (index * sizeof(OtValue) >= made.size_bytes())
        return nullptr;
    OtValue* const element = const_cast<OtValue*>(made.data()) + index;
    __builtin_assume(element != nullptr);
    return element;
}

// The same for the array in local cell `array_cell`, with the subscript in cell `subscript_cell`.
[[gnu::always_inline]] inline OtValue* rt_existing_element(
    const ObRoutineFrame& frame, std::uint32_t array_cell, std::uint32_t subscript_cell)
{
    return rt_existing_element(frame.cells[array_cell].value, frame.cells[subscript_cell].value);
}

} // namespace kv
