// The data commands change the model through their dialogs, then show it again. A change of the statement or of
// a crosstab's layout replaces columns, so the whole surface is built anew; the others keep the selection.
#include "painters/gridform/sheet/data_commands.h"

#include "dbi/session.h"
#include "frame/context.h"
#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/gridform/data/column_specs_dialog.h"
#include "painters/gridform/data/criteria_dialog.h"
#include "painters/gridform/data/data_dialog.h"
#include "painters/gridform/data/filter_dialog.h"
#include "painters/gridform/data/group_dialogs.h"
#include "painters/gridform/data/sparse_dialog.h"
#include "painters/gridform/data/update_dialog.h"
#include "painters/gridform/sheet/new_dialog.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/source/crosstab_definition.h"
#include "painters/gridform/source/label_dialogs.h"
#include "painters/gridform/source/result_set_dialogs.h"
#include "painters/gridform/source/select_source.h"
#include "painters/shared/profiles/connection.h"
#include "platform/kernel/module.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

// The first delete item, 3271. Delete and edit items then alternate, so delete ids are odd and
// edit ids even; dav_update_rows_menu relies on that parity to tell the two submenus apart.
constexpr int first_group_item = dav_cmd_create_group + 1;

} // namespace

// The pointer returned belongs to the environment's connection, so callers use it at once and do
// not keep it. Null means that a lost connection was not renewed or that the sign-on left no
// connection, and the callers here then drop the command.
DbiSession* dav_sheet_session(DavSheet& sheet)
{
    SysPainterContext& environment = *sheet.environment;
    // A connection that a request found lost is made anew.
    if (environment.connection && !pdx_renew_if_lost(environment, sheet.painter.caption(), sheet.sheet))
        return nullptr;
    if (!(environment.connection && environment.connection->connection != 0)) {
        const bool connected =
            PDX_SIGNON(environment, sheet.painter.caption(), sheet.sheet, PdxSignonMode::current_settings);
        // Once set, the flag stays set: a later sign-on that fails does not clear it.
        sheet.painter.connected = sheet.painter.connected || connected;
    }
    return environment.connection && environment.connection->connection != 0 ? environment.connection.get() : nullptr;
}

namespace {

// Marks the model modified in both cases, so callers reach it only after something has changed,
// not after a cancelled dialog.
void show_again(DavSheet& sheet, bool columns_changed)
{
    sheet.painter.model.modified = true;
    if (columns_changed)
        dav_show_model(sheet.view, sheet.surface, sheet.painter.model);
    else
        dav_refresh_view(sheet.view);
}

// The SQL painter takes the sheet's place on the statement; its result comes back to dav_take_data_source.
void open_sql_painter(DavSheet& sheet)
{
    if (!dav_sheet_session(sheet))
        return;
    const DavTableDesc& table = sheet.painter.model.table;
    PdvCreateRequest request;
    request.caller_kind = sheet.painter.mode == DavPainterMode::report ? 1027 : 0;
    // The list is made only when the table has one, so a statement without an argument list stays
    // distinct from one whose list is empty. dav_take_data_source keeps the same distinction on
    // the way back.
    if (table.arguments) {
        request.arguments.emplace();
        for (const DavArgument& argument : *table.arguments)
            request.arguments->push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
    }
    request.statement = table.statement;
    request.title = GetWindowText(sheet.sheet).substr(0, 256);
    SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
    const HWND child =
        SYS_OPEN_PAINTER(*sheet.environment, "PDV_CREATETOGGLE", sheet.sheet, dav_sql_select_mode, 0, &request);
    sheet.painter.child_painter = child;
    // True only if a child painter did open; a failed open leaves the sheet in its ordinary state.
    sheet.painter.editing_data_source = static_cast<bool>(child);
    if (child)
        SendMessage(child, sysm_link, sheet.sheet.value);
}

// True means that the model has changed already and the caller must show it again. A select
// statement gives false even when the painter opens, because its result arrives later through
// dav_take_data_source, which does its own showing.
bool edit_data_source(DavSheet& sheet)
{
    DavGridformModel& model = sheet.painter.model;
    if (model.table.source_kind == DavSourceKind::select) {
        open_sql_painter(sheet);
        return false;
    }
    if (model.processing == DavProcessing::crosstab) {
        DbiSession* session = dav_sheet_session(sheet);
        return session && dav_edit_report_crosstab(sheet.painter, *session);
    }
    return dav_modify_result_set(sheet.painter);
}

} // namespace

