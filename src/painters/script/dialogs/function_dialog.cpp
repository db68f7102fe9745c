// The New Function and Function Declaration dialog. The arguments are edited in a grid of four
// visible rows with a scroll bar of its own; the row whose cell last had the focus is marked, and
// Insert and Delete act on it. The dialog works on a copy of the sheet's declaration, which takes it
// over only on OK.
#include "painters/script/routines/function_painter.h"

#include "frame/objects/object_dialogs.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/kit/kit.h"
#include "painters/script/commands.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Runs a modal dialog that edits a copy of a sheet's function declaration. The argument vector is
// the master and the four rows are a window onto it: an argument's index is top plus its visible
// row. Scrolling, adding, inserting and deleting go through lay_out_rows, which refills the cells,
// while on_cell_notice carries what the user enters the other way. Keys pressed in a cell arrive
// through the subclass procedures, and focus notifications move the mark that Insert and Delete
// rely on. WM_INITDIALOG has to store the FunctionDialog pointer before any of this can run.
enum : int {
    id_name = 100,
    id_access = 101,
    id_returns = 102,
    id_first_row = 103, // marker, number, name, type and passing of row k at 103 + 5k to 107 + 5k
    id_scroll = 123,
    id_add = 124,
    id_insert = 125,
    id_delete = 126,
    id_row_end = 128,
};
// The ids are packed: four rows of five cells take 103 to 122, and id_scroll is 123. A fifth row
// would need 123 to 127, so raising this means moving the ids behind the grid as well.
constexpr int visible_rows = 4;
constexpr int cells_per_row = 5;
constexpr int longest_argument_name = 42;
constexpr int longest_type = 40;

enum Cell : int { marker, number, name_cell, type_cell, passing_cell };

// The position in this list is what passing_position returns and what on_cell_notice turns back
// into a PsPassing, so the three must change together.
constexpr std::string_view passing_names[] = {"value", "reference", "readonly"};

// Lives on the stack of ps_function_declaration while the modal dialog runs. top is the index of
// the argument in visible row 0 and is kept within 0 to last_top.
struct FunctionDialog {
    int mode = 0; // 0 a new function, 1 the declaration of this one
    PsSheet* sheet = nullptr;
    PsFunctionDeclaration declaration;
    int top = 0;
    int marked = -1; // the visible row, or -1
    bool filling = false;
};

// Row 2's type cell is 103 + 2 * 5 + 3 = 116; going back, row_of(116) gives 13 / 5 = 2 and
// cell_of(116) gives 13 % 5 = 3.
int cell_id(int row, Cell cell)
{
    return id_first_row + row * cells_per_row + cell;
}

int row_of(int id)
{
    return id >= id_first_row && id < id_first_row + visible_rows * cells_per_row ? (id - id_first_row) / cells_per_row
                                                                                  : -1;
}

Cell cell_of(int id)
{
    return static_cast<Cell>((id - id_first_row) % cells_per_row);
}

// Dereferences the pointer stored by WM_INITDIALOG without a check, so it must not be called
// before that message or after the property has been released.
FunctionDialog& data_of(HWND dialog)
{
    return *from_lparam<FunctionDialog>(KVC_PROPGET(dialog));
}

int argument_count(const FunctionDialog& data)
{
    return static_cast<int>(data.declaration.arguments.size());
}

// The highest first index that still fills the rows: 6 arguments give 2, and 4 or fewer give 0.
int last_top(const FunctionDialog& data)
{
    return std::max(0, argument_count(data) - visible_rows);
}

int passing_position(PsPassing passing)
{
    return passing == PsPassing::readonly ? 2 : static_cast<int>(passing);
}

