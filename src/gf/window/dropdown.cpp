// Works the current cell's drop-down, and paints the cell of a closed one.
#include "gf/window/dropdown.h"

#include "gf/window/dropdown_gridform.h"
#include "gf/window/dropdown_list.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

// Opens, places and closes the current cell's pop-up, and carries choices from it into the editor.
// Clicks, steps and typed letters first pass through dropdown_editor, which yields nothing when
// the cell has no usable drop-down, and then go either to a list box by message or to the
// functions for a drop-down Gridform. When these pick another entry, gf_take_dropdown_choice
// writes its text into the editor and posts a request to accept it. Typing goes the other way:
// gf_dropdown_follow_text moves the pop-up's selection and leaves the text alone. Cells are
// painted with the same frame and button, without a pop-up window.
constexpr int most_lines = 8;
constexpr COLORREF black = RGB(0, 0, 0);

// The system gives the width in screen pixels, so printing scales it to the printer: 17 at 600
// dpi, against 96 on the screen, becomes 106.
int button_width(const GfInstance& instance)
{
    return GetSystemMetrics(SM_CXVSCROLL) * (instance.view->printing ? instance.view->dpi_x : screen_dpi) / screen_dpi;
}

// The current editor, when it has a drop-down and may be used.
GfEditorRef dropdown_editor(GfInstance& instance)
{
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    return cell && cell->editor->dropdown && gf_takes_input(instance) ? cell->editor : nullptr;
}

int list_selection_of(HWND list)
{
    return static_cast<int>(SendMessage(list, GFLB_GET_SELECTION));
}

// Failed searches arrive here as negative indexes and steps past either end as indexes out of
// range; both are ignored. Choosing the selected entry again does nothing either, so it does not
// count as a change of the text.
void choose_list_entry(GfInstance& instance, HWND list, LRESULT index)
{
    if (index < 0 || index >= SendMessage(list, GFLB_GET_COUNT) || index == list_selection_of(list))
        return;
    SendMessage(list, GFLB_SET_SELECTION, static_cast<WPARAM>(index));
    gf_take_dropdown_choice(instance, list);
}

// With nothing selected, the direction does not matter: the first step goes to the entry that
// begins with the typed text, or to the first entry when there is none.
void step_list(GfInstance& instance, const GfObjectEditor& editor, int direction)
{
    const int selection = list_selection_of(editor.dropdown);
    if (selection >= 0)
        return choose_list_entry(instance, editor.dropdown, selection + direction);
    const LRESULT nearest =
        SendMessage(editor.dropdown, GFLB_FIND_PREFIX, 0, to_lparam(GetWindowText(editor.window).c_str()));
    choose_list_entry(instance, editor.dropdown, std::max<LRESULT>(nearest, 0));
}

// Gives what is left for the text.
RECT gf_draw_dropdown_button(const GfInstance& instance, HDC dc, const GfEditStyle& style, const RECT& outer)
{
    RECT field = outer;
    // With a button 17 wide and an outer right edge of 100, a cell without typing has room 16: its
    // field ends at 84 and the button starts at 83, so their frames share one line. With typing
    // the room is 24, the field ends at 76, and a gap is left.
    field.right -= gf_dropdown_button_room(instance, style);
    frame_solid(dc, field, black);
    if (!style.show_list) {
        const RECT button{outer.right - button_width(instance), outer.top, outer.right, outer.bottom};
        frame_solid(dc, button, black);
        draw_arrow_button(dc, button.inflated(-1, -1), Arrow::down, false, true);
    }
    return field.inflated(-1, -1);
}

} // namespace

// A list that is always shown has no button and takes no room. Otherwise the 1 taken off lets the
// two frames overlap.
int gf_dropdown_button_room(const GfInstance& instance, const GfEditStyle& style)
{
    const int width = button_width(instance);
    return style.show_list ? 0 : width + (style.allow_edit ? width / 2 : 0) - 1;
}

