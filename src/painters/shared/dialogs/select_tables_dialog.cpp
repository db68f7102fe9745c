/*
 * Runs a multiple-selection list over a directory that on_init reads once into directory_.
 * fill_list puts the offered entries in the list and stores each one's directory index as the
 * line's item data; chosen() goes the other way, from selected lines to entries, and hands them to
 * open_tables. Whatever changes the selection from code has to be followed by follow_selection,
 * which sets whether Open is enabled. The virtual hooks decide what is listed and when the dialog
 * ends.
 */
#include "painters/shared/dialogs/select_tables_dialog.h"

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/shared/dts_strings.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

SelectTablesDialog::SelectTablesDialog(const SysPainterContext* context, DbiSession& session, Layout layout)
    : context_(context)
    , session_(session)
    , layout_(layout)
{
}

int SelectTablesDialog::run(HWND owner)
{
    using namespace dlg;
    const bool open_is_default = layout_.default_button == DefaultButton::open;
    // LBS_NOTIFY is what makes the list send the LBN_DBLCLK and LBN_SELCHANGE that on_command
    // waits for. LBS_SORT means that line numbers do not follow the directory's order.
    const DialogTemplate dialog{"Select Tables",
        with_buttons(column({captioned("&Tables:",
                                 list(layout_.list).with(LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY).width(34).lines(12)),
                         check(layout_.system_tables, "&Show system tables")}),
            {open_is_default ? default_button(IDOK, "&Open") : button(IDOK, "&Open"),
                button(layout_.new_table, "&New..."), open_is_default ? cancel() : default_button(IDCANCEL, "Cancel"),
                button(layout_.help, "&Help")})};
    return PainterDialog::run(dialog, owner);
}

void SelectTablesDialog::place()
{
    SYS_INIT_DIALOG(context_, window());
}

void SelectTablesDialog::on_init()
{
    place();
    enable(IDOK, false);
    enable(layout_.new_table, false);
    {
        // The block ends the wait cursor before directory_failed() gets to report anything.
        const WaitCursor waiting;
        directory_ = DBI_DATABASELOAD(session_);
    }
    // The hook is asked only after a failed read. When it returns false, the dialog carries on
    // with whatever directory_ holds.
    if (session_.result != DBI_RESULT_OK && directory_failed()) {
        EndDialog(window(), 1);
        return;
    }
    enable(layout_.new_table, offers_new());
    fill_list();
    const HWND list = item(layout_.list);
    if (line_count() > 0)
        SendMessage(list, LB_SETCARETINDEX, 0);
    if (layout_.system_box_needs_system_tables) {
        const bool any_system = std::ranges::any_of(directory_, &DbiTableEntry::is_system);
        ShowWindow(item(layout_.system_tables), any_system ? SW_SHOW : SW_HIDE);
    }
    SetFocus(list);
}

void SelectTablesDialog::fill_list()
{
    const bool system = checked(layout_.system_tables);
    // System views need more than the checked box: where this request answers 0, checking it lists
    // system tables but still skips system views.
    const bool system_views = dbi_ask(session_, DBI_REQ_HAS_TABLE_LIST) != 0;
    const HWND list = item(layout_.list);
    // Drawing is off while lines are added, so the list is not repainted for each one. It must be
    // turned on again below, and the list invalidated to show the result.
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    for (std::size_t index = 0; index < directory_.size(); ++index) {
        const DbiTableEntry& entry = directory_[index];
        if (!offers(entry) || (entry.is_system && (!system || (entry.is_view && !system_views))))
            continue;
        SendMessage(
            list, LB_SETITEMDATA, static_cast<WPARAM>(list_add(list, list_text(entry))), static_cast<LPARAM>(index));
    }
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, true);
}

std::vector<SelectTablesDialog::Chosen> SelectTablesDialog::chosen() const
{
    const HWND list = item(layout_.list);
    std::vector<Chosen> lines;
    for (const int line : list_selection(list)) {
        const auto index = static_cast<std::size_t>(SendMessage(list, LB_GETITEMDATA, line));
        // A failed LB_GETITEMDATA gives -1, which becomes the largest size_t and is dropped here.
        // The pointers refer into directory_ and last only while it is unchanged.
        if (index < directory_.size())
            lines.push_back({line, &directory_[index]});
    }
    return lines;
}

void SelectTablesDialog::remove_line(int line) const
{
    SendMessage(item(layout_.list), LB_DELETESTRING, line);
}

void SelectTablesDialog::deselect_all() const
{
    // -1 addresses every line. LB_SETSEL sends no LBN_SELCHANGE, so Open keeps its state until
    // follow_selection runs.
    SendMessage(item(layout_.list), LB_SETSEL, 0, -1);
}

int SelectTablesDialog::line_count() const
{
    return static_cast<int>(SendMessage(item(layout_.list), LB_GETCOUNT));
}

// Open is there exactly while a table is chosen.
void SelectTablesDialog::follow_selection() const
{
    enable(IDOK, SendMessage(item(layout_.list), LB_GETSELCOUNT) > 0);
}

// The box checks and unchecks itself; the list follows it. A refilled list has nothing chosen, so Open takes
// the focus only when it can be pressed.
void SelectTablesDialog::show_system_tables()
{
    fill_list();
    follow_selection();
    if (IsWindowEnabled(item(IDOK)))
        SetFocus(item(IDOK));
}

void SelectTablesDialog::open_by_double_click()
{
    // The handle is kept because open_tables may leave the window destroyed; IsWindow then stops
    // the code below from touching its controls.
    const HWND dialog = window();
    if (open_tables(chosen(), true)) {
        EndDialog(dialog, 1);
        return;
    }
    if (!IsWindow(dialog))
        return;
    follow_selection();
    SetFocus(item(IDCANCEL));
}

void SelectTablesDialog::on_command(int id, int code)
{
    if (id == layout_.list) {
        if (code == LBN_DBLCLK)
            open_by_double_click();
        else if (code == LBN_SELCHANGE)
            follow_selection();
    } else if (id == layout_.system_tables && code == BN_CLICKED) {
        show_system_tables();
    } else if (id == layout_.new_table && offers_new()) {
        if (on_new())
            EndDialog(window(), 1);
    } else if (id == layout_.help) {
        KV_HelpForDialog(context_, dts_module(), layout_.help_keyword);
    }
}

} // namespace kv
