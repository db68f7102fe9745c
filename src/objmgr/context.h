// All the state of the object manager, for the development environment or for one run.
//
// Every OB_ function takes the context first. It owns the library list, the table of groups and the
// object instances; nothing is shared between contexts but the trace and the system typedef group.
#pragma once

#include "common/trace.h"
#include "library/library.h"
#include "objmgr/group.h"
#include "objmgr/instance.h"

#include <algorithm>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

class ObCompilerServices;
class ObGridformServices;
struct ObLinkJob;
struct ObRoutineFrame;
struct RtContext;

enum class ObContextMode : std::uint8_t {
    Run, // inside the environment
    BuildExecutable,
    Deployed,
    Compile,
    Debug,
    Idle,
    ApplicationReport,
    CompileList,
    ObjectReport,
};

// How reading or writing a group ended, and why the last search or load found nothing.
enum class ObIoStatus : std::uint8_t {
    Done,
    CannotOpen,
    ReadFailed,
    WriteFailed,
    ScanFailed,
    OutOfDate, // stored by an older release
    NoSuchEntry,
    TypesOnly,
    MissingAncestor,
    ConflictingAncestor,
};

inline constexpr std::string_view typedef_library_name = "kvtyp030.dll";
inline constexpr std::string_view typedef_entry_name = "_typedef.grp";

enum class ObLibKind : std::uint8_t {
    Searched,
    SystemTypes,
    Unlisted, // named by a caller, and passed over by searches
};

// The object entries of a library, in its own order and by their lower-case object names.
struct ObEntryCache {
    std::vector<std::string> entries;
    ObNameMap<std::vector<std::string>> by_object;
};

struct ObLibNode {
    ObLibKind kind = ObLibKind::Searched;
    std::string name;
    std::string path;               // absolute; empty for the system type library
    ObNameMap<ObGroupIndex> groups; // the group table items of this library, by lower-case entry name
    std::shared_ptr<const ObEntryCache> entry_cache;
};

// Searched front to back; the system type library is always first.
using ObLibList = std::list<ObLibNode>;

enum class ObLockState : std::uint8_t { Read, Held, Unlocked, Write };
enum class ObLoadState : std::uint8_t { SymbolsOnly = 1, TypesOnly, Whole };

struct ObGroupItem {
    std::string entry_name;         // with its suffix; empty in a free item
    std::shared_ptr<ObGroup> group; // null while not in memory
    ObLibNode* library = nullptr;
    ObLockState lock_state = ObLockState::Unlocked;
    ObLoadState load_state = ObLoadState::Whole;
    int lock_count = 0;
    bool source_loaded = false;
    bool ancestors_verified = false;
    std::uint32_t revision = 0; // changes with the group, which makes references to it resolve again
};

// Groups, each once, in the order they were added. Lines of ancestors share one list and each reads as many of
// its first groups as it has, so whether a group is among them is answered in O(1) however long the list.
class ObGroupList {
public:
    [[nodiscard]] std::size_t size() const { return groups_.size(); }
    [[nodiscard]] ObGroupIndex operator[](std::size_t place) const { return groups_[place]; }
    // Whether `index` is among those from place `begin` to `end`, `end` excluded.
    [[nodiscard]] bool has(ObGroupIndex index, std::size_t begin, std::size_t end) const
    {
        const std::size_t place = place_of(index);
        return place >= begin && place < end;
    }
    // Whether one of those from `begin` to `end` is no group.
    [[nodiscard]] bool has_invalid(std::size_t begin, std::size_t end) const
    {
        const auto first = std::ranges::lower_bound(invalid_places_, begin);
        return first != invalid_places_.end() && *first < end;
    }
    void add(ObGroupIndex index);

private:
    // A short list, as most lines have, is searched; a longer one keeps each group's place.
    static constexpr std::size_t searched = 16;
    [[nodiscard]] std::size_t place_of(ObGroupIndex index) const;

    std::vector<ObGroupIndex> groups_;
    std::unordered_map<ObGroupIndex, std::size_t> places_; // while longer than `searched`
    std::vector<std::size_t> invalid_places_;              // in order
};

// When each group last changed in one way, on the class clock. The latest changes are logged in order too, so
// that a question about the groups of a line, asked a moment ago, is answered again from the few changes since.
class ObGroupStamps {
public:
    void stamp(ObGroupIndex index);
    // Whether none of `groups` from place `begin` to `end` changed after `since`. `checked` is when the question
    // was last answered yes, and moves on to the latest change.
    bool unchanged(const ObGroupList& groups, std::size_t begin, std::size_t end, std::uint64_t since,
        std::uint64_t& checked) const;
    // Whether that question, last answered yes at `checked`, is answered again from a few changes at most.
    [[nodiscard]] bool few_changes_after(std::uint64_t checked) const;

private:
    struct Change {
        std::uint64_t stamp = 0;
        ObGroupIndex group = no_group;
    };
    std::uint64_t stamp_of(ObGroupIndex index) const;
    std::vector<Change>::const_iterator changes_after(std::uint64_t checked) const;

    std::vector<std::uint64_t> stamps_; // by group index; 0 for never
    std::vector<Change> log_;           // oldest first
    std::uint64_t floor_ = 0;           // changes before it have left the log
};