// Clears the old marker before writing the new one, so at most one row shows it. The mark outlives
// the focus: pressing the Insert or Delete button takes the focus out of the grid, yet marked
// still tells which row to act on. Passing -1 leaves no row marked.
void mark_row(HWND dialog, FunctionDialog& data, int row)
{
    if (data.marked >= 0)
        SetDlgItemText(dialog, cell_id(data.marked, marker), "");
    data.marked = row;
    if (row >= 0)
        SetDlgItemText(dialog, cell_id(row, marker), ">");
}

// Must follow any change of top or of the number of arguments while the dialog is shown. It
// corrects top itself, so a caller that has deleted an argument need not do so first.
void lay_out_rows(HWND dialog, FunctionDialog& data)
{
    // SetDlgItemText raises the same change notifications as typing. Without the flag, merely
    // showing a stored name longer than 42 characters would write it back cut short.
    data.filling = true;
    const int count = argument_count(data);
    const HWND scroll = GetDlgItem(dialog, id_scroll);
    // With 4 arguments or fewer everything fits, so the bar is hidden and top returns to 0. With 6
    // the range is 0 to 2, one position for each possible top.
    if (count < visible_rows + 1) {
        data.top = 0;
        ShowWindow(scroll, SW_HIDE);
    } else {
        data.top = std::clamp(data.top, 0, last_top(data));
        SetScrollRange(scroll, SB_CTL, 0, last_top(data), false);
        SetScrollPos(scroll, SB_CTL, data.top, true);
        ShowWindow(scroll, SW_SHOW);
    }
    // The kit hides a cell together with the sunken frame it drew around it on the dialog, which the
    // Arguments group behind the rows would otherwise keep from being painted out.
    for (int row = 0; row < visible_rows; ++row) {
        const int index = data.top + row;
        const bool shown = index < count;
        for (int cell = marker; cell <= passing_cell; ++cell)
            KVC_SHOWWINDOW(GetDlgItem(dialog, cell_id(row, static_cast<Cell>(cell))), shown ? SW_SHOW : SW_HIDE);
        if (!shown)
            continue;
        const PsArgument& argument = data.declaration.arguments[index];
        SetDlgItemText(dialog, cell_id(row, number), std::to_string(index + 1));
        SetDlgItemText(dialog, cell_id(row, name_cell), argument.name);
        SetDlgItemText(dialog, cell_id(row, type_cell), argument.type);
        SendDlgItemMessage(dialog, cell_id(row, passing_cell), CB_SETCURSEL, passing_position(argument.passing));
    }
    // A marked row that no longer shows an argument loses its mark: with 2 arguments left and top
    // 0, row 2 is cleared while row 1 keeps it.
    if (data.marked >= data.top + count - data.top || data.marked >= count - data.top)
        mark_row(dialog, data, -1);
    data.filling = false;
}

// Setting the focus also moves the mark, because the edit's EN_SETFOCUS reaches on_cell_notice.
// Lay the rows out first, so that the cell is not hidden.
void focus_name(HWND dialog, int row)
{
    SetFocus(GetDlgItem(dialog, cell_id(row, name_cell)));
}

// Accepts any value, so callers can pass top - 1 or top + 4 without checking the ends. The mark
// stays on its visible row and therefore stands for another argument once top has changed.
void scroll_to(HWND dialog, FunctionDialog& data, int top)
{
    data.top = std::clamp(top, 0, last_top(data));
    lay_out_rows(dialog, data);
}

// The new empty argument goes to the end and is scrolled into view before its name gets the focus.
// From 4 arguments to 5, top becomes 1 and row 3 is focused; from 2 to 3, top stays 0 and row 2 is
// focused.
void add_argument(HWND dialog, FunctionDialog& data)
{
    data.declaration.arguments.push_back({});
    scroll_to(dialog, data, last_top(data));
    if (argument_count(data) <= visible_rows)
        focus_name(dialog, argument_count(data) - 1);
    else
        focus_name(dialog, visible_rows - 1);
}

