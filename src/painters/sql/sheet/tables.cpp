// The statement's tables: the Select Tables dialog over the database's table directory, adding a table
// with the joins that its foreign keys (or failing them one pair of same-named columns) give, and
// removing a table with whatever in the statement depended on it.
//
// A second use of a table enters under a generated alias: the table's name, "_" and a letter, the
// copies being lettered from "a" in the order they were placed.
#include "painters/sql/sheet/painter.h"

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/sql/sheet/dialog_entries.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

using enum PdvCallerMode;

constexpr int id_tables = 4200;
constexpr int id_new = 4330;
constexpr int id_system = 4351;
constexpr int id_help = 4397;

struct SelectTables {
    PdvPainterRecord* painter = nullptr;
    DbiTableList entries;
    bool system_added = false;
};

std::string display_name(const PdvPainterRecord& painter, const DbiTableEntry& entry)
{
    return pdv_table_display_name(entry, painter.session() ? painter.session()->userid : "", false);
}

const DbiTableEntry* find_entry(const PdvPainterRecord& painter, const DbiTableList& entries, std::string_view name)
{
    for (const DbiTableEntry& entry : entries)
        if (display_name(painter, entry) == name)
            return &entry;
    const DbiTableEntry* bare = nullptr;
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        for (const DbiTableEntry& entry : entries)
            if (display_name(painter, entry) == entry.name && entry.name == name.substr(dot + 1))
                bare = &entry;
    return bare;
}

void fill_list(HWND dialog, SelectTables& state, bool system)
{
    PdvPainterRecord& painter = *state.painter;
    if (system && !state.system_added && painter.session()) {
        WaitCursor wait;
        SYS_SET_STATUS_TEXT(painter.context, pdv_module(), pdv_str_system_information);
        state.system_added = true;
        state.entries = DBI_DATABASELOAD(*painter.session());
        SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
    }
    const HWND list = GetDlgItem(dialog, id_tables);
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    for (const DbiTableEntry& entry : state.entries) {
        if (entry.is_system && (!system || (entry.is_view && !painter.dbms.system_views)))
            continue;
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(display_name(painter, entry).c_str()));
    }
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, false);
}

std::string list_line(HWND list, int line)
{
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, line))), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), to_lparam(text.data()));
    return text;
}

// The dialog ends at once in the painters whose statements take a single table.
bool open_selected(HWND dialog, SelectTables& state)
{
    PdvPainterRecord& painter = *state.painter;
    const HWND list = GetDlgItem(dialog, id_tables);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    std::vector<std::string> chosen;
    for (int i = 0; i < count; ++i)
        if (SendMessage(list, LB_GETSEL, i) > 0)
            chosen.push_back(list_line(list, i));
    if (chosen.empty())
        return false;
    const bool single =
        painter.mode == Insert || ((painter.mode == Update || painter.mode == Delete) && !painter.dbms.dml_aliases);
    if (single)
        chosen.resize(1);
    const HWND sheet = painter.sheet;
    for (const std::string& name : chosen) {
        const DbiTableEntry* entry = find_entry(painter, state.entries, name);
        if (entry && pdv_record_of(sheet))
            pdv_add_table(painter, *entry, true);
    }
    if (!pdv_record_of(sheet))
        return true;
    SendMessage(list, LB_SETSEL, 0, -1);
    if (painter.mode == Insert
        || ((painter.mode == Update || painter.mode == Delete) && painter.statement->tables.size() <= 1)) {
        painter.changes.statement = true;
        PostMessage(painter.sheet, WM_COMMAND, painter.mode == Delete ? pdv_cmd_where : pdv_cmd_values);
        return true;
    }
    return false;
}

DialogTemplate select_tables_template()
{
    using namespace dlg;
    return {"Select Tables",
        with_buttons(column({captioned("&Tables:",
                                 list(id_tables).with(LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY).width(34).lines(12)),
                         check(id_system, "&Show system tables")}),
            {button(IDOK, "&Open"), button(id_new, "&New..."), default_button(IDCANCEL, "Cancel"),
                button(id_help, "&Help")})};
}

