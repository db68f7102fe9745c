// The Foreign Key Selection dialog, which lists a table's foreign keys, and the Foreign Key Definition dialog, which
// edits one: its name, its columns in order, the table whose primary key it refers to, and its delete rule. The
// definition works on a copy of the key, so that only OK changes it.
#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/definition_checks.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/key_picking.h"
#include "painters/table/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

// Control numbers have to be unique only within one dialog, so both templates draw on this list
// and share id_help. The rule buttons are numbered id_first_rule + i, which reserves 1116 to 1119
// for them.
enum ControlId : int {
    id_keys = 101,
    id_new = 104,
    id_help = 209,
    id_log_only = 112,
    id_picker = 115,
    id_strip = 117,
    id_name_label = 1000,
    id_referenced_strip = 1110,
    id_referenced_table = 1112,
    id_first_rule = 1116,
    id_rule_group = 1120,
    id_name = 1109,
};
// The most delete rules the dialog can show. A fifth button would get 1116 + 4 = 1120, which is
// already id_rule_group, so the ids have to be rearranged before this number grows.
constexpr int rule_buttons = 4;

constexpr int help_selection = 15004;
constexpr int help_definition = 15005;

namespace text {
constexpr std::string_view selection_caption = "Foreign Key Selection - %s";
constexpr std::string_view definition_caption = "Foreign Key Definition - %s";
constexpr std::string_view read_only = "(Read Only)";
constexpr std::string_view key_name_required = "Key name is required";
constexpr std::string_view name_invalid = "Invalid characters are found in name";
constexpr std::string_view table_required = "Primary Table name is required";
constexpr std::string_view columns_required = "Please Select Columns for Foreign key";
constexpr std::string_view key_table_required = "Table with a Primary Key Defined is required";
constexpr std::string_view count_mismatch =
    "Number of columns in Foreign Key must match number of columns in Primary Key";
} // namespace text

// Puts `name` in place of the first "%s". The format must contain one, because find would
// otherwise return npos and replace would throw. "Foreign Key Selection - %s" with "orders" gives
// "Foreign Key Selection - orders".
std::string with_name(std::string_view format, std::string_view name)
{
    std::string caption(format);
    caption.replace(caption.find("%s"), 2, name);
    return caption;
}

// Strings of different length compare unequal. The casts to unsigned char are needed because
// tolower is undefined for a negative char, which a letter outside ASCII can be.
bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// State of one Definition dialog. It lives on the stack of the function that opens the dialog, and
// its reference members point at objects that must last until the modal call returns.
struct ForeignKeyDialog {
    PdtSheet& sheet;
    const PdtTableDef& table;
    PdtColumnList& rows;
    OdbForeignKeyDef key; // the working copy
    bool is_new = false;
    // edit_key leaves this default in place, which hides Log Only. pdt_foreign_key_dialog passes
    // its caller's mode.
    PdtKeyMode mode = PdtKeyMode::InTableDialog;
    const DbiTableList& tables;
    const DbiForeignKeyOptions& rules;
    // `picking` holds the foreign key's columns as zero-based rows in the order they were picked.
    // `referenced` holds the primary key's columns in the same form, for display only. Both are
    // shared because they are also handed to pdt_set_key_picking.
    std::shared_ptr<PdtKeyPicking> picking = std::make_shared<PdtKeyPicking>();
    std::shared_ptr<PdtKeyPicking> referenced = std::make_shared<PdtKeyPicking>();
    // The referenced picking keeps a pointer to this list, so the list is cleared and refilled in
    // place when another table is chosen.
    PdtColumnList referenced_rows;
    // Points into `tables`, so that list must not be changed while the dialog is open. Null until
    // an entry has been found for the referenced table.
    const DbiTableEntry* referenced_entry = nullptr;
    // The full column count of the primary key, including positions that could not be matched to a
    // column. Zero means that the table has no primary key, and accept_definition then refuses it.
    std::size_t referenced_key_size = 0;
    bool read_only = false;
    // Starts as Cancel, so a dialog that ends without going through end_definition changes
    // nothing.
    PdtKeyResult result = PdtKeyResult::Cancel;
};

