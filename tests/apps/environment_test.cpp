// The environment worked at random, with the order-entry sample current: painters opened from the painter bar
// and the File menu, objects placed with the tools and styled through the bars and pop-up menus, saved, deleted,
// and thrown away by closing without saving, dialogs answered with random keys and clicks. Afterwards every
// library still opens and every object saved in the sample's library compiles.
//
// MONKEY_SEED and MONKEY_ACTIONS make another run, or a longer one; the seed is printed first.
#include "dbi/kvselect.h"
#include "dbi/statements.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/objects/object_list.h"
#include "frame/painter_bar.h"
#include "frame/registry.h"
#include "frame/sheets.h"
#include "odbc/catalog_tables.h"

#include "environment_oracles.h"
#include "gf/data/control_codes.h"
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "painters/canvas/canvas.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/surface/design_view.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "painters/library/sheet/sheet.h"
#include "painters/library/strings.h"
#include "painters/preview/preview_sheet.h"
#include "painters/script/sheet.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/sql/sheet/painter.h"
#include "painters/sql/sheet/strings.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/sheet.h"
#include "painters/table/sheet/local_databases.h"
#include "painters/table/sheet/table_window.h"
#include "painters/table/sheet/workspace.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/painters.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/windows/run_control.h"
#include "shared/environment_profile.h"
#include "shared/strings.h"
#include "support/random_input.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kv::test {
namespace {

// MONKEY_TRACE=1 prints each action's number with the window that takes it and the sheets open, and after it the
// objects that it stored and the boxes that it showed.
const bool tracing = setting("MONKEY_TRACE", 0) != 0;

// The name of a menu item as choose_menu takes it: without '&' and shortcut.
std::string plain_label(std::string label)
{
    label = label.substr(0, label.find('\t'));
    std::erase(label, '&');
    return label;
}

bool is_usable(HMENU menu, int position)
{
    return (GetMenuState(menu, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0;
}

// A menu that the input left open, of the bar or a pop-up, or a drag under way, takes the keys until Esc ends it.
bool a_menu_or_drag_holds_the_input()
{
    if (GetCapture())
        return true;
    return std::ranges::any_of(
        child_windows({}), [](HWND window) { return IsWindowVisible(window) && GetClassName(window) == "#32768"; });
}

// A menu or a drag that the input left open ended, as a user ends it before turning to something else.
void end_a_menu_or_drag(UiDriver& ui)
{
    for (int tries = 0; tries < 8 && a_menu_or_drag_holds_the_input(); ++tries)
        ui.press(VK_ESCAPE);
}

// The application painter's Script, as a user gives it. A painter that waits for the script sheet it opened takes
// no command: the frame brings that sheet forward in its place, and it is the sheet worked in. Sent to the painter
// past the frame, the command opened a second sheet on the same scripts, which the painter did not know of.
void open_application_scripts(UiDriver& ui, SysPainterContext& context, PaSheetData& data)
{
    if (data.script_sheet && IsWindow(data.script_sheet)) {
        SendMessage(context.mdi_client, WM_MDIACTIVATE, data.script_sheet.value);
        if (IsIconic(data.script_sheet))
            SendMessage(context.mdi_client, WM_MDIRESTORE, data.script_sheet.value);
        ui.settle();
        return;
    }
    const HWND painter = data.sheet_window;
    ui.start([painter] { SendMessage(painter, WM_COMMAND, pa_command_script); });
}

// The event of the script painter's object, chosen from its list of events as the keys choose it.
void choose_event(UiDriver& ui, const PsSheet& script, std::string_view event)
{
    ui.press('1', with_control);
    const HWND events = script.lists[0];
    int wanted = -1;
    for (int item = 0; events && item < SendMessage(events, CB_GETCOUNT); ++item) {
        std::string text(static_cast<std::size_t>(SendMessage(events, CB_GETLBTEXTLEN, item)), '\0');
        SendMessage(events, CB_GETLBTEXT, item, to_lparam(text.data()));
        if (text == event)
            wanted = item;
    }
    if (wanted < 0)
        return ui.press(VK_ESCAPE);
    for (int item = static_cast<int>(SendMessage(events, CB_GETCURSEL)); item != wanted; item += item < wanted ? 1 : -1)
        ui.press(item < wanted ? VK_DOWN : VK_UP);
    ui.press(VK_RETURN);
}

// The application's global external functions declared, from the script sheet that is active, as the one
// function that the errands' lines call; whether the dialog took it.
bool declare_abs(UiDriver& ui, HWND frame)
{
    if (GetActiveWindow() != frame || !ui.choose_menu(frame, {"Declare", "Global External Functions..."}))
        return false;
    const HWND dialog = ui.find("Declare Global External Functions");
    if (!dialog)
        return false;
    SetDlgItemText(dialog, 100, "function long abs (long n) library \"libc.so.6\"");
    ui.press(VK_RETURN);
    return !IsWindow(dialog);
}

// A window styled disabled takes no input, not even the window manager's close, and while the run goes the
// frame waits for it. A user ends such a run from the desktop's task list, which asks the window to close.
void end_task(UiDriver& ui, HWND window)
{
    PostMessage(window, WM_CLOSE);
    ui.settle();
}

// A run whose windows are all hidden or disabled, as a window saved not visible or not enabled opens, leaves
// nothing to take input while the frame waits for it (a box over a disabled window leaves it so, and nothing
// active); a user closes them from outside, with a tool of the desktop's that lists them. False when the run has
// no such window.
bool end_unreachable_run(UiDriver& ui, RtContext& run)
{
    for (const HWND window : child_windows({})) {
        if ((!IsWindowVisible(window) || !IsWindowEnabled(window)) && FN_RTHANDLE(run, window)) {
            end_task(ui, window);
            return true;
        }
    }
    return false;
}

// The debugger's sheet, if one is open.
HWND debugger_sheet(SysPainterContext& context)
{
    for (const HWND sheet : sys_all_sheets(context)) {
        if (const PsSheet* script = ps_sheet(sheet); script && script->debug)
            return sheet;
    }
    return {};
}

// The debugger closed from the frame, as a user closes a sheet: brought forward, then Ctrl+F4.
void close_debugger(UiDriver& ui, SysPainterContext& context, HWND debugger)
{
    SendMessage(context.mdi_client, WM_MDIACTIVATE, debugger.value);
    ui.press(VK_F4, with_control);
}

// Works the frame that `context` holds as a user who knows nothing of it would.
class Monkey {
public:
    Monkey(UiDriver& ui, unsigned seed)
        : ui_(ui)
        , random_(seed)
    {
    }

    void act(SysPainterContext& context)
    {
        compound = false;
        const HWND active = GetActiveWindow();
        // A run of the application is the sample's own test's business: it is soon ended as a user ends it. So is
        // a window that is no dialog, such as a menu's preview, which only its system menu closes.
        const bool of_a_run = context.run && !GetParent(active);
        if (active && active != context.frame && (of_a_run || GetClassName(active) != dialog_class_name)
            && random_.one_in(8))
            return of_a_run && !IsWindowEnabled(active) ? end_task(ui_, active) : ui_.close(active);
        // With nothing active, as after a box over a disabled window of a run, the user clicks the frame if it
        // takes clicks, else ends the run from outside.
        const bool frame_waits = !IsWindowEnabled(context.frame);
        if (context.run && (!active || (active == context.frame && frame_waits)) && random_.one_in(8)) {
            if (frame_waits)
                end_unreachable_run(ui_, *context.run);
            else
                ui_.switch_to(context.frame);
            return;
        }
        if (active && active != context.frame)
            return in_dialog(active);
        if (std::exchange(close_at_the_stop_, false) && active == context.frame)
            return close_debugger(context);
        const int kind = random_.below(100);
        if (kind < 4)
            errand(context);
        else if (kind < 7)
            click_tool(context, sys_frame_record(context)->painter_bar);
        else if (kind < 13)
            choose_from(context.frame, 0);
        else if (kind < 18)
            choose_from(context.frame, random_.below(GetMenuItemCount(GetMenu(context.frame))));
        else if (kind < 30)
            place(context);
        else if (kind < 36)
            style(context);
        else if (kind < 56)
            work_sheet(context);
        else if (kind < 60)
            ui_.right_click({}, random_.point_in(sheet_or_frame(context)));
        else if (kind < 63)
            ui_.press('S', with_control);
        else if (kind < 65)
            ui_.press(VK_F4, with_control);
        else
            keys();
    }

private:
    static constexpr std::string_view characters = "0123456789 -.,<>='\"%()abcdefilnoprstvwx_";
    static constexpr std::string_view shortcuts = "SSNOQWCVXZAPRD";
    static constexpr int keys_[] = {VK_TAB, VK_TAB, VK_RETURN, VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, VK_DELETE,
        VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_INSERT, VK_F4, VK_F5, VK_F6,
        VK_SPACE};

    // Commands that random keys and clicks seldom reach, started as a user starts them: the application
    // painter's tree and the painters it opens, Save As, an external function declared and called, the debugger's
    // stops and its closing, the settings dialogs that the profile keeps. What they open is then worked at random
    // like the rest.
    void errand(SysPainterContext& context)
    {
        const int which = random_.below(!saves_completed ? 6
                : token_file.empty()                     ? 10
                : !cancels_and_stops                     ? 11
                : !check_outs                            ? 19
                                                         : 23);
        end_a_menu_or_drag(ui_);
        // They start where the frame's menus and bars would: not past a frame that waits for a run.
        if (which != 5 && (GetActiveWindow() != context.frame || !IsWindowEnabled(context.frame)))
            return;
        if (settings_dialogs && which != 5 && random_.one_in(3))
            return settings_dialog(context);
        if (attribute_changes && which != 5 && random_.one_in(8))
            return random_.one_in(2) ? change_an_attribute(context) : index_or_key(context);
        switch (which) {
        case 19:
        case 20:
        case 21:
        case 22:
            return check_out_or_in(context);
        case 11:
        case 12:
        case 13:
        case 14:
            return open_structure_then_cancel(context);
        case 15:
        case 16:
        case 17:
        case 18:
            return debug_to_a_stop(context);
        case 10:
            return store_token(context);
        case 6:
        case 7:
            return save_as_from_the_tree(context);
        case 8:
            return alter_table(context);
        case 9:
            return change_then_save(context);
        case 0:
            return tree(context);
        case 1:
            return save_as(context);
        case 2:
            return declare_external_function(context);
        case 3:
            return debug(context);
        case 4:
            return close_debugger(context);
        default:
            if (restart_server)
                restart_server();
            return;
        }
    }

    static PaSheetData* application_sheet(SysPainterContext& context)
    {
        const HWND found{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, pa_painter_id))};
        return found ? sys_sheet_data<PaSheetData>(nullptr, found) : nullptr;
    }

    // The application painter, brought forward; none while it asks something.
    PaSheetData* application_painter(SysPainterContext& context)
    {
        ui_.start([&] { sys_open_painter_command(context, sys_painter_application, nullptr); });
        PaSheetData* data = application_sheet(context);
        return data && data->list && GetActiveWindow() == context.frame ? data : nullptr;
    }

    // The tree's selected line expanded, as its menu item does it; whether nothing then waits for the user. Expanding
    // the application saves its changed scripts first, which a box may refuse, as when the application is checked
    // out: the box is left to the next actions. Sent straight, the command waited in that box for good, with seed
    // 479177 at action 2,537.
    bool expand(SysPainterContext& context, PaSheetData* data, int command)
    {
        ui_.start([data, command] { SendMessage(data->sheet_window, WM_COMMAND, command); });
        return GetActiveWindow() == context.frame;
    }

    void tree(SysPainterContext& context)
    {
        PaSheetData* data = application_painter(context);
        if (!data || !expand(context, data, random_.one_in(2) ? pa_command_expand_all : pa_command_expand))
            return;
        const int lines = static_cast<int>(SendMessage(data->list_window, LB_GETCOUNT));
        SendMessage(data->list_window, LB_SETCURSEL, static_cast<WPARAM>(random_.below(lines)));
        if (random_.below(3) != 0)
            ui_.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter); });
    }

    // Save As of the active sheet's object, or of the application, under a new name and at times into a new
    // library.
    void save_as(SysPainterContext& context)
    {
        if (random_.one_in(3) && !application_painter(context))
            return;
        const HWND sheet = sys_active_sheet(context);
        if (!sheet || !ui_.choose_menu(context.frame, {"File", "Save As..."}))
            return;
        const HWND dialog = GetActiveWindow();
        if (!dialog || dialog == context.frame || !GetDlgItem(dialog, pl_control::name_edit))
            return;
        SetDlgItemText(dialog, pl_control::name_edit, "z" + std::to_string(random_.below(30)));
        if (GetDlgItem(dialog, file_dialog::name_edit) && random_.one_in(2))
            SetDlgItemText(
                dialog, file_dialog::name_edit, scratch_path("z" + std::to_string(random_.below(4)) + ".kvl"));
        if (random_.below(4) != 0)
            ui_.press(VK_RETURN);
    }

    // An object of the application's opened from the tree, or the application, stored by Save As under a new
    // name, as a user completes it: a name taken is replaced.
    void save_as_from_the_tree(SysPainterContext& context)
    {
        PaSheetData* data = application_painter(context);
        if (!data || !expand(context, data, pa_command_expand_all))
            return;
        const int lines = static_cast<int>(SendMessage(data->list_window, LB_GETCOUNT));
        SendMessage(data->list_window, LB_SETCURSEL, static_cast<WPARAM>(random_.below(lines)));
        if (!random_.one_in(4))
            ui_.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter); });
        if (GetActiveWindow() != context.frame || !ui_.choose_menu(context.frame, {"File", "Save As..."}))
            return;
        const HWND dialog = GetActiveWindow();
        if (!dialog || dialog == context.frame || !GetDlgItem(dialog, pl_control::name_edit))
            return;
        SetDlgItemText(dialog, pl_control::name_edit, "z" + std::to_string(random_.below(30)));
        ui_.press(VK_RETURN);
        for (int boxes = 0; boxes < 2 && GetActiveWindow() != dialog && GetActiveWindow() != context.frame; ++boxes)
            ui_.press(VK_RETURN);
    }

    // The window painter's sheet that is active, or else one opened from the application painter's tree; none
    // when the tree opened something else or a box stands over the frame.
    KvwsSheet* window_sheet(SysPainterContext& context)
    {
        KvwsSheet* painted = kvws_find_sheet(sys_active_sheet(context));
        if (!painted || painted->kind != KvwsPainterKind::Window) {
            PaSheetData* data = application_painter(context);
            if (!data || !expand(context, data, pa_command_expand_all))
                return nullptr;
            const int lines = static_cast<int>(SendMessage(data->list_window, LB_GETCOUNT));
            SendMessage(data->list_window, LB_SETCURSEL, static_cast<WPARAM>(random_.below(lines)));
            ui_.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter); });
            painted = kvws_find_sheet(sys_active_sheet(context));
        }
        if (!painted || painted->kind != KvwsPainterKind::Window || GetActiveWindow() != context.frame)
            return nullptr;
        return painted;
    }

    // The window's title given in its Window Style dialog, and OK pressed; whether the dialog opened.
    bool retitle(const KvwsSheet& painted)
    {
        const HWND sheet = painted.sheet_window;
        ui_.start([sheet] { SendMessage(sheet, WM_COMMAND, 5011); });
        const HWND style = ui_.find("Window Style");
        if (!style)
            return false;
        SetDlgItemText(style, 5116, "z" + std::to_string(random_.below(30)));
        ui_.click(GetDlgItem(style, IDOK));
        return true;
    }

    // A window opened from the tree given another title in its Window Style dialog, and then saved.
    void change_then_save(SysPainterContext& context)
    {
        KvwsSheet* painted = window_sheet(context);
        if (painted && retitle(*painted) && GetActiveWindow() == context.frame)
            ui_.press('S', with_control);
    }

    // An attribute of a window or of one of its controls changed as a user changes it, and left unsaved for the
    // next actions: the window's title in its Window Style dialog, or the text of a control that a click chose,
    // typed into the style bar.
    void change_an_attribute(SysPainterContext& context)
    {
        KvwsSheet* painted = window_sheet(context);
        if (!painted)
            return;
        std::vector<HWND> controls;
        for (const auto& control : painted->controls) {
            if (const HWND window = control->window(); window && !kvws_is_drawn(*control) && IsWindowVisible(window))
                controls.push_back(window);
        }
        if (controls.empty() || random_.one_in(3)) {
            retitle(*painted);
            return;
        }
        ui_.click(random_.one_of(controls));
        for (const HWND box : {painted->text_box, painted->frame_style_controls[0]}) {
            if (box && IsWindowVisible(box) && IsWindowEnabled(box)) {
                ui_.click(box);
                ui_.press(VK_END);
                ui_.type(std::string(1, static_cast<char>('a' + random_.below(26))));
                return;
            }
        }
    }

    // On a table of the database painter's: an index made in the Create Index dialog, named and on the first
    // column that its list offers, or an index or foreign key chosen by a click on its icon and dropped, the
    // question answered Yes.
    void index_or_key(SysPainterContext& context)
    {
        static constexpr int index_name = 6131;
        static constexpr int column_picker = 6141;
        const HWND sheet = sys_active_sheet(context);
        PdtWorkspace* workspace = pdt_workspace_of(sheet);
        if (!workspace || !workspace->sheet || workspace->sheet->tables.empty() || GetActiveWindow() != context.frame)
            return;
        const PdtTableDef& table = *workspace->sheet->tables[random_.below(workspace->sheet->tables.size())];
        const PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
        if (!record || table.is_new || table.is_view)
            return;
        std::vector<PdtObjectId> icons;
        for (const auto* entries : {&record->indexes, &record->foreign_keys})
            for (const PdtKeyEntry& entry : *entries)
                if (entry.icon)
                    icons.push_back(entry.icon);
        if (!icons.empty() && random_.one_in(2)) {
            const std::optional<RECT> icon = pdt_object_rect(*workspace, random_.one_of(icons));
            if (!icon)
                return;
            ui_.click(sheet, {icon->right - 4, icon->top + 5});
            // A click that missed the icon leaves the table chosen, which Drop would take.
            if (workspace->sheet->selected_index < 0 && workspace->sheet->selected_foreign_key < 0)
                return;
            ui_.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_drop); });
        } else {
            ui_.click(table.window, {10, 2});
            ui_.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_new_index); });
            const HWND dialog = GetActiveWindow();
            if (!dialog || dialog == context.frame || !GetDlgItem(dialog, index_name))
                return;
            ui_.click(GetDlgItem(dialog, index_name));
            ui_.type("x" + std::to_string(random_.below(30)));
            ui_.click(GetDlgItem(dialog, column_picker), {10, 8});
            ui_.click(GetDlgItem(dialog, IDOK));
        }
        if (const HWND box = GetActiveWindow(); box != context.frame)
            if (const HWND yes = ui_.find("Yes", box))
                ui_.click(yes);
    }

    // A table of the database painter's altered through its Alter Table dialog, as a user completes it: a column
    // added below the last, one renamed, or one deleted, and Alter pressed; what Alter asks is answered by its
    // default button.
    void alter_table(SysPainterContext& context)
    {
        static constexpr int select_tables_list = 6146;
        static constexpr int delete_column = 6052;
        static constexpr int alter = 6060;
        static constexpr int name_cells = 6600; // five cells a row, the name first, eight rows shown
        ui_.start([&] { sys_open_painter_command(context, pdt_painter_command, nullptr); });
        const HWND sheet = sys_active_sheet(context);
        PdtWorkspace* workspace = pdt_workspace_of(sheet);
        if (!workspace || !workspace->sheet)
            return;
        if (const HWND tables = GetActiveWindow(); tables != context.frame && GetDlgItem(tables, select_tables_list)) {
            const HWND list = GetDlgItem(tables, select_tables_list);
            const int lines = static_cast<int>(SendMessage(list, LB_GETCOUNT));
            if (lines > 0) {
                const int line = random_.below(lines);
                SendMessage(list, LB_SETSEL, 1, line);
                SendMessage(tables, WM_COMMAND, MAKELONG(select_tables_list, 0), MAKELONG(list.value, LBN_SELCHANGE));
            }
            ui_.click(GetDlgItem(tables, IDOK));
        }
        if (GetActiveWindow() != context.frame || workspace->sheet->tables.empty())
            return;
        const PdtTableDef& table = *workspace->sheet->tables[random_.below(workspace->sheet->tables.size())];
        if (!table.window || table.is_new)
            return;
        const int columns = static_cast<int>(table.columns.size());
        if (altering)
            altering(sheet, false);
        double_click(table.window, {10, 5});
        const HWND dialog = GetActiveWindow();
        if (!dialog || dialog == context.frame || !GetDlgItem(dialog, alter))
            return;
        const std::string name = "z" + std::to_string(random_.below(30));
        const int change = columns < 8 ? random_.below(3) : 1 + random_.below(2);
        if (change == 0) {
            ui_.click(GetDlgItem(dialog, name_cells + 5 * columns));
            ui_.type(name);
        } else {
            const int row = random_.below(std::min(columns, 8));
            ui_.click(GetDlgItem(dialog, name_cells + 5 * row));
            if (change == 1) {
                ui_.press(VK_END);
                ui_.type(name);
            } else {
                // The question whether to delete the column defaults to No, which keeps it; the user who asked for
                // the deletion answers Yes.
                ui_.click(GetDlgItem(dialog, delete_column));
                if (const HWND box = GetActiveWindow(); box != dialog)
                    if (const HWND yes = ui_.find("Yes", box))
                        ui_.click(yes);
            }
        }
        ui_.click(GetDlgItem(dialog, alter));
        for (int boxes = 0; boxes < 2 && GetActiveWindow() != dialog && GetActiveWindow() != context.frame; ++boxes)
            ui_.press(VK_RETURN);
        if (altering && !IsWindow(dialog))
            altering(sheet, true);
    }

    // The application's open script calls an external function that the application declares.
    void declare_external_function(SysPainterContext& context)
    {
        PaSheetData* data = application_painter(context);
        if (!data || !data->application)
            return;
        open_application_scripts(ui_, context, *data);
        const HWND sheet = sys_active_sheet(context);
        const PsSheet* script = ps_sheet(sheet);
        if (!script || GetActiveWindow() != context.frame)
            return;
        choose_event(ui_, *script, "open");
        if (!declare_abs(ui_, context.frame) || !script->editor)
            return;
        SetFocus(script->editor);
        ui_.press(VK_HOME, with_control);
        const std::string local = "z" + std::to_string(random_.below(10));
        ui_.type("long " + local + "\n" + local + " = abs(-7)\n");
        if (random_.one_in(2))
            ui_.press(random_.one_in(2) ? 'T' : VK_F4, with_control);
    }

    // A line that leaves a token of its own where the test reads it, through the application's external function,
    // typed first into the application's open script, which is then closed, and at times the application saved,
    // and then at times copied by Save As: a run must then leave the tokens of the script as stored.
    void store_token(SysPainterContext& context)
    {
        PaSheetData* data = application_painter(context);
        if (!data || !data->application)
            return;
        open_application_scripts(ui_, context, *data);
        const PsSheet* script = ps_sheet(sys_active_sheet(context));
        if (!script || GetActiveWindow() != context.frame)
            return;
        choose_event(ui_, *script, "open");
        // The token goes into the application's open event only: a sheet that the painter's command left active,
        // such as a window's script, runs its own open event at the start as well, where the test does not look.
        if (GetWindowText(script->sheet) != "Script - open for " + data->application->name
            || !declare_abs(ui_, context.frame) || !script->editor)
            return;
        SetFocus(script->editor);
        ui_.press(VK_HOME, with_control);
        ui_.type(Oracles::token_line(token_file, "t" + std::to_string(++tokens_typed_)) + "\n");
        ui_.press('T', with_control);
        if (random_.below(3) == 0 || sys_active_sheet(context) != data->painter_window
            || !ui_.choose_menu(context.frame, {"File", "Save"}) || !random_.one_in(4))
            return;
        // The application copied in its library, as a user starts a new version of it: the copy is current.
        if (GetActiveWindow() != context.frame || !ui_.choose_menu(context.frame, {"File", "Save As..."}))
            return;
        const HWND dialog = GetActiveWindow();
        if (!dialog || dialog == context.frame || !GetDlgItem(dialog, pl_control::name_edit))
            return;
        SetDlgItemText(dialog, pl_control::name_edit, "z" + std::to_string(random_.below(30)));
        ui_.press(VK_RETURN);
        for (int boxes = 0; boxes < 2 && GetActiveWindow() != dialog && GetActiveWindow() != context.frame; ++boxes)
            ui_.press(VK_RETURN);
    }

    // Lines of the scripts that start the sample.
    static constexpr std::string_view stops_[] = {
        "e,w_frame,,open,1", "e,orders,,open,1", "e,orders,,open,5", "e,orders,,open,13", "e,w_orders,,open,1"};

    // A stop on one of the lines of the scripts that start the sample, and at times a run up to it; or the Edit
    // Stops that the debugger opens with left to the next actions.
    void debug(SysPainterContext& context)
    {
        WritePrivateProfileString("Debug", "Stop1", random_.one_of(stops_), environment_profile_path());
        ui_.start([&] { sys_open_debugger(context); });
        if (const HWND edit_stops = ui_.find("Edit Stops");
            edit_stops && (!more_settings || random_.one_in(2)) && random_.below(3) != 0)
            ui_.click(GetDlgItem(edit_stops, IDOK));
    }

    // A stop on a line that the run reaches, most often in w_frame's open event, which the application's open
    // event goes on from; Debug runs up to it, and the user's next action closes the debugger there.
    void debug_to_a_stop(SysPainterContext& context)
    {
        const std::string_view stop = random_.one_in(2) ? stops_[0] : random_.one_of(stops_);
        WritePrivateProfileString("Debug", "Stop1", stop, environment_profile_path());
        ui_.start([&] { sys_open_debugger(context); });
        const HWND edit_stops = ui_.find("Edit Stops");
        if (!edit_stops)
            return;
        ui_.click(GetDlgItem(edit_stops, IDOK));
        const PsSheet* debugger = ps_sheet(sys_active_sheet(context));
        close_at_the_stop_ = debugger && debugger->debug && debugger->debug->stopped;
    }

    // In the library painter, an entry of a library that the application uses or that the errands made, chosen
    // with a click, then checked out into one of those libraries, checked in, its check-out cleared or the
    // status of the check-outs viewed, as the Source menu gives them; the user id, when Check Out asks for one,
    // typed, and the questions answered. What is then open is worked at random.
    void check_out_or_in(SysPainterContext& context)
    {
        static constexpr int library_painter = 1010;
        ui_.start([&] { sys_open_painter_command(context, library_painter, nullptr); });
        PlSheet* sheet = pl_sheet(sys_active_sheet(context));
        if (!sheet || GetActiveWindow() != context.frame || !context.ob_context)
            return;
        const std::vector<std::string> used = OB_GET_LIBLIST(*context.ob_context);
        std::vector<std::string> libraries = used;
        for (const FileInfo& file : list_folder(scratch_path(""), "z*.kvl"))
            libraries.push_back(scratch_path(file.name));
        libraries.push_back(working_library());
        // The application's list may be empty, as when there is no current application.
        const std::string library =
            random_.one_in(4) || used.empty() ? random_.one_of(libraries) : random_.one_of(used);
        if (!pl_show_library(*sheet, library))
            return;
        std::vector<int> rows;
        for (std::size_t row = 0; row < sheet->rows.size(); ++row) {
            const PlTreeItem* item = sheet->rows[row];
            if (pl_is_entry_kind(item->kind) && item->parent && same_path(item->parent->path, library))
                rows.push_back(static_cast<int>(row));
        }
        if (rows.empty())
            return;
        const int row = random_.one_of(rows);
        SendMessage(sheet->tree, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, row - 2)));
        RECT place{};
        SendMessage(sheet->tree, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
        ui_.click(sheet->tree, {place.left + 60, (place.top + place.bottom) / 2});
        static const std::vector<std::string_view> commands = {
            "Check Out...", "Check Out...", "Check In...", "Clear Check Out Status", "View Check Out Status..."};
        const std::string_view command = random_.one_of(commands);
        if (!ui_.choose_menu(context.frame, {"Source", std::string(command)}))
            return;
        if (const HWND user = ui_.find("Set Current User ID")) {
            SetFocus(GetDlgItem(user, 6860));
            ui_.type(random_.one_in(2) ? "dev1\n" : "dev2\n");
        }
        if (const HWND destination = ui_.find("Check Out Library Entries")) {
            SetFocus(GetDlgItem(destination, file_dialog::name_edit));
            ui_.type((random_.one_in(2) ? working_library() : random_.one_of(libraries)) + "\n");
        }
        // The questions: Replace, Continue, Clear; a user mostly agrees.
        for (int boxes = 0; boxes < 3 && GetActiveWindow() != context.frame; ++boxes) {
            const HWND box = GetActiveWindow();
            if (!box || GetWindowText(box) == "View Entries Check Out Status")
                break;
            const HWND yes = ui_.find("Yes", box);
            if (yes && !random_.one_in(4))
                ui_.click(yes);
            else
                ui_.press(random_.one_in(2) ? VK_RETURN : VK_ESCAPE);
        }
    }

    // The library that a developer checks entries out into, which the test makes at the start.
    static std::string working_library() { return scratch_path("working.kvl"); }

    static bool same_path(std::string_view one, std::string_view other)
    {
        return ascii_lower(full_path(one)) == ascii_lower(full_path(other));
    }

    // A global structure opened from the frame, and its definition dialog cancelled, and then mostly its Select
    // Structure dialog, which closes the sheet.
    void open_structure_then_cancel(SysPainterContext& context)
    {
        ui_.start([&] { sys_open_painter_command(context, sys_painter_structure, nullptr); });
        const HWND select = ui_.find("Select Structure");
        if (!select)
            return;
        SetDlgItemText(select, pl_control::name_edit, "s_point");
        ui_.press(VK_RETURN);
        if (!ui_.find("Modify Structure"))
            return;
        ui_.press(VK_ESCAPE);
        if (GetActiveWindow() == select && !random_.one_in(4))
            ui_.press(VK_ESCAPE);
    }

    // A dialog of the active painter's whose OK writes the profile: the alignment grid of the window, user object
    // and Gridform painters, the Gridform painter's New and Generation Options of a style, the library painter's
    // Include, Print Options, Optimize and the user id that Check Out asks for. What it shows is then worked at
    // random.
    void settings_dialog(SysPainterContext& context)
    {
        if (more_settings && random_.one_in(3)) {
            const int which = random_.below(4);
            if (which == 3)
                return ui_.start([&] { sys_customize_painter_bar(context); });
            return which == 0 ? generation_options(context)
                : which == 1  ? database_profile(context)
                              : create_executable(context);
        }
        static constexpr int gridform_commands[] = {dav_cmd_grid_ruler, dav_cmd_new};
        static constexpr int library_commands[] = {pl_cmd_include, pl_cmd_print, pl_cmd_optimize, pl_cmd_check_out};
        const HWND sheet = sys_active_sheet(context);
        const KvwsSheet* painted = kvws_find_sheet(sheet);
        const int command = painted && painted->sheet_window == sheet ? int{kvws_cmd_grid}
            : dav_sheet(sheet)                                        ? random_.one_of(gridform_commands)
            : pl_sheet(sheet)                                         ? random_.one_of(library_commands)
                                                                      : 0;
        if (command)
            ui_.start([sheet, command] { SendMessage(sheet, WM_COMMAND, static_cast<WPARAM>(command)); });
    }

    // Generation Options of a style, from the Gridform painter's Options menu, or from the New dialog of a
    // Gridform painter opened for a new object.
    void generation_options(SysPainterContext& context)
    {
        if (const HWND sheet = sys_active_sheet(context); dav_sheet(sheet)) {
            const int options =
                (random_.one_in(2) ? dav_cmd_gridform_options : dav_cmd_report_options) + random_.below(5);
            return ui_.start([sheet, options] { SendMessage(sheet, WM_COMMAND, static_cast<WPARAM>(options)); });
        }
        static constexpr int options_button = 121;
        ui_.start([&] { sys_open_painter_command(context, sys_painter_gridform, nullptr); });
        const HWND select = ui_.find("Select Gridform");
        if (!select || !IsWindowEnabled(GetDlgItem(select, pl_control::new_button)))
            return;
        ui_.click(GetDlgItem(select, pl_control::new_button));
        if (const HWND dialog = GetActiveWindow(); dialog && GetDlgItem(dialog, options_button))
            ui_.click(GetDlgItem(dialog, options_button));
    }

    // Database Profile Setup of a profile, or of a new one, from the database painter's Database Profiles.
    void database_profile(SysPainterContext& context)
    {
        ui_.start([&] { sys_open_painter_command(context, pdt_painter_command, nullptr); });
        const HWND sheet = sys_active_sheet(context);
        if (!pdt_workspace_of(sheet))
            return;
        if (const HWND tables = GetActiveWindow(); tables != context.frame)
            ui_.press(VK_ESCAPE);
        if (GetActiveWindow() != context.frame)
            return;
        ui_.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_setup); });
        const HWND profiles = GetActiveWindow();
        if (!profiles || !GetDlgItem(profiles, pdx_id_profiles))
            return;
        const HWND list = GetDlgItem(profiles, pdx_id_profiles);
        if (const int lines = static_cast<int>(SendMessage(list, LB_GETCOUNT)); lines > 0 && !random_.one_in(4)) {
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(random_.below(lines)));
            ui_.click(GetDlgItem(profiles, pdx_id_edit));
        } else {
            ui_.click(GetDlgItem(profiles, pdx_id_new));
        }
    }

    // Create Executable of the current application, from its painter, left to the next actions.
    void create_executable(SysPainterContext& context)
    {
        if (PaSheetData* data = application_painter(context); data && data->application)
            ui_.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_create_executable); });
    }

    void close_debugger(SysPainterContext& context)
    {
        if (const HWND debugger = debugger_sheet(context))
            kv::test::close_debugger(ui_, context, debugger);
    }

    // Input of more than one press, whose later presses may fall on what the first one opened.
    void double_click(HWND window, POINT point)
    {
        compound = true;
        ui_.double_click(window, point);
    }
    template <typename... More>
    void drag(HWND window, POINT from, POINT to, More... more)
    {
        compound = true;
        ui_.drag(window, from, to, more...);
    }