LRESULT select_tables_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* state = from_lparam<SelectTables>(message == WM_INITDIALOG ? lParam : GetProp(dialog, "KVDATA030"));
    switch (message) {
    case WM_INITDIALOG: {
        SetProp(dialog, "KVDATA030", lParam);
        PdvPainterRecord& painter = *state->painter;
        {
            WaitCursor wait;
            state->entries = DBI_DATABASELOAD(*painter.session());
            if (painter.session()->result != DBI_RESULT_OK && !painter.session()->errtext.empty())
                pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, painter.session()->errtext);
        }
        fill_list(dialog, *state, false);
        const HWND list = GetDlgItem(dialog, id_tables);
        if (SendMessage(list, LB_GETCOUNT) > 0)
            SendMessage(list, LB_SETCARETINDEX, 0);
        const bool any_system = std::ranges::any_of(state->entries, &DbiTableEntry::is_system);
        ShowWindow(GetDlgItem(dialog, id_system), any_system ? SW_SHOW : SW_HIDE);
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        EnableWindow(GetDlgItem(dialog, id_new), false);
        SYS_INIT_DIALOG(painter.context, dialog);
        SetFocus(list);
        return 0;
    }
    case WM_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        const HWND list = GetDlgItem(dialog, id_tables);
        if (id == id_tables && HIWORD(lParam) == LBN_SELCHANGE) {
            EnableWindow(GetDlgItem(dialog, IDOK), SendMessage(list, LB_GETSELCOUNT) > 0);
            return 1;
        }
        if (id == id_tables && HIWORD(lParam) == LBN_DBLCLK) {
            if (open_selected(dialog, *state)) {
                EndDialog(dialog, 1);
                return 1;
            }
            EnableWindow(GetDlgItem(dialog, IDOK), false);
            SetFocus(GetDlgItem(dialog, IDCANCEL));
            return 1;
        }
        switch (id) {
        case IDOK:
            open_selected(dialog, *state);
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return 1;
        case id_system: {
            // The box checks and unchecks itself; the list follows it.
            fill_list(dialog, *state, IsDlgButtonChecked(dialog, id_system) == BST_CHECKED);
            EnableWindow(GetDlgItem(dialog, IDOK), false);
            return 1;
        }
        case id_help:
            KV_HelpForDialog(state->painter->context, pdv_module(), 4573);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        RemoveProp(dialog, "KVDATA030");
        return 1;
    default:
        return 0;
    }
}

// The first foreign key of `referencing` that references `referenced`.
const OdbForeignKeyDef* find_foreign_key(
    const PdvPainterRecord& painter, const PdvTable& referenced, const PdvTable& referencing)
{
    if (!referenced.primary_key)
        return nullptr;
    std::string owner = painter.session() ? painter.session()->userid : "";
    std::string name = referenced.name;
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        owner = name.substr(0, dot);
        name = name.substr(dot + 1);
    }
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    for (const OdbForeignKeyDef& key : referencing.foreign_keys)
        if (same(key.referenced_table, name)
            && (key.referenced_owner.empty() || owner.empty() || same(key.referenced_owner, owner)))
            return &key;
    return nullptr;
}

PdvColumn* column_at(const PdvTable& table, int number)
{
    if (number < 1 || number > static_cast<int>(table.columns.size()))
        return nullptr;
    return table.columns[static_cast<std::size_t>(number - 1)].get();
}

bool join_along(PdvPainterRecord& painter, PdvTable& referenced, PdvTable& referencing, const OdbForeignKeyDef& key)
{
    bool any = false;
    for (std::size_t i = 0; i < key.columns.size() && i < referenced.primary_key->columns.size(); ++i) {
        PdvColumn* left = column_at(referenced, referenced.primary_key->columns[i]);
        PdvColumn* right = column_at(referencing, key.columns[i]);
        if (left && right) {
            pdv_join_show(painter, pdv_add_join(painter, *left, *right));
            any = true;
        }
    }
    return any;
}

bool natural_candidate(const PdvColumn& column)
{
    if (column.kind != PdvColumnKind::Table || column.name.size() > 129)
        return false;
    switch (column.data_type) {
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
    case DBI_TYPESTRINGLONG:
    case DBI_TYPEBLOB:
    case DBI_TYPEBIT:
        return false;
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return column.width <= 40;
    default:
        return true;
    }
}

void autojoin(PdvPainterRecord& painter, PdvTable& added)
{
    PdvStatementGraph& statement = *painter.statement;
    bool joined = false;
    for (auto other = statement.tables.rbegin(); other != statement.tables.rend(); ++other) {
        PdvTable& table = **other;
        if (&table == &added)
            continue;
        if (added.aliased() && table.aliased() && added.table_name == table.table_name)
            continue;
        if (const OdbForeignKeyDef* key = find_foreign_key(painter, added, table))
            joined |= join_along(painter, added, table, *key);
        else if (const OdbForeignKeyDef* back = find_foreign_key(painter, table, added))
            joined |= join_along(painter, table, added, *back);
    }
    if (joined)
        return;
    for (auto other = statement.tables.rbegin(); other != statement.tables.rend(); ++other) {
        PdvTable& table = **other;
        if (&table == &added)
            continue;
        for (const auto& column : table.columns)
            for (const auto& candidate : added.columns)
                if (natural_candidate(*candidate) && candidate->name == column->name
                    && candidate->data_type == column->data_type) {
                    pdv_join_show(painter, pdv_add_join(painter, *column, *candidate));
                    return;
                }
    }
}

} // namespace

