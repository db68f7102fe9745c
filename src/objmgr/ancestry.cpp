// Walks up the ancestors of a class, and out through the classes that enclose it.
#include "objmgr/ancestry.h"

#include <algorithm>
#include <ranges>
#include <span>
#include <vector>

namespace kv {
namespace {

bool is_class(ObClass type)
{
    return type && type.desc->kind == ObTypeKind::Class;
}

template <typename Classes>
bool contains(const Classes& classes, ObClass wanted)
{
    return std::ranges::find(classes, wanted) != classes.end();
}

// A trunk of its own for classes given nearest first.
ObLine separate_line(std::span<const ObClass> classes)
{
    auto trunk = std::make_shared<ObLineTrunk>();
    for (const ObClass& generation : classes | std::views::reverse)
        trunk->push_back(generation);
    return {std::move(trunk), classes.size()};
}

// Stops before the first class that comes again, which costs O(depth squared): only a cycle needs it.
std::vector<ObClass> line_with_cycle(ObContext& context, ObClass start)
{
    std::vector<ObClass> classes;
    for (ObClass current = start; current && !contains(classes, current);) {
        classes.push_back(current);
        if (!is_class_type(current.desc->ancestor))
            break;
        current = ob_resolve_class(context, current.group, current.desc->ancestor);
    }
    return classes;
}

ObLineView kept_view(const ObLineCache& cache)
{
    return {cache.trunk.get(), 0, cache.length};
}

ObLineLaid& laid_of(const ObLineCache& cache)
{
    return cache.trunk->laid(cache.length - 1);
}

void drop(ObLineCache& cache)
{
    cache.trunk.reset();
    cache.summary.reset();
}

// Whether the line that ends at `place` still holds, looking at its groups from place `begin` on.
bool unchanged_from(const ObContext& context, ObLineTrunk& trunk, std::size_t place, std::size_t begin)
{
    ObLineLaid& laid = trunk.laid(place);
    return !laid.dropped && laid.epoch == context.class_epoch
        && context.replaced_groups.unchanged(trunk.groups(), begin, laid.group_count, laid.walked_at, laid.checked_at);
}

// After many changes the shorter lines of the trunk, on which this one was laid, are checked first, from the root
// down, so that each adds only the groups of its own walk: asking for each line of a long chain after many changes
// costs O(its length), not O(its length squared). Only the trunk is read, never the classes, which a replaced
// group may have taken with it. When a line no longer holds, neither do those laid on it, since it still held when
// they were walked.
bool holds_after_many_changes(const ObContext& context, ObLineTrunk& trunk, std::size_t place)
{
    std::size_t top = place;
    while (top > 0) {
        const ObLineLaid& base = trunk.laid(top - 1);
        if (base.dropped || base.epoch != context.class_epoch)
            break;
        --top;
        if (context.replaced_groups.few_changes_after(base.checked_at))
            break;
    }
    bool holding = true;
    std::size_t begin = 0;
    for (std::size_t at = top; at <= place; ++at) {
        holding = holding && unchanged_from(context, trunk, at, begin);
        trunk.laid(at).dropped = !holding;
        begin = trunk.laid(at).group_count;
    }
    return holding;
}

// A line that no longer holds is dropped, so that it is checked in full once at most.
bool holds(const ObContext& context, ObLineCache& cache)
{
    if (!cache.trunk)
        return false;
    ObLineTrunk& trunk = *cache.trunk;
    const std::size_t place = cache.length - 1;
    const bool holding = context.replaced_groups.few_changes_after(trunk.laid(place).checked_at)
        ? unchanged_from(context, trunk, place, 0)
        : holds_after_many_changes(context, trunk, place);
    if (!holding) {
        trunk.laid(place).dropped = true;
        drop(cache);
    }
    return holding;
}

// The kept line of the class's ancestor while it is still the rest of this line as it was laid: the same stretch of
// the same trunk. Its class is read, so this line must hold.
ObLineCache* base_of(const ObLineCache& cache)
{
    if (cache.length < 2)
        return nullptr;
    ObLineCache& base = (*cache.trunk)[cache.length - 2].desc->line_cache;
    return base.trunk == cache.trunk && base.length == cache.length - 1 ? &base : nullptr;
}

void add_groups(std::vector<ObGroupIndex>& to, const ObLineCache& cache)
{
    for (std::size_t place = 0; place < laid_of(cache).group_count; ++place)
        to.push_back(cache.trunk->groups()[place]);
}

// Notes the classes that the walk passes and the groups that it resolves through, step by step, for as long as it
// lasts: what a step resolves belongs to the line of its class and of every class passed before it.
class VisitedGroups {
public:
    explicit VisitedGroups(ObContext& context)
        : context_(context)
        , outer_(context.visited_groups)
    {
        context.visited_groups = &groups_;
    }
    ~VisitedGroups()
    {
        context_.visited_groups = outer_;
        if (!outer_)
            return;
        outer_->insert(outer_->end(), groups_.begin(), groups_.end());
        if (line_.trunk)
            add_groups(*outer_, line_);
    }
    VisitedGroups(const VisitedGroups&) = delete;
    VisitedGroups& operator=(const VisitedGroups&) = delete;

