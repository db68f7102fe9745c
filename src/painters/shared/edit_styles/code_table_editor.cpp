// The code table's rows are read only when the dialog is confirmed, so that typing costs nothing here.
#include "painters/shared/edit_styles/code_table_editor.h"

#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "painters/shared/edit_styles/edit_style_forms.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

namespace kv {
namespace {

// Runs a dialog's code table on a Gridform control, whose rows are the only store of the entries.
// attach() must come before the other calls that touch the window, since they use the handles it
// keeps. fill() turns values text into rows and read() turns the rows back into text. The button
// actions change rows and then call update_delete(), so that Delete follows the row count. The
// dialog passes the table's notifications to notice(), which acts on some of them and answers with
// a Notice.
constexpr int display_column = 1;
constexpr int data_column = 2;

std::string item_text(HWND table, int32_t row, int column)
{
    std::string text;
    GFGETITEMSTRING(table, row, column, text);
    return text;
}

} // namespace

DialogItem CodeTableEditor::control() const
{
    gf_register_classes(); // the dialog may be the first Gridform the process shows
    // Wide enough for both values beside the scroll bar that many rows bring.
    DialogItem table =
        dlg::control(ids_.table, std::string(gf_class_name), WS_BORDER | WS_VSCROLL | WS_TABSTOP).pixels(328, 110);
    table.text = dav_code_table_object;
    return table;
}

void CodeTableEditor::attach(HWND dialog)
{
    dialog_ = dialog;
    table_ = GetDlgItem(dialog, ids_.table);
    SendMessage(table_, GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_hand);
}

// Appends to the rows already there, so a caller that wants only these entries calls clear()
// first.
void CodeTableEditor::fill(std::string_view values)
{
    for (const DavCodeEntry& entry : dav_read_code_table(values)) {
        const auto row = static_cast<int32_t>(SendMessage(table_, GFM_INSERT_ROW));
        GFSETITEMSTRING(table_, row, display_column, entry.display);
        // Without a data value the cell stays unset; read() then uses the display value for both,
        // so "Red" alone comes back as Red and Red.
        if (!entry.data.empty())
            GFSETITEMSTRING(table_, row, data_column, entry.data);
    }
    update_delete();
}

void CodeTableEditor::clear()
{
    SendMessage(table_, GFM_RESET);
    update_delete();
}

int CodeTableEditor::row_count() const
{
    return static_cast<int>(SendMessage(table_, GFM_ROW_COUNT));
}

void CodeTableEditor::add()
{
    place_new_row(static_cast<int32_t>(SendMessage(table_, GFM_INSERT_ROW)));
}

void CodeTableEditor::insert()
{
    const auto current = static_cast<int32_t>(SendMessage(table_, GFM_GET_ROW));
    // The current row goes along as the insert position, whereas add() sends none.
    place_new_row(static_cast<int32_t>(SendMessage(table_, GFM_INSERT_ROW, 0, current)));
}

void CodeTableEditor::place_new_row(int32_t row)
{
    GFSETCURRENTROWCOL(table_, row, display_column);
    SendMessage(table_, GFM_SCROLL_TO_ROW, 0, row);
    SetFocus(table_);
    update_delete();
}

void CodeTableEditor::remove()
{
    SendMessage(table_, GFM_DELETE_ROW);
    SetFocus(table_);
    update_delete();
}

void CodeTableEditor::enable(bool on)
{
    EnableWindow(table_, on);
    enable_dialog_item(dialog_, ids_.add, on);
    enable_dialog_item(dialog_, ids_.insert, on);
    // Delete depends on the window's enabled state as well as on the row count, so it is worked
    // out after EnableWindow().
    update_delete();
}

void CodeTableEditor::update_delete()
{
    const int least = delete_last_row_ ? 1 : 2;
    enable_dialog_item(dialog_, ids_.remove, IsWindowEnabled(table_) && row_count() >= least);
}

CodeTableEditor::Walk CodeTableEditor::read(std::string& text)
{
    // Text still being typed is not in its row until it is accepted, so without this the last edit
    // would be missed.
    SendMessage(table_, GFM_ACCEPT_TEXT);
    std::vector<DavCodeEntry> entries;
    const int rows = row_count();
    for (int32_t row = 1; row <= rows; ++row) {
        std::string display = item_text(table_, row, display_column);
        if (display.empty()) {
            if (row == 1)
                return Walk::empty;
            GFSETCURRENTROWCOL(table_, row, display_column);
            return Walk::gap;
        }
        std::string data = item_text(table_, row, data_column);
        entries.push_back({display, data.empty() ? display : std::move(data)});
    }
    // Reached with no entries only when the table has no rows at all.
    if (entries.empty())
        return Walk::empty;
    text = dav_code_table_text(entries);
    return Walk::complete;
}

std::optional<std::string> CodeTableEditor::values_or_refuse(std::string_view caption)
{
    std::string text;
    // One empty row leaves `text` empty, which is returned as a valid, empty code table; an
    // optional without a value means refusal.
    if (read(text) == Walk::complete || row_count() <= 1)
        return text;
    MessageBox(dialog_, dav_text::need_display_values, caption, MB_ICONSTOP);
    SetFocus(table_);
    return std::nullopt;
}

CodeTableEditor::Notice CodeTableEditor::notice(int code)
{
    switch (code) {
    case GFN_TABOUT:
        return Notice::tab_out;
    case GFN_BACKTABOUT:
        focus_dialog_item(dialog_, ids_.before);
        return Notice::back_tab_out;
    case GFN_TABDOWNOUT:
        add();
        return Notice::add;
    case GFN_PROCESSENTER:
        GFSETRC(table_, 1);
        return Notice::enter;
    case GFN_CHANGING:
    case GFN_ITEMCHANGE:
        return Notice::changed;
    case GFN_KILLFOCUS:
        return Notice::lost_focus;
    }
    return Notice::none;
}

} // namespace kv