void pdv_select_tables(PdvPainterRecord& painter)
{
    SelectTables state{.painter = &painter};
    const HWND sheet = painter.sheet;
    KVC_DIALOGBOXPARAM(select_tables_template(), painter.sheet, select_tables_procedure, to_lparam(&state));
    if (PdvPainterRecord* still = pdv_record_of(sheet))
        UpdateWindow(still->sheet);
}

bool pdv_add_table(PdvPainterRecord& painter, const DbiTableEntry& given, bool autojoin_flag)
{
    DbiTableEntry entry = given;
    if (entry.columns.empty() && painter.session()) {
        WaitCursor wait;
        // A table without indexes explodes as false too; only a failure has a message of its own to show.
        if (!DBI_TABLEEXPLODE(*painter.session(), entry, true) && painter.session()->result != DBI_RESULT_OK
            && !painter.session()->errtext.empty())
            pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, painter.session()->errtext);
    }
    PdvStatementGraph& statement = *painter.statement;
    auto table = std::make_unique<PdvTable>();
    table->name = display_name(painter, entry);
    table->owner = entry.owner;
    table->comment = entry.comment;
    table->comments_loaded = entry.attributes_loaded;
    table->catalogue_flag = entry.is_view;
    table->primary_key = entry.primary_key;
    table->foreign_keys = entry.foreign_keys;
    for (const DbiColumnBlock& block : entry.columns) {
        PdvColumn& column = table->add_column(block.name);
        column.width = block.length;
        column.data_type = static_cast<std::int16_t>(block.type);
        column.comment = block.comment;
        if (block.not_identifier)
            column.kind = PdvColumnKind::Computed;
    }
    PdvTable& placed = *statement.tables.emplace_back(std::move(table));
    PdvDialogScope scope = pdv_dialog_scope(painter);
    if (!pdv_table_alias_add(placed, scope)) {
        statement.tables.pop_back();
        pdv_message_box(painter, pdv_str_too_many_aliases, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!pdv_table_window_create(painter, placed)) {
        statement.tables.pop_back();
        return false;
    }
    painter.changes.statement = true;
    if (autojoin_flag && statement.tables.size() >= 2)
        autojoin(painter, placed);
    pdv_refresh_show_sql(painter);
    return true;
}

void pdv_remove_table(PdvPainterRecord& painter, PdvTable& table)
{
    PdvStatementGraph& statement = *painter.statement;
    const auto of_table = [&](const PdvColumn* column) {
        return column->table == &table || column->kind != PdvColumnKind::Table;
    };
    for (PdvColumn* column : statement.selection)
        if (of_table(column))
            pdv_destroy_box(*column);
    std::erase_if(statement.selection, of_table);
    for (PdvValueItem& item : statement.insert_values)
        if (item.column)
            pdv_destroy_box(*item.column);
    statement.insert_values.clear();
    bool joins_gone = false;
    for (auto join = statement.joins.begin(); join != statement.joins.end();) {
        if ((*join)->left->table == &table || ((*join)->right && (*join)->right->table == &table)) {
            if ((*join)->label && IsWindow((*join)->label))
                DestroyWindow((*join)->label);
            join = statement.joins.erase(join);
            joins_gone = true;
        } else {
            ++join;
        }
    }
    if (joins_gone) {
        if (painter.tool == PdvTool::joins) {
            painter.tool = PdvTool::none;
            pdv_set_tool(painter, PdvTool::joins);
        }
        InvalidateRect(painter.sheet, nullptr, true);
    }
    const auto table_column = [&](const PdvColumn* column) { return column->table == &table; };
    if (statement.group_by) {
        std::erase_if(*statement.group_by, table_column);
        if (statement.group_by->empty())
            statement.group_by.reset();
    }
    // The computed columns left the selection with the table, so no sort position may name them either.
    std::erase_if(statement.order_by, of_table);
    for (PdvValueItem& item : statement.set_values)
        if (item.column)
            pdv_destroy_box(*item.column);
    statement.set_values.clear();
    statement.unions.reset();
    if ((painter.mode == Update || painter.mode == Delete || painter.mode == Select) && statement.tables.size() == 1)
        statement.where.clear();
    statement.insert_select.reset();
    if (table.window && IsWindow(table.window))
        DestroyWindow(table.window);
    pdv_table_alias_remove(table, pdv_dialog_scope(painter));
    for (const auto& other : statement.tables)
        if (other.get() != &table && other->window)
            InvalidateRect(other->window, nullptr, true);
    std::erase_if(statement.tables, [&](const auto& held) { return held.get() == &table; });
    if ((painter.mode == Update || painter.mode == Delete) && statement.tables.size() <= 1
        && painter.tool == PdvTool::joins)
        pdv_set_tool(painter, PdvTool::none);
    painter.changes.statement = true;
    pdv_layout_selection(painter);
    pdv_update_commands(painter, true);
    pdv_refresh_show_sql(painter);
    if (statement.tables.empty())
        PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_tables);
}

} // namespace kv
