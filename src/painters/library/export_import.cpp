// Export and import of object source.
//
// An export file is a header line naming the source entry, a comment line when the entry has a
// comment, and then the entry's text as stored. It is a text file for other programs, in UTF-8, and
// import reads it as the build reads a source file. Its lines end with CR LF; on import LF alone is
// taken as well and stored as CR LF, since the compiler's readers split source at CR.
#include "painters/library/operations.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "compiler/compiler.h"
#include "frame/context.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::optional<PlTreeKind> pl_source_kind(std::string_view suffix)
{
    static constexpr std::pair<std::string_view, PlTreeKind> kinds[] = {
        {"sra", PlTreeKind::application},
        {"srd", PlTreeKind::gridform},
        {"srf", PlTreeKind::function},
        {"srm", PlTreeKind::menu},
        {"srq", PlTreeKind::query},
        {"srs", PlTreeKind::structure},
        {"sru", PlTreeKind::user_object},
        {"srw", PlTreeKind::window},
    };
    const std::string key = AnsiLower(suffix);
    for (const auto& [text, kind] : kinds)
        if (text == key)
            return kind;
    return std::nullopt;
}

namespace {

std::optional<PlTreeKind> source_kind(std::string_view suffix)
{
    return pl_source_kind(suffix);
}

// "w_main.srw" when that is a valid object name with a source suffix.
std::optional<std::string> valid_source_entry(SysPainterContext& context, std::string_view entry)
{
    const auto dot = entry.rfind('.');
    if (dot == std::string_view::npos || !source_kind(entry.substr(dot + 1)))
        return std::nullopt;
    std::string name(entry.substr(0, dot));
    if (name.empty() || name.find_first_of(" \t\\/:()") != std::string::npos
        || !PL_VALIDATEOBJECTNAME(context, name, true))
        return std::nullopt;
    return name + "." + AnsiLower(entry.substr(dot + 1));
}

std::string file_name_of(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct ImportedEntry {
    std::string entry;
    PlTreeKind kind;
};

} // namespace

std::string pl_export_text(std::string_view source_entry, std::string_view comment, std::string_view body)
{
    std::string text = std::string(pl_export_header_tag) + std::string(source_entry) + "\r\n";
    // The library gives a comment as one line already; one handed in from elsewhere is made so.
    if (const std::string line = lmi_kept_comment(comment); !line.empty())
        text += std::string(pl_export_comment_tag) + line + "\r\n";
    // A library written by an earlier build may hold a source with bare LFs; the file ends every line alike.
    text += with_crlf(body);
    return text;
}

std::string pl_export_file_name(std::string_view source_entry)
{
    const auto dot = source_entry.rfind('.');
    const std::string_view name = source_entry.substr(0, dot);
    const std::string_view suffix =
        dot == std::string_view::npos ? std::string_view("srw") : source_entry.substr(dot + 1);
    return std::string(name.substr(0, 8)) + "." + std::string(suffix);
}

std::optional<PlExportHeader> pl_read_export_header(SysPainterContext& context, std::string_view text)
{
    if (!text.starts_with(pl_export_header_tag))
        return std::nullopt;
    const auto end = text.find('\n');
    std::string_view line = text.substr(pl_export_header_tag.size(),
        end == std::string_view::npos ? std::string_view::npos : end - pl_export_header_tag.size());
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const auto entry = valid_source_entry(context, trimmed(line));
    if (!entry)
        return std::nullopt;
    PlExportHeader header{*entry, {}, end == std::string_view::npos ? text.size() : end + 1};
    const std::string_view rest = text.substr(header.body_offset);
    if (rest.starts_with(pl_export_comment_tag)) {
        const auto comment_end = rest.find('\n');
        std::string_view comment = rest.substr(pl_export_comment_tag.size(),
            comment_end == std::string_view::npos ? std::string_view::npos
                                                  : comment_end - pl_export_comment_tag.size());
        if (comment.ends_with('\r'))
            comment.remove_suffix(1);
        header.comment = std::string(comment);
        header.body_offset += comment_end == std::string_view::npos ? rest.size() : comment_end + 1;
    }
    return header;
}

bool pl_export_entry(std::string_view library, std::string_view source_entry, std::string_view file)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!handle)
        return false;
    std::string body;
    std::string comment;
    if (lmi_load_entry(*handle, source_entry, body) != LmiResult::ok)
        return false;
    LMI_GET_ENTRY_COMMENTS(*handle, source_entry, comment);
    return write_text_file(file, pl_export_text(source_entry, comment, body));
}

