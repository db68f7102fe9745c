// The entries of a group in a library file.
#include "objmgr/group_io.h"

#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Unlike the compiled and source entry names, this one is formed here, by adding the suffix to the
// object name.
constexpr std::string_view properties_suffix = ".pra";

LibraryHandle traced(ObContext& context, LibraryHandle handle, std::string_view library)
{
    // The name is copied into a string because %s needs a terminating null, which a string_view
    // does not promise.
    if (!handle)
        ob_trace_printf(*context.trace, trace_errors, "Failure opening library %s\n", std::string(library).c_str());
    // The handle is passed on even when null, so each caller still has to test it.
    return handle;
}

LibraryHandle ob_open_lib_for_read(ObContext& context, std::string_view library)
{
    return traced(context, LMI_OPEN_LIBRARY_OBJMGR(context.library_cache, ob_library_file(context, library)), library);
}

LibraryHandle ob_open_lib_for_write(ObContext& context, std::string_view library)
{
    // Writing can change which entries the library holds, so what is remembered of them is dropped
    // before the library is opened. A library that is not on the list has no node and so nothing
    // to drop.
    if (ObLibNode* node = ob_find_liblist_node(context, library))
        node->entry_cache.reset();
    return traced(context,
        LMI_OPEN_LIBRARY_OBJMGR(context.library_cache, ob_library_file(context, library), LibraryMode::read_write),
        library);
}

// True when it went well; otherwise the library's word on it is kept for the user.
bool noted(ObContext& context, LmiResult result)
{
    // Success does not clear an earlier failure, so write_failure speaks of this operation only
    // when the result is false.
    if (result != LmiResult::ok)
        context.write_failure = result;
    return result == LmiResult::ok;
}

ObIoStatus store(ObContext& context, Library& library, std::string_view entry_name, std::string_view content,
    std::optional<std::string_view> comment = std::nullopt)
{
    ob_trace_printf(*context.trace, trace_storage, "Entry: %s\nRecord length = %zu\n", std::string(entry_name).c_str(),
        content.size());
    const LmiResult stored = lmi_store_saved_entry(library, entry_name, bytes_of(content), comment);
    if (stored == LmiResult::ok)
        return ObIoStatus::Done;
    // The library's own result is kept in the context, because the status returned says only that
    // writing failed.
    context.write_failure = stored;
    ob_trace_printf(*context.trace, trace_errors, "Failure writing library entry\n");
    return ObIoStatus::WriteFailed;
}

// An object's entries go together. An application need not have a properties entry.
std::vector<LmiTransferredEntry> group_entries(std::string_view entry_name)
{
    // For most objects these two are the whole list. The application "orders" has a third,
    // "orders.pra", marked as one that may be missing.
    std::vector<LmiTransferredEntry> entries{{ob_compiled_entry_name(entry_name)}, {ob_source_entry_name(entry_name)}};
    if (ob_entry_class(entry_name) == class_application)
        entries.push_back({std::string(ob_object_name(entry_name)).append(properties_suffix), true});
    return entries;
}

} // namespace

ObIoStatus ob_read_entry(
    ObContext& context, std::string_view library, std::string_view entry_name, std::string& content)
{
    const LibraryHandle handle = ob_open_lib_for_read(context, library);
    if (!handle)
        return ObIoStatus::CannotOpen;
    const LmiResult result = lmi_load_entry(*handle, entry_name, content);
    // A missing entry gets a status of its own and no error trace, since callers treat it
    // differently: ob_save_group_entries goes on when there is no source entry but stops when one
    // could not be read.
    if (result == LmiResult::no_such_entry)
        return ObIoStatus::NoSuchEntry;
    if (result != LmiResult::ok) {
        ob_trace_printf(*context.trace, trace_errors, "Failure reading library entry\n");
        return ObIoStatus::ReadFailed;
    }
    ob_trace_printf(*context.trace, trace_storage, "Entry: %s\nBytes read = %zu\n", std::string(entry_name).c_str(),
        content.size());
    return ObIoStatus::Done;
}

std::optional<std::uint32_t> ob_entry_stamp(ObContext& context, std::string_view library, std::string_view entry_name)
{
    const LibraryHandle handle = ob_open_lib_for_read(context, library);
    LmiEntryInfo info;
    // The handle is tested first, so a library that did not open is never asked. The caller cannot
    // tell that case from a missing entry.
    if (!handle || LMI_GET_ENTRY_INFO(*handle, entry_name, info) != LmiResult::ok)
        return std::nullopt;
    return info.time_stamp;
}

ObIoStatus ob_write_entry(
    ObContext& context, std::string_view library, std::string_view entry_name, std::string_view content)
{
    // Opening for write also drops the library's entry cache, so this must not be replaced by the
    // opening for read.
    const LibraryHandle handle = ob_open_lib_for_write(context, library);
    return handle ? store(context, *handle, entry_name, content) : ObIoStatus::CannotOpen;
}

