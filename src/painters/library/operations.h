// What the library painter does to entries and libraries. Each operation walks the chosen entries
// in order, shows a status per entry, asks the check-out tests before it overwrites or removes
// anything, and after each failure lets the user go on or stop. The libraries it changed are
// gathered in the run, and the sheet lists them again afterwards.
#pragma once

#include "painters/library/entry_listing.h"
#include "platform/types.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct SysPainterContext;

// An entry chosen in the tree, with the library that holds it.
struct PlChosenEntry {
    std::string library;
    PlListedEntry entry;
};

struct PlRun {
    SysPainterContext& context;
    HWND owner;
    std::set<std::string> changed; // library paths, lower-cased
    bool confirm_delete = true;
    bool source_connected = false; // to the source-management plug-in

    void note_changed(std::string_view library);
};

// Puts the status line back to its idle text when a long operation ends, however it ends.
class PlIdleAtEnd {
public:
    explicit PlIdleAtEnd(SysPainterContext& context)
        : context_(context)
    {
    }
    ~PlIdleAtEnd();
    PlIdleAtEnd(const PlIdleAtEnd&) = delete;
    PlIdleAtEnd& operator=(const PlIdleAtEnd&) = delete;

private:
    SysPainterContext& context_;
};

// How a run of operations went: on, or stopped by the user.
enum class PlGoOn : bool { stop = false, go_on = true };

// The painter's boxes: captioned "Library", with the text of the string.
int pl_message(PlRun& run, int text, unsigned style, std::initializer_list<std::string> arguments = {});

// An object's name is one type of the application, so an object may not come into a library under a
// system class's name or one that an object of another kind there (or, for a library of the search path,
// in the path) holds. True after a box has said so. A report's part, named with "@", is no object.
bool pl_name_refused(PlRun& run, std::string name, PlTreeKind kind, std::string_view library);

// Whether the entry may be overwritten or removed in that library: 1 yes; otherwise the answer to
// the box that said why, IDYES to skip it or IDNO to stop.
int pl_check_overwrite(PlRun& run, int operation, std::string_view user, std::string_view entry,
    std::string_view library, bool question, bool registered_counts);

// The sheet of the painter that opened it, or none.
HWND pl_open_entry(SysPainterContext& context, HWND owner, const PlChosenEntry& chosen);
PlGoOn pl_delete_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);
enum class PlTransfer { copy, move };
PlGoOn pl_copy_move_entries(
    PlRun& run, PlTransfer transfer, const std::vector<PlChosenEntry>& entries, std::string_view destination);
PlGoOn pl_regenerate_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);
// Compiles a Gridform's source entry into its compiled entry.
bool PL_DLGREGENGF(SysPainterContext& context, std::string_view library, std::string_view compiled_entry);

// Check-out
PlGoOn pl_check_out_entries(PlRun& run, const std::vector<PlChosenEntry>& entries, std::string_view destination);
PlGoOn pl_check_in_entries(PlRun& run, const std::vector<PlChosenEntry>& entries);
PlGoOn pl_clear_check_out(PlRun& run, const std::vector<PlChosenEntry>& entries);

// Export and import
struct PlExportHeader {
    std::string entry;   // "w_main.srw"
    std::string comment; // from the comment line, or empty
    std::size_t body_offset = 0;
};
inline constexpr std::string_view pl_export_header_tag = "$KVExportHeader$";
inline constexpr std::string_view pl_export_comment_tag = "$KVExportComments$";

// The kind of a source suffix ("srw"), in any case; none for anything else.
std::optional<PlTreeKind> pl_source_kind(std::string_view suffix);
// The export file of a source entry: header, comment line when there is a comment, then the body.
std::string pl_export_text(std::string_view source_entry, std::string_view comment, std::string_view body);
// The proposed file name: the object name cut to 8 characters, and the source suffix.
std::string pl_export_file_name(std::string_view source_entry);
// Nothing when the file does not begin with a header naming a valid object and a source suffix.
std::optional<PlExportHeader> pl_read_export_header(SysPainterContext& context, std::string_view text);
// Writes the entry's source into the file; false when that failed.
bool pl_export_entry(std::string_view library, std::string_view source_entry, std::string_view file);
// Asks where to export the entry, and writes it from the dialog. Optimize asks it too, for a source
// entry whose object is gone.
enum class PlExportAnswer { written, skipped, cancelled };
PlExportAnswer pl_export_dialog(PlRun& run, HWND owner, const PlChosenEntry& entry);
// Imports a file into the library and compiles it there. A file without a header takes its entry
// name from the file's name.
bool pl_import_file(PlRun& run, std::string_view file, std::string_view library);
// Imports the files together, so that objects that name each other compile.
PlGoOn pl_import_files(PlRun& run, const std::vector<std::string>& files, std::string_view library);

// Libraries
bool pl_create_library(PlRun& run, std::string_view path, std::string_view comment);
bool pl_delete_library(PlRun& run, std::string_view path);
bool pl_set_library_comment(PlRun& run, std::string_view path, std::string_view comment);
bool pl_optimize_library(PlRun& run, std::string_view path, bool keep_backup);
bool pl_build_dynamic_library(PlRun& run, std::string_view path, std::string_view resource_list);
// Adds the resources that the list file names to the library; false with a box when the list file
// cannot be read or a resource cannot be added.
bool PL_COPYRESOURCEFILES(PlRun& run, std::string_view list_file, std::string_view target);

// The entry's comment in the library: that of its source entry, which is the one a user sees.
bool pl_set_entry_comment(PlRun& run, const PlChosenEntry& chosen, std::string_view comment);

} // namespace kv
