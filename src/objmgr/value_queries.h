// Lists of variables and fields with their values, for the debugger, the browser and the built-ins.
#pragma once

#include "objmgr/context.h"

#include <span>

namespace kv {

// The variable of a declared cursor or procedure has this byte before its name.
inline constexpr char hidden_name_mark = '\x01';

struct ObVarInfo {
    int number = not_found;
    std::string name;
    std::string type_name;
    // The variable or field itself, or a class's initial value. It holds until a script runs or a group changes.
    const OtValue* value = nullptr;
    std::string value_name; // of an enumerated value

    [[nodiscard]] bool is_hidden() const { return name.starts_with(hidden_name_mark); }
};

// Without hidden variables, and without the global variable that is named like the object.
std::vector<ObVarInfo> OB_GET_SHARED_VAR_INFO(ObContext& context, ObGroupIndex group, bool shared, bool global);
// Those of a basic type, or of a system class or its descendants; hidden ones too.
std::vector<ObVarInfo> OB_GET_SHARED_VARS_OF_CLASS(
    ObContext& context, ObGroupIndex group, bool shared, bool global, ObTypeWord type);
// Of the newest running routine. An argument by reference shows the caller's variable.
std::vector<ObVarInfo> OB_GET_LOCAL_VAR_INFO(ObContext& context);

std::vector<ObVarInfo> OB_GET_OBINST_FIELD_INFO(ObContext& context, ObInstanceRef instance);
std::vector<ObVarInfo> OB_GET_CLASS_FIELD_INFO(ObContext& context, ObClassId id);
// The instance variables that the class declares, and the public ones it inherits; hidden ones too.
std::vector<ObVarInfo> OB_GET_INSTANCE_FIELD_INFO(ObContext& context, ObClassId id);

enum class ObFieldSelector : std::uint8_t { All, InstanceVariables, Attributes };

struct ObClassField {
    std::string name;
    ObClassId type;
};

// The fields whose class is the given one, a word of the class's own group, or descends from it.
std::vector<ObClassField> OB_FETCH_FIELDS_OF_CLASS(
    ObContext& context, ObClassId id, ObTypeWord type, ObFieldSelector selector);
std::vector<ObClassField> OB_GET_FIELDS_OF_CLASS(ObContext& context, ObClassId id, ObTypeWord type);

bool OB_IS_AN_ENUM(ObContext& context, ObGroupIndex group, const OtValue& value);
// Whether the value stands for a live object or structure, whose fields can be listed.
bool OB_IS_A_TYPEDEF(ObContext& context, const OtValue& value);

struct ObArrayInfo {
    std::span<OtValue> elements;
    std::vector<ObArrayBounds> bounds;
};

// Nothing, and an empty text, for a value that is no array.
std::optional<ObArrayInfo> OB_GET_ARRAY_INFO(const OtValue& value);
std::string OB_GET_ARRAY_BOUNDS_STRING(const OtValue& value);

} // namespace kv
