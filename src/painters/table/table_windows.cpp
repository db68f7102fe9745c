// Table windows: a captioned child of the workspace for each open table, listing its columns, and
// the Select Tables dialog that opens them.
#include "dbi/catalog.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/window_routines.h"
#include "painters/table/workspace.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Choosing names in the Select Tables dialog leads pdt_select_tables to read each one into a
// record, for which pdt_open_table_window makes a caption window filled by a list box of columns.
// The windows hold no table data: PDT_TBLPROC finds the workspace through sys_sheet_data and the
// record by its window handle, so a record's window field is the link between the two. Mouse and
// focus handlers store the table in the sheet's current_table before a command goes to the sheet
// window, because the command itself carries just a number. Positions come from place_table,
// shared by opening and arranging.
constexpr int id_columns = 100;
constexpr int id_tables = 101;
constexpr int id_new = 102;

std::string list_box_text(HWND list, int line)
{
    // LB_GETTEXTLEN answers a negative value for a line that does not exist; clamping it to 0
    // gives an empty string instead of a huge size. The length leaves out the terminator, which
    // LB_GETTEXT writes into the string's own terminating position.
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, line))), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), to_lparam(text.data()));
    return text;
}

std::string table_class(const PdtWorkspace& workspace)
{
    // The sheet number keeps the class names of two open sheets apart: sheet 3 uses "PdtTable3".
    return "PdtTable" + std::to_string(workspace.sheet_number);
}

std::string column_text(const PdtColumnDef& column)
{
    // Width and scale are shown just when positive: a column "price" of width 8 and scale 2 reads
    // "price (8,2)", with scale 0 "price (8)", and without a width "price".
    std::string text = column.name;
    if (column.has_width && column.width > 0) {
        text += " (" + std::to_string(column.width);
        if (column.scale > 0)
            text += "," + std::to_string(column.scale);
        text += ")";
    }
    return text;
}

PdtTableDef* table_of(HWND window)
{
    // Null means either no workspace or no record with this handle. The second holds while a table
    // window is being created, since its record gets the handle after CreateWindow returns.
    PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(nullptr, window);
    return workspace ? pdt_find_table_by_window(*workspace->sheet, window) : nullptr;
}

void make_current(HWND window)
{
    // When no record matches the window, this clears current_table rather than leaving the
    // previous table selected.
    if (PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(nullptr, window))
        workspace->sheet->current_table = table_of(window);
}

// The table's popup menu, whose commands go to the sheet's dispatcher.
void show_popup(HWND window)
{
    PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(nullptr, window);
    PdtTableDef* table = table_of(window);
    if (!workspace || !table)
        return;
    // The menu commands carry no table, so current_table has to be set before the menu appears;
    // do_command reads it from the sheet.
    workspace->sheet->current_table = table;
    const HMENU menu = LoadMenu(pdt_module(), table->is_view ? 6753 : 6750);
    if (!menu)
        return;
    const POINT at = GetCursorPos();
    // The loaded menu is a bar whose first entry holds the popup, hence GetSubMenu. Naming the
    // sheet window as owner sends the chosen command to PDT_WNDPROC instead of the table window.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, workspace->sheet_window);
    DestroyMenu(menu);
}

// One variable serves the column lists of all table windows, because they share the ListBox class
// and so the same previous procedure.
WNDPROC list_procedure = nullptr;

// The column list passes right clicks to its table window.
LRESULT column_list_procedure(HWND list, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONDOWN) {
        // Records are found by the table window's handle, so the parent is passed, not the list.
        // Returning here keeps the click from the list's own handling.
        show_popup(GetParent(list));
        return 0;
    }
    return CallWindowProc(list_procedure, list, message, wParam, lParam);
}

