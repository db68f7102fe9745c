// Depth-first walks over the class references of stored groups.
// An entry is marked before its references are followed, so a cycle of ancestors ends the walk there.
#include "objmgr/compile_list.h"

#include "objmgr/global_search.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "shared/strings.h"

#include <map>

namespace kv {
namespace {

using EntryKey = std::pair<const ObLibNode*, std::string>;

// The library counts by the address of its node, so the nodes must stay in place during a walk.
// Entries of one name in two libraries are kept apart; spellings that differ only in case are not.
EntryKey key_of(const ObLibNode& library, std::string_view entry_name)
{
    return {&library, ascii_lower(entry_name)};
}

// Holds the mode of a walk, and leaves no group behind that the walk or an earlier load has read.
class Walk {
public:
    explicit Walk(ObContext& context)
        : context_(context)
        , mode_(context, ObContextMode::CompileList)
    {
        LMI_ATTACH_OBJMGR(context_.library_cache);
        OB_CLEAR_UNLOCKED_GROUPS(context_);
    }

    ~Walk()
    {
        // The groups are cleared while the library cache is still attached.
        OB_CLEAR_UNLOCKED_GROUPS(context_);
        LMI_DETACH_OBJMGR(context_.library_cache);
    }

protected:
    // Null for a system class and for one that no library holds.
    const ObGroupItem* item_declaring(const ObGlbsymTable::Entry& symbol, int level)
    {
        const ObGlbsymEntry& reference = symbol.value;
        // A declaration is passed over, as it would lead the walk back to the group it came from.
        if (reference.kind != ObSymbolKind::Class || reference.scope != ObSymbolScope::Reference
            || reference.level != level)
            return nullptr;
        // The class is searched for by name, so the answer is the entry that the library list
        // yields now.
        const ObGlobalRef found = ob_global_class_search(context_, symbol.name);
        return is_system_type(found.type) ? nullptr : ob_group_item(context_, found.group);
    }

    std::vector<ObLibNode*> searched_libraries()
    {
        std::vector<ObLibNode*> libraries;
        for (ObLibNode& library : context_.lib_list) {
            if (library.kind == ObLibKind::Searched)
                libraries.push_back(&library);
        }
        return libraries;
    }

    ObContext& context_;

private:
    // Destroyed after the body of ~Walk has run, so the last clearing still takes place in
    // CompileList mode.
    ObModeScope mode_;
};

class CompileOrder : Walk {
public:
    CompileOrder(ObContext& context, ObCompileListScope scope)
        : Walk(context)
        , scope_(scope)
    {
    }

    std::vector<ObCompileListEntry> build()
    {
        // Applications come first, along with those ancestors of theirs that need listing. The
        // second pass meets them again, but states_ keeps them from being listed twice.
        for (ObLibNode* library : searched_libraries())
            visit_entries(*library, [](ObTypeWord system_class) { return system_class == class_application; });
        for (ObLibNode* library : searched_libraries()) {
            visit_entries(*library, [](ObTypeWord system_class) { return system_class != class_gridform; });
            for (const std::string& entry : ob_list_entries(context_, library->name)) {
                // Gridforms are not judged by stamps. Each source entry is listed whatever the
                // scope; an entry that already bears the compiled name is skipped.
                if (ob_entry_class(entry) == class_gridform && ob_compiled_entry_name(entry) != entry)
                    list_.push_back({library->name, entry});
            }
        }
        // Empties the member, so build serves for one call per object.
        return std::move(list_);
    }

private:
    // Only AncestorChanged is handed down to descendants; judge ignores the other states of an
    // ancestor.
    enum class State : std::uint8_t { AncestorChanged, UsedClassChanged, NotCompiled, UpToDate };

    void visit_entries(ObLibNode& library, bool (*is_wanted)(ObTypeWord))
    {
        const auto listing = ob_list_library_objects(context_, library);
        for (const std::string& entry : listing->entries) {
            if (is_wanted(ob_entry_class(entry)))
                visit(library, entry);
        }
    }

    State visit(const ObLibNode& library, const std::string& entry_name)
    {
        // If w_a and w_b name each other as ancestor, the visit to w_a reaches w_b, which finds
        // w_a already entered as UpToDate and goes no further. The recursion adds entries while
        // place is in use, which a std::map allows without invalidating it.
        const auto [place, is_new] = states_.try_emplace(key_of(library, entry_name), State::UpToDate);
        if (is_new) {
            place->second = judge(ob_group_symbols_by_entry(context_, library.name, entry_name));
            // Listed only after judge has visited the ancestors, which puts them earlier in the
            // list.
            if (place->second != State::UpToDate || scope_ == ObCompileListScope::every_object)
                list_.push_back({library.name, ob_source_entry_name(entry_name)});
        }
        return place->second;
    }

