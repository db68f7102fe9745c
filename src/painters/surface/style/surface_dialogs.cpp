// Each dialog keeps the sheet under the kit's property; nothing changes before OK, Select or
// Control Style.

#include "painters/surface/style/surface_dialogs.h"

#include "painters/kit/kit.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_commands.h"
#include "painters/surface/style_services.h"

#include "frame/services.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// One set of ids serves all three templates here. Each template carries `id_help`, which is how
// `sheet_dialog` can answer Help for them in one place.
enum Field : int {
    id_title = 3100,
    id_x = 3107,
    id_y = 3108,
    id_snap = 3147,
    id_show = 3148,
    id_select = 3155,
    id_style = 3156,
    id_list = 3157,
    id_help = 3170,
};

// Applied twice: as the edit's typing limit, and again by `substr` on OK, because the edit's limit
// does not shorten a longer title that the program itself put there.
constexpr std::size_t title_limit = 180;

// Dereferences the property without a test, so a caller must come after `KVC_PROPSET` or have seen
// that `KVC_PROPGET` is not null.
KvwsSheet& sheet_of(HWND dialog)
{
    return *reinterpret_cast<KvwsSheet*>(KVC_PROPGET(dialog));
}

int grid_value(HWND dialog, int id)
{
    // The field is read as an unsigned number. A blank or unreadable one gives 0, and anything
    // below 1 becomes 8, so the grid's step is at least 1: "12" gives 12, "0" and "" give 8.
    const int value = GetDlgItemInt(dialog, id, false).value_or(0);
    return value < 1 ? 8 : value;
}

DialogTemplate grid_dialog()
{
    using namespace dlg;
    return {"Alignment Grid",
        with_buttons(column({check(id_snap, "&Snap to Grid"), check(id_show, "Sho&w Grid"),
                         grid({{label("&X:"), edit(id_x).width(6)}, {label("&Y:"), edit(id_y).width(6)}})}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

DialogTemplate control_list_dialog()
{
    using namespace dlg;
    // There is no OK button: Select and Control Style each end the dialog with their own id. Both
    // start disabled because no line is selected yet, and the list's LBN_SELCHANGE turns them on
    // and off.
    return {"Control List",
        with_buttons(list(id_list).width(30).lines(10).with(LBS_EXTENDEDSEL | WS_VSCROLL),
            {button(id_select, "&Select").disabled(), button(id_style, "Control S&tyle").disabled(), cancel(),
                button(id_help, "&Help")})};
}

DialogTemplate title_dialog()
{
    using namespace dlg;
    return {"Set Title",
        with_buttons(grid({{label("&Title:"), edit(id_title).width(40)}}), {ok(), cancel(), button(id_help, "&Help")})};
}

// What the list shows for a control; an ancestor's control names its ancestor.
std::string shown_name(const KvwsSheet& sheet, const KvwsControl& control)
{
    // `chosen_controls` finds a control again by comparing this same text with the list's line, so
    // filling and reading must both go through here. A control cb_1 inherited from w_base shows as
    // "w_base::cb_1".
    if (control.is(kvws_inherited))
        return kvws_format("%s::%s", {sheet.main_object.ancestor_name, control.name});
    return control.name;
}

void grid_ok(HWND dialog, KvwsSheet& sheet)
{
    // The old values are kept before the sheet is overwritten, since the repaint below depends on
    // what really changed.
    const bool was_shown = sheet.grid_show;
    const int old_x = sheet.grid_x;
    const int old_y = sheet.grid_y;
    sheet.grid_on = IsDlgButtonChecked(dialog, id_snap) != 0;
    sheet.grid_show = IsDlgButtonChecked(dialog, id_show) != 0;
    sheet.grid_x = grid_value(dialog, id_x);
    sheet.grid_y = grid_value(dialog, id_y);
    kvws_save_grid_settings(sheet);
    EndDialog(dialog, IDOK);
    const bool resized = sheet.grid_x != old_x || sheet.grid_y != old_y;
    // The surface is repainted when the grid appears or disappears, or when a visible grid changes
    // its step. Going from 8 by 8 to 16 by 8 with Show Grid off repaints nothing.
    if (sheet.surface && (was_shown != sheet.grid_show || (sheet.grid_show && resized))) {
        InvalidateRect(sheet.surface, nullptr, true);
        UpdateWindow(sheet.surface);
    }
}

// The controls of the selected lines, in list order.
std::vector<KvwsControl*> chosen_controls(HWND dialog, KvwsSheet& sheet)
{
    std::vector<KvwsControl*> chosen;
    const HWND list = GetDlgItem(dialog, id_list);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int line = 0; line < count; ++line) {
        // LB_GETSEL answers above 0 for a selected line, 0 for an unselected one and -1 on error,
        // so this test skips the last two alike.
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(line)) <= 0)
            continue;
        const std::string text = list_text(list, line);
        // The control is looked up by its shown text, the first match being taken, so the line's
        // number need not equal the control's place in `sheet.controls`. The pointers stay owned
        // by the sheet.
        for (const auto& control : sheet.controls)
            if (shown_name(sheet, *control) == text) {
                chosen.push_back(control.get());
                break;
            }
    }
    return chosen;
}

// What every dialog of the sheet shares: the sheet kept from the start to the end, Cancel, and Help
// with the dialog's keyword. `command` answers whether it handled the command.
template <typename Help, typename Init, typename Command>
LRESULT sheet_dialog(
    HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam, Help&& help, Init&& init, Command&& command)
{
    if (message == WM_INITDIALOG) {
        // The property must be set before anything else, because `sheet_of` on the next line, and
        // every later command, reads the sheet back from it.
        KVC_PROPSET(dialog, lParam);
        KvwsSheet& sheet = sheet_of(dialog);
        SYS_INIT_DIALOG(sheet.painter_context, dialog);
        init(sheet);
        return 1;
    }
    if (message == WM_NCDESTROY)
        KVC_PROPRELEASE(dialog, message);
    // The property is tested as well as the message, since a command can reach the procedure while
    // no sheet is stored, and `sheet_of` would then dereference null.
    if (message != WM_COMMAND || !KVC_PROPGET(dialog))
        return 0;
    KvwsSheet& sheet = sheet_of(dialog);
    // The whole of wParam is the control's id here; the notification code travels in the high word
    // of lParam and is handed on to `command`.
    const int id = static_cast<int>(wParam);
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return 1;
    }
    if (id == id_help) {
        // The keyword is asked for at the moment of the click, so the title dialog can choose it
        // from the sheet's present state.
        KV_HelpForDialog(sheet.painter_context, GetModuleHandle("kvctl030"), help(sheet));
        return 1;
    }
    return command(sheet, id, HIWORD(lParam)) ? 1 : 0;
}