void insert_argument(HWND dialog, FunctionDialog& data)
{
    if (data.marked < 0) {
        add_argument(dialog, data);
        return;
    }
    const int row = data.marked;
    auto& arguments = data.declaration.arguments;
    // The new argument takes the marked row and pushes the rest down: with top 1 and row 2 marked
    // it goes in at index 3. top does not move, so the same visible row is the one to focus.
    arguments.insert(arguments.begin() + std::min<int>(data.top + row, argument_count(data)), PsArgument{});
    lay_out_rows(dialog, data);
    focus_name(dialog, row);
}

void delete_argument(HWND dialog, FunctionDialog& data)
{
    if (data.marked < 0)
        return;
    const int row = data.marked;
    const int index = data.top + row;
    auto& arguments = data.declaration.arguments;
    if (index >= argument_count(data))
        return;
    // Worked out before the erase, which changes the count it is compared with.
    const bool was_last = index == argument_count(data) - 1;
    arguments.erase(arguments.begin() + index);
    lay_out_rows(dialog, data);
    // The same row is focused when another argument has moved into it. Deleting the last of 5 with
    // top 1 and row 3 marked brings top back to 0, and row 3 then shows the fourth. Deleting the
    // last of 3 leaves nothing to move up, so row 1 is focused instead of row 2. When no argument
    // is left there is no row to mark.
    if (!was_last || argument_count(data) >= visible_rows) {
        focus_name(dialog, std::min(row, argument_count(data) - data.top - 1));
    } else if (row > 0) {
        focus_name(dialog, row - 1);
    } else {
        mark_row(dialog, data, -1);
    }
}

void on_row_key(HWND control, int key)
{
    const HWND dialog = GetParent(control);
    FunctionDialog& data = data_of(dialog);
    const int id = GetDlgCtrlID(control);
    const int row = row_of(id);
    const bool control_down = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    // Within the visible rows the arrows move the focus; at the edge they scroll by one and leave
    // the focus in place, so the neighbouring argument slides under it.
    case VK_UP:
        if (row > 0)
            focus_name(dialog, row - 1);
        else
            scroll_to(dialog, data, data.top - 1);
        break;
    case VK_DOWN:
        if (row + 1 < visible_rows && data.top + row + 1 < argument_count(data))
            focus_name(dialog, row + 1);
        else
            scroll_to(dialog, data, data.top + 1);
        break;
    case VK_PRIOR:
        scroll_to(dialog, data, data.top - visible_rows);
        break;
    case VK_NEXT:
        scroll_to(dialog, data, data.top + visible_rows);
        break;
    case VK_HOME:
        if (control_down)
            scroll_to(dialog, data, 0);
        break;
    case VK_END:
        if (control_down)
            scroll_to(dialog, data, last_top(data));
        break;
    case VK_INSERT:
        if (control_down)
            insert_argument(dialog, data);
        break;
    case VK_DELETE:
        if (control_down)
            delete_argument(dialog, data);
        break;
    default:
        break;
    }
}

// Tells which keys belong to the grid rather than to the control, and has to agree with the cases
// of on_row_key. Up and Down are left to the combo boxes, which use them to change the selection.
// Home, End, Insert and Delete need Ctrl, so that without it they still work within the cell.
bool is_row_key(int key, bool in_name_edit)
{
    const bool control_down = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        return in_name_edit;
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    case VK_HOME:
    case VK_END:
    case VK_INSERT:
    case VK_DELETE:
        return control_down;
    default:
        return false;
    }
}

struct RowSubclass {
    WNDPROC original = nullptr;
};

