// Classes as the painters declare, rename, delete and explore them: by class id, in any letter case.
#pragma once

#include "objmgr/context.h"

namespace kv {

// A class within another also becomes a field of it, which is how a window holds its controls.
ObClassId OB_CLASS_DECLARE(
    ObContext& context, ObGroupIndex group, std::string_view name, ObTypeWord ancestor, ObTypeWord within = no_type);
ObClassId OB_CLASS_DECLARE_INH(
    ObContext& context, ObGroupIndex group, std::string_view name, ObClassId ancestor, ObTypeWord within = no_type);
ObClassId OB_CLASS_REFERENCE(ObContext& context, ObGroupIndex group, std::string_view name);
std::string OB_CLASS_NAME(ObContext& context, ObClassId id);
void OB_CLASS_DELETE(ObContext& context, ObClassId id);
void OB_CLASS_RENAME(ObContext& context, ObClassId id, std::string_view new_name);

// The answer is a word of the group that defines the class asked about.
ObClassId OB_GET_PARENT_CLASS(ObContext& context, ObClassId id);
ObClassId OB_GET_WITHIN_CLASS(ObContext& context, ObClassId id);

bool OB_IS_INH_FROM_USER_CLASS(ObContext& context, ObClassId id);
// A top-level class: whether it descends from a user class. A nested one: whether it continues a
// class nested in an ancestor.
bool OB_IS_CLASS_INHERITED(ObContext& context, ObClassId id);
// The user object that a control is made from.
ObClassId OB_GET_SEC_CLASS_ANCESTOR(ObContext& context, ObClassId id);

} // namespace kv