DialogTemplate definition_template()
{
    using namespace dlg;
    const DialogItem name = grid({{label("Foreign Key &Name:").named(id_name_label), edit(id_name).width(32)}});
    const DialogItem picker = captioned("&Select Columns:",
        control(id_picker, std::string(pdt_picker_class), WS_BORDER | WS_VSCROLL | WS_TABSTOP).width(22).lines(9));
    Items rules;
    // The button texts are placeholders: init_definition replaces them with the rules of the DBMS
    // and hides the buttons that have none.
    for (int i = 0; i < rule_buttons; ++i)
        rules.push_back(radio(id_first_rule + i, "BUTT" + std::to_string(i + 1)).width(38));
    // CBS_SORT makes the order of the drop list differ from that of `tables`. A selected index
    // therefore can't be used on `tables`, and the chosen table is looked up by its text instead.
    const DialogItem referenced =
        column({captioned("Primary Key &Table:", drop_list(id_referenced_table).with(CBS_SORT).width(30).lines(8)),
            group("BUTTON GROUP", column(rules)).named(id_rule_group)});
    const DialogItem strips = column({captioned("Foreign Key Columns:",
                                          control(id_strip, std::string(pdt_strip_class), WS_BORDER | WS_HSCROLL)
                                              .width(60)
                                              .lines(3)),
        captioned("Primary Key Columns:",
            control(id_referenced_strip, std::string(pdt_strip_class), WS_BORDER | WS_HSCROLL).width(60).lines(3))});
    return {"Foreign Key Definition",
        with_buttons(column({name, row({picker, referenced}), strips}),
            {ok(), cancel(), button(id_log_only, "&Log Only"), button(id_help, "&Help")})};
}

// The text that stands for a table in the drop list. For the user "dba", the table orders of dba
// is shown as "orders" and that of sales as "sales.orders". referenced_table_chosen takes this
// text apart again, so the two must change together.
std::string table_text(const ForeignKeyDialog& state, const DbiTableEntry& entry)
{
    if (!same_ignoring_case(entry.owner, state.sheet.session().userid))
        return entry.owner + '.' + entry.name;
    return entry.name;
}

// Reads the chosen table with its keys and shows its primary key's columns.
void show_referenced_key(HWND dialog, ForeignKeyDialog& state)
{
    if (!state.referenced_entry)
        return;
    // The keys are read into a copy, so the entries of the shared table list stay as they were
    // loaded.
    DbiTableEntry entry = *state.referenced_entry;
    {
        WaitCursor waiting;
        // A table without indexes explodes as false too: its columns tell whether it was read.
        DBI_TABLEEXPLODE(state.sheet.session(), entry, true);
        if (entry.columns.empty())
            return;
    }
    // The working key takes its referenced table from here, once the table has been read.
    // accept_definition tests this name, not the text in the drop list.
    state.key.referenced_table = entry.name;
    state.key.referenced_owner = entry.owner;
    state.referenced_rows.clear();
    for (const DbiColumnBlock& column : entry.columns)
        state.referenced_rows.push_back({.name = column.name});
    // The old columns and size go first, so a table without a primary key ends with an empty strip
    // and a size of 0.
    state.referenced->keys.clear();
    state.referenced_key_size = 0;
    if (entry.primary_key) {
        // Catalog positions count from 1 and picking rows from 0, so position 3 becomes row 2.
        // Positions outside the column list are skipped, since they would index past its end when
        // drawn.
        for (const int position : entry.primary_key->columns) {
            if (position >= 1 && position <= std::ssize(state.referenced_rows))
                state.referenced->keys.push_back(position - 1);
        }
        state.referenced_key_size = entry.primary_key->columns.size();
    }
    // The strip is redrawn and its scroll range recomputed only now, when the new keys are in
    // place.
    InvalidateRect(GetDlgItem(dialog, id_referenced_strip), nullptr, true);
    pdt_update_strip_scroll(GetDlgItem(dialog, id_referenced_strip), *state.referenced);
}

