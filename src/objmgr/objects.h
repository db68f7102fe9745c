// Creating and destroying instances, and reading and writing their fields from native code.
//
// Every routine takes a stale reference or a wrong field number calmly: getters answer the type's
// initial value and setters do nothing. No setter here tells a window about the change.
#pragma once

#include "objmgr/array.h"
#include "objmgr/instance.h"

namespace kv {

struct ObClass;
struct ObContext;

// Makes an instance and fires its create event; no_instance on failure. With a chain reference, or
// for a class declared within another, its parent is the instance whose script is running.
ObInstanceRef ob_new_instance(ObContext& context, ObClassId class_id, ObInstanceRef chain);
ObInstanceRef OB_CREATE_OBINST(ObContext& context, ObClassId class_id);
// Fires the destroy event and frees the instance; false when the event's script failed.
bool OB_DESTROY_OBINST(ObContext& context, ObInstanceRef instance);
// The next outermost creation refuses to make menus whose group is locked.
void OB_CHECK_FOR_LOCKED_MENU(ObContext& context);

// Null when the reference is none or the instance has been destroyed.
ObInstance* ob_get_instance_slot(const ObContext& context, ObInstanceRef instance);
bool ob_is_valid_instance(const ObContext& context, ObInstanceRef instance);
ObClassId ob_get_obinst_class(const ObContext& context, ObInstanceRef instance);
// A value that refers to the instance and is typed as its class.
OtValue ob_make_obinst_value(const ObContext& context, ObInstanceRef instance);
// The class or enumeration that a prepared value is declared as; false for a basic type.
ObClass ob_declared_class(ObContext& context, const OtValue& value);
// The outermost parent; the second form stays within the group of the instance's class.
ObInstanceRef ob_follow_instance_chain(const ObContext& context, ObInstanceRef instance);
ObInstanceRef ob_follow_instance_chain_in_group(const ObContext& context, ObInstanceRef instance);

// Readies a declared variable for use: notes the group its type is read in and gives a fixed-size
// blob its bytes. Cheap to repeat.
void ob_init_var_value(OtValue& value, ObGroupIndex group);
// Gives a structure value its instance if it has none yet. Answers the instance that an object or
// structure value stands for, or null.
ObInstance* ot_init_value_data(ObContext& context, OtValue& value);

// The field itself, prepared; null when there is none. Valid until the instance is destroyed.
OtValue* OB_GET_FIELD_DATA(ObContext& context, ObInstanceRef instance, int field);

std::int16_t OB_GET_INT_FIELD(ObContext& context, ObInstanceRef instance, int field); // also boolean, enumerated
std::uint16_t OB_GET_UINT_FIELD(ObContext& context, ObInstanceRef instance, int field);
std::int32_t OB_GET_LONG_FIELD(ObContext& context, ObInstanceRef instance, int field);
std::uint32_t OB_GET_ULONG_FIELD(ObContext& context, ObInstanceRef instance, int field);
float OB_GET_FLOAT_FIELD(ObContext& context, ObInstanceRef instance, int field);
// The text of a string field or the bytes of a blob field; empty when null.
std::string OB_GET_PTR_FIELD(ObContext& context, ObInstanceRef instance, int field);
// The live object or the structure in the field, else no_instance.
ObInstanceRef OB_GET_OBINST_FIELD(ObContext& context, ObInstanceRef instance, int field);
// The elements, prepared. Valid until a script runs or the array is changed.
std::span<OtValue> OB_GET_ARRAY_FIELD(ObContext& context, ObInstanceRef instance, int field);

// These convert to the field's type, clear its null flag and, outside a run, mark the instance's group
// as changed.
void OB_SET_INT_FIELD(ObContext& context, ObInstanceRef instance, int field, std::int16_t number);
void OB_SET_UINT_FIELD(ObContext& context, ObInstanceRef instance, int field, std::uint16_t number);
void OB_SET_LONG_FIELD(ObContext& context, ObInstanceRef instance, int field, std::int32_t number);
void OB_SET_ULONG_FIELD(ObContext& context, ObInstanceRef instance, int field, std::uint32_t number);
void OB_SET_FLOAT_FIELD(ObContext& context, ObInstanceRef instance, int field, float number);
void OB_SET_PTR_FIELD(ObContext& context, ObInstanceRef instance, int field, std::string text);
void OB_SET_OBINST_FIELD(ObContext& context, ObInstanceRef instance, int field, ObInstanceRef object);

// Any value, by the rules of a script's assignment; false when there is no such field or element.
bool OT_SET_OBINST_VAR(ObContext& context, ObInstanceRef instance, int field, OtValue source);
bool OT_SET_OBINST_ARRAY_ITEM(
    ObContext& context, ObInstanceRef instance, int field, std::int32_t subscript, OtValue source);

// True while a routine of the group has a frame, so that the group must stay in memory.
bool ob_is_group_running(const ObContext& context, ObGroupIndex group);

} // namespace kv