void gf_place_dropdown(GfInstance& instance, const GfObjectEditor& editor, const RECT& cell, int line_height)
{
    const bool is_list = editor.is(GfEditKind::DropDownList);
    const auto lines = static_cast<int>(is_list ? SendMessage(editor.dropdown, GFLB_GET_COUNT) : most_lines);
    // A list is as high as its entries, from 1 to 8 lines, and a Gridform gets 8. Each line has
    // one extra pixel and the border takes 2: three entries at a line height of 15 make 50.
    const int height = std::clamp(lines, 1, most_lines) * (line_height + 1) + 2;

    // A pop-up is positioned in screen coordinates, and the extra pixel on each side is the frame
    // drawn around the cell.
    RECT outer = map_rect(instance.window, {}, cell.inflated(1, 1));
    outer.bottom = std::max(outer.bottom, outer.top + line_height + 2);
    // A width of zero or less counts as unset and gives the width of the cell.
    const int percent = editor.style.percent_width > 0 ? editor.style.percent_width : 100;
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int width = std::min(outer.width() * percent / 100, screen_width);
    const bool fits_below = outer.bottom + height <= GetSystemMetrics(SM_CYSCREEN);
    // Either way the pop-up overlaps the frame by one pixel. On a screen 768 high, a cell from 700
    // to 720 has no room below for 50, so the top becomes 651.
    const int top = fits_below ? outer.bottom - 1 : std::max(0, outer.top - height + 1);
    // The width was capped at the screen's, so the upper bound here cannot fall below 0, as
    // std::clamp requires.
    const RECT place = RECT::at({std::clamp(outer.left, 0, screen_width - width), top}, {width, height});
    if (GetWindowRect(editor.dropdown) != place)
        MoveWindow(editor.dropdown, place.left, place.top, width, height);
}

