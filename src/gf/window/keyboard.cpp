// Keys, accelerators and the focus.
#include "gf/definition/data.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/input.h"
#include "gf/window/notify.h"
#include "gf/window/scrolling.h"
#include "platform/display/keys.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Turns keys into moves between cells, into changes of check boxes and radio buttons, or into
// notifications to the parent. gf_on_key_down offers each key to the parent before act_on_key
// handles it, while characters go to gf_search_accelerator, with or without Alt. gf_scroll makes
// the moves, and its answer, true at an edge, decides whether the parent hears that the user wants
// to leave. The focus handlers treat the Gridform, its editor and its drop-down as one window, and
// share has_focus.
bool edits_with(const GfInstance& instance, GfEditKind kind)
{
    const GfEditStyle* style = gf_current_edit_style(instance);
    return style && style->kind == kind;
}

// A list tells its owner of every row that the keys reach. True when the move hit an edge.
bool move_in_list(GfInstance& instance, GfMove move, int32_t argument = 0)
{
    const int32_t row = instance.data->current_row;
    const bool at_edge = gf_scroll(instance, move, argument);
    // The row is compared with the one before the move, so a key that gets nowhere sends nothing.
    if (instance.view->has_style(GFS_LIST) && instance.data->current_row != row)
        gf_notify_parent(instance, GFN_DROPDOWNROWCHANGE);
    return at_edge;
}

LRESULT on_tab(GfInstance& instance)
{
    const bool back = is_key_down(VK_SHIFT);
    // Without rows there is no cell to go to, so Tab leaves the Gridform at once, whatever
    // gf_scroll says.
    if (!gf_scroll(instance, back ? GfMove::PriorColumn : GfMove::NextColumn) && instance.data->primary_count() > 0)
        return 0;
    gf_notify_parent(instance, back ? GFN_BACKTABOUT : GFN_TABOUT);
    return 1;
}

LRESULT on_enter(GfInstance& instance)
{
    // The parent may take Enter over: a nonzero answer stops the move to the next row.
    if (gf_notify_parent(instance, GFN_PROCESSENTER) != 0)
        return 1;
    const bool back = is_key_down(VK_SHIFT);
    if (gf_scroll(instance, back ? GfMove::PriorRow : GfMove::NextRow))
        gf_notify_parent(instance, back ? GFN_TABUPOUT : GFN_TABDOWNOUT);
    return 0;
}

void on_arrow(GfInstance& instance, WPARAM key)
{
    const bool back = key == VK_LEFT || key == VK_UP;
    const bool sideways = key == VK_LEFT || key == VK_RIGHT;
    if (gf_in_preview(instance)) {
        SendMessage(instance.window, sideways ? WM_HSCROLL : WM_VSCROLL, back ? SB_LINEUP : SB_LINEDOWN);
    } else if (edits_with(instance, GfEditKind::RadioButtons) && (sideways || instance.data->primary_count() == 1)) {
        gf_radio_select(instance, back ? GfRadioStep::Prior : GfRadioStep::Next);
    } else if (!sideways || !gf_current_edit_style(instance)) {
        if (move_in_list(instance, back ? GfMove::PriorRow : GfMove::NextRow))
            gf_notify_parent(instance, back ? GFN_TABUPOUT : GFN_TABDOWNOUT);
    }
}

LRESULT act_on_key(GfInstance& instance, WPARAM key)
{
    // A list behaves as if Control were held, so Home and End go all the way.
    const bool whole_way = is_key_down(VK_CONTROL) || instance.view->has_style(GFS_LIST);
    switch (key) {
    case VK_TAB:
        return on_tab(instance);
    case VK_RETURN:
        return on_enter(instance);
    case VK_PRIOR:
    case VK_NEXT:
        gf_scroll(instance, key == VK_PRIOR ? GfMove::PriorPage : GfMove::NextPage);
        break;
    // With Control they go to the first or the last row as well.
    case VK_HOME:
        move_in_list(instance, whole_way ? GfMove::ControlHome : GfMove::Home, gf_move_to_row_too);
        break;
    case VK_END:
        move_in_list(instance, whole_way ? GfMove::ControlEnd : GfMove::End, gf_move_to_row_too);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        on_arrow(instance, key);
        break;
    case VK_ESCAPE:
        SendMessage(instance.window, GFM_RESTORE_EDIT_TEXT);
        break;
    }
    return 0;
}

bool has_mnemonic(std::string_view label, char letter)
{
    // The letter counts where it follows an ampersand: "Sa&ve" answers to v and V.
    return find_ignoring_case(label, std::string{'&', letter}) != std::string::npos;
}

// The radio button of this column that has the letter, or -1.
int button_with_mnemonic(const GfInstance& instance, const GfObject& object, char letter)
{
    // The column must be known to the table before its code table is looked up.
    if (object.edit_style.kind != GfEditKind::RadioButtons || !instance.table.has_column(object.column_id))
        return -1;
    const std::optional<GfCodeTable>& buttons = instance.table.column(object.column_id).code_hash;
    // A column without a code table skips the loop and gives -1.
    for (size_t index = 0; buttons && index < buttons->entries().size(); ++index) {
        if (has_mnemonic(buttons->entries()[index].display, letter))
            return static_cast<int>(index);
    }
    return -1;
}