// Tab and Shift+Tab go from cell to cell, scrolling the rows, and leave the grid after its last cell.
void on_row_tab(HWND control, bool backwards)
{
    const HWND dialog = GetParent(control);
    FunctionDialog& data = data_of(dialog);
    const int id = GetDlgCtrlID(control);
    const int row = row_of(id);
    const Cell cell = cell_of(id);
    const int shown_rows = std::min(visible_rows, argument_count(data) - data.top);
    if (!backwards) {
        if (cell != passing_cell) {
            SetFocus(GetDlgItem(dialog, cell_id(row, static_cast<Cell>(cell + 1))));
        } else if (row + 1 < shown_rows) {
            focus_name(dialog, row + 1);
        } else if (data.top + visible_rows < argument_count(data)) {
            // The focus stays on the bottom row and the arguments move beneath it: with 6
            // arguments and top 0, Tab out of the fourth sets top to 1, and row 3 then shows the
            // fifth.
            scroll_to(dialog, data, data.top + 1);
            focus_name(dialog, row);
        } else {
            SetFocus(GetDlgItem(dialog, id_add));
        }
        return;
    }
    if (cell != name_cell) {
        SetFocus(GetDlgItem(dialog, cell_id(row, static_cast<Cell>(cell - 1))));
    } else if (row > 0) {
        SetFocus(GetDlgItem(dialog, cell_id(row - 1, passing_cell)));
    } else if (data.top > 0) {
        scroll_to(dialog, data, data.top - 1);
        focus_name(dialog, 0);
    } else {
        SetFocus(GetDlgItem(dialog, id_returns));
    }
}

LRESULT row_control(HWND control, unsigned message, WPARAM wParam, LPARAM lParam, bool name_edit)
{
    const auto subclass = window_record<RowSubclass>(control);
    if (!subclass)
        return DefWindowProc(control, message, wParam, lParam);
    // The dialog manager would otherwise take Tab for itself, and the control would not get the
    // WM_KEYDOWN handled below.
    if (message == WM_GETDLGCODE)
        return CallWindowProc(subclass->original, control, message, wParam, lParam) | DLGC_WANTTAB;
    if (message == WM_KEYDOWN && wParam == VK_TAB) {
        on_row_tab(control, GetKeyState(VK_SHIFT) < 0);
        return 0;
    }
    // The character and the key-up that belong to a handled Tab are dropped as well, so the
    // control's own procedure sees no part of it.
    if ((message == WM_KEYUP && wParam == VK_TAB) || (message == WM_CHAR && wParam == '\t'))
        return 0;
    if (message == WM_KEYDOWN && is_row_key(static_cast<int>(wParam), name_edit)) {
        on_row_key(control, static_cast<int>(wParam));
        return 0;
    }
    if (message == WM_KEYUP && is_row_key(static_cast<int>(wParam), name_edit))
        return 0;
    return CallWindowProc(subclass->original, control, message, wParam, lParam);
}

} // namespace

LRESULT PS_FUNCEDITWND(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return row_control(edit, message, wParam, lParam, true);
}

LRESULT PS_FUNCCOMBOWND(HWND combo, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return row_control(combo, message, wParam, lParam, false);
}

