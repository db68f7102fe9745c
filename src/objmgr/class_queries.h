// What the painters and the built-ins ask about classes, their functions and their instances.
#pragma once

#include "objmgr/events.h"

namespace kv {

// Empty for a type of the wrong kind.
std::vector<ObEventInfo> OB_GET_CLASS_EVENT_INFO(ObContext& context, ObClassId id);
std::vector<ObEnumValue> OB_GET_ENUM_INFO(ObContext& context, ObClassId id);

struct ObArgInfo {
    std::string name;
    std::string type_name; // empty for a variable list
    ObArgPassMode pass_mode = ObArgPassMode::Value;
    std::string bounds; // such as "[]"; empty unless it is an array
};

struct ObFuncInfo {
    std::string name;
    std::string return_type_name; // of a subroutine: the void type's, which begins with the byte 1
    ObAccess access = ObAccess::Public;
    std::string library; // of an external function
    std::vector<ObArgInfo> arguments;
};

// By slot, below OB_TOTAL_NUMBER_OF_FUNCS; and by function index.
std::optional<ObFuncInfo> OB_GET_FUNC_INFO(ObContext& context, ObClassId id, int slot);
std::optional<ObFuncInfo> OB_GET_FUNCARG_INFO(ObContext& context, ObClassId id, int function_index);
// The external functions of the default application.
std::vector<std::string> OB_GET_DLL_FUNC_NAMES(ObContext& context);

struct ObFuncLocation {
    ObClassId owner;
    int function_index = not_found;
};

ObFuncLocation OB_GET_GLOBAL_FUNC_INDEX(ObContext& context, std::string_view name);
ObFuncLocation OB_GET_FUNC_INDEX_IN_LIB(ObContext& context, std::string_view name, std::string_view library);

// The global class of that name on the library list; the second form only when it descends from the system class.
ObClassId OB_GLOBAL_REFERENCE(ObContext& context, std::string_view name);
ObClassId OB_GLOBAL_REFERENCE_OF_CLASS(ObContext& context, std::string_view name, ObTypeWord system_class);
// The class of an object in that library. search_status tells why an entry could not be read.
ObClassId OB_GLOBAL_REFERENCE_IN_LIB(
    ObContext& context, std::string_view name, std::string_view library, ObTypeWord system_class);

ObTypeWord OB_GET_SYSTEM_CLASS(ObContext& context, ObClassId id);
ObTypeWord OB_GET_OBINST_SYSTEM_CLASS(ObContext& context, ObInstanceRef instance);
std::string OB_GET_OBINST_CLASS_NAME(ObContext& context, ObInstanceRef instance);
ObClassId OB_GET_OBINST_CLASS_HNDL(ObContext& context, ObInstanceRef instance);

inline ObInstanceRef OB_GET_RUNTIME_OBINST_ID(const ObContext& context)
{
    return context.this_ref;
}

inline ObGroupIndex OB_GET_RUNTIME_GROUP_HNDL(const ObContext& context)
{
    return context.run_group ? context.run_group->index : no_group;
}

struct ObClassEntry {
    std::string name;
    ObClassId class_id;
};

// The classes that the group defines which are that class or descend from it.
std::vector<ObClassEntry> OB_GET_CLASSES_WITHIN_GROUP(ObContext& context, ObGroupIndex group, ObTypeWord type);
std::vector<ObClassEntry> OB_GET_ENUMS_WITHIN_GROUP(ObContext& context, ObGroupIndex group);

} // namespace kv