void select_listed(KvwsSheet& sheet, const std::vector<KvwsControl*>& chosen)
{
    // The old selection goes first, so the result is just the chosen controls. An invisible one is
    // left out unless the sheet shows invisibles, as its handles would mark something that cannot
    // be seen.
    kvws_clear_selection(sheet);
    for (KvwsControl* control : chosen)
        if (control->has(kvws_visible) || sheet.show_invisibles) {
            KVWS_UTILSELECTOBJECT(sheet, control, true);
            kvws_draw_handles(sheet, *control);
        }
}

// The style dialogs in turn, until one is cancelled or asks for the scripts.
void style_listed(KvwsSheet& sheet, const std::vector<KvwsControl*>& chosen)
{
    for (KvwsControl* control : chosen) {
        const int answer = kvws_run_style_dialog(sheet, *control);
        if (answer == IDCANCEL)
            return;
        // This answer opens the script of the control's class and drops the rest of the list. Any
        // answer other than this and IDCANCEL goes on to the next control.
        if (answer == 3105) {
            KVWS_SCRIPTINVOKE(sheet, control->class_id);
            return;
        }
    }
}

void set_title(KvwsSheet& sheet, const std::string& title)
{
    // `kvws_run_title_dialog` set this pointer before the dialog opened; null means that the title
    // belongs to the painted object itself.
    KvwsControl* control = sheet.styled_control;
    if (!control) {
        sheet.main_object.title = title;
        return;
    }
    control->record->text = title;
    if (control->has(kvws_title_bar)) {
        if (control->window())
            SetWindowText(control->window(), title);
        return;
    }
    // Without a title bar the title could not show, so the bar comes on.
    const std::vector<KvwsControl*> selection = sheet.selection;
    // The style command works on the sheet's selection, so the control stands in as the whole
    // selection for that one call, and the user's own selection is put back right after it.
    sheet.selection = {control};
    sheet.edit.current_control = control;
    kvws_apply_style_command(sheet, kvws_style_title_bar);
    sheet.selection = selection;
    if (control->window())
        SetWindowText(control->window(), title);
}

} // namespace

// Writes what the sheet holds now, so the sheet's fields must be updated first, as `grid_ok` does.
// The two switches are stored as "1" or "0".
void kvws_save_grid_settings(KvwsSheet& sheet)
{
    kvws_profile_set(sheet, "Window", "GridOn", sheet.grid_on ? "1" : "0");
    kvws_profile_set(sheet, "Window", "GridShow", sheet.grid_show ? "1" : "0");
    kvws_profile_set(sheet, "Window", "GridX", std::to_string(sheet.grid_x));
    kvws_profile_set(sheet, "Window", "GridY", std::to_string(sheet.grid_y));
}

