// Places that can be assigned, and the rules of assignment.
#pragma once

#include "objmgr/value.h"

namespace kv {

struct ObContext;

// A variable, a field, or an element of either. It is a path rather than an address, so it stays
// right when an array grows and is found out when the owner has been destroyed.
struct OtLvalueDesc {
    OtValue* variable = nullptr; // null for a field
    ObInstanceRef owner;
    std::int32_t element = not_found; // from 0
    std::uint16_t field = 0;
    bool grown = false; // an unbounded array had to grow to reach it: it may be assigned but not read

    static OtLvalueDesc of_variable(OtValue& variable) { return {&variable, no_instance}; }
    static OtLvalueDesc of_field(ObInstanceRef owner, int field)
    {
        return {nullptr, owner, not_found, static_cast<std::uint16_t>(field)};
    }
};

// Where the place is now; null when its owner has been destroyed. The address holds until a script runs.
OtValue* ot_resolve_lvalue(ObContext& context, const OtLvalueDesc& place);

enum class OtClassCheck : std::uint8_t { Off, On };

// Assigns with a script's conversions; the target keeps its type, decimal places, blob length and array
// shape. With the check on, an object of the wrong class raises R0023, and the answer is the error's.
bool OT_SET_LVALUE(ObContext& context, OtValue& target, OtValue source, OtClassCheck check = OtClassCheck::Off);

// Assigns to a place and tells the window layer when that changed an attribute. False when the script
// must stop.
bool ot_assign_and_notify(
    ObContext& context, const OtLvalueDesc& place, OtValue source, OtClassCheck check = OtClassCheck::Off);

// Tells the window layer of the place's new value, if the place is an attribute and the value is not null.
void ot_notify_field_update(ObContext& context, const OtLvalueDesc& place);

} // namespace kv
