// The EDIT control. Its messages are in edit.cpp, changes to its text in edit_changes.cpp, the
// keyboard and mouse in edit_input.cpp, and geometry, scrolling and painting in edit_view.cpp.
// The anchor and the caret always lie within the text.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/edit.h"
#include "platform/controls/edit_text.h"

#include <optional>

namespace kv {

class EditControl final : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override;

    const EditText& text() const { return text_; }
    EditSelection selection() const { return {std::min(anchor_, caret_), std::max(anchor_, caret_)}; }
    void select(int anchor, int caret);
    void scroll_to_caret();

private:
    // The user's changes respect read-only and the room there is; typing joins into one undo.
    enum class Origin { program, user, typing };

    // Undoing puts `removed` back for the `length` characters at `start`, and can itself be undone.
    struct Undo {
        int start = 0;
        int length = 0;
        std::string removed;
        bool open = false; // to more typing
    };

    // edit.cpp
    void on_create(std::string_view text);
    std::optional<LRESULT> answer(unsigned message, WPARAM wParam, LPARAM lParam);
    bool act_on(unsigned message, WPARAM wParam, LPARAM lParam);
    void on_set_selection(bool scroll, int anchor, int caret);
    int line_length(int position) const;
    int copy_line(int line, char* buffer) const;

    // edit_changes.cpp
    void set_text(std::string_view text);
    void replace(EditSelection range, std::string_view text, Origin origin);
    std::string in_styled_case(std::string_view text) const;
    std::size_t length_that_fits(EditSelection range, std::string_view text, Origin origin);
    bool fits_window(EditSelection range, std::string_view text);
    void remember_for_undo(EditSelection range, int length, Origin origin);
    void apply(EditSelection range, std::string_view text, bool select_it);
    void announce_change();
    bool undo();
    void erase(int direction);
    bool copy() const;
    void paste();

    // edit_input.cpp
    bool handle_input(unsigned message, WPARAM wParam, LPARAM lParam);
    unsigned dialog_code(const MSG* pending) const;
    void on_key(int key);
    void on_character(char character);
    std::optional<int> destination_of(int key) const;
    void move_by_lines(int lines);
    void move_caret(int position, bool extend);
    void on_mouse_down(POINT point, bool extend);
    void on_focus(bool gained);

    // edit_view.cpp
    void paint(HDC dc, const RECT& area) override;
    void paint_line(HDC dc, int line) const;
    void paint_piece(HDC dc, int line, int from, int to) const;
    void font_changed() override;
    void lay_out();
    RECT default_text_area() const;
    int visible_lines() const;
    int last_top_line() const { return std::max(0, text_.line_count() - visible_lines()); }
    int last_left_edge() const;
    POINT point_of(int line, int position) const;
    int position_at(POINT point) const;
    void invalidate_lines(int first, int last) const;
    void scroll_to(int top_line, int left_edge);
    int on_scroll(int bar, int code, LPARAM detail);
    void create_caret() const;
    void place_caret() const;

    EditText text_;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = 0; // 0: none
    bool modified_ = false;
    std::optional<Undo> undo_;

    bool multiline_ = false;
    bool wraps_ = false;
    char mask_ = 0;
    std::array<int, 256> widths_{};
    FontCell cell_;
    std::vector<int> tab_stops_;
    std::optional<RECT> chosen_area_; // until the window is next sized
    RECT area_;
    int top_line_ = 0;
    int left_edge_ = 0;

    bool focused_ = false;
    bool dragging_ = false;
    std::optional<int> goal_x_; // the column that a run of vertical moves keeps to
};

} // namespace kv
