// Writing an executable's entries, and reading its directory.
#include "objmgr/executable.h"

#include "objmgr/classes.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/interpreter_services.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/resources.h"
#include "platform/kernel/path.h"

#include <algorithm>

namespace kv {
namespace {

// Links the default application with everything it reaches, stores the resulting groups in a new
// library, and on start rebuilds the library list and group list from what was stored.
// ExecutableBuild works in a fixed order: linking fills job_, positions are drawn from job_, and
// the groups are written with those positions. Both halves meet in Directory, whose group order
// must survive unchanged from build to start. A failed build leaves its reasons in the context,
// while a failed start goes through start_failure.
constexpr std::string_view dynamic_library_suffix = ".kvd";

// Each list is stored as a 16-bit count followed by that many strings. write() and read() must
// take the two lists in the same order, as nothing in the bytes tells them apart.
struct Directory {
    std::string application_entry;
    std::vector<std::string> dynamic_libraries; // file names
    std::vector<std::string> group_entries;     // by position

    [[nodiscard]] Bytes write() const
    {
        ByteWriter out;
        out.c_string(application_entry);
        for (const std::vector<std::string>* names : {&dynamic_libraries, &group_entries}) {
            out.u16(static_cast<std::uint16_t>(names->size()));
            for (const std::string& name : *names)
                out.c_string(name);
        }
        return out.take();
    }

    static std::optional<Directory> read(std::string_view bytes)
    {
        ByteReader in(bytes_of(bytes));
        Directory directory;
        directory.application_entry = in.c_string();
        for (std::vector<std::string>* names : {&directory.dynamic_libraries, &directory.group_entries}) {
            // Testing ok() on every turn ends the loop early when the count promises more names
            // than there are bytes; the half-filled directory is then dropped and the caller gets
            // nothing.
            for (int left = in.u16(); left > 0 && in.ok(); --left)
                names->push_back(in.c_string());
        }
        return in.ok() ? std::optional(std::move(directory)) : std::nullopt;
    }
};

// Serves a single build: members_ and the directory only grow, so a second run() would add to the
// first. The request is held by reference and must outlive the object.
class ExecutableBuild {
public:
    ExecutableBuild(ObContext& context, const ObExeRequest& request)
        : context_(context)
        , request_(request)
        , job_(context)
    {
        job_.transitive = true;
        directory_.application_entry = context.default_appl_entry;
        for (const ObDynLibEntry& library : request.libraries) {
            // A library that is not dynamic needs no entry here, because assign_positions takes a
            // group in unless its library is on the dynamic list.
            if (!library.is_dynamic)
                continue;
            job_.dynamic_libraries.push_back(&ob_library_node(context, library.path));
            // The folder is dropped on purpose: OB_INIT_EXECUTABLE looks for the library beside
            // the executable, wherever that has been put.
            directory_.dynamic_libraries.push_back(
                std::string(ob_object_name(path_file_name(library.path))).append(dynamic_library_suffix));
        }
    }

    bool run(std::span<const ObLauncherItem> items)
    {
        // Cleared first, as the flag is tested after linking and again after the resource check,
        // and must speak for this build alone.
        context_.link_failed = false;
        link(items);
        if (context_.link_failed)
            return false;
        assign_positions();
        // Covers just the groups that go into the executable, so it has to follow
        // assign_positions, which fills members_. A failure here still comes before any file is
        // created.
        for (const ObGroupIndex index : members_)
            ob_check_resources(context_, *OB_GROUP_DATA(context_, index));
        if (context_.link_failed)
            return false;

        // The order of the conditions matters: closing is reached only once every entry and
        // resource has been stored.
        LibraryHandle executable = LMI_CREATE_EXECUTABLE(request_.path, request_.icon_name);
        if (executable && ob_write_exe_entries(*executable) && LMI_CLOSE_EXECUTABLE(executable) == LmiResult::ok)
            return true;
        // The general error is added only when no step has recorded a more exact one.
        if (!context_.link_failed)
            ob_link_error(context_, ObLinkError::CannotCreateExecutable);
        return false;
    }

private:
    void link(std::span<const ObLauncherItem> items)
    {
        ob_reset_link_state(context_);
        const ObClass application = OB_GET_APPL_INFO(context_);
        if (!application)
            return ob_link_error(context_, ObLinkError::MissingApplication);
        ob_link_group(context_, *application.group);
        for (const ObLauncherItem& item : items) {
            // A gridform is checked by name and has no group to link here.
            if (item.system_class == class_gridform) {
                ob_check_gridform(context_, item.name, nullptr);
                continue;
            }
            ObGroup* group = ob_open_group_entry(context_, item.library, ob_entry_name(item.name, item.system_class));
            // The application, or an earlier item, may already have reached this group; linking it
            // again is skipped.
            if (group && !group->linked)
                ob_link_group(context_, *group);
        }
    }

    // The typedef group comes first, though it stays in its own library.
    void assign_positions()
    {
        // Groups left out below keep no_group, which is how the writer can tell that they have no
        // place in this executable.
        positions_.assign(context_.group_table.size(), no_group);
        directory_.group_entries.emplace_back(typedef_entry_name);
        for (const ObGroupIndex index : job_.groups) {
            const ObGroupItem& item = *ob_group_item(context_, index);
            if (job_.is_dynamic(item.library) || item.group.get() == context_.typedef_group)
                continue;
            // The position is the list's size before the entry is added. With the typedef entry at
            // 0, three groups of which the second is in a dynamic library get 1, no_group and 2.
            positions_[static_cast<std::size_t>(index)] = static_cast<ObGroupIndex>(directory_.group_entries.size());
            directory_.group_entries.push_back(item.entry_name);
            members_.push_back(index);
        }
    }

