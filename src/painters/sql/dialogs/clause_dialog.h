// What the clause dialogs share: the ids of their picker controls, the base that knows the painter's scope,
// and the pickers that insert functions, operators, columns and variables at the caret of an expression.
#pragma once

#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/sql/dialogs/dialogs.h"
#include "platform/user/dialog_template.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kv::pdv_dialog {

enum PickerControl : int {
    id_plus = 4208,
    id_minus = 4209,
    id_times = 4210,
    id_divide = 4211,
    id_open = 4212,
    id_close = 4213,
    id_tables = 4214,
    id_columns = 4215,
    id_variables = 4216,
    id_functions = 4234,
    id_not = 4235,
    id_select = 4236,
    id_variables_label = 4267,
    id_distinct = 4300,
    id_help = 4397,
};

inline constexpr std::string_view functions_prompt = "Functions";
inline constexpr std::string_view marker_text = "\xBB";

// Which buttons stand beside the operators.
enum class OperatorButtons : std::uint8_t { Distinct, NotAndSelect };
// Which of the DBMS's functions the Functions box offers.
enum class FunctionKinds : std::uint8_t { Plain, WithAggregates };

// The Functions box, the operator buttons, the tables box with its columns and, when the scope shows them,
// the variables: the block that stands below a dialog's expression fields.
DialogItem picker_block(const PdvDialogScope& scope, OperatorButtons buttons);

// How a picked column is qualified.
enum class ColumnQualifier : std::uint8_t {
    TableWithoutOwner, // table name, without its owner when the DBMS strips owners
    ByMode,            // as criteria are: qualified in the modes that name several tables
};

class ClauseDialog : public PainterDialog {
public:
    explicit ClauseDialog(PdvDialogScope& scope)
        : scope_(scope)
    {
    }

protected:
    PdvStatementGraph& statement() const { return *scope_.statement; }
    // A message box with the painter's caption.
    int tell(std::string_view text, unsigned style = MB_OK | MB_ICONEXCLAMATION) const;
    void beep() const;
    void help(std::string_view keyword) const;
    void place() const;
    int profile_int(std::string_view section, std::string_view key, int fallback) const;
    void restore_default_button() const;

    // Pickers; the target is the expression field that a pick goes into, or 0 when none may take it.
    void fill_pickers(FunctionKinds kinds) const;
    // True when the command was a pick.
    bool picker_command(int id, int code, int target, ColumnQualifier qualifier) const;
    // A selection change of the Columns or Variables list that keys made: it only moves the selection. A click
    // picks; from the keyboard Space does. A letter typed elsewhere in the dialog can reach a list through its
    // label's mnemonic, and must not pick whatever its type-ahead lands on.
    bool moved_by_keys(int id, int code) const;
    // Gives the list those keys; the pickers' lists have them already.
    void take_list_keys(HWND list) const;
    void insert_text(int field, std::string_view text, bool function = false) const;
    void fill_columns() const;
    PdvTable* chosen_table() const;

    PdvDialogScope& scope_;

private:
    static LRESULT pick_list_procedure(HWND list, unsigned message, WPARAM wParam, LPARAM lParam);

    static inline WNDPROC list_procedure_ = nullptr; // of the list box class
    mutable bool keys_moving_ = false;
};

// A list box's or combo box's selected text; empty when nothing is selected.
std::string list_choice(HWND list);
std::string combo_choice(HWND combo);
// Where a grid of rows scrolls to for a scroll bar's code: by a row, by three, or to the dragged thumb, and
// never past 0 and `bottom`. The position stays for every other code.
int grid_scroll_target(int code, int position, int thumb, int bottom);

inline constexpr int grid_rows = 4;

// Puts a blank entry before the one in the current row of a grid whose first row shows entry `first`. When the
// current row is the last, the grid moves down by one, so that the blank shows in the row above it. Gives the row
// that now holds the blank.
template <typename Entry>
int insert_blank_entry(std::vector<Entry>& entries, int& first, int current, Entry blank = {})
{
    const auto index = std::min(static_cast<std::size_t>(first + current), entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(index), std::move(blank));
    if (current < grid_rows - 1)
        return current;
    ++first;
    return grid_rows - 2;
}

// Whether the column holds characters, whose plain values are written in quotes.
bool holds_characters(const PdvColumn& column);
// The text of a selected column as a criterion or value names it, in the DBMS's quotes where needed.
std::string delimited(DbiSession* session, std::string_view name);

} // namespace kv::pdv_dialog