namespace {

void subclass_row_control(HWND control, WNDPROC procedure)
{
    if (!control)
        return;
    set_window_record(control, std::make_shared<RowSubclass>(RowSubclass{subclass_window(control, procedure)}));
}

void fill_types(HWND combo, bool with_none)
{
    for (const std::string_view type : ps_argument_type_names)
        combo_add(combo, type);
    if (with_none)
        combo_add(combo, no_return_type);
}

// Called for each notification from the name and the return type, whatever its code, and once from
// on_init. It tests for empty text alone; on_ok judges the name itself.
void update_ok(HWND dialog)
{
    const bool ready =
        GetWindowTextLength(GetDlgItem(dialog, id_name)) > 0 && !GetWindowText(GetDlgItem(dialog, id_returns)).empty();
    EnableWindow(GetDlgItem(dialog, IDOK), ready);
}

void on_init(HWND dialog, FunctionDialog& data)
{
    PsSheet& sheet = *data.sheet;
    SetWindowText(
        dialog, LoadString(ps_module(), data.mode == 0 ? ps_text_new_function : ps_text_function_declaration));
    const HWND access = GetDlgItem(dialog, id_access);
    for (const std::string_view word : {"public", "private", "protected"})
        combo_add(access, word);
    const bool object_function = sheet.kind == PsPainterKind::object_function;
    // The list position is cast to and from PsAccess, so the words above have to keep the order of
    // its enumerators. Outside object functions the box is disabled on its first entry, which
    // on_ok then reads as the access.
    SendMessage(access, CB_SETCURSEL, object_function ? static_cast<int>(data.declaration.access) : 0);
    EnableWindow(access, object_function);
    const HWND returns = GetDlgItem(dialog, id_returns);
    fill_types(returns, true);
    SendMessage(returns, CB_LIMITTEXT, longest_type);
    SetWindowText(returns, data.mode == 1 ? data.declaration.return_type : std::string("integer"));
    const HWND name = GetDlgItem(dialog, id_name);
    SendMessage(name, EM_LIMITTEXT, 40);
    if (data.mode == 1) {
        SetWindowText(name, data.declaration.name);
        // An existing function keeps its name: the box is disabled, and on_ok skips the name
        // checks in this mode.
        EnableWindow(name, false);
    }
    for (int row = 0; row < visible_rows; ++row) {
        const HWND row_name = GetDlgItem(dialog, cell_id(row, name_cell));
        const HWND type = GetDlgItem(dialog, cell_id(row, type_cell));
        const HWND passing = GetDlgItem(dialog, cell_id(row, passing_cell));
        SendMessage(row_name, EM_LIMITTEXT, longest_argument_name);
        fill_types(type, false);
        SendMessage(type, CB_LIMITTEXT, longest_type);
        for (const std::string_view word : passing_names)
            combo_add(passing, word);
        subclass_row_control(row_name, PS_FUNCEDITWND);
        subclass_row_control(type, PS_FUNCCOMBOWND);
        subclass_row_control(passing, PS_FUNCCOMBOWND);
    }
    ShowWindow(GetDlgItem(dialog, id_row_end), SW_HIDE);
    lay_out_rows(dialog, data);
    if (argument_count(data) > 0)
        mark_row(dialog, data, 0);
    update_ok(dialog);
    SYS_INIT_DIALOG(sheet.context, dialog);
}

void on_cell_notice(HWND dialog, FunctionDialog& data, int id, int code)
{
    const int row = row_of(id);
    const int index = data.top + row;
    if (row < 0 || index >= argument_count(data))
        return;
    // Handled before the filling test, so the mark follows the focus even while cells are being
    // written. Edits report EN_SETFOCUS and combo boxes CBN_SETFOCUS.
    if (code == EN_SETFOCUS || code == CBN_SETFOCUS) {
        if (data.marked != row)
            mark_row(dialog, data, row);
        return;
    }
    if (data.filling)
        return;
    PsArgument& argument = data.declaration.arguments[index];
    const HWND control = GetDlgItem(dialog, id);
    switch (cell_of(id)) {
    case name_cell:
        if (code == EN_CHANGE)
            argument.name = GetWindowText(control).substr(0, longest_argument_name);
        break;
    case type_cell:
        if (code == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the box's edit text is not updated yet, so the new type is read
            // from the list by its position.
            const LRESULT chosen = SendMessage(control, CB_GETCURSEL);
            if (chosen >= 0)
                argument.type = combo_text(control, static_cast<int>(chosen));
        } else if (code == CBN_EDITUPDATE || code == CBN_EDITCHANGE) {
            argument.type = GetWindowText(control).substr(0, longest_type);
        }
        break;
    case passing_cell:
        if (code == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessage(control, CB_GETCURSEL);
            argument.passing = chosen == 2 ? PsPassing::readonly : static_cast<PsPassing>(std::max<LRESULT>(0, chosen));
        }
        break;
    default:
        break;
    }
}

// Ignores case, so ABC counts as taken when abc exists. An object function is compared with the
// functions of its class, any other with the global functions in the sheet's library.
bool name_exists(PsSheet& sheet, std::string_view name)
{
    ObContext& context = *sheet.context->ob_context;
    const std::vector<std::string> names = sheet.kind == PsPainterKind::object_function
        ? OB_GET_FUNCTION_NAMES(context, sheet.object_class)
        : OB_GET_GLOBAL_FUNC_NAMES_IN_LIB(context, sheet.library);
    return std::ranges::any_of(names, [&](const std::string& taken) { return lstrcmpi(taken, name) == 0; });
}

// A keyword or a standard type's name cannot name a function; a global function is also a type of
// the application, so neither can a system class's. Its library is chosen when it is saved, which is
// where a name that another object holds is refused. Trailing blanks are removed from the name.
bool is_valid_function_name(PsSheet& sheet, std::string& name)
{
    if (sheet.kind == PsPainterKind::object_function)
        return PL_VALIDATEOBJECTNAME(*sheet.context, name, false);
    return static_cast<bool>(pl_check_object_name(*sheet.context, PlObjectType::function, name, std::nullopt));
}

bool on_ok(HWND dialog, FunctionDialog& data)
{
    PsSheet& sheet = *data.sheet;
    std::string name = GetWindowText(GetDlgItem(dialog, id_name));
    if (data.mode == 0) {
        const bool valid = is_valid_function_name(sheet, name);
        // The validity check may shorten the name, and both the search for a duplicate and the
        // stored declaration use the shortened form. A name that fails the check is not searched
        // for, and valid then picks the message.
        if (!valid || name_exists(sheet, name)) {
            ps_message_box(sheet, MB_ICONHAND, valid ? ps_text_function_exists : ps_text_function_name_invalid);
            SetFocus(GetDlgItem(dialog, id_name));
            return false;
        }
    }
    auto& arguments = data.declaration.arguments;
    // Only a sole row that was left empty means "no arguments"; a sole row with a bad name is an error.
    if (arguments.size() == 1 && arguments[0].name.empty())
        arguments.clear();
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        if (!ps_is_valid_name(arguments[n].name) || !ps_is_valid_name(arguments[n].type)) {
            ps_message_box(sheet, MB_ICONHAND, ps_text_argument_invalid, {static_cast<int>(n + 1)});
            return false;
        }
    }
    // Reached after the checks have passed, so a refused OK leaves these fields as they were. The
    // clamp below turns a missing access selection (-1) into 0.
    data.declaration.name = name;
    data.declaration.return_type = GetWindowText(GetDlgItem(dialog, id_returns)).substr(0, longest_type);
    const LRESULT access = SendDlgItemMessage(dialog, id_access, CB_GETCURSEL);
    data.declaration.access = static_cast<PsAccess>(std::clamp<LRESULT>(access, 0, 2));
    return true;
}