// No window, as when the focus passes to another program, is not an own one. The drop-down is
// asked for while a cell is being edited.
bool is_own_window(const GfInstance& instance, HWND window)
{
    const GfWindowState& view = *instance.view;
    if (!window)
        return false;
    return window == instance.window || window == view.editor || IsChild(instance.window, window)
        || (view.editing && window == gf_current_dropdown_window(instance));
}

} // namespace

// Every key moves between cells or edits one, except Escape: that is the dialog's Cancel unless a drop-down is
// open, as it is for a combo box. Outside dialogs the Gridform keeps Escape, to put the cell's text back.
unsigned gf_dialog_code(const GfInstance& instance, const MSG* pending)
{
    const bool is_escape = pending && pending->message == WM_KEYDOWN && pending->wParam == VK_ESCAPE;
    if (is_escape && !IsWindowVisible(gf_current_dropdown_window(instance)))
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return DLGC_WANTALLKEYS;
}

LRESULT gf_on_key_down(GfInstance& instance, WPARAM key)
{
    if (gf_notify_parent(instance, GFN_KEY) != 0)
        return 1;
    const LRESULT answer = act_on_key(instance, key);
    // Paints at once, since paint messages wait behind input and a held key would otherwise move
    // on unseen.
    UpdateWindow(instance.window);
    return answer;
}

LRESULT gf_on_char(GfInstance& instance, WPARAM character)
{
    GfWindowState& view = *instance.view;
    if (character != ' ') {
        const bool taken = gf_search_accelerator(instance, character);
        // The search sets this flag on a match, but a plain character has no Alt key to consume.
        view.alt_key_consumed = false;
        return taken;
    }
    if (edits_with(instance, GfEditKind::CheckBox)) {
        gf_checkbox_toggle(instance, std::nullopt);
    } else if (!gf_current_edit_style(instance)) {
        // On a column without an edit style, Space counts as a click on the current row. The
        // parent finds that row, counted from 1 and with no object, for as long as the
        // notification lasts.
        view.clicked_row = instance.data->current_row + 1;
        view.clicked_object = nullptr;
        gf_notify_parent(instance, GFN_LBUTTONCLK);
        view.clicked_row = -1;
    }
    return 0;
}

LRESULT gf_on_syschar(GfInstance& instance, HWND receiver, WPARAM character, LPARAM lParam)
{
    GfWindowState& view = *instance.view;
    if (gf_search_accelerator(instance, character))
        return 1;
    // Set for the length of the notification, so that the parent can read which key it is asked
    // about.
    view.syskey = character;
    const bool consumed = gf_notify_parent(instance, GFN_SYSKEY) != 0;
    view.syskey = 0;
    view.alt_key_consumed = consumed;
    // What nobody took goes on to the default handling in the name of the window that received it,
    // which may be the editor.
    return consumed ? 0 : DefWindowProc(receiver, WM_SYSCHAR, character, lParam);
}

bool gf_search_accelerator(GfInstance& instance, WPARAM character)
{
    if (character == 0 || instance.data->primary_count() == 0)
        return false;
    const char letter = static_cast<char>(character);
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Column)) {
        const bool is_check_box = object->edit_style.kind == GfEditKind::CheckBox;
        const int button = button_with_mnemonic(instance, *object, letter);
        // A column answers to its own accelerator, to the mnemonic of one of its radio buttons, or
        // to that of its check box text. The first match in the list of columns ends the search.
        const bool matches = equals_ignoring_case({&object->accelerator, 1}, {&letter, 1}) || button >= 0
            || (is_check_box && has_mnemonic(object->edit_style.text.value_or(""), letter));
        if (!matches)
            continue;
        gf_scroll(instance, GfMove::ToColumn, object->column_id);
        instance.view->alt_key_consumed = true;
        // The move may not have reached the column, and changing a value then would hit another
        // cell. The key counts as used all the same.
        if (gf_current_column_object(instance) != object.get())
            return true;
        if (is_check_box)
            gf_checkbox_toggle(instance, std::nullopt);
        else if (button >= 0)
            gf_radio_select(instance, button);
        return true;
    }
    return false;
}

void gf_on_set_focus(GfInstance& instance, HWND loser)
{
    GfWindowState& view = *instance.view;
    // Set before SetFocus, which sends its focus messages before it returns. The handler entered
    // again through the editor then sees that the focus was here already and does not notify the
    // parent twice.
    const bool had_focus = std::exchange(view.has_focus, true);
    if (view.editor && !view.editor_hidden && !gf_in_preview(instance))
        SetFocus(view.editor);
    gf_escape_if_destroyed(instance);
    if (!had_focus || !is_own_window(instance, loser))
        gf_redraw_focus_marks(instance);
    if (!had_focus)
        gf_notify_parent(instance, GFN_SETFOCUS);
}

void gf_on_kill_focus(GfInstance& instance, HWND gainer)
{
    // The focus only moves within the Gridform, so has_focus stays set and the drop-down stays
    // open.
    if (is_own_window(instance, gainer))
        return;
    SendMessage(instance.window, GFM_CLOSE_DROPDOWN);
    const bool had_focus = std::exchange(instance.view->has_focus, false);
    gf_redraw_focus_marks(instance);
    // A second loss in a row is not reported again.
    if (had_focus)
        gf_notify_parent(instance, GFN_KILLFOCUS);
}

} // namespace kv
