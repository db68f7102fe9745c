#include "rtfunc/windows/object_fields.h"

#include "objmgr/ancestry.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"

namespace kv {

ObTypeWord ObjectFields::system_class() const
{
    const ObClassId id = ob_get_obinst_class(context_, instance_);
    if (id.is_none())
        return no_type;
    ObGroup* group = OB_GROUP_DATA(context_, id.group);
    return OB_GET_ANCESTOR_SYSTEM_CLASS(context_, group, id.type);
}

std::string ObjectFields::class_name() const
{
    return exists() ? OB_CLASS_NAME(context_, ob_get_obinst_class(context_, instance_)) : "";
}

double ObjectFields::real_number(int field) const
{
    const OtValue* value = OB_GET_FIELD_DATA(context_, instance_, field);
    return value && !value->is_null() ? value->as_double() : 0;
}

std::vector<std::string> ObjectFields::texts(int field) const
{
    std::vector<std::string> elements;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(context_, instance_, field))
        elements.push_back(element.is_null() ? "" : element.text());
    return elements;
}

std::vector<int> ObjectFields::numbers(int field) const
{
    std::vector<int> elements;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(context_, instance_, field))
        elements.push_back(element.as_int());
    return elements;
}

std::vector<ObInstanceRef> ObjectFields::objects(int field) const
{
    std::vector<ObInstanceRef> elements;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(context_, instance_, field)) {
        if (!element.is_null() && ob_is_valid_instance(context_, element.instance_ref()))
            elements.push_back(element.instance_ref());
    }
    return elements;
}

} // namespace kv
