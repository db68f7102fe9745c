// The library manager: files of named entries (".kvl", ".kvd" and built
// executables).
//
// An entry is replaced whole or not at all, whatever happens to the process or
// the disk. A library may be open any number of times, in any number of
// processes; an idle handle holds no lock. Entry names keep their case and are
// matched without regard to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/byte_stream.h"

namespace kv {

class Library;
class LibraryStore;

struct LibraryCloser {
    void operator()(Library* library) const;
};
// Dropping a handle closes the library and abandons what is unfinished: an
// entry that is open for writing, or an executable. LMI_CLOSE_LIBRARY finishes
// both.
using LibraryHandle = std::unique_ptr<Library, LibraryCloser>;

enum class LmiResult : std::int16_t {
    ok = 0,
    cannot_open = -1,
    not_a_library = -2, // or a damaged one
    already_exists = -3,
    io_error = -4,
    disk_full = -5,
    busy = -6,
    read_only = -7,
    bad_argument = -8,
    same_library = -9,
    no_such_entry = -12,
    checked_out = -20,
    not_checked_out = -21,
    registered = -22,
};
std::string_view lmi_result_text(LmiResult result);

// How many times this process has changed what a library holds; a view of libraries that finds it moved lists
// them again.
std::uint64_t lmi_change_count();

enum class LibraryMode : std::uint8_t { read = 1, write = 2, read_write = 3 };
enum class EntryMode : std::uint8_t { read = 1, write = 3 };

inline constexpr std::size_t max_library_comment = 255; // longer ones are cut

// A comment as the library holds and gives it: one line, its line breaks made blanks, with no blanks at its ends, so
// that a comment of blanks is none and what an export file's comment line carries is the whole comment.
std::string lmi_kept_comment(std::string_view comment);

struct LmiEntryInfo {
    std::string name;
    std::uint32_t time_stamp = 0; // seconds since 1970; never lower than one given before
    std::uint32_t size = 0;
    std::string comment;
};

struct LmiLibraryInfo {
    std::uint32_t block_size = 0; // of LMI_READ_LIBRARY_BLOCK; 0 when there are no marks
    std::uint32_t created = 0;
    std::string comment;
};

// Libraries

// Fails when the file exists.
LmiResult LMI_CREATE_LIBRARY(std::string_view path, std::string_view comment = {});
// Refuses a file that is not a library or a built executable.
LmiResult LMI_DELETE_LIBRARY(std::string_view path);
// Null on failure, with the reason in `why`. No mode creates or empties the
// file.
LibraryHandle LMI_OPEN_LIBRARY(std::string_view path, LibraryMode mode, LmiResult* why = nullptr);
LmiResult LMI_CLOSE_LIBRARY(LibraryHandle& library);
LmiResult LMI_GET_LIBRARY_INFO(Library& library, LmiLibraryInfo& info);
// Sets the comment.
LmiResult LMI_SET_LIBRARY_INFO(Library& library, const LmiLibraryInfo& info);

// Entries. One at a time is open on a handle.

// Writing with an empty comment keeps the entry's old one; one of blanks clears it.
LmiResult LMI_OPEN_ENTRY(Library& library, std::string_view name, EntryMode mode, std::string_view comment = {});
// The count moved: 0 at the end, negative when no entry is open in that mode.
std::int64_t LMI_READ_ENTRY(Library& library, std::span<std::uint8_t> buffer);
std::int64_t LMI_WRITE_ENTRY(Library& library, ByteSpan bytes);
// This is what stores a written entry, so its result matters.
LmiResult LMI_CLOSE_ENTRY(Library& library);

// Open, read or write, and close in one step. They leave the handle's open
// entry alone.
LmiResult lmi_load_entry(Library& library, std::string_view name, Bytes& contents);
LmiResult lmi_load_entry(Library& library, std::string_view name, std::string& contents);
LmiResult lmi_store_entry(Library& library, std::string_view name, ByteSpan contents, std::string_view comment = {});
// The entry of an object that a painter saves: without a comment it keeps the one it had (a plain save), and with
// one, an empty one too, it has that one (the comment the save dialog showed).
LmiResult lmi_store_saved_entry(
    Library& library, std::string_view name, ByteSpan contents, std::optional<std::string_view> comment);
// What `work` writes through the handle takes effect together when it gives ok, and not at all otherwise:
// a failure, a full disk or a crash part way leaves every entry as it was. Such units nest.
LmiResult lmi_in_transaction(Library& library, const std::function<LmiResult()>& work);

LmiResult LMI_FIND_ENTRY(Library& library, std::string_view name);
LmiResult LMI_GET_ENTRY_INFO(Library& library, std::string_view name, LmiEntryInfo& info);
LmiResult LMI_GET_ENTRY_COMMENTS(Library& library, std::string_view name, std::string& comment);
LmiResult LMI_SET_ENTRY_COMMENTS(Library& library, std::string_view name, std::string_view comment);
LmiResult LMI_DELETE_ENTRY(Library& library, std::string_view name);

// The entries whose names match the pattern (shared/match_pattern.h, here in
// any case), sorted by name. Only the second form fills in the comments.
LmiResult LMI_LIST_ENTRIES(Library& library, std::string_view pattern, std::vector<LmiEntryInfo>& entries);
LmiResult LMI_LIST_ENTRIES_WITH_COMMENTS(
    Library& library, std::string_view pattern, std::vector<LmiEntryInfo>& entries);

// Between two different libraries. The target is replaced and gets the comment
// and the time stamp of the source. An empty new name keeps the name.
LmiResult LMI_COPY_ENTRY(
    std::string_view name, std::string_view new_name, std::string_view source_path, std::string_view destination_path);
LmiResult LMI_MOVE_ENTRY(
    std::string_view name, std::string_view new_name, std::string_view source_path, std::string_view destination_path);
inline constexpr auto& LMI_COPY_ENTRY_FORCED = LMI_COPY_ENTRY;

// The entries of one object (its source, its compiled form, ...) between two different libraries, in one
// transaction of the destination: it takes all of them or, after any failure or a crash, none. An entry that may
// be missing is passed over when the source lacks it. A move then deletes them from the source together.
struct LmiTransferredEntry {
    std::string name;
    bool may_be_missing = false;
};
LmiResult lmi_copy_entries(
    std::span<const LmiTransferredEntry> entries, std::string_view source_path, std::string_view destination_path);
LmiResult lmi_move_entries(
    std::span<const LmiTransferredEntry> entries, std::string_view source_path, std::string_view destination_path);

// Executables: the runner with a library appended. They open like any library.

// Nothing is at `path` until LMI_CLOSE_EXECUTABLE succeeds. The icon's name is
// kept as the library's comment. Without `runner_path` the installation's
// bin/korvane-runner is used.
LibraryHandle LMI_CREATE_EXECUTABLE(
    std::string_view path, std::string_view icon_name = {}, std::string_view runner_path = {});
LmiResult LMI_CLOSE_EXECUTABLE(LibraryHandle& executable);

// Copies resources into a library, one for each line of the list: a file, which
// becomes the entry of that name, or `library(object)`, a compiled Gridform. A
// line that fails does not stop the others; it is added to `failed_lines`, and
// the result is that of the first.
LmiResult LMI_ADD_RESOURCE_FILES(
    Library& target, std::string_view list, std::vector<std::string>* failed_lines = nullptr);
LmiResult LMI_ADD_RESOURCE_FILES(
    std::string_view target_path, std::string_view list, std::vector<std::string>* failed_lines = nullptr);

// The files an object manager keeps open between attach and detach, so that
// loading a group does not open its library anew. The object manager's context
// owns one.
struct LibraryCache {
    int attachments = 0;
    std::map<std::string, std::shared_ptr<LibraryStore>, std::less<>> stores;
    std::shared_ptr<LibraryStore> batch; // see LMI_BEGIN_BATCH
};

void LMI_ATTACH_OBJMGR(LibraryCache& cache);
void LMI_DETACH_OBJMGR(LibraryCache& cache);
// Lets go of the files that have been deleted or replaced since they were
// opened.
void LMI_RELEASE_OBJMGR_LIBRARIES(LibraryCache& cache);
// For reading, a cached handle while the cache is attached; for writing, a
// handle of its own. Either is the batch's while one is open on the file.
// `why` is set as by LMI_OPEN_LIBRARY.
LibraryHandle LMI_OPEN_LIBRARY_OBJMGR(
    LibraryCache& cache, std::string_view path, LibraryMode mode = LibraryMode::read, LmiResult* why = nullptr);

// A library that is filled in one go and is of no use if that fails, such as
// the scratch library of a build. From here to LMI_END_BATCH every handle that
// the cache gives on it shares one connection, and all that they write is one
// transaction that is never synced to disk: a few writes of whole pages at
// the end instead of a commit, with its syncs and locks, for each entry. Until
// the batch ends well, nothing is in the file for others to read, and after a
// crash the file must be thrown away.
LmiResult LMI_BEGIN_BATCH(LibraryCache& cache, std::string_view path);
// Commits what the batch wrote, or with `keep` false abandons it.
LmiResult LMI_END_BATCH(LibraryCache& cache, bool keep = true);

} // namespace kv
