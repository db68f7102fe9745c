// The LISTBOX control, which is also the list of a combo box. Its items and messages are in
// list_box.cpp, the keyboard and mouse in list_input.cpp, and scrolling and painting in list_view.cpp.
// Moving, scrolling and painting cost what shows, however many items there are.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/list_box.h"

#include <optional>

namespace kv {

// A list of this class serves the combo box whose HWND its creation parameter points to.
inline constexpr std::string_view combo_list_class = "ComboLBox";
// To a combo box: the user has clicked an item of the dropped list.
inline constexpr int list_item_picked = 0x100;

class ListControl final : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override;

    int count() const { return static_cast<int>(items_.size()); }
    int current() const { return current_; }
    int item_height() const { return item_height_; }
    bool has_strings() const { return !is_owner_drawn() || has_style(LBS_HASSTRINGS); }
    bool is_owner_drawn() const { return has_style(LBS_OWNERDRAWFIXED); }
    // Empty where there is no item.
    std::string text_of(int index) const { return exists(index) ? items_[index].text : std::string(); }
    std::vector<int> selected_items() const;
    void want_scroll_bars(uint32_t bars);
    // Shows the vertical bar once its items do not all fit, or always when the bar stays (disabled).
    bool wants_vertical_bar() const { return (wanted_bars_ | style()) & WS_VSCROLL; }
    bool keeps_vertical_bar() const { return wants_vertical_bar() && has_style(LBS_DISABLENOSCROLL); }

    // Draws an item, or nothing for -1, in any place: a combo box shows its choice so.
    void draw_item(HDC dc, int index, const RECT& place, unsigned state) const;
    // The height that the owner wants for the items, or for -1, a combo box's field.
    int measure_item(int index, int usual_height) const;

    // In a dropped list an item lights up under the pointer, without being selected.
    void set_hot_item(int index);
    void select_hot_item();

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
        bool selected = false; // in a multiple-selection list
    };

    bool exists(int index) const { return index >= 0 && index < count(); }
    bool is_multiple() const { return has_style(LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
    bool is_selected(int index) const { return is_multiple() ? items_[index].selected : index == current_; }
    bool is_drop_down() const { return combo_ && has_style(WS_POPUP); }
    // The control that the owner knows: the combo box, or else the list itself.
    HWND identity() const { return combo_ ? combo_ : window(); }

    // list_box.cpp
    void on_create(const CREATESTRUCT& creation);
    std::optional<LRESULT> handle_items(unsigned message, int index, LPARAM lParam);
    std::optional<LRESULT> handle_selection(unsigned message, WPARAM wParam, LPARAM lParam);
    Item item_from(LPARAM parameter) const;
    int compare(const Item& item, int index) const;
    int add(Item item);
    int insert(int index, Item item);
    int remove(int index);
    void clear();
    void report_deleted(int index, LPARAM data) const;
    int add_folder_entries(unsigned flags, std::string_view pattern);
    int find(int after, const Item& wanted, bool whole) const;
    LRESULT copy_item(int index, LPARAM buffer) const;
    int set_current(int index);
    void set_caret(int index);
    int select_range(int first, int last, bool selected);
    void notify(int code) const;

    // list_input.cpp
    bool handle_input(unsigned message, WPARAM wParam, LPARAM lParam);
    void on_focus(bool gained);
    void on_key(int key);
    void on_character(char character);
    int item_for_typed(char character);
    void go_to(int index, bool shift, bool control);
    void on_mouse_down(POINT point, unsigned keys);
    void on_mouse_move(POINT point, unsigned keys);
    void on_mouse_up(POINT point);
    void on_click_outside_drop_down(POINT point);

    // list_view.cpp
    std::optional<LRESULT> handle_view(unsigned message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc, const RECT& area) override;
    void ask_owner_to_draw(HDC dc, int index, const RECT& place, unsigned action, unsigned state) const;
    void font_changed() override;
    void lay_out();
    int visible_rows() const;
    RECT item_rect(int index) const;
    int row_at(int y) const;
    void invalidate_from(int index) const;
    void scroll_to(int top, int left_edge);
    void scroll_into_view(int index);

    std::vector<Item> items_;
    int current_ = -1; // the selection of a single-selection list
    int caret_ = 0;
    int anchor_ = 0;
    int hot_ = -1;
    HWND combo_;

    int item_height_ = 1;
    int top_ = 0;
    int left_edge_ = 0;
    int extent_ = 0;
    std::vector<int> tab_stops_;
    uint32_t wanted_bars_ = 0; // the style tells only which are showing
    bool redraws_ = true;

    bool focused_ = false;
    bool dragging_ = false;
    std::string typed_;
    uint32_t typed_at_ = 0;
};

} // namespace kv