    bool ob_write_exe_entries(Library& executable)
    {
        if (lmi_store_entry(executable, executable_directory_entry, directory_.write()) != LmiResult::ok)
            return false;
        for (const ObGroupIndex index : members_) {
            const ObGroupItem& item = *ob_group_item(context_, index);
            // Passing positions_ lets the group be written in terms of the executable's own table
            // instead of the current context's indexes.
            const std::optional<std::string> bytes = ob_group_write(context_, *item.group, positions_);
            if (!bytes || lmi_store_entry(executable, item.entry_name, bytes_of(*bytes)) != LmiResult::ok)
                return false;
        }
        std::string list;
        for (const std::string& line : job_.resources)
            list.append(line).append("\r\n");
        std::vector<std::string> missing;
        const LmiResult result = LMI_ADD_RESOURCE_FILES(executable, list, &missing);
        // Reported before the result is returned, so each missing resource is named even when the
        // call as a whole fails.
        for (const std::string& line : missing)
            ob_link_error(context_, ObLinkError::UnresolvedResource, nullptr, line);
        return result == LmiResult::ok;
    }

    ObContext& context_;
    const ObExeRequest& request_;
    ObLinkJob job_;
    Directory directory_;
    std::vector<ObGroupIndex> members_;
    std::vector<ObGroupIndex> positions_; // by group index
};

std::optional<Directory> directory_of(ObContext& context, std::string_view path)
{
    std::string bytes;
    const ObIoStatus status = ob_read_entry(context, path, executable_directory_entry, bytes);
    // Only a missing directory entry leads on to the plain library case. Any other read failure
    // answers nothing, so a damaged executable is not mistaken for a library.
    if (status != ObIoStatus::NoSuchEntry)
        return status == ObIoStatus::Done ? Directory::read(bytes) : std::nullopt;

    std::vector<std::string> entries = ob_list_entries(context, path);
    // Keeps application entries that already carry their compiled name. With none or several left
    // there is no telling which to start.
    std::erase_if(entries, [](const std::string& entry) {
        return ob_entry_class(entry) != class_application || ob_compiled_entry_name(entry) != entry;
    });
    if (entries.size() != 1)
        return std::nullopt;
    return Directory{entries.front(), {}, {}};
}

// Without a run context there is nobody to raise the error to, and the empty class id is the only
// sign of failure.
ObClassId start_failure(ObContext& context, RtError error)
{
    if (context.run_context)
        ob_interpreter().raise_error(*context.run_context, error, {});
    return {};
}

} // namespace

bool OB_CREATE_EXECUTABLE(ObContext& context, const ObExeRequest& request)
{
    return OB_CREATE_LAUNCHER(context, request, {});
}

bool OB_CREATE_LAUNCHER(ObContext& context, const ObExeRequest& request, std::span<const ObLauncherItem> items)
{
    if (request.path.empty())
        return false;
    const ObModeScope mode(context, ObContextMode::BuildExecutable);
    // The build object is a temporary, so its link job is gone before the caches and unlocked
    // groups are released below, whether or not the build succeeded.
    const bool built = ExecutableBuild(context, request).run(items);
    ob_drop_entry_caches(context);
    OB_CLEAR_UNLOCKED_GROUPS(context);
    return built;
}

ObClassId OB_INIT_EXECUTABLE(ObContext& context, std::string_view path)
{
    const std::string file = full_path(path);
    const std::optional<Directory> directory = directory_of(context, file);
    if (!directory)
        return start_failure(context, RtError::ApplicationUnresolved);

    // The executable itself leads the list, followed by its dynamic libraries in directory order.
    std::vector<std::string> libraries{file};
    for (const std::string& name : directory->dynamic_libraries)
        libraries.push_back(join_path(path_folder(file), path_file_name(name)));
    OB_SET_LIBLIST(context, libraries);
    if (!OB_OPEN_TYPEDEF_GROUP(context))
        return start_failure(context, RtError::DynamicLibrary);
    OB_CLOSE_TYPEDEF_GROUP(context);
    ObLibNode& own_library = ob_library_node(context, file);
    // Nodes are added in stored order, since the groups were written with those positions. The
    // typedef entry is passed over because that group was opened just above.
    for (const std::string& entry : directory->group_entries) {
        if (!entry.empty() && entry != typedef_entry_name)
            ob_add_grouplist_node(context, own_library, entry);
    }

    const std::string_view name = ob_object_name(directory->application_entry);
    const ObGroupIndex group = OB_GROUP_REFERENCE(context, {}, name, class_application);
    // Read before the class lookup, so that it tells how the search for the group ended.
    const bool is_out_of_date = context.search_status == ObIoStatus::OutOfDate;
    const ObClassId application = OB_CLASS_REFERENCE(context, group, name);
    if (application.is_none())
        return start_failure(context, is_out_of_date ? RtError::ObjectOutOfDate : RtError::ApplicationUnresolved);
    OB_SET_DEFAULT_APPL(context, OB_GET_GROUP_LIB(context, group), name);
    return application;
}

} // namespace kv