// The members of the class or enumeration being compiled, until they are installed in it.
struct ObPendingMembers {
    ObFuncTable functions;
    std::vector<ObEventEntry> events;
    std::vector<ObEnumValue> values;
};

struct ObContext {
    ObContext();
    ObContext(const ObContext&) = delete;
    ObContext& operator=(const ObContext&) = delete;
    ~ObContext();

    std::shared_ptr<ObTrace> trace; // never null
    ObCompilerServices* compiler = nullptr;
    ObGridformServices* gridform_services = nullptr; // asked while an executable is built
    ObContextMode mode = ObContextMode::Idle;
    ObIoStatus search_status = ObIoStatus::Done;
    LmiResult write_failure = LmiResult::ok; // what the library said when a write last failed, for the user

    ObLibList lib_list;
    LibraryCache library_cache;
    std::string typedef_library_path; // the file behind typedef_library_name; the installation's by default
    std::string default_appl_library;
    std::string default_appl_entry;

    std::deque<ObGroupItem> group_table;
    std::size_t first_free_item = 0; // no item of group_table before it is free
    ObGroup* typedef_group = nullptr;
    std::shared_ptr<ObGroup> working_group; // parked while a painter edits a fresh copy
    bool working_source_loaded = false;
    // Changes whenever a group is dropped or replaced or a class is altered. Never 0, and never the
    // same in two contexts: whatever was looked up under one value holds while that value does.
    std::uint32_t group_epoch = 0;
    // The same, for what every class's line of ancestors depends on: the classes of the groups, the class
    // symbols, the typedef group and the library list. Moving it on moves group_epoch on too. A group that is
    // replaced or dropped only stamps its item, which ends the lines that passed through it.
    std::uint32_t class_epoch = 0;
    // When each item's group last changed as a whole, or the item was freed or filed again.
    ObGroupStamps replaced_groups;
    // When a class of each group last changed its fields, events, functions or scripts. What was found in the
    // members of a line holds while none of its groups changed them and member_epoch, which every change not
    // put down to a group moves on, holds.
    ObGroupStamps member_changes;
    std::uint32_t member_epoch = 0;
    std::vector<ObGroupIndex>* visited_groups = nullptr; // while a line is walked, the groups resolved through
    std::uint32_t latest_stamp = 0;                      // the latest time stamp that a compile may have relied on

    // Compiling.
    ObPendingMembers pending;
    bool unique_declare = false; // a second declaration of a variable fails

    // Linking.
    ObLinkJob* link_job = nullptr;
    std::vector<std::string> link_errors;
    bool link_failed = false;
    bool check_ancestors = true; // cleared for an executable, whose classes were linked together

    // Running.
    RtContext* run_context = nullptr;
    bool run_state = false;
    ObGroup* run_group = nullptr;
    std::vector<ObGroupIndex> group_stack;
    ObRoutine* open_routine = nullptr;
    ObRoutineFrame* routine_frame = nullptr;
    ObInstanceRef this_ref;
    ObInstanceTable instances;
};

std::unique_ptr<ObContext> OB_MGR_INIT(std::shared_ptr<ObTrace> trace = nullptr);
void OB_MGR_TERMINATE(std::unique_ptr<ObContext> context);
// A context for one run in the environment: the same trace, compiler, typedef group, library list and
// application as the development context, and none of its other groups.
std::unique_ptr<ObContext> ob_create_context(const ObContext& development);

inline ObContextMode OB_GET_MODE(const ObContext& context)
{
    return context.mode;
}

// Answers the previous mode.
ObContextMode OB_SET_MODE(ObContext& context, ObContextMode mode);
void OB_SET_RUNTIME(ObContext& context, bool running);

inline void OB_SET_RUNTIME_THIS(ObContext& context, RtContext* run_context)
{
    context.run_context = run_context;
}

inline const std::vector<std::string>& OB_GET_LINK_ERROR_LIST(const ObContext& context)
{
    return context.link_errors;
}

inline void OB_FREE_LINK_ERROR_LIST(ObContext& context)
{
    context.link_errors.clear();
}

// Gives the context a new group_epoch and member_epoch.
void ob_forget_lookups(ObContext& context);
// Gives the context a new class_epoch and group_epoch, for a change to what classes resolve to.
void ob_forget_classes(ObContext& context);
// Increases with every call, in all contexts.
std::uint64_t ob_class_clock();
// For a group that is replaced, read again or dropped: its item stamped, and a new group_epoch.
void ob_forget_group(ObContext& context, ObGroupIndex index);
// For a change to the members of a class of the group: the group stamped, and a new group_epoch.
void ob_forget_members(ObContext& context, ObGroupIndex index);

// Holds a mode for the length of a scope.
class ObModeScope {
public:
    ObModeScope(ObContext& context, ObContextMode mode)
        : context_(context)
        , previous_(OB_SET_MODE(context, mode))
    {
    }
    ~ObModeScope() { OB_SET_MODE(context_, previous_); }
    ObModeScope(const ObModeScope&) = delete;
    ObModeScope& operator=(const ObModeScope&) = delete;

private:
    ObContext& context_;
    ObContextMode previous_;
};

} // namespace kv