// Turns the selected text back into an owner and a name, finds the entry and hands it to
// show_referenced_key. Runs only for a selection made by the user.
void referenced_table_chosen(HWND dialog, ForeignKeyDialog& state)
{
    const HWND combo = GetDlgItem(dialog, id_referenced_table);
    const std::string chosen = combo_text(combo, static_cast<int>(SendMessage(combo, CB_GETCURSEL)));
    const std::size_t dot = chosen.find('.');
    // A text without a dot belongs to the session's user, as table_text writes it: "sales.orders"
    // gives the owner sales and the name orders, while "orders" gives the userid and orders.
    const std::string owner = dot == std::string::npos ? state.sheet.session().userid : chosen.substr(0, dot);
    const std::string name = dot == std::string::npos ? chosen : chosen.substr(dot + 1);
    const bool exact = state.sheet.dbms.names_keep_case;
    state.referenced->keys.clear();
    InvalidateRect(GetDlgItem(dialog, id_referenced_strip), nullptr, true);
    // Where the DBMS keeps the case of names, two tables may differ in case alone, so the
    // comparison must be exact. Elsewhere case is ignored.
    const auto found = std::ranges::find_if(state.tables, [&](const DbiTableEntry& entry) {
        return exact ? entry.name == name && entry.owner == owner
                     : same_ignoring_case(entry.name, name) && same_ignoring_case(entry.owner, owner);
    });
    if (found == state.tables.end())
        return;
    state.referenced_entry = &*found;
    show_referenced_key(dialog, state);
}