    // Example: w_base changed at 120, w_mid was compiled at 100 and last changed at 90, w_top was
    // compiled at 130. Since 120 > 100, w_mid is AncestorChanged, and w_top becomes so too,
    // although 90 is not above 130.
    State judge(const ObGroup* group)
    {
        if (!group)
            return State::NotCompiled;
        const auto changed_since = [&](const ObGroupItem& used) {
            return used.group->change_stamp > group->compile_stamp;
        };
        // A flag rather than an early return, so that the remaining ancestors are visited and
        // listed before this entry. For the same reason visit stands before the stamp comparison,
        // which could otherwise short-circuit it.
        bool ancestor_changed = false;
        for (const auto& symbol : group->symbols) {
            const ObGroupItem* ancestor = item_declaring(symbol, depends_on_ancestor);
            if (ancestor
                && (visit(*ancestor->library, ancestor->entry_name) == State::AncestorChanged
                    || changed_since(*ancestor)))
                ancestor_changed = true;
        }
        if (ancestor_changed)
            return State::AncestorChanged;
        // Used classes are compared by stamp but not visited, so they impose no order on the list.
        for (const auto& symbol : group->symbols) {
            if (const ObGroupItem* used = item_declaring(symbol, depends_on_fields); used && changed_since(*used))
                return State::UsedClassChanged;
        }
        const bool is_usable =
            group->version >= group_format_version && group->compile_state != ObCompileState::TypesOnly;
        return is_usable ? State::UpToDate : State::NotCompiled;
    }

    ObCompileListScope scope_;
    std::map<EntryKey, State> states_;
    std::vector<ObCompileListEntry> list_;
};

class Hierarchy : Walk {
public:
    using Walk::Walk;

    std::vector<ObHierarchyEntry> build(ObTypeWord system_class)
    {
        for (ObLibNode* library : searched_libraries()) {
            const auto listing = ob_list_library_objects(context_, *library);
            for (const std::string& entry : listing->entries) {
                if (ob_entry_class(entry) == system_class)
                    visit(*library, entry);
            }
        }
        return std::move(list_);
    }

private:
    int visit(const ObLibNode& library, const std::string& entry_name)
    {
        const auto [place, is_new] = positions_.try_emplace(key_of(library, entry_name), not_found);
        const ObGroup* group = is_new ? ob_group_symbols_by_entry(context_, library.name, entry_name) : nullptr;
        // Covers an entry visited before, whose position is returned, and one that cannot be read,
        // which stays not_found. An entry still being visited also gives not_found, so a cycle
        // leaves a parent unset.
        if (!group)
            return place->second;

        ObHierarchyEntry entry{std::string(ob_object_name(entry_name)), {group->index, no_type}, not_found};
        for (const auto& symbol : group->symbols) {
            if (symbol.value.kind == ObSymbolKind::Class && symbol.value.scope == ObSymbolScope::Declaration)
                entry.class_id.type = static_cast<ObTypeWord>(symbol.value.second);
            // An entry has room for one parent, so the is_ancestor flag is required besides the
            // level that suffices for CompileOrder.
            const ObGroupItem* ancestor =
                symbol.value.is_ancestor ? item_declaring(symbol, depends_on_ancestor) : nullptr;
            if (ancestor)
                entry.parent = visit(*ancestor->library, ancestor->entry_name);
        }
        list_.push_back(std::move(entry));
        // The position is known only now, as the recursion may have added ancestors. Visiting
        // w_child first puts w_base at 0 and w_child at 1 with parent 0.
        return place->second = static_cast<int>(list_.size()) - 1;
    }

    std::map<EntryKey, int> positions_;
    std::vector<ObHierarchyEntry> list_;
};

} // namespace

std::vector<ObCompileListEntry> OB_BUILD_ORDERED_COMPILE_LIST(ObContext& context, ObCompileListScope scope)
{
    return CompileOrder(context, scope).build();
}

std::vector<ObHierarchyEntry> OB_BUILD_HIERARCHY_LIST(ObContext& context, ObTypeWord system_class)
{
    const bool is_inheritable = system_class == class_application || system_class == class_window
        || system_class == class_menu || system_class == class_user_object;
    // For any other class no Walk is created, so no groups are unloaded either.
    return is_inheritable ? Hierarchy(context).build(system_class) : std::vector<ObHierarchyEntry>();
}

} // namespace kv