public:
    // Whether the last action gave more than one press.
    bool compound = false;
    // Stops the database server and starts it again, where there is one of the test's own.
    std::function<void()> restart_server;
    // Told of the database painter whose Alter Table an errand opens, and again once it closed.
    std::function<void(HWND painter, bool closed)> altering;
    // Told of input that an errand gave the active dialog before the presses that may close it.
    std::function<void()> dialog_input;
    // Whether errands open the settings dialogs; not in the runs of a seed that showed a fault before they did,
    // which must take the actions that showed it.
    bool settings_dialogs = true;
    // Whether errands complete a Save As of an object that the tree opens; not in the runs of a seed that showed
    // a fault before they did.
    bool saves_completed = true;
    // Where the lines that errands type into the application's open script leave their tokens; none in the runs
    // of a seed that showed a fault before they did.
    std::string token_file;
    // Whether errands open a structure and cancel it, and close the debugger at a stop that Debug ran to; not in
    // the runs of a seed that showed a fault before they did.
    bool cancels_and_stops = true;
    // Whether errands open the settings dialogs added since; not in the runs of a seed that showed a fault before.
    bool more_settings = true;
    // Whether errands change attributes through the painters' dialogs and bars and leave them unsaved; not in the
    // runs of a seed that showed a fault before they did.
    bool attribute_changes = true;
    // Whether the errands check entries out and in.
    bool check_outs = true;

private:
    // Whether the debugger stopped at the stop that an errand ran to, for the next action to close it.
    bool close_at_the_stop_ = false;

    void keys()
    {
        const int kind = random_.below(10);
        if (kind < 4)
            ui_.type(std::string(1, random_.one_of(characters)));
        else if (kind < 8)
            ui_.press(random_.one_of(keys_), random_.one_in(4) ? random_.below(4) : no_modifiers);
        else
            ui_.press(random_.one_of(shortcuts), with_control);
    }

    // A file dialog is given a plain name, so that it never leaves the folder it shows; and only the sandbox's.
    // The environment's current folder follows the user anywhere, and this process may write anywhere.
    void in_file_dialog(HWND dialog)
    {
        static constexpr int keep_backup = 6886; // Optimize's, which the profile keeps
        static constexpr int resources = 3043;   // Create Executable's, which the profile keeps
        if (settings_dialogs && GetDlgItem(dialog, keep_backup) && random_.one_in(2)) {
            ui_.click(GetDlgItem(dialog, keep_backup));
            if (dialog_input)
                dialog_input();
        }
        // The resources file named, or none, or one that is not there.
        if (more_settings && GetDlgItem(dialog, resources) && random_.one_in(2)) {
            static constexpr std::string_view files[] = {"", "res.txt", " res.txt ", "nores.txt"};
            ui_.click(GetDlgItem(dialog, resources));
            ui_.press(VK_HOME);
            ui_.press(VK_END, with_shift);
            ui_.press(VK_DELETE);
            return ui_.type(random_.one_of(files));
        }
        const std::string folder = GetWindowText(GetDlgItem(dialog, file_dialog::folder_text));
        if (random_.one_in(2) || !same_folder(folder, scratch_path("")))
            return ui_.press(VK_ESCAPE);
        SetDlgItemText(dialog, file_dialog::name_edit, "r" + std::to_string(random_.below(40)));
        ui_.press(VK_RETURN);
    }

    void in_dialog(HWND dialog)
    {
        if (GetDlgItem(dialog, file_dialog::folder_list))
            return in_file_dialog(dialog);
        const int kind = random_.below(100);
        if (kind < 30)
            keys();
        else if (kind < 55)
            click_control_of(dialog);
        else if (kind < 75)
            ui_.click({}, random_.point_in(dialog));
        else if (kind < 82)
            double_click({}, random_.point_in(dialog));
        else if (kind < 87)
            drag({}, random_.point_in(dialog), random_.point_in(dialog));
        else if (kind < 92)
            ui_.press(VK_RETURN);
        else if (kind < 97)
            ui_.press(VK_ESCAPE);
        else
            ui_.advance(random_.below(1000));
    }

    // One of the window's controls that a click would reach, clicked somewhere inside.
    void click_control_of(HWND window)
    {
        std::vector<HWND> controls;
        for (const HWND child : child_windows(window)) {
            if (IsWindowVisible(child) && IsWindowEnabled(child))
                controls.push_back(child);
        }
        if (controls.empty())
            return;
        const HWND control = random_.one_of(controls);
        if (random_.one_in(3))
            double_click({}, random_.point_in(control));
        else
            ui_.click({}, random_.point_in(control));
    }

    // An item of the menu bar's menu at `position`, or of a submenu of it.
    void choose_from(HWND frame, int position)
    {
        const HMENU bar = GetMenu(frame);
        if (!bar || position >= GetMenuItemCount(bar))
            return;
        std::vector<std::string> labels{plain_label(GetMenuString(bar, position, MF_BYPOSITION))};
        // Help opens pages in the desktop's viewer, outside the environment.
        if (labels.front() == "Help")
            return;
        for (HMENU menu = GetSubMenu(bar, position); menu;) {
            const int count = GetMenuItemCount(menu);
            if (count <= 0)
                return;
            const int item = random_.below(count);
            if (!is_usable(menu, item))
                return;
            labels.push_back(plain_label(GetMenuString(menu, item, MF_BYPOSITION)));
            menu = GetSubMenu(menu, item);
        }
        if (labels.size() > 1)
            ui_.choose_menu(frame, labels);
    }

    static const FnToolGroup* group(SysPainterContext& context, int id)
    {
        for (const FnToolGroupRef& found : context.toolbar->groups) {
            if (found->id == id && found->window && IsWindowVisible(found->window))
                return found.get();
        }
        return nullptr;
    }

    bool click_tool(SysPainterContext& context, int group_id)
    {
        const FnToolGroup* bar = group(context, group_id);
        if (!bar)
            return false;
        std::vector<const FnToolItem*> items;
        for (const FnToolItem& item : bar->items) {
            if (item.visible && !item.is_space())
                items.push_back(&item);
        }
        if (items.empty())
            return false;
        ui_.click(bar->window, random_.one_of(items)->place.center());
        return true;
    }

    static HWND sheet_or_frame(SysPainterContext& context)
    {
        const HWND sheet = sys_active_sheet(context);
        return sheet ? sheet : context.frame;
    }

    // A tool of the painter's, and then where it goes.
    void place(SysPainterContext& context)
    {
        const auto record = sys_frame_record(context);
        if (!click_tool(context, random_.one_in(2) ? record->drawing_tools : record->painter_tools))
            return;
        const HWND sheet = sheet_or_frame(context);
        if (random_.one_in(2))
            ui_.click({}, random_.point_in(sheet));
        else
            drag({}, random_.point_in(sheet), random_.point_in(sheet));
    }

    void style(SysPainterContext& context)
    {
        const auto record = sys_frame_record(context);
        click_tool(context, random_.one_in(2) ? record->style_bar : record->color_bar);
    }

    void work_sheet(SysPainterContext& context)
    {
        const HWND sheet = sheet_or_frame(context);
        const int kind = random_.below(10);
        if (kind < 2)
            click_control_of(sheet);
        else if (kind < 5)
            ui_.click({}, random_.point_in(sheet), random_.one_in(6) ? random_.below(4) : no_modifiers);
        else if (kind < 7)
            double_click({}, random_.point_in(sheet));
        else if (kind < 9)
            drag({}, random_.point_in(sheet), random_.point_in(sheet),
                random_.one_in(4) ? random_.below(4) : no_modifiers);
        else
            ui_.wheel({}, random_.point_in(sheet), random_.below(9) - 4);
    }

    static bool same_folder(std::string_view shown, std::string_view folder)
    {
        return !shown.empty() && full_path(shown) == full_path(folder);
    }

    UiDriver& ui_;
    RandomChoices random_;
    unsigned tokens_typed_ = 0;
};

// The identifiers of a text, in lower case, as the script language compares names.
std::set<std::string> words_of(std::string_view text)
{
    std::set<std::string> words;
    std::string word;
    for (const char character : std::string(text) + ' ') {
        if (std::isalnum(static_cast<unsigned char>(character)) || character == '_') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
            continue;
        }
        if (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.front())))
            words.insert(word);
        word.clear();
    }
    return words;
}

