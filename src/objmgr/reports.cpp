// A report is a link that records no errors and notes each reference it follows.
#include "objmgr/reports.h"

#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"

#include <algorithm>

namespace kv {
namespace {

// Builds a reference tree by linking an object quietly, with the root node handed to the linker to
// receive the references. An application report follows them transitively, an object report does
// not. Around the link, report sets the mode, attaches the library cache and afterwards drops what
// was loaded; an entry that cannot be opened gives no tree.
std::optional<ObReportNode> link_report(ObContext& context, std::string_view library, std::string_view entry_name)
{
    ObLinkJob job(context);
    job.quiet = true;
    job.transitive = context.mode == ObContextMode::ApplicationReport;
    ob_reset_link_state(context);
    ObGroup* group = ob_open_group_entry(context, library, entry_name);
    if (!group)
        return std::nullopt;
    ObReportNode root{
        std::string(library), std::string(ob_object_name(entry_name)), ob_entry_class(entry_name), false, {}};
    ob_link_group(context, *group, &root);
    return root;
}

std::optional<ObReportNode> report(
    ObContext& context, ObContextMode mode, std::string_view library, std::string_view entry_name)
{
    // The mode must be set before the link, since link_report reads it to decide how far to
    // follow.
    const ObModeScope scope(context, mode);
    LMI_ATTACH_OBJMGR(context.library_cache);
    std::optional<ObReportNode> root = link_report(context, library, entry_name);
    // The clean-up also runs when the entry could not be opened. The tree holds its own strings,
    // so it outlives the groups cleared here.
    LMI_DETACH_OBJMGR(context.library_cache);
    ob_drop_entry_caches(context);
    OB_CLEAR_UNLOCKED_GROUPS(context);
    return root;
}

} // namespace

ObReportNode* ObReportNode::add_child(std::string_view child_library, std::string_view entry_name, bool opened)
{
    const std::string child_name(ob_object_name(entry_name));
    // Only the bare name is compared, and only among direct children, so a second reference with
    // another library or class is dropped and the first one's opened mark stands.
    if (child_name.starts_with('_') || std::ranges::find(children, child_name, &ObReportNode::name) != children.end())
        return nullptr;
    children.push_back({std::string(child_library), child_name, ob_entry_class(entry_name), opened, {}});
    // The pointer stays valid as more children are added, because a list does not move its nodes.
    return &children.back();
}

std::optional<ObReportNode> OB_CREATE_APPL_REPORT(ObContext& context)
{
    return report(context, ObContextMode::ApplicationReport, context.default_appl_library, context.default_appl_entry);
}

std::optional<ObReportNode> OB_CREATE_OBJECT_REPORT(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class)
{
    return report(context, ObContextMode::ObjectReport, library, ob_entry_name(name, system_class));
}

} // namespace kv
