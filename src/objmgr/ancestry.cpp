// Walks up the ancestors of a class, and out through the classes that enclose it.
#include "objmgr/ancestry.h"

#include <algorithm>
#include <ranges>

namespace kv {
namespace {

bool is_class(ObClass type)
{
    return type && type.desc->kind == ObTypeKind::Class;
}

bool contains(std::span<const ObClass> classes, ObClass wanted)
{
    return std::ranges::find(classes, wanted) != classes.end();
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

// A line that no longer holds is dropped, so that it is checked in full once at most.
bool holds(const ObContext& context, ObLineCache& cache)
{
    if (!cache.classes)
        return false;
    if (cache.epoch != context.class_epoch
        || !context.replaced_groups.unchanged(cache.groups, cache.walked_at, cache.checked_at)) {
        cache.classes.reset();
        cache.summary.reset();
        return false;
    }
    return true;
}

// Notes the groups that the walk resolves through, for as long as it lasts.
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
        if (outer_) {
            outer_->insert(outer_->end(), groups_.begin(), groups_.end());
            outer_->insert(outer_->end(), line_.begin(), line_.end());
        }
    }
    VisitedGroups(const VisitedGroups&) = delete;
    VisitedGroups& operator=(const VisitedGroups&) = delete;

    void add(ObGroupIndex index) { groups_.push_back(index); }
    // The ancestor's line that the walk ends on: its groups, already in order, and what else is kept with it.
    void add_line(const ObLineCache& known)
    {
        line_ = known.groups;
        line_length_ = known.classes->size();
        line_system_class_ = known.system_class;
    }
    std::size_t line_length() const { return line_length_; }
    ObTypeWord line_system_class() const { return line_system_class_; }

    // Sorting only the few groups of the walk itself keeps this linear in the length of the line.
    std::vector<ObGroupIndex> distinct()
    {
        std::ranges::sort(groups_);
        groups_.erase(std::ranges::unique(groups_).begin(), groups_.end());
        std::vector<ObGroupIndex> merged;
        merged.reserve(groups_.size() + line_.size());
        std::ranges::set_union(groups_, line_, std::back_inserter(merged));
        return merged;
    }

private:
    ObContext& context_;
    std::vector<ObGroupIndex>* outer_;
    std::vector<ObGroupIndex> groups_;
    std::span<const ObGroupIndex> line_;
    std::size_t line_length_ = 0;
    ObTypeWord line_system_class_ = no_type;
};

// A cycle is noticed as in Brent's method, in O(depth) and without memory: a class is kept at each power of two
// and compared with those that follow it. The walk stops early at an ancestor whose own line still holds, so
// that walking each class of a long line once costs O(depth) resolutions, not O(depth squared).
ObAncestry walk(ObContext& context, ObClass start, VisitedGroups& visited)
{
    constexpr std::size_t usual_depth = 8;
    auto classes = std::make_shared<std::vector<ObClass>>();
    classes->reserve(usual_depth);
    ObClass kept;
    std::size_t next_kept = 1;
    for (ObClass current = start; current;) {
        if (current == kept)
            return {ObLine(std::make_shared<const std::vector<ObClass>>(line_with_cycle(context, start))), false};
        visited.add(current.group->index);
        if (ObLineCache& known = current.desc->line_cache; current != start && holds(context, known)) {
            classes->insert(classes->end(), known.classes->begin(), known.classes->end());
            visited.add_line(known);
            return {ObLine(std::move(classes)), true};
        }
        classes->push_back(current);
        if (classes->size() == next_kept) {
            kept = current;
            next_kept *= 2;
        }
        if (!is_class_type(current.desc->ancestor))
            return {ObLine(std::move(classes)), true};
        current = ob_resolve_class(context, current.group, current.desc->ancestor);
    }
    return {ObLine(std::move(classes)), false};
}

// The line is kept only when nothing it relied on changed while it was walked: resolving an ancestor may
// read or replace groups.
ObAncestry walk_and_keep(ObContext& context, ObClass start)
{
    const std::uint32_t epoch = context.class_epoch;
    const std::uint64_t walked_at = ob_class_clock();
    VisitedGroups visited(context);
    ObAncestry ancestry = walk(context, start, visited);
    if (!ancestry.complete || context.class_epoch != epoch)
        return ancestry;
    ObLineCache& cache = start.desc->line_cache;
    cache.epoch = epoch;
    cache.walked_at = walked_at;
    cache.checked_at = walked_at;
    cache.classes = ancestry.classes.shared();
    cache.groups = visited.distinct();
    cache.summary.reset();
    // Only the classes before the ancestor's kept line need looking at.
    const auto own =
        ancestry.classes.begin() + static_cast<std::ptrdiff_t>(ancestry.classes.size() - visited.line_length());
    const auto system = std::find_if(
        ancestry.classes.begin(), own, [](ObClass generation) { return is_system_type(generation.type()); });
    cache.system_class = system == own ? visited.line_system_class() : system->type();
    holds(context, cache);
    return ancestry;
}

} // namespace

ObAncestry ob_ancestry(ObContext& context, ObClass start)
{
    if (!start)
        return {};
    ObLineCache& cache = start.desc->line_cache;
    if (holds(context, cache) && cache.classes->front() == start) {
        if (context.visited_groups)
            context.visited_groups->insert(context.visited_groups->end(), cache.groups.begin(), cache.groups.end());
        // As the walk would have left it, having resolved each ancestor.
        if (cache.classes->size() > 1)
            context.search_status = ObIoStatus::Done;
        return {ObLine(cache.classes), true};
    }
    return walk_and_keep(context, start);
}

std::shared_ptr<ObLineSummary> ob_line_summary(ObContext& context, const ObLine& line, std::size_t depth)
{
    if (depth >= line.size())
        return nullptr;
    ObLineCache& cache = line[depth].desc->line_cache;
    if (depth > 0) {
        // The ancestor's own line, which must be the rest of this one.
        const ObLine above = ob_ancestry(context, line[depth]).classes;
        if (above.size() != line.size() - depth || cache.classes != above.shared())
            return nullptr;
    } else if (cache.classes != line.shared()) {
        return nullptr;
    }
    if (!holds(context, cache))
        return nullptr;
    const ObLineSummary* summary = cache.summary.get();
    if (summary && summary->member_epoch == context.member_epoch
        && context.member_changes.unchanged(cache.groups, summary->made_at, cache.summary->checked_at))
        return cache.summary;
    cache.summary = std::make_shared<ObLineSummary>();
    cache.summary->member_epoch = context.member_epoch;
    cache.summary->made_at = ob_class_clock();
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
        ancestry.complete && cache.classes == ancestry.classes.shared())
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
