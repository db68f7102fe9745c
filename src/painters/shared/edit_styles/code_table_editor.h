// The code-table editor that four of the edit-style dialogs embed: a Gridform control whose rows are the
// entries, display value in column 1 and data value in column 2, with Add, Insert and Delete buttons.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct DialogItem;

// The control's text: the Gridform object that it shows.
inline constexpr std::string_view dav_code_table_object = "kvgfo030.dll(codetbl)";

struct CodeTableIds {
    int table;
    int add;
    int remove;
    int insert;
    int before; // Shift+Tab out of the table goes there
};

class CodeTableEditor {
public:
    // With `delete_last_row`, Delete is on while there is a row at all; otherwise while there are two.
    CodeTableEditor(CodeTableIds ids, bool delete_last_row)
        : ids_(ids)
        , delete_last_row_(delete_last_row)
    {
    }

    // The control, in the size that shows about five entries.
    DialogItem control() const;

    void attach(HWND dialog);
    HWND window() const { return table_; }
    const CodeTableIds& ids() const { return ids_; }

    void fill(std::string_view values);
    void clear();
    int row_count() const;
    void add();
    void insert();
    void remove();
    void enable(bool on);
    void update_delete();

    enum class Walk {
        complete, // every row has a display value
        empty,    // the first display value is empty
        gap,      // a later one is empty, and that row is now current
    };
    // The values text of the rows, in `text` when complete.
    Walk read(std::string& text);
    // What a dialog without an empty-table rule of its own accepts: a complete table, or one empty row.
    // Otherwise says so and focuses the table.
    std::optional<std::string> values_or_refuse(std::string_view caption);

    enum class Notice { none, tab_out, back_tab_out, enter, changed, lost_focus, add };
    // What a WM_COMMAND from the table asks for, after acting on what is the editor's own; Enter has been
    // taken from the control already.
    Notice notice(int code);

private:
    void place_new_row(int32_t row);

    CodeTableIds ids_;
    bool delete_last_row_;
    HWND dialog_{};
    HWND table_{};
};

} // namespace kv