// The functions that an object's source declares, each with its prototypes: name, arguments and what it returns,
// in lower case.
std::map<std::string, std::set<std::string>> functions_declared(std::string_view source)
{
    static const std::regex prototype(
        R"((?:(?:public|private|protected)\s+)?(?:function\s+\w+|subroutine)\s+(\w+)\s*\([^)]*\))", std::regex::icase);
    std::map<std::string, std::set<std::string>> functions;
    const std::string text(source);
    for (auto found = std::sregex_iterator(text.begin(), text.end(), prototype); found != std::sregex_iterator();
        ++found) {
        std::string declared = found->str();
        std::ranges::transform(declared, declared.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string name = (*found)[1].str();
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        functions[name].insert(declared);
    }
    return functions;
}

// The objects that the user replaced, deleted or moved on purpose. An object that uses one of them may rightly
// no longer compile (a descendant of a window saved over with another); but when an object changes where it is
// without the user having been asked about it, what uses it must still compile, or a save lost part of it. Only
// a delete takes an object from every library, with or without a question, as the options say. So with the
// functions of an object that a save took away or declared anew: the user deleted, renamed or redeclared them,
// and what calls them may rightly fail; a change that was never saved reaches no library.
class DeliberateChanges {
public:
    explicit DeliberateChanges(std::string folder)
        : folder_(std::move(folder))
        , objects_(objects_in_libraries())
    {
        note_saved_functions();
    }

    // After each action: the questions asked since the last one, then what changed in the libraries.
    void note(const std::vector<ShownBox>& boxes)
    {
        for (; boxes_seen_ < boxes.size(); ++boxes_seen_) {
            const std::string& text = boxes[boxes_seen_].text;
            if (text.find("Replace existing") != std::string::npos)
                asked_.merge(words_of(text));
        }
        std::map<std::string, Places> now = objects_in_libraries();
        if (tracing) {
            for (const auto& [name, places] : now) {
                if (const auto before = objects_.find(name); before == objects_.end() || before->second != places)
                    std::cout << "  stored " << name << "\n";
            }
        }
        for (const auto& [name, places] : objects_) {
            const auto found = now.find(name);
            if (found == now.end() || libraries_of(found->second) != libraries_of(places)
                || (found->second != places && asked_.contains(name)))
                changed_.insert(name);
        }
        objects_ = std::move(now);
        note_saved_functions();
    }

    void count_as_changed(const std::string& name) { changed_.merge(words_of(name)); }

    // The objects changed on purpose that `source` names, but `own_name`, joined by spaces.
    std::string used_by(std::string_view source, std::string_view own_name) const
    {
        std::string names;
        for (const std::string& word : words_of(source)) {
            if (changed_.contains(word) && !words_of(own_name).contains(word))
                names += (names.empty() ? "" : " ") + word;
        }
        return names;
    }

private:
    // Where an object is: its libraries, with the time and size of its entry in each.
    using Places = std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>;

    static std::set<std::string> libraries_of(const Places& places)
    {
        std::set<std::string> libraries;
        for (const auto& place : places)
            libraries.insert(place.first);
        return libraries;
    }

    std::map<std::string, Places> objects_in_libraries() const
    {
        std::map<std::string, Places> objects;
        for (const FileInfo& file : list_folder(folder_, "*.kvl")) {
            const std::string path = join_path(folder_, file.name);
            for (const PlListedEntry& entry : pl_list_library(path, {}).value_or(std::vector<PlListedEntry>{})) {
                for (const std::string& name : words_of(entry.name))
                    objects[name][path] = {entry.time_stamp, entry.size};
            }
        }
        return objects;
    }

    // An entry whose time or size changed is read again; a function that its last stored source declared, and
    // this one does not declare so, changed on purpose.
    void note_saved_functions()
    {
        for (const FileInfo& file : list_folder(folder_, "*.kvl")) {
            const std::string path = join_path(folder_, file.name);
            LibraryHandle opened;
            for (const PlListedEntry& entry : pl_list_library(path, {}).value_or(std::vector<PlListedEntry>{})) {
                const std::string source_entry = pl_source_entry_of(entry.name, entry.kind);
                SavedFunctions& saved = saved_functions_[{path, source_entry}];
                if (saved.stamp == std::pair{entry.time_stamp, entry.size})
                    continue;
                saved.stamp = {entry.time_stamp, entry.size};
                if (!opened)
                    opened = LMI_OPEN_LIBRARY(path, LibraryMode::read);
                std::string source;
                if (opened)
                    lmi_load_entry(*opened, source_entry, source);
                std::map<std::string, std::set<std::string>> now = functions_declared(source);
                for (const auto& [name, prototypes] : saved.functions) {
                    if (const auto found = now.find(name); found == now.end() || found->second != prototypes) {
                        if (tracing)
                            std::cout << "  saved " << entry.name << " without " << name << " as it was\n";
                        changed_.insert(name);
                    }
                }
                saved.functions = std::move(now);
            }
        }
    }

    struct SavedFunctions {
        std::pair<std::uint32_t, std::uint32_t> stamp;
        std::map<std::string, std::set<std::string>> functions;
    };

    std::string folder_;
    std::map<std::string, Places> objects_;
    std::map<std::pair<std::string, std::string>, SavedFunctions> saved_functions_;
    std::size_t boxes_seen_ = 0;
    std::set<std::string> asked_;
    std::set<std::string> changed_;
};

class EnvironmentWithTheSample : public testing::Test {
protected:
    // On PostgreSQL, a server of the test's own, which the test may stop and start again.
    virtual bool on_postgres() const
    {
        const char* dbms = std::getenv("MONKEY_DBMS");
        return dbms && std::string_view(dbms) == "postgresql";
    }

    void SetUp() override
    {
        outer_home = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
        outer_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        if (on_postgres())
            server = std::make_unique<TestServer>();
        database = server ? std::make_unique<TestDatabase>(Dbms::PostgreSQL, server->folder())
                          : std::make_unique<TestDatabase>();
        database->run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
        write_file(scratch_path("orders.ini"), "[database]\nConnectString=" + database->connect_string() + "\n");
        std::string error;
        const auto files = read_source_folder(source_path("samples/orders"), error);
        ASSERT_TRUE(files) << error;
        ProjectBuilder builder(library, database->connect_string());
        ASSERT_TRUE(builder.build_library(*files)) << builder.errors().front();
        keep_the_desktop_viewer_out();
        setenv("HOME", native_path(scratch_path("")).c_str(), 1);
        write_file(
            environment_profile_path(), "[Database]\nDBMS=ODBC\nDbParm=" + database->dbparm() + "\nVendors=ODBC\n");
        register_painters();
        open();
        changes = DeliberateChanges(scratch_path(""));
        oracles.ask_database = [this](const DbiSession& like, std::string_view select) {
            // A connection of the test's own to each database, made again after the server restarted.
            const std::string key = like.dbms + "|" + like.servername + "|" + like.dbparm;
            for (int attempt = 0;; ++attempt) {
                DbiSessionPtr& session = catalog_sessions[key];
                try {
                    if (!session)
                        session = DBI_LOGIN(like.dbms, like.servername, like.logid, like.logpass, like.dbparm);
                    if (session->sqlcode == DBI_SQLCODE_ERROR)
                        throw std::runtime_error(session->errtext);
                    return rows_of(*session, select);
                } catch (const std::exception&) {
                    session.reset();
                    if (attempt > 0)
                        throw;
                }
            }
        };
    }

    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
        if (outer_home)
            setenv("HOME", outer_home->c_str(), 1);
        else
            unsetenv("HOME");
        setenv("PATH", outer_path.c_str(), 1);
    }

    // The home folder and the search path as the test found them, which it points into its sandbox.
    std::optional<std::string> outer_home;
    std::string outer_path;

    void open()
    {
        context = sys_open_environment({library, "orders"});
        ASSERT_TRUE(context);
        ui.set_message_filter([this](MSG& message) {
            keep_library_places_in_sandbox();
            ui.settle();
            return context && sys_translate_message(*context, message);
        });
        ui.settle();
    }

    // Exit ends the environment; a user starts it again.
    void reopen_if_closed()
    {
        if (IsWindow(context->frame))
            return;
        sys_close_environment(*context);
        context.reset();
        open();
    }

    // There is no task bar here to bring a minimized frame back, the environment's or a run's, so do what a user
    // would when nothing else is left to work. A window that waits for a box, as the frame does for a box of the
    // run's, hands the keys back to the box, as the desktop hands them on.
    void restore_a_minimized_window()
    {
        const HWND active = GetActiveWindow();
        if (active && !IsIconic(context->frame))
            return;
        for (const HWND window : child_windows({})) {
            if (IsWindowVisible(window) && IsIconic(window)) {
                // The window's activation may run a script that stops in the debugger, which waits for the user.
                ui.start([window] { ShowWindow(window, SW_RESTORE); });
                if (!IsWindowEnabled(window) && active && IsWindow(active) && IsWindowVisible(active)
                    && IsWindowEnabled(active))
                    ui.switch_to(active);
                return;
            }
        }
    }

    // A run found going is ended as its user ends it, a step at a time: its active window closed from its caption,
    // or from the desktop's task list where it takes no input, as a hidden or disabled one is with nothing of the
    // run active; a minimized window restored first, a box or dialog of the run cancelled; a run that the
    // debugger holds at a stop, which no window of its own can end, by closing the debugger.
    void take_a_step_to_end_the_run()
    {
        const HWND active = GetActiveWindow();
        if (active && active != context->frame && !GetParent(active))
            return IsWindowEnabled(active) ? ui.close(active) : end_task(ui, active);
        if (active && active != context->frame)
            return ui.press(VK_ESCAPE);
        if (const HWND debugger = debugger_sheet(*context);
            active == context->frame && debugger && ps_sheet(debugger)->debug->stopped)
            return close_debugger(ui, *context, debugger);
        if (end_unreachable_run(ui, *context->run))
            return;
        if ((!active || IsIconic(context->frame))
            && std::ranges::any_of(child_windows({}), [](HWND window) { return IsIconic(window); }))
            return restore_a_minimized_window();
        for (const HWND window : child_windows({})) {
            if (FN_RTHANDLE(*context->run, window) && IsWindowVisible(window))
                return ui.close(window);
        }
        ui.press(VK_ESCAPE);
    }

    // Whether the run, if one was going, has been ended so.
    bool end_the_run()
    {
        for (int tries = 0; context->run && tries < 40; ++tries) {
            end_a_menu_or_drag(ui);
            take_a_step_to_end_the_run();
        }
        return !context->run;
    }

    // The library painter offers the machine's folders as places to list: the file system's root, the home
    // folder and what is mounted. The home folder is the sandbox, and the other places are taken from each
    // library sheet before any input reaches it, so that random input never lists, opens or deletes anything
    // outside the sandbox, and a seed meets the same places on every machine. Input that a loop of the
    // environment's own takes, such as a debugger's stop, is not seen first: a sheet that it took outside is
    // closed, as a user would close it, before anything else is done there.
    void keep_library_places_in_sandbox()
    {
        if (!context)
            return;
        const std::string sandbox = full_path(scratch_path(""));
        for (const HWND window : child_windows(context->mdi_client)) {
            PlSheet* sheet = pl_sheet(window);
            if (!sheet || sheet->places.size() == 1)
                continue;
            if (!sheet->root || !full_path(sheet->root->path).starts_with(sandbox)) {
                PostMessage(window, WM_CLOSE);
                continue;
            }
            std::erase_if(sheet->places, [&](const std::string& place) { return full_path(place) != sandbox; });
            sheet->current_place = 0;
            InvalidateRect(window, nullptr, true);
        }
    }

    // Help pages open in a program of the desktop's; here one that only says it was asked.
    static void keep_the_desktop_viewer_out()
    {
        const std::string bin = scratch_path("bin");
        write_file(bin + "/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/opened\"\n");
        chmod(native_path(bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (native_path(bin) + ":" + std::getenv("PATH")).c_str(), 1);
    }

    // Dialogs are cancelled and sheets closed without saving, as far as they let themselves.
    void close_everything()
    {
        for (int tries = 0; tries < 400; ++tries) {
            const HWND active = GetActiveWindow();
            if (a_menu_or_drag_holds_the_input()) {
                ui.press(VK_ESCAPE);
            } else if (context->run && (!active || active == context->frame || !GetParent(active))) {
                take_a_step_to_end_the_run(); // a run ends with its windows
            } else if (active && active != context->frame) {
                // A box's No; a control of a dialog that shows "No", as a column's null option, is no answer.
                const HWND no = ui.find("No", active);
                if (no && ascii_lower(GetClassName(no)) == "button")
                    ui.click(no);
                else
                    ui.press(VK_ESCAPE);
            } else if (sys_active_sheet(*context)) {
                ui.press(VK_F4, with_control);
            } else {
                return;
            }
            reopen_if_closed();
        }
        // Sheets that hold the user's unfinished work may stay; a run may not, or the environment would be closed
        // under it.
        EXPECT_FALSE(context->run) << "closing everything left a run going";
    }

    void trace_action(unsigned number)
    {
        for (; boxes_traced < ui.boxes().size(); ++boxes_traced)
            std::cout << "  box " << ui.boxes()[boxes_traced].caption << ": " << ui.boxes()[boxes_traced].text << "\n";
        const HWND active = GetActiveWindow();
        std::cout << "#" << number << " " << (active ? GetWindowText(active) + " (" + GetClassName(active) + ")" : "-")
                  << (context->run ? ", in a run" : "") << "\n  sheets:";
        for (const HWND sheet : sys_all_sheets(*context))
            std::cout << " [" << GetWindowText(sheet) << "]";
        std::cout << "\n";
    }

    // Every entry compiles from its source, as the library painter's Regenerate compiles it, with the sample's
    // library behind its own, and the current application's, whose global variables every script sees.
    void expect_entries_compile(const std::string& path)
    {
        SCOPED_TRACE(path);
        std::vector<std::string> libraries = {path};
        if (path != full_path(library))
            libraries.push_back(full_path(library));
        if (context->application && !context->application->library.empty()
            && std::ranges::find(libraries, full_path(context->application->library)) == libraries.end())
            libraries.push_back(full_path(context->application->library));
        OB_SET_LIBLIST(*context->ob_context, libraries);
        const std::optional<std::vector<PlListedEntry>> entries = pl_list_library(path, {});
        ASSERT_TRUE(entries);
        const ObModeScope mode(*context->ob_context, ObContextMode::Compile);
        for (const PlListedEntry& entry : *entries) {
            const std::string compiled = pl_compiled_entry(entry.name, entry.kind);
            if (entry.kind != PlTreeKind::query && entry.kind != PlTreeKind::other_entry)
                oracles.holds(Oracles::entries_compile, true);
            if (entry.kind == PlTreeKind::gridform)
                EXPECT_TRUE(PL_DLGREGENGF(*context, path, compiled))
                    << "oracle \"" << Oracles::entries_compile << "\": " << compiled;
            else if (entry.kind != PlTreeKind::query && entry.kind != PlTreeKind::other_entry
                && !OB_COMPILE_LIB_ENTRY(*context->ob_context, path, compiled))
                expect_deliberately_broken(path, entry, compiled + ": " + first_error());
            CM_FREE_ERROR_LIST(*context->compiler);
        }
    }

    // An entry that does not compile, kept until every library has been tried.
    struct Broken {
        std::string name;
        std::string source;
        std::string error;
    };

    void expect_deliberately_broken(const std::string& path, const PlListedEntry& entry, const std::string& error)
    {
        std::string source;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(path, LibraryMode::read))
            lmi_load_entry(*opened, pl_source_entry_of(entry.name, entry.kind), source);
        broken.push_back({entry.name, std::move(source), error});
    }

    // An entry may fail that uses an object the user changed on purpose, or one that fails for that reason.
    void expect_broken_entries_explained()
    {
        for (const Broken& entry : unexplained(std::move(broken), changes))
            ADD_FAILURE() << "oracle \"" << Oracles::entries_compile << "\": " << entry.error;
    }

    // The entries of `failing` that the actions did not leave failing on purpose. Those that did are told and
    // taken off: one that uses an object the user changed on purpose, which then counts as changed in `deliberate`
    // for those that use it, and one whose own controls have the names of an ancestor's.
    std::vector<Broken> unexplained(std::vector<Broken> failing, DeliberateChanges& deliberate) const
    {
        for (bool explained_more = true; explained_more;) {
            explained_more = false;
            for (auto entry = failing.begin(); entry != failing.end();) {
                const std::string causes = deliberate.used_by(entry->source, entry->name);
                if (causes.empty()) {
                    ++entry;
                    continue;
                }
                std::cout << entry->error << "\n  (it uses " << causes << ", changed on purpose)\n";
                deliberate.count_as_changed(entry->name);
                entry = failing.erase(entry);
                explained_more = true;
            }
        }
        for (auto entry = failing.begin(); entry != failing.end();) {
            const std::string clashes = controls_named_as_inherited(entry->source, entry->name);
            if (clashes.empty()) {
                ++entry;
                continue;
            }
            std::cout << entry->error << "\n  (its own " << clashes
                      << " have the names of controls that an ancestor declares since it was saved)\n";
            entry = failing.erase(entry);
        }
        return failing;
    }

    // A control placed on an ancestor is named apart from the ancestor's own controls only, so a descendant's
    // control may have its name already; the descendant then fails until the names are reset. The own controls
    // of `source` that one of its ancestors also declares, joined by spaces.
    std::string controls_named_as_inherited(const std::string& source, const std::string& own_name) const
    {
        const std::set<std::string> own = controls_declared(source, own_name);
        std::set<std::string> clashing;
        std::string ancestor = ancestor_of(source, own_name);
        for (std::set<std::string> seen; !ancestor.empty() && seen.insert(ancestor).second;) {
            const std::string inherited_source = stored_source(ancestor);
            for (const std::string& control : controls_declared(inherited_source, ancestor)) {
                if (own.contains(control))
                    clashing.insert(control);
            }
            ancestor = ancestor_of(inherited_source, ancestor);
        }
        std::string names;
        for (const std::string& control : clashing)
            names += (names.empty() ? "" : " ") + control;
        return names;
    }

    static std::set<std::string> controls_declared(const std::string& source, const std::string& object)
    {
        const std::regex control(
            R"((?:^|\n)type\s+(\w+)\s+from\s+\w+\s+within\s+)" + object + R"(\b)", std::regex::icase);
        std::set<std::string> names;
        for (auto found = std::sregex_iterator(source.begin(), source.end(), control); found != std::sregex_iterator();
            ++found)
            names.insert(ascii_lower((*found)[1].str()));
        return names;
    }

    static std::string ancestor_of(const std::string& source, const std::string& object)
    {
        const std::regex declared(R"((?:^|\n)global\s+type\s+)" + object + R"(\s+from\s+(\w+))", std::regex::icase);
        std::smatch found;
        return std::regex_search(source, found, declared) ? ascii_lower(found[1].str()) : std::string();
    }

    // The source of a window or user object as the first library of the sandbox that holds it stores it.
    std::string stored_source(const std::string& object) const
    {
        for (const FileInfo& file : list_folder(scratch_path(""), "*.kvl")) {
            LibraryHandle opened = LMI_OPEN_LIBRARY(join_path(scratch_path(""), file.name), LibraryMode::read);
            std::string source;
            for (const char* suffix : {".srw", ".sru"}) {
                if (opened && lmi_load_entry(*opened, object + suffix, source) == LmiResult::ok)
                    return source;
            }
        }
        return {};
    }

    std::string first_error() const
    {
        const std::vector<CmErrorEntry>& errors = CM_GET_ERROR_LIST(*context->compiler);
        return errors.empty() ? std::string() : errors.front().text;
    }

    // The boxes and dialogs left open are answered, Yes where they ask to go on.
    void answer_what_is_open()
    {
        for (int tries = 0; tries < 50; ++tries) {
            const HWND active = GetActiveWindow();
            if (a_menu_or_drag_holds_the_input()) {
                ui.press(VK_ESCAPE);
                continue;
            }
            if (!active || active == context->frame)
                return;
            if (const HWND yes = ui.find("Yes", active))
                ui.click(yes);
            else if (const HWND ok = ui.find("OK", active))
                ui.click(ok);
            else
                ui.press(VK_ESCAPE);
        }
    }

    // The current application copied by its painter's Save As into its own library, as a user starts a new version
    // of it: the copy, compiled while the application is current, is current then, and what runs is the copy.
    void copy_the_application()
    {
        PaSheetData* data = application_painter();
        if (!data || !data->application || GetActiveWindow() != context->frame)
            return;
        ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_save_as); });
        const HWND save = ui.find("Save Application");
        if (!save)
            return answer_what_is_open();
        SetDlgItemText(save, pl_control::name_edit, "zcopy");
        ui.click(GetDlgItem(save, IDOK));
        answer_what_is_open();
        std::cout << "after the actions the application is copied, and " << context->application->name
                  << " is current\n";
    }

    // The lines of the error list that is open under `caption`, added to `lines`.
    void list_lines_of(std::string_view caption, std::vector<std::string>& lines) const
    {
        const HWND listed = ui.find(caption);
        if (!listed)
            return;
        for (const HWND child : child_windows(listed)) {
            if (ascii_lower(GetClassName(child)) != "listbox")
                continue;
            for (int line = 0; line < SendMessage(child, LB_GETCOUNT); ++line) {
                std::string text(static_cast<std::size_t>(SendMessage(child, LB_GETTEXTLEN, line)), '\0');
                SendMessage(child, LB_GETTEXT, line, to_lparam(text.data()));
                lines.push_back(text);
            }
        }
    }

    // The token line typed first into the application's open script, in place of its first line or above it,
    // and the application saved from its painter, as a user does it; whether the painter saved without a word.
    bool store_token_line(std::string_view token, bool in_place_of_the_first_line)
    {
        return store_open_lines(Oracles::token_line(oracles.token_file, token),
            in_place_of_the_first_line ? LinesGo::in_place_of_the_first : LinesGo::first);
    }

    // Lines typed into the application's open script so, or after its last line, and the application saved.
    enum class LinesGo : std::uint8_t { first, in_place_of_the_first, last };
    bool store_open_lines(std::string_view lines, LinesGo where)
    {
        PaSheetData* data = application_painter();
        if (!data || !data->application)
            return false;
        open_application_scripts(ui, *context, *data);
        const PsSheet* script = ps_sheet(sys_active_sheet(*context));
        if (!script || !script->editor)
            return false;
        choose_event(ui, *script, "open");
        if (!declare_abs(ui, context->frame))
            return false;
        SetFocus(script->editor);
        ui.press(where == LinesGo::last ? VK_END : VK_HOME, with_control);
        if (where == LinesGo::in_place_of_the_first) {
            ui.press(VK_DOWN, with_shift);
            ui.press(VK_DELETE);
        }
        ui.type(where == LinesGo::last ? "\n" + std::string(lines) : std::string(lines) + "\n");
        const std::size_t boxes_before = ui.boxes().size();
        ui.press('T', with_control);
        return sys_active_sheet(*context) == data->painter_window && ui.choose_menu(context->frame, {"File", "Save"})
            && ui.boxes().size() == boxes_before;
    }

    // File > Run of the current application once the actions are over: a run that starts has left the tokens of
    // the open event as stored, and is left for close_everything to end as a user ends it; one that does not start
    // gives what it listed, what its boxes said and the status line's reason; nothing when there is nothing to run,
    // or when painters that would not close hold the user's unfinished work, which the run would ask them about.
    std::optional<std::vector<std::string>> run_in_the_environment()
    {
        answer_what_is_open();
        if (!context->application || context->application->name.empty() || GetActiveWindow() != context->frame)
            return std::nullopt;
        const PaSheetData* painter = application_painter();
        const std::vector<HWND> sheets = sys_all_sheets(*context);
        if (std::ranges::any_of(
                sheets, [painter](HWND sheet) { return !painter || sheet != painter->painter_window; })) {
            std::cout << "File > Run is not tried after the actions: " << sheets.size() << " sheets are left open\n";
            return std::nullopt;
        }
        oracles.clear_tokens();
        if (tracing)
            trace_action(0);
        const std::size_t boxes_before = ui.boxes().size();
        if (!ui.choose_menu(context->frame, {"File", "Run"}))
            return std::nullopt;
        std::vector<std::string> errors;
        list_lines_of("Compile Errors", errors);
        list_lines_of("Link Errors", errors);
        bool refused = !errors.empty();
        for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box) {
            refused = refused || ui.boxes()[box].caption == "Run";
            errors.push_back(ui.boxes()[box].caption + ": " + ui.boxes()[box].text);
        }
        // A run that ends as it starts, as one without windows, leaves the status line as a run's end does.
        const std::string status = sys_status_text(*context);
        refused = refused || status == "An open painter kept the application from running.";
        if (context->run || !oracles.tokens_written().empty() || !refused) {
            oracles.check_tokens(*context, "File > Run after the actions");
            return std::vector<std::string>{};
        }
        answer_what_is_open();
        if (errors.empty())
            errors.push_back("the run did not start, and the status line says \"" + status + "\"");
        return errors;
    }

    // The executable that Create Executable made, run as a process in the sandbox, where the sample finds its
    // database: its open event leaves the tokens of the application's open event as stored. The sample then waits
    // for its user, so the process is ended once it has left them all, has ended, or has had ten seconds.
    void run_the_executable()
    {
        const std::set<std::string> stored = oracles.tokens_stored(*context);
        if (stored.empty())
            return;
        oracles.clear_tokens();
        const std::string output = scratch_path("made.out");
        const std::string folder = native_path(scratch_path(""));
        const std::string program = native_path(executable);
        const int said_to = ::open(native_path(output).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(said_to, 0);
        const pid_t process = fork();
        if (process == 0) {
            if (chdir(folder.c_str()) == 0 && dup2(said_to, STDOUT_FILENO) >= 0 && dup2(said_to, STDERR_FILENO) >= 0)
                execl(program.c_str(), "made.exe", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(said_to);
        ASSERT_GT(process, 0);
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 500 && !ended; ++wait) {
            const std::set<std::string> written = oracles.tokens_written();
            if (std::ranges::includes(written, stored))
                break;
            ended = waitpid(process, &status, WNOHANG) == process;
            if (!ended)
                usleep(20'000);
        }
        if (!ended) {
            kill(process, SIGKILL);
            waitpid(process, &status, 0);
        }
        const std::string said = file_exists(output) ? read_file(output) : std::string();
        oracles.check_tokens(
            *context, "the executable" + (said.empty() ? std::string() : ", which said\n" + said + "\n,"));
    }

    // Create Executable of the current application, as its painter makes it: none when the executable was made,
    // else the errors that it lists and what its boxes said; nothing when there is no application to make it of.
    std::optional<std::vector<std::string>> make_executable()
    {
        answer_what_is_open();
        PaSheetData* data = application_painter();
        if (!data || !data->application || GetActiveWindow() != context->frame) {
            answer_what_is_open();
            return std::nullopt;
        }
        const std::string& made = executable;
        delete_file(made);
        ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_create_executable); });
        const HWND dialog = ui.find("Create Executable");
        if (!dialog) {
            answer_what_is_open();
            return std::nullopt;
        }
        SetDlgItemText(dialog, 1152, made);
        const std::size_t boxes_before = ui.boxes().size();
        ui.click(GetDlgItem(dialog, IDOK));
        std::vector<std::string> errors;
        for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box)
            errors.push_back(ui.boxes()[box].caption + ": " + ui.boxes()[box].text);
        // A link that fails lists its errors; one that took in an entry compiled before what it uses changed lists
        // that entry's compile errors.
        list_lines_of("Link Errors", errors);
        list_lines_of("Compile Errors", errors);
        answer_what_is_open();
        if (file_exists(made))
            return std::vector<std::string>{};
        if (errors.empty())
            errors.push_back("no executable was made, and nothing said why");
        return errors;
    }

    // The link errors of Gridform controls that name a Gridform no library of the application's holds, as a user
    // may name one in the control's Select Gridform, which takes any name: each as the link gives it, read from
    // the stored sources.
    std::set<std::string> gridforms_named_but_missing() const
    {
        static const std::regex data_object(R"x(DataObject="([^"]+)")x", std::regex::icase);
        std::set<std::string> held;
        std::vector<std::pair<std::string, std::string>> named; // the control's object, and the Gridform
        for (const std::string& path : OB_GET_LIBLIST(*context->ob_context)) {
            const LibraryHandle opened = LMI_OPEN_LIBRARY(path, LibraryMode::read);
            for (const PlListedEntry& entry : pl_list_library(path, {}).value_or(std::vector<PlListedEntry>{})) {
                if (entry.kind == PlTreeKind::gridform)
                    held.insert(ascii_lower(entry.name));
                if (!opened || (entry.kind != PlTreeKind::window && entry.kind != PlTreeKind::user_object))
                    continue;
                std::string source;
                lmi_load_entry(*opened, pl_source_entry_of(entry.name, entry.kind), source);
                for (auto found = std::sregex_iterator(source.begin(), source.end(), data_object);
                    found != std::sregex_iterator(); ++found)
                    named.emplace_back(entry.name, (*found)[1].str());
            }
        }
        std::set<std::string> lines;
        for (const auto& [object, gridform] : named) {
            if (!held.contains(ascii_lower(gridform)))
                lines.insert("Unresolved Gridform '" + gridform + "' referenced from object '" + object + "'");
        }
        return lines;
    }

    // The boxes that Create Executable meets from painters left open on the user's unfinished work, which their
    // close sends back and so cannot close: a Select painter of a Gridform's data source whose SQL uses an argument
    // that its retrieval arguments do not define returns nothing, and one whose SQL leaves a defined argument
    // unused asks whether to go on; each tells so again when it is asked to run.
    std::set<std::string> boxes_of_unfinished_work()
    {
        static const std::regex quoted(R"('[^']*'|"[^"]*")");
        static const std::regex argument(R"((?:^|[^:\w]):([A-Za-z_]\w*))");
        std::set<std::string> boxes;
        for (const HWND sheet : sys_all_sheets(*context)) {
            PdvPainterRecord* painter = pdv_record_of(sheet);
            if (!painter || painter->mode != PdvCallerMode::Select || !painter->caller
                || (painter->caller_kind != 0 && painter->caller_kind != 1027))
                continue;
            const std::string typed = painter->syntax_mode ? pdv_editor_text(*painter)
                : painter->statement                       ? pdv_generate_sql(*painter)
                                                           : std::string();
            const std::string sql = std::regex_replace(typed, quoted, "''");
            std::set<std::string> used;
            for (auto found = std::sregex_iterator(sql.begin(), sql.end(), argument); found != std::sregex_iterator();
                ++found)
                used.insert(ascii_lower((*found)[1].str()));
            std::set<std::string> defined;
            const std::string caption = pdv_caption(*painter) + ": ";
            for (const DbiArgument& defined_argument : painter->arguments.value_or(DbiArgumentList{})) {
                defined.insert(ascii_lower(defined_argument.name));
                if (used.contains(ascii_lower(defined_argument.name)))
                    continue;
                std::cout << GetWindowText(sheet) << " is left open, its SQL not using the argument "
                          << defined_argument.name << "\n";
                boxes.insert(caption
                    + sys_format_text(
                        LoadString(pdv_module(), pdv_str_unreferenced_argument), {defined_argument.name}));
            }
            for (const std::string& name : used) {
                if (defined.contains(name))
                    continue;
                std::cout << GetWindowText(sheet) << " is left open, its SQL using :" << name
                          << ", which its retrieval arguments do not define\n";
                boxes.insert(caption + LoadString(pdv_module(), pdv_str_undefined_argument));
            }
        }
        return boxes;
    }

    // Every source entry, exported to a file and imported from it into a new library, is stored there with the
    // same bytes and comment.
    void expect_export_and_import_to_give_the_same_bytes(const std::string& path)
    {
        const std::optional<std::vector<PlListedEntry>> entries = pl_list_library(path, {});
        if (!entries)
            return;
        const std::string folder = scratch_path("round_trip");
        make_folders(folder);
        const std::string copy = join_path(folder, "copy.kvl");
        delete_file(copy);
        if (LMI_CREATE_LIBRARY(copy) != LmiResult::ok)
            return;
        std::vector<std::string> files;
        std::map<std::string, std::pair<std::string, std::string>> stored;
        LibraryHandle original = LMI_OPEN_LIBRARY(path, LibraryMode::read);
        for (const PlListedEntry& entry : *entries) {
            const std::string source = pl_source_entry_of(entry.name, entry.kind);
            auto& [body, comment] = stored[source];
            if (!original || lmi_load_entry(*original, source, body) != LmiResult::ok)
                continue;
            LMI_GET_ENTRY_COMMENTS(*original, source, comment);
            files.push_back(join_path(folder, source));
            ASSERT_TRUE(pl_export_entry(path, source, files.back())) << source;
        }
        LMI_CLOSE_LIBRARY(original);
        ui.start([&] {
            PlRun run{*context, context->frame};
            pl_import_files(run, files, copy);
        });
        answer_what_is_open();
        LibraryHandle imported = LMI_OPEN_LIBRARY(copy, LibraryMode::read);
        for (const auto& [source, original_entry] : stored) {
            std::string body, comment;
            if (imported && lmi_load_entry(*imported, source, body) == LmiResult::ok)
                LMI_GET_ENTRY_COMMENTS(*imported, source, comment);
            oracles.holds(Oracles::round_trip, std::pair{body, comment} == original_entry,
                path + " " + source + " comes back as\n" + body + "\n(comment \"" + comment + "\") from\n"
                    + original_entry.first + "\n(comment \"" + original_entry.second + "\")");
        }
    }

    // Every so many actions the libraries of the current application's list are checked from outside: copied
    // between actions, and the copies compiled, exported and imported by library_check, a process of its own.
    // What it compiles and writes so reaches neither the environment's compile context nor its libraries, whose
    // sheets, status line and change count see nothing of it. On 5,000 actions the checks cost about a tenth more
    // than the actions alone.
    static constexpr unsigned actions_between_library_checks = 1250;
    static constexpr std::string_view checked_from_outside = "copies checked from outside between actions";

    // A library as SQLite's backup copies it: whole and as last committed, though the environment holds it open.
    static bool copy_library(const std::string& from, const std::string& to)
    {
        sqlite3* source = nullptr;
        sqlite3* copy = nullptr;
        bool copied = false;
        if (sqlite3_open_v2(native_path(from).c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_open_v2(native_path(to).c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                == SQLITE_OK) {
            sqlite3_busy_timeout(source, 5000);
            if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
                copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
            }
        }
        sqlite3_close(source);
        sqlite3_close(copy);
        return copied;
    }

    static std::string shell_word(std::string_view text)
    {
        std::string word = "'";
        for (const char c : text)
            word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return word + "'";
    }

    // The libraries of the list that exist, each with its copy, in the list's order.
    std::vector<std::pair<std::string, std::string>> copy_the_library_list(const std::string& folder)
    {
        std::vector<std::pair<std::string, std::string>> copies;
        for (const std::string& listed : OB_GET_LIBLIST(*context->ob_context)) {
            const std::string path = full_path(listed);
            if (!file_exists(path))
                continue;
            const std::string copy =
                join_path(join_path(folder, std::to_string(copies.size())), std::string(path_file_name(path)));
            make_folders(join_path(folder, std::to_string(copies.size())));
            if (!copy_library(path, copy)) {
                oracles.holds(Oracles::entries_compile, false, path + " cannot be copied between actions");
                return {};
            }
            copies.emplace_back(path, copy);
        }
        return copies;
    }

    // The failures that library_check lists, one a line: check, library (its place on the list), source entry,
    // line, message.
    struct OutsideFailure {
        std::string check;
        std::size_t library = 0;
        std::string source_entry;
        std::string line;
        std::string message;
    };

    static std::optional<OutsideFailure> outside_failure(std::string_view line)
    {
        const std::vector<std::string_view> fields = split(line, '\t');
        if (fields.size() != 5 || fields[1].empty() || !std::ranges::all_of(fields[1], ::isdigit))
            return std::nullopt;
        return OutsideFailure{std::string(fields[0]), std::stoul(std::string(fields[1])), std::string(fields[2]),
            std::string(fields[3]), std::string(fields[4])};
    }

    void check_libraries_from_outside(unsigned action)
    {
        // Out of sight of the dialogs and the library painter, which list no name with a leading dot.
        const std::string folder = scratch_path(".library_check");
        const std::vector<std::pair<std::string, std::string>> copies = copy_the_library_list(folder);
        if (copies.empty())
            return;
        const std::string application =
            context->application && !context->application->name.empty() ? context->application->name : "-";
        std::string command = "KORVANE_CONNECT=" + shell_word(database->connect_string()) + " "
            + shell_word(native_path(build_path("bin/library_check"))) + " " + shell_word(native_path(folder)) + " "
            + shell_word(application);
        for (const auto& [path, copy] : copies)
            command += " " + shell_word(native_path(copy));
        const CommandResult result = run_command(command + " 2>&1");
        unsigned compiles = 0;
        unsigned round_trips = 0;
        const std::size_t counted = result.output.rfind("checked ");
        if (result.status != 0 || counted == std::string::npos
            || std::sscanf(
                   result.output.c_str() + counted, "checked %u compiles, %u round trips", &compiles, &round_trips)
                != 2) {
            oracles.holds(Oracles::entries_compile, false,
                fmt::format("library_check did not check the copies after action {}:\n{}", action, result.output));
            return;
        }
        std::vector<Broken> failing;
        std::vector<std::string> round_trips_failed;
        for (const std::string_view line : split(result.output, '\n')) {
            const std::optional<OutsideFailure> failure = outside_failure(line);
            if (!failure || failure->library >= copies.size())
                continue;
            const auto& [path, copy] = copies[failure->library];
            const std::string where = fmt::format(
                "{} in {}, line {}, on its copy after action {}", failure->source_entry, path, failure->line, action);
            if (failure->check == "round trip") {
                round_trips_failed.push_back(where + ": " + failure->message);
                continue;
            }
            std::string source;
            if (LibraryHandle opened = LMI_OPEN_LIBRARY(copy, LibraryMode::read))
                lmi_load_entry(*opened, failure->source_entry, source);
            failing.push_back({failure->source_entry.substr(0, failure->source_entry.rfind('.')), std::move(source),
                where + ": " + failure->message});
        }
        // What the actions left failing on purpose is judged as at the end, without counting as changed what
        // fails only now.
        DeliberateChanges deliberate = changes;
        const std::vector<Broken> unexplained_now = unexplained(std::move(failing), deliberate);
        for (unsigned held = unexplained_now.size(); held < compiles; ++held)
            oracles.holds_on(Oracles::entries_compile, checked_from_outside, true);
        for (const Broken& entry : unexplained_now)
            oracles.holds_on(Oracles::entries_compile, checked_from_outside, false, entry.error);
        for (unsigned held = round_trips_failed.size(); held < round_trips; ++held)
            oracles.holds_on(Oracles::round_trip, checked_from_outside, true);
        for (const std::string& failed : round_trips_failed)
            oracles.holds_on(Oracles::round_trip, checked_from_outside, false, failed);
    }

    // In the library painter, an entry of the sample's library clicked and checked out into `destination` from
    // the Source menu, by `user` when Check Out asks who the user is.
    void check_out_in_the_library_painter(std::string_view entry, const std::string& destination, std::string_view user)
    {
        ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
        PlSheet* listing = pl_sheet(sys_active_sheet(*context));
        ASSERT_TRUE(listing);
        ASSERT_TRUE(pl_show_library(*listing, library));
        const auto row =
            std::ranges::find_if(listing->rows, [entry](const PlTreeItem* item) { return item->entry.entry == entry; });
        ASSERT_NE(row, listing->rows.end());
        RECT place{};
        SendMessage(listing->tree, LB_GETITEMRECT, static_cast<WPARAM>(row - listing->rows.begin()), to_lparam(&place));
        ui.click(listing->tree, {place.left + 60, (place.top + place.bottom) / 2});
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Source", "Check Out..."}));
        if (ui.find("Set Current User ID"))
            ui.type(std::string(user) + "\n");
        const HWND dialog = ui.find("Check Out Library Entries");
        ASSERT_TRUE(dialog);
        SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
        ui.type(destination + "\n");
    }

    // The application painter on the current application, opened as its painter bar button opens it.
    PaSheetData* application_painter()
    {
        ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
        ui.settle();
        const HWND found{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, pa_painter_id))};
        return found ? sys_sheet_data<PaSheetData>(nullptr, found) : nullptr;
    }

    // The tree's first line of the kind, selected.
    static const PaListItem* select_first(PaSheetData& data, ObTypeWord kind)
    {
        for (std::size_t line = 0; line < data.list->items.size(); ++line) {
            if (data.list->items[line]->kind == kind) {
                SendMessage(data.list_window, LB_SETCURSEL, static_cast<WPARAM>(line));
                return data.list->items[line].get();
            }
        }
        return nullptr;
    }

    // The painters that use the connection, each reached as a user reaches it: the command that needs the
    // connection first, and again when that first try found the connection lost and said so. A painter that the
    // sequence has made unreachable (its object deleted, its table dropped) is passed over.
    enum class Reach : std::uint8_t {
        database_painter,
        data_manipulation,
        gridform_preview,
        gridform_data_source,
        query_painter,
        administration,
        script_sql,
        run,
        alter_table,
    };
    static constexpr int database_painter_tables = 6146; // the lists of the Select Tables dialogs
    static constexpr int sql_painter_tables = 4200;
    static constexpr Reach reaches[] = {Reach::database_painter, Reach::data_manipulation, Reach::gridform_preview,
        Reach::gridform_data_source, Reach::query_painter, Reach::administration, Reach::script_sql, Reach::run,
        Reach::alter_table};
    static std::string_view name_of(Reach reach)
    {
        static constexpr std::string_view names[] = {"database painter's tables", "data manipulation's retrieve",
            "Gridform preview's retrieve", "Gridform painter's SQL Select", "query painter",
            "database administration's execute", "SQL painter of a script", "run of the application",
            "database painter's alter table"};
        return names[static_cast<std::size_t>(reach)];
    }

    // The server stopped and started again, and then one or more of the painters, chosen at random, reached.
    void restart_server_and_reconnect()
    {
        restart_server();
        if (!profile_reaches_the_server()) {
            std::cout << "the profile's database, which the user changed, is not on the server that restarted\n";
            return;
        }
        // Only the database painter opens past a dialog or a run that holds the frame.
        if (GetActiveWindow() != context->frame || !IsWindowEnabled(context->frame) || context->run) {
            reconnect(Reach::database_painter);
            return;
        }
        for (int left = 1 + static_cast<int>(reach_random() % 2); left > 0; --left)
            reconnect(reaches[reach_random() % std::size(reaches)]);
    }

    // With a painter open that holds the connection (the database painter, a preview of data manipulation or of a
    // Gridform, an SQL painter of a Gridform, a view or a script), the server is stopped and started again between
    // actions now and then, and the next command in one of those painters, given as a user gives it, connects
    // again, or says that the connection was lost and does at the second try.
    void restart_under_an_open_painter()
    {
        if (!server || GetActiveWindow() != context->frame || !IsWindowEnabled(context->frame) || context->run)
            return;
        std::vector<HWND> holding;
        for (const HWND sheet : sys_all_sheets(*context))
            if (!connected_command_of(sheet).empty())
                holding.push_back(sheet);
        // A restart is no test of painters connected elsewhere, to a database that the user chose.
        if (holding.empty() || reach_random() % 12 != 0 || !profile_reaches_the_server())
            return;
        restart_server();
        const HWND sheet = holding[reach_random() % holding.size()];
        const std::string_view command = connected_command_of(sheet);
        end_a_menu_or_drag(ui);
        const std::vector<HWND> before = sys_all_sheets(*context);
        SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.value);
        ui.settle();
        std::string said;
        const std::optional<bool> reached = next_command_in(sheet, said);
        if (reached)
            oracles.holds_on(Oracles::reconnects, std::string(command) + " open at a restart", *reached,
                "after the server restarted under " + GetWindowText(sheet)
                    + ", it does not connect again, or shows what the database does not hold:" + said);
        else
            std::cout << GetWindowText(sheet) << " open at a restart is passed over: "
                      << passed_over.value_or(PassedOver{"it could not be reached"}).why << "\n";
        close_sheets_opened_since(before);
    }

    // The command of an open sheet that needs the connection, by the name that the reconnect oracle counts it under;
    // empty for a sheet that has none.
    static std::string_view connected_command_of(HWND sheet)
    {
        if (pdt_workspace_of(sheet))
            return "database painter's tables";
        if (const PdvPainterRecord* painter = pdv_record_of(sheet); painter && !painter->syntax_mode)
            return "SQL painter's tables";
        if (const PgftSheet* preview = pgft_sheet(sheet);
            preview && preview->gridform && !preview->no_data_source && !preview->retrieving)
            return "preview's retrieve";
        return {};
    }

    // Whether the next command of the open sheet reached the database, at the latest at its second try; none when
    // the sheet does not take it now.
    std::optional<bool> next_command_in(HWND sheet, std::string& said)
    {
        passed_over.reset();
        if (pdt_workspace_of(sheet) || pdv_record_of(sheet)) {
            const bool tables = pdt_workspace_of(sheet) != nullptr;
            const int command = tables ? int{pdt_command_tables} : int{pdv_cmd_tables};
            if (!command_enabled(command))
                return pass_over("its Tables is greyed", true);
            return at_the_second_try(said, [&] {
                if (!IsWindow(sheet))
                    return false;
                ui.start([sheet, command] { SendMessage(sheet, WM_COMMAND, command); });
                const int listed = tables_listed(tables ? database_painter_tables : sql_painter_tables);
                if (listed <= 0)
                    said += listed < 0 ? "\n  (Select Tables did not open)" : "\n  (Select Tables listed no table)";
                return listed > 0 || (listed == 0 && tables && every_table_on(sheet));
            });
        }
        const PgftSheet* preview = pgft_sheet(sheet);
        if (!preview || !preview->gridform)
            return pass_over("it is no longer a preview", false);
        const HWND gridform = preview->gridform;
        std::string select;
        SendMessage(gridform, GFM_GET_SQL_SELECT, 0, to_lparam(&select));
        if (select.empty() || select.find(':') != std::string::npos)
            return pass_over("its select takes retrieval arguments, or it has none", true);
        if (!command_enabled(pgft_cmd_retrieve))
            return pass_over("its Retrieve is greyed", true);
        return at_the_second_try(said, [&] { return retrieves_as_the_database_answers(gridform, select, said); });
    }

    // The preview's Retrieve, chosen as a user chooses it; true when the Gridform then holds what the database
    // answers.
    bool retrieves_as_the_database_answers(HWND gridform, std::string_view select, std::string& said)
    {
        const std::size_t boxes_before = ui.boxes().size();
        ui.choose_menu(context->frame, {"Rows", "Retrieve"});
        answer_what_is_open();
        return shows_what_the_database_answers(gridform, select, boxes_before, said);
    }

    // Whether the Gridform, after a retrieve that began once the `boxes_before`th box had been shown, holds what its
    // select gives from outside, read once the retrieve is over (which may have saved the user's changes first): as
    // many rows, those that the preview's filter leaves out counted too; or, when the database refuses the select,
    // as it does when the user's Alter Table deleted a column that it names, no rows and a box that reports the
    // database's error.
    bool shows_what_the_database_answers(
        HWND gridform, std::string_view select, std::size_t boxes_before, std::string& said)
    {
        if (!IsWindow(gridform))
            return false;
        const long shown = static_cast<long>(SendMessage(gridform, GFM_ROW_COUNT))
            + static_cast<long>(SendMessage(gridform, GFM_FILTERED_COUNT));
        const std::optional<OutsideAnswer> stored = gridform_select_from_outside(select);
        if (!stored) {
            said += "\n  (the test's own connection cannot give its select: " + std::string(select) + ")";
            return false;
        }
        if (stored->rows)
            return shown == static_cast<long>(*stored->rows);
        const bool reported = std::any_of(ui.boxes().begin() + static_cast<std::ptrdiff_t>(boxes_before),
            ui.boxes().end(), [&](const ShownBox& box) { return reports_the_error(box.text, stored->error); });
        if (!reported || shown != 0)
            said += fmt::format("\n  (from outside its select fails: {}; the preview shows {} rows{})", stored->error,
                shown, reported ? "" : " and no box with that error");
        return reported && shown == 0;
    }

    // What a select gives from outside: its rows, or else the error that the database refuses it with.
    struct OutsideAnswer {
        std::optional<std::size_t> rows;
        std::string error;
    };

    // The Gridform's select run on a connection of the test's own; none when that connection cannot be made or is
    // lost. A select painted graphically is handed out in its structured form while the Gridform has no session
    // bound, as after a connection changed under it; it is turned into the DBMS's SQL through the test's own
    // session, as the Gridform turns it at its retrieve.
    std::optional<OutsideAnswer> gridform_select_from_outside(std::string_view select)
    {
        DbiSessionPtr own;
        std::string sql(select);
        try {
            own = database->connect();
            if (ascii_istarts_with(select, "KVSELECT")) {
                sql = DBI_KVTOSQL(select, *own);
                if (sql.empty() || ascii_istarts_with(sql, "KVSELECT"))
                    return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
        try {
            return OutsideAnswer{.rows = rows_of(*own, sql).size()};
        } catch (const std::exception&) {
            if (own->sqlcode != DBI_SQLCODE_ERROR || sqlstate_of(own->errtext).starts_with("08"))
                return std::nullopt;
            return OutsideAnswer{.error = own->errtext};
        }
    }

    // The SQLSTATE that leads the text of a database error ("SQLSTATE = 42703\r\nERROR: ..."); empty when it has
    // none.
    static std::string_view sqlstate_of(std::string_view error)
    {
        static constexpr std::string_view prefix = "SQLSTATE = ";
        const std::size_t at = error.find(prefix);
        if (at == std::string_view::npos)
            return {};
        const std::string_view rest = error.substr(at + prefix.size());
        return rest.substr(0, std::min(rest.find_first_of("\r\n"), rest.size()));
    }

    // Whether a box's text reports the database's error: its SQLSTATE and the first line of its message. What the
    // driver adds after that line, as where in the statement the error lies, depends on the statement's text,
    // which the Gridform may give otherwise than it hands it out.
    static bool reports_the_error(std::string_view text, std::string_view error)
    {
        const std::string_view state = sqlstate_of(error);
        if (state.empty())
            return text.find(error) != std::string_view::npos;
        const std::size_t message_at = error.find_first_not_of("\r\n", error.find(state) + state.size());
        std::string_view message = message_at == std::string_view::npos ? "" : error.substr(message_at);
        message = message.substr(0, std::min(message.find_first_of(";\r\n"), message.size()));
        return sqlstate_of(text) == state && text.find(message) != std::string_view::npos;
    }

    // Whether the database painter's sheet has every table that the database holds open on it, so that its Select
    // Tables, which offers only the others, rightly lists none.
    bool every_table_on(HWND sheet)
    {
        const PdtWorkspace* workspace = pdt_workspace_of(sheet);
        if (!workspace || !workspace->sheet)
            return false;
        std::vector<std::string> stored;
        try {
            stored = rows_of(*database->connect(),
                on_postgres() ? "select table_name from information_schema.tables where table_schema = 'public'"
                              : "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'");
        } catch (const std::exception&) {
            return false;
        }
        // The tables of the painters' own catalog are offered only with the system tables.
        static constexpr std::string_view catalog[] = {
            odb_table_catalog, odb_column_catalog, odb_format_catalog, odb_rule_catalog, odb_style_catalog};
        std::erase_if(stored,
            [](const std::string& name) { return std::ranges::find(catalog, ascii_lower(name)) != std::end(catalog); });
        return !stored.empty() && std::ranges::all_of(stored, [&](const std::string& name) {
            return std::ranges::any_of(workspace->sheet->tables,
                [&](const auto& table) { return ascii_lower(table->name) == ascii_lower(name); });
        });
    }

    // Whether the frame's menu, as the active sheet sets it up, has the command enabled.
    bool command_enabled(int command)
    {
        const HMENU bar = GetMenu(context->frame);
        SendMessage(context->frame, WM_INITMENU, static_cast<WPARAM>(bar.value));
        const int state = GetMenuState(bar, command, MF_BYCOMMAND);
        return state >= 0 && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }

    // The server stopped and started again, and a customer added from outside, which a painter that shows rows from
    // before the restart does not show.
    void restart_server()
    {
        server->restart();
        try {
            ++restarts;
            DBI_RUNTIMEEXECUTE(*database->connect(),
                fmt::format("insert into customers (id, name, region, credit_limit, active) values ({0}, "
                            "'after restart {0}', 'east', 0, 'Y')",
                    900000 + restarts));
        } catch (const std::exception&) {
            // the user changed the table so that it takes no such row
        }
    }

    // Why a reach was passed over, and whether the user's own actions made the painter unreachable.
    struct PassedOver {
        std::string why;
        bool users_doing = false;
    };
    std::optional<PassedOver> passed_over;

    std::nullopt_t pass_over(std::string why, bool users_doing)
    {
        passed_over = PassedOver{std::move(why), users_doing};
        return std::nullopt;
    }

    // The painter reached; when it could not be, what kept it from it, which is also said.
    std::optional<PassedOver> reconnect(Reach reach)
    {
        end_a_menu_or_drag(ui);
        const std::vector<HWND> before = sys_all_sheets(*context);
        std::string said;
        passed_over.reset();
        const std::optional<bool> reached = reach_painter(reach, said);
        if (reached)
            oracles.holds_on(Oracles::reconnects, name_of(reach), *reached,
                "after the server restarted, it does not connect again, or shows what the database does not hold:"
                    + said);
        close_sheets_opened_since(before);
        if (reached)
            return std::nullopt;
        const PassedOver skipped = passed_over.value_or(PassedOver{"it could not be reached"});
        std::cout << "the " << name_of(reach) << " is passed over: " << skipped.why << "\n";
        return skipped;
    }

    // Whether the painter reached the database, at the latest at its second try; none when it could not be reached.
    std::optional<bool> reach_painter(Reach reach, std::string& said)
    {
        switch (reach) {
        case Reach::database_painter:
            return database_painter_lists_tables(said);
        case Reach::data_manipulation:
            return data_manipulation_retrieves(said);
        case Reach::gridform_preview:
            return gridform_preview_retrieves(said);
        case Reach::gridform_data_source:
            return gridform_select_lists_tables(said);
        case Reach::query_painter:
            return query_painter_lists_tables(said);
        case Reach::administration:
            return administration_executes(said);
        case Reach::script_sql:
            return script_sql_lists_tables(said);
        case Reach::run:
            return run_connects(said);
        case Reach::alter_table:
            return alter_table_adds_a_column(said);
        }
        return std::nullopt;
    }

    // A command tried at most twice, the first of which may find the connection lost and say so (or once, when it
    // asks again itself); true when a try reached the database. What the boxes said goes into `said`. A try that
    // fails without a box, as a preview that shows no rows as if the table were empty, gives the user no cause to
    // try again, and is not tried again.
    bool at_the_second_try(std::string& said, const std::function<bool()>& command, int tries = 2)
    {
        for (int attempt = 0; attempt < tries; ++attempt) {
            const std::size_t boxes_before = ui.boxes().size();
            const bool reached = command();
            for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box)
                said += "\n  " + ui.boxes()[box].text;
            answer_what_is_open();
            if (reached)
                return true;
            if (!said_why_since(boxes_before, said))
                return false;
        }
        return false;
    }

    // Whether a box came since the `before`th; when none did, `said` tells that it failed without one.
    bool said_why_since(std::size_t before, std::string& said) const
    {
        if (ui.boxes().size() > before)
            return true;
        said += "\n  (it failed without a box that says why)";
        return false;
    }

    // The sheets that a reach opened closed again, without saving.
    void close_sheets_opened_since(const std::vector<HWND>& before)
    {
        answer_what_is_open();
        for (int tries = 0; tries < 40; ++tries) {
            const HWND active = GetActiveWindow();
            if (active && active != context->frame) {
                const HWND no = ui.find("No", active);
                if (no && ascii_lower(GetClassName(no)) == "button")
                    ui.click(no);
                else
                    ui.press(VK_ESCAPE);
                continue;
            }
            const std::vector<HWND> sheets = sys_all_sheets(*context);
            const auto opened = std::ranges::find_if(
                sheets, [&before](HWND sheet) { return std::ranges::find(before, sheet) == before.end(); });
            if (opened == sheets.end())
                return;
            ui.close(*opened);
        }
    }

    // The rows that a select of the test's own gives; none when the database cannot answer it.
    std::optional<std::size_t> rows_stored(std::string_view select)
    {
        try {
            return rows_of(*database->connect(), select).size();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The rows of the first Gridform in the window or below it; -1 when there is none.
    static long gridform_rows(HWND window)
    {
        if (window && GetClassName(window) == gf_class_name)
            return static_cast<long>(SendMessage(window, GFM_ROW_COUNT));
        for (HWND child = window ? GetWindow(window, GW_CHILD) : HWND{}; child; child = GetWindow(child, GW_HWNDNEXT))
            if (const long rows = gridform_rows(child); rows >= 0)
                return rows;
        return -1;
    }

    // The tables that the open Select Tables dialog lists in `list`, then the dialog cancelled; -1 when it is not
    // open.
    int tables_listed(int list)
    {
        const HWND dialog = ui.find("Select Tables");
        if (!dialog)
            return -1;
        const int count = static_cast<int>(SendMessage(GetDlgItem(dialog, list), LB_GETCOUNT));
        ui.click(GetDlgItem(dialog, IDCANCEL));
        return count;
    }

    // The SQL painter's Select Tables, which opened with the painter: its tables, and when it listed none, those
    // that the painter's Tables lists next, as a user asks again.
    int sql_painter_tables_listed()
    {
        const int listed = tables_listed(sql_painter_tables);
        const HWND sheet = sys_active_sheet(*context);
        if (listed > 0 || !pdv_record_of(sheet))
            return listed;
        answer_what_is_open();
        ui.start([sheet] { SendMessage(sheet, WM_COMMAND, pdv_cmd_tables); });
        return tables_listed(sql_painter_tables);
    }

    HWND database_painter()
    {
        ui.start([this] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
        answer_what_is_open();
        const HWND sheet = sys_active_sheet(*context);
        return pdt_workspace_of(sheet) ? sheet : HWND{};
    }

    std::optional<bool> database_painter_lists_tables(std::string& said)
    {
        // The painter opens, at the latest at its second try, after one that found the connection lost.
        HWND sheet;
        if (!at_the_second_try(said, [&] { return (sheet = database_painter()) != HWND{}; }))
            return false;
        return at_the_second_try(said, [&] {
            ui.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_tables); });
            const int listed = tables_listed(database_painter_tables);
            return listed > 0 || (listed == 0 && every_table_on(sheet));
        });
    }

    // The customers table open on the database painter's sheet, or else picked in its Select Tables.
    const PdtTableDef* customers_on(HWND sheet)
    {
        const PdtWorkspace* workspace = pdt_workspace_of(sheet);
        if (!workspace || !workspace->sheet)
            return nullptr;
        for (const auto& table : workspace->sheet->tables)
            if (table->name == "customers" && table->window)
                return &*table;
        return nullptr;
    }

    // The customers table made the current one of the database painter's sheet: clicked when it is open there, else
    // picked in Select Tables; false when it is not listed.
    bool pick_customers(HWND sheet)
    {
        if (const PdtTableDef* open = customers_on(sheet)) {
            ui.click(open->window, table_caption);
            return true;
        }
        ui.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_tables); });
        const HWND dialog = ui.find("Select Tables");
        if (!dialog)
            return false;
        const HWND list = GetDlgItem(dialog, database_painter_tables);
        const std::string name = "customers";
        const auto found = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(name.data()));
        if (found < 0) {
            ui.click(GetDlgItem(dialog, IDCANCEL));
            return false;
        }
        SendMessage(list, LB_SETSEL, 1, found);
        SendMessage(dialog, WM_COMMAND, MAKELONG(database_painter_tables, 0), MAKELONG(list.value, LBN_SELCHANGE));
        ui.click(GetDlgItem(dialog, IDOK));
        return true;
    }

    static constexpr int alter_button = 6060;
    static constexpr int delete_column_button = 6052;
    static constexpr int name_cells = 6600; // five cells a row, the name first, eight rows shown

    // The point of a table's window on the database painter's sheet that the test clicks, to choose it or to open
    // its Alter Table.
    static constexpr POINT table_caption = {10, 5};

    // Whether the table's window shows where the test clicks it, as a click there otherwise reaches what covers it
    // (the frame's status line, a bar, another window). Where the sizes that the user left the frame and the sheet
    // in hide it, they are maximized first, and the sheet scrolled to its top left corner, as a user brings it into
    // sight.
    bool table_in_sight(HWND sheet, HWND table)
    {
        const auto in_sight = [table] {
            POINT point = table_caption;
            ClientToScreen(table, point);
            return WindowFromPoint(point) == table;
        };
        if (in_sight())
            return true;
        ShowWindow(context->frame, SW_MAXIMIZE);
        SendMessage(context->mdi_client, WM_MDIMAXIMIZE, sheet.value);
        SendMessage(sheet, WM_VSCROLL, SB_THUMBPOSITION, 0);
        SendMessage(sheet, WM_HSCROLL, SB_THUMBPOSITION, 0);
        ui.settle();
        return IsWindow(table) && in_sight();
    }

    static constexpr std::string_view customers_out_of_sight =
        "customers is out of sight on its sheet, where the user's layout placed it";

    // Whether customers, open on the database painter's sheet, stays out of sight there with the frame and the sheet
    // maximized, so that a click on it reaches another window.
    bool customers_hidden_on(HWND sheet)
    {
        const PdtTableDef* open = customers_on(sheet);
        return open && !table_in_sight(sheet, open->window);
    }

    // The Alter Table dialog of customers, opened from its table on the database painter's sheet as a user opens it;
    // none when it did not open.
    HWND alter_customers(const PdtTableDef& table)
    {
        ui.double_click(table.window, table_caption);
        const HWND dialog = GetActiveWindow();
        return dialog && dialog != context->frame && GetDlgItem(dialog, alter_button) ? dialog : HWND{};
    }

    // Alter pressed, and what it asks answered by its default button; true when the dialog closed, as it does once
    // the table is altered.
    bool press_alter(HWND dialog)
    {
        ui.click(GetDlgItem(dialog, alter_button));
        for (int boxes = 0; boxes < 2 && GetActiveWindow() != dialog && GetActiveWindow() != context->frame; ++boxes)
            ui.press(VK_RETURN);
        return !IsWindow(dialog);
    }

    // Whether the catalog, read from outside, has the column of customers.
    bool customers_have(std::string_view column)
    {
        const std::string select = on_postgres()
            ? fmt::format("select column_name from information_schema.columns where table_name = 'customers' and "
                          "column_name = '{}'",
                  column)
            : fmt::format("select name from pragma_table_info('customers') where name = '{}'", column);
        return rows_stored(select) == 1;
    }

    // A column of customers deleted in the painter's Alter Table as a user deletes one: its row clicked, Delete,
    // Yes to the question whether to (whose default is No, which keeps the column), and Alter; true when the
    // dialog closed. False when customers is not open or the column is not among the eight rows shown.
    bool delete_customers_column(HWND sheet, std::string_view column)
    {
        const PdtTableDef* table = customers_on(sheet);
        if (!table)
            return false;
        const auto found = std::ranges::find(table->columns, column, &PdtColumnDef::name);
        const auto row = found - table->columns.begin();
        if (found == table->columns.end() || row >= 8)
            return false;
        const HWND dialog = alter_customers(*table);
        if (!dialog)
            return false;
        ui.click(GetDlgItem(dialog, name_cells + 5 * static_cast<int>(row)));
        ui.answer_box(IDYES);
        ui.click(GetDlgItem(dialog, delete_column_button));
        return press_alter(dialog);
    }

    // A column added to customers in the painter's Alter Table, while the server restarts once more: the catalog
    // holds it once the painter says it is done, at the latest after a second Alter that follows one that found the
    // connection lost. The column is then deleted again, so that the next reach has a row free for its own.
    std::optional<bool> alter_table_adds_a_column(std::string& said)
    {
        HWND sheet;
        if (!at_the_second_try(said, [&] { return (sheet = database_painter()) != HWND{}; }))
            return pass_over("the database painter did not open", false);
        if (customers_hidden_on(sheet))
            return pass_over(std::string(customers_out_of_sight), true);
        if (!at_the_second_try(said, [&] { return pick_customers(sheet); }))
            return pass_over("its Select Tables does not list customers", false);
        const PdtTableDef* table = customers_on(sheet);
        if (!table)
            return pass_over("customers did not open on its sheet", false);
        if (!table_in_sight(sheet, table->window))
            return pass_over(std::string(customers_out_of_sight), true);
        // A column added while there is a row free for it among the eight shown.
        const int columns = static_cast<int>(table->columns.size());
        if (columns >= 8)
            return pass_over("the user's Alter Table gave customers more columns than the eight rows shown", true);
        const std::string name = fmt::format("restart{}", restarts);
        const HWND dialog = alter_customers(*table);
        if (!dialog)
            return pass_over("the Alter Table of customers did not open", false);
        ui.click(GetDlgItem(dialog, name_cells + 5 * columns));
        ui.type(name);
        // The server restarts again while the dialog is open, so that the Alter is what finds the connection lost.
        server->restart();
        const bool added = at_the_second_try(
            said,
            [&] {
                if (!IsWindow(dialog))
                    return false;
                // Done when the dialog closed; a dialog still open has said why it did not alter.
                const bool done = press_alter(dialog);
                const bool stored_so = customers_have(name);
                if (done != stored_so)
                    said += "\n  (the dialog " + std::string(done ? "closed" : "stayed open") + " and the catalog "
                        + (stored_so ? "has " : "has no ") + name + ")";
                return done && stored_so;
            },
            2);
        if (!added)
            return false;
        const bool deleted = delete_customers_column(sheet, name);
        if (deleted == customers_have(name))
            said += "\n  (the dialog " + std::string(deleted ? "closed" : "stayed open") + " on deleting " + name
                + ", and the catalog " + (deleted ? "still has it" : "has it no more") + ")";
        return deleted && !customers_have(name);
    }

    std::optional<bool> data_manipulation_retrieves(std::string& said)
    {
        static constexpr std::string_view key[] = {"id"};
        const std::optional<std::size_t> stored = rows_stored("select id from customers");
        HWND sheet;
        if (!stored)
            return customers_unreadable(key, "the retrieve");
        if (!at_the_second_try(said, [&] { return (sheet = database_painter()) != HWND{}; }))
            return pass_over("the database painter did not open", false);
        if (customers_hidden_on(sheet))
            return pass_over(std::string(customers_out_of_sight), true);
        // The customers table picked in Select Tables, then its rows in Data Manipulation, retrieved again there
        // when the first retrieve found the connection lost.
        const bool picked = at_the_second_try(said, [&] { return pick_customers(sheet); });
        if (!picked)
            return false;
        const std::size_t boxes_before = ui.boxes().size();
        ui.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_grid); });
        answer_what_is_open();
        const PdtWorkspace* workspace = pdt_workspace_of(sheet);
        const HWND preview = workspace ? workspace->preview_window : HWND{};
        if (!preview)
            return false;
        return gridform_rows(preview) == static_cast<long>(*stored)
            || (said_why_since(boxes_before, said)
                && at_the_second_try(
                    said,
                    [&] {
                        ui.choose_menu(context->frame, {"Rows", "Retrieve"});
                        answer_what_is_open();
                        return IsWindow(preview) && gridform_rows(preview) == static_cast<long>(*stored);
                    },
                    1));
    }

    // Why customers cannot be read with `columns`: the user's Alter Table may have deleted one of them, which `user`
    // selects.
    std::optional<bool> customers_unreadable(std::span<const std::string_view> columns, std::string_view user)
    {
        std::string deleted;
        for (const std::string_view column : columns)
            if (!customers_have(column))
                deleted += (deleted.empty() ? "" : ", ") + std::string(column);
        if (deleted.empty())
            return pass_over("customers cannot be read from outside", false);
        return pass_over(
            "the user's Alter Table deleted " + deleted + " of customers, which " + std::string(user) + " selects",
            true);
    }

    // Whether the sample's library holds `entry`, read from outside.
    bool in_the_sample_library(std::string_view entry) const
    {
        const LibraryHandle opened = LMI_OPEN_LIBRARY(full_path(library), LibraryMode::read);
        return opened && LMI_FIND_ENTRY(*opened, entry) == LmiResult::ok;
    }

    // The sample's Gridform of customers, previewed, which retrieves as it opens: its rows are those that its select
    // gives from outside, or it reports the database's error, as when the user's Alter Table deleted a column of it.
    std::optional<bool> gridform_preview_retrieves(std::string& said)
    {
        const PlObjectRequest request{.name = "d_customers", .library = library, .mode = PlOpenMode::Open};
        ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, &request); });
        answer_what_is_open();
        const std::size_t boxes_before = ui.boxes().size();
        if (!ui.choose_menu(context->frame, {"Design", "Preview..."})) {
            if (!in_the_sample_library("d_customers.srd"))
                return pass_over("the user deleted d_customers from the sample's library, or moved it out of it", true);
            return pass_over("d_customers did not open in the Gridform painter", false);
        }
        answer_what_is_open();
        const PgftSheet* preview = pgft_sheet(sys_active_sheet(*context));
        if (!preview || !preview->gridform)
            return false;
        const HWND gridform = preview->gridform;
        std::string select;
        SendMessage(gridform, GFM_GET_SQL_SELECT, 0, to_lparam(&select));
        return shows_what_the_database_answers(gridform, select, boxes_before, said)
            || (said_why_since(boxes_before, said)
                && at_the_second_try(
                    said, [&] { return retrieves_as_the_database_answers(gridform, select, said); }, 1));
    }

    // New Gridform with SQL Select as its source: the SQL painter opens on Select Tables.
    std::optional<bool> gridform_select_lists_tables(std::string& said)
    {
        return at_the_second_try(
            said,
            [&] {
                ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, nullptr); });
                if (const HWND open = ui.find("Select Gridform"))
                    ui.click(GetDlgItem(open, pl_control::new_button));
                const HWND dialog = ui.find("New Gridform");
                if (!dialog)
                    return false;
                ui.click(GetDlgItem(dialog, 110)); // SQL Select
                ui.click(GetDlgItem(dialog, 114)); // Tabular
                ui.click(GetDlgItem(dialog, IDOK));
                return sql_painter_tables_listed() > 0;
            },
            1);
    }

    std::optional<bool> query_painter_lists_tables(std::string& said)
    {
        return at_the_second_try(
            said,
            [&] {
                const PlObjectRequest request{.mode = PlOpenMode::New};
                ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &request); });
                return sql_painter_tables_listed() > 0;
            },
            1);
    }

    // A select typed into Database Administration and executed opens a preview of the rows stored.
    std::optional<bool> administration_executes(std::string& said)
    {
        static constexpr std::string_view key[] = {"id"};
        const std::optional<std::size_t> stored = rows_stored("select id from customers");
        HWND sheet;
        if (!stored)
            return customers_unreadable(key, "the select");
        if (!at_the_second_try(said, [&] { return (sheet = database_painter()) != HWND{}; }))
            return pass_over("the database painter did not open", false);
        ui.start([sheet] { SendMessage(sheet, WM_COMMAND, pdt_command_administration); });
        answer_what_is_open();
        const PdtWorkspace* workspace = pdt_workspace_of(sheet);
        const HWND administration = workspace ? workspace->linked_sheet : HWND{};
        if (!ps_sheet(administration))
            return false;
        return at_the_second_try(said, [&] {
            if (!IsWindow(administration))
                return false;
            SendMessage(context->mdi_client, WM_MDIACTIVATE, administration.value);
            SetFocus(ps_sheet(administration)->editor);
            ui.press('A', with_control);
            ui.type("select id from customers;");
            ui.press('U', with_control);
            const HWND preview = ui.find("Select 1");
            const bool shown = preview && gridform_rows(preview) == static_cast<long>(*stored);
            if (preview)
                ui.close(preview);
            return shown;
        });
    }

    // Paste SQL's Select in the application's open event: the SQL painter opens on Select Tables.
    std::optional<bool> script_sql_lists_tables(std::string& said)
    {
        PaSheetData* data = application_painter();
        if (!data || !data->application)
            return pass_over("the application painter did not open on the current application", false);
        open_application_scripts(ui, *context, *data);
        const PsSheet* script = ps_sheet(sys_active_sheet(*context));
        if (!script || !script->editor)
            return pass_over("the application's script did not open", false);
        // A script waits for the SQL painter that it opened, which takes the keys meant for the script: the frame
        // brings that painter forward instead.
        if (script->child_painter && IsWindow(script->child_painter))
            return pass_over("the script waits for the SQL painter that the user opened from it", true);
        choose_event(ui, *script, "open");
        if (GetActiveWindow() != context->frame) {
            ADD_FAILURE() << "the keys that choose the open event of " << GetWindowText(script->sheet) << " left "
                          << GetWindowText(GetActiveWindow()) << " active";
            return pass_over("the keys that choose the open event left another window active", false);
        }
        const HWND sheet = script->sheet;
        return at_the_second_try(
            said,
            [&] {
                const PsSheet* shown = ps_sheet(sheet);
                if (!shown || !shown->editor)
                    return false;
                ui.click(shown->editor); // where the statement goes
                ui.press('Q', with_control);
                const HWND kinds = ui.find("SQL Statement Type");
                if (!kinds)
                    return false;
                const HWND select = GetDlgItem(kinds, 1004);
                ui.double_click(select, GetClientRect(select).center());
                return sql_painter_tables_listed() > 0;
            },
            1);
    }

    // Run: the application's open event connects its transaction object, and says nothing of a database that
    // cannot be opened; the run is then ended with its windows. A run that a question of the painters (to save
    // what they hold) or an application without that open event keeps from connecting is not reached.
    std::optional<bool> run_connects(std::string& said)
    {
        // The sample finds its database in orders.ini in the current folder, which a file dialog may have changed.
        const std::string settings = join_path(current_folder(), "orders.ini");
        if (!file_exists(settings) || read_file(settings).find(server->folder()) == std::string::npos)
            return pass_over(
                "the current folder, which a file dialog of the user's may have changed, has no orders.ini "
                "naming the server's database",
                true);
        if (!application_painter())
            return pass_over("the application painter did not open on the current application", false);
        const std::size_t boxes_before = ui.boxes().size();
        ui.press('R', with_control);
        const bool ran = context->run != nullptr;
        bool opened = true;
        for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box) {
            said += "\n  " + ui.boxes()[box].text;
            opened = opened && ui.boxes()[box].text.find("The database cannot be opened") == std::string::npos;
        }
        end_the_run();
        if (!ran && opened)
            return pass_over("a painter's question to save the user's work, or an application without that open "
                             "event, kept the run from connecting",
                true);
        if (!opened && !connects_as_the_sample(Oracles::open_event_stored(*context)))
            return pass_over("the user's edits of the application's open event took out a line of its connect", true);
        return opened;
    }

    // Whether an open event holds, each on a line of its own, the lines with which the sample connects.
    static bool connects_as_the_sample(const std::string& open_event)
    {
        static constexpr std::string_view connect_lines[] = {
            R"(source = ProfileString("orders.ini", "database", "ConnectString", &)", R"(sqlca.DBMS = "ODBC")",
            R"(sqlca.DBParm = "ConnectString='" + source + "'")", "connect;"};
        std::set<std::string> lines;
        std::istringstream split(open_event);
        for (std::string line; std::getline(split, line);) {
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t\r");
            if (first != std::string::npos)
                lines.insert(line.substr(first, last - first + 1));
        }
        return std::ranges::all_of(
            connect_lines, [&lines](std::string_view line) { return lines.contains(std::string(line)); });
    }

    // The painters sign on with the profile's database, which the user may have set to a data source that reaches
    // no server, or another database, as the ODBC dialogs make them at random, and keep the connection they have
    // until it is replaced or lost; on any other, no painter can connect to the server that restarted.
    bool profile_reaches_the_server() const
    {
        if (context->connection && context->connection->dbparm.find(server->folder()) == std::string::npos)
            return false;
        PdxProfileRecord profile;
        pdx_read_profile(profile, "Database");
        if (profile.dbparm.find(server->folder()) == std::string::npos)
            return false;
        try {
            const DbiSessionPtr session =
                DBI_LOGIN(profile.dbms, profile.servername, profile.logid, profile.log_password, profile.dbparm);
            return session && session->sqlcode != DBI_SQLCODE_ERROR;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The random input, MONKEY_ACTIONS actions of it with MONKEY_SEED, or those of a seed that showed a fault, and
    // the oracles.
    // Runs of seeds that showed a fault before the errands opened the settings dialogs take the errands of then.
    // Runs of seeds that showed a fault before the errands stored tokens in the application's open script take the
    // errands of then, and so do those before the errands cancelled a structure and closed the debugger at a stop,
    // and those before they checked entries out and in, and those before they changed attributes, indexes and keys.
    enum class Errands : std::uint8_t {
        with_attribute_changes,
        with_check_outs,
        with_every_settings_dialog,
        with_cancels_and_stops,
        with_stored_tokens,
        with_completed_saves,
        with_settings_dialogs,
        before_settings_dialogs
    };
    void work_at_random(unsigned default_actions = 5000, std::optional<unsigned> fixed_seed = std::nullopt,
        Errands errands = Errands::with_attribute_changes);
    void alter_table_deletes_columns();
    void expect_no_old_code_run_after_a_failed_import(bool in_the_declarations);

    // Each test's own folder, made before anything of the test names a path in it and removed after all of it
    // has ended, so that a test meets none of the libraries, databases and profiles of one run before it.
    const Sandbox sandbox;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TestDatabase> database;
    std::map<std::string, DbiSessionPtr> catalog_sessions;
    std::mt19937 reach_random; // which painters a restart is followed by
    unsigned restarts = 0;
    const std::string library = scratch_path("orders.kvl");
    const std::string executable = scratch_path("made.exe");
    DeliberateChanges changes{{}};
    std::vector<Broken> broken;
    std::size_t boxes_traced = 0;
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui; // after the context, which the loops that it ends use
    Oracles oracles{ui};
};

// Faults that the oracles found, each as the steps that show it.

// An entry checked out in the library painter shows, in the application painter's panel, the user who has it
// checked out. Found with seed 104 after 3071 actions, where the application had been checked out into its own
// library from a copy of it.
TEST_F(EnvironmentWithTheSample, ThePanelShowsWhoHasAnEntryCheckedOut)
{
    const std::string working = scratch_path("working.kvl");
    ASSERT_EQ(LMI_CREATE_LIBRARY(working), LmiResult::ok);
    check_out_in_the_library_painter("w_orders.win", working, "dev1");
    ASSERT_EQ(GetActiveWindow(), context->frame);

    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->list);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_expand_all);
    ui.settle();
    const auto shown = std::ranges::find_if(
        data->list->items, [](const auto& item) { return item->name == "w_orders" && item->kind == class_window; });
    ASSERT_NE(shown, data->list->items.end());
    EXPECT_EQ((*shown)->check_out_user, "dev1");
    oracles.check_application_panel(*context);
    EXPECT_EQ(oracles.count_on(Oracles::check_out_marks, "application painter's tree"), 1u);
}

