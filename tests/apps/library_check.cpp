// Checks libraries from outside the environment that wrote them: every entry compiled against the library list,
// and every source entry exported, imported into a new library and exported again. It works on copies, in a
// process of its own, so that nothing it compiles or writes reaches the environment, its sheets or its status line.
//
//   library_check FOLDER APPLICATION LIBRARY...
//
// The libraries are the library list, in its order, and each is checked; the first of them that holds the
// application, whose global variables every script sees, makes it current ("-" for none). FOLDER takes the new
// libraries of the imports. A database that embedded SQL compiles against is named by KORVANE_CONNECT. Each failure is
// one line on standard output, its fields parted by tabs:
//
//   compile     LIBRARY-INDEX  SOURCE-ENTRY  LINE  MESSAGE
//   round trip  LIBRARY-INDEX  SOURCE-ENTRY  0     WHAT CAME BACK, AND FROM WHAT
//
// and the last line counts the checks: "checked N compiles, M round trips". The status is 0 when every library
// could be read, whatever failed in them.
#include "compiler/compiler.h"
#include "dbi/dbparm.h"
#include "dbi/session.h"
#include "frame/context.h"
#include "gf/definition/language.h"
#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

namespace kv {
namespace {

struct Counts {
    unsigned compiles = 0;
    unsigned round_trips = 0;
};

void report(std::string_view check, std::size_t library, std::string_view entry, int line, std::string_view what)
{
    // One failure is one line: what came back is shown with its line ends visible.
    std::string shown(what);
    for (std::size_t at = 0; (at = shown.find_first_of("\r\n\t", at)) != std::string::npos;)
        shown.replace(at, 1, shown[at] == '\r' ? "\\r" : shown[at] == '\n' ? "\\n" : "\\t");
    fmt::print("{}\t{}\t{}\t{}\t{}\n", check, library, entry, line, shown);
}

bool compiles_with_source(PlTreeKind kind)
{
    return kind != PlTreeKind::query && kind != PlTreeKind::other_entry;
}

// The entry's source compiled as the library painter's Regenerate compiles it; the first error when it fails.
std::optional<CmErrorEntry> compile_error(
    SysPainterContext& context, const std::string& library, const PlListedEntry& entry)
{
    const std::string compiled = pl_compiled_entry(entry.name, entry.kind);
    if (entry.kind == PlTreeKind::gridform) {
        if (PL_DLGREGENGF(context, library, compiled))
            return std::nullopt;
        // Compiled again for the message, which begins with its line.
        CmErrorEntry error;
        std::string source;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            lmi_load_entry(*opened, pl_source_entry_of(entry.name, entry.kind), source);
        if (const auto end = source.find('\0'); end != std::string::npos)
            source.resize(end);
        std::string message = "it cannot be stored";
        if (!GFCOMPILE(source, &message, context.ob_context.get()))
            std::sscanf(message.c_str(), "Line %9d", &error.source_line);
        error.text = compiled + ": " + message;
        return error;
    }
    const bool compiled_well = OB_COMPILE_LIB_ENTRY(*context.ob_context, library, compiled);
    const std::vector<CmErrorEntry>& errors = CM_GET_ERROR_LIST(*context.compiler);
    std::optional<CmErrorEntry> error;
    if (!compiled_well) {
        error = errors.empty() ? CmErrorEntry{} : errors.front();
        error->text = compiled + ": " + error->text;
    }
    CM_FREE_ERROR_LIST(*context.compiler);
    return error;
}

void check_compiles(SysPainterContext& context, std::size_t index, const std::string& library,
    const std::vector<PlListedEntry>& entries, Counts& counts)
{
    const ObModeScope mode(*context.ob_context, ObContextMode::Compile);
    for (const PlListedEntry& entry : entries) {
        if (!compiles_with_source(entry.kind))
            continue;
        ++counts.compiles;
        if (const std::optional<CmErrorEntry> error = compile_error(context, library, entry))
            report("compile", index, pl_source_entry_of(entry.name, entry.kind), error->source_line, error->text);
    }
    OB_CLEAR_UNLOCKED_GROUPS(*context.ob_context);
}

// What an import stores of an export file: the entry that its header names, its comment, and its body with
// CR LF line ends.
bool import_export_file(SysPainterContext& context, const std::string& file, const std::string& library)
{
    const std::optional<std::string> text = read_text_file(file);
    if (!text)
        return false;
    const std::optional<PlExportHeader> header = pl_read_export_header(context, *text);
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
    if (!header || !opened)
        return false;
    const std::string body = with_crlf(std::string_view(*text).substr(header->body_offset));
    return lmi_store_entry(*opened, header->entry,
               ByteSpan(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), header->comment)
        == LmiResult::ok;
}

// The entry's source and comment as the library holds them; none when it holds no such entry.
std::optional<std::pair<std::string, std::string>> stored_entry(const std::string& library, const std::string& source)
{
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    std::pair<std::string, std::string> stored;
    if (!opened || lmi_load_entry(*opened, source, stored.first) != LmiResult::ok)
        return std::nullopt;
    LMI_GET_ENTRY_COMMENTS(*opened, source, stored.second);
    return stored;
}

std::string shown_entry(const std::pair<std::string, std::string>& entry)
{
    return entry.first + " (comment \"" + entry.second + "\")";
}

// The import stores what the library held, and its export is the export it came from, byte for byte.
void check_round_trips(SysPainterContext& context, std::size_t index, const std::string& library,
    const std::vector<PlListedEntry>& entries, const std::string& folder, Counts& counts)
{
    const std::string imported = join_path(folder, fmt::format("imported{}.kvl", index));
    delete_file(imported);
    if (LMI_CREATE_LIBRARY(imported) != LmiResult::ok) {
        report("round trip", index, imported, 0, "a new library cannot be made");
        return;
    }
    for (const PlListedEntry& entry : entries) {
        const std::string source = pl_source_entry_of(entry.name, entry.kind);
        const std::string first = join_path(folder, "exported." + source);
        const std::string again = join_path(folder, "again." + source);
        const std::optional<std::pair<std::string, std::string>> original = stored_entry(library, source);
        if (!original)
            continue; // an object without its source entry
        ++counts.round_trips;
        if (!pl_export_entry(library, source, first) || !import_export_file(context, first, imported)
            || !pl_export_entry(imported, source, again)) {
            report("round trip", index, source, 0, "the export does not import");
            continue;
        }
        if (const auto stored = stored_entry(imported, source); stored != original)
            report("round trip", index, source, 0,
                "the import stores " + (stored ? shown_entry(*stored) : std::string("nothing")) + " of "
                    + shown_entry(*original));
        const std::string exported = read_whole_file(first).value_or("");
        const std::string exported_again = read_whole_file(again).value_or("");
        if (exported != exported_again)
            report("round trip", index, source, 0, "exported again as " + exported_again + " from " + exported);
    }
}

DbiSessionPtr connect_for_embedded_sql()
{
    const char* connect = std::getenv("KORVANE_CONNECT");
    if (!connect || !*connect)
        return nullptr;
    DbiSessionPtr session = DBI_LOGIN("ODBC", {}, {}, {}, dbi_connect_string_dbparm(connect));
    if (!DBI_ERRORSQL(*session))
        DBI_CONNECT(*session, {}, {}, {}, {});
    if (DBI_ERRORSQL(*session)) {
        std::fprintf(stderr, "cannot connect: %s\n", session->errtext.c_str());
        return nullptr;
    }
    return session;
}

// The application is current from the first library that holds its source.
void make_current(ObContext& objects, std::string_view application, const std::vector<std::string>& libraries)
{
    for (const std::string& library : libraries) {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        std::string source;
        if (opened && lmi_load_entry(*opened, std::string(application) + ".sra", source) == LmiResult::ok) {
            OB_SET_DEFAULT_APPL(objects, library, application);
            return;
        }
    }
}

int check_libraries(const std::string& folder, std::string_view application, const std::vector<std::string>& libraries)
{
    DbiSessionPtr session = connect_for_embedded_sql();
    SysPainterContext context;
    context.ob_context = OB_MGR_INIT();
    context.compiler = CM_INIT_SCRIPT_COMPILER(*context.ob_context, {.connect = [&session] { return session.get(); }});
    context.runtime = RT_INIT(*context.ob_context);
    context.window_context = &FN_INIT(*context.runtime);
    OB_SET_LIBLIST(*context.ob_context, libraries);
    if (application != "-")
        make_current(*context.ob_context, application, libraries);
    Counts counts;
    int status = 0;
    for (std::size_t index = 0; index < libraries.size(); ++index) {
        LmiResult why{};
        const std::optional<std::vector<PlListedEntry>> entries = pl_list_library(libraries[index], {}, &why);
        if (!entries) {
            std::fprintf(stderr, "%s: %s\n", libraries[index].c_str(), std::string(lmi_result_text(why)).c_str());
            status = 2;
            continue;
        }
        check_round_trips(context, index, libraries[index], *entries, folder, counts);
        check_compiles(context, index, libraries[index], *entries, counts);
    }
    fmt::print("checked {} compiles, {} round trips\n", counts.compiles, counts.round_trips);
    return status;
}

} // namespace
} // namespace kv

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: library_check FOLDER APPLICATION LIBRARY...\n");
        return 2;
    }
    return kv::check_libraries(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
}