    void pass(ObClass generation)
    {
        classes_.push_back(generation);
        steps_.push_back(groups_.size());
        groups_.push_back(generation.group->index);
    }
    // The ancestor's line that the walk ends on, and what is kept with it.
    void end_on(const ObLineCache& known)
    {
        line_.trunk = known.trunk;
        line_.length = known.length;
        line_.system_class = known.system_class;
    }

    [[nodiscard]] const std::vector<ObClass>& classes() const { return classes_; }
    [[nodiscard]] std::span<const ObGroupIndex> groups_of_step(std::size_t step) const
    {
        const std::size_t end = step + 1 < steps_.size() ? steps_[step + 1] : groups_.size();
        return std::span(groups_).subspan(steps_[step], end - steps_[step]);
    }
    [[nodiscard]] const ObLineCache& line() const { return line_; }

private:
    ObContext& context_;
    std::vector<ObGroupIndex>* outer_;
    std::vector<ObClass> classes_;   // nearest first
    std::vector<std::size_t> steps_; // where each class's groups begin in groups_
    std::vector<ObGroupIndex> groups_;
    ObLineCache line_; // only its trunk, length, groups and system class
};

enum class WalkEnd : std::uint8_t { Root, KeptLine, MissingClass, Cycle };

// A cycle is noticed as in Brent's method, in O(depth) and without memory: a class is kept at each power of two
// and compared with those that follow it. The walk stops early at an ancestor whose own line still holds, so
// that walking each class of a long line once costs O(depth) resolutions, not O(depth squared).
WalkEnd walk(ObContext& context, ObClass start, VisitedGroups& visited)
{
    ObClass kept;
    std::size_t next_kept = 1;
    for (ObClass current = start; current;) {
        if (current == kept)
            return WalkEnd::Cycle;
        if (ObLineCache& known = current.desc->line_cache; current != start && holds(context, known)) {
            visited.end_on(known);
            return WalkEnd::KeptLine;
        }
        visited.pass(current);
        if (visited.classes().size() == next_kept) {
            kept = current;
            next_kept *= 2;
        }
        if (!is_class_type(current.desc->ancestor))
            return WalkEnd::Root;
        current = ob_resolve_class(context, current.group, current.desc->ancestor);
    }
    return WalkEnd::MissingClass;
}

// The trunk to lay the walked classes on: the ancestor's kept line's own when that line ends it, else a copy of
// the line, or a new trunk when the walk reached the root.
std::shared_ptr<ObLineTrunk> trunk_to_grow(const ObLineCache& known)
{
    if (!known.trunk)
        return std::make_shared<ObLineTrunk>();
    const std::size_t group_count = laid_of(known).group_count;
    if (known.trunk->size() == known.length && known.trunk->groups().size() == group_count)
        return known.trunk;
    return known.trunk->copy_of_start(known.length, group_count);
}

// The walked classes are laid on the trunk root first, and each class passed keeps the line it ends, since it is
// the line that a walk from it would find. They are kept only when nothing they relied on changed while they were
// walked: resolving an ancestor may read or replace groups.
ObAncestry walk_and_keep(ObContext& context, ObClass start)
{
    const std::uint32_t epoch = context.class_epoch;
    const std::uint64_t walked_at = ob_class_clock();
    VisitedGroups visited(context);
    switch (walk(context, start, visited)) {
    case WalkEnd::Cycle:
        return {separate_line(line_with_cycle(context, start)), false};
    case WalkEnd::MissingClass:
        return {separate_line(visited.classes()), false};
    case WalkEnd::Root:
    case WalkEnd::KeptLine:
        break;
    }
    const std::shared_ptr<ObLineTrunk> trunk = trunk_to_grow(visited.line());
    const std::vector<ObClass>& walked = visited.classes();
    const std::size_t first_laid = trunk->size();
    for (std::size_t step = walked.size(); step-- > 0;) {
        for (const ObGroupIndex group : visited.groups_of_step(step))
            trunk->add_group(group);
        trunk->push_back(walked[step], {epoch, walked_at, walked_at, trunk->groups().size()});
    }
    ObLine line(trunk, trunk->size());
    std::uint64_t checked_at = walked_at;
    const bool kept = context.class_epoch == epoch
        && context.replaced_groups.unchanged(trunk->groups(), 0, trunk->groups().size(), walked_at, checked_at);
    for (std::size_t place = first_laid; place < trunk->size(); ++place) {
        trunk->laid(place).checked_at = checked_at;
        trunk->laid(place).dropped = !kept;
    }
    if (!kept)
        return {std::move(line), true};

    ObTypeWord system_class = visited.line().system_class;
    std::size_t length = first_laid;
    for (std::size_t step = walked.size(); step-- > 0;) {
        const ObClass generation = walked[step];
        if (is_system_type(generation.type()))
            system_class = generation.type();
        ObLineCache& cache = generation.desc->line_cache;
        cache.trunk = trunk;
        cache.length = ++length;
        cache.system_class = system_class;
        cache.summary.reset();
    }
    return {std::move(line), true};
}

} // namespace

ObAncestry ob_ancestry(ObContext& context, ObClass start)
{
    if (!start)
        return {};
    ObLineCache& cache = start.desc->line_cache;
    if (holds(context, cache) && kept_view(cache).front() == start) {
        if (context.visited_groups)
            add_groups(*context.visited_groups, cache);
        // As the walk would have left it, having resolved each ancestor.
        if (cache.length > 1)
            context.search_status = ObIoStatus::Done;
        return {ObLine(cache.trunk, cache.length), true};
    }
    return walk_and_keep(context, start);
}

namespace {

// A summary holds while no group of its line has changed its members since it was made. After many changes, the
// summary of the line this one was laid on, when it was checked a moment ago and made before this one was last
// checked, answers for the groups of that line, so that only those this line adds are looked at.
bool summary_holds(const ObContext& context, ObLineCache& cache)
{
    ObLineSummary* summary = cache.summary.get();
    if (!summary || summary->member_epoch != context.member_epoch)
        return false;
    const ObGroupStamps& changes = context.member_changes;
    const ObGroupList& groups = cache.trunk->groups();
    std::size_t begin = 0;
    if (!changes.few_changes_after(summary->checked_at)) {
        const ObLineCache* base = base_of(cache);
        ObLineSummary* below = base ? base->summary.get() : nullptr;
        if (below && below->member_epoch == context.member_epoch && below->made_at <= summary->checked_at
            && changes.few_changes_after(below->checked_at)
            && changes.unchanged(groups, 0, laid_of(*base).group_count, below->made_at, below->checked_at))
            begin = laid_of(*base).group_count;
    }
    return changes.unchanged(groups, begin, laid_of(cache).group_count, summary->made_at, summary->checked_at);
}

} // namespace

std::shared_ptr<ObLineSummary> ob_line_summary(ObContext& context, const ObLine& line, std::size_t depth)
{
    if (depth >= line.size())
        return nullptr;
    ObLineCache& cache = line[depth].desc->line_cache;
    if (depth > 0) {
        // The ancestor's own line, which must be the rest of this one.
        const ObLine above = ob_ancestry(context, line[depth]).classes;
        if (above.size() != line.size() - depth || kept_view(cache) != above.view())
            return nullptr;
    } else if (kept_view(cache) != line.view()) {
        return nullptr;
    }
    if (!holds(context, cache))
        return nullptr;
    if (summary_holds(context, cache))
        return cache.summary;
    cache.summary = std::make_shared<ObLineSummary>();
    cache.summary->member_epoch = context.member_epoch;
    cache.summary->made_at = ob_class_clock();
    cache.summary->checked_at = cache.summary->made_at;
    return cache.summary;
}

int ob_line_count(ObContext& context, const ObLine& line, std::size_t depth, int ObLineSummary::* kept,
    int (*own)(const ObTypeDesc& desc))
{
    std::vector<std::pair<std::size_t, std::shared_ptr<ObLineSummary>>> passed;
    int below = 0;
    for (std::size_t settled = depth; settled < line.size(); ++settled) {
        std::shared_ptr<ObLineSummary> summary = ob_line_summary(context, line, settled);
        if (summary && (*summary).*kept >= 0) {
            below = (*summary).*kept;
            break;
        }
        passed.emplace_back(settled, std::move(summary));
    }
    for (const auto& [generation, summary] : passed | std::views::reverse) {
        below += own(*line[generation].desc);
        if (summary)
            (*summary).*kept = below;
    }
    return below;
}

int ob_own_event_count(const ObTypeDesc& desc)
{
    return static_cast<int>(desc.events.size());
}

int ob_own_function_count(const ObTypeDesc& desc)
{
    return desc.functions.size();
}

ObAncestry ob_ancestry(ObContext& context, ObGroup* group, ObTypeWord type)
{
    return ob_ancestry(context, ob_resolve_class(context, group, type));
}

bool ob_descends_from(ObContext& context, ObClass start, ObClass candidate)
{
    return start && candidate && (start == candidate || contains(ob_ancestry(context, start).classes, candidate));
}

bool OB_IS_AN_ANCESTOR(
    ObContext& context, ObGroup* group1, ObTypeWord type1, ObGroup* group2, ObTypeWord type2, bool* resolved)
{
    const ObClass descendant = ob_resolve_class(context, group1, type1);
    const ObClass candidate = ob_resolve_class(context, group2, type2);
    if (resolved)
        *resolved = static_cast<bool>(candidate);
    return is_class(descendant) && ob_descends_from(context, descendant, candidate);
}

bool ob_is_strict_ancestor(ObContext& context, ObGroup* group1, ObTypeWord type1, ObGroup* group2, ObTypeWord type2)
{
    const ObClass descendant = ob_resolve_class(context, group1, type1);
    const ObClass candidate = ob_resolve_class(context, group2, type2);
    return descendant != candidate && ob_descends_from(context, descendant, candidate);
}

ObKinship OB_FIND_TYPE_ANCESTOR(
    ObContext& context, ObGroup* group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b)
{
    const ObClass a = ob_resolve_class(context, group_a, type_a);
    const ObClass b = ob_resolve_class(context, group_b, type_b);
    if (!is_class(a) || !is_class(b))
        return ObKinship::None;
    if (ob_descends_from(context, b, a))
        return ObKinship::FirstIsAncestor;
    return ob_descends_from(context, a, b) ? ObKinship::SecondIsAncestor : ObKinship::None;
}

ObTypeWord OB_FIND_COMMON_ANCESTOR(
    ObContext& context, ObGroup* group_b, ObTypeWord type_b, ObGroup*& group_a, ObTypeWord type_a)
{
    const ObLine line_a = ob_ancestry(context, group_a, type_a).classes;
    for (const ObClass& candidate : ob_ancestry(context, group_b, type_b).classes) {
        if (contains(line_a, candidate) && candidate != line_a.front()) {
            group_a = candidate.group;
            return candidate.type();
        }
    }
    return no_type;
}

ObTypeWord ob_system_class_of(ObContext& context, ObClass start)
{
    if (is_system_type(start.type()))
        return start.type();
    const ObAncestry ancestry = ob_ancestry(context, start);
    if (!start)
        return no_type;
    if (const ObLineCache& cache = start.desc->line_cache;
        ancestry.complete && kept_view(cache) == ancestry.classes.view())
        return cache.system_class;
    for (const ObClass& generation : ancestry.classes) {
        if (is_system_type(generation.type()))
            return generation.type();
    }
    return no_type;
}

ObTypeWord OB_GET_ANCESTOR_SYSTEM_CLASS(ObContext& context, ObGroup*& group, ObTypeWord type)
{
    const ObTypeWord root = ob_system_class_of(context, ob_resolve_class(context, group, type));
    if (root != no_type)
        group = context.typedef_group;
    return root;
}

bool ob_class_matches(ObContext& context, ObGroup* group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b)
{
    if (is_basic_type(type_a) || is_basic_type(type_b))
        return type_a == type_b;
    const ObClass a = ob_resolve_class(context, group_a, type_a);
    return ob_descends_from(context, a, ob_resolve_class(context, group_b, type_b));
}

ObTypeWord ob_match_class_chains(
    ObContext& context, ObGroup*& group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b)
{
    const ObLine line_a = ob_ancestry(context, group_a, type_a).classes;
    const ObLine line_b = ob_ancestry(context, group_b, type_b).classes;
    for (std::size_t step = 1; step < line_a.size() && !is_system_type(line_a[step].type()); ++step) {
        if (step >= line_b.size() || line_a[step].group != line_b[step].group) {
            group_a = line_a[step].group;
            return line_a[step].type();
        }
    }
    return no_type;
}

bool ob_has_newer_ancestor(ObContext& context, ObGroup& group, ObTypeWord type)
{
    return std::ranges::any_of(ob_ancestry(context, &group, type).classes, [&](const ObClass& generation) {
        return generation.group != &group && !is_system_type(generation.type())
            && generation.group->change_stamp > group.compile_stamp;
    });
}

ObTypeWord OB_GET_NESTED_CLASS(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObClass nested = ob_resolve_class(context, group, type);
    return nested ? nested.desc->within : no_type;
}

ObClass ob_primary_class(ObContext& context, ObClass nested)
{
    std::vector<ObClass> passed;
    while (nested && is_class_type(nested.desc->within)) {
        passed.push_back(nested);
        const ObClass outer = ob_resolve_class(context, nested.group, nested.desc->within);
        if (!outer || contains(passed, outer))
            break;
        nested = outer;
    }
    return nested;
}

ObTypeWord OB_GET_PRIMARY_CLASS(ObContext& context, ObGroup*& group, ObTypeWord type)
{
    const ObClass primary = ob_primary_class(context, ob_resolve_class(context, group, type));
    if (primary)
        group = primary.group;
    return primary.type();
}

} // namespace kv
