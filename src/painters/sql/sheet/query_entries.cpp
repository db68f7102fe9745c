// Query entries ("name.srq"), the preview of a statement, and the condensing of SQL text.
//
// A query is stored as the KVSELECT text of its graph, or, when it was typed, as the SQL, one byte of
// value 1 and the ARG items of its retrieval arguments. The first eight bytes tell the two apart.
#include "painters/sql/sheet/painter.h"

#include "dbi/kvselect.h"
#include "dbi/session.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/definition/generate.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sheet/strings.h"
#include "painters/sql/sql_reader.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

constexpr std::string_view structured_mark = "KVSELECT";
constexpr char typed_mark = '\1';

void warn(PdvPainterRecord& painter, int text, std::initializer_list<SysTextArg> arguments = {})
{
    pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, sys_format_text(LoadString(pdv_module(), text), arguments));
}

std::optional<std::string> query_content(PdvPainterRecord& painter)
{
    const PdvArgumentList* arguments = painter.arguments ? &*painter.arguments : nullptr;
    if (!painter.syntax_mode)
        return painter.statement ? pdv_write_kvselect(*painter.statement, arguments) : std::nullopt;
    std::string typed = pdv_editor_text(painter);
    if (typed.empty())
        return std::nullopt;
    typed += typed_mark;
    typed += pdv_write_kvselect_arguments(arguments).value_or("");
    return typed;
}

ByteSpan bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

int pdv_ask_save_changes(PdvPainterRecord& painter)
{
    const std::string name = painter.query_name.empty()
        ? LoadString(pdv_module(), pdv_str_untitled)
        : sys_format_text(LoadString(pdv_module(), pdv_str_query_name), {painter.query_name, painter.query_library});
    const int title = painter.mode == PdvCallerMode::Query ? pdv_str_query : pdv_str_gridform;
    return SYS_MESSAGE_BOX(painter.context, painter.sheet, LoadString(pdv_module(), title),
        MB_YESNOCANCEL | MB_ICONQUESTION, pdv_module(), pdv_str_save_changes, {name});
}

bool pdv_save_query(PdvPainterRecord& painter, bool always_ask)
{
    const std::optional<std::string> content = query_content(painter);
    if (!content || content->empty()) {
        pdv_message_box(painter, pdv_str_query_required, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool defaults = !painter.query_name.empty() && !always_ask;
    const HWND sheet = painter.sheet;
    const PlSaveSelection chosen = PL_SAVEOBJECTDLG(*painter.context, PlObjectType::query, painter.sheet,
        defaults ? std::optional<std::string_view>(painter.query_name) : std::nullopt,
        defaults ? std::optional<std::string_view>(painter.query_library) : std::nullopt, defaults);
    if (!pdv_record_of(sheet) || chosen.status == PlSaveStatus::cancelled)
        return false;
    const std::string entry = chosen.name + ".srq";
    LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read_write);
    if (!library) {
        warn(painter, pdv_str_cannot_open_library, {chosen.library});
        return false;
    }
    bool saved = false;
    if (lmi_store_saved_entry(*library, entry, bytes_of(*content), chosen.comments) != LmiResult::ok)
        warn(painter, pdv_str_cannot_write_entry, {entry, chosen.library});
    else
        saved = true;
    if (LMI_CLOSE_LIBRARY(library) != LmiResult::ok && saved) {
        warn(painter, pdv_str_cannot_close_library);
        saved = false;
    }
    if (!saved)
        return false;
    pl_notify_saved(*painter.context, PlObjectType::query, chosen);
    if (painter.mode == PdvCallerMode::Query)
        painter.changes = {.closed_for_gridform = painter.changes.closed_for_gridform};
    painter.query_name = chosen.name;
    painter.query_library = chosen.library;
    if (painter.mode == PdvCallerMode::Query)
        pdv_set_title(painter);
    return true;
}

bool pdv_load_query(PdvPainterRecord& painter, std::string_view library_path, std::string_view name)
{
    const std::string entry = std::string(name) + ".srq";
    LibraryHandle library = LMI_OPEN_LIBRARY(library_path, LibraryMode::read);
    if (!library) {
        pl_withdraw_open_notice(painter.context);
        warn(painter, pdv_str_cannot_open_library, {library_path});
        return false;
    }
    std::string text;
    bool read = false;
    if (LMI_OPEN_ENTRY(*library, entry, EntryMode::read) != LmiResult::ok) {
        pl_withdraw_open_notice(painter.context);
        warn(painter, pdv_str_cannot_open_entry, {entry, library_path});
    } else {
        LmiEntryInfo info;
        if (LMI_GET_ENTRY_INFO(*library, entry, info) == LmiResult::ok) {
            text.resize(info.size);
            read = LMI_READ_ENTRY(*library, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()})
                == static_cast<std::int64_t>(info.size);
        }
        LMI_CLOSE_ENTRY(*library);
    }
    LMI_CLOSE_LIBRARY(library);
    if (!read)
        return false;
    bool done = true;
    const bool structured = text.starts_with(structured_mark);
    DbiSession* session = painter.session();
    pdv_clear_statement(painter);
    if (!painter.syntax_mode) {
        if (structured) {
            std::string error;
            if (!pdv_read_statement(painter, text, error)) {
                warn(painter, pdv_str_cannot_open_query, {name});
                done = false;
            }
        } else {
            painter.arguments = DBI_KVTOARGS(text);
            if (!session) {
                done = false;
            } else {
                PdvSqlReadResult converted = pdv_sql_to_graph(
                    text, *session, painter.arguments.value_or(DbiArgumentList{}), pdv_database_loader(*session));
                if (!converted.message.empty()) {
                    pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, converted.message);
                    done = false;
                } else {
                    painter.statement = std::move(converted.statement);
                    painter.statement->mode = painter.mode;
                    pdv_show_statement(painter);
                }
            }
        }
    } else {
        if (structured && session) {
            const std::string sql = DBI_KVTOSQL(text, *session);
            painter.arguments = DBI_KVTOARGS(text);
            pdv_set_editor_text(painter, pdv_layout_syntax(sql));
        } else {
            painter.arguments = DBI_KVTOARGS(text);
            pdv_set_editor_text(painter, text);
        }
        painter.kept_kvselect.reset();
        SetFocus(painter.edit);
    }
    // In the query painter the change words say what is unsaved. For any other caller they say what changed since
    // the caller handed its statement over, which saving the statement as a query does not undo, and loading one
    // is a change of the statement.
    if (painter.mode == PdvCallerMode::Query)
        painter.changes = {.closed_for_gridform = painter.changes.closed_for_gridform};
    else if (done)
        painter.changes.statement = true;
    if (done) {
        painter.query_name = std::string(name);
        painter.query_library = std::string(library_path);
    }
    pdv_update_commands(painter, true);
    return done;
}

