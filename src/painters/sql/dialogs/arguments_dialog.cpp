// Specify Retrieval Arguments: names and types of the arguments that a statement names as ":name", in a grid
// of four rows over a working copy of the list. The copy grows without limit; the caller installs what the
// dialog gives back. The boxes of the grid take their own keys, so that Tab, the arrows and the page keys move
// through the arguments rather than through the dialog's controls.
#include "frame/services.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/link.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace {

using pdv_dialog::marker_text;

// The control ids allow for exactly this many rows: four rows of four parts take 4376 to 4391, and
// the scroll bar has 4392. A fifth row would reuse the ids of the bar and the buttons.
constexpr int shown_rows = 4;
// Bounds typing in the name box and, once more, the text that on_row stores.
constexpr int name_length = 32;

enum Control : int {
    id_first_row = 4376, // marker, position, name and type of each row in turn
    id_scroll_bar = 4392,
    id_insert = 4393,
    id_delete = 4394,
    id_add = 4395,
    id_help = 4397,
};
// The order is the offset of each control within its row. on_key goes from name to type with id +
// 1 and back with id - 1, so those two must stay neighbours.
enum Part : int { marker_part, position_part, name_part, type_part, parts_per_row };

// Row 2, name_part gives 4376 + 2 * 4 + 2 = 4386. on_row and on_key undo this by division and
// remainder.
constexpr int id_of(int row, int part)
{
    return id_first_row + row * parts_per_row + part;
}

// A choice's place in the table is also its index in each type box, so the boxes must list the
// table unsorted.
struct TypeChoice {
    std::string_view text;
    DbiArgumentType type;
};

// In the order in which every type box lists them.
constexpr TypeChoice type_choices[] = {
    {"Number", DbiArgumentType::Number},
    {"String", DbiArgumentType::String},
    {"Date", DbiArgumentType::Date},
    {"Time", DbiArgumentType::Time},
    {"Datetime", DbiArgumentType::DateTime},
    {"Number array", DbiArgumentType::NumberList},
    {"String array", DbiArgumentType::StringList},
    {"Date array", DbiArgumentType::DateList},
    {"Time array", DbiArgumentType::TimeList},
    {"Datetime array", DbiArgumentType::DateTimeList},
};

// The number is the argument's position in the whole list, counted from one as the Position column
// shows it, not its row in the grid.
constexpr std::string_view invalid_name = "Column %d has an invalid name and/or length.";
constexpr std::string_view help_keyword = "retrieval arguments";

class ArgumentsDialog final : public PainterDialog {
public:
    // Keeps a reference to the style, which must therefore outlive the dialog. A null or empty
    // list starts as one blank argument, so that there is a row to type in.
    ArgumentsDialog(const PdvArgumentList* current, const PdvArgumentsDialogStyle& style)
        : style_(style)
    {
        if (current && !current->empty())
            arguments_ = *current;
        else
            arguments_.push_back({});
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows{{space().fixed(), label("Position"), label("Name"), label("Type")}};
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_of(row, marker_part)).width(2), output(id_of(row, position_part)).width(6),
                edit(id_of(row, name_part)).with(ES_AUTOHSCROLL).width(24),
                drop_list(id_of(row, type_part)).with(WS_VSCROLL).lines(10).width(16)});
        }
        // Without a tab stop the bar stays out of the Tab order; the keyboard scrolls through
        // on_key instead.
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        return {style_.caption,
            with_buttons(group("Arguments", row({grid(rows), bar})),
                {ok(), cancel(), button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                    button(id_help, "&Help")})};
    }

    // Gives the working copy as it stands, edits included, even after Cancel; pdv_args_dialog
    // therefore looks at the outcome of run first.
    PdvArgumentList result() const { return arguments_; }

