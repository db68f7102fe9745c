// The attributes of one object, by the field numbers of typedefs/system_types.h. An object that is
// gone reads as zeros and ignores writes. Writing here tells no window about the change.
#pragma once

#include "objmgr/objects.h"
#include "rtfunc/windows/units.h"

#include <vector>

namespace kv {

class ObjectFields {
public:
    ObjectFields(ObContext& context, ObInstanceRef instance)
        : context_(context)
        , instance_(instance)
    {
    }

    ObContext& context() const { return context_; }
    ObInstanceRef instance() const { return instance_; }
    bool exists() const { return ob_is_valid_instance(context_, instance_); }
    // no_type and "" when the object is gone.
    ObTypeWord system_class() const;
    std::string class_name() const;

    int number(int field) const { return OB_GET_INT_FIELD(context_, instance_, field); }
    bool flag(int field) const { return number(field) != 0; }
    std::int32_t long_number(int field) const { return OB_GET_LONG_FIELD(context_, instance_, field); }
    std::uint32_t color(int field) const { return static_cast<std::uint32_t>(long_number(field)); }
    double real_number(int field) const;
    std::string text(int field) const { return OB_GET_PTR_FIELD(context_, instance_, field); }
    ObjectFields object(int field) const { return {context_, OB_GET_OBINST_FIELD(context_, instance_, field)}; }
    int x_pixels(int field) const { return x_to_pixels(number(field)); }
    int y_pixels(int field) const { return y_to_pixels(number(field)); }

    template <typename Enumeration>
    Enumeration option(int field) const
    {
        return static_cast<Enumeration>(number(field));
    }

    // The elements of an array attribute. Of objects, only the live ones.
    std::vector<std::string> texts(int field) const;
    std::vector<int> numbers(int field) const;
    std::vector<ObInstanceRef> objects(int field) const;

    // An integer, a boolean or an enumerated value.
    template <typename Number>
    void set_number(int field, Number value) const
    {
        OB_SET_INT_FIELD(context_, instance_, field, static_cast<std::int16_t>(value));
    }
    void set_long(int field, std::int32_t value) const { OB_SET_LONG_FIELD(context_, instance_, field, value); }
    void set_text(int field, std::string value) const
    {
        OB_SET_PTR_FIELD(context_, instance_, field, std::move(value));
    }
    void set_object(int field, ObInstanceRef value) const { OB_SET_OBINST_FIELD(context_, instance_, field, value); }
    void set_value(int field, OtValue value) const { OT_SET_OBINST_VAR(context_, instance_, field, std::move(value)); }

private:
    ObContext& context_;
    ObInstanceRef instance_;
};

} // namespace kv