// Does nothing when the pop-up is already in the wanted state, so it can be called freely.
void gf_show_dropdown(GfInstance& instance, bool show)
{
    const GfEditorRef editor = gf_current_editor(instance);
    if (!editor || !editor->dropdown || IsWindowVisible(editor->dropdown) == show)
        return;
    if (show) {
        // Opening needs the focus, and a nonzero answer from the parent forbids it. Closing asks
        // nobody.
        if (!instance.view->has_focus || gf_notify_parent(instance, GFN_DROPDOWN))
            return;
        const std::optional<RECT> rect = gf_current_cell_rect(instance);
        const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
        // The parent's handler may have moved to another cell, so the cell is read after the
        // notification and must still have the same editor.
        if (!rect || !cell || cell->editor != editor)
            return;
        gf_place_dropdown(instance, *editor, *rect, gf_object_font(instance, cell->object).line_height);
        if (editor->is(GfEditKind::DropDownGridform))
            gf_ddgf_show_selection(*editor);
        // Raised without activation, so that the keyboard stays with the editor.
        SetWindowPos(editor->dropdown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ShowWindow(editor->dropdown, show ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(editor->window, nullptr, false);
}

// A list that is always shown stays open.
void gf_close_dropdown(GfInstance& instance)
{
    const GfEditorRef editor = gf_current_editor(instance);
    if (editor && !editor->style.show_list)
        gf_show_dropdown(instance, false);
}

bool gf_toggle_dropdown(GfInstance& instance)
{
    const GfEditorRef editor = dropdown_editor(instance);
    if (!editor || editor->style.show_list)
        return false;
    // What is waiting to be painted is drawn before the pop-up covers it. Painting can run other
    // code, so the check for a destroyed window comes before any further use.
    UpdateWindow(instance.window);
    gf_escape_if_destroyed(instance);
    gf_show_dropdown(instance, !IsWindowVisible(editor->dropdown));
    return true;
}

void gf_dropdown_click(GfInstance& instance, std::optional<POINT> point)
{
    const GfEditorRef editor = dropdown_editor(instance);
    const std::optional<RECT> cell = gf_current_cell_rect(instance);
    if (!editor || !point || !cell || !cell->inflated(1, 1).contains(*point))
        return gf_close_dropdown(instance);
    // Where typing is allowed, only the button toggles, and a click on the text or in the gap
    // leaves the pop-up as it is. Elsewhere the whole cell acts as the button.
    if (!editor->style.allow_edit || point->x >= cell->right - button_width(instance))
        gf_toggle_dropdown(instance);
}

// True means that the cell has a drop-down, even when the step found no further entry.
bool gf_step_dropdown(GfInstance& instance, int direction)
{
    const GfEditorRef editor = dropdown_editor(instance);
    if (!editor)
        return false;
    if (editor->is(GfEditKind::DropDownList))
        step_list(instance, *editor, direction);
    else if (gf_ddgf_step(*editor, direction))
        gf_take_dropdown_choice(instance, editor->dropdown);
    return true;
}

void gf_dropdown_type_ahead(GfInstance& instance, char first_letter)
{
    const GfEditorRef editor = dropdown_editor(instance);
    if (!editor)
        return;
    if (editor->is(GfEditKind::DropDownList)) {
        // Made unsigned first, as a letter above 127 could otherwise be widened to a negative
        // number.
        const auto letter = static_cast<unsigned char>(first_letter);
        choose_list_entry(instance, editor->dropdown, SendMessage(editor->dropdown, GFLB_FIND_LETTER, letter));
    } else if (gf_ddgf_type_ahead_char(*editor, first_letter)) {
        gf_take_dropdown_choice(instance, editor->dropdown);
    }
}

void gf_select_list_entry(HWND list, const std::string& text)
{
    const LRESULT exact = SendMessage(list, GFLB_FIND_EXACT, 0, to_lparam(text.c_str()));
    if (exact >= 0)
        SendMessage(list, GFLB_SET_SELECTION, static_cast<WPARAM>(exact));
    else
        SendMessage(list, GFLB_SHOW_INDEX,
            static_cast<WPARAM>(SendMessage(list, GFLB_FIND_PREFIX, 0, to_lparam(text.c_str()))));
}

// Only the pop-up's selection moves. Nothing is written back, so the user's typing is not
// replaced.
void gf_dropdown_follow_text(GfInstance& instance)
{
    const GfEditorRef editor = dropdown_editor(instance);
    if (editor && editor->is(GfEditKind::DropDownList))
        gf_select_list_entry(editor->dropdown, GetWindowText(editor->window));
    else if (editor)
        gf_ddgf_select_display(*editor, GetWindowText(editor->window));
}

void gf_take_dropdown_choice(GfInstance& instance, HWND dropdown)
{
    const GfEditorRef editor = dropdown_editor(instance);
    // A message from a pop-up that no longer belongs to the current editor is ignored.
    if (!editor || editor->dropdown != dropdown)
        return;
    const GfText text =
        editor->is(GfEditKind::DropDownList) ? gf_list_selected_text(dropdown) : gf_ddgf_take_current_row(*editor);
    if (!text)
        return;
    // Setting the text would otherwise look like typing. Since the change goes unnoticed, the
    // changed flag is set by hand below.
    const GfScopedValue quiet(instance.view->ignore_editor_changes, true);
    SetWindowText(editor->window, *text);
    gf_editor_select_text(*editor);
    instance.view->editor_text_changed = true;
    // Posted and not sent, so the text is accepted after the pop-up's own message has been dealt
    // with.
    PostMessage(instance.window, GFM_ACCEPT_TEXT);
}

void gf_paint_dropdown_cell(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell)
{
    const GfEditStyle style = gf_cell_edit_style(instance, row, object);
    const FormattedText shown = gf_display_text(instance, object);
    // Inflated by the same pixel as in gf_place_dropdown, so the frame lies around the cell and an
    // open pop-up lines up with it.
    const RECT field = gf_draw_dropdown_button(instance, paint.dc, style, cell.inflated(1, 1));
    gf_set_text_look(instance, paint, object, shown.color);
    gf_draw_text_block(paint.dc, shown.text, field, DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace kv
