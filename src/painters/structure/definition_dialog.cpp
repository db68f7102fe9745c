// The structure definition dialog: eight rows over the variable list, which always holds one blank
// row; typing a name into it makes it a variable and adds a new blank row below.
#include "painters/structure/structure_painter.h"

#include "frame/services.h"
#include "painters/shared/dialogs/row_grid_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Edits the variable list of a sheet in a grid of rows, directly in sheet.variables. grid_command
// splits the control notices: a row's go to row_notice, which stores names, types and decimals,
// and a button's go to insert, delete, finish or cancel. fill_row carries data the other way, from
// the list to the controls. An entry with an empty type is the blank row, and tidy_blank_row
// returns it to the end unless sheet.inserting holds it off. pst_run_definition_dialog runs the
// dialog and turns its result into a message.
enum Control : int {
    id_insert = 3000,
    id_delete = 3001,
    id_scroll = 3003,
    id_frame = 3004,
    id_show_message = 3005,
    id_validate = 3006,
    id_save_as = 3007,
    id_ok = 3008,
    id_unseen = 3009,
    id_help = 3010,
    // A row's controls are these bases plus the row number, so row 2 has 3202, 3212 and 3222; the
    // bases are ten apart, which leaves room for ten rows at most.
    id_name = 3200,
    id_type = 3210,
    id_decimals = 3220,
};

bool is_decimal(std::string_view type)
{
    return equals_ignoring_case(type, "decimal");
}

class DefinitionDialog final : public RowGridDialog {
public:
    explicit DefinitionDialog(PstSheet& sheet)
        : RowGridDialog(*sheet.context,
              {.columns = {{id_name}, {id_type, true}, {id_decimals}},
                  .scroll_bar = id_scroll,
                  .marker_edge = id_frame,
                  .show_message = id_show_message,
                  .ok = id_ok,
                  .delete_button = id_delete,
                  .messages = pst_module()})
        , sheet(sheet)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        std::vector<Items> cells{
            {output(id_frame).pixels(18, 0), label("Variable Name"), label("Data Type"), label("Dec")}};
        for (int r = 0; r < rows; ++r)
            cells.push_back({space().fixed(), edit(id_name + r).width(26).with(ES_AUTOHSCROLL),
                combo(id_type + r).width(18).lines(10), edit(id_decimals + r).width(3)});
        const DialogItem content = grid_with_scroll_bar(std::move(cells), id_scroll);
        return {"New Structure",
            with_unseen(with_buttons(content,
                            {default_button(id_ok, "OK"), cancel(), button(id_insert, "&Insert").disabled(),
                                button(id_delete, "&Delete").disabled(), button(id_save_as, "Save &As"),
                                button(id_help, "&Help")}),
                {button(id_unseen, "")})};
    }

