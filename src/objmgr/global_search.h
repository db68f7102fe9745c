// Finding the group that declares a global name, through the library list.
//
// A name is looked for in the application object, and in the entry that is named like it. A search
// that finds nothing leaves in search_status why an entry that should have held the name failed.
#pragma once

#include "objmgr/context.h"

namespace kv {

// False when nothing was found.
struct ObGlobalRef {
    ObGroupIndex group = no_group;
    ObTypeWord type = no_type; // of a variable or a class; for a function, the class that declares it
    int index = not_found;     // a variable's number, a function's routine id

    explicit operator bool() const { return group != no_group; }
};

ObGlobalRef OB_GLOBAL_DECL_SEARCH(ObContext& context, std::string_view name);
ObGlobalRef OB_GLOBAL_FUNC_DECL_SEARCH(ObContext& context, std::string_view name);
ObGlobalRef ob_global_class_search(ObContext& context, std::string_view name);
ObGlobalRef ob_find_func_in_lib(ObContext& context, std::string_view name, std::string_view library);
ObGlobalRef ob_glbsym_search_group(const ObGroup* group, std::string_view name, ObSymbolKind kind);
bool OB_IS_A_SYSTEM_CLASS(ObContext& context, std::string_view name);

// The first library on the list that holds the entry, or null.
ObLibNode* ob_find_entry_library(ObContext& context, std::string_view entry_name);

// The names of the application's global variables of exactly that type.
std::vector<std::string> OB_GET_GLOBAL_VARS_OF_CLASS(ObContext& context, ObTypeWord type);
// Object names, without suffix, in list order.
std::vector<std::string> OB_GET_OBJNAMES_OF_CLASS(ObContext& context, ObTypeWord system_class);
std::vector<std::string> OB_GET_OBJNAMES_OF_CLASS_IN_LIB(
    ObContext& context, ObTypeWord system_class, std::string_view library);
std::vector<std::string> OB_GET_GLOBAL_FUNC_NAMES(ObContext& context);
std::vector<std::string> OB_GET_GLOBAL_FUNC_NAMES_IN_LIB(ObContext& context, std::string_view library);

} // namespace kv
