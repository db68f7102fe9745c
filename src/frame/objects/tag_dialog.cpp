// The Edit Tag Values dialog. The table shows eight of the items from the scroll position on; row n
// is the name field 6950 + n and the tag edit 6960 + n. A pointer marks the row whose edit has the
// focus. Every key that moves between rows is the tag edits' own, so the table scrolls under them.
#include "frame/objects/tag_dialog.h"

#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int rows = 8;
constexpr int page = rows - 1;
constexpr int first_name = 6951;
constexpr int first_tag = 6961;
constexpr int first_pointer = 6941;
constexpr int scroll_bar_id = 6914;
constexpr int focus_catcher = 6915;
constexpr int pointer_size = 16;
constexpr std::string_view previous_procedure_property = "PLTAGPREVIOUS";

// The pointer at the current row, drawn as text art.
constexpr std::string_view pointer_art = R"(
................
................
................
.....#..........
.....##.........
.....###........
.....####.......
.....#####......
.....#####......
.....####.......
.....###........
.....##.........
.....#..........
................
................
................)";

struct TagState {
    SysPainterContext& context;
    std::vector<PlTagItem*> items; // sorted
    int top = 0;                   // the item in row 1
    int current = 0;               // the row, from 0
    bool refilling = false;
    HICON pointer;
};

TagState* state_of(HWND dialog)
{
    return pl_dialog_state<TagState>(dialog);
}

int item_count(const TagState& state)
{
    return static_cast<int>(state.items.size());
}

int max_top(const TagState& state)
{
    return std::max(0, item_count(state) - rows);
}

// Rows with an item, from 0.
int filled_rows(const TagState& state)
{
    return std::min(rows, item_count(state) - state.top);
}

void show_pointer(HWND dialog, const TagState& state)
{
    for (int row = 0; row < rows; ++row)
        show_dialog_item(dialog, first_pointer + row, row == state.current && row < filled_rows(state));
}

void fill_rows(HWND dialog, TagState& state)
{
    state.refilling = true;
    for (int row = 0; row < rows; ++row) {
        const int index = state.top + row;
        const bool shown = index < item_count(state);
        show_dialog_item(dialog, first_name + row, shown);
        show_dialog_item(dialog, first_tag + row, shown);
        if (!shown)
            continue;
        const PlTagItem& item = *state.items[static_cast<std::size_t>(index)];
        SetDlgItemText(dialog, first_name + row, item.name);
        SetDlgItemText(dialog, first_tag + row, item.tag.value_or(""));
        SendDlgItemMessage(dialog, first_tag + row, EM_SETSEL, 0, MAKELONG(0, -1));
    }
    const HWND bar = GetDlgItem(dialog, scroll_bar_id);
    SetScrollRange(bar, SB_CTL, 0, max_top(state), false);
    SetScrollPos(bar, SB_CTL, state.top, true);
    ShowWindow(bar, item_count(state) > rows ? SW_SHOW : SW_HIDE);
    show_pointer(dialog, state);
    state.refilling = false;
}

void scroll_to(HWND dialog, TagState& state, int top)
{
    top = std::clamp(top, 0, max_top(state));
    if (top == state.top)
        return;
    state.top = top;
    fill_rows(dialog, state);
}

// Moves the focus to a row; a row without an item sends it to Cancel.
void go_to_row(HWND dialog, TagState& state, int row)
{
    if (row < 0 || row >= filled_rows(state)) {
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        return;
    }
    state.current = row;
    show_pointer(dialog, state);
    focus_dialog_item(dialog, first_tag + row);
}

void on_tab(HWND dialog, TagState& state, int row, bool backwards)
{
    if (!backwards) {
        if (row + 1 < filled_rows(state))
            return go_to_row(dialog, state, row + 1);
        if (state.top + rows < item_count(state)) {
            scroll_to(dialog, state, state.top + 1);
            return go_to_row(dialog, state, row);
        }
        const bool bar_shown = IsWindowVisible(GetDlgItem(dialog, scroll_bar_id));
        SetFocus(GetDlgItem(dialog, bar_shown ? scroll_bar_id : IDOK));
        return;
    }
    if (row > 0)
        return go_to_row(dialog, state, row - 1);
    if (state.top > 0) {
        scroll_to(dialog, state, state.top - 1);
        return go_to_row(dialog, state, 0);
    }
    SetFocus(GetDlgItem(dialog, IDCANCEL));
}