namespace {

// Writes the file's source into the library; the entry it wrote, or none after saying why.
// `why` takes what the library said when the entry could not be stored.
std::optional<ImportedEntry> write_import(PlRun& run, std::string_view file, std::string_view library,
    const std::string& user, bool& reported, LmiResult& why)
{
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_importing, 0, {std::string(file)});
    const auto text = read_text_file(file);
    if (!text)
        return std::nullopt;
    std::optional<PlExportHeader> header = pl_read_export_header(run.context, *text);
    if (!header) {
        // A plain source file is named as its entry.
        if (text->starts_with(pl_export_header_tag))
            return std::nullopt;
        const auto entry = valid_source_entry(run.context, file_name_of(file));
        if (!entry)
            return std::nullopt;
        header = PlExportHeader{*entry, {}, 0};
    }
    const auto kind = source_kind(header->entry.substr(header->entry.rfind('.') + 1));
    const std::string name = header->entry.substr(0, header->entry.rfind('.'));
    if (pl_name_refused(run, name, *kind, library)) {
        reported = true;
        return std::nullopt;
    }
    if (pl_check_overwrite(run, pl_text_op_import, user, header->entry, library, false, true) != 1) {
        reported = true;
        return std::nullopt;
    }
    if (run.context.ob_context) {
        const ObGroupIndex group =
            OB_IS_GROUP_IN_MEMORY(*run.context.ob_context, library, pl_compiled_entry(name, *kind));
        if (group != no_group && OB_IS_GROUP_LOCKED(*run.context.ob_context, group)) {
            reported = true;
            pl_message(run, pl_text_entry_in_painter, MB_OK | MB_ICONEXCLAMATION);
            return std::nullopt;
        }
    }
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
    if (!handle)
        return std::nullopt;
    const std::string body = with_crlf(std::string_view(*text).substr(header->body_offset));
    why = lmi_store_entry(*handle, header->entry,
        ByteSpan(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), header->comment);
    if (why != LmiResult::ok)
        return std::nullopt;
    LMI_CLOSE_LIBRARY(handle);
    return ImportedEntry{header->entry, *kind};
}

// With `reported`, a failure that the compile errors list shows sets it.
bool compile_import(
    PlRun& run, const ImportedEntry& imported, std::string_view library, bool full, bool* reported = nullptr)
{
    const std::string name = imported.entry.substr(0, imported.entry.rfind('.'));
    if (imported.kind == PlTreeKind::query)
        return true;
    if (imported.kind == PlTreeKind::gridform)
        return !full || PL_DLGREGENGF(run.context, library, pl_compiled_entry(name, imported.kind));
    if (!run.context.ob_context)
        return false;
    const std::string compiled = pl_compiled_entry(name, imported.kind);
    const bool ok = full ? OB_COMPILE_LIB_ENTRY(*run.context.ob_context, library, compiled)
                         : OB_COMPILE_LIB_TYPEDEFS(*run.context.ob_context, library, compiled);
    if (!ok && full && reported && run.context.compiler && !CM_GET_ERROR_LIST(*run.context.compiler).empty()) {
        sys_show_entry_compile_errors(run.context, run.owner);
        *reported = true;
    }
    if (run.context.compiler)
        CM_FREE_ERROR_LIST(*run.context.compiler);
    return ok;
}

} // namespace

bool pl_import_file(PlRun& run, std::string_view file, std::string_view library)
{
    return pl_import_files(run, {std::string(file)}, library) == PlGoOn::go_on
        && run.changed.contains(AnsiLower(library));
}

PlGoOn pl_import_files(PlRun& run, const std::vector<std::string>& files, std::string_view library)
{
    const PlIdleAtEnd idle(run.context);
    const std::string user = pl_get_user_id(run.context);
    std::vector<ImportedEntry> written;
    // The library's word on a failed write, when it has one, in place of the possible causes.
    const auto failed = [&](bool reported, LmiResult why) {
        if (reported)
            return false;
        if (why != LmiResult::ok)
            return pl_message(run, pl_text_import_failed_because, MB_YESNO | MB_ICONQUESTION,
                       {std::string(lmi_result_text(why))})
                != IDYES;
        return pl_message(run, pl_text_import_failed, MB_YESNO | MB_ICONQUESTION) != IDYES;
    };
    for (const std::string& file : files) {
        bool reported = false;
        LmiResult why = LmiResult::ok;
        if (auto imported = write_import(run, file, library, user, reported, why))
            written.push_back(std::move(*imported));
        else if (failed(reported, why))
            return PlGoOn::stop;
    }
    // Objects may name each other in circles: every source is written first (and stays written
    // when it fails to compile), then all declare their types, and only then are they compiled.
    std::ranges::stable_partition(written, [](const ImportedEntry& e) { return e.kind == PlTreeKind::gridform; });
    // Each pass compiles what the ones before made possible, until a pass adds nothing.
    const auto compile_all = [&](bool full, std::vector<const ImportedEntry*>& failed) {
        std::vector<const ImportedEntry*> pending;
        for (const ImportedEntry& imported : written)
            if (full || imported.kind != PlTreeKind::gridform)
                pending.push_back(&imported);
        for (std::size_t before = pending.size() + 1; !pending.empty() && pending.size() < before;) {
            before = pending.size();
            std::erase_if(
                pending, [&](const ImportedEntry* imported) { return compile_import(run, *imported, library, full); });
        }
        failed = std::move(pending);
    };
    std::vector<const ImportedEntry*> failed_types;
    compile_all(false, failed_types);
    // What the compiled entry of a source that does not declare its types holds was compiled from the source
    // that the import replaced.
    for (const ImportedEntry* imported : failed_types)
        if (run.context.ob_context && imported->kind != PlTreeKind::query)
            ob_mark_compiled_entry_types_only(*run.context.ob_context, library, imported->entry);
    std::vector<const ImportedEntry*> failed_compiles;
    compile_all(true, failed_compiles);
    PlGoOn result = PlGoOn::go_on;
    for (const ImportedEntry* imported : failed_compiles) {
        bool reported = false;
        if (run.context.ob_context)
            run.context.ob_context->write_failure = LmiResult::ok;
        compile_import(run, *imported, library, true, &reported);
        if (failed(reported, run.context.ob_context ? run.context.ob_context->write_failure : LmiResult::ok)) {
            result = PlGoOn::stop;
            break;
        }
    }
    if (!written.empty())
        run.note_changed(library);
    if (run.context.ob_context)
        OB_CLEAR_UNLOCKED_GROUPS(*run.context.ob_context);
    return result;
}

} // namespace kv
