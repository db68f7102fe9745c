// The quick query dialog. It lists the tables of the shared connection, then the columns of the one
// chosen, and shows the statement as it grows. Listing costs one catalog query per table chosen.
// A name that the connection cannot write, as it needs quotes that the connection does not use, is
// not offered.
#include "frame/quick_query/quick_query.h"

#include "dbi/catalog.h"
#include "dbi/literals.h"
#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/services.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include "platform/user/window.h"
#include <algorithm>

namespace kv {

namespace {

enum : int { table_list = 6810, column_list, statement_field, all_columns_button };

constexpr std::string_view title = "Quick Select";
constexpr std::string_view no_connection = "There is no database connection to choose a table from.";

// A name that every database takes without quotes.
bool is_plain_name(std::string_view name)
{
    const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto may_follow = [&](char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '#' || c == '$'; };
    return !name.empty() && is_letter(name.front()) && std::ranges::all_of(name, may_follow);
}

// A name as the connection writes it, delimited where it needs it. Nothing for a name that cannot be
// written, as it needs quotes that the connection does not have.
std::optional<std::string> sql_name(DbiSession& session, std::string_view name)
{
    if (name.find('\0') != std::string_view::npos || (session.never_delimit && !is_plain_name(name)))
        return std::nullopt;
    return dbi_sql_name(session, name);
}

} // namespace

std::optional<std::string> frm_quick_select(
    DbiSession& session, std::string_view owner, std::string_view table, std::span<const std::string> columns)
{
    if (table.empty() || columns.empty())
        return std::nullopt;
    std::string select = "SELECT ";
    for (const std::string& column : columns) {
        const std::optional<std::string> name = sql_name(session, column);
        if (!name)
            return std::nullopt;
        select += (&column == columns.data() ? "" : ", ") + *name;
    }
    std::optional<std::string> from = sql_name(session, table);
    if (!from)
        return std::nullopt;
    // Tables of the connection's own user are named without an owner, as that is who they default to.
    if (!owner.empty() && !equals_ignoring_case(owner, session.userid)) {
        const std::optional<std::string> qualifier = sql_name(session, owner);
        if (!qualifier)
            return std::nullopt;
        from = *qualifier + '.' + *from;
    }
    return select + "\nFROM " + *from;
}

namespace {

struct QuickQuery {
    SysPainterContext& context;
    DbiSession& session;
    DbiTableList tables;
    std::optional<DbiTableEntry> table;
    std::optional<std::string> result;
};

std::vector<std::string> chosen_columns(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, column_list);
    std::vector<std::string> columns;
    for (const int index : list_selection(list))
        columns.push_back(list_text(list, index));
    return columns;
}

std::optional<std::string> statement(HWND dialog, QuickQuery& query)
{
    if (!query.table)
        return std::nullopt;
    return frm_quick_select(query.session, query.table->owner, query.table->name, chosen_columns(dialog));
}

void show_statement(HWND dialog, QuickQuery& query)
{
    const std::optional<std::string> select = statement(dialog, query);
    std::string shown = select.value_or("");
    shown = replace_all(shown, "\n", "\r\n");
    SetDlgItemText(dialog, statement_field, shown);
    enable_dialog_item(dialog, IDOK, select.has_value());
}

// Whether the catalog request before failed, which is then told: a list that came back empty for it would show a
// database without tables, or a table without columns. One that found the connection lost has marked it to be made
// anew by the next sign-on, as the next Quick Select makes.
bool list_failed(HWND dialog, QuickQuery& query)
{
    if (!DBI_ERRORSQL(query.session))
        return false;
    pl_message_box(query.context, dialog, title, query.session.errtext, MB_OK | MB_ICONSTOP);
    return true;
}

void show_columns(HWND dialog, QuickQuery& query)
{
    const WaitCursor waiting;
    const HWND list = GetDlgItem(dialog, column_list);
    SendMessage(list, LB_RESETCONTENT);
    query.table.reset();
    const int chosen = static_cast<int>(SendDlgItemMessage(dialog, table_list, LB_GETCURSEL));
    if (chosen >= 0) {
        const auto index = static_cast<std::size_t>(SendDlgItemMessage(dialog, table_list, LB_GETITEMDATA, chosen));
        if (index < query.tables.size()) {
            query.table = query.tables[index];
            DBI_TABLEEXPLODE(query.session, *query.table, false);
            if (list_failed(dialog, query)) {
                query.table.reset();
                SendDlgItemMessage(dialog, table_list, LB_SETCURSEL, static_cast<WPARAM>(-1));
                show_statement(dialog, query);
                return;
            }
            for (const DbiColumnBlock& column : query.table->columns) {
                if (sql_name(query.session, column.name))
                    list_add(list, column.name);
            }
        }
    }
    show_statement(dialog, query);
}

// False when the tables could not be listed.
bool fill_tables(HWND dialog, QuickQuery& query)
{
    const WaitCursor waiting;
    query.tables = DBI_TABLELOAD(query.session);
    if (list_failed(dialog, query))
        return false;
    const HWND list = GetDlgItem(dialog, table_list);
    for (std::size_t index = 0; index < query.tables.size(); ++index) {
        const DbiTableEntry& table = query.tables[index];
        if (table.is_system || !sql_name(query.session, table.name))
            continue;
        const bool own = table.owner.empty() || equals_ignoring_case(table.owner, query.session.userid);
        const std::string shown = own ? table.name : table.owner + '.' + table.name;
        const int at = list_add(list, shown);
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(index));
    }
    enable_dialog_item(dialog, IDOK, false);
    return true;
}