// A menu previewed while its sheet is maximised closes by Ctrl+F4 once the preview is closed. Found with seed 107
// after the actions, when no sheet behind the menu painter could be closed.
TEST_F(EnvironmentWithTheSample, AMenuPreviewedWhileMaximisedClosesAfterwards)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->list);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_expand_all);
    ui.settle();
    ASSERT_TRUE(select_first(*data, class_menu));
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter);
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(sys_sheet_data<PmSheetData>(nullptr, sheet));
    SendMessage(context->mdi_client, WM_MDIMAXIMIZE, sheet.value);
    ui.settle();
    ui.press('W', with_control);
    const HWND preview = GetActiveWindow();
    ASSERT_NE(preview, context->frame);
    ui.close(preview);
    ASSERT_FALSE(IsWindow(preview));
    ASSERT_EQ(sys_active_sheet(*context), sheet);
    SendMessage(context->mdi_client, WM_MDIRESTORE, sheet.value);
    ui.settle();
    ui.press(VK_F4, with_control);
    answer_what_is_open();
    EXPECT_FALSE(IsWindow(sheet));
}

// Check Out refuses an entry whose name an object of another kind holds in the destination, as Copy does: a
// library holds one object of a name. Found with seed 101 after 2545 actions, where an application was checked
// out into the sample's library, which held a Gridform of its name, and no export and import could then give
// the library back.
TEST_F(EnvironmentWithTheSample, CheckOutRefusesANameThatAnotherKindHoldsInTheDestination)
{
    const std::string working = scratch_path("working.kvl");
    ASSERT_EQ(LMI_CREATE_LIBRARY(working), LmiResult::ok);
    write_file(scratch_path("w_orders.srs"),
        pl_export_text("w_orders.srs", "", "global type w_orders from structure\r\n\tlong x\r\nend type\r\n"));
    PlRun run{*context, context->frame};
    ASSERT_TRUE(pl_import_file(run, scratch_path("w_orders.srs"), working));
    const std::size_t boxes_before = ui.boxes().size();
    check_out_in_the_library_painter("w_orders.win", working, "dev1");
    ui.settle();
    ASSERT_GT(ui.boxes().size(), boxes_before);
    EXPECT_EQ(ui.boxes()[boxes_before].text,
        "'w_orders' is an invalid name. The Structure w_orders in " + working + " has it.");
    answer_what_is_open();
    const LibraryHandle opened = LMI_OPEN_LIBRARY(working, LibraryMode::read);
    ASSERT_TRUE(opened);
    EXPECT_NE(LMI_FIND_ENTRY(*opened, "w_orders.srw"), LmiResult::ok);
    std::vector<LmiCheckOut> marks;
    EXPECT_EQ(LMI_LIST_CHECKOUTS(library, marks), LmiResult::ok);
    EXPECT_TRUE(marks.empty()) << "the master copy is marked as checked out";
}

