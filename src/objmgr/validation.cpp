// Finding missing and conflicting ancestors.
#include "objmgr/validation.h"

#include "objmgr/ancestry.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/interpreter_services.h"
#include "objmgr/linker.h"

#include <ranges>

namespace kv {
namespace {

// The group that should have held the ancestor that the chain lacks.
const ObGroup& last_group_reached(ObContext& context, ObClass last)
{
    // If the missing ancestor is a nested class, its word leads to a Secondary whose primary may
    // still resolve. With "w_base`cb_ok", "w_base" is found but lacks "cb_ok", so the group of
    // "w_base" is named. Otherwise the answer is the group of the last class reached.
    const ObTypeDesc* ancestor = OB_GET_CLASS_DESC(context, *last.group, last.desc->ancestor);
    const ObClass primary = ancestor ? ob_resolve_class(context, last.group, ancestor->primary) : ObClass();
    return primary ? *primary.group : *last.group;
}

// Looks for an ancestor of the enclosing class that has a nested class of the same name from which
// this one does not descend.
const ObGroup* conflicting_group(ObContext& context, ObClass nested)
{
    for (const ObClass& ancestor : ob_ancestry(context, ob_primary_class(context, nested)).classes) {
        ObGroup& group = *ancestor.group;
        // Just the groups changed after this one was compiled matter. With a compile stamp of 50,
        // an ancestor changed at 50 is skipped and one changed at 51 is examined.
        if (&group == nested.group || group.change_stamp <= nested.group->compile_stamp)
            continue;
        const ObClass namesake{
            &group, OB_GET_CLASS_DESC(context, group, OB_TYPE_REFERENCE(context, &group, nested.name()))};
        // Lying within another class rules out structures. A namesake that the class descends from
        // is the ordinary inherited one and no conflict.
        if (namesake && namesake.desc->within != no_type && !ob_descends_from(context, nested, namesake))
            return &group;
    }
    return nullptr;
}

void validate_group(ObContext& context, ObGroup& group, std::vector<ObAncestorProblem>& problems)
{
    ObGroupItem* item = ob_group_item(context, group.index);
    if (!item || item->ancestors_verified || &group == context.typedef_group)
        return;
    // The list is shared by all groups of the line, so the count on entry tells whether this group
    // added to it.
    const std::size_t known = problems.size();
    for (const ObClass& type : ob_get_types(group)) {
        if (type.desc->kind != ObTypeKind::Class)
            continue;
        if (const ObAncestry ancestry = ob_ancestry(context, type); !ancestry.complete) {
            const ObGroup& last = last_group_reached(context, ancestry.classes.back());
            problems.push_back({ObIoStatus::MissingAncestor, group.name, last.name, type.name()});
        } else if (const ObGroup* rival = type.desc->within == no_type ? nullptr : conflicting_group(context, type)) {
            problems.push_back({ObIoStatus::ConflictingAncestor, group.name, rival->name, type.name()});
        }
    }
    // A group with problems stays unverified and is examined again next time, while one without is
    // skipped from then on.
    item->ancestors_verified = problems.size() == known;
}

void raise(RtContext& run, const ObAncestorProblem& problem)
{
    ObInterpreterServices& interpreter = ob_interpreter();
    if (problem.kind == ObIoStatus::ConflictingAncestor)
        interpreter.raise_error(
            run, RtError::ConflictingAncestor, {problem.class_name, problem.group_name, problem.other_group_name});
    else if (problem.group_name != problem.other_group_name)
        interpreter.raise_error(run, RtError::MissingAncestorIn, {problem.class_name, problem.other_group_name});
    else
        interpreter.raise_error(run, RtError::MissingAncestor, {problem.class_name});
}

} // namespace

std::vector<ObAncestorProblem> OB_VALIDATE_CLASS(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_validate_class");
    ObLinkJob job(context);
    job.quiet = true;
    std::vector<ObAncestorProblem> problems;
    const ObLine line = ob_ancestry(context, ob_resolve_class(context, id)).classes;
    const ObGroup* previous = nullptr;
    // Goes from the farthest ancestor down to the class itself, so the first problem in the list
    // is the one highest up the line.
    for (const ObClass& generation : line | std::views::reverse) {
        // Neighbouring generations of one group are validated once: a line through groups A, A, B
        // validates A and B one time each.
        if (std::exchange(previous, generation.group) != generation.group)
            validate_group(context, *generation.group, problems);
    }
    return problems;
}

bool ob_report_ancestor_error(ObContext& context, ObClass checked)
{
    const std::vector<ObAncestorProblem> problems = OB_VALIDATE_CLASS(context, checked.id());
    if (problems.empty())
        return true;
    // Just the first problem is raised, and only with a run context. The status below is set in
    // either case, so other callers learn the kind as well.
    if (context.run_context)
        raise(*context.run_context, problems.front());
    context.search_status = problems.front().kind;
    return false;
}

std::vector<ObClassId> OB_GET_ORPHANED_CLASSES(ObContext& context, ObGroupIndex group)
{
    const ObTraceScope trace(*context.trace, trace_queries, "ob_get_orphaned_classes");
    const std::string name = OB_GET_GROUP_NAME(context, group);
    std::vector<ObClassId> orphans;
    for (const ObAncestorProblem& problem : OB_VALIDATE_CLASS(context, OB_CLASS_REFERENCE(context, group, name))) {
        // The list also covers the groups of the ancestors, and conflicts besides missing
        // ancestors; what counts here is this group's own classes whose line is broken.
        if (problem.kind == ObIoStatus::MissingAncestor && problem.group_name == name)
            orphans.push_back(OB_CLASS_REFERENCE(context, group, problem.class_name));
    }
    return orphans;
}

} // namespace kv
