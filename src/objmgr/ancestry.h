// Questions about the ancestors of a class and about the classes that enclose it.
// Every walk ends: a cycle of ancestors counts as a missing ancestor. A complete line is kept with its class, and
// with each class that its walk passed, until the context's class_epoch moves on, so that asking again costs
// O(1) however deep the class is.
#pragma once

#include "objmgr/line.h"

#include <memory>

namespace kv {

struct ObAncestry {
    ObLine classes;        // the class itself, then its ancestors, nearest first
    bool complete = false; // no class of the chain is missing
};

ObAncestry ob_ancestry(ObContext& context, ObClass start);
// The summary kept with the line of line[depth], the line being one just asked for: started afresh when it no
// longer holds, and null when that line is not kept. What is put in it holds until the next change to a class.
std::shared_ptr<ObLineSummary> ob_line_summary(ObContext& context, const ObLine& line, std::size_t depth = 0);
// The sum of what `own` counts in each generation of line[depth]'s line, kept in `kept` of the summaries of the
// lines passed: a new descendant costs O(1).
int ob_line_count(ObContext& context, const ObLine& line, std::size_t depth, int ObLineSummary::* kept,
    int (*own)(const ObTypeDesc& desc));
int ob_own_event_count(const ObTypeDesc& desc);
int ob_own_function_count(const ObTypeDesc& desc);
ObAncestry ob_ancestry(ObContext& context, ObGroup* group, ObTypeWord type);
// Whether `candidate` is `start` or one of its ancestors.
bool ob_descends_from(ObContext& context, ObClass start, ObClass candidate);

// Whether class 2 is class 1 or an ancestor of it. `resolved` tells whether class 2 exists.
bool OB_IS_AN_ANCESTOR(
    ObContext& context, ObGroup* group1, ObTypeWord type1, ObGroup* group2, ObTypeWord type2, bool* resolved = nullptr);
bool ob_is_strict_ancestor(ObContext& context, ObGroup* group1, ObTypeWord type1, ObGroup* group2, ObTypeWord type2);

enum class ObKinship : std::uint8_t {
    None,
    FirstIsAncestor, // or both are the same class
    SecondIsAncestor,
};
ObKinship OB_FIND_TYPE_ANCESTOR(
    ObContext& context, ObGroup* group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b);

// The first of B and its ancestors that is an ancestor of A (not A itself); group_a becomes its group.
ObTypeWord OB_FIND_COMMON_ANCESTOR(
    ObContext& context, ObGroup* group_b, ObTypeWord type_b, ObGroup*& group_a, ObTypeWord type_a);
// The nearest system class; `group` becomes the typedef group when there is one.
ObTypeWord OB_GET_ANCESTOR_SYSTEM_CLASS(ObContext& context, ObGroup*& group, ObTypeWord type);
ObTypeWord ob_system_class_of(ObContext& context, ObClass start);
// Equal basic types, or classes of which B is A or an ancestor of A.
bool ob_class_matches(ObContext& context, ObGroup* group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b);
// Climbs from a nested class A and its primary class B in step, to the first ancestor of A that lies
// in another group than B's. no_type when A reaches a system class first.
ObTypeWord ob_match_class_chains(
    ObContext& context, ObGroup*& group_a, ObTypeWord type_a, ObGroup* group_b, ObTypeWord type_b);
// Whether an ancestor's group changed after this group was compiled.
bool ob_has_newer_ancestor(ObContext& context, ObGroup& group, ObTypeWord type);

// The class that encloses this one, as a word of the group that defines it.
ObTypeWord OB_GET_NESTED_CLASS(ObContext& context, ObGroup* group, ObTypeWord type);
// The outermost enclosing class, or the class itself; `group` becomes its group.
ObTypeWord OB_GET_PRIMARY_CLASS(ObContext& context, ObGroup*& group, ObTypeWord type);
ObClass ob_primary_class(ObContext& context, ObClass nested);

} // namespace kv
