// Views over all the libraries of the list: what has to be compiled again, and what descends from what.
// Both read only the global symbols of each entry, once, and unload the unlocked groups afterwards.
#pragma once

#include "objmgr/context.h"

namespace kv {

struct ObCompileListEntry {
    std::string library;
    std::string source_entry;

    friend bool operator==(const ObCompileListEntry&, const ObCompileListEntry&) = default;
};

enum class ObCompileListScope : std::uint8_t {
    out_of_date,  // the entries that have to be compiled again
    every_object, // every object of the libraries, up to date or not
};

// The entries of that scope, each after its ancestors, and every Gridform.
std::vector<ObCompileListEntry> OB_BUILD_ORDERED_COMPILE_LIST(
    ObContext& context, ObCompileListScope scope = ObCompileListScope::out_of_date);

struct ObHierarchyEntry {
    std::string name;
    ObClassId class_id;
    int parent = not_found; // the position of its ancestor in the list, which is an earlier one
};

// The applications, windows, menus or user objects; empty for any other class.
std::vector<ObHierarchyEntry> OB_BUILD_HIERARCHY_LIST(ObContext& context, ObTypeWord system_class);

} // namespace kv
