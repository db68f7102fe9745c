// Data Manipulation: the current table's rows in a Gridform preview, where they are edited and saved. The painter
// writes the SELECT and describes its columns to the generator itself, with the extended attributes of the catalog,
// so that the Gridform shows the formats, edit styles, headings and rules set here.
//
// Binary columns are left out of both the SELECT and the description, so that the two always agree.
#include "painters/table/sheet/data_manipulation.h"

#include "dbi/catalog.h"
#include "dbi/literals.h"
#include "dbi/statements.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/definition/generate.h"
#include "gf/definition/language.h"
#include "painters/table/catalog_access.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/workspace.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr int preview_in_own_sheet = 1030;
constexpr std::uint16_t preview_retrieves_at_once = 0x400;

bool left_out(const PdtColumnDef& column, bool long_columns)
{
    return column.type == DBI_TYPEBLOB || (column.type == DBI_TYPESTRINGLONG && !long_columns);
}

std::string name_in_sql(DbiSession& session, const std::string& name, bool as_is)
{
    return as_is ? name : dbi_sql_name(session, name);
}

std::string_view style_of(int command)
{
    switch (command) {
    case pdt_command_tabular:
        return "style(type=tabular)";
    case pdt_command_freeform:
        return "style(type=form)";
    default:
        return "style(type=grid)";
    }
}

// Sets the session to describe the SELECT by the table's own rows and attributes.
void describe_columns(PdtSheet& sheet, HWND window, PdtTableDef& table, bool long_columns)
{
    DbiSession& session = sheet.session();
    DbiTableEntry entry = pdt_describe_table_with_attributes(sheet, window, table, table.columns, true, !long_columns);
    std::erase_if(entry.columns, [&](const DbiColumnBlock& column) {
        return column.type == DBI_TYPEBLOB || (column.type == DBI_TYPESTRINGLONG && !long_columns);
    });
    // The generator takes the table's fonts from each column's entry.
    DbiColumnList columns = std::exchange(entry.columns, {});
    const auto fonts = std::make_shared<const DbiTableEntry>(std::move(entry));
    for (DbiColumnBlock& column : columns) {
        column.table = fonts;
        // A column without a heading or label shows its name, which its row took when it was described: the
        // first description as every later one.
        const auto row = std::ranges::find(table.columns, column.name, &PdtColumnDef::name);
        if (row != table.columns.end()) {
            if (column.heading.empty())
                column.heading = row->heading;
            if (column.label.empty())
                column.label = row->label;
        }
        if (column.type == DBI_TYPECHAR || column.type == DBI_TYPEVCHAR || column.type == DBI_TYPESTRINGLONG)
            ++column.length;
        if (std::optional<std::string> text = pdt_format_text_for_name(sheet, column.display_format))
            column.display_format = std::move(*text);
    }
    session.describe_list = std::move(columns);
    session.already_described = true;
}

// What the description takes from the catalog: the table's own attributes and the display formats.
void read_catalog(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    DbiSession& session = sheet.session();
    if (!table.is_new && !table.attributes_loaded && !session.catalog_unavailable) {
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, window);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 150);
    }
    if (!session.catalog_unavailable && !session.format_hash)
        session.format_hash = DBI_FORMATHASH(session);
}

struct Generated {
    GfText source;
    std::string error; // why there is no source
};

// The Gridform source of the table's rows in the command's style. It stops short, with nothing to say, at the catalog
// read on a connection found lost.
Generated generate(PdtSheet& sheet, HWND window, PdtTableDef& table, int command)
{
    read_catalog(sheet, window, table);
    DbiSession& session = sheet.session();
    if (dbi_connection_lost(session))
        return {};
    const bool long_columns = dbi_ask(session, DBI_REQ_GRAPHIC_SELECT) != 0;
    const std::optional<std::string> select = pdt_data_manipulation_select(sheet, table, long_columns);
    if (!select)
        return {
            .error = fmt::format("Table {} contains no columns with supported datatypes", table.name.substr(0, 129))};
    session.result = DBI_RESULT_OK;
    DBI_CLEANUPCOLUMNLIST(session);
    describe_columns(sheet, window, table, long_columns);
    if (!session.catalog_unavailable && !session.editstyle_hash)
        session.editstyle_hash = DBI_EDITSTYLEHASH(session);
    Generated generated;
    generated.source = GFSYNTAXFROMSQL(session, *select, {}, style_of(command), generated.error);
    session.already_described = false;
    DBI_CLEANUPCOLUMNLIST(session);
    if (!generated.source && generated.error.empty())
        generated.error = session.errtext;
    return generated;
}

} // namespace

std::optional<std::string> pdt_format_text_for_name(PdtSheet& sheet, std::string_view name)
{
    if (name.empty() || name.front() == ' ')
        return std::nullopt;
    const DbiSession& session = sheet.session();
    if (!session.format_hash)
        return std::nullopt;
    const auto found = session.format_hash->find(std::string(name));
    if (found == session.format_hash->end())
        return std::nullopt;
    return found->second.value;
}

std::optional<std::string> pdt_data_manipulation_select(PdtSheet& sheet, const PdtTableDef& table, bool long_columns)
{
    DbiSession& session = sheet.session();
    std::string select = "SELECT ";
    bool any = false;
    for (const PdtColumnDef& column : table.columns) {
        if (left_out(column, long_columns))
            continue;
        if (any)
            select += ", ";
        select += name_in_sql(session, column.name, column.as_is);
        any = true;
    }
    if (!any)
        return std::nullopt;
    select += " FROM ";
    if (!equals_ignoring_case(table.owner, session.userid) || dbi_ask(session, DBI_REQ_QUALIFY_WITH_OWNER))
        select += name_in_sql(session, table.owner, false) + ".";
    select += name_in_sql(session, table.name, false);
    return select;
}

void pdt_data_manipulation(PdtSheet& sheet, HWND window, int command, HWND& preview)
{
    if (!sheet.current_table) {
        pdt_database_error(sheet.context->frame, "Select a table before proceeding");
        return;
    }
    PdtTableDef& table = *sheet.current_table;
    const WaitCursor waiting;
    // A request on the way may be the first to find the connection lost. Gone on over it, every column's formats and
    // rules would fail in a box of their own and the rows would come without their key, for reading only; so the
    // connection is made anew, as for the painter's next command, and the rows described again.
    Generated generated = generate(sheet, window, table, command);
    if (dbi_connection_lost(sheet.session())) {
        if (!pdt_renew_connection(sheet, window))
            return;
        generated = generate(sheet, window, table, command);
    }
    if (!generated.source || !generated.error.empty()) {
        pdt_database_error(sheet.context->frame, generated.error);
        return;
    }
    std::string error;
    GfHandle definition = GFCOMPILE(*generated.source, &error);
    if (!definition) {
        pdt_database_error(sheet.context->frame, error);
        return;
    }
    if (preview && IsWindow(preview))
        SendMessage(preview, WM_CLOSE);
    const PgftPreviewRequest request{
        std::move(definition), fmt::format("Data Manipulation for {}", table.name), preview_retrieves_at_once};
    preview = SYS_OPEN_PAINTER(*sheet.context, "PGFT_CREATE", window, preview_in_own_sheet, 0, &request);
}

} // namespace kv