// A window opened from the application painter's tree and saved there shows, back in the tree, the time and size
// that its library holds after the save.
TEST_F(EnvironmentWithTheSample, TheTreeShowsWhatASaveFromThePainterThatItOpenedStored)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->list);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_expand);
    ui.settle();
    const PaListItem* window = select_first(*data, class_window);
    ASSERT_TRUE(window);
    const std::string name = window->name;
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter);
    ui.settle();
    KvwsSheet* painted = kvws_find_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(painted);
    ASSERT_EQ(painted->main_object.entry_name, name);
    ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5011); });
    const HWND style = ui.find("Window Style");
    ASSERT_TRUE(style);
    SetDlgItemText(style, 5116, "A title longer than any the sample gives its windows");
    ui.click(GetDlgItem(style, IDOK));
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
    ASSERT_EQ(GetWindowText(sys_active_sheet(*context)), GetWindowText(data->painter_window));
    oracles.check_application_panel(*context);
    EXPECT_EQ(oracles.count(Oracles::application_painter), 1u);
}

// Select Gridform takes any name typed, as a Gridform yet to be made may be named. A window whose Gridform control
// is given one that no library holds is saved naming it, and Create Executable then lists it as unresolved, which
// the user did. Seed 112 typed "1" so after 1697 actions.
TEST_F(EnvironmentWithTheSample, AGridformControlNamingNoGridformMakesTheLinkListIt)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->list);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_expand_all);
    ui.settle();
    const auto line = std::ranges::find_if(
        data->list->items, [](const auto& item) { return item->kind == class_window && item->name == "w_orders"; });
    ASSERT_NE(line, data->list->items.end());
    SendMessage(data->list_window, LB_SETCURSEL, static_cast<WPARAM>(line - data->list->items.begin()));
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter);
    ui.settle();
    KvwsSheet* painted = kvws_find_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(painted && painted->find_control("gf_lines"));
    const std::string before = stored_source("w_orders");
    ui.double_click(painted->find_control("gf_lines")->window(), {20, 20});
    const HWND style = ui.find("Gridform - d_order_lines");
    ASSERT_TRUE(style) << GetWindowText(GetActiveWindow());
    ui.click(GetDlgItem(style, 3122));
    const HWND select = ui.find("Select Gridform");
    ASSERT_TRUE(select);
    SetFocus(GetDlgItem(select, pl_control::name_edit));
    ui.press('A', with_control);
    ui.type("1");
    ui.click(GetDlgItem(select, IDOK));
    ASSERT_TRUE(ui.find("Gridform - 1"));
    ui.click(GetDlgItem(ui.find("Gridform - 1"), IDOK));
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
    // The painter writes the whole source anew, in its own form; of the Gridforms named, only that one changed.
    const auto data_objects = [](const std::string& source) {
        static const std::regex named(
            R"x(\ntype (\w+) from gridform within w_orders\r\n(?:[^\r]*\r\n)*?string DataObject="([^"]*)")x");
        std::vector<std::string> found;
        for (auto match = std::sregex_iterator(source.begin(), source.end(), named); match != std::sregex_iterator();
            ++match)
            found.push_back((*match)[1].str() + " " + (*match)[2].str());
        return found;
    };
    EXPECT_THAT(data_objects(before),
        testing::ElementsAre(
            "gf_list d_order_list", "gf_order d_order", "gf_lines d_order_lines", "gf_invoice d_invoice"));
    EXPECT_THAT(data_objects(stored_source("w_orders")),
        testing::ElementsAre("gf_list d_order_list", "gf_order d_order", "gf_lines 1", "gf_invoice d_invoice"));

    const std::set<std::string> missing = gridforms_named_but_missing();
    EXPECT_EQ(missing, std::set<std::string>{"Unresolved Gridform '1' referenced from object 'w_orders'"});
    const std::optional<std::vector<std::string>> errors = make_executable();
    ASSERT_TRUE(errors);
    EXPECT_THAT(*errors, testing::ElementsAre("Unresolved Gridform '1' referenced from object 'w_orders'"));
}

// Create Executable of an application whose entries no longer compile against a changed ancestor lists their
// messages as Compile Errors, and keeps no executable: the few steps of seed 116, which saved w_sheet without its
// function stretch.
TEST_F(EnvironmentWithTheSample, CreateExecutableListsTheEntriesThatNoLongerCompile)
{
    std::string source = read_file(source_path("samples/orders/w_sheet.srw"));
    const std::size_t stretch = source.find("// Stretches a control");
    ASSERT_NE(stretch, std::string::npos);
    source.erase(stretch, source.find("end subroutine", stretch) + std::string_view("end subroutine").size() - stretch);
    write_file(scratch_path("w_sheet.srw"), pl_export_text("w_sheet.srw", "", source));
    PlRun run{*context, context->frame};
    ASSERT_TRUE(pl_import_file(run, scratch_path("w_sheet.srw"), library));
    const std::optional<std::vector<std::string>> errors = make_executable();
    ASSERT_TRUE(errors);
    EXPECT_THAT(*errors,
        testing::IsSupersetOf({testing::StartsWith("w_analysis.srw:4: C0051: Unknown function name: stretch"),
            testing::StartsWith("w_customers.srw:"), testing::StartsWith("w_report.srw:2: C0051:")}));
    EXPECT_FALSE(file_exists(scratch_path("made.exe")));
}

// An object that a sheet in the background saves, as a run asks each painter to, shows its new time and size in
// the view of the libraries that stays active, the application painter's tree or the library painter's. Found
// with seed 4 after 3881 actions, where the environment's Exit had the menu painter save m_main behind the
// application painter.
TEST_F(EnvironmentWithTheSample, TheViewsShowWhatASheetBehindThemSaved)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->list);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_expand);
    ui.settle();
    ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
    PlSheet* listing = pl_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(listing);
    ASSERT_TRUE(pl_show_library(*listing, library));
    for (const HWND view : {data->painter_window, listing->window}) {
        SendMessage(context->mdi_client, WM_MDIACTIVATE, data->painter_window.value);
        ASSERT_TRUE(select_first(*data, class_window));
        SendMessage(data->sheet_window, WM_COMMAND, pa_command_go_to_painter);
        ui.settle();
        KvwsSheet* painted = kvws_find_sheet(sys_active_sheet(*context));
        ASSERT_TRUE(painted);
        ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5011); });
        const HWND style = ui.find("Window Style");
        ASSERT_TRUE(style);
        SetDlgItemText(style, 5116, "A title longer than any the sample gives its windows" + GetWindowText(view));
        ui.click(GetDlgItem(style, IDOK));
        ASSERT_FALSE(ui.is_running());
        SendMessage(context->mdi_client, WM_MDIACTIVATE, view.value);
        ASSERT_EQ(sys_active_sheet(*context), view);
        const std::size_t boxes_before = ui.boxes().size();
        ui.answer_box(IDYES);
        ui.press('R', with_control);
        ASSERT_GT(ui.boxes().size(), boxes_before) << "the window painter asks to save";
        ASSERT_TRUE(end_the_run());
        ASSERT_EQ(GetActiveWindow(), context->frame);
        ASSERT_EQ(sys_active_sheet(*context), view);
        oracles.check_views(*context);
        if (const HWND window_painter{
                static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, sys_painter_window))})
            SendMessage(window_painter, WM_CLOSE);
        ui.settle();
    }
    EXPECT_EQ(oracles.count(Oracles::application_painter), 1u);
    EXPECT_EQ(oracles.count(Oracles::library_painter), 1u);
}