void pdv_preview(PdvPainterRecord& painter)
{
    DbiSession* session = painter.session();
    if (!session)
        return;
    WaitCursor wait;
    // The graph previews as its KVSELECT text, which is the select alone whatever statement the painter
    // makes of it: a view's or a cursor's rows are those of its select, not of its CREATE or DECLARE.
    std::string sql;
    if (painter.syntax_mode)
        sql = pdv_editor_text(painter);
    else if (painter.statement)
        sql = pdv_write_kvselect(*painter.statement).value_or("");
    PDV_UTILITYCONDENSESYNTAX(sql, true);
    std::string error;
    const GfText source =
        GFSYNTAXFROMSQL(*session, sql, painter.arguments.value_or(DbiArgumentList{}), "style(type=grid)", error);
    if (!source || !error.empty()) {
        pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, error.empty() ? session->errtext : error);
        pdv_update_commands(painter, true);
        return;
    }
    GfHandle definition = GFCOMPILE(*source, &error);
    if (!definition) {
        pdv_update_commands(painter, true);
        return;
    }
    // A query's rows are only looked at: they show read-only in the painter's place, which comes back when
    // they close. Other statements preview in a sheet of their own.
    constexpr int own_sheet = 1030;
    constexpr int read_only_rows = 1031;
    constexpr std::uint16_t read_only_in_place = 0x100;
    constexpr std::uint16_t retrieve_at_once = 0x400;
    const bool in_place = painter.mode == PdvCallerMode::Query;
    const PgftPreviewRequest request{std::move(definition), LoadString(pdv_module(), pdv_str_preview_title),
        static_cast<std::uint16_t>(retrieve_at_once | (in_place ? read_only_in_place : 0))};
    if (!in_place) {
        SYS_OPEN_PAINTER(*painter.context, "PGFT_CREATE", painter.sheet, own_sheet, 0, &request);
        return;
    }
    if (const HWND preview =
            SYS_OPEN_PAINTER(*painter.context, "PGFT_CREATETOGGLE", painter.sheet, read_only_rows, 0, &request))
        SendMessage(preview, sysm_link, painter.sheet.value);
}

// One blank of each run outside quotes; inside single or double quotes every character stays. With
// `drop_line_breaks` a line end outside quotes counts as a blank, so that two lines never run together.
void PDV_UTILITYCONDENSESYNTAX(std::string& text, bool drop_line_breaks)
{
    std::string out;
    out.reserve(text.size());
    // KVSELECT values escape their quotes with a tilde; SQL doubles them, which the plain rule keeps.
    const bool tilde_escapes = text.starts_with("KVSELECT");
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            out += c;
            if (tilde_escapes && c == '~' && i + 1 < text.size())
                out += text[++i];
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        const bool line_end = c == '\r' || c == '\n';
        if (line_end && !drop_line_breaks) {
            while (out.ends_with(' ') && out.size() >= 2 && out[out.size() - 2] == ' ')
                out.pop_back();
            out += c;
            continue;
        }
        if (c == ' ' || c == '\t' || line_end) {
            if (out.empty() || out.back() == ' ' || out.back() == '\n' || out.back() == '\r')
                continue;
            out += ' ';
            continue;
        }
        out += c;
    }
    text = std::move(out);
}

} // namespace kv
