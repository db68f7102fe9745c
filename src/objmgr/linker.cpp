// Linking: one reference on demand, or every group that an application reaches.
#include "objmgr/linker.h"

#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/interpreter_services.h"
#include "objmgr/reports.h"
#include "objmgr/resources.h"

#include <algorithm>

#include <fmt/core.h>

namespace kv {
namespace {

std::string link_error_text(ObLinkError error, std::string_view name)
{
    switch (error) {
    case ObLinkError::UnresolvedGridform:
        return fmt::format("Unresolved Gridform '{}'", name);
    case ObLinkError::UnresolvedResource:
        return fmt::format("Unresolved resource '{}'", name);
    case ObLinkError::UnresolvedClass:
        return fmt::format("Unresolved external class '{}'", name);
    case ObLinkError::UnresolvedFunction:
        return fmt::format("Unresolved external function '{}'", name);
    case ObLinkError::UnresolvedVariable:
        return fmt::format("Unresolved external variable '{}'", name);
    case ObLinkError::CannotCreateExecutable:
        return "Create of .EXE file failed";
    case ObLinkError::MissingApplication:
        return "Missing application object";
    }
    return {};
}

// Pairs the search for one kind of symbol with the error reported when that search finds nothing.
struct SymbolSearch {
    ObGlobalRef (*find)(ObContext&, std::string_view);
    ObLinkError error;
};

// By ObSymbolKind.
constexpr SymbolSearch symbol_searches[] = {
    {OB_GLOBAL_DECL_SEARCH, ObLinkError::UnresolvedVariable},
    {ob_global_class_search, ObLinkError::UnresolvedClass},
    {OB_GLOBAL_FUNC_DECL_SEARCH, ObLinkError::UnresolvedFunction},
};

// Searches afresh even if the symbol was resolved before, and writes the outcome into the group's
// own symbol entry. A failure clears the group before it is reported.
bool ob_link_reference(ObContext& context, ObGroup& group, int index)
{
    ObGlbsymEntry& symbol = group.symbols[index];
    const SymbolSearch& search = symbol_searches[static_cast<std::size_t>(symbol.kind)];
    const ObGlobalRef found = search.find(context, group.symbols.name(index));
    if (!found) {
        symbol.resolved = false;
        symbol.group = no_group;
        // Reporting can run the application's error event, whose script may search for other
        // things, so the status of this search is put back for the caller.
        const ObIoStatus status = context.search_status;
        ob_link_error(context, search.error, &group, group.symbols.name(index));
        context.search_status = status;
        return false;
    }
    symbol.group = found.group;
    // A class needs only its type, kept in second; a variable or function keeps its type in first
    // and its index in second.
    if (symbol.kind == ObSymbolKind::Class) {
        symbol.second = found.type;
    } else {
        symbol.first = found.type;
        symbol.second = found.index;
    }
    // Must follow the assignment of the group, whose current revision is recorded.
    ob_mark_resolved(context, symbol);
    return true;
}

// Null means there is nothing to follow in a report: either no report is being made or the symbol
// is a variable. An unresolved reference is still listed, with an empty library.
ObReportNode* note_reference(ObContext& context, ObReportNode* node, std::string_view name, const ObGlbsymEntry& symbol)
{
    if (!node || symbol.kind == ObSymbolKind::Variable)
        return nullptr;
    const ObGroupItem* item = symbol.resolved ? ob_group_item(context, symbol.group) : nullptr;
    if (!item)
        return node->add_child({}, name);
    return node->add_child(OB_GET_GROUP_LIB(context, symbol.group), item->entry_name, symbol.instantiated);
}

} // namespace

// Jobs nest: each remembers the one it displaced and puts it back when destroyed, so they must end
// in the reverse of the order in which they began.
ObLinkJob::ObLinkJob(ObContext& owner)
    : context(owner)
    , outer(std::exchange(owner.link_job, this))
{
}

ObLinkJob::~ObLinkJob()
{
    context.link_job = outer;
}

bool ObLinkJob::is_dynamic(const ObLibNode* library) const
{
    // Compares node addresses, so the same library reached through another node would not match.
    return std::ranges::find(dynamic_libraries, library) != dynamic_libraries.end();
}

// A symbol marked at revision 3 stops counting as resolved once its group's item moves to revision
// 4 or disappears, without anyone having to visit the symbol.
bool ob_is_resolved(ObContext& context, const ObGlbsymEntry& symbol)
{
    const ObGroupItem* item = symbol.resolved ? ob_group_item(context, symbol.group) : nullptr;
    return item && item->revision == symbol.revision;
}

void ob_mark_resolved(ObContext& context, ObGlbsymEntry& symbol)
{
    const ObGroupItem* item = ob_group_item(context, symbol.group);
    symbol.resolved = item != nullptr;
    symbol.revision = item ? item->revision : 0;
}

// Links on first use and again after the revision has moved. Null for an unknown index, for a
// symbol that is not a reference, and for one that cannot be found.
const ObGlbsymEntry* ob_resolved_symbol(ObContext& context, ObGroup& group, int index)
{
    const ObGlbsymEntry* symbol = group.symbols.find(index);
    if (!symbol || symbol->scope != ObSymbolScope::Reference)
        return nullptr;
    return ob_is_resolved(context, *symbol) || ob_link_reference(context, group, index) ? symbol : nullptr;
}

// Clears both marks in the loaded groups: a leftover linked flag would make ob_link_group pass
// over a group, and a leftover resolved flag would spare a symbol its search.
void ob_reset_link_state(ObContext& context)
{
    for (const ObGroupItem& item : context.group_table) {
        if (!item.group)
            continue;
        item.group->linked = false;
        for (auto& symbol : item.group->symbols)
            symbol.value.resolved = false;
    }
    ob_forget_classes(context);
}

// Needs a current job. Goes depth first and records groups in the order reached.
void ob_link_group(ObContext& context, ObGroup& group, ObReportNode* node)
{
    ObLinkJob& job = *context.link_job;
    // Set before the references are followed, so a cycle ends: if A uses B and B uses A, B finds A
    // already linked.
    group.linked = true;
    job.groups.push_back(group.index);
    for (const auto& entry : group.symbols) {
        const ObGlbsymEntry& symbol = entry.value;
        if (symbol.scope != ObSymbolScope::Reference)
            continue;
        // Linking changes the entry in place, so the symbol read below already has its new group.
        const bool resolved = ob_resolved_symbol(context, group, entry.index) != nullptr;
        ObReportNode* child = note_reference(context, node, entry.name, symbol);
        // In a report an object is followed from where it is listed, not from a mere use of its variable.
        if (!resolved || !job.transitive || (node && !child))
            continue;
        if (ObGroup* target = OB_GROUP_DATA(context, symbol.group); target && !target->linked)
            ob_link_group(context, *target, child);
    }
    if (node)
        ob_check_resources(context, group, node);
}

// The return value tells only of a missing application. References that fail to resolve are left
// in link_failed and link_errors.
std::optional<ObLinkError> OB_LINK_PROJECT(ObContext& context, ObGroupIndex application)
{
    const ObModeScope scope(context, context.mode == ObContextMode::Idle ? ObContextMode::Run : context.mode);
    // The job must exist before anything can fail, because ob_link_error gathers errors during a
    // job instead of raising them in the run.
    ObLinkJob job(context);
    job.transitive = true;
    ob_reset_link_state(context);
    ObGroup* group = OB_GROUP_DATA(context, application);
    if (!group) {
        ob_link_error(context, ObLinkError::MissingApplication);
        return ObLinkError::MissingApplication;
    }
    ob_link_group(context, *group);
    return std::nullopt;
}

// Takes one of three ways: a quiet job drops the error, a run without a job raises it to the
// script, and otherwise it is traced and gathered.
void ob_link_error(ObContext& context, ObLinkError error, const ObGroup* referrer, std::string_view name)
{
    if (context.link_job && context.link_job->quiet)
        return;
    if (context.run_state && context.run_context && !context.link_job) {
        // Relies on the status left by the search that failed, so no other search may come between
        // that one and this call.
        const bool is_out_of_date =
            context.search_status == ObIoStatus::OutOfDate || context.search_status == ObIoStatus::TypesOnly;
        ob_interpreter().raise_error(
            *context.run_context, is_out_of_date ? RtError::ObjectOutOfDate : RtError::UnresolvableExternal, {});
        return;
    }
    std::string text = link_error_text(error, name);
    if (referrer)
        text += fmt::format(" referenced from object '{}'", referrer->name);
    ob_trace_printf(*context.trace, trace_errors, "%s\n", text.c_str());
    context.link_failed = true;
    // A repeated text is gathered once, so two uses of the same missing function in one object
    // give one message, though both are traced.
    if (std::ranges::find(context.link_errors, text) == context.link_errors.end())
        context.link_errors.push_back(std::move(text));
}

} // namespace kv