// Fills the controls from the working key. The caller must have set `rows` of both pickings first,
// and the order of steps matters: columns are picked before the controls are refreshed, and the
// read-only state is applied last.
void init_definition(HWND dialog, ForeignKeyDialog& state)
{
    DbiSession& session = state.sheet.session();
    // can_drop_foreign_key counts only for an existing key of an existing table. A new key, or a
    // key of a table that is itself still new, can be edited without it.
    state.read_only = session.read_only || state.mode == PdtKeyMode::ViewOnly
        || (!state.is_new && !state.table.is_new && !state.sheet.dbms.can_drop_foreign_key);
    // The name of an existing key is shown but can't be changed. edit_key relies on this: it
    // replaces the key without updating the name in the list box.
    if (!state.is_new) {
        SetDlgItemText(dialog, id_name, state.key.name);
        SendMessage(GetDlgItem(dialog, id_name), EM_SETREADONLY, 1);
        EnableWindow(GetDlgItem(dialog, id_name), false);
    } else {
        // A new key gets the owner of the table it is defined on.
        state.key.owner = state.table.owner;
        SendMessage(GetDlgItem(dialog, id_name), EM_LIMITTEXT, pdt_longest_name(state.sheet));
    }
    if (state.mode == PdtKeyMode::InTableDialog)
        ShowWindow(GetDlgItem(dialog, id_log_only), SW_HIDE);

    const HWND combo = GetDlgItem(dialog, id_referenced_table);
    // System tables are not offered as a choice, though the search below still runs over all
    // entries.
    for (const DbiTableEntry& entry : state.tables) {
        if (!entry.is_system)
            SendMessage(combo, CB_ADDSTRING, 0, to_lparam(table_text(state, entry).c_str()));
    }
    // For an existing key the entry is found by name and owner, ignoring case, and its drop list
    // text is selected.
    if (!state.is_new) {
        const auto found = std::ranges::find_if(state.tables, [&](const DbiTableEntry& entry) {
            return same_ignoring_case(entry.name, state.key.referenced_table)
                && same_ignoring_case(entry.owner, pdt_referenced_owner(state.table, state.key));
        });
        if (found != state.tables.end()) {
            state.referenced_entry = &*found;
            const std::string shown = table_text(state, *found);
            // CB_SELECTSTRING matches by prefix and -1 starts at the top. Because the list is
            // sorted, "orders" is reached before "orders_old".
            SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(shown.c_str()));
        }
    }
    std::string caption = with_name(text::definition_caption, state.table.name);
    if (state.read_only)
        caption += " - " + std::string(text::read_only);
    SetWindowText(dialog, caption);

    PdtKeyPicking& picking = *state.picking;
    pdt_clear_key_picking(picking);
    // The columns are picked in the order of the key, which is the order the strip shows and
    // accept_definition reads back. Positions that have no row are skipped.
    for (const int position : state.key.columns) {
        if (position >= 1 && position <= std::ssize(state.rows))
            pdt_pick_key_column(dialog, picking, position - 1, true);
    }
    // Called with a zero-based row, whose `checked` must already hold the new state: it decides
    // whether the column joins the key or leaves it. The lambda refers to `state`, so it must not
    // be called after the dialog function has returned.
    picking.toggled = [dialog, &state](int row) {
        pdt_pick_key_column(dialog, *state.picking, row, state.rows[static_cast<std::size_t>(row)].checked);
        pdt_refresh_key_controls(dialog, id_picker, id_strip);
    };
    pdt_refresh_key_controls(dialog, id_picker, id_strip);
    // The referenced columns follow from the chosen table, so their strip never accepts changes.
    state.referenced->read_only = true;
    // Selecting an item by message sends no CBN_SELCHANGE, so the primary key of an existing key's
    // table has to be shown by a direct call.
    if (!state.is_new)
        show_referenced_key(dialog, state);

    // With two rules from the DBMS, buttons 0 and 1 get their texts and buttons 2 and 3 are
    // hidden. Rules beyond the fourth are not shown.
    const std::size_t choices = std::min<std::size_t>(state.rules.items.size(), rule_buttons);
    for (std::size_t i = 0; i < rule_buttons; ++i) {
        const HWND button = GetDlgItem(dialog, id_first_rule + static_cast<int>(i));
        if (i >= choices)
            ShowWindow(button, SW_HIDE);
        else
            SetWindowText(button, state.rules.items[i]);
    }
    if (choices == 0) {
        ShowWindow(GetDlgItem(dialog, id_rule_group), SW_HIDE);
    } else {
        SetDlgItemText(dialog, id_rule_group, state.rules.title);
        // The delete rule is a single bit whose position is the button's index: 4 is bit 2 and
        // selects button 1118. Zero selects the first button. If only two rules are offered, index
        // 2 is limited to 1, since a hidden button must not be the checked one.
        const auto bits = static_cast<unsigned>(state.key.delete_rule);
        const int chosen = bits == 0 ? 0 : std::countr_zero(bits);
        CheckRadioButton(dialog, id_first_rule, id_first_rule + static_cast<int>(choices) - 1,
            id_first_rule + std::min(chosen, static_cast<int>(choices) - 1));
    }

    SYS_INIT_DIALOG(state.sheet.context, dialog);
    if (state.read_only) {
        picking.read_only = true;
        // The braces turn the enumerators into int, so that the list has one element type together
        // with IDOK. Cancel and Help stay enabled.
        for (const int id : {int{id_referenced_table}, int{id_name}, int{id_log_only}, IDOK})
            EnableWindow(GetDlgItem(dialog, id), false);
    }
    // The name field is disabled for an existing key and can't take the focus, so the column
    // picker gets it.
    SetFocus(GetDlgItem(dialog, state.is_new ? id_name : id_picker));
}