void on_line(HWND dialog, TagState& state, int row, int step)
{
    const int target = row + step;
    if (target >= 0 && target < rows && target < filled_rows(state))
        return go_to_row(dialog, state, target);
    if (target < 0 && state.top > 0) {
        scroll_to(dialog, state, state.top - 1);
        return go_to_row(dialog, state, 0);
    }
    if (target >= rows && state.top + rows < item_count(state)) {
        scroll_to(dialog, state, state.top + 1);
        return go_to_row(dialog, state, rows - 1);
    }
}

// Page Up and Down, and Ctrl with Home and End.
void on_page(HWND dialog, TagState& state, bool down, bool to_end)
{
    if (item_count(state) <= rows)
        return go_to_row(dialog, state, down ? item_count(state) - 1 : 0);
    if (to_end)
        scroll_to(dialog, state, down ? max_top(state) : 0);
    else
        scroll_to(dialog, state, state.top + (down ? page : -page));
    go_to_row(dialog, state, down ? rows - 1 : 0);
}

// True for a key that the table handles.
bool on_key(HWND edit, TagState& state, int key)
{
    const HWND dialog = GetParent(edit);
    const int row = GetDlgCtrlID(edit) - first_tag;
    const bool control = is_key_down(VK_CONTROL);
    switch (key) {
    case VK_ESCAPE:
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    case VK_RETURN: {
        const bool ok_is_default = LOWORD(SendMessage(dialog, DM_GETDEFID)) == IDOK;
        PostMessage(dialog, WM_COMMAND, ok_is_default ? IDOK : IDCANCEL, 0);
        return true;
    }
    case VK_TAB:
        on_tab(dialog, state, row, is_key_down(VK_SHIFT));
        return true;
    case VK_DOWN:
        on_line(dialog, state, row, 1);
        return true;
    case VK_UP:
        on_line(dialog, state, row, -1);
        return true;
    case VK_NEXT:
        on_page(dialog, state, true, false);
        return true;
    case VK_PRIOR:
        on_page(dialog, state, false, false);
        return true;
    case VK_HOME:
    case VK_END:
        if (!control)
            return false;
        on_page(dialog, state, key == VK_END, true);
        return true;
    default:
        return false;
    }
}

void on_scroll(HWND dialog, TagState& state, int code)
{
    switch (code) {
    case SB_LINEUP:
        return scroll_to(dialog, state, state.top - 1);
    case SB_LINEDOWN:
        return scroll_to(dialog, state, state.top + 1);
    case SB_PAGEUP:
        return scroll_to(dialog, state, state.top - page);
    case SB_PAGEDOWN:
        return scroll_to(dialog, state, state.top + page);
    case SB_THUMBPOSITION:
        return scroll_to(dialog, state, scroll_track_position(GetDlgItem(dialog, scroll_bar_id), SB_CTL));
    case SB_TOP:
        return scroll_to(dialog, state, 0);
    case SB_BOTTOM:
        return scroll_to(dialog, state, max_top(state));
    }
}

LRESULT call_previous(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetProp(window, previous_procedure_property));
    if (message == WM_NCDESTROY)
        RemoveProp(window, previous_procedure_property);
    return previous ? CallWindowProc(previous, window, message, wParam, lParam) : 0;
}

void subclass(HWND window, WNDPROC procedure)
{
    SetProp(window, previous_procedure_property, reinterpret_cast<LPARAM>(subclass_window(window, procedure)));
}