// A text chosen in the Gridform painter keeps its words when a window is opened in the window painter: the new sheet
// empties the frame's text style box as it starts, before it is active, and the Gridform took that for the user's
// typing, so that the text was saved empty.
TEST_F(EnvironmentWithTheSample, OpeningAWindowLeavesTheTextChosenInAGridformAsItIs)
{
    const PlObjectRequest gridform{.name = "d_customers", .library = library, .mode = PlOpenMode::Open};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, &gridform); });
    answer_what_is_open();
    DavSheet* sheet = dav_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(sheet && sheet->loaded);
    const auto heading = std::ranges::find(sheet->painter.model.objects, "region_t", &DavDesignObject::name);
    ASSERT_NE(heading, sheet->painter.model.objects.end());
    const int heading_id = heading->id;
    gfd_select(sheet->surface, {dav_surface_object(sheet->view, heading_id)});
    dav_follow_changed_selection(*sheet);
    ui.settle();
    ASSERT_EQ(GetWindowText(SYS_GET_STYLEBAR_CONTROL(*context, sheet->sheet, sys_style_text)), "Region");

    const PlObjectRequest window{.name = "w_about", .library = library, .mode = PlOpenMode::Open};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_window, &window); });
    answer_what_is_open();
    ASSERT_TRUE(kvws_find_sheet(sys_active_sheet(*context)));
    EXPECT_EQ(sheet->painter.model.find(heading_id)->text, "Region");
}

