// Walks up the ancestors of a class, and out through the classes that enclose it.
#include "objmgr/ancestry.h"

#include <algorithm>

namespace kv {
namespace {

bool is_class(ObClass type)
{
    return type && type.desc->kind == ObTypeKind::Class;
}

bool contains(const std::vector<ObClass>& classes, ObClass wanted)
{
    return std::ranges::find(classes, wanted) != classes.end();
}

// Stops before the first class that comes again, which costs O(depth squared): only a cycle needs it.
ObAncestry ancestry_with_cycle(ObContext& context, ObClass start)
{
    ObAncestry ancestry;
    for (ObClass current = start; current && !contains(ancestry.classes, current);) {
        ancestry.classes.push_back(current);
        if (!is_class_type(current.desc->ancestor)) {
            ancestry.complete = true;
            break;
        }
        current = ob_resolve_class(context, current.group, current.desc->ancestor);
    }
    return ancestry;
}

} // namespace

// A cycle is noticed as in Brent's method, in O(depth) and without memory: a class is kept at each power of two
// and compared with those that follow it.
ObAncestry ob_ancestry(ObContext& context, ObClass start)
{
    constexpr std::size_t usual_depth = 8;
    ObAncestry ancestry;
    ancestry.classes.reserve(usual_depth);
    ObClass kept;
    std::size_t next_kept = 1;
    for (ObClass current = start; current;) {
        if (current == kept)
            return ancestry_with_cycle(context, start);
        ancestry.classes.push_back(current);
        if (ancestry.classes.size() == next_kept) {
            kept = current;
            next_kept *= 2;
        }
        if (!is_class_type(current.desc->ancestor)) {
            ancestry.complete = true;
            break;
        }
        current = ob_resolve_class(context, current.group, current.desc->ancestor);
    }
    return ancestry;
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
    const std::vector<ObClass> line_a = ob_ancestry(context, group_a, type_a).classes;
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
    for (const ObClass& generation : ob_ancestry(context, start).classes) {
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
    const std::vector<ObClass> line_a = ob_ancestry(context, group_a, type_a).classes;
    const std::vector<ObClass> line_b = ob_ancestry(context, group_b, type_b).classes;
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
