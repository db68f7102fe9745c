// The open windows and controls behind the objects of a built-in's call.
#pragma once

#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/registry.h"

namespace kv {

// These answer null when the object is not open.
inline FnEntryRef target_entry(const OtArgList& args)
{
    return fn_find_entry_by_object(args.run(), args.object());
}

inline FnEntryRef argument_entry(const OtArgList& args, int index)
{
    return fn_find_entry_by_object(args.run(), args.instance(index));
}

// A reference to the entry's object, or one to nothing that has the declared class.
inline OtValue object_result(const FnEntryRef& entry, ObTypeWord declared_class)
{
    if (!entry)
        return OtValue::of_object({no_group, declared_class}, no_instance);
    return ob_make_obinst_value(entry->fields().context(), entry->record->instance);
}

// Makes a built-in of a routine that needs its object to be open. Otherwise the answer is -1.
template <OtValue (*routine)(const FnEntryRef& target, OtArgList& args)>
OtValue on_open_object(OtArgList& args)
{
    const FnEntryRef target = target_entry(args);
    return target ? routine(target, args) : success_if(false);
}

// Makes an instance in the variable that is argument `index`: of the class named by argument
// `class_name_index`, or of the variable's own class when that is not_found.
ObInstanceRef fn_create_into_argument(
    OtArgList& args, int index, int class_name_index, ObInstanceRef owner = no_instance);

// True when an argument is null, other than the one that is only handed on as a parameter.
bool any_null_except(const OtArgList& args, int parameter_index);

} // namespace kv
