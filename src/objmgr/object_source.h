// The source of an object, as the painters store and fetch it: one block at a time.
//
// A stored block is whole, with its opening and closing lines, except that the forward block gets
// its frame here. Storing marks the group as unsaved, and storing a declaration also makes its
// descendants out of date. With an index that names no script a store does nothing and a fetch
// answers an empty text. See script_index.h for the indexes.
#pragma once

#include "objmgr/context.h"

namespace kv {

void OB_INIT_SOURCE(ObContext& context, ObGroupIndex group, std::string_view forward_declarations);
void OB_STORE_GLOBAL_SRC(ObContext& context, ObGroupIndex group, std::string text);
void OB_STORE_SHARED_SRC(ObContext& context, ObGroupIndex group, std::string text);
std::string OB_GET_GLOBAL_SRC(ObContext& context, ObGroupIndex group);
std::string OB_GET_SHARED_SRC(ObContext& context, ObGroupIndex group);

// The type's definition, its external function declarations and its instance variables.
void OB_STORE_SOURCE(ObContext& context, ObClassId id, std::string text);
void OB_STORE_PROTOTYPE_SOURCE(ObContext& context, ObClassId id, std::string text);
void OB_STORE_INSTVAR_SOURCE(ObContext& context, ObClassId id, std::string text);
std::string ob_get_type_text(ObContext& context, ObClassId id);
std::string OB_GET_PROTOTYPE_SOURCE(ObContext& context, ObClassId id);
std::string OB_GET_INSTVAR_SOURCE(ObContext& context, ObClassId id);

// Events. A script exists once it has been compiled for the class; then its text can be stored.
std::vector<std::string> OB_GET_ROUTINE_NAMES(ObContext& context, ObClassId id);
std::string OB_GET_ROUTINE_NAME(ObContext& context, ObClassId id, int event_index);
// Declares an empty routine, and answers the current event index.
int OB_NEW_ROUTINE(ObContext& context, ObClassId id, std::string_view name);
void OB_DELETE_ROUTINE(ObContext& context, ObClassId id, int event_index);
// These two make the event the current one.
std::string OB_GET_ROUTINE_SRC(ObContext& context, ObClassId id, int event_index);
void OB_STORE_ROUTINE_SRC(ObContext& context, ObClassId id, int event_index, std::string text);
int OB_GET_CURR_ROUTINE(ObContext& context, ObClassId id);
// An empty text deletes the script.
void OB_STORE_CREATE_SRC(ObContext& context, ObClassId id, std::string text);
void OB_STORE_DESTROY_SRC(ObContext& context, ObClassId id, std::string text);

// Functions. Storing and deleting keep the class's forward prototypes in step.
std::vector<std::string> OB_GET_FUNCTION_NAMES(ObContext& context, ObClassId id);
// The number of function slots, inherited and external ones included.
int OB_TOTAL_NUMBER_OF_FUNCS(ObContext& context, ObClassId id);
std::string OB_GET_FUNCTION_NAME(ObContext& context, ObClassId id, int function_index);
// Declares an empty function, and answers its index.
int OB_NEW_FUNCTION(ObContext& context, ObClassId id, std::string_view name);
void OB_DELETE_FUNCTION(ObContext& context, ObClassId id, int function_index);
std::string OB_GET_FUNCTION_SRC(ObContext& context, ObClassId id, int function_index);
void OB_STORE_FUNCTION_SRC(ObContext& context, ObClassId id, int function_index, std::string text);
int OB_GET_CURR_FUNCTION(ObContext& context, ObClassId id);

} // namespace kv
