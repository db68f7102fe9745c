// Creating, deleting, commenting, optimizing and building libraries.
//
// Optimize writes a new library beside the old one and renames it over the old one, so the old library
// survives every failure before that. It keeps the library's comment and its marks,
// and drops compiled entries whose source is gone. A dynamic library is the compiled entries alone.
#include "painters/library/operations.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/library_helpers.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "library/library.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <set>

namespace kv {
namespace {

// Carries out the commands that work on whole libraries, and sets the comment of a single entry.
// The public functions return false for a refusal by the user as well as for a failure, so a
// caller cannot tell the two apart by the result. Optimizing and building follow one pattern: the
// names are listed while the source library is open, the entries are then copied by path into a
// FileDraft, and place() gives the draft its final name as the last step. The two halves of an
// object are matched by name and suffix.
std::string with_suffix(std::string_view path, std::string_view suffix)
{
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    // A dot counts only after the last slash. In "c:\my.dir\app" the dot is at 5 and the slash at
    // 9, so nothing is cut off and "bak" gives "c:\my.dir\app.bak"; "app.kvl" becomes "app.bak".
    const bool has_dot = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(has_dot ? path.substr(0, dot) : path) + "." + std::string(suffix);
}

// The result points into the entry's own text and must not outlive it. A name without a dot gives
// an empty suffix, which matches no pair.
std::string_view suffix_of(std::string_view entry)
{
    const auto dot = entry.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : entry.substr(dot + 1);
}

// The other half of an object's pair: a compiled entry's source, a source entry's compiled entry;
// none for entries that come alone.
std::optional<std::string> counterpart(std::string_view entry)
{
    const std::string suffix = AnsiLower(suffix_of(entry));
    const std::string_view name = entry.substr(0, entry.rfind('.'));
    // Searched in both directions: "W_MAIN.WIN" gives "W_MAIN.srw", and "w_main.srw" gives
    // "w_main.win". The name keeps its case while the new suffix is lower case, so callers must
    // compare without regard to case.
    static constexpr std::string_view pairs[][2] = {
        {"apl", "sra"}, {"gfo", "srd"}, {"fun", "srf"}, {"men", "srm"}, {"str", "srs"}, {"udo", "sru"}, {"win", "srw"}};
    for (const auto& pair : pairs) {
        if (suffix == pair[0])
            return std::string(name) + "." + std::string(pair[1]);
        if (suffix == pair[1])
            return std::string(name) + "." + std::string(pair[0]);
    }
    return std::nullopt;
}

// The names are moved into strings of their own, so they stay valid after the library is closed.
std::vector<std::string> entry_names(Library& library)
{
    std::vector<LmiEntryInfo> entries;
    LMI_LIST_ENTRIES(library, ".*", entries);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (LmiEntryInfo& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

// The result is false on purpose, so that a failing function can report and return in one
// statement.
bool warn(PlRun& run, int text)
{
    pl_message(run, text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Copies the entries of `from` into the new library `to`; orphans are left out and named.
bool copy_entries(PlRun& run, std::string_view from, std::string_view to)
{
    std::vector<std::string> names;
    {
        LibraryHandle old = LMI_OPEN_LIBRARY(from, LibraryMode::read);
        if (!old)
            return false;
        names = entry_names(*old);
    }
    // Filled completely before the first entry is judged, because the other half of a pair may
    // stand later in the list.
    std::set<std::string> present;
    for (const std::string& name : names)
        present.insert(AnsiLower(name));
    for (const std::string& name : names) {
        if (const auto other = counterpart(name); other && !present.contains(AnsiLower(*other))) {
            const std::string object = name.substr(0, name.rfind('.'));
            if (AnsiLower(suffix_of(name)).starts_with("sr")) {
                if (pl_message(run, pl_text_source_without_object, MB_YESNO | MB_ICONQUESTION, {object}) == IDYES) {
                    // The export dialog moves the current folder; the painter's stays its own.
                    const std::string folder = current_folder();
                    // The dereference relies on the tests above: an entry that has a counterpart
                    // and a suffix starting with "sr" is one of the seven source kinds in the
                    // pairs.
                    const PlListedEntry entry{*pl_source_kind(suffix_of(name)), name, object};
                    pl_export_dialog(run, run.owner, {std::string(from), entry});
                    set_current_folder(folder);
                }
            } else {
                pl_message(run, pl_text_object_without_source, MB_OK | MB_ICONEXCLAMATION, {object});
            }
            continue;
        }
        // One failed copy ends the loop, and the caller then gives up the optimizing before the
        // old library is touched.
        if (LMI_COPY_ENTRY(name, {}, from, to) != LmiResult::ok)
            return false;
    }
    return true;
}

} // namespace

bool pl_create_library(PlRun& run, std::string_view path, std::string_view comment)
{
    if (LMI_CREATE_LIBRARY(path, comment) != LmiResult::ok)
        return warn(run, pl_text_create_failed);
    return true;
}

bool pl_delete_library(PlRun& run, std::string_view path)
{
    if (pl_is_in_library_list(run.context, path))
        return warn(run, pl_text_library_in_list);
    // MB_DEFBUTTON2 makes No the default, so a stray Enter deletes nothing. Declining returns
    // false with no further message.
    if (run.confirm_delete
        && pl_message(run, pl_text_delete_library, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {std::string(path)})
            != IDYES)
        return false;
    if (LMI_DELETE_LIBRARY(path) != LmiResult::ok)
        return warn(run, pl_text_delete_library_failed);
    return true;
}

bool pl_set_library_comment(PlRun& run, std::string_view path, std::string_view comment)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read_write);
    if (!library)
        return false;
    LmiLibraryInfo info;
    // Read first and written back whole, so that changing the comment keeps the other fields of
    // the info.
    LMI_GET_LIBRARY_INFO(*library, info);
    info.comment = std::string(comment);
    if (LMI_SET_LIBRARY_INFO(*library, info) != LmiResult::ok || LMI_CLOSE_LIBRARY(library) != LmiResult::ok)
        return warn(run, pl_text_comments_failed);
    return true;
}

bool pl_optimize_library(PlRun& run, std::string_view path, bool keep_backup)
{
    const PlIdleAtEnd idle(run.context);
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_optimizing, 0, {std::string(path)});
    LmiLibraryInfo info;
    Bytes marks;
    {
        LibraryHandle old = LMI_OPEN_LIBRARY(path, LibraryMode::read);
        if (!old)
            return warn(run, pl_text_optimize_failed);
        LMI_GET_LIBRARY_INFO(*old, info);
        if (info.block_size > 0)
            LMI_READ_LIBRARY_BLOCK(*old, marks);
    }
    // The steps stop at the first one that fails, and their order matters: the new library must
    // exist before the marks or the entries can be written into it.
    FileDraft optimized(path);
    const bool copied = optimized.is_usable() && LMI_CREATE_LIBRARY(optimized.path(), info.comment) == LmiResult::ok
        && (marks.empty() || LMI_WRITE_LIBRARY_BLOCK(optimized.path(), marks) == LmiResult::ok)
        && copy_entries(run, path, optimized.path());
    if (!copied)
        return warn(run, pl_text_optimize_failed);
    const std::string backup = with_suffix(path, "bak");
    bool keep = keep_backup;
    // Answering No keeps the old backup file and drops the new one, but the optimizing goes on.
    if (keep && file_exists(backup)
        && pl_message(run, pl_text_backup_exists, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        keep = false;
    // The backup is a copy, so that the library keeps its name until the optimized one takes it.
    if (keep) {
        // Has to be read before place(), since afterwards the path holds the optimized library.
        const std::optional<std::string> original = read_whole_file(path);
        if (!original || !write_whole_file(backup, *original))
            return warn(run, pl_text_backup_rename_failed);
    }
    if (!optimized.place())
        return warn(run, pl_text_optimize_failed);
    run.note_changed(path);
    return true;
}

bool PL_COPYRESOURCEFILES(PlRun& run, std::string_view list_file, std::string_view target)
{
    const auto list = read_text_file(list_file);
    std::vector<std::string> failed;
    // Even an ok result counts as a failure when single files are named in the list of failures.
    // The message shows the first of them, or the list file itself when none is named.
    if (!list || LMI_ADD_RESOURCE_FILES(target, *list, &failed) != LmiResult::ok || !failed.empty()) {
        pl_message(run, pl_text_resources_failed, MB_OK | MB_ICONEXCLAMATION,
            {failed.empty() ? std::string(list_file) : failed.front()});
        return false;
    }
    return true;
}

// The dynamic library is made beside the old one, resources and all, and takes its name only when it is whole.
// Kept, the old one gets the resources in the same way.
bool pl_build_dynamic_library(PlRun& run, std::string_view path, std::string_view resource_list)
{
    const PlIdleAtEnd idle(run.context);
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_building, 0, {std::string(path)});
    const std::string target = with_suffix(path, "kvd");
    const std::string list = std::string(resource_list);
    // A resource list of nothing but spaces counts as none.
    const bool has_list = list.find_first_not_of(' ') != std::string::npos;
    const bool replace = !file_exists(target)
        || pl_message(run, pl_text_dynamic_exists, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    // The old dynamic library is kept and there is nothing to add to it, so this is a success
    // without work.
    if (!replace && !has_list)
        return true;
    FileDraft draft(target);
    if (!draft.is_usable())
        return warn(run, pl_text_build_failed);
    if (replace) {
        std::vector<std::string> names;
        if (LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read))
            names = entry_names(*library);
        else
            return warn(run, pl_text_build_failed);
        if (LMI_CREATE_LIBRARY(draft.path()) != LmiResult::ok)
            return warn(run, pl_text_build_failed);
        for (const std::string& name : names) {
            const std::string suffix = AnsiLower(suffix_of(name));
            // Names such as "w_main.srw" stay out here, while "w_main.win" is copied.
            if (suffix.starts_with("sr") || suffix.starts_with("pr"))
                continue;
            if (LMI_COPY_ENTRY(name, {}, path, draft.path()) != LmiResult::ok)
                return warn(run, pl_text_build_failed);
        }
    } else if (!draft.copy_target()) {
        return warn(run, pl_text_build_failed);
    }
    // No warning is added, because PL_COPYRESOURCEFILES has already shown its own. The draft is
    // not placed, so the existing dynamic library stays as it was.
    if (has_list && !PL_COPYRESOURCEFILES(run, list, draft.path()))
        return false;
    return draft.place() || warn(run, pl_text_build_failed);
}

bool pl_set_entry_comment(PlRun& run, const PlChosenEntry& chosen, std::string_view comment)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read_write);
    if (!library)
        return false;
    // An object's comment is kept on its source entry, so the name is turned into that entry's
    // name first. Entries of no known kind are addressed by their own name.
    const std::string source = chosen.entry.kind == PlTreeKind::other_entry
        ? chosen.entry.entry
        : pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
    if (LMI_SET_ENTRY_COMMENTS(*library, source, comment) != LmiResult::ok)
        return false;
    run.note_changed(chosen.library);
    return true;
}

} // namespace kv