// Shows the message and moves the focus to the control to correct, or leaves it alone for 0.
// Always returns false, so that a check can end with `return refuse(...)`.
bool refuse(HWND dialog, std::string_view message, int focus)
{
    MessageBox(dialog, message, "", MB_OK | MB_ICONERROR);
    if (focus)
        SetFocus(GetDlgItem(dialog, focus));
    return false;
}

// Checks the input and writes it into the working key as it goes, stopping at the first problem. A
// refusal leaves the key partly updated, which does no harm to the table's own key: the working
// copy is handed back only after a full pass, and the next attempt writes the fields again.
bool accept_definition(HWND dialog, ForeignKeyDialog& state)
{
    OdbForeignKeyDef& key = state.key;
    // Names are cut to pdt_max_name_length before the checks, so what is checked is what gets
    // stored.
    key.name = GetDlgItemText(dialog, id_name).substr(0, pdt_max_name_length);
    if (key.name.empty())
        return refuse(dialog, text::key_name_required, id_name);
    if (!pdt_is_identifier(state.sheet, key.name))
        return refuse(dialog, text::name_invalid, id_name);
    if (key.referenced_table.empty())
        return refuse(dialog, text::table_required, id_referenced_table);
    // Rebuilt from empty on each attempt, or a second OK after a refusal would add the columns
    // twice. Rows 2 and 0, picked in that order, become positions 3 and 1.
    key.columns.clear();
    for (const int row : state.picking->keys)
        key.columns.push_back(row + 1);
    if (key.columns.empty())
        return refuse(dialog, text::columns_required, id_picker);
    if (!state.referenced_entry || state.referenced_key_size == 0)
        return refuse(dialog, text::key_table_required, id_referenced_table);
    // Columns are paired by position, so a primary key of two columns needs exactly two picked
    // here. Only the number is compared, not the column types.
    if (key.columns.size() != state.referenced_key_size)
        return refuse(dialog, text::count_mismatch, id_picker);
    // Stays None if no visible button is checked. Hidden buttons are ignored, and button i stores
    // the bit 1 << i, so the third button stores 4. init_definition does the reverse.
    key.delete_rule = DbiDeleteRule::None;
    for (int i = 0; i < rule_buttons; ++i) {
        const HWND button = GetDlgItem(dialog, id_first_rule + i);
        if (IsWindowVisible(button) && IsDlgButtonChecked(dialog, id_first_rule + i)) {
            key.delete_rule = static_cast<DbiDeleteRule>(1U << i);
            break;
        }
    }
    return true;
}

// The one way out for OK, Log Only and Cancel. The outcome travels in state.result, and the value
// given to EndDialog is not used by the callers.
void end_definition(HWND dialog, ForeignKeyDialog& state, PdtKeyResult result)
{
    pdt_clear_key_picking(*state.picking);
    state.result = result;
    EndDialog(dialog, 0);
}

LRESULT definition_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The state belongs to the function that opened the dialog, so the shared pointer gets a
        // deleter that does nothing. A normal one would try to free a stack object.
        auto state =
            std::shared_ptr<ForeignKeyDialog>(reinterpret_cast<ForeignKeyDialog*>(lParam), [](ForeignKeyDialog*) {});
        set_window_record(dialog, state);
        // Both row lists must be connected before init_definition runs, which picks columns and
        // draws from them. The referenced picking has a strip but no picker, hence the 0.
        state->picking->rows = &state->rows;
        state->referenced->rows = &state->referenced_rows;
        pdt_set_key_picking(dialog, state->picking, id_picker, id_strip);
        pdt_set_key_picking(dialog, state->referenced, 0, id_referenced_strip);
        init_definition(dialog, *state);
        // Zero tells the dialog manager to keep the focus that init_definition has set.
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<ForeignKeyDialog>(dialog);
        if (!state)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        // OK and Log Only pass the same checks and differ only in the result they report. The
        // dialog itself runs no statement.
        case IDOK:
        case id_log_only:
            if (!state->read_only && accept_definition(dialog, *state))
                end_definition(dialog, *state, id == IDOK ? PdtKeyResult::Ok : PdtKeyResult::LogOnly);
            break;
        case IDCANCEL:
            end_definition(dialog, *state, PdtKeyResult::Cancel);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_definition));
            break;
        case id_referenced_table:
            // The notification code is taken from the high word of lParam, not of wParam. Other
            // notifications of the drop list are ignored.
            if (HIWORD(lParam) == CBN_SELCHANGE && !state->read_only)
                referenced_table_chosen(dialog, *state);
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