// Three outcomes: nothing changed and the model stays as it was; only the dialogs changed and the
// texts are stored without rebuilding the surface; or the statement or options changed and the
// columns are made anew through the session.
void dav_take_data_source(DavSheet& sheet, const PdvTextResult& result)
{
    DavPainterContext& painter = sheet.painter;
    DbiSession* session = dav_sheet_session(sheet);
    if (!session)
        return;
    std::optional<std::vector<DavArgument>> arguments;
    if (result.arguments) {
        arguments.emplace();
        for (const DbiArgument& argument : *result.arguments)
            arguments->push_back({argument.name, static_cast<DavArgumentType>(argument.type)});
    }
    const auto& [statement_changed, options_changed, dialogs_changed, closed] = result.changes;
    (void)closed;
    if (!statement_changed && !options_changed) {
        if (dialogs_changed) {
            painter.model.table.statement = result.statement;
            painter.model.table.arguments = std::move(arguments);
            painter.model.modified = true;
        }
        return;
    }
    // A crosstab's columns come from its data, so its definition is asked for again on the new statement.
    if (painter.model.processing == DavProcessing::crosstab) {
        // The new statement goes into the model before the definition is asked for, since that
        // call is handed only the painter and the session. The model therefore counts as modified
        // even if the definition is then cancelled.
        painter.model.table.statement = result.statement;
        painter.model.table.arguments = std::move(arguments);
        painter.model.modified = true;
        if (dav_edit_report_crosstab(painter, *session))
            show_again(sheet, true);
        return;
    }
    if (dav_apply_sql_painter_result(painter, *session, result.statement, std::move(arguments)))
        show_again(sheet, true);
}

// Data Source has to stay the first item, because dav_update_rows_menu recognises this popup by
// it. The two group submenus start with one item each, whose id tells that function which of them
// it is looking at.
MenuTemplate dav_rows_menu(bool report)
{
    const MenuTemplate separator{{}, 0, MF_SEPARATOR};
    MenuTemplate rows{"&Rows", 0, MF_POPUP,
        {{"Da&ta Source", dav_cmd_data_source}, separator, {"&Filter...", dav_cmd_filter}, {"&Sort...", dav_cmd_sort},
            {"&Prompt for Criteria...", dav_cmd_criteria}, {"&Data...", dav_cmd_retained_data},
            {"Suppress Repeating &Values...", dav_cmd_sparse}, {"&Column Specifications...", dav_cmd_column_specs},
            {"&Retrieve Only As Needed", dav_cmd_retrieve_as_needed}, separator,
            {"Create &Group...", dav_cmd_create_group}, {"&Edit Group", 0, MF_POPUP, {{"1...", first_group_item + 1}}},
            {"De&lete Group", 0, MF_POPUP, {{"1", first_group_item}}}}};
    if (!report)
        rows.items.insert(rows.items.begin() + 5, {"&Update...", dav_cmd_update});
    return rows;
}

// A cancelled dialog still returns true, as does a command that does not suit the current mode or
// source: the result says whose command it was, not whether anything changed.
bool dav_data_command(DavSheet& sheet, int command)
{
    if (!sheet.loaded)
        return false;
    DavPainterContext& painter = sheet.painter;
    const int levels = static_cast<int>(painter.model.table.groups.size());
    switch (command) {
    case dav_cmd_data_source:
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        if (edit_data_source(sheet))
            show_again(sheet, true);
        return true;
    case dav_cmd_filter:
        if (dav_edit_filter(painter))
            show_again(sheet, false);
        return true;
    case dav_cmd_criteria:
        if (painter.model.table.source_kind == DavSourceKind::select && dav_edit_criteria(painter))
            show_again(sheet, false);
        return true;
    case dav_cmd_update:
        // Outside gridform mode the session is not even asked for, so the command cannot bring up
        // a sign-on.
        if (DbiSession* session = painter.mode == DavPainterMode::gridform ? dav_sheet_session(sheet) : nullptr)
            if (dav_edit_update_spec(painter, *session))
                show_again(sheet, false);
        return true;
    case dav_cmd_retained_data:
        if (dav_data_dialog(painter, *sheet.environment))
            show_again(sheet, false);
        return true;
    case dav_cmd_sparse:
        if (dav_edit_sparse(painter))
            show_again(sheet, false);
        return true;
    case dav_cmd_retrieve_as_needed:
        // Nothing on the surface depends on this switch here, so there is no refresh; the check
        // mark follows when dav_update_rows_menu next runs.
        painter.model.table.retrieve_as_needed = !painter.model.table.retrieve_as_needed;
        painter.model.modified = true;
        return true;
    case dav_cmd_column_specs:
        if (dav_column_specs_dialog(painter.model,
                {sheet.sheet, sheet.environment, nullptr, sheet.environment->ob_context.get(), painter.caption()},
                painter.mode == DavPainterMode::report))
            show_again(sheet, false);
        return true;
    case dav_cmd_sort:
        if (dav_edit_sort(painter))
            show_again(sheet, false);
        return true;
    case dav_cmd_label:
        if (painter.model.processing == DavProcessing::label && dav_change_label(painter))
            show_again(sheet, true);
        return true;
    case dav_cmd_crosstab:
        // The processing is tested before the session is requested, so other kinds of definition
        // do not cause a sign-on.
        if (DbiSession* session =
                painter.model.processing == DavProcessing::crosstab ? dav_sheet_session(sheet) : nullptr)
            if (dav_edit_report_crosstab(painter, *session))
                show_again(sheet, true);
        return true;
    case dav_cmd_create_group:
        // Level -1 asks for a new group; existing groups are passed by their index from 0.
        if (dav_edit_group(painter, -1))
            show_again(sheet, true);
        return true;
    default:
        break;
    }
    const int offset = command - first_group_item; // delete level n at 2(n - 1), edit at 2(n - 1) + 1
    // Only ids of existing levels are taken. With two groups that is 3271 to 3274; with none every
    // id is refused, including those of the submenus' starting items.
    if (offset < 0 || offset >= 2 * levels)
        return false;
    // Command 3274 gives offset 3, so level 1, the second group, and the odd offset means edit.
    // Command 3273 gives offset 2, the same level, and means delete.
    const int level = offset / 2;
    if (offset % 2 == 0)
        dav_delete_group(painter, level);
    else if (!dav_edit_group(painter, level))
        return true;
    show_again(sheet, true);
    return true;
}