void on_command(HWND dialog, QuickQuery& query, int id, int code)
{
    switch (id) {
    case IDOK:
        if ((query.result = statement(dialog, query)))
            EndDialog(dialog, 1);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case table_list:
        if (code == LBN_SELCHANGE)
            show_columns(dialog, query);
        break;
    case column_list:
        if (code == LBN_SELCHANGE)
            show_statement(dialog, query);
        break;
    case all_columns_button:
        SendDlgItemMessage(dialog, column_list, LB_SELITEMRANGE, true, MAKELONG(0, 0x7FFF));
        show_statement(dialog, query);
        break;
    }
}

LRESULT quick_query_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    constexpr std::string_view property = "FRMQUICKQUERY";
    if (message == WM_INITDIALOG) {
        SetProp(dialog, property, lParam);
        QuickQuery& query = *from_lparam<QuickQuery>(lParam);
        SYS_INIT_DIALOG(&query.context, dialog);
        if (!fill_tables(dialog, query))
            EndDialog(dialog, 0);
        return true;
    }
    QuickQuery* query = from_lparam<QuickQuery>(GetProp(dialog, property));
    if (!query || message != WM_COMMAND)
        return false;
    on_command(dialog, *query, static_cast<int>(wParam), HIWORD(lParam));
    return true;
}

DialogTemplate quick_query_template()
{
    using namespace dlg;
    constexpr int list_characters = 28;
    constexpr int list_lines = 12;
    const DialogItem content = column({
        row({
            captioned("&Tables:", list(table_list).with(LBS_SORT).width(list_characters).lines(list_lines)),
            captioned("&Columns:", list(column_list).with(LBS_EXTENDEDSEL).width(list_characters).lines(list_lines)),
        }),
        captioned("&Statement:", text_area(statement_field).with(ES_READONLY).without(WS_TABSTOP).lines(4)),
    });
    return {"Quick Select", with_buttons(content, {ok(), cancel(), button(all_columns_button, "Select &All")})};
}

} // namespace

std::optional<std::string> FRM_QUICK_QUERY(SysPainterContext& context, HWND owner, LPARAM)
{
    if (!context.connection || context.connection->connection == 0) {
        pl_message_box(context, owner, title, no_connection, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    QuickQuery query{context, *context.connection};
    pl_dialog_box_param(quick_query_template(), owner, quick_query_procedure, to_lparam(&query));
    return query.result;
}

} // namespace kv