void on_init(HWND dialog, TagState& state)
{
    pl_init_dialog(state.context, dialog);
    state.pointer = create_icon({decode_art(pointer_art).value_or(Surface{}), {}});
    for (int row = 0; row < rows; ++row) {
        const HWND name = GetDlgItem(dialog, first_name + row);
        SetWindowLong(name, GWL_STYLE, GetWindowLong(name, GWL_STYLE) & ~WS_TABSTOP);
        subclass(name, PL_TAGDISPLAYSUBCLASS);
        subclass(GetDlgItem(dialog, first_tag + row), PL_TAGSUBCLASSPROC);
        SendDlgItemMessage(dialog, first_pointer + row, STM_SETICON, state.pointer.value);
    }
    fill_rows(dialog, state);
    if (!state.items.empty())
        go_to_row(dialog, state, 0);
}

DialogTemplate tag_template()
{
    using namespace dlg;
    std::vector<Items> table{{space().fixed(), label("Object Name"), label("Tag Value")}};
    for (int row = 0; row < rows; ++row) {
        table.push_back({control(first_pointer + row, "static", SS_ICON).pixels(pointer_size, pointer_size).fixed(),
            edit(first_name + row).with(ES_READONLY).width(20), edit(first_tag + row).width(30)});
    }
    const DialogItem bar =
        control(scroll_bar_id, "scrollbar", SBS_VERT).pixels(GetSystemMetrics(SM_CXVSCROLL), 0).grow();
    const DialogItem content = group("", row({grid(std::move(table)), bar}));
    return {"Edit Tag Values",
        with_unseen(with_buttons(content, {ok(), cancel(), button(pl_control::help_button, "&Help")}),
            {button(focus_catcher, "")})};
}

} // namespace

bool PL_TAGSORTCOMPARE(const PlTagItem* first, const PlTagItem* second)
{
    return first->name < second->name;
}

LRESULT PL_TAGDISPLAYSUBCLASS(HWND field, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(LoadCursor({}, IDC_ARROW));
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        return 0;
    }
    return call_previous(field, message, wParam, lParam);
}

LRESULT PL_TAGSUBCLASSPROC(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
{
    TagState* state = state_of(GetParent(edit));
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS;
    if (state && message == WM_KEYDOWN && on_key(edit, *state, static_cast<int>(wParam)))
        return 0;
    if (state && message == WM_CHAR && (wParam == '\t' || wParam == '\r' || wParam == 0x1B))
        return 0;
    return call_previous(edit, message, wParam, lParam);
}

LRESULT PL_TAGEDITDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, pl_state_property, lParam);
        on_init(dialog, *state_of(dialog));
        return false;
    }
    TagState* state = state_of(dialog);
    if (!state)
        return false;
    switch (message) {
    case WM_VSCROLL:
        on_scroll(dialog, *state, static_cast<int>(LOWORD(wParam)));
        return true;
    case WM_DESTROY:
        DestroyIcon(state->pointer);
        return false;
    case WM_COMMAND:
        break;
    default:
        return false;
    }
    const int id = static_cast<int>(wParam);
    const int code = HIWORD(lParam);
    const int row = id - first_tag;
    if (row >= 0 && row < rows) {
        const int index = state->top + row;
        if (code == EN_CHANGE && !state->refilling && index < item_count(*state))
            state->items[static_cast<std::size_t>(index)]->tag = GetDlgItemText(dialog, id);
        if (code == EN_SETFOCUS) {
            state->current = row;
            show_pointer(dialog, *state);
        }
        return true;
    }
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id == IDOK ? static_cast<int>(PlTagResult::ok) : static_cast<int>(PlTagResult::cancelled));
    else if (id == pl_control::help_button)
        pl_help(state->context, pl_string::help_tag_values);
    return true;
}

PlTagResult PL_TAGEDITDLG(SysPainterContext& context, int, HWND owner, std::vector<PlTagItem>& items)
{
    TagState state{context};
    for (PlTagItem& item : items)
        state.items.push_back(&item);
    std::ranges::stable_sort(state.items, PL_TAGSORTCOMPARE);
    const int result = pl_dialog_box_param(tag_template(), owner, PL_TAGEDITDLGPROC, to_lparam(&state));
    return result == static_cast<int>(PlTagResult::ok) ? PlTagResult::ok : PlTagResult::cancelled;
}

} // namespace kv