LRESULT PDT_TBLPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
        show_popup(window);
        return 0;
    // A double click on the caption counts like one in the client area, and returning 0 keeps the
    // default caption action, maximizing, from running.
    case WM_NCLBUTTONDBLCLK:
    case WM_LBUTTONDBLCLK:
        make_current(window);
        // Posting lets this mouse handler finish before the definition dialog starts its own
        // message loop.
        if (PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(nullptr, window))
            PostMessage(workspace->sheet_window, WM_COMMAND, pdt_command_definition);
        return 0;
    case WM_SIZE: {
        // The list is created after the table window, so a size message sent during creation finds
        // no list yet; pdt_open_table_window therefore sizes it once more at the end.
        const RECT client = GetClientRect(window);
        MoveWindow(GetDlgItem(window, id_columns), 0, 0, client.right, client.bottom, true);
        return 0;
    }
    // A click in the list reaches this window as WM_MOUSEACTIVATE too, since default handling
    // passes that message to the parent. The break leaves activation and focus to DefWindowProc.
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
        make_current(window);
        break;
    case WM_COMMAND:
        // A double click on a column opens the table's definition.
        if (static_cast<int>(wParam & 0xFFFF) == id_columns && HIWORD(lParam) == LBN_DBLCLK) {
            make_current(window);
            if (PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(nullptr, window))
                PostMessage(workspace->sheet_window, WM_COMMAND, pdt_command_definition);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void register_table_class(const PdtWorkspace& workspace)
{
    WNDCLASS window_class;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click in its
    // client area would not open the definition.
    window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = PDT_TBLPROC;
    window_class.cbWndExtra = 4;
    window_class.hInstance = pdt_module();
    window_class.hCursor = LoadCursor({}, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for "no brush".
    window_class.hbrBackground = HBRUSH{static_cast<std::uint16_t>(COLOR_WINDOW + 1)};
    window_class.lpszClassName = table_class(workspace);
    RegisterClass(window_class); // already there from an earlier table of this sheet
}

// Lives on the stack of pdt_select_tables and is reached by the dialog through a pointer, which
// stays valid because the dialog is modal. The procedure fills chosen and new_table; the caller
// reads them once the dialog has ended.
struct SelectTables {
    PdtWorkspace* workspace = nullptr;
    DbiTableList tables;
    std::vector<std::string> chosen;
    bool new_table = false;
};

DialogTemplate select_tables_template()
{
    using namespace dlg;
    // LBS_SORT makes the line order differ from that of the loaded tables, so a line number is no
    // index into them and the choice is handed back as names.
    return {"Select Tables",
        with_buttons(captioned("&Tables:", list(id_tables).with(LBS_MULTIPLESEL | LBS_SORT).width(32).lines(12)),
            {default_button(IDOK, "&Open"), cancel(), button(id_new, "&New...")})};
}

LRESULT select_tables_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = from_lparam<SelectTables>(lParam);
        // WM_COMMAND does not carry the state pointer, so it is kept as a window property. Both
        // ways out of the dialog remove it before EndDialog.
        SetProp(dialog, "KVDATA030", lParam);
        const HWND list = GetDlgItem(dialog, id_tables);
        for (const DbiTableEntry& entry : state->tables)
            if (!entry.is_system)
                SendMessage(list, LB_ADDSTRING, 0, to_lparam(entry.name.c_str()));
        SYS_INIT_DIALOG(state->workspace->sheet->context, dialog);
        return 1;
    }
    case WM_COMMAND: {
        auto* state = from_lparam<SelectTables>(GetProp(dialog, "KVDATA030"));
        const int id = static_cast<int>(wParam & 0xFFFF);
        // A double click on a line acts like Open and takes the whole selection, not just the line
        // clicked.
        if (id == IDOK || (id == id_tables && HIWORD(lParam) == LBN_DBLCLK)) {
            const HWND list = GetDlgItem(dialog, id_tables);
            const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
            for (int i = 0; i < count; ++i)
                if (SendMessage(list, LB_GETSEL, i) > 0)
                    state->chosen.push_back(list_box_text(list, i));
            RemoveProp(dialog, "KVDATA030");
            EndDialog(dialog, IDOK);
            return 1;
        }
        if (id == id_new || id == IDCANCEL) {
            state->new_table = id == id_new;
            RemoveProp(dialog, "KVDATA030");
            EndDialog(dialog, id);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

constexpr int table_width = 180;
constexpr int margin = 2 * (8 + 10); // two character widths and their gap
constexpr int row_gap = 45;

// Where a new table window goes: right of the lowest of the tables that take part, or at the start of a
// new row below it when it would not fit the workspace.
template <typename TakesPart>
POINT place_table(const PdtWorkspace& workspace, int width, TakesPart takes_part)
{
    // As an example, take a lowest table spanning 36 to 216 across and 45 to 200 down, with
    // another beside it ending at 432. The new one starts at x = 432 + 36 = 468, y = 45. At width
    // 180 it needs 468 + 180 + 28 = 676; in a client area 600 wide it goes to (36, 245) instead.
    bool any = false;
    RECT lowest{};
    std::vector<RECT> placed;
    for (const PdtTablePtr& other : workspace.sheet->tables) {
        if (!other->window || !takes_part(*other))
            continue;
        const RECT rect = pdt_get_child_rect(other->window);
        placed.push_back(rect);
        // The strict comparison keeps the earlier table when two end at the same height.
        if (!any || rect.bottom > lowest.bottom)
            lowest = rect;
        any = true;
    }
    if (!any)
        return {margin, row_gap};
    const RECT client = GetClientRect(workspace.sheet_window);
    // Tables that start right of the lowest one and overlap its band, widened upward by row_gap,
    // count as its row. The new window must clear the furthest of them, not just the lowest table.
    int max_right = lowest.right;
    for (const RECT& rect : placed)
        if (rect.bottom > lowest.top - row_gap && rect.top < lowest.bottom && rect.left >= lowest.right
            && rect.right > max_right)
            max_right = rect.right;
    POINT at{max_right + margin, lowest.top == 0 ? row_gap : lowest.top};
    // Just the width is tested; a new row may begin below the visible part of the workspace.
    if (at.x + width + 8 + 20 > client.right)
        at = {margin, lowest.bottom + row_gap};
    return at;
}

} // namespace

void pdt_arrange_tables(PdtWorkspace& workspace)
{
    // The placed flags are working state for this function. They start cleared so that the first
    // table lands at the starting corner, whatever the windows' present positions.
    for (const PdtTablePtr& table : workspace.sheet->tables)
        table->placed = false;
    for (const PdtTablePtr& table : workspace.sheet->tables) {
        if (!table->window)
            continue;
        const RECT rect = pdt_get_child_rect(table->window);
        const POINT at =
            place_table(workspace, rect.right - rect.left, [](const PdtTableDef& other) { return other.placed; });
        MoveWindow(table->window, at.x, at.y, rect.right - rect.left, rect.bottom - rect.top, true);
        // Set after the move, so a table never takes part in its own placement but does in that of
        // the tables after it. Sizes are kept.
        table->placed = true;
    }
    for (const PdtTablePtr& table : workspace.sheet->tables)
        table->placed = false;
}

HWND pdt_open_table_window(PdtWorkspace& workspace, PdtTableDef& table)
{
    register_table_class(workspace);
    const int line = std::max(GetSystemMetrics(SM_CYMENU), 16);
    // The height shows at most columns_shown lines and at least one. With 12 columns, a setting of
    // 8, lines of 20 and a caption of 20 it is 20 + 20 * 8 + 8 = 188; a table without columns
    // still gets one line.
    const int height = GetSystemMetrics(SM_CYCAPTION)
        + line * std::min(workspace.columns_shown, std::max<int>(1, static_cast<int>(table.columns.size()))) + 8;
    const POINT at = place_table(workspace, table_width, [](const PdtTableDef& other) { return other.window; });
    const HWND window = CreateWindow(table_class(workspace), table.name,
        WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS | WS_SYSMENU, at.x, at.y, table_width,
        height, workspace.sheet_window, child_id(0));
    if (!window)
        return {};
    // Must come before pdt_refresh_table_window, which returns at once for a record without a
    // window. On failure above, the record is left as it was.
    table.window = window;
    const HWND list = CreateWindow(
        "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 10, 10, window, child_id(id_columns));
    // The returned procedure is what column_list_procedure hands other messages on to.
    list_procedure = subclass_window(list, column_list_procedure);
    pdt_refresh_table_window(table);
    const RECT client = GetClientRect(window);
    MoveWindow(GetDlgItem(window, id_columns), 0, 0, client.right, client.bottom, true);
    return window;
}

void pdt_refresh_table_window(PdtTableDef& table)
{
    if (!table.window)
        return;
    SetWindowText(table.window, table.name);
    const HWND list = GetDlgItem(table.window, id_columns);
    // The list is refilled from scratch, so a second call does not double the columns. It has no
    // LBS_SORT, so they keep the record's order.
    SendMessage(list, LB_RESETCONTENT);
    for (const PdtColumnDef& column : table.columns)
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(column_text(column).c_str()));
}

void pdt_close_table_windows(PdtWorkspace& workspace)
{
    if (!workspace.sheet)
        return;
    // The handle is taken out of the record before the window goes, so messages sent during
    // destruction no longer find the table. IsWindow skips a handle whose window is already gone.
    for (const PdtTablePtr& table : workspace.sheet->tables)
        if (const HWND window = std::exchange(table->window, {}); window && IsWindow(window))
            DestroyWindow(window);
}

void pdt_select_tables(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    SelectTables state{.workspace = &workspace, .tables = DBI_DATABASELOAD(sheet.session())};
    const int answer = KVC_DIALOGBOXPARAM(
        select_tables_template(), workspace.sheet_window, select_tables_procedure, to_lparam(&state));
    // Tested before the answer, which is id_new here and would be dropped as not IDOK. The command
    // is posted, so the table dialog starts after this one has returned.
    if (state.new_table) {
        PostMessage(workspace.sheet_window, WM_COMMAND, pdt_command_new_table);
        return;
    }
    if (answer != IDOK)
        return;
    for (const std::string& name : state.chosen) {
        // The dialog gives back names alone; the entry supplies the owner needed to find or read
        // the table.
        const auto entry = std::ranges::find(state.tables, name, &DbiTableEntry::name);
        if (entry == state.tables.end())
            continue;
        if (PdtTableDef* open = pdt_find_table(entry->name, entry->owner, sheet); open && open->window) {
            BringWindowToTop(open->window);
            continue;
        }
        // The sheet owns the record while it is read, and current_table points into it for
        // pdt_reload_table.
        sheet.new_table = std::make_unique<PdtTableDef>(PdtTableDef{.name = entry->name, .owner = entry->owner});
        sheet.current_table = sheet.new_table.get();
        if (!pdt_reload_table(sheet, workspace.sheet_window, workspace.sheet_window, false)) {
            sheet.new_table.reset();
            // The record has just been freed, so the pointer to it must go too. The loop then
            // carries on with the remaining names.
            sheet.current_table = nullptr;
            MessageBox(workspace.sheet_window, "Table " + name + " could not be read:\n" + sheet.session().errtext,
                "Database", MB_OK | MB_ICONSTOP);
            continue;
        }
        if (sheet.current_table)
            pdt_open_table_window(workspace, *sheet.current_table);
    }
}

} // namespace kv
