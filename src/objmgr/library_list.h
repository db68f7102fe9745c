// The ordered list of library files in which a context looks for objects.
// Two names mean the same library when they lead to the same file.
#pragma once

#include "objmgr/context.h"

#include <span>

namespace kv {

// Libraries that stay on the list keep their loaded groups; those that leave it lose them. An empty
// list changes nothing.
void OB_SET_LIBLIST(ObContext& context, std::span<const std::string> libraries);
// Without the system type library.
std::vector<std::string> OB_GET_LIBLIST(const ObContext& context);
void OB_SET_DEFAULT_APPL(ObContext& context, std::string_view library, std::string_view name);

ObLibNode* ob_find_liblist_node(ObContext& context, std::string_view library);
// The library's node; one that is not on the list is added as Unlisted.
ObLibNode& ob_library_node(ObContext& context, std::string_view library);
// The file to open for a library of that name.
std::string ob_library_file(const ObContext& context, std::string_view library);

// The entries that hold objects. The listing is kept while the library cannot change under the
// context: during a run, a compile, a report or a build.
std::shared_ptr<const ObEntryCache> ob_list_library_objects(ObContext& context, ObLibNode& node);
void ob_drop_entry_caches(ObContext& context);

} // namespace kv
