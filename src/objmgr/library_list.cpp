// Keeping the library list, and the listings of its libraries.
#include "objmgr/library_list.h"

#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "platform/kernel/path.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// Tries the names of the whole list before any path, so a node that bears the name wins over an
// earlier one that merely leads to the same file.
ObLibList::iterator find_node(ObLibList& list, std::string_view library)
{
    const auto by_name =
        std::ranges::find_if(list, [&](const ObLibNode& node) { return ascii_iequals(node.name, library); });
    // An empty name can match by name only; it is not turned into a path.
    if (by_name != list.end() || library.empty())
        return by_name;
    const std::string path = full_path(library);
    return std::ranges::find_if(list, [&](const ObLibNode& node) { return ascii_iequals(node.path, path); });
}

// Appends without looking for a duplicate, so callers search first. The reference stays good as
// the list grows or is spliced.
ObLibNode& ob_add_liblist_node(ObLibList& list, std::string_view library, ObLibKind kind)
{
    ObLibNode& node = list.emplace_back();
    node.kind = kind;
    node.name = library;
    node.path = full_path(library);
    return node;
}

// In the modes not named here the answer depends on whether a run is in progress.
bool listing_stays_true(const ObContext& context)
{
    switch (context.mode) {
    case ObContextMode::ApplicationReport:
    case ObContextMode::BuildExecutable:
    case ObContextMode::Compile:
    case ObContextMode::CompileList:
    case ObContextMode::Debug:
    case ObContextMode::Deployed:
        return true;
    default:
        return context.run_state;
    }
}

} // namespace

// The list must already hold its first node, which stays in front whatever is asked for. With T,
// A, B on the list and B, C requested, A and B are set aside, B is spliced back with its groups, C
// is added, and A's groups are freed, leaving T, B, C.
void OB_SET_LIBLIST(ObContext& context, std::span<const std::string> libraries)
{
    if (libraries.empty())
        return;
    // Nodes are spliced, never copied, because the group table points at them.
    ObLibList leaving;
    leaving.splice(leaving.end(), context.lib_list, std::next(context.lib_list.begin()), context.lib_list.end());
    for (const std::string& library : libraries) {
        // A library named twice, or one that leads to the first node's file, keeps its earlier
        // place.
        if (find_node(context.lib_list, library) != context.lib_list.end())
            continue;
        // The node may have been Unlisted until now; being named makes it Searched.
        if (const auto staying = find_node(leaving, library); staying != leaving.end()) {
            staying->kind = ObLibKind::Searched;
            context.lib_list.splice(context.lib_list.end(), leaving, staying);
        } else {
            ob_add_liblist_node(context.lib_list, library, ObLibKind::Searched);
        }
    }
    for (ObLibNode& node : leaving) {
        // The groups are taken out of the node first, so the loop walks a container that freeing a
        // group cannot reach through the node.
        for (const auto& [entry, index] : std::exchange(node.groups, {}))
            ob_free_group_item(context, index);
    }
    // Another order may give a name another meaning.
    for (ObGroupItem& item : context.group_table)
        ++item.revision;
    // The raised revisions make ob_is_resolved refuse symbols linked under the old order, so that
    // their next use searches again.
    ob_forget_classes(context);
}

std::vector<std::string> OB_GET_LIBLIST(const ObContext& context)
{
    std::vector<std::string> names;
    for (const ObLibNode& node : context.lib_list) {
        if (node.kind == ObLibKind::Searched)
            names.push_back(node.name);
    }
    return names;
}

void OB_SET_DEFAULT_APPL(ObContext& context, std::string_view library, std::string_view name)
{
    context.default_appl_library = library;
    context.default_appl_entry = name.empty() ? std::string() : ob_entry_name(name, class_application);
}

ObLibNode* ob_find_liblist_node(ObContext& context, std::string_view library)
{
    const auto found = find_node(context.lib_list, library);
    return found == context.lib_list.end() ? nullptr : &*found;
}

// An Unlisted node is found by later lookups, but OB_SET_LIBLIST drops it unless the new list
// names it.
ObLibNode& ob_library_node(ObContext& context, std::string_view library)
{
    ObLibNode* listed = ob_find_liblist_node(context, library);
    return listed ? *listed : ob_add_liblist_node(context.lib_list, library, ObLibKind::Unlisted);
}

std::string ob_library_file(const ObContext& context, std::string_view library)
{
    if (ascii_iequals(library, typedef_library_name))
        return context.typedef_library_path;
    // A listed library stays the same file when a script changes the current folder.
    const auto listed = std::ranges::find(context.lib_list, library, &ObLibNode::name);
    return listed == context.lib_list.end() ? std::string(library) : listed->path;
}

// The shared pointer keeps a listing readable for its holder after ob_drop_entry_caches has
// cleared the node's own.
std::shared_ptr<const ObEntryCache> ob_list_library_objects(ObContext& context, ObLibNode& node)
{
    if (node.entry_cache)
        return node.entry_cache;
    auto listing = std::make_shared<ObEntryCache>();
    for (const std::string& entry : ob_list_entries(context, node.name)) {
        // An entry is kept only if its class is known and ob_compiled_entry_name gives back the
        // same name.
        if (ob_entry_class(entry) == no_type || ob_compiled_entry_name(entry) != entry)
            continue;
        listing->entries.push_back(entry);
        // Keys are lower case, so a lookup must lower its name too. Entries of different classes
        // can share one object name.
        listing->by_object[ascii_lower(ob_object_name(entry))].push_back(entry);
    }
    // Otherwise the node stays without a cache and the next call reads the library again.
    if (listing_stays_true(context))
        node.entry_cache = listing;
    return listing;
}

void ob_drop_entry_caches(ObContext& context)
{
    for (ObLibNode& node : context.lib_list)
        node.entry_cache.reset();
}

} // namespace kv