std::vector<std::string> ob_list_entries(ObContext& context, std::string_view library)
{
    std::vector<LmiEntryInfo> entries;
    // The pattern matches every name. A library that cannot be opened gives an empty list, just as
    // one without entries does.
    if (const LibraryHandle handle = ob_open_lib_for_read(context, library))
        LMI_LIST_ENTRIES(*handle, ".*", entries);
    std::vector<std::string> names;
    for (LmiEntryInfo& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

ObReadResult ob_load_group(
    ObContext& context, std::string_view library, std::string_view entry_name, ObReadExtent extent)
{
    const ObTraceScope trace(*context.trace, trace_storage, "ob_group_read");
    // The bytes are shared because classes read on demand need them after this function has
    // returned. An ordinary group is read at once and its bytes go when the function ends.
    auto bytes = std::make_shared<std::string>();
    if (const ObIoStatus status = ob_read_entry(context, library, entry_name, *bytes); status != ObIoStatus::Done) {
        ob_trace_printf(*context.trace, trace_errors, "Error %d opening object entry %s\n", static_cast<int>(status),
            std::string(entry_name).c_str());
        return {nullptr, status};
    }
    // A run reaches few of the system classes, so each is read when first reached.
    const bool is_system_types = extent == ObReadExtent::Whole && ascii_iequals(entry_name, typedef_entry_name);
    // Only one branch runs, so the bytes are never used after being moved. The system types read
    // to a lesser extent than Whole take the ordinary path.
    ObReadResult read = is_system_types ? ob_group_read_classes_on_demand(std::move(bytes), context.mode)
                                        : ob_group_read(*bytes, context.mode, extent);
    // The entry may have been renamed or copied since it was written.
    if (read.group && !ascii_iequals(read.group->name, ob_object_name(entry_name)))
        read.group->name = ob_object_name(entry_name);
    // The group may be null here too, when the entry was found but its content could not be turned
    // into a group.
    return read;
}

ObIoStatus ob_save_group_entries(ObContext& context, std::string_view library, ObGroupIndex index, bool with_source,
    std::optional<std::string_view> comment)
{
    const ObTraceScope trace(*context.trace, trace_storage, "ob_group_write");
    ObGroup* group = OB_GROUP_DATA(context, index);
    if (!group)
        return ObIoStatus::ReadFailed;
    // Source that exists but could not be read must not be written over.
    if (with_source && !OB_LOAD_GROUP_SOURCE(context, index) && context.search_status != ObIoStatus::NoSuchEntry)
        return context.search_status;
    // Both texts are made before the library is opened for writing, so a group that cannot be put
    // into stored form leaves the library untouched.
    const std::string source = with_source ? ob_group_source_text(context, *group) : std::string();
    const std::optional<std::string> compiled = ob_group_write(context, *group);
    if (!compiled)
        return ObIoStatus::WriteFailed;

    // Only the group of the system types may have its library created here. The result is not
    // tested, because the opening below fails if there is still no library.
    if (group == context.typedef_group)
        LMI_CREATE_LIBRARY(ob_library_file(context, library));
    const LibraryHandle handle = ob_open_lib_for_write(context, library);
    if (!handle)
        return ObIoStatus::CannotOpen;
    // The two entries are one object: Export, Regenerate and the painters must never find the
    // compiled form of one save beside the source of another.
    const std::string entry_name = ob_group_item(context, index)->entry_name;
    // The status lives outside the lambda, since the transaction hands back only an LmiResult and
    // could not say which status store gave.
    ObIoStatus status = ObIoStatus::Done;
    const LmiResult stored = lmi_in_transaction(*handle, [&] {
        status = store(context, *handle, entry_name, *compiled);
        if (status == ObIoStatus::Done && with_source) {
            const std::string source_entry = ob_source_entry_name(entry_name);
            // The comment belongs to the source entry alone; the compiled entry above is stored
            // without one. After a failure there, this entry is not attempted.
            status = store(context, *handle, source_entry, source, comment);
        }
        // Anything but ok makes the transaction fail. The io_error is only a signal, as store has
        // already kept the real cause in write_failure.
        return status == ObIoStatus::Done ? LmiResult::ok : LmiResult::io_error;
    });
    // Both entries were stored but the transaction itself failed. When status already shows a
    // failure, write_failure is left alone, or the io_error from the lambda would replace the
    // cause that store noted.
    if (stored != LmiResult::ok && status == ObIoStatus::Done) {
        status = ObIoStatus::WriteFailed;
        context.write_failure = stored;
    }
    // The mark stays after any failure, so the group still counts as having changes to save.
    if (status == ObIoStatus::Done)
        group->unsaved_changes = false;
    return status;
}

bool ob_copy_group_entries(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library)
{
    // The caches go before the copy and whatever its outcome, so that none still lists the entries
    // as they were.
    ob_drop_entry_caches(context);
    return noted(context,
        lmi_copy_entries(
            group_entries(entry_name), ob_library_file(context, from_library), ob_library_file(context, to_library)));
}

bool ob_move_group_entries(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library)
{
    // A move changes the entries of both libraries, so dropping the cache of the target alone
    // would not do.
    ob_drop_entry_caches(context);
    return noted(context,
        lmi_move_entries(
            group_entries(entry_name), ob_library_file(context, from_library), ob_library_file(context, to_library)));
}

bool ob_delete_group_entries(ObContext& context, std::string_view library, std::string_view entry_name)
{
    ob_drop_entry_caches(context);
    const LibraryHandle handle = ob_open_lib_for_write(context, library);
    // All the entries go in one transaction. An application without a properties entry is still
    // deleted, but a failure on the compiled or source entry ends the loop and fails the whole. A
    // library that did not open gives false before anything is tried.
    return handle && lmi_in_transaction(*handle, [&] {
        for (const LmiTransferredEntry& entry : group_entries(entry_name))
            if (const LmiResult deleted = LMI_DELETE_ENTRY(*handle, entry.name);
                deleted != LmiResult::ok && !entry.may_be_missing)
                return deleted;
        return LmiResult::ok;
    }) == LmiResult::ok;
}

} // namespace kv
