// The interface to a Gridform's connection, its statements and its errors, and to the instance itself.
#include "gf/data/interface.h"
#include "gf/data/retrieval.h"
#include "gf/data/window_sync.h"
#include "platform/kernel/file.h"

#include <fmt/core.h>

namespace kv {

namespace {

using LoginField = GfText GfLogin::*;

int get_login(HWND window, LoginField field, std::string& text)
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance || instance->table.source_kind == GfSourceKind::None)
        return gf_bad_argument;
    text = (instance->data->login.*field).value_or("");
    return gf_ok;
}

int set_login(HWND window, LoginField field, std::string_view text)
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance || instance->table.source_kind == GfSourceKind::None)
        return gf_bad_argument;
    instance->data->login.*field = text;
    return gf_ok;
}

// A retrieve does not outlive the session that it reads from.
int lend_session(HWND window, DbiSession* session)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        GfData& data = *instance.data;
        if (session && session == data.trans_session)
            return gf_ok;
        if (data.retrieval)
            data.retrieval->connection().release();
        data.trans_session = session;
        gf_cancel_retrieve(instance);
        return gf_ok;
    });
}

std::string storage_line(std::string_view name, const GfRows& rows)
{
    size_t items = 0;
    size_t characters = 0;
    for (const GfRow& row : rows) {
        items += static_cast<size_t>(row.column_count());
        for (int column = 1; column <= row.column_count(); ++column)
            characters += row.item(column).text().size();
    }
    const size_t bytes = rows.capacity() * sizeof(GfRow) + items * sizeof(GfItem);
    return fmt::format(
        "{}: {} rows, {} items, {} bytes, {} characters of text\n", name, rows.size(), items, bytes, characters);
}

} // namespace

int GFGETDBVENDOR(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::dbms, text);
}

int GFSETDBVENDOR(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::dbms, text);
}

int GFGETDBLOGID(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::logid, text);
}

int GFSETDBLOGID(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::logid, text);
}

int GFGETDBLOGPASS(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::logpass, text);
}

int GFSETDBLOGPASS(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::logpass, text);
}

int GFGETDBSERVER(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::server, text);
}

int GFSETDBSERVER(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::server, text);
}

int GFGETDBDATABASE(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::database, text);
}

int GFSETDBDATABASE(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::database, text);
}

int GFGETDBUSERID(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::userid, text);
}

int GFSETDBUSERID(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::userid, text);
}

int GFGETDBDATABASEPASS(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::dbpass, text);
}

int GFSETDBDATABASEPASS(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::dbpass, text);
}

int GFGETDBPARM(HWND window, std::string& text)
{
    return get_login(window, &GfLogin::dbparm, text);
}

int GFSETDBPARM(HWND window, std::string_view text)
{
    return set_login(window, &GfLogin::dbparm, text);
}

int GFSETTRANS(HWND window, DbiSession* session)
{
    return lend_session(window, session);
}

int GFRESETTRANS(HWND window)
{
    return lend_session(window, nullptr);
}

int32_t GFGETDBERROR(HWND window, std::string& text)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        text = instance.data->db_error_text;
        return instance.data->db_error_code;
    });
}

std::optional<std::string> GFSQLGETSYNTAX(HWND window)
{
    const GfHandle instance = gf_instance_of(window);
    return instance ? instance->data->sql_preview_text : std::nullopt;
}

int GFSQLSETSYNTAX(HWND window, std::string_view text)
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance || !instance->data->sql_preview_text)
        return gf_bad_argument;
    instance->data->sql_preview_text = text;
    return gf_ok;
}

int32_t GFUPDATESQLGETROW(HWND window)
{
    const GfHandle instance = gf_instance_of(window);
    return instance && instance->data->update_row != 0 ? instance->data->update_row : gf_bad_argument;
}

int GFUPDATESQLGETQ(HWND window)
{
    if (GFUPDATESQLGETROW(window) == gf_bad_argument)
        return gf_bad_argument;
    return static_cast<int>(gf_instance_of(window)->data->update_buffer);
}

GfInstance* GFGETPROGRAM(HWND window)
{
    return gf_instance_of(window).get();
}

int GFSETLIBRARY(GfInstance* instance, std::span<const std::string> libraries)
{
    if (!instance)
        return gf_bad_argument;
    instance->library_list = std::vector(libraries.begin(), libraries.end());
    return gf_ok;
}

int GFSTORAGEDUMP(HWND window, std::string_view file_name)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfRowStore& store = *instance.data->rows;
        const std::string report = storage_line("primary", store.primary) + storage_line("delete", store.deleted)
            + storage_line("filter", store.filtered);
        return write_whole_file(file_name, report) ? gf_ok : gf_bad_argument;
    });
}

} // namespace kv