// The Selection dialog
struct ForeignKeySelection {
    // The table list and rules are loaded once in init_selection and lent by reference to each
    // Definition dialog opened from here.
    PdtSheet& sheet;
    PdtTableDef& table;
    PdtColumnList& rows;
    DbiTableList tables;
    DbiForeignKeyOptions rules;
};

DialogTemplate selection_template()
{
    using namespace dlg;
    // Edit has the id IDOK and is the default button, so Enter edits the selected key. Done has
    // the id IDCANCEL. The list has no LBS_SORT, so names stay in the order they were added and a
    // list index is also an index into foreign_keys.
    return {"Foreign Key Selection",
        with_buttons(captioned("&Foreign Keys:", list(id_keys).with(LBS_NOTIFY | WS_VSCROLL).width(32).lines(8)),
            {default_button(IDOK, "&Edit..."), cancel("Done"), button(id_new, "&New..."), button(id_help, "&Help")})};
}

// Edits the key at `index`, or defines a new one for -1. The key is replaced only by OK.
PdtKeyResult edit_key(HWND dialog, ForeignKeySelection& selection, int index)
{
    ForeignKeyDialog state{.sheet = selection.sheet,
        .table = selection.table,
        .rows = selection.rows,
        .key = index >= 0 ? selection.table.foreign_keys[static_cast<std::size_t>(index)] : OdbForeignKeyDef{},
        .is_new = index < 0,
        .tables = selection.tables,
        .rules = selection.rules};
    KVC_DIALOGBOXPARAM(definition_template(), dialog, definition_procedure, reinterpret_cast<LPARAM>(&state));
    if (state.result == PdtKeyResult::Cancel)
        return state.result;
    if (index >= 0) {
        selection.table.foreign_keys[static_cast<std::size_t>(index)] = std::move(state.key);
    } else {
        const HWND list = GetDlgItem(dialog, id_keys);
        // The name has to be added to the list before the key is moved from. Both lists grow at
        // the end, which keeps their indexes equal.
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(state.key.name.c_str()));
        selection.table.foreign_keys.push_back(std::move(state.key));
        EnableWindow(GetDlgItem(dialog, IDOK), true);
        // The first key of an empty list is selected at once, so that the Edit button just enabled
        // has something to act on.
        if (SendMessage(list, LB_GETCURSEL) < 0)
            SendMessage(list, LB_SETCURSEL, 0);
    }
    return state.result;
}

void init_selection(HWND dialog, ForeignKeySelection& selection)
{
    const HWND list = GetDlgItem(dialog, id_keys);
    for (const OdbForeignKeyDef& key : selection.table.foreign_keys)
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(key.name.c_str()));
    if (!selection.table.foreign_keys.empty())
        SendMessage(list, LB_SETCURSEL, 0);
    EnableWindow(GetDlgItem(dialog, IDOK), !selection.table.foreign_keys.empty());
    SetWindowText(dialog, with_name(text::selection_caption, selection.table.name));
    {
        WaitCursor waiting;
        selection.tables = DBI_DATABASELOAD(selection.sheet.session());
        selection.rules = DBI_GETFOREIGNKYOPTIONS(selection.sheet.session());
    }
    // Only New is disabled in a read-only session. Edit still opens the Definition dialog, which
    // shows the key as read-only.
    if (selection.sheet.session().read_only)
        EnableWindow(GetDlgItem(dialog, id_new), false);
    SYS_INIT_DIALOG(selection.sheet.context, dialog);
    SetFocus(list);
}