// An application whose open script calls an external function that it declares, copied by Save As into a new
// library, makes an executable of its own: the copy's compiled script calls the copy's function.
TEST_F(EnvironmentWithTheSample, ACopyOfTheApplicationThatCallsItsExternalFunctionMakesAnExecutable)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->application);
    ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_script); });
    const PsSheet* script = ps_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(script && script->editor);
    choose_event(ui, *script, "open");
    ASSERT_EQ(GetWindowText(script->sheet), "Script - open for orders");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global External Functions..."}));
    const HWND dialog = ui.find("Declare Global External Functions");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, 100, "function long abs (long n) library \"libc.so.6\"");
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    SetFocus(script->editor);
    ui.press(VK_HOME, with_control);
    ui.type("long z\nz = abs(-7)\n");
    ui.press('T', with_control);
    ASSERT_EQ(sys_active_sheet(*context), data->painter_window);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ASSERT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_save_as); });
    const HWND save = ui.find("Save Application");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "ordersz");
    SetDlgItemText(save, file_dialog::name_edit, scratch_path("zlib.kvl"));
    ui.click(GetDlgItem(save, IDOK));
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(context->application->name, "ordersz");
    const std::optional<std::vector<std::string>> errors = make_executable();
    ASSERT_TRUE(errors);
    std::string listed;
    for (const std::string& line : *errors)
        listed += "\n  " + line;
    oracles.holds(
        Oracles::executable, errors->empty(), "every entry compiles, and Create Executable fails with" + listed);
}

// A token line typed into the application's open script and saved is what File > Run and the executable that
// Create Executable makes run: each leaves the token, and neither leaves one that the stored script has lost.
TEST_F(EnvironmentWithTheSample, TheRunAndTheExecutableRunTheOpenScriptAsStored)
{
    oracles.token_file = scratch_path("tokens.ini");
    oracles.clear_tokens();
    ASSERT_TRUE(store_token_line("t1", false));
    ASSERT_TRUE(store_token_line("t2", true));
    ASSERT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ASSERT_EQ(oracles.tokens_stored(*context), std::set<std::string>{"t2"});
    const std::optional<std::vector<std::string>> errors = make_executable();
    ASSERT_TRUE(errors && errors->empty()) << (errors && !errors->empty() ? errors->front() : "");
    run_the_executable();
    const std::optional<std::vector<std::string>> run_errors = run_in_the_environment();
    ASSERT_TRUE(run_errors);
    EXPECT_TRUE(run_errors->empty()) << run_errors->front();
    EXPECT_EQ(oracles.tokens_written(), std::set<std::string>{"t2"});
    close_everything();
    EXPECT_EQ(oracles.count(Oracles::runs_stored_code), 2u);
}

// A token stored while the application's script sheet is open, with changes of the user's in it, is typed into
// that sheet, which the frame brings forward in place of the painter that waits for it. The test sent the painter
// its Script past the frame, which opened a second sheet on the same scripts; the first outlived the painter, and
// Yes to its question compiled its old text into the application, which no painter saved, so that a run ran code
// that no library held and the run oracle failed. Seed 1912173545 on SQLite failed so after 2,398 actions.
TEST_F(EnvironmentWithTheSample, ATokenStoredWhileTheScriptSheetIsOpenIsTypedIntoIt)
{
    oracles.token_file = scratch_path("tokens.ini");
    oracles.clear_tokens();
    ASSERT_TRUE(store_token_line("t0", false));
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->application);
    open_application_scripts(ui, *context, *data);
    const HWND first = sys_active_sheet(*context);
    const PsSheet* script = ps_sheet(first);
    ASSERT_TRUE(script && script->editor);
    choose_event(ui, *script, "open");
    SetFocus(script->editor);
    ui.press(VK_END, with_control);
    ui.type("\n// a note\n");

    ASSERT_TRUE(store_token_line("t1", false));
    EXPECT_EQ(oracles.tokens_stored(*context), (std::set<std::string>{"t0", "t1"}));
    ui.close(application_painter()->painter_window);
    if (IsWindow(first)) {
        ui.answer_box(IDYES);
        ui.close(first);
    }
    EXPECT_TRUE(sys_all_sheets(*context).empty());
    const std::optional<std::vector<std::string>> run_errors = run_in_the_environment();
    ASSERT_TRUE(run_errors);
    EXPECT_TRUE(run_errors->empty()) << run_errors->front();
    EXPECT_EQ(oracles.tokens_written(), oracles.tokens_stored(*context));
    close_everything();
}

// A token line whose number was typed over, as the random input left "abs(0-61)" in the 5,000 actions of seed
// 241240486, still calls the external function and writes its token, and the run oracle takes it as stored.
TEST_F(EnvironmentWithTheSample, ATokenLineWithItsNumberTypedOverStillWritesItsToken)
{
    oracles.token_file = scratch_path("tokens.ini");
    oracles.clear_tokens();
    std::string line = Oracles::token_line(oracles.token_file, "t3");
    line.replace(line.find("(-1)"), 4, "( 0-61 )");
    ASSERT_TRUE(store_open_lines(line, LinesGo::first));
    ASSERT_EQ(oracles.tokens_stored(*context), std::set<std::string>{"t3"});
    const std::optional<std::vector<std::string>> run_errors = run_in_the_environment();
    ASSERT_TRUE(run_errors);
    EXPECT_TRUE(run_errors->empty()) << run_errors->front();
    EXPECT_EQ(oracles.tokens_written(), std::set<std::string>{"t3"});
    close_everything();
}

// A key is written as key=value, so that one typed with an equals sign in it reads back as what stands before
// the first one: the run still writes the token that the line stores. Found with seed 871 after 20000 actions.
TEST_F(EnvironmentWithTheSample, ATokenTypedWithAnEqualsSignIsWrittenAsTheProfileReadsItBack)
{
    oracles.token_file = scratch_path("tokens.ini");
    oracles.clear_tokens();
    ASSERT_TRUE(store_open_lines(
        Oracles::token_line(oracles.token_file, "t1=") + "\n" + Oracles::token_line(oracles.token_file, "t5=x"),
        LinesGo::first));
    const std::set<std::string> tokens{"t1", "t5"};
    ASSERT_EQ(oracles.tokens_stored(*context), tokens);
    const std::optional<std::vector<std::string>> run_errors = run_in_the_environment();
    ASSERT_TRUE(run_errors);
    EXPECT_TRUE(run_errors->empty()) << run_errors->front();
    EXPECT_EQ(oracles.tokens_written(), tokens);
    close_everything();
}

// The application's source imported in place of what it was, with a line that fails to compile, leaves its
// compiled entry of before, which runs the token line of before: a run must list what fails to compile and run
// none of it. Where the line fails the declarations, the import left the entry's whole compile of before, and
// File > Run ran it.
TEST_F(EnvironmentWithTheSample, ARunAfterAnImportThatFailsToCompileListsItAndRunsNoOldCode)
{
    expect_no_old_code_run_after_a_failed_import(false);
}

TEST_F(EnvironmentWithTheSample, ARunAfterAnImportThatFailsToDeclareItsTypesListsItAndRunsNoOldCode)
{
    expect_no_old_code_run_after_a_failed_import(true);
}

// A run that Run starts while the debugger is open, with a stop on the open event of w_frame, runs as any run:
// it stopped there once with the environment disabled while it waited for the run, so that nothing could answer
// the stop. Found with seed 9 after 376 actions.
TEST_F(EnvironmentWithTheSample, ARunStartedWhileTheDebuggerIsOpenRunsPastItsStops)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_frame,,open,1", environment_profile_path());
    ui.start([this] { sys_open_debugger(*context); });
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    // Goto shows the stop's script, and the debugger waits with its stops.
    ui.click(GetDlgItem(stops, 100), {10, 3});
    ui.click(GetDlgItem(stops, 106));
    ASSERT_FALSE(IsWindow(stops));
    const HWND debugger{
        static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, sys_debugger_painter_id))};
    ASSERT_TRUE(ps_sheet(debugger) && ps_sheet(debugger)->debug);
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data);
    ui.press('R', with_control);
    ASSERT_TRUE(context->run);
    EXPECT_FALSE(ps_sheet(debugger)->debug->stopped);
    const HWND active = GetActiveWindow();
    ASSERT_TRUE(active) << "nothing takes input";
    EXPECT_NE(active, context->frame);
    ui.close(active);
    EXPECT_FALSE(context->run);
}

// A structure sheet that closes itself as its Select Structure dialog is cancelled takes with it what the status
// line told of its opening.
TEST_F(EnvironmentWithTheSample, AStructureSheetClosedByCancelLeavesTheStatusLineReady)
{
    write_file(scratch_path("s_point.srs"),
        pl_export_text("s_point.srs", "", "global type s_point from structure\r\n\tlong x\r\nend type\r\n"));
    PlRun run{*context, context->frame};
    ASSERT_TRUE(pl_import_file(run, scratch_path("s_point.srs"), library));
    ui.start([this] { sys_open_painter_command(*context, sys_painter_structure, nullptr); });
    HWND select = ui.find("Select Structure");
    ASSERT_TRUE(select);
    SetDlgItemText(select, pl_control::name_edit, "s_point");
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.find("Modify Structure"));
    oracles.check_status_line(*context);
    ui.press(VK_ESCAPE);
    select = ui.find("Select Structure");
    ASSERT_TRUE(select);
    ui.press(VK_ESCAPE);
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(sys_all_sheets(*context).empty());
    oracles.check_status_line(*context);
    EXPECT_EQ(sys_status_text(*context), "Ready");
    EXPECT_EQ(oracles.count(Oracles::status_line), 1u);
}

// The debugger closed while the run stops in w_frame's open event, which the application's open event triggered,
// ends the run there: the application's open event does not go on to open a sheet in the frame that is gone.
TEST_F(EnvironmentWithTheSample, ClosingTheDebuggerAtAStopEndsTheRunQuietly)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_frame,,open,1", environment_profile_path());
    ui.start([this] { sys_open_debugger(*context); });
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND debugger = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(debugger) && ps_sheet(debugger)->debug && ps_sheet(debugger)->debug->stopped);
    oracles.before_action(*context);
    ui.press(VK_F4, with_control);
    ui.settle();
    EXPECT_FALSE(IsWindow(debugger));
    oracles.after_action(*context);
    EXPECT_EQ(oracles.count(Oracles::debugger_close), 1u);
}

// A run that the debugger holds at a stop before the application shows a window, with Database Profiles opened
// from the frame there and closed, has no window of its own to end it: the random-input test ends it by closing
// the debugger, and closing everything leaves no run going.
TEST_F(EnvironmentWithTheSample, ARunHeldAtAStopIsEndedByClosingTheDebugger)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_frame,,open,1", environment_profile_path());
    ui.start([this] { sys_open_debugger(*context); });
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND debugger = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(debugger) && ps_sheet(debugger)->debug && ps_sheet(debugger)->debug->stopped);
    ui.start([this] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(pdt_workspace_of(painter));
    if (GetActiveWindow() != context->frame)
        ui.press(VK_ESCAPE);
    ui.start([painter] { SendMessage(painter, WM_COMMAND, pdt_command_setup); });
    const HWND profiles = ui.find("Database Profiles");
    ASSERT_TRUE(profiles);
    ui.press(VK_ESCAPE);
    ASSERT_FALSE(IsWindow(profiles));
    ASSERT_TRUE(context->run);
    EXPECT_TRUE(end_the_run());
    EXPECT_FALSE(IsWindow(debugger));
    close_everything();
}

// Select Object in a script sheet that is maximized, whose own menu then stands first on the frame's bar, builds
// the sheet's menus again in the pop-ups that hold their commands, not in those one place further on: Search
// got a second User Events. The 487 actions of seed 4102079075.
TEST_F(EnvironmentWithTheSample, SelectObjectInAMaximizedScriptSheetBuildsItsOwnMenus)
{
    work_at_random(487, 4102079075u, Errands::before_settings_dialogs);
}

// A Select painter of a Gridform's data source, whose SQL the user typed to use an argument that its retrieval
// arguments do not define, sends nothing back and stays open; Create Executable, which asks the open painters
// first, is then refused with that painter's warning, though every entry compiles. The 490 actions of seed 42.
TEST_F(EnvironmentWithTheSample, ASelectPainterLeftWithAnUndefinedArgumentHoldsCreateExecutableBack)
{
    work_at_random(490, 42, Errands::before_settings_dialogs);
    EXPECT_GT(oracles.count(Oracles::executable), 0u);
}

// While the SQL painter that a script's Paste SQL opens signs on, the frame's bar shows no menu of the painter's
// before the painter has edited it: Delete Query..., which the painter takes out, shared D with Debug. Seed 402
// after 1586 actions.
TEST_F(EnvironmentWithTheSample, TheSqlPainterOfAScriptShowsNoUneditedMenuWhileItSignsOn)
{
    write_file(environment_profile_path(), "[Database]\nDBMS=ODBC\nDbParm=ConnectString='Driver=NoSuchDriver'\n");
    ASSERT_FALSE(context->connection);
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->application);
    ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_script); });
    const PsSheet* script = ps_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(script && script->editor);
    choose_event(ui, *script, "open");
    ui.show_boxes();
    ui.press('Q', with_control);
    const HWND kinds = ui.find("SQL Statement Type");
    ASSERT_TRUE(kinds);
    const HWND update = GetDlgItem(kinds, 1006);
    ui.double_click(update, GetClientRect(update).center());
    ASSERT_FALSE(ui.boxes().empty());
    ASSERT_NE(GetActiveWindow(), context->frame) << "the sign-on waits for the user";
    // By its text: the script painter's menu has a command of the same number.
    const HMENU bar = GetMenu(context->frame);
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup)
        for (int item = 0; item < GetMenuItemCount(GetSubMenu(bar, popup)); ++item)
            EXPECT_NE(GetMenuString(GetSubMenu(bar, popup), item, MF_BYPOSITION), "&Delete Query...");
    for (int left = 10; GetActiveWindow() != context->frame && left > 0; --left)
        ui.press(VK_ESCAPE);
    EXPECT_EQ(sys_active_sheet(*context), script->sheet) << "without a connection the painter does not stay";
}

// Create Executable that links a window compiled before an object that it uses changed on purpose compiles the
// window once more and lists its compile errors, which tell why no executable was made. The 2004 actions of seed
// 1015.
TEST_F(EnvironmentWithTheSample, CreateExecutableSaysWhyInTheCompileErrorsOfWhatWentIn)
{
    work_at_random(2004, 1015, Errands::with_completed_saves);
    EXPECT_GT(oracles.count(Oracles::executable), 0u);
}

// A column added to customers in the database painter's Alter Table, and then one that it had before, each deleted
// in a later Alter Table: the catalog keeps neither.
void EnvironmentWithTheSample::expect_no_old_code_run_after_a_failed_import(bool in_the_declarations)
{
    oracles.token_file = scratch_path("tokens.ini");
    oracles.clear_tokens();
    ASSERT_TRUE(store_token_line("t1", false));
    close_everything();
    ASSERT_TRUE(context->application);
    const std::string name = context->application->name;
    const std::string stored_in = context->application->library;
    std::string source;
    {
        const LibraryHandle opened = LMI_OPEN_LIBRARY(stored_in, LibraryMode::read);
        ASSERT_TRUE(opened);
        ASSERT_EQ(lmi_load_entry(*opened, name + ".sra", source), LmiResult::ok);
    }
    const std::string line = Oracles::token_line(oracles.token_file, "t1");
    const std::size_t at = source.find(line);
    ASSERT_NE(at, std::string::npos);
    source.replace(at, line.size(), Oracles::token_line(oracles.token_file, "t2"));
    const std::string_view head = "from application\r\n";
    const std::size_t failing_at = in_the_declarations ? source.find(head) + head.size() : at;
    ASSERT_LE(failing_at, source.size());
    const std::string failing = in_the_declarations ? "no_such_type z\r\n" : "no_such_variable = 1\r\n";
    const std::string file = scratch_path(name + ".sra");
    const auto import = [&](const std::string& text) {
        write_file(file, pl_export_text(name + ".sra", "", text));
        ui.start([&] {
            PlRun run{*context, context->frame};
            pl_import_file(run, file, stored_in);
        });
        answer_what_is_open();
    };
    import(std::string(source).insert(failing_at, failing));
    ASSERT_EQ(GetActiveWindow(), context->frame);
    const std::size_t boxes_before = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Run"}));
    std::vector<std::string> errors;
    list_lines_of("Compile Errors", errors);
    for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box)
        errors.push_back(ui.boxes()[box].caption + ": " + ui.boxes()[box].text);
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr(name))) << "the run started";
    EXPECT_EQ(oracles.tokens_written(), std::set<std::string>{});
    close_everything();
    // The source mended and imported again runs.
    import(source);
    const std::optional<std::vector<std::string>> run_errors = run_in_the_environment();
    ASSERT_TRUE(run_errors);
    EXPECT_THAT(*run_errors, testing::IsEmpty());
    EXPECT_EQ(oracles.tokens_written(), std::set<std::string>{"t2"});
    close_everything();
}

