// The built-ins that ask about a value or an object: whether it is null or valid, its bounds, its class.

#include "objmgr/classes.h"
#include "objmgr/objects.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/object_fields.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// In the order of sys::ObjectKind.
constexpr ObTypeWord classes_by_kind[] = {class_check_box, class_command_button, class_gridform,
    class_drop_down_list_box, class_edit_mask, class_graph, class_group_box, class_hscroll_bar, class_line,
    class_list_box, class_mdi_client, class_menu, class_multi_line_edit, sys::nonvisualobject::type, class_oval,
    class_picture, class_picture_button, class_radio_button, class_rectangle, class_round_rectangle,
    class_single_line_edit, class_static_text, class_user_object, class_vscroll_bar, class_window};

// The class's index in the table above is the enum value: a check box gives 0 and a window 24. The
// order of that table is therefore part of the answer. A class that is not listed gives a null of
// the enum type, not a number.
OtValue fn_type_of(OtArgList& args)
{
    constexpr ObTypeWord result_type = sys::type_of<sys::ObjectKind>;
    const auto found = std::ranges::find(classes_by_kind, ObjectFields(args.context(), args.object()).system_class());
    if (found == std::end(classes_by_kind))
        return OtValue::null(result_type);
    return OtValue::of_enum(result_type, static_cast<std::int16_t>(found - classes_by_kind));
}

OtValue fn_class_name(OtArgList& args)
{
    const ObClassId id = ob_get_obinst_class(args.context(), args.object());
    // Without an instance there is no class to name, and the answer is an empty text.
    return OtValue::of_string(id.is_none() ? "" : OB_CLASS_NAME(args.context(), id));
}

// Only the parser's verdict counts and the parsed record is dropped. The kind decides whether the
// text must be a date or a time.
template <DateTimeKind kind>
OtValue reads_as(OtArgList& args)
{
    ShrDateTime record;
    return OtValue::of_boolean(SHR_DATETIME_PARSE(record, args.text(0), kind) == DateTimeError::none);
}

// A long, as an array may have 65,535 elements.
template <int ObArrayBounds::* bound>
OtValue array_bound(OtArgList& args)
{
    const ObArrayDesc* array = args.value(0).array();
    // Dimensions count from 1 for the script, and the first is meant when none is given. The
    // array's bounds count from 0, hence the subtraction below.
    const int dimension = int_argument_or(args, 1, 1);
    // A missing array or a dimension outside 1 to the declared number answers builtin_failure.
    if (!array || dimension < 1 || dimension > array->def().dimensions())
        return long_result(builtin_failure);
    return long_result(array->bounds(dimension - 1).*bound);
}

OtValue fn_set_null(OtArgList& args)
{
    // Only a variable passed by reference can be changed. The null takes the argument's own type,
    // and anything else answers failure.
    if (args.is_reference(0))
        args.assign(0, OtValue::null(args.type(0)));
    return success_if(args.is_reference(0));
}

OtValue fn_rgb(OtArgList& args)
{
    // Red is the lowest byte: (255, 0, 0) gives 255, (0, 1, 0) gives 256 and (0, 0, 1) gives
    // 65536.
    return long_result(RGB(args.int_value(0), args.int_value(1), args.int_value(2)));
}

// IsNull and SetNull carry the mark that lets nulls through, since a null argument is just what
// they have to deal with. LowerBound and UpperBound share one routine and differ only in the
// member they read.
constexpr BuiltinEntry entries[] = {
    {Builtin::ClassName, fn_class_name},
    {Builtin::IsDate, reads_as<DateTimeKind::date>},
    {Builtin::IsNull, [](OtArgList& args) { return OtValue::of_boolean(args.is_null(0)); },
        NullArguments::ReachRoutine},
    {Builtin::IsNumber, [](OtArgList& args) { return OtValue::of_boolean(SHR_STR_IS_NUMBER(args.text(0))); }},
    {Builtin::IsTime, reads_as<DateTimeKind::time>},
    {Builtin::IsValid, [](OtArgList& args) { return OtValue::of_boolean(!args.instance(0).is_none()); }},
    {Builtin::LowerBound, array_bound<&ObArrayBounds::lower>},
    {Builtin::RGB, fn_rgb},
    {Builtin::SetNull, fn_set_null, NullArguments::ReachRoutine},
    {Builtin::TypeOf, fn_type_of},
    {Builtin::UpperBound, array_bound<&ObArrayBounds::upper>},
};

} // namespace

BuiltinFamily value_builtins()
{
    return entries;
}

} // namespace kv
