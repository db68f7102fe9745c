// Searches for global names along the library list, and the lists of object names.
#include "objmgr/global_search.h"

#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/types.h"
#include "objmgr/variables.h"
#include "shared/strings.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// The objects that declare a global of their own name.
constexpr std::array<ObTypeWord, 5> declaring_classes{
    class_function, class_menu, class_structure, class_user_object, class_window};

// One search. It remembers the first failure to load an entry that may have held the name.
class Search {
public:
    Search(ObContext& context, std::string_view name, ObSymbolKind kind)
        : context_(context)
        , name_(ascii_lower(name))
        , kind_(kind)
    {
    }

    ObGlobalRef in_list()
    {
        for (ObLibNode& library : context_.lib_list) {
            if (library.kind != ObLibKind::Searched)
                continue;
            if (const ObGlobalRef found = in_library(library))
                return found;
        }
        context_.search_status = failure_;
        return {};
    }

    ObGlobalRef in_library(ObLibNode& library)
    {
        ObGlobalRef found = in_application(library);
        if (!found) {
            for (const std::string& entry : entries_named(library)) {
                if ((found = in_entry(library, entry)))
                    break;
            }
        }
        context_.search_status = found ? ObIoStatus::Done : failure_;
        return found;
    }

private:
    ObGroup* load(ObLibNode& library, std::string_view entry)
    {
        if (context_.mode == ObContextMode::CompileList || context_.mode == ObContextMode::ObjectReport)
            return ob_group_symbols_by_entry(context_, library.name, entry);
        return ob_open_group_entry(context_, library.name, entry);
    }

    ObGlobalRef in_application(ObLibNode& library)
    {
        if (context_.default_appl_entry.empty()
            || ob_find_liblist_node(context_, context_.default_appl_library) != &library)
            return {};
        return ob_glbsym_search_group(load(library, context_.default_appl_entry), name_, kind_);
    }

    ObGlobalRef in_entry(ObLibNode& library, std::string_view entry)
    {
        const ObGroup* group = load(library, entry);
        if (!group && failure_ == ObIoStatus::Done)
            failure_ = context_.search_status;
        return ob_glbsym_search_group(group, name_, kind_);
    }

    bool is_unsaved(const ObLibNode& library, const std::string& entry)
    {
        const auto filed = library.groups.find(entry);
        const ObGroupItem* item = filed == library.groups.end() ? nullptr : ob_group_item(context_, filed->second);
        return item && item->group && item->group->unsaved_changes;
    }

    // Those that the library holds, and those made for it that it does not hold yet.
    std::vector<std::string> entries_named(ObLibNode& library)
    {
        const auto listing = ob_list_library_objects(context_, library);
        const auto stored = listing->by_object.find(name_);
        std::vector<std::string> entries;
        for (const ObTypeWord system_class : declaring_classes) {
            if (kind_ == ObSymbolKind::Function && system_class != class_function)
                continue;
            std::string entry = ob_entry_name(name_, system_class);
            const auto is_entry = [&](const std::string& name) { return ascii_iequals(name, entry); };
            if ((stored != listing->by_object.end() && std::ranges::any_of(stored->second, is_entry))
                || is_unsaved(library, entry))
                entries.push_back(std::move(entry));
        }
        return entries;
    }

    ObContext& context_;
    std::string name_;
    ObSymbolKind kind_;
    ObIoStatus failure_ = ObIoStatus::Done;
};

} // namespace

ObGlobalRef ob_glbsym_search_group(const ObGroup* group, std::string_view name, ObSymbolKind kind)
{
    const int index =
        group ? ob_glbsym_find(group->symbols, ascii_lower(name), kind, ObSymbolScope::Declaration) : not_found;
    if (index == not_found || group->symbols[index].second == not_found)
        return {};
    const ObGlbsymEntry& symbol = group->symbols[index];
    if (kind == ObSymbolKind::Class)
        return {group->index, static_cast<ObTypeWord>(symbol.second), index};
    return {group->index, symbol.first, symbol.second};
}