private:
    int count() const { return static_cast<int>(arguments_.size()); }

    void on_init() override
    {
        // Stored before the boxes are subclassed, because grid_box_procedure finds its dialog
        // through this window word.
        SetWindowLong(window(), DWL_USER, to_lparam(this));
        for (int row = 0; row < shown_rows; ++row) {
            for (const TypeChoice& choice : type_choices)
                combo_add(item(id_of(row, type_part)), choice.text);
            // The limit holds for typing only, not for text that show_rows sets, so a longer name
            // handed in is shown in full until an edit cuts it in on_row.
            SendDlgItemMessage(window(), id_of(row, name_part), EM_LIMITTEXT, name_length);
            edit_procedure_ = subclass_window(item(id_of(row, name_part)), grid_box_procedure);
            combo_procedure_ = subclass_window(item(id_of(row, type_part)), grid_box_procedure);
        }
        // The grid's Tab leads on to Add, so OK and Cancel come after Help in the tab order, where they stand first
        // among the buttons as drawn: Tab goes on from Help to them, and Shift+Tab from the first name to Cancel.
        SetWindowPos(item(IDOK), item(id_help), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(item(IDCANCEL), item(IDOK), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        show_rows();
        center_window(window());
        SetFocus(item(id_of(0, name_part)));
        mark(0);
    }

    // Rows

    void show_rows()
    {
        // Brings first_ back into range after any change of the list. With six arguments it may be
        // at most 2; if one is deleted while it is 2, it becomes 1. add relies on this too, as it
        // can leave a negative value here.
        if (count() <= shown_rows)
            first_ = 0;
        first_ = std::clamp(first_, 0, std::max(0, count() - shown_rows));
        show_dialog_item(window(), id_scroll_bar, count() > shown_rows);
        if (count() > shown_rows) {
            SetScrollRange(item(id_scroll_bar), SB_CTL, 0, count() - shown_rows, false);
            SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
        }
        // Setting the text of a name box sends EN_CHANGE at once, and on_row would write it back
        // as if the user had typed it. The flag stops that. CB_SETCURSEL sends no notification, so
        // the types need no such guard.
        showing_ = true;
        for (int row = 0; row < shown_rows; ++row) {
            const int index = first_ + row;
            // Rows past the end of the list are hidden and keep their old text, which on_row and
            // focus_name never reach because they check the index themselves.
            const bool listed = index < count();
            for (const int part : {position_part, name_part, type_part})
                show(id_of(row, part), listed);
            if (!listed)
                continue;
            const DbiArgument& argument = arguments_[static_cast<std::size_t>(index)];
            SetDlgItemInt(window(), id_of(row, position_part), index + 1);
            SetDlgItemText(window(), id_of(row, name_part), argument.name);
            // A type that the table lacks gives -1, which leaves the box without a selection; the
            // argument keeps its type until the user picks another. Date, the third entry, gives
            // 2.
            const auto found = std::ranges::find(type_choices, argument.type, &TypeChoice::type);
            SendDlgItemMessage(window(), id_of(row, type_part), CB_SETCURSEL,
                static_cast<WPARAM>(found == std::end(type_choices) ? -1 : found - std::begin(type_choices)));
        }
        showing_ = false;
    }

    // Moves the marker, clearing the old row first so that one row at most shows it. A row of -1
    // leaves none marked: insert then adds at the end and remove does nothing.
    void mark(int row)
    {
        if (current_row_ >= 0)
            SetDlgItemText(window(), id_of(current_row_, marker_part), "");
        current_row_ = row;
        if (row >= 0)
            SetDlgItemText(window(), id_of(row, marker_part), marker_text);
    }

    // Does nothing for a row that lists no argument, so callers may pass a row just past either
    // end.
    void focus_name(int row)
    {
        if (row < 0 || row >= shown_rows || first_ + row >= count())
            return;
        const HWND name = item(id_of(row, name_part));
        SetFocus(name);
        // Start and end both lie beyond any name, which puts the caret behind the last character
        // with nothing selected.
        SendMessage(name, EM_SETSEL, 0, MAKELONG(32767, 32767));
    }

    // Clamps, so callers may ask for positions outside the list: with six arguments, 5 becomes 2.
    // The focus stays in the same box, which then shows another argument. At either end nothing is
    // redrawn.
    void scroll_to(int position)
    {
        const int target = std::clamp(position, 0, std::max(0, count() - shown_rows));
        if (target == first_)
            return;
        first_ = target;
        show_rows();
    }

    // Commands

    void on_command(int id, int code) override
    {
        // The upper bound is the id just after the last row's type box, so this takes the whole
        // grid and leaves the buttons to the switch.
        if (id >= id_first_row && id < id_of(shown_rows, 0))
            return on_row(id, code);
        switch (id) {
        case id_add:
            return add();
        case id_insert:
            return insert();
        case id_delete:
            return remove();
        case id_help:
            return dav_help_for_dialog(style_.context, window(), help_keyword);
        }
    }

    void on_row(int id, int code)
    {
        // Id 4387 is 11 past the first: row 2, part 3, the type box. With first_ at 1 it belongs
        // to the argument at index 3.
        const int row = (id - id_first_row) / parts_per_row;
        const int part = (id - id_first_row) % parts_per_row;
        const std::size_t index = static_cast<std::size_t>(first_ + row);
        if (index >= arguments_.size())
            return;
        // Names are stored at every change, so the working copy is always current. show_rows can
        // reload the boxes and on_ok can check the list without reading the grid first.
        if (part == name_part && code == EN_CHANGE && !showing_)
            arguments_[index].name = GetDlgItemText(window(), id).substr(0, name_length);
        if (part == type_part && code == CBN_SELCHANGE) {
            const auto chosen = static_cast<int>(SendDlgItemMessage(window(), id, CB_GETCURSEL));
            if (chosen >= 0)
                arguments_[index].type = type_choices[chosen].type;
        }
        // The marker follows the focus within the grid but stays when the focus goes to a button,
        // which is how Insert and Delete know their argument.
        if ((part == name_part && code == EN_SETFOCUS) || (part == type_part && code == CBN_SETFOCUS))
            mark(row);
    }

    void add()
    {
        arguments_.push_back({});
        // May be negative for a short list; show_rows raises it to 0. With four arguments before
        // the call, the fifth gives first_ 1 and appears in row 3.
        first_ = count() - shown_rows;
        show_rows();
        const int row = std::min(count(), shown_rows) - 1;
        focus_name(row);
        mark(row);
    }

    // Puts a blank argument before the marked one, in the same row. With first_ 1 and row 2 it
    // goes in at index 3, and the argument that stood there becomes index 4.
    void insert()
    {
        if (current_row_ < 0)
            return add();
        const int row = current_row_;
        const std::size_t index = static_cast<std::size_t>(first_ + row);
        arguments_.insert(
            arguments_.begin() + static_cast<std::ptrdiff_t>(std::min(index, arguments_.size())), DbiArgument{});
        show_rows();
        focus_name(row);
        // Needed besides focus_name: a box that already has the focus sends no EN_SETFOCUS, so
        // on_row would not move the marker.
        mark(row);
    }

    void remove()
    {
        if (current_row_ < 0)
            return;
        const int row = current_row_;
        // Worked out before show_rows, which may lower first_ once the list is shorter.
        const int index = first_ + row;
        if (index >= count())
            return;
        const bool was_last = index == count() - 1;
        arguments_.erase(arguments_.begin() + index);
        show_rows();
        // The last argument of a list that fits the grid is gone, so its row is now hidden and the
        // one above takes over. Row 0 here means that the list is empty: no box is left to hold
        // the focus, and Add receives it.
        if (was_last && index < shown_rows) {
            if (row == 0) {
                mark(-1);
                SetFocus(item(id_add));
                return;
            }
            focus_name(row - 1);
            mark(row - 1);
            return;
        }
        // Otherwise the row stays and shows the next argument. If the last of six is deleted from
        // row 3, first_ falls from 2 to 1 and row 3 shows index 4, the new last.
        const int shown = std::min(row, count() - first_ - 1);
        focus_name(shown);
        mark(shown);
    }

    // Stops at the first invalid name and answers false before the change is recorded. An empty
    // list passes, and OK records a change even if nothing was edited.
    bool on_ok() override
    {
        for (int index = 0; index < count(); ++index) {
            if (!pdv_valid_argument_name(arguments_[static_cast<std::size_t>(index)].name)) {
                MessageBeep(0);
                const std::string caption = style_.message_caption.empty() ? style_.caption : style_.message_caption;
                MessageBox(GetParent(window()) ? GetParent(window()) : window(),
                    sys_format_text(invalid_name, {index + 1}), caption, MB_OK | MB_ICONSTOP);
                return false;
            }
        }
        if (style_.changes)
            style_.changes->dialogs = true;
        return true;
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return PainterDialog::on_message(message, wParam, lParam);
        // The message is unpacked in the 16-bit layout: all of wParam is the scroll code, and the
        // low word of lParam is the signed thumb position.
        on_scroll(static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
        return true;
    }

    // Serves both the bar and the keys of on_key. Line steps leave the focus alone, while jumps
    // move it to the top row, or for SB_BOTTOM to the last one. SB_THUMBTRACK has no case, so the
    // grid moves once the thumb is let go. From first_ 4 of ten arguments, a page down asks for 8
    // and gets 6.
    void on_scroll(int code, int thumb)
    {
        switch (code) {
        case SB_LINEUP:
        case SB_LINEDOWN:
            return scroll_to(first_ + (code == SB_LINEUP ? -1 : 1));
        case SB_PAGEUP:
        case SB_PAGEDOWN:
            scroll_to(first_ + (code == SB_PAGEUP ? -shown_rows : shown_rows));
            return focus_name(0);
        case SB_THUMBPOSITION:
            scroll_to(thumb);
            return focus_name(0);
        case SB_TOP:
            scroll_to(0);
            return focus_name(0);
        case SB_BOTTOM:
            scroll_to(count() - shown_rows);
            return focus_name(std::min(count(), shown_rows) - 1);
        }
    }

    // Keys of the grid's boxes; false for a key that is the box's own.
    bool on_key(int id, WPARAM key)
    {
        const int row = (id - id_first_row) / parts_per_row;
        const bool is_name = (id - id_first_row) % parts_per_row == name_part;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        // True for the bottom row and for the row of the last argument: with two arguments, row 1
        // counts although two more rows exist.
        const bool last_visible = row == shown_rows - 1 || first_ + row + 1 >= count();
        switch (key) {
        case VK_TAB:
            if (!shift) {
                if (is_name)
                    SetFocus(item(id + 1));
                else if (!last_visible)
                    focus_name(row + 1);
                else if (row == shown_rows - 1 && first_ + shown_rows < count()) {
                    // More arguments lie below, so the list moves by one under a fixed row. With
                    // six arguments and first_ 0, Tab from the type in row 3 shows the fifth there
                    // and goes to its name.
                    scroll_to(first_ + 1);
                    focus_name(row);
                } else
                    SetFocus(item(id_add));
            } else if (!is_name) {
                SetFocus(item(id - 1));
            } else if (row > 0) {
                SetFocus(item(id_of(row - 1, type_part)));
            } else if (first_ > 0) {
                scroll_to(first_ - 1);
                SetFocus(item(id_of(0, name_part)));
            } else {
                SetFocus(item(IDCANCEL));
            }
            return true;
        case VK_UP:
            // The arrows lead to name boxes even from a type box, so they do not change the type
            // while its list is closed. At the edge of the grid the list scrolls and the focus
            // stays.
            if (row > 0)
                focus_name(row - 1);
            else
                scroll_to(first_ - 1);
            return true;
        case VK_DOWN:
            if (row < shown_rows - 1)
                focus_name(row + 1);
            else
                scroll_to(first_ + 1);
            return true;
        case VK_RETURN:
            // Posted rather than sent, so that the box has finished with this key before the
            // dialog acts on the command and may close.
            PostMessage(window(), WM_COMMAND, IDOK, 0);
            return true;
        case VK_ESCAPE:
            // The boxes take every key, so the dialog would never see Escape to cancel.
            PostMessage(window(), WM_COMMAND, IDCANCEL, 0);
            return true;
        case VK_PRIOR:
        case VK_NEXT:
            on_scroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
            return true;
        }
        // The keys below need Ctrl. Plain Home, End, Insert and Delete go to the box for editing
        // the text.
        if (!control)
            return false;
        switch (key) {
        case VK_HOME:
        case VK_END:
            on_scroll(key == VK_HOME ? SB_TOP : SB_BOTTOM, 0);
            return true;
        case VK_INSERT:
            SendMessage(window(), WM_COMMAND, id_insert);
            return true;
        case VK_DELETE:
            SendMessage(window(), WM_COMMAND, id_delete);
            return true;
        }
        return false;
    }

    // Sits in front of the window procedure of every name and type box. The id tells which kind
    // the box is, and so which procedure gets the messages that are not taken here.
    static LRESULT grid_box_procedure(HWND box, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto* dialog = from_lparam<ArgumentsDialog>(GetWindowLong(GetParent(box), DWL_USER));
        const int id = GetDlgCtrlID(box);
        const bool is_name = (id - id_first_row) % parts_per_row == name_part;
        const WNDPROC previous = is_name ? edit_procedure_ : combo_procedure_;
        if (!dialog)
            return CallWindowProc(previous, box, message, wParam, lParam);
        // Without this answer the dialog manager would use Tab, the arrows, Enter and Escape
        // itself, and on_key would not see them.
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS | CallWindowProc(previous, box, message, wParam, lParam);
        // An open list of types takes its own keys.
        const auto dropped = [&] { return !is_name && CallWindowProc(previous, box, CB_GETDROPPEDSTATE, 0, 0) != 0; };
        if (message == WM_KEYDOWN && !dropped() && dialog->on_key(id, wParam))
            return 0;
        // A key already handled as WM_KEYDOWN can still arrive as a character. Besides Tab, Enter
        // and Escape, this drops characters whose codes equal the virtual keys of on_key: '!' is
        // 33, as VK_PRIOR is, and '$' is 36, as VK_HOME is. Hence '!' and '"' cannot be typed into
        // a name.
        if (message == WM_CHAR) {
            const bool control = GetKeyState(VK_CONTROL) < 0;
            const bool swallowed = wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == '!'
                || wParam == '"' || (control && (wParam == '#' || wParam == '$' || wParam == '-' || wParam == '.'));
            if (swallowed)
                return 0;
        }
        return CallWindowProc(previous, box, message, wParam, lParam);
    }

    static inline WNDPROC edit_procedure_ = nullptr;  // of the edit class
    static inline WNDPROC combo_procedure_ = nullptr; // of the combo box class
    const PdvArgumentsDialogStyle& style_;
    PdvArgumentList arguments_;
    // Index of the argument shown in row 0; show_rows keeps it between 0 and count() - shown_rows,
    // or at 0 for a short list.
    int first_ = 0;
    // A row of the grid, not an index into the list: the marked argument is first_ + current_row_.
    // It is -1 while no row is marked.
    int current_row_ = -1;
    bool showing_ = false;
};

} // namespace

// Gives nothing unless the dialog ends with 1, the value of IDOK. An accepted empty list comes
// back as an empty list, which callers must tell apart from no result. The list passed in is not
// altered.
std::optional<PdvArgumentList> pdv_args_dialog(
    HWND owner, const PdvArgumentList* current, const PdvArgumentsDialogStyle& style)
{
    ArgumentsDialog dialog(current, style);
    if (dialog.run(dialog.layout(), owner) != 1)
        return std::nullopt;
    return dialog.result();
}

} // namespace kv
