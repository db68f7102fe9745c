// The comment dialog of a table or column, and the heading and label dialog of a column.
#include "painters/table/dialogs/attribute_dialogs.h"

#include "dbi/session.h"
#include "dbi/text.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/catalog_access.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <span>

namespace kv {
namespace {

// Runs two modal dialogs built alike. The opening function keeps a record of references on its
// stack and passes its address as the dialog parameter; WM_INITDIALOG attaches that record to the
// window and fills the controls, and WM_COMMAND fetches it again. Changes to the text pass through
// pdt_keep_stored_text_within, which holds it to the length it takes once line breaks are escaped.
// OK writes the controls into the caller's string or column and ends with 1, while Cancel ends
// with 0 and writes nothing.
enum ControlId : int {
    id_comment = 6880,
    id_prompt = 6881,
    id_help = 209,
};
constexpr int help_comments = 15002;
constexpr std::size_t longest_comment = 254;
// Limits names in the caption; the names themselves are not changed.
constexpr std::size_t longest_shown_name = 30;

// The comment refers to the caller's own string, which OK overwrites. An empty column name makes
// this the comment of the table.
struct CommentDialog {
    PdtSheet& sheet;
    std::string& comment;
    std::string_view table;
    std::string_view column;
};

DialogTemplate comment_template()
{
    using namespace dlg;
    return {"Comments",
        with_buttons(column({output(id_prompt).width(40), text_area(id_comment).width(48).lines(5)}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

std::string shown(std::string_view name)
{
    return std::string(name.substr(0, longest_shown_name));
}

void init_dialog(HWND dialog, CommentDialog& state)
{
    const HWND edit = GetDlgItem(dialog, id_comment);
    // This first limit counts characters as typed. Once the text changes,
    // pdt_keep_stored_text_within lowers it by what the line breaks add.
    SendMessage(edit, EM_LIMITTEXT, longest_comment);
    SetWindowText(edit, state.comment);
    if (state.column.empty()) {
        SetWindowText(dialog, "Comments for " + shown(state.table));
        SetDlgItemText(dialog, id_prompt, "Enter table comment:");
    } else {
        SetWindowText(dialog, "Comments for " + shown(state.table) + '.' + shown(state.column));
        SetDlgItemText(dialog, id_prompt, "Enter column comment:");
    }
    // On a read-only session the comment can be looked at, but neither edited nor confirmed.
    if (state.sheet.session().read_only) {
        EnableWindow(edit, false);
        EnableWindow(GetDlgItem(dialog, IDOK), false);
    }
    SYS_INIT_DIALOG(state.sheet.context, dialog);
    SetFocus(edit);
}

LRESULT comment_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The record lives on the stack of pdt_open_comment_dialog, so the deleter does nothing; a
        // default one would free stack memory. The modal call returns after the dialog has ended,
        // which keeps the record alive long enough.
        auto state = std::shared_ptr<CommentDialog>(reinterpret_cast<CommentDialog*>(lParam), [](CommentDialog*) {});
        set_window_record(dialog, state);
        init_dialog(dialog, *state);
        // Zero tells the dialog manager to keep the focus that init_dialog has set.
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<CommentDialog>(dialog);
        // A command that arrives before WM_INITDIALOG has attached the record finds none and is
        // dropped.
        if (!state)
            return 1;
        // The notification code is taken from the high word of lParam, as 16-bit Windows packs it;
        // Win32 has it in wParam.
        if (LOWORD(wParam) == id_comment && HIWORD(lParam) == EN_CHANGE) {
            pdt_keep_stored_text_within(GetDlgItem(dialog, id_comment), longest_comment);
            return 1;
        }
        switch (LOWORD(wParam)) {
        case IDOK:
            // Init disables this button on a read-only session, and the test holds back an IDOK
            // that arrives by some other way than a click.
            if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
                state->comment = GetDlgItemText(dialog, id_comment).substr(0, longest_comment);
                EndDialog(dialog, 1);
            }
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_comments));
            break;
        default:
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

// Measures the text in its escaped form. When that is too long, characters are removed backwards
// from the caret, where the last typing or pasting ended, so that older text is kept as far as
// possible. The control's own limit is then set anew for the text that remains.
void pdt_keep_stored_text_within(HWND edit, std::size_t longest)
{
    const auto stored_length = [](std::string_view text) { return DBI_CTRLCHARS2TEXT(text).size(); };
    std::string text = edit_text(edit);
    if (stored_length(text) > longest) {
        int caret = edit_selection(edit).end;
        while (caret > 0 && stored_length(text) > longest) {
            // A carriage return and line feed go together, so that no half of a line break stays
            // behind. With the caret at 12 just after a break, characters 10 and 11 are erased and
            // the caret moves to 10.
            const bool line_break = caret > 1 && text.compare(static_cast<std::size_t>(caret) - 2, 2, "\r\n") == 0;
            const int taken = line_break ? 2 : 1;
            caret -= taken;
            text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(taken));
        }
        // Reached with work to do when the caret has come to the start and the text is still too
        // long; the rest is cut from the end.
        while (stored_length(text) > longest)
            text.pop_back();
        MessageBeep(0);
        // Should this bring another EN_CHANGE, that pass finds the text within the limit and does
        // not set it again. Setting the text loses the caret, hence the selection call after it.
        SetWindowText(edit, text);
        edit_select(edit, caret, caret);
    }
    // The control counts plain characters, so the extra ones of the escaped form are taken off its
    // limit: if they come to 10, a limit of 254 becomes 244. The unsigned subtraction relies on
    // the escaped form being no shorter than the text.
    const std::size_t escapes = stored_length(text) - text.size();
    SendMessage(edit, EM_LIMITTEXT, longest > escapes ? longest - escapes : 0);
}

// The answer is 1 after OK even if the text is unchanged, so it does not prove an edit.
int pdt_open_comment_dialog(
    PdtSheet& sheet, HWND parent, std::string& comment, std::string_view table, std::string_view column)
{
    CommentDialog state{.sheet = sheet, .comment = comment, .table = table, .column = column};
    return KVC_DIALOGBOXPARAM(comment_template(), parent, comment_procedure, reinterpret_cast<LPARAM>(&state));
}

} // namespace kv

namespace kv {
namespace {

enum HeadingId : int {
    id_heading = 6105,
    id_label = 6108,
    id_label_position = 6109,
    id_heading_position = 6116,
};
constexpr int help_headings = 15006;
constexpr std::size_t longest_text = 254;

struct HeadingDialog {
    PdtSheet& sheet;
    PdtColumnDef& column;
};

// Pairs a list entry with the code stored in the column. The order of the arrays below is also the
// order in the lists, and the chosen index leads back to the code.
struct Position {
    const char* text;
    std::uint16_t code;
};
constexpr Position label_positions[] = {{"Left", PDT_POSITION_LEFT}, {"Right", PDT_POSITION_RIGHT}};
constexpr Position heading_positions[] = {
    {"Left", PDT_POSITION_LEFT}, {"Right", PDT_POSITION_RIGHT}, {"Center", PDT_POSITION_CENTER}};

DialogTemplate heading_template()
{
    using namespace dlg;
    return {"Column Header/Label Definition",
        with_buttons(grid({{label("&Label:"), edit(id_label).with(ES_AUTOHSCROLL).width(32), label("P&osition:"),
                               drop_list(id_label_position).width(12).lines(2)},
                         {label("H&eader:"), text_area(id_heading).width(32).lines(3), label("Po&sition:"),
                             drop_list(id_heading_position).width(12).lines(3)}}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

// A code that is not among the positions leaves the list without a selection. The list must keep
// the order in which entries are added, or chosen_position would return the wrong code.
void fill_positions(HWND list, std::span<const Position> positions, std::uint16_t code)
{
    for (const Position& position : positions)
        SendMessage(list, CB_ADDSTRING, 0, to_lparam(position.text));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].code == code)
            SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i));
    }
}

std::uint16_t chosen_position(HWND list, std::span<const Position> positions)
{
    const auto index = static_cast<std::size_t>(SendMessage(list, CB_GETCURSEL));
    // With no selection the message returns -1, which as an unsigned index is beyond the array, so
    // the result is 0.
    return index < positions.size() ? positions[index].code : 0;
}

void init_heading(HWND dialog, HeadingDialog& state)
{
    PdtSheet& sheet = state.sheet;
    // A new table has no attributes in the catalog yet, and loaded ones are not fetched twice.
    if (sheet.current_table && !sheet.current_table->is_new && !sheet.current_table->attributes_loaded)
        pdt_load_table_attributes(sheet, dialog);
    const PdtColumnDef& column = state.column;
    SetWindowText(dialog,
        "Column Header for " + (sheet.current_table ? sheet.current_table->name : std::string{}) + '.' + column.name);
    SendMessage(GetDlgItem(dialog, id_label), EM_LIMITTEXT, longest_text);
    SendMessage(GetDlgItem(dialog, id_heading), EM_LIMITTEXT, longest_text);
    // An empty label or heading is shown as the column's name, and OK stores what is shown: for a
    // column "city" with no label, OK without typing makes the label "city".
    SetDlgItemText(dialog, id_label, column.label.empty() ? column.name : column.label);
    SetDlgItemText(dialog, id_heading, column.heading.empty() ? column.name : column.heading);
    fill_positions(GetDlgItem(dialog, id_label_position), label_positions, column.label_position);
    fill_positions(GetDlgItem(dialog, id_heading_position), heading_positions, column.heading_position);
    if (sheet.session().read_only) {
        for (const int id : {int{id_label}, int{id_heading}, int{id_label_position}, int{id_heading_position}, IDOK})
            EnableWindow(GetDlgItem(dialog, id), false);
    }
    SYS_INIT_DIALOG(sheet.context, dialog);
    SetFocus(GetDlgItem(dialog, id_label));
}

LRESULT heading_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // As in the comment dialog, the opener's stack owns the record, so the deleter must leave
        // it alone.
        auto state = std::shared_ptr<HeadingDialog>(reinterpret_cast<HeadingDialog*>(lParam), [](HeadingDialog*) {});
        set_window_record(dialog, state);
        init_heading(dialog, *state);
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<HeadingDialog>(dialog);
        if (!state)
            return 1;
        if ((LOWORD(wParam) == id_label || LOWORD(wParam) == id_heading) && HIWORD(lParam) == EN_CHANGE) {
            // The control's identifier selects the field, so label and heading are held to the
            // limit separately.
            pdt_keep_stored_text_within(GetDlgItem(dialog, LOWORD(wParam)), longest_text);
            return 1;
        }
        switch (LOWORD(wParam)) {
        case IDOK:
            if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
                PdtColumnDef& column = state->column;
                column.label = GetDlgItemText(dialog, id_label).substr(0, longest_text);
                column.heading = GetDlgItemText(dialog, id_heading).substr(0, longest_text);
                // A list left without a selection stores 0 here, replacing a code that
                // fill_positions could not match.
                column.label_position = chosen_position(GetDlgItem(dialog, id_label_position), label_positions);
                column.heading_position = chosen_position(GetDlgItem(dialog, id_heading_position), heading_positions);
                EndDialog(dialog, 1);
            }
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_headings));
            break;
        default:
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

// The column is written in place on OK, so a caller that may still discard the change has to pass
// a copy.
int pdt_open_heading_dialog(PdtSheet& sheet, HWND parent, PdtColumnDef& column)
{
    HeadingDialog state{.sheet = sheet, .column = column};
    return KVC_DIALOGBOXPARAM(heading_template(), parent, heading_procedure, reinterpret_cast<LPARAM>(&state));
}

} // namespace kv
