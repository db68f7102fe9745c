// A dialog that edits a list as a grid of eight rows of fields, over a list that always holds one
// blank row: a scroll bar that pages by seven rows, a marker left of the current row, the arrow and
// page keys moving between rows, and a field checked as the focus leaves it for another control of
// the dialog. A failed check posts its message back to the dialog, so the box is shown after the
// focus change has settled, and the focus then returns to the field with its text selected.
//
// The structure definition dialog and the user events dialog are both one of these; each says what
// its rows hold, which field a row offers, and what a field must be.
#pragma once

#include "frame/context.h"
#include "painters/shared/dialogs/painter_dialog.h"

#include <vector>

namespace kv {

class RowGridDialog : public PainterDialog {
public:
    static constexpr int rows = 8;
    static constexpr int page = 7;

    struct Column {
        int first = 0;         // the field's id on the first row; the rows below follow in order
        bool own_keys = false; // a drop-down keeps the arrow and page keys for itself
    };

    struct Layout {
        std::vector<Column> columns;
        int scroll_bar = 0;
        int marker_edge = 0;   // the control whose left edge starts the marker's column
        int show_message = 0;  // the private command that shows a check's message
        int ok = IDOK;         // what Enter presses while it is the default button
        int delete_button = 0; // removes the current row, whose fields are not checked on the way to it
        HINSTANCE messages{};  // whose string table holds the checks' texts
    };

    // The grid's rows with their scroll bar upright beside them, which Tab reaches.
    static DialogItem grid_with_scroll_bar(std::vector<dlg::Items> cells, int scroll_bar);

protected:
    RowGridDialog(SysPainterContext& context, Layout layout);

    // The list's length, the blank row included.
    virtual int grid_count() const = 0;
    // Shows the list's entry `index` on a row, or hides the row when `index` is past the end.
    virtual void fill_row(int row, int index) = 0;
    // 0 when the field may be left for `going_to` (none when asked before a button or a scroll),
    // else the string id of its message.
    virtual int check_field(HWND field, HWND going_to) = 0;
    // The field that a key moving to a row gives the focus to.
    virtual int row_field(int row) const { return layout_.columns.front().first + row; }
    // Tab, once the field is right, and the keys a dialog gives a meaning of its own; true when
    // handled. Tab that is not handled goes to the next control of the dialog.
    virtual bool grid_key(HWND, int) { return false; }
    // Where Tab from a field is going when that bears on its check; none when it does not, or when Tab
    // may move the rows.
    virtual HWND tab_goes_to(HWND) const { return {}; }
    // Commands and notifications of controls, Cancel's included, except the show-message command,
    // which the grid handles.
    virtual void grid_command(int id, int code) = 0;

    SysPainterContext& context() const { return context_; }
    int scroll_position() const { return scroll_; }
    int current_row() const { return current_; }
    bool refreshing() const { return refreshing_; }
    bool error_pending() const { return error_pending_; }
    // The list index that a row shows.
    int index_of(int row) const { return scroll_ + row; }
    // The row of a grid field, and its column's number; -1 when the id is no grid field.
    int row_of(int id) const;
    int column_of(int id) const;
    int scroll_maximum() const;

    void fill_rows();
    void set_scroll_range();
    void scroll_to(int position);
    void scroll(int action, int thumb);
    void move_marker(int row);
    // Selects the field's whole text (an edit's) and gives it the focus; false when it is hidden or
    // disabled, and then the focus stays where it was.
    bool go_to(int id);
    static bool shifted();
    // The check of the field losing the focus; false when its message is on its way.
    bool check(HWND field, HWND going_to);
    // The check of the focused field before a button, a key or a scroll acts; true when it may act.
    bool check_focused();
    // Replaces the control's procedure with the grid's, which takes its keys, mouse presses and
    // focus changes first.
    void take_over(int id);

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT control_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam);
    bool on_key(HWND control, int key);
    RECT marker_place(int row) const;
    RECT place_in_dialog(HWND control) const;
    void draw_marker(HDC dc, int row) const;
    void show_message(int id, int text);

    SysPainterContext& context_;
    Layout layout_;
    int scroll_ = 0;
    int current_ = 0;
    bool refreshing_ = false;
    bool cancelling_ = false;
    bool error_pending_ = false;

protected:
    HWND focus_before_cancel_{}; // the field that had the focus when Cancel was pressed with the mouse
};

} // namespace kv
