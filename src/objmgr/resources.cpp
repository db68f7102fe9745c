// Finds the resources of a group in the initial values of its classes' attributes.
#include "objmgr/resources.h"

#include "objmgr/fields.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/reports.h"
#include "platform/kernel/file.h"
#include "shared/strings.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// For a window or user object group, goes through the attributes of its classes and takes the
// initial values that name a file or a Gridform. Files that exist join the link job's resources
// and missing ones become link errors. Gridform names go through ob_check_gridform, which calls
// itself for nested Gridforms and adds the files they use. With a report node, Gridforms go to the
// node instead of the job.
constexpr std::string_view gridform_attribute = "dataobject";
constexpr std::array<std::string_view, 5> file_attributes{"disabledname", "dragicon", "icon", "picturename", "pointer"};
constexpr char stock_mark = '!';

// Answers whether the line is new.
bool add_resource_line(ObLinkJob& job, std::string line)
{
    // Case is ignored: after "logo.bmp" the line "LOGO.BMP" is not new, and the first spelling
    // stays.
    if (std::ranges::any_of(job.resources, [&](const std::string& known) { return ascii_iequals(known, line); }))
        return false;
    job.resources.push_back(std::move(line));
    return true;
}

void check_file(ObContext& context, const std::string& name, const ObGroup& referrer)
{
    // A name such as "Arrow!" is never looked up on disk, so it is neither listed nor reported as
    // missing.
    if (name.ends_with(stock_mark))
        return;
    if (file_exists(name))
        add_resource_line(*context.link_job, name);
    else
        ob_link_error(context, ObLinkError::UnresolvedResource, &referrer, name);
}

void check_class(ObContext& context, ObClass type, ObReportNode* node)
{
    const auto fields = OB_GET_TYPE_FIELD_INFO(context, type.group, type.type());
    for (const ObFieldInfo& field : fields.value_or(std::vector<ObFieldInfo>())) {
        const std::string& value = field.initial->text();
        // The owner must be a system type, so a variable called "icon" that a user's class
        // declares is not taken for a file name.
        if (!is_system_type(field.owner.type()) || value.empty())
            continue;
        if (field.name == gridform_attribute)
            ob_check_gridform(context, value, type.group, node);
        else if (std::ranges::find(file_attributes, field.name) != file_attributes.end())
            check_file(context, value, *type.group);
    }
}

} // namespace

void ob_check_resources(ObContext& context, ObGroup& group, ObReportNode* node)
{
    const ObTypeWord system_class = ob_entry_class(ob_group_item(context, group.index)->entry_name);
    if (system_class != class_window && system_class != class_user_object)
        return;
    for (const ObClass& type : ob_get_types(group)) {
        if (type.desc->kind == ObTypeKind::Class)
            check_class(context, type, node);
    }
}

void ob_check_gridform(ObContext& context, std::string_view name, const ObGroup* referrer, ObReportNode* node)
{
    const std::string entry_name = ob_entry_name(name, class_gridform);
    const ObLibNode* library = ob_find_entry_library(context, entry_name);
    if (!library)
        return ob_link_error(context, ObLinkError::UnresolvedGridform, referrer, name);
    // A report gets one child for the Gridform; what the Gridform uses is not followed here.
    if (node) {
        node->add_child(library->name, entry_name);
        return;
    }
    ObLinkJob& job = *context.link_job;
    const std::string object(ob_object_name(entry_name));
    // The line must be added before the loop below, because it ends the recursion: if A nests B
    // and B nests A, the second visit to A finds its line known and returns. A Gridform in a
    // dynamic library is left out together with its files.
    if (job.is_dynamic(library) || !add_resource_line(job, library->path + "(" + object + ")")
        || !context.gridform_services)
        return;
    for (const std::string& used : context.gridform_services->resource_names(library->path, object)) {
        // The referrer is handed down unchanged, so a missing nested Gridform is reported against
        // the group that named the outermost one.
        if (ob_entry_class(used) == class_gridform)
            ob_check_gridform(context, ob_object_name(used), referrer);
        else if (!used.ends_with(stock_mark))
            add_resource_line(job, used);
    }
}

} // namespace kv