LRESULT function_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Stored first, because filling the controls in on_init sends WM_COMMAND back here, and
        // data_of needs the pointer by then.
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<FunctionDialog>(lParam));
        return 0;
    case WM_COMMAND: {
        FunctionDialog& data = data_of(dialog);
        const int id = static_cast<int>(wParam);
        if (row_of(id) >= 0) {
            on_cell_notice(dialog, data, id, HIWORD(lParam));
            return 1;
        }
        switch (id) {
        case id_name:
        case id_returns:
            update_ok(dialog);
            break;
        case id_add:
            add_argument(dialog, data);
            break;
        case id_insert:
            insert_argument(dialog, data);
            break;
        case id_delete:
            delete_argument(dialog, data);
            break;
        case IDOK:
            if (on_ok(dialog, data))
                EndDialog(dialog, 1);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        }
        return 1;
    }
    case WM_VSCROLL: {
        FunctionDialog& data = data_of(dialog);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            scroll_to(dialog, data, data.top - 1);
            break;
        case SB_LINEDOWN:
            scroll_to(dialog, data, data.top + 1);
            break;
        case SB_PAGEUP:
            scroll_to(dialog, data, data.top - visible_rows);
            focus_name(dialog, 0);
            break;
        case SB_PAGEDOWN:
            scroll_to(dialog, data, data.top + visible_rows);
            focus_name(dialog, 0);
            break;
        // The thumb's position comes in lParam. SB_THUMBTRACK is not handled, so the rows follow
        // when the thumb is released and not while it is dragged.
        case SB_THUMBPOSITION:
            scroll_to(dialog, data, static_cast<int16_t>(LOWORD(lParam)));
            focus_name(dialog, 0);
            break;
        case SB_TOP:
            scroll_to(dialog, data, 0);
            focus_name(dialog, 0);
            break;
        case SB_BOTTOM:
            scroll_to(dialog, data, last_top(data));
            focus_name(dialog, std::min(visible_rows, argument_count(data)) - 1);
            break;
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

// Builds one grid line per visible row under four headings, with marker and number sharing the
// Position column. The mnemonics S, A, I, D, N, C and R are used once each, and on_init replaces
// the caption.
DialogTemplate function_template()
{
    using namespace dlg;
    std::vector<Items> rows{{label("Position"), label("Name"), label("Type"), label("Pass By")}};
    for (int k = 0; k < visible_rows; ++k)
        rows.push_back({row({output(cell_id(k, marker), " ").width(1), edit(cell_id(k, number)).width(3).disabled()}),
            edit(cell_id(k, name_cell)).width(18), combo(cell_id(k, type_cell)).width(14),
            drop_list(cell_id(k, passing_cell)).width(10)});
    const DialogItem arguments = group("Argument&s",
        column({row({grid(rows), scroll_bar(id_scroll).with(SBS_VERT)}),
            with_unseen(row({button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete")}),
                {button(id_row_end, "")})}));
    const DialogItem content =
        column({grid({{label("&Name:"), edit(id_name).width(30)}, {label("A&ccess:"), drop_list(id_access).width(12)},
                    {label("&Returns:"), combo(id_returns).width(16)}}),
            arguments});
    return {"New Function", with_buttons(content, {ok(), cancel()})};
}

} // namespace

void ps_function_declaration(PsSheet& sheet, int mode)
{
    FunctionDialog data;
    {
        const WaitCursor hourglass;
        data.mode = mode;
        data.sheet = &sheet;
        data.declaration = sheet.declaration;
        if (mode == 0) {
            data.declaration.arguments = {PsArgument{}};
            data.declaration.access = PsAccess::public_access;
        }
    }
    // The modal dialog runs a message loop in which the sheet can be closed. The handle is copied
    // beforehand, so the check below does not touch a sheet that is gone.
    const HWND window = sheet.sheet;
    const int result = KVC_DIALOGBOXPARAM(function_template(), window, function_dialog, to_lparam(&data));
    PsSheet* still = ps_sheet(window);
    if (!still)
        return;
    if (result == 1) {
        sheet.declaration = data.declaration;
        if (mode == 0) {
            // The new declaration is already in the sheet at this call. Library and path are
            // cleared afterwards, so the sheet no longer refers to the place of the function it
            // held before.
            ps_create_function(sheet);
            sheet.library.clear();
            sheet.file_path.clear();
            ps_put_editor_text(sheet, "");
            ps_set_modified(sheet, true);
        } else {
            ps_set_title(sheet);
            ps_set_modified(sheet, true);
        }
        ps_fill_argument_list(sheet);
        SetFocus(sheet.sheet);
    } else if ((mode == 0 && sheet.object_class.is_none())
        || (sheet.kind == PsPainterKind::object_function && sheet.declaration.name.empty())) {
        // Cancelling left the sheet without a function to show, so the open command follows. It is
        // posted, not sent, and is handled after this function has returned.
        PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_open_function);
    }
}

} // namespace kv