ObGlobalRef OB_GLOBAL_DECL_SEARCH(ObContext& context, std::string_view name)
{
    return Search(context, name, ObSymbolKind::Variable).in_list();
}

ObGlobalRef OB_GLOBAL_FUNC_DECL_SEARCH(ObContext& context, std::string_view name)
{
    return Search(context, name, ObSymbolKind::Function).in_list();
}

ObGlobalRef ob_global_class_search(ObContext& context, std::string_view name)
{
    context.search_status = ObIoStatus::Done;
    if (const ObGlobalRef system = ob_glbsym_search_group(context.typedef_group, name, ObSymbolKind::Class))
        return system;
    return Search(context, name, ObSymbolKind::Class).in_list();
}

ObGlobalRef ob_find_func_in_lib(ObContext& context, std::string_view name, std::string_view library)
{
    return Search(context, name, ObSymbolKind::Function).in_library(ob_library_node(context, library));
}

bool OB_IS_A_SYSTEM_CLASS(ObContext& context, std::string_view name)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_is_a_system_class");
    return static_cast<bool>(ob_glbsym_search_group(context.typedef_group, name, ObSymbolKind::Class));
}

ObLibNode* ob_find_entry_library(ObContext& context, std::string_view entry_name)
{
    const std::string object = ascii_lower(ob_object_name(entry_name));
    const auto is_entry = [&](const std::string& name) { return ascii_iequals(name, entry_name); };
    for (ObLibNode& library : context.lib_list) {
        if (library.kind != ObLibKind::Searched)
            continue;
        const auto listing = ob_list_library_objects(context, library);
        const auto stored = listing->by_object.find(object);
        if (stored != listing->by_object.end() && std::ranges::any_of(stored->second, is_entry))
            return &library;
    }
    return nullptr;
}

std::vector<std::string> OB_GET_GLOBAL_VARS_OF_CLASS(ObContext& context, ObTypeWord type)
{
    const ObGroup* application =
        ob_group_symbols_by_entry(context, context.default_appl_library, context.default_appl_entry);
    if (!application)
        return {};
    std::vector<std::string> names;
    for (const auto& symbol : application->symbols) {
        const ObGlbsymEntry& entry = symbol.value;
        if (entry.kind == ObSymbolKind::Variable && entry.scope == ObSymbolScope::Declaration && entry.first == type
            && entry.second != not_found)
            names.push_back(symbol.name);
    }
    return names;
}

std::vector<std::string> OB_GET_OBJNAMES_OF_CLASS(ObContext& context, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_objnames_of_class");
    std::vector<std::string> names;
    for (const std::string& library : OB_GET_LIBLIST(context))
        std::ranges::move(OB_GET_OBJNAMES_OF_CLASS_IN_LIB(context, system_class, library), std::back_inserter(names));
    return names;
}

std::vector<std::string> OB_GET_OBJNAMES_OF_CLASS_IN_LIB(
    ObContext& context, ObTypeWord system_class, std::string_view library)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_objnames_of_class_in_lib");
    const std::string suffix = ob_entry_name({}, system_class);
    std::vector<std::string> names;
    for (const std::string& entry : ob_list_entries(context, library)) {
        if (ascii_iends_with(entry, suffix))
            names.emplace_back(ob_object_name(entry));
    }
    return names;
}

std::vector<std::string> OB_GET_GLOBAL_FUNC_NAMES(ObContext& context)
{
    return OB_GET_OBJNAMES_OF_CLASS(context, class_function);
}

std::vector<std::string> OB_GET_GLOBAL_FUNC_NAMES_IN_LIB(ObContext& context, std::string_view library)
{
    return OB_GET_OBJNAMES_OF_CLASS_IN_LIB(context, class_function, library);
}

} // namespace kv
