// Making contexts, and the mode that tells what kind of work one is doing.
#include "objmgr/context.h"

#include "objmgr/library_list.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "shared/strings.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <ranges>

namespace kv {

// Creates and ends contexts, switches them between kinds of work, and keeps the counters that tell
// when an earlier lookup has gone stale. A new context starts with fresh epochs and the ob_forget_
// functions replace them after a change, so a cache is checked by comparing one number. Changes to
// one group are also stamped from a common clock in ObGroupStamps, which answers for a range of an
// ObGroupList. A class change moves on all three epochs, while a group or member change moves on
// group_epoch alone and leaves a stamp.
ObContext::ObContext()
    : trace(std::make_shared<ObTrace>())
{
    ob_forget_classes(*this);
}

ObContext::~ObContext()
{
    // The structures in the groups' variables are listed in the instance table, so they go first.
    working_group.reset();
    // Members are destroyed in reverse order of declaration, so left to themselves the instances
    // would go before group_table and working_group.
    group_table.clear();
}

std::unique_ptr<ObContext> OB_MGR_INIT(std::shared_ptr<ObTrace> trace)
{
    auto context = std::make_unique<ObContext>();
    if (trace)
        context->trace = std::move(trace);
    context->typedef_library_path = join_path(installation_folder(), typedef_library_name);
    ObLibNode& system_types = context->lib_list.emplace_back();
    system_types.kind = ObLibKind::SystemTypes;
    system_types.name = typedef_library_name;
    return context;
}

void OB_MGR_TERMINATE(std::unique_ptr<ObContext> context)
{
    context.reset();
}

std::unique_ptr<ObContext> ob_create_context(const ObContext& development)
{
    std::unique_ptr<ObContext> context = OB_MGR_INIT(development.trace);
    context->compiler = development.compiler;
    context->gridform_services = development.gridform_services;
    context->typedef_library_path = development.typedef_library_path;
    context->default_appl_library = development.default_appl_library;
    context->default_appl_entry = development.default_appl_entry;
    context->latest_stamp = development.latest_stamp;
    OB_SET_LIBLIST(*context, OB_GET_LIBLIST(development));

    if (const ObGroup* shared = development.typedef_group) {
        // A group knows one index only, so it takes the same place in both tables.
        const auto index = static_cast<std::size_t>(shared->index);
        context->group_table.resize(index + 1);
        ObGroupItem& item = context->group_table[index] = development.group_table[index];
        // The copied item still points into the development context's library list, so it is
        // turned to this context's own first node.
        item.library = &context->lib_list.front();
        item.library->groups[ascii_lower(item.entry_name)] = shared->index;
        context->typedef_group = item.group.get();
    }
    return context;
}

ObContextMode OB_SET_MODE(ObContext& context, ObContextMode mode)
{
    const ObContextMode previous = std::exchange(context.mode, mode);
    // Leaving CompileList, Compile or Debug, or entering Compile, drops the cached listings; going
    // from Idle to Run keeps them. ObModeScope restores through here too, so a compile scope
    // entered from Idle drops them at both ends.
    const bool listings_may_be_stale = previous == ObContextMode::CompileList || mode == ObContextMode::Compile
        || previous == ObContextMode::Compile || previous == ObContextMode::Debug;
    if (mode != previous && listings_may_be_stale)
        ob_drop_entry_caches(context);
    return previous;
}

void OB_SET_RUNTIME(ObContext& context, bool running)
{
    if (context.run_state && context.mode != ObContextMode::Debug) {
        ob_drop_entry_caches(context);
        if (context.mode != ObContextMode::Deployed)
            OB_SET_MODE(context, ObContextMode::Idle);
    } else if (!context.run_state && context.mode == ObContextMode::Idle) {
        OB_SET_MODE(context, ObContextMode::Run);
    }
    // Attach and detach happen only when the state really changes, which keeps them paired when a
    // call repeats the current state. run_state is set last because the tests above need its old
    // value.
    if (running && !context.run_state)
        LMI_ATTACH_OBJMGR(context.library_cache);
    else if (!running && context.run_state)
        LMI_DETACH_OBJMGR(context.library_cache);
    context.run_state = running;
}

namespace {

void new_group_epoch(ObContext& context)
{
    // Shared by all contexts, because they share the typedef group and the caches in it.
    static std::atomic<std::uint32_t> last_epoch;
    // If one context filled a cache under epoch 5 and another holds 7, the second sees a mismatch
    // and does not take the first one's answers.
    context.group_epoch = ++last_epoch;
}

} // namespace

void ob_forget_lookups(ObContext& context)
{
    static std::atomic<std::uint32_t> last_epoch;
    context.member_epoch = ++last_epoch;
    new_group_epoch(context);
}

std::uint64_t ob_class_clock()
{
    static std::atomic<std::uint64_t> ticks;
    // The first answer is 1, which leaves 0 free to mean never stamped.
    return ++ticks;
}

void ObGroupStamps::stamp(ObGroupIndex index)
{
    if (index < 0)
        return;
    const auto place = static_cast<std::size_t>(index);
    if (place >= stamps_.size())
        stamps_.resize(place + 1);
    const std::uint64_t now = ob_class_clock();
    stamps_[place] = now;
    // The log is only a shortcut, so it is kept short: a question last answered before its floor looks at
    // every group.
    constexpr std::size_t kept_changes = 4096;
    // At 8192 entries the older 4096 go, and the floor becomes the stamp of the oldest one kept.
    // For a check at or after the floor, each later change is therefore still in the log.
    if (log_.size() == 2 * kept_changes) {
        floor_ = log_[kept_changes].stamp;
        log_.erase(log_.begin(), log_.begin() + kept_changes);
    }
    log_.push_back({now, index});
}

std::uint64_t ObGroupStamps::stamp_of(ObGroupIndex index) const
{
    const auto place = static_cast<std::size_t>(index);
    return place < stamps_.size() ? stamps_[place] : 0;
}

bool ObGroupStamps::few_changes_after(std::uint64_t checked) const
{
    constexpr std::size_t few = 16;
    if (log_.empty() || log_.back().stamp <= checked)
        return true;
    return checked >= floor_ && static_cast<std::size_t>(log_.end() - changes_after(checked)) <= few;
}

std::vector<ObGroupStamps::Change>::const_iterator ObGroupStamps::changes_after(std::uint64_t checked) const
{
    // The binary search needs rising stamps, which the clock gives. With stamps 3, 7 and 9 and
    // checked at 7, the answer points at 9.
    return std::ranges::upper_bound(log_, checked, {}, &Change::stamp);
}

bool ObGroupStamps::unchanged(
    const ObGroupList& groups, std::size_t begin, std::size_t end, std::uint64_t since, std::uint64_t& checked) const
{
    if (groups.has_invalid(begin, end))
        return false;
    // checked must come from the same range and the same since, as changes up to it are not looked
    // at again.
    checked = std::max(checked, since);
    if (log_.empty() || log_.back().stamp <= checked)
        return true;
    // Each change since is looked for among the groups, or each group's stamp read: whichever is fewer steps.
    const auto newer = changes_after(checked);
    // For a line of three groups, two newer changes are looked up in the list, while five make it
    // read the three stamps instead. Below the floor the log is incomplete, so the stamps decide.
    const bool unchanged = checked >= floor_ && static_cast<std::size_t>(log_.end() - newer) <= end - begin
        ? std::none_of(newer, log_.end(), [&](const Change& change) { return groups.has(change.group, begin, end); })
        : std::ranges::all_of(
              std::views::iota(begin, end), [&](std::size_t place) { return stamp_of(groups[place]) <= since; });
    if (unchanged)
        checked = log_.back().stamp;
    return unchanged;
}

std::size_t ObGroupList::place_of(ObGroupIndex index) const
{
    if (groups_.size() > searched) {
        const auto found = places_.find(index);
        return found == places_.end() ? SIZE_MAX : found->second;
    }
    const auto found = std::ranges::find(groups_, index);
    return found == groups_.end() ? SIZE_MAX : static_cast<std::size_t>(found - groups_.begin());
}

void ObGroupList::add(ObGroupIndex index)
{
    if (place_of(index) != SIZE_MAX)
        return;
    if (index < 0)
        invalid_places_.push_back(groups_.size());
    groups_.push_back(index);
    // The seventeenth group fills the map with all places at once, because place_of turns to the
    // map as soon as the list is longer than 16.
    if (groups_.size() == searched + 1) {
        for (std::size_t place = 0; place < groups_.size(); ++place)
            places_.emplace(groups_[place], place);
    } else if (groups_.size() > searched) {
        places_.emplace(index, groups_.size() - 1);
    }
}

void ob_forget_group(ObContext& context, ObGroupIndex index)
{
    context.replaced_groups.stamp(index);
    new_group_epoch(context);
}

void ob_forget_members(ObContext& context, ObGroupIndex index)
{
    context.member_changes.stamp(index);
    new_group_epoch(context);
}

void ob_forget_classes(ObContext& context)
{
    static std::atomic<std::uint32_t> last_epoch;
    context.class_epoch = ++last_epoch;
    ob_forget_lookups(context);
}

} // namespace kv