// Fits the menu to the current number of groups, reusing items that are already there, so it can
// run each time the menu opens.
void dav_update_rows_menu(DavSheet& sheet, HMENU menu)
{
    const int levels = static_cast<int>(sheet.painter.model.table.groups.size());
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU popup = GetSubMenu(menu, position);
        // The Rows popup is found by its first item's id rather than by position, so it may stand
        // anywhere in the menu bar.
        if (!popup || GetMenuItemID(popup, 0) != dav_cmd_data_source)
            continue;
        for (int at = 0; at < GetMenuItemCount(popup); ++at) {
            const HMENU groups = GetSubMenu(popup, at);
            if (!groups)
                continue;
            // Read before items are removed or added: 3272 is even and marks Edit Group, 3271 is
            // odd and marks Delete Group.
            const bool edit = GetMenuItemID(groups, 0) % 2 == 0;
            // Surplus items go from the end, so those left keep their numbers. One item stays even
            // with no groups, otherwise the parity test above would have nothing to read next
            // time.
            while (GetMenuItemCount(groups) > std::max(levels, 1))
                DeleteMenu(groups, GetMenuItemCount(groups) - 1, MF_BYPOSITION);
            // Starts after the items already present. Going from one group to three appends "2..."
            // as 3274 and "3..." as 3276 under Edit Group, "2" as 3273 and "3" as 3275 under
            // Delete Group.
            for (int n = GetMenuItemCount(groups) + 1; n <= levels; ++n)
                AppendMenu(groups, MF_STRING, first_group_item + 2 * (n - 1) + (edit ? 1 : 0),
                    std::to_string(n) + (edit ? "..." : ""));
            // Each level's items say on the status line what they do, as the painter's other items do.
            for (int n = 1; n <= levels; ++n) {
                const int command = first_group_item + 2 * (n - 1) + (edit ? 1 : 0);
                const StringResource help[] = {
                    {command, edit ? "Change this group of the rows" : "Delete this group of the rows"}};
                register_module("kvgfp030", help);
            }
            // The submenu's entry in the popup has no command id of its own, so it is addressed by
            // position. With no groups it is grayed, which keeps the leftover first item out of
            // reach.
            EnableMenuItem(popup, at, MF_BYPOSITION | (levels > 0 ? MF_ENABLED : MF_GRAYED));
        }
        CheckMenuItem(popup, dav_cmd_retrieve_as_needed,
            MF_BYCOMMAND | (sheet.painter.model.table.retrieve_as_needed ? MF_CHECKED : MF_UNCHECKED));
        // The same condition that dav_data_command tests before it opens the criteria dialog; keep
        // the two in step.
        EnableMenuItem(popup, dav_cmd_criteria,
            MF_BYCOMMAND | (sheet.painter.model.table.source_kind == DavSourceKind::select ? MF_ENABLED : MF_GRAYED));
    }
}

} // namespace kv
