// Assignment. The target keeps what was declared of it and takes the source's contents, converted.
#include "interp/lvalue.h"

#include "interp/errors.h"
#include "interp/runtime.h"
#include "objmgr/ancestry.h"
#include "objmgr/numbers.h"
#include "objmgr/objects.h"

namespace kv {
namespace {

// Stores script values into variables, fields and array elements. OT_SET_LVALUE picks a path from
// what the target was declared as: array, untyped, null source or scalar; the array path calls it
// again for each item. ot_assign_and_notify resolves a place to an address, assigns there, then
// has ot_notify_field_update resolve the place afresh and tell the window layer. Sources come in
// by value, so the helpers may convert them or move out of them without touching the script's own
// copy.
OtValue* field_of(ObContext& context, const OtLvalueDesc& place)
{
    ObInstance* owner = context.instances.find(place.owner);
    return owner && place.field < owner->fields.size() ? &owner->fields[place.field] : nullptr;
}

void ot_assign_array(ObContext& context, ObArrayDesc& target, OtValue source)
{
    // Anything that is not an array is turned into text first and spread out as characters, which
    // the loop then converts to the element type.
    if (!source.is_array())
        source = ot_string_to_chararray(ot_text_of(source));
    std::vector<OtValue> items = source.array() ? source.array()->take_items() : std::vector<OtValue>();
    for (OtValue& item : items) {
        // Starting from the prototype gives each item the declared element type, and the nested
        // assignment then applies the same conversions as for a single variable.
        OtValue converted = target.prototype();
        OT_SET_LVALUE(context, converted, std::move(item));
        item = std::move(converted);
    }
    target.set_items(std::move(items));
}

void ot_fit_fixed_blob(OtValue& target, const std::string& bytes)
{
    // Resetting the target first brings its text back to the declared length, which is then read
    // from its size. For a length of 4, "abcdef" is cut to "abcd" and "ab" gains two zero bytes.
    // Since `bytes` is read after the reset, it must not refer to the target's own text.
    ob_init_var_value(target, target.group);
    std::string fitted = bytes;
    fitted.resize(target.text().size());
    target.set_text(std::move(fitted));
}

// Integers, reals and enumerations keep their datum; everything else returns to its initial contents.
void assign_null(OtValue& target)
{
    if (target.is_fixed_blob())
        ot_fit_fixed_blob(target, {});
    else if (target.storage() == storage_owned || target.storage() == storage_instance)
        target.take_contents(OtValue(target.flags, target.type));
    target.set_null();
}

void assign_number(OtValue& target, OtValue source)
{
    if (source.type != target.type)
        source = ot_convert_for_assign(target.type, source);
    // Rounding is needed even when both sides are decimals, since the source may carry more places
    // than the target declares: 1.239 stored with two places becomes 1.24.
    if (target.type == type_decimal)
        source.put(ot_round_decimal_to_places(source.as_decimal(), target.decimal_places()));
    target.take_contents(std::move(source));
}

// The target's instance stays, so that places within it remain valid.
void assign_structure(ObContext& context, OtValue& target, OtValue source)
{
    // A target without an instance has no places within it to preserve, so it can simply adopt the
    // source's structure.
    if (source.structure() && !target.structure())
        return target.take_contents(std::move(source));
    ObInstance* from = source.structure() ? source.structure() : context.instances.find(source.instance_ref());
    // The source refers to an instance that no longer exists, so the target ends up empty too.
    if (!from)
        return target.release();
    // Fields are moved out of a structure that the source carries itself, but copied from an
    // instance it only refers to, because that one stays registered in the context for others.
    if (ObInstance* to = ot_init_value_data(context, target))
        to->fields = source.structure() ? std::move(from->fields) : from->fields;
}

void ot_assign_obinst(ObContext& context, OtValue& target, OtValue source)
{
    // A structure must have its instance before it is handed over. A source that is neither
    // structure nor object leaves the target with an empty value.
    if (source.is_structure())
        ot_init_value_data(context, source);
    else if (!source.is_object())
        source = OtValue();
    target.take_contents(std::move(source));
}

// Nothing when the source fits, else the answer of the error.
std::optional<bool> ot_check_class_assign(ObContext& context, const OtValue& target, OtValue& source)
{
    const ObInstance* instance = source.is_null() ? nullptr : ot_init_value_data(context, source);
    if (!instance || !(target.is_object() || target.is_structure()))
        return std::nullopt;
    const ObClass actual = ob_resolve_class(context, instance->class_id);
    const ObClass declared = ob_declared_class(context, target);
    // A class that cannot be resolved on either side lets the assignment through; only a proven
    // mismatch is refused.
    if (!actual || !declared || ob_descends_from(context, actual, declared))
        return std::nullopt;
    // Outside a run there is nobody to raise the error to, so the answer is plainly false.
    return context.run_context
        && RT_FORMATTED_ERROR(*context.run_context, RtError::CannotAssignObject, {actual.name(), declared.name()});
}

void assign_scalar(ObContext& context, OtValue& target, OtValue source)
{
    if (OT_TYPE_ATTR(target.type) == OtTypeClass::Numeric) {
        assign_number(target, std::move(source));
    } else if (target.type == type_char && source.type == type_string) {
        // c_str() ends in a zero byte, so an empty string gives the char zero instead of reading
        // past the end.
        target.take_contents(OtValue::of_char(source.text().c_str()[0]));
    } else if (target.type == type_string && source.type == type_char) {
        target.set_text(ot_text_of(source));
    } else if (target.is_fixed_blob()) {
        ot_fit_fixed_blob(target, source.text());
    } else if (target.is_structure()) {
        assign_structure(context, target, std::move(source));
    } else if (target.is_object()) {
        ot_assign_obinst(context, target, std::move(source));
    } else if (target.storage() == storage_word) {
        target.put(OT_GET_INT_VALUE(source));
    } else {
        ob_init_var_value(target, target.group);
        target.take_contents(std::move(source));
    }
    // Null sources never get here, so this lifts a null left by an earlier assignment, whichever
    // branch stored the value.
    target.set_null(false);
}

} // namespace

OtValue* ot_resolve_lvalue(ObContext& context, const OtLvalueDesc& place)
{
    OtValue* value = place.variable ? place.variable : field_of(context, place);
    if (!value || place.element == not_found)
        return value;
    ObArrayDesc* array = ob_array_of(*value);
    if (!array)
        return nullptr;
    // An element within the count is there already; only one beyond it makes an unbounded array grow.
    if (place.element >= 0 && place.element < array->count()) [[likely]]
        return &array->items()[static_cast<std::size_t>(place.element)];
    // The item is asked for by a number one higher than the place's, which counts from 0: element
    // 5 is requested as 6.
    return ob_get_array_item(*array, place.element + 1);
}

bool OT_SET_LVALUE(ObContext& context, OtValue& target, OtValue source, OtClassCheck check)
{
    if (check == OtClassCheck::On) {
        // The check comes before anything is written, so a refused target keeps its old value. A
        // true answer means the script goes on, not that the value was stored.
        if (const std::optional<bool> refusal = ot_check_class_assign(context, target, source))
            return *refusal;
    }

    if (ObArrayDesc* array = target.array()) {
        // A null that is not an array leaves the target array and its items as they were.
        if (source.is_array() || !source.is_null())
            ot_assign_array(context, *array, std::move(source));
    } else if (OT_TYPE_ATTR(target.type) == OtTypeClass::None) {
        // An untyped target takes over the source whole, its type and null state included.
        target = std::move(source);
    } else if (source.is_null()) {
        assign_null(target);
    } else {
        assign_scalar(context, target, std::move(source));
    }
    return true;
}

bool ot_assign_and_notify(ObContext& context, const OtLvalueDesc& place, OtValue source, OtClassCheck check)
{
    OtValue* target = ot_resolve_lvalue(context, place);
    if (!target) {
        if (context.run_context)
            RT_ERROR(*context.run_context, RtError::NullObject);
        return false;
    }
    if (!OT_SET_LVALUE(context, *target, std::move(source), check))
        return false;
    ot_notify_field_update(context, place);
    return true;
}

void ot_notify_field_update(ObContext& context, const OtLvalueDesc& place)
{
    RtContext* run = context.run_context;
    if (place.variable || !run || !run->window_layer || context.mode == ObContextMode::Compile)
        return;
    const OtValue* field = field_of(context, place);
    // The flag is read from the field itself, so for an array attribute it silences its elements
    // as well.
    if (!field || (field->flags & value_quiet))
        return;
    const OtValue* value = ot_resolve_lvalue(context, place);
    if (!value || value->is_null() || value->is_structure())
        return;

    if (place.element == not_found)
        run->window_layer->FN_FIELDUPDATE(*run, place.owner, place.field);
    else
        run->window_layer->FN_FIELDITEMUPDATE(*run, place.owner, place.field, place.element);
}

} // namespace kv