private:
    PstSheet& sheet;

    // Null when the row lies past the end of the list; a negative index becomes a huge one in the
    // cast and also gives null. The pointer leads into the list, so take it anew after adding or
    // removing entries.
    PstVariable* variable_at(int row)
    {
        const std::size_t index = static_cast<std::size_t>(index_of(row));
        return index < sheet.variables.size() ? &sheet.variables[index] : nullptr;
    }

    int grid_count() const override { return static_cast<int>(sheet.variables.size()); }

    void fill_row(int r, int index) override
    {
        const HWND name = item(id_name + r);
        const HWND type = item(id_type + r);
        const HWND decimals = item(id_decimals + r);
        if (index >= grid_count()) {
            for (HWND control : {name, type, decimals})
                ShowWindow(control, SW_HIDE);
            return;
        }
        const PstVariable& variable = sheet.variables[static_cast<std::size_t>(index)];
        SetWindowText(name, variable.name);
        ShowWindow(name, SW_SHOW);
        SetWindowText(type, variable.type);
        // The blank row shows only its name box. name_changed, check_field and grid_key read the
        // type box's visibility to tell that row from a variable, so the two must stay in step.
        ShowWindow(type, variable.type.empty() ? SW_HIDE : SW_SHOW);
        if (variable.type.empty() || !is_decimal(variable.type)) {
            SetWindowText(decimals, "");
            ShowWindow(decimals, SW_HIDE);
        } else {
            SetWindowText(decimals, std::to_string(variable.decimals));
            ShowWindow(decimals, SW_SHOW);
        }
        // The rows can scroll under the focus, which then stands on another variable.
        if (r == current_row())
            follow_current_row();
    }

    // Insert and Delete work on the current row's variable, so only while it is not the blank row.
    void follow_current_row()
    {
        const PstVariable* current = variable_at(current_row());
        const bool typed = current && !current->type.empty();
        enable(id_insert, typed);
        enable(id_delete, typed);
    }

    // Changes the list only when its last entry has a type: the blank row is then missing, or
    // stands higher up after an insert. {a, blank, b} loses the blank at index 1 and gets a new
    // one, giving {a, b, blank}. An empty list stays empty.
    void tidy_blank_row()
    {
        if (!sheet.inserting && !sheet.variables.empty() && !sheet.variables.back().type.empty()) {
            // The search comes before the append; afterwards, with no stray blank row, it would
            // find the new one and erase it.
            const auto blank =
                std::ranges::find_if(sheet.variables, [](const PstVariable& v) { return v.type.empty(); });
            if (blank != sheet.variables.end())
                sheet.variables.erase(blank);
            sheet.variables.push_back({});
            set_scroll_range();
            fill_rows();
        }
        follow_current_row();
    }

    void set_type(int row, std::string type)
    {
        PstVariable* variable = variable_at(row);
        if (!variable)
            return;
        // Another type is declared in the dialog's own form from now on.
        if (!equals_ignoring_case(variable->type, type))
            variable->kept_type.clear();
        variable->type = std::move(type);
        const HWND decimals = item(id_decimals + row);
        if (is_decimal(variable->type) && !IsWindowVisible(decimals)) {
            // Setting the text sends EN_CHANGE, through which decimals_changed stores the default
            // number; the emptied box below reports a change too, and no digits count as 0.
            SetWindowText(decimals, pst_text(4005));
            ShowWindow(decimals, SW_SHOW);
        } else if (!is_decimal(variable->type) && IsWindowVisible(decimals)) {
            ShowWindow(decimals, SW_HIDE);
            SetWindowText(decimals, "");
        }
    }

    // Stores the name at each change. The first text in a blank row also makes it a variable, with
    // the type of the row above, or "string" in the top grid row. A row whose type box is visible
    // is a variable already, so only its name is stored.
    void name_changed(int row)
    {
        PstVariable* variable = variable_at(row);
        if (!variable)
            return;
        sheet.changed = true;
        variable->name = text_of(id_name + row);
        if (variable->name.empty() || IsWindowVisible(item(id_type + row)))
            return;
        const PstVariable* above = row > 0 ? variable_at(row - 1) : nullptr;
        const std::string type = above ? above->type : std::string("string");
        SetWindowText(item(id_type + row), type);
        ShowWindow(item(id_type + row), SW_SHOW);
        set_type(row, type);
        sheet.inserting = false;
        // Naming the blank row at the end used it up, and insert_row takes that one out before it
        // adds a blank higher up, so in both cases one has to be appended. The variable pointer
        // may dangle after this.
        sheet.variables.push_back({});
        tidy_blank_row();
        set_scroll_range();
        // Nothing below the last grid row is on screen, so no row needs filling, but the scroll
        // bar must appear for the new blank row to be reached.
        if (row == rows - 1)
            ShowWindow(item(id_scroll), SW_SHOW);
        else
            fill_rows();
        SendMessage(item(id_name + row), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
    }

    int check_field(HWND control, HWND) override
    {
        if (!sheet.changed)
            return 0;
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        // A name is checked only in a row with a type, so the blank row may stay empty.
        if (row >= 0 && id == id_name + row && IsWindowVisible(item(id_type + row)))
            return pst_check_variable_name(*sheet.context, sheet.variables, GetWindowText(control));
        if (row >= 0 && id == id_decimals + row && IsWindowVisible(control))
            return pst_check_decimals(GetWindowText(control));
        return 0;
    }

    bool visible(int id) const { return IsWindowVisible(item(id)); }

    // The last field of a row: its decimals when it has them, else its type.
    void go_to_row_end(int row)
    {
        if (!go_to(id_decimals + row))
            SetFocus(item(id_type + row));
    }

    // Tab goes along a row and on to the next, scrolling at the last; past the blank row it leaves
    // the grid. Shift+Tab goes back the same way.
    bool grid_key(HWND control, int key) override
    {
        if (key != VK_TAB)
            return false;
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        const bool last = row == rows - 1;
        if (shifted()) {
            if (id == id_type + row) {
                go_to(id_name + row);
            } else if (id == id_decimals + row) {
                SetFocus(item(id_type + row));
            } else if (row > 0) {
                go_to_row_end(row - 1);
            } else if (scroll_position() > 0) {
                scroll(SB_LINEUP, 0);
                go_to_row_end(0);
            } else {
                SetFocus(item(id_save_as));
            }
            return true;
        }
        if (id == id_type + row && visible(id_decimals + row)) {
            go_to(id_decimals + row);
        } else if (id == id_decimals + row || id == id_type + row) {
            // At the last row the list moves instead of the focus: the next variable then stands
            // in the same row, so that row's name is the target, while from row 3 the focus goes
            // to row 4.
            if (last)
                scroll(SB_LINEDOWN, 0);
            go_to(id_name + (last ? row : row + 1));
        } else if (visible(id_type + row)) {
            SetFocus(item(id_type + row));
        } else if (!last && visible(id_name + row + 1)) {
            // This blank row has another row below it, as insert_row leaves it. Tidying {a, blank,
            // b} gives {a, b, blank}, so the same row number now belongs to b, whose type takes
            // the focus.
            tidy_blank_row();
            SetFocus(item(id_type + row));
        } else {
            SetFocus(item(grid_count() > rows ? id_scroll : id_ok));
        }
        return true;
    }

    void insert_row()
    {
        SetFocus(item(id_insert));
        if (error_pending())
            return;
        const std::size_t at = static_cast<std::size_t>(index_of(current_row()));
        // Taking out the blank row at the end keeps the list to one blank: {a, b, blank} with row
        // 1 current becomes {a, blank, b}. The count stays the same, so the scroll range needs no
        // change.
        if (!sheet.variables.empty() && sheet.variables.back().type.empty())
            sheet.variables.pop_back();
        sheet.variables.insert(
            sheet.variables.begin() + static_cast<std::ptrdiff_t>(std::min(at, sheet.variables.size())), PstVariable{});
        fill_rows();
        // go_to brings a focus notice, on which tidy_blank_row would move the new row to the end
        // at once. The flag holds it off for this one move; if the row is left without a name, a
        // later focus notice tidies it away.
        sheet.inserting = true;
        go_to(id_name + current_row());
        sheet.inserting = false;
        enable(id_insert, false);
    }

    void delete_row()
    {
        SetFocus(item(id_delete));
        if (error_pending())
            return;
        const std::size_t at = static_cast<std::size_t>(index_of(current_row()));
        if (at >= sheet.variables.size() || sheet.variables[at].type.empty())
            return;
        sheet.variables.erase(sheet.variables.begin() + static_cast<std::ptrdiff_t>(at));
        set_scroll_range();
        fill_rows();
        go_to(id_name + std::min(current_row(), grid_count() - 1 - scroll_position()));
        SendMessage(GetFocus(), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
    }

    void finish(int button)
    {
        if (!check_focused())
            return;
        if (std::ranges::none_of(sheet.variables, [](const PstVariable& v) { return !v.type.empty(); })) {
            MessageBeep(0);
            SYS_MESSAGE_BOX(
                sheet.context, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, pst_module(), 4019);
            return;
        }
        // Rows read from a text that declares a name twice are saved only once one of them is renamed
        // or deleted.
        if (const std::string repeated = pst_repeated_name(sheet.variables); !repeated.empty()) {
            MessageBeep(0);
            SYS_MESSAGE_BOX(sheet.context, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, pst_module(),
                4020, {sheet.structure_name, repeated});
            return;
        }
        // When the save returns false the dialog stays open with the edits in place. The button's
        // id becomes the dialog's result, which pst_run_definition_dialog reads.
        if (pst_save_structure(sheet, window(), button == id_save_as))
            EndDialog(window(), button);
    }

    void cancel_pressed()
    {
        if (!sheet.changed) {
            EndDialog(window(), IDCANCEL);
            return;
        }
        std::string shown;
        if (sheet.structure_name.empty())
            shown = pst_text(4002);
        else if (sheet.painter_id == pst_global_structure)
            shown = sys_format_text(pst_text(4017), {sheet.library, sheet.structure_name});
        else
            shown = sheet.structure_name;
        const int answer = SYS_MESSAGE_BOX(sheet.context, window(), GetWindowText(window()),
            MB_YESNOCANCEL | MB_ICONQUESTION, pst_module(), 4003, {shown});
        const HWND remembered = std::exchange(focus_before_cancel_, {});
        if (answer == IDYES) {
            // The posted id_ok runs finish, with its checks, after this handler returns; a
            // remembered field that fails its check keeps the dialog open instead.
            if (!remembered || check(remembered, {}))
                PostMessage(window(), WM_COMMAND, id_ok, 0);
        } else if (answer == IDCANCEL) {
            if (remembered)
                check(remembered, {});
        } else {
            EndDialog(window(), IDCANCEL);
        }
    }

    void on_init() override
    {
        sheet.inserting = false;
        SYS_INIT_DIALOG(sheet.context, window());
        ShowWindow(item(id_unseen), SW_HIDE);
        if (!sheet.structure_name.empty())
            SetWindowText(window(), pst_text(4004));
        for (int r = 0; r < rows; ++r) {
            PST_LOADDATATYPES(item(id_type + r), false);
            SendMessage(item(id_type + r), CB_LIMITTEXT, 40);
            SendMessage(item(id_decimals + r), EM_LIMITTEXT, 2);
            take_over(id_name + r);
            take_over(id_type + r);
            take_over(id_decimals + r);
        }
        for (int id : {int{id_ok}, int{IDCANCEL}, int{id_insert}, int{id_delete}, int{id_save_as}})
            take_over(id);
        if (!pst_load_definition(sheet, window())) {
            // The command is posted, so it runs after the initialisation; by then sheet.changed is
            // false and cancel_pressed closes without a question.
            PostMessage(window(), WM_COMMAND, IDCANCEL, 0);
            sheet.changed = false;
            return;
        }
        const bool read = sheet.variables.size() > 1;
        enable(id_insert, read);
        enable(id_delete, read);
        set_scroll_range();
        fill_rows();
        go_to(id_name);
        sheet.changed = false;
    }

    void decimals_changed(int row, int id)
    {
        PstVariable* variable = variable_at(row);
        if (!variable)
            return;
        sheet.changed = true;
        // Four characters keep the value at 9999 or less, so it cannot overflow. Reading stops at
        // the first character that is no digit: "12a" gives 12, and an empty text 0.
        const std::string text = text_of(id).substr(0, 4);
        int value = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
        }
        if (value != variable->decimals)
            variable->kept_type.clear();
        variable->decimals = value;
    }

    void row_notice(int row, int id, int code)
    {
        const bool focused = code == EN_SETFOCUS || (id == id_type + row && code == CBN_SETFOCUS);
        if (focused) {
            move_marker(row);
            tidy_blank_row();
        } else if (id == id_name + row && code == EN_CHANGE) {
            name_changed(row);
        } else if (id == id_type + row && code == CBN_SELCHANGE) {
            // CBN_SELCHANGE arrives before the edit part shows the new choice, so the type is
            // looked up by index. This needs the box to keep the names in the order of
            // pst_data_type_names(), as PST_LOADDATATYPES adds them; a negative index means no
            // selection.
            const int chosen = static_cast<int>(SendMessage(item(id), CB_GETCURSEL));
            if (chosen >= 0)
                set_type(row, std::string(pst_data_type_names()[static_cast<std::size_t>(chosen)]));
        } else if (id == id_type + row && code == CBN_EDITCHANGE) {
            set_type(row, GetWindowText(item(id)).substr(0, 160));
        } else if (id == id_decimals + row && code == EN_CHANGE) {
            decimals_changed(row, id);
        }
    }

    void grid_command(int id, int code) override
    {
        if (const int row = row_of(id); row >= 0) {
            // SetWindowText on an edit control sends EN_CHANGE just as typing does, so notices
            // that come while the rows are refreshed are dropped; otherwise filling a row would
            // count as editing it.
            if (!refreshing())
                row_notice(row, id, code);
            return;
        }
        if (error_pending())
            return;
        switch (id) {
        case id_insert:
            return insert_row();
        case id_delete:
            return delete_row();
        case id_ok:
        case id_save_as:
            return finish(id);
        case IDCANCEL:
            return cancel_pressed();
        case id_help:
            return KV_HelpForDialog(sheet.context, pst_module(), 4018);
        default:
            return;
        }
    }
};

} // namespace

// Fills a list box, or a combo box when list is false. The result is that of the last add, an
// index or a negative error, and 0 when there are no names.
LRESULT PST_LOADDATATYPES(HWND window, bool list)
{
    LRESULT result = 0;
    for (std::string_view name : pst_data_type_names()) {
        // A string_view need not end in a null character, which the message relies on, so each
        // name is copied first.
        const std::string text(name);
        result = SendMessage(window, list ? LB_ADDSTRING : CB_ADDSTRING, 0, to_lparam(text.c_str()));
    }
    return result;
}

void pst_run_definition_dialog(PstSheet& sheet)
{
    pst_set_title(sheet, sheet.structure_name);
    DefinitionDialog dialog(sheet);
    const int result = dialog.run(DefinitionDialog::layout(), sheet.sheet_window);
    // Both messages are posted, so they are handled after this function has returned. A result
    // that is none of the three buttons posts nothing.
    if (result == IDCANCEL)
        PostMessage(sheet.context->frame, WM_COMMAND, 2001, 0);
    else if (result == id_ok || result == id_save_as)
        PostMessage(sheet.sheet_window, WM_CLOSE, 0, 0);
}

} // namespace kv
