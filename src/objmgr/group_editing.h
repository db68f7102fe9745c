// Saving, renaming, moving, copying and deleting whole groups, for the painters.
#pragma once

#include "objmgr/context.h"

namespace kv {

// Writes the compiled and the source entry. Saved into another library, the group moves there.
// Without a comment the source entry keeps the one it has.
bool OB_GROUP_SAVE(ObContext& context, ObGroupIndex index, std::string_view library,
    std::optional<std::string_view> comment = std::nullopt);

// These change the group table, not the libraries.
bool OB_RENAME_GROUP(ObContext& context, ObGroupIndex index, std::string_view new_name);
bool OB_MOVE_GROUP(ObContext& context, ObGroupIndex index, std::string_view library);
// A new group with the source of another, still to be compiled; no_group when that has no source.
ObGroupIndex OB_COPY_GROUP(ObContext& context, ObGroupIndex index, std::string_view new_name, std::string_view library);
// Declares the source group's types in the target and copies their source, which must be loaded.
// The two groups may belong to different contexts. False when there was no source to copy.
bool ob_copy_group_types(ObContext& context, ObGroup& target, ObGroup& source);
// Whether any type of the group, whose source must be loaded, has source to compile. A new object that
// its painter has written nothing into yet has none.
bool ob_group_has_source(ObGroup& group);

// These change the libraries, not the group table.
bool OB_DELETE_GROUP(ObContext& context, ObGroupIndex index);
bool OB_DELETE_GROUP_WITH_NAME(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class);
bool OB_COPY_GROUP_WITH_NAME(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library);
bool OB_MOVE_GROUP_WITH_NAME(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library);

} // namespace kv