LRESULT selection_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto selection = std::shared_ptr<ForeignKeySelection>(
            reinterpret_cast<ForeignKeySelection*>(lParam), [](ForeignKeySelection*) {});
        set_window_record(dialog, selection);
        init_selection(dialog, *selection);
        return 0;
    }
    case WM_COMMAND: {
        const auto selection = window_record<ForeignKeySelection>(dialog);
        if (!selection)
            return 1;
        const int id = LOWORD(wParam);
        if (id == IDOK || (id == id_keys && HIWORD(lParam) == LBN_DBLCLK)) {
            // LB_GETCURSEL gives a negative value when nothing is selected, so the index is
            // checked before use.
            const auto index = static_cast<int>(SendMessage(GetDlgItem(dialog, id_keys), LB_GETCURSEL));
            if (index >= 0 && index < std::ssize(selection->table.foreign_keys))
                edit_key(dialog, *selection, index);
        } else if (id == id_new) {
            if (IsWindowEnabled(GetDlgItem(dialog, id_new)))
                edit_key(dialog, *selection, -1);
        } else if (id == IDCANCEL) {
            // Keys were already stored in the table definition as each Definition dialog was
            // accepted, so Done, like Escape, only closes the dialog and undoes nothing.
            EndDialog(dialog, 0);
        } else if (id == id_help) {
            SYS_HELP_COMMAND(selection->sheet.context, HELP_CONTEXT, std::to_string(help_selection));
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Requires a current table. The rows come from the table dialog's edit_rows, so the picker shows
// the columns as they stand there.
void foreign_keys_from_table_dialog(PdtSheet& sheet, HWND dialog)
{
    pdt_foreign_key_selection(sheet, dialog, *sheet.current_table, sheet.edit_rows);
}

} // namespace

// The picker and strip classes must be registered before the template creates windows of them. The
// selection state can live on the stack because the call returns only when the dialog has closed.
void pdt_foreign_key_selection(PdtSheet& sheet, HWND owner, PdtTableDef& table, PdtColumnList& rows)
{
    pdt_register_key_controls();
    ForeignKeySelection selection{.sheet = sheet, .table = table, .rows = rows};
    KVC_DIALOGBOXPARAM(selection_template(), owner, selection_procedure, reinterpret_cast<LPARAM>(&selection));
}

// An empty `key` asks for a new one. On OK and on Log Only the edited key is written back into it,
// and on Cancel it stays as it was. The result tells the caller which of the two was chosen, and
// acting on it is left to the caller.
PdtKeyResult pdt_foreign_key_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& table, PdtColumnList& rows,
    std::optional<OdbForeignKeyDef>& key, PdtKeyMode mode)
{
    pdt_register_key_controls();
    // These are only referred to by the state, so they are declared ahead of it and outlive the
    // dialog.
    DbiTableList tables;
    DbiForeignKeyOptions rules;
    {
        WaitCursor waiting;
        tables = DBI_DATABASELOAD(sheet.session());
        rules = DBI_GETFOREIGNKYOPTIONS(sheet.session());
    }
    ForeignKeyDialog state{.sheet = sheet,
        .table = table,
        .rows = rows,
        .key = key.value_or(OdbForeignKeyDef{}),
        .is_new = !key,
        .mode = mode,
        .tables = tables,
        .rules = rules};
    KVC_DIALOGBOXPARAM(definition_template(), owner, definition_procedure, reinterpret_cast<LPARAM>(&state));
    if (state.result != PdtKeyResult::Cancel)
        key = std::move(state.key);
    return state.result;
}

void pdt_register_foreign_key_dialogs(PdtTableDialogs& dialogs)
{
    dialogs.foreign_keys = foreign_keys_from_table_dialog;
}

} // namespace kv
