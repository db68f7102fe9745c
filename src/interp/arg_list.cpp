// Arguments are looked up afresh on every read, because a script may have run since the last.
#include "interp/arg_list.h"

#include "interp/errors.h"
#include "interp/runtime.h"
#include "objmgr/basic_types.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/types.h"
#include "shared/strings.h"

namespace kv {
namespace {

template <typename T>
T unless_null(const OtValue& value, T (*read)(const OtValue&))
{
    return value.is_null() ? T{} : read(value);
}

template <typename T>
std::optional<T> read_next(OtArgList& args, T (OtArgList::*read)(int) const)
{
    const int index = args.next();
    return args.is_null(index) ? std::nullopt : std::optional((args.*read)(index));
}

ObInstanceRef ot_create_obinst_into(OtArgList& args, int index, ObClassId class_id, ObInstanceRef chain)
{
    ObContext& context = args.context();
    const ObInstanceRef object = ob_new_instance(context, class_id, chain);
    if (object.is_none())
        return no_instance;
    if (OtValue* target = ot_resolve_lvalue(context, args.place(index)))
        OT_SET_LVALUE(context, *target, ob_make_obinst_value(context, object), OtClassCheck::On);
    if (args.instance(index) == object)
        return object;
    OB_DESTROY_OBINST(context, object);
    return no_instance;
}

} // namespace

OtArgList::OtArgList(RtContext& run, std::span<const OtArgDesc> arguments, ObInstanceRef object)
    : run_(run)
    , arguments_(arguments)
    , object_(object)
{
}

ObContext& OtArgList::context() const
{
    return run_.ob_context;
}

OtLvalueDesc OtArgList::place(int index) const
{
    return index >= 0 && index < count() ? arguments_[static_cast<std::size_t>(index)].place : OtLvalueDesc{};
}

OtValue* OtArgList::find(int index) const
{
    return ot_resolve_lvalue(context(), place(index));
}

const OtValue& OtArgList::value(int index) const
{
    static const OtValue absent = OtValue::null(type_void);
    // An argument passed by value lies in the call's own copy.
    if (index >= 0 && index < count()) {
        const OtLvalueDesc& place = arguments_[static_cast<std::size_t>(index)].place;
        if (place.variable && place.element == not_found) [[likely]]
            return *place.variable;
    }
    const OtValue* found = find(index);
    return found ? *found : absent;
}

bool OtArgList::any_null() const
{
    for (int index = 0; index < count(); ++index) {
        if (is_null(index))
            return true;
    }
    return false;
}

bool OtArgList::is_reference(int index) const
{
    return index >= 0 && index < count() && arguments_[static_cast<std::size_t>(index)].by_reference;
}

std::int16_t OtArgList::int_value(int index) const
{
    return unless_null(value(index), OT_GET_INT_VALUE);
}

std::uint16_t OtArgList::uint_value(int index) const
{
    return unless_null(value(index), OT_GET_UINT_VALUE);
}

std::int32_t OtArgList::long_value(int index) const
{
    return unless_null(value(index), OT_GET_LONG_VALUE);
}

std::uint32_t OtArgList::ulong_value(int index) const
{
    return unless_null(value(index), OT_GET_ULONG_VALUE);
}

float OtArgList::real_value(int index) const
{
    return unless_null(value(index), OT_GET_FLOAT_VALUE);
}

double OtArgList::double_value(int index) const
{
    return unless_null(value(index), OT_GET_DOUBLE_VALUE);
}

Decimal OtArgList::decimal_value(int index) const
{
    return unless_null(value(index), OT_GET_DEC_VALUE);
}

bool OtArgList::boolean(int index) const
{
    return long_value(index) != 0;
}

std::string OtArgList::text(int index) const
{
    return unless_null(value(index), ot_text_of);
}

ShrDateTime OtArgList::date_time(int index) const
{
    const OtValue& moment = value(index);
    const bool is_moment = moment.type == type_date || moment.type == type_time || moment.type == type_datetime;
    return is_moment && !moment.is_null() ? moment.as_datetime() : ShrDateTime{};
}

ObInstanceRef OtArgList::instance(int index) const
{
    OtValue* object = find(index);
    const ObInstance* found = object && !object->is_null() ? ot_init_value_data(context(), *object) : nullptr;
    return found ? found->ref() : no_instance;
}

ObClassId OtArgList::declared_class(int index) const
{
    return ob_declared_class(context(), value(index)).id();
}

void OtArgList::assign(int index, OtValue value) const
{
    if (index >= 0 && index < count())
        ot_assign_and_notify(context(), place(index), std::move(value));
}

OtValue OT_GET_NEXT_EVALED_ARG(OtArgList& args)
{
    const OtValue& value = args.value(args.next());
    return value.type == type_char && !value.is_null() ? OtValue::of_string(ot_text_of(value)) : value;
}

std::optional<std::int16_t> OT_GET_INTARG(OtArgList& args)
{
    return read_next(args, &OtArgList::int_value);
}

std::optional<std::uint16_t> OT_GET_UINTARG(OtArgList& args)
{
    return read_next(args, &OtArgList::uint_value);
}

std::optional<std::int32_t> OT_GET_LONGARG(OtArgList& args)
{
    return read_next(args, &OtArgList::long_value);
}

std::optional<std::uint32_t> OT_GET_ULONGARG(OtArgList& args)
{
    return read_next(args, &OtArgList::ulong_value);
}

std::optional<float> OT_GET_FLOATARG(OtArgList& args)
{
    return read_next(args, &OtArgList::real_value);
}

std::optional<double> OT_GET_DOUBLEARG(OtArgList& args)
{
    return read_next(args, &OtArgList::double_value);
}

std::optional<Decimal> OT_GET_DECARG(OtArgList& args)
{
    return read_next(args, &OtArgList::decimal_value);
}

std::optional<std::string> OT_GET_VALPTR_ARG(OtArgList& args)
{
    return read_next(args, &OtArgList::text);
}

std::optional<ObInstanceRef> OT_GET_OBINSTARG(OtArgList& args)
{
    return read_next(args, &OtArgList::instance);
}

ObInstanceRef OT_CREATE_OBINST_AT_LVAL(OtArgList& args, int index, ObInstanceRef chain)
{
    return ot_create_obinst_into(args, index, args.declared_class(index), chain);
}

ObInstanceRef OT_CREATE_OBINST_WITH_NAME(OtArgList& args, int index, std::string_view class_name, ObInstanceRef chain)
{
    ObContext& context = args.context();
    ObGroup* group = context.run_group ? context.run_group : OB_GET_APPL_INFO(context).group;
    const ObTypeWord type =
        group ? OB_GET_LOCAL_CLASS(context, *group, ascii_lower(class_name), depends_on_name) : no_type;
    const ObClass named = ob_resolve_class(context, group, type);
    if (!named || named.desc->kind != ObTypeKind::Class) {
        RT_FORMATTED_ERROR(args.run(), RtError::UnknownObjectType, {class_name});
        return no_instance;
    }
    return ot_create_obinst_into(args, index, named.id(), chain);
}

} // namespace kv
