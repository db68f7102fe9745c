// Sub-painters: a union member, the nested select of a criterion and the SELECT of an INSERT are each
// painted by a painter of their own, opened by this one. The sub-painter starts from a copy of what it
// edits and hands back its whole statement graph, which the opener takes over; closing it without a
// result leaves the opener's statement as it was.
#include "painters/sql/sheet/painter.h"

#include "frame/messages.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sheet/dialog_entries.h"
#include "painters/sql/sql_reader.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

using enum PdvCallerMode;

// The painter's copy of a statement, read back from its KVSELECT text with the database's tables.
std::unique_ptr<PdvStatementGraph> copy_of(
    PdvPainterRecord& painter, const PdvStatementGraph& statement, PdvCallerMode mode)
{
    const std::optional<std::string> text = pdv_write_kvselect(statement);
    if (!text || !painter.session())
        return nullptr;
    PdvReadResult read = pdv_read_kvselect(*text, mode, pdv_database_loader(*painter.session()));
    return read.error.empty() ? std::move(read.statement) : nullptr;
}

void show_again(PdvPainterRecord& painter)
{
    const int command = painter.pending_child == PdvPendingChild::nested_where ? pdv_cmd_where
        : painter.pending_child == PdvPendingChild::nested_having              ? pdv_cmd_having
        : painter.pending_child == PdvPendingChild::insert_select              ? pdv_cmd_values
                                                                               : 0;
    painter.pending_child = PdvPendingChild::none;
    if (command)
        PostMessage(painter.sheet, WM_COMMAND, static_cast<WPARAM>(command));
}

} // namespace

HWND pdv_open_subpainter(PdvPainterRecord& opener, PdvCallerMode mode, PdvPendingChild target, int union_number,
    const PdvStatementGraph* start)
{
    if (opener.child_sheet && IsWindow(opener.child_sheet)) {
        MessageBeep(0);
        return {};
    }
    WaitCursor wait;
    const PdvSubpainterRequest request{
        .union_number = union_number, .opener = &opener, .arguments = opener.arguments ? &*opener.arguments : nullptr};
    const HWND child = pdv_create_subpainter(opener, mode, request);
    PdvPainterRecord* painter = child ? pdv_record_of(child) : nullptr;
    if (!painter)
        return {};
    std::unique_ptr<PdvStatementGraph> copy = start ? copy_of(*painter, *start, mode) : nullptr;
    if (copy) {
        pdv_destroy_windows(*painter);
        painter->statement = std::move(copy);
        pdv_show_statement(*painter);
        pdv_update_commands(*painter, true);
    } else if (painter->session()) {
        SYS_POST_SHEET_COMMAND(*painter->context, child, pdv_cmd_tables);
    }
    opener.child_sheet = child;
    opener.pending_child = target;
    opener.pending_union = union_number;
    SendMessage(child, sysm_link, opener.sheet.value);
    return child;
}

// What a sub-painter hands back: its statement, which takes the place of what it edited.
void pdv_take_child_statement(PdvPainterRecord& painter, HWND child, PdvResultBlock& result)
{
    if (child != painter.child_sheet || !result.graph)
        return;
    std::unique_ptr<PdvStatementGraph> statement = std::move(result.graph);
    switch (painter.pending_child) {
    case PdvPendingChild::nested_where:
    case PdvPendingChild::nested_having:
        if (painter.criteria_work)
            painter.criteria_work->returned_nested = std::move(statement);
        return;
    case PdvPendingChild::insert_select:
        if (painter.values_work)
            painter.values_work->returned_nested = std::move(statement);
        return;
    case PdvPendingChild::union_member: {
        auto& unions = painter.statement->unions;
        if (!unions)
            unions.emplace();
        const std::size_t at = static_cast<std::size_t>(painter.pending_union - 1);
        const bool empty = statement->tables.empty();
        if (at < unions->size()) {
            if (empty)
                unions->erase(unions->begin() + static_cast<std::ptrdiff_t>(at));
            else
                (*unions)[at] = std::move(statement);
        } else if (!empty) {
            unions->push_back(std::move(statement));
        }
        if (unions->empty())
            unions.reset();
        painter.changes.dialogs = true;
        pdv_refresh_show_sql(painter);
        return;
    }
    default:
        return;
    }
}

void pdv_child_ended(PdvPainterRecord& painter, HWND child)
{
    if (!child || child != painter.child_sheet)
        return;
    painter.child_sheet = {};
    SYS_RESUME_SHEET(*painter.context, painter.sheet);
    show_again(painter);
    pdv_update_commands(painter, true);
}

// A sub-painter's statement goes to its opener whole; its windows go first, since they are this painter's.
PdvReturnAnswer pdv_return_to_opener(PdvPainterRecord& painter)
{
    PdvPainterRecord* opener = painter.caller ? pdv_record_of(painter.caller) : nullptr;
    if (!opener)
        return PdvReturnAnswer::sent;
    if (painter.mode == Select && painter.caller_kind == static_cast<int>(Insert)) {
        // The insertion list is the one in the values dialog that waits for this select, if one does.
        const std::vector<PdvValueItem>& items =
            opener->values_work ? opener->values_work->rows : opener->statement->insert_values;
        const auto columns = static_cast<std::size_t>(
            std::ranges::count_if(items, [](const PdvValueItem& item) { return item.column != nullptr; }));
        if (painter.statement->selection.size() != columns) {
            pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, "This insert and select are not compatible.");
            return PdvReturnAnswer::stay;
        }
    }
    if (painter.mode == UnionMember && !painter.statement->tables.empty()) {
        const PdvDialogScope scope = pdv_dialog_scope(painter);
        if (!pdv_check_union_compatible(painter.sheet, scope, *painter.statement, *opener->statement))
            return PdvReturnAnswer::stay;
    }
    pdv_close_show_sql(painter);
    pdv_destroy_windows(painter);
    PdvResultBlock result;
    result.changes = painter.changes;
    result.graph = std::move(painter.statement);
    painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    SendMessage(painter.caller, sysm_link_result, painter.sheet.value, to_lparam(&result));
    return PdvReturnAnswer::sent;
}

} // namespace kv