void EnvironmentWithTheSample::alter_table_deletes_columns()
{
    const HWND sheet = database_painter();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pick_customers(sheet));
    const PdtTableDef* table = customers_on(sheet);
    ASSERT_TRUE(table);
    const HWND dialog = alter_customers(*table);
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, name_cells + 5 * static_cast<int>(table->columns.size())));
    ui.type("added");
    ASSERT_TRUE(press_alter(dialog));
    ASSERT_TRUE(customers_have("added"));
    for (const std::string_view column : {"added", "phone"}) {
        EXPECT_TRUE(delete_customers_column(sheet, column)) << column;
        EXPECT_FALSE(customers_have(column)) << column;
        ASSERT_EQ(GetActiveWindow(), context->frame) << GetWindowText(GetActiveWindow());
    }
    EXPECT_TRUE(customers_have("city"));
}

TEST_F(EnvironmentWithTheSample, AlterTableDeletesAColumnAddedAndOneThatWasThere)
{
    alter_table_deletes_columns();
}

TEST_F(EnvironmentWithTheSample, SurvivesRandomInput)
{
    work_at_random();
}

// On PostgreSQL, whose server is stopped and started again between actions now and then.
class EnvironmentOnPostgreSQL : public EnvironmentWithTheSample {
protected:
    bool on_postgres() const override { return true; }
};

TEST_F(EnvironmentOnPostgreSQL, SurvivesRandomInputAndServerRestarts)
{
    work_at_random(1000);
    // The actions may have restarted the server no time at all, so it is restarted once more at their end, and
    // every painter is reached, in the environment started again on the profile that names the server.
    close_everything();
    sys_close_environment(*context);
    context.reset();
    open();
    // A painter that the user's own actions made unreachable is passed over, and said to be with why.
    std::size_t passed_over_by_the_user = 0;
    for (const Reach reach : reaches) {
        restart_server();
        if (!profile_reaches_the_server()) {
            std::cout << "the " << name_of(reach) << " is passed over: the profile's database, which the user "
                      << "changed, is not on the server that restarted\n";
            ++passed_over_by_the_user;
        } else if (const std::optional<PassedOver> skipped = reconnect(reach)) {
            EXPECT_TRUE(skipped->users_doing) << name_of(reach) << " was not reached: " << skipped->why;
            passed_over_by_the_user += skipped->users_doing ? 1 : 0;
        }
    }
    oracles.print(std::cout);
    EXPECT_GE(oracles.count(Oracles::reconnects) + passed_over_by_the_user, std::size(reaches));
}

// A menu that the actions left open, as File of a script sheet stays open when Save As... is not in it, is ended
// before a painter is reached: the keys that choose the script's event go to the sheet, not to the menu, where they
// chose Printer Setup.
TEST_F(EnvironmentOnPostgreSQL, AMenuLeftOpenIsEndedBeforeAPainterIsReached)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->application);
    ui.start([data] { SendMessage(data->sheet_window, WM_COMMAND, pa_command_script); });
    ASSERT_TRUE(ps_sheet(sys_active_sheet(*context)));
    ASSERT_FALSE(ui.choose_menu(context->frame, {"File", "Save As..."}));
    ASSERT_TRUE(a_menu_or_drag_holds_the_input());
    restart_server();
    reconnect(Reach::script_sql);
    EXPECT_EQ(oracles.count_on(Oracles::reconnects, name_of(Reach::script_sql)), 1u);
    EXPECT_EQ(GetActiveWindow(), context->frame) << GetWindowText(GetActiveWindow());
}

// A script that waits for the SQL painter that the user opened from it takes no Paste SQL, which the frame answers
// by bringing that painter forward: the script's SQL painter is passed over, as the user's doing.
TEST_F(EnvironmentOnPostgreSQL, AScriptWaitingForItsSqlPainterIsPassedOver)
{
    PaSheetData* data = application_painter();
    ASSERT_TRUE(data && data->application);
    open_application_scripts(ui, *context, *data);
    const PsSheet* script = ps_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(script && script->editor);
    ui.click(script->editor);
    ui.press('Q', with_control);
    const HWND kinds = ui.find("SQL Statement Type");
    ASSERT_TRUE(kinds);
    const HWND select = GetDlgItem(kinds, 1004);
    ui.double_click(select, GetClientRect(select).center());
    const HWND tables = ui.find("Select Tables");
    ASSERT_TRUE(tables);
    ui.click(GetDlgItem(tables, IDCANCEL));
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(painter));
    ASSERT_EQ(script->child_painter, painter);

    restart_server();
    const std::optional<PassedOver> skipped = reconnect(Reach::script_sql);
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(skipped->users_doing) << skipped->why;
    EXPECT_EQ(oracles.count_on(Oracles::reconnects, name_of(Reach::script_sql)), 0u);
    EXPECT_TRUE(IsWindow(painter));
}

// A Gridform that the user deleted from the sample's library cannot be previewed at a restart: its reach is passed
// over as the user's doing, which the library shows, not as a painter that refused to open it. Seed 876 failed so
// after 20,000 actions, in which the user had deleted d_customers.
TEST_F(EnvironmentOnPostgreSQL, AGridformTheUserDeletedIsPassedOverAsTheUsersDoing)
{
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(full_path(library), LibraryMode::read_write);
        ASSERT_TRUE(opened);
        ASSERT_EQ(LMI_DELETE_ENTRY(*opened, "d_customers.srd"), LmiResult::ok);
        LMI_DELETE_ENTRY(*opened, "d_customers.gfo");
    }
    restart_server();
    const std::optional<PassedOver> skipped = reconnect(Reach::gridform_preview);
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(skipped->users_doing) << skipped->why;
    EXPECT_EQ(GetActiveWindow(), context->frame) << GetWindowText(GetActiveWindow());
}

// Each painter that uses the connection, reached as a user reaches it right after a restart, connects again: at its
// first command, or at the second after the first said the connection was lost.
TEST_F(EnvironmentOnPostgreSQL, EachPainterConnectsAgainAfterARestart)
{
    for (const Reach reach : reaches) {
        restart_server();
        reconnect(reach);
        EXPECT_EQ(oracles.count_on(Oracles::reconnects, name_of(reach)), 1u) << name_of(reach) << " was not reached";
        EXPECT_EQ(GetActiveWindow(), context->frame) << name_of(reach) << " left " << GetWindowText(GetActiveWindow());
    }
}

// A database painter left open while the server restarts lists the tables at its next Tables, or at the one after
// that said that the connection was lost.
TEST_F(EnvironmentOnPostgreSQL, ADatabasePainterOpenAtARestartListsTheTablesAgain)
{
    const HWND sheet = database_painter();
    ASSERT_TRUE(sheet);
    restart_server();
    std::string said;
    const std::optional<bool> reached = next_command_in(sheet, said);
    ASSERT_TRUE(reached) << passed_over->why;
    EXPECT_TRUE(*reached) << said;
}

// The reach of Alter Table finds customers where the sizes that the user left the frame in, and the sheet's
// scrolling, put it out of sight: under the frame's status line, where a double click reaches the status line and
// opens nothing. It brings the table into sight as a user does. Seed 1555197670 failed so at its end, after 1,000
// actions.
TEST_F(EnvironmentOnPostgreSQL, AlterTableIsReachedOnATableThatTheUsersLayoutPutOutOfSight)
{
    const HWND sheet = database_painter();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pick_customers(sheet));
    const PdtTableDef* table = customers_on(sheet);
    ASSERT_TRUE(table);
    MoveWindow(context->frame, 30, 10, 250, 120);
    SendMessage(sheet, WM_VSCROLL, SB_THUMBPOSITION, 4);
    ui.settle();
    POINT caption = table_caption;
    ClientToScreen(table->window, caption);
    ASSERT_NE(WindowFromPoint(caption), table->window);
    restart_server();
    reconnect(Reach::alter_table);
    EXPECT_EQ(oracles.count_on(Oracles::reconnects, name_of(Reach::alter_table)), 1u);
}

// An Alter Table of the database painter's that needs a table which another session holds in an open transaction,
// as a run of the application under the debugger holds the tables that its windows retrieved, is refused by the
// server once its wait for the lock runs out; the painter reports the database's error and the table stays as it
// was. The server waited for good, so that the environment, whose run could never end that transaction, hung: seed
// 812 hung so after 3,513 actions.
TEST_F(EnvironmentOnPostgreSQL, AnAlterTableThatWaitsForALockHeldElsewhereReportsTheDatabasesError)
{
    const HWND sheet = database_painter();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pick_customers(sheet));
    const DbiSessionPtr holder = database->connect();
    DBI_STARTTRAN(*holder);
    ASSERT_FALSE(rows_of(*holder, "select id from customers").empty());
    ASSERT_EQ(rows_stored("select 1 from pg_locks l join pg_class c on c.oid = l.relation where c.relname = "
                          "'customers' and l.pid <> pg_backend_pid()"),
        1u);
    const std::size_t boxes_before = ui.boxes().size();
    EXPECT_FALSE(delete_customers_column(sheet, "phone"));
    EXPECT_TRUE(std::any_of(ui.boxes().begin() + static_cast<std::ptrdiff_t>(boxes_before), ui.boxes().end(),
        [](const ShownBox& box) { return sqlstate_of(box.text) == "55P03"; }));
    close_sheets_opened_since({sheet});
    DBI_ROLLBACK(*holder);
    EXPECT_TRUE(customers_have("phone"));
}

// A preview open at a restart whose select the database now refuses, as it does once an Alter Table deleted a column
// that the select names, is reached when its retrieve reports the database's own error; the rows that it still
// shows from before are no such answer. Seed 812 failed so after 4,834 actions, where the user's Alter Table had
// deleted orders.customer_id under d_order_list.
TEST_F(EnvironmentOnPostgreSQL, APreviewWhoseSelectTheDatabaseRefusesIsReachedByReportingTheError)
{
    const PlObjectRequest request{.name = "d_order_list", .library = library, .mode = PlOpenMode::Open};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, &request); });
    answer_what_is_open();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    answer_what_is_open();
    const HWND sheet = sys_active_sheet(*context);
    const PgftSheet* preview = pgft_sheet(sheet);
    ASSERT_TRUE(preview && preview->gridform);
    const HWND gridform = preview->gridform;
    std::string select;
    SendMessage(gridform, GFM_GET_SQL_SELECT, 0, to_lparam(&select));
    ASSERT_GT(SendMessage(gridform, GFM_ROW_COUNT), 0);
    std::string said;
    EXPECT_TRUE(shows_what_the_database_answers(gridform, select, ui.boxes().size(), said)) << said;

    database->run("alter table orders drop column customer_id");
    EXPECT_FALSE(shows_what_the_database_answers(gridform, select, ui.boxes().size(), said));
    restart_server();
    said.clear();
    const std::optional<bool> reached = next_command_in(sheet, said);
    ASSERT_TRUE(reached) << passed_over->why;
    EXPECT_TRUE(*reached) << said;
    EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 0);
}

// A run whose only window left is hidden, as a window saved not visible leaves it, takes no input while the frame
// waits for it. The run's reach ends it from the desktop's task list, so that the painter reached next opens, and so
// does closing everything at the end, so that the environment is not closed under a run that goes on. The reach once
// returned with the run going and the frame disabled, so that the end's Alter Table did not open, and the environment
// was then closed and freed under the run, whose end used it. Found with seed 33 after 5,000 actions.
TEST_F(EnvironmentOnPostgreSQL, ARunLeftWithAHiddenWindowIsEndedBeforeTheNextPainter)
{
    ASSERT_TRUE(store_open_lines("w_frame.Visible = false", LinesGo::last));
    close_everything();
    restart_server();
    reconnect(Reach::run);
    EXPECT_FALSE(context->run);
    reconnect(Reach::alter_table);
    EXPECT_EQ(oracles.count_on(Oracles::reconnects, name_of(Reach::alter_table)), 1u);

    ASSERT_TRUE(application_painter());
    ui.press('R', with_control);
    ASSERT_TRUE(context->run);
    close_everything();
    EXPECT_FALSE(context->run);
}

TEST_F(EnvironmentOnPostgreSQL, AlterTableDeletesAColumnAddedAndOneThatWasThere)
{
    alter_table_deletes_columns();
}

// Exit at a stop ends the run first, even when a painter's question then keeps the environment open: the stopped
// script does not go on without the windows that the run's end closed. The 299 actions of seed 42 on PostgreSQL.
TEST_F(EnvironmentOnPostgreSQL, ExitAtAStopThatAQuestionCancelsEndsTheRun)
{
    work_at_random(300, 42, Errands::before_settings_dialogs);
    EXPECT_GT(oracles.count(Oracles::debugger_close), 0u);
}

void EnvironmentWithTheSample::work_at_random(
    unsigned default_actions, std::optional<unsigned> fixed_seed, Errands errands)
{
    // Unless MONKEY_SEED gives one, every run takes another seed, which it prints; a run of the continuous
    // integration (CI set) takes the seed of the commit it tests (RANDOM_INPUT_SEED, which scripts/test sets from
    // the commit's hash), so that each change is judged by a run of its own that its author can give again.
    const unsigned any_seed = std::getenv("CI") ? setting("RANDOM_INPUT_SEED", 1) : std::random_device{}();
    const unsigned seed = fixed_seed.value_or(setting("MONKEY_SEED", any_seed));
    const unsigned actions = fixed_seed ? default_actions : setting("MONKEY_ACTIONS", default_actions);
    std::cout << "random input on the environment: seed " << seed << ", " << actions << " actions\n";
    ui.show_boxes();
    Monkey monkey(ui, seed);
    reach_random.seed(seed);
    monkey.settings_dialogs = errands != Errands::before_settings_dialogs;
    monkey.saves_completed = errands <= Errands::with_completed_saves;
    monkey.cancels_and_stops = errands <= Errands::with_cancels_and_stops;
    monkey.more_settings = errands <= Errands::with_every_settings_dialog;
    monkey.attribute_changes = errands <= Errands::with_attribute_changes;
    if (monkey.more_settings)
        write_file(scratch_path("res.txt"), ""); // a resources file that lists nothing
    monkey.check_outs = errands <= Errands::with_check_outs;
    if (monkey.check_outs)
        ASSERT_EQ(LMI_CREATE_LIBRARY(scratch_path("working.kvl")), LmiResult::ok);
    if (monkey.cancels_and_stops) {
        // The library has a global structure for the errands to open.
        write_file(scratch_path("s_point.srs"),
            pl_export_text("s_point.srs", "", "global type s_point from structure\r\n\tlong x\r\nend type\r\n"));
        PlRun run{*context, context->frame};
        ASSERT_TRUE(pl_import_file(run, scratch_path("s_point.srs"), library));
    }
    if (errands <= Errands::with_stored_tokens) {
        // The runs have a token to leave from the start.
        monkey.token_file = oracles.token_file = scratch_path("tokens.ini");
        oracles.clear_tokens();
        ASSERT_TRUE(store_token_line("t0", false));
        close_everything();
    }
    if (server)
        monkey.restart_server = [this] { restart_server_and_reconnect(); };
    // What differs from the catalog before the errand's Alter Table came from elsewhere; what differs after it,
    // from the painter.
    monkey.altering = [this](HWND painter, bool closed) {
        ui.settle();
        if (GetActiveWindow() == context->frame)
            oracles.compare_database_painters(*context, closed ? painter : HWND{});
    };
    monkey.dialog_input = [this] { oracles.note_dialog_input(*context); };
    unsigned unseen = 0; // actions with no window to take them, or only a disabled one
    unsigned in_runs = 0;
    for (unsigned left = actions; left > 0 && !HasFailure(); --left) {
        reopen_if_closed();
        restore_a_minimized_window();
        const HWND active = GetActiveWindow();
        unseen += !active || !IsWindowEnabled(active);
        in_runs += context->run != nullptr;
        if (tracing)
            trace_action(actions - left);
        oracles.before_action(*context);
        monkey.act(*context);
        oracles.input_after_opening = monkey.compound;
        changes.note(ui.boxes());
        // A name typed at random is taken in the current folder; it must not reach outside the sandbox.
        if (!full_path(current_folder()).starts_with(full_path(scratch_path(""))))
            set_current_folder(scratch_path(""));
        keep_library_places_in_sandbox();
        ui.settle();
        if (!IsWindow(context->frame))
            continue;
        oracles.after_action(*context);
        oracles.check_views(*context);
        // The last action's libraries are checked at the end.
        if ((actions - left + 1) % actions_between_library_checks == 0 && left > 1)
            check_libraries_from_outside(actions - left);
        restart_under_an_open_painter();
        if (HasFailure())
            std::cout << "after action " << actions - left << " of seed " << seed << "\n";
    }
    std::cout << in_runs << " actions fell on runs of the sample\n";
    if (server)
        std::cout << "the server restarted " << restarts << " times during the actions\n";
    EXPECT_LT(unseen, actions / 20 + 1);
    ui.screenshot("environment_after_random_input", context->frame);
    if (IsWindow(context->frame))
        oracles.check_database_painters_at_the_end(*context);
    close_everything();
    reopen_if_closed();
    // Embedded SQL is compiled against the painters' connection, to the sample's database, whatever the profile
    // was changed to.
    WritePrivateProfileString("Database", "DBMS", "ODBC", environment_profile_path());
    WritePrivateProfileString("Database", "DbParm", database->dbparm(), environment_profile_path());
    // The Database Profile Setup may have asked for a prompt at each sign-on, which would offer the data sources
    // in place of the connect string.
    WritePrivateProfileString("Database", "Prompt", "0", environment_profile_path());
    PdxSignonStatus status{};
    ASSERT_TRUE(PDX_PROFILESIGNON(*context, {}, context->frame, std::nullopt, &status, false, false))
        << static_cast<int>(status)
        << ", the profile's database: " << GetPrivateProfileString("Database", "DBMS", "", environment_profile_path())
        << " " << GetPrivateProfileString("Database", "DbParm", "", environment_profile_path());

    const std::set<std::string> unfinished = boxes_of_unfinished_work();
    const std::set<std::string> missing_gridforms = gridforms_named_but_missing();
    if (!oracles.token_file.empty())
        copy_the_application();
    const std::optional<std::vector<std::string>> link_errors = make_executable();
    std::optional<std::vector<std::string>> run_errors;
    if (!oracles.token_file.empty()) {
        close_everything(); // what Create Executable left open
        std::cout << "the current application's stored open event leaves the tokens "
                  << Oracles::listed(oracles.tokens_stored(*context)) << "\n";
        if (link_errors && link_errors->empty())
            run_the_executable();
        run_errors = run_in_the_environment();
    }
    close_everything();

    std::set<std::string> libraries = {full_path(library)};
    for (const FileInfo& file : list_folder(scratch_path(""), "*.kvl"))
        libraries.insert(full_path(scratch_path(file.name)));
    for (const std::string& path : OB_GET_LIBLIST(*context->ob_context))
        libraries.insert(full_path(path));
    for (const std::string& path : libraries) {
        if (!file_exists(path))
            continue;
        LmiResult why{};
        EXPECT_TRUE(LMI_OPEN_LIBRARY(path, LibraryMode::read, &why)) << path << ": " << lmi_result_text(why);
        expect_entries_compile(path);
        expect_export_and_import_to_give_the_same_bytes(path);
    }
    std::vector<std::string> failing;
    for (const Broken& entry : broken)
        failing.push_back(ascii_lower(entry.name));
    expect_broken_entries_explained();
    // A link may fail over an object that the user deleted or moved on purpose, which the compile need not see,
    // as a Gridform that a window names; and Create Executable stops at a painter that holds the user's
    // unfinished work and will not close. Otherwise what it lists names an entry that fails to compile.
    // A name, not a part of a longer one: z1 is not named by a line on z12.
    const auto names_a_failing_entry = [&failing](const std::string& line) {
        const std::set<std::string> named = words_of(line);
        return std::ranges::any_of(failing, [&named](const std::string& name) {
            const std::set<std::string> words = words_of(name);
            return !words.empty() && std::ranges::includes(named, words);
        });
    };
    const auto unexplained = [&](const std::vector<std::string>& lines) {
        std::string listed;
        for (const std::string& line : lines) {
            if (missing_gridforms.contains(line))
                std::cout << line << "\n  (a Gridform control names it, and no library holds it)\n";
            else if (changes.used_by(line, {}).empty() && !unfinished.contains(line) && !names_a_failing_entry(line))
                listed += "\n  " + line;
        }
        return listed;
    };
    // With an application current, Create Executable can be given once the sheets are closed; the application
    // painter refuses it while a painter that holds the user's unfinished work stays open.
    if (!link_errors && context->application && !context->application->name.empty()) {
        if (unfinished.empty())
            oracles.holds(Oracles::executable, false,
                "Create Executable could not be given on " + context->application->name + " after the actions");
        else
            std::cout << "Create Executable is not given: a painter that holds the user's unfinished work is open\n";
    }
    if (link_errors) {
        const std::string listed = unexplained(*link_errors);
        oracles.holds(Oracles::executable, listed.empty(),
            "Create Executable fails with what names no entry that fails to compile:" + listed);
        if (!oracles.token_file.empty())
            oracles.holds(Oracles::runs_stored_code, listed.empty(),
                "Create Executable lists what names no entry that fails to compile:" + listed);
    }
    if (run_errors) {
        const std::string listed = unexplained(*run_errors);
        oracles.holds(Oracles::runs_stored_code, listed.empty(),
            "File > Run does not start, with what names no entry that fails to compile:" + listed);
    }
    oracles.print(std::cout);
}

} // namespace
} // namespace kv::test