LRESULT KVWS_DLGGRIDPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return sheet_dialog(
        dialog, message, wParam, lParam, [](const KvwsSheet&) { return 4521; },
        [&](KvwsSheet& sheet) {
            CheckDlgButton(dialog, id_snap, sheet.grid_on);
            CheckDlgButton(dialog, id_show, sheet.grid_show);
            SetDlgItemInt(dialog, id_x, sheet.grid_x);
            SetDlgItemInt(dialog, id_y, sheet.grid_y);
        },
        [&](KvwsSheet& sheet, int id, int) {
            if (id != IDOK)
                return false;
            grid_ok(dialog, sheet);
            return true;
        });
}

LRESULT KVWS_DLGOBJECTLISTPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return sheet_dialog(
        dialog, message, wParam, lParam, [](const KvwsSheet&) { return 4520; },
        [&](KvwsSheet& sheet) {
            const HWND list = GetDlgItem(dialog, id_list);
            for (const auto& control : sheet.controls)
                list_add(list, shown_name(sheet, *control));
        },
        [&](KvwsSheet& sheet, int id, int code) {
            if (id == id_list && code == LBN_SELCHANGE) {
                // Both buttons need at least one selected line, so they follow the count after
                // each change and go grey again when the last line is deselected.
                const bool any = SendDlgItemMessage(dialog, id_list, LB_GETSELCOUNT) > 0;
                enable_dialog_item(dialog, id_select, any);
                enable_dialog_item(dialog, id_style, any);
                return true;
            }
            if (id != id_select && id != id_style)
                return false;
            // The lines are read while the list still exists. The dialog is ended before the work
            // starts, so that the style dialogs run as steps of their own after the choice.
            const std::vector<KvwsControl*> chosen = chosen_controls(dialog, sheet);
            EndDialog(dialog, id);
            if (id == id_select)
                select_listed(sheet, chosen);
            else
                style_listed(sheet, chosen);
            return true;
        });
}

LRESULT KVWS_DLGTITLEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return sheet_dialog(
        dialog, message, wParam, lParam,
        [](const KvwsSheet& sheet) {
            // The painter's kind is tested first, so a Form gets its own keyword with or without a
            // styled control; the other painters differ by whether a Gridform control is being
            // titled.
            return sheet.kind == KvwsPainterKind::Form ? 4527 : sheet.styled_control ? 4524 : 4522;
        },
        [&](KvwsSheet& sheet) {
            SendDlgItemMessage(dialog, id_title, EM_LIMITTEXT, title_limit);
            // With no styled control the template's caption "Set Title" stays, and the field shows
            // the painted object's title.
            if (const KvwsControl* control = sheet.styled_control) {
                SetDlgItemText(dialog, id_title, control->record->text);
                SetWindowText(dialog, sheet.kind == KvwsPainterKind::Form ? "Set Report Title" : "Set Gridform Title");
            } else {
                SetDlgItemText(dialog, id_title, sheet.main_object.title);
            }
        },
        [&](KvwsSheet& sheet, int id, int) {
            if (id != IDOK)
                return false;
            sheet.modified = true;
            const std::string title = GetDlgItemText(dialog, id_title).substr(0, title_limit);
            EndDialog(dialog, IDOK);
            set_title(sheet, title);
            return true;
        });
}

int kvws_run_grid_dialog(KvwsSheet& sheet)
{
    return KVC_DIALOGBOXPARAM(grid_dialog(), sheet.main_window, KVWS_DLGGRIDPROC, reinterpret_cast<LPARAM>(&sheet));
}

int kvws_run_control_list_dialog(KvwsSheet& sheet)
{
    return KVC_DIALOGBOXPARAM(
        control_list_dialog(), sheet.main_window, KVWS_DLGOBJECTLISTPROC, reinterpret_cast<LPARAM>(&sheet));
}

int kvws_run_title_dialog(KvwsSheet& sheet, KvwsControl* gridform)
{
    // This must be assigned even when `gridform` is null: the style dialogs use the same field,
    // and a pointer left from one of them would send the title to that control.
    sheet.styled_control = gridform;
    return KVC_DIALOGBOXPARAM(title_dialog(), sheet.main_window, KVWS_DLGTITLEPROC, reinterpret_cast<LPARAM>(&sheet));
}

} // namespace kv
