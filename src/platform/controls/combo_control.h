// The COMBOBOX control: a list window, and an edit child unless the field is its own to draw. Its
// messages, layout and painting are in combo_box.cpp; the keyboard, mouse, focus and the dropping of
// the list are in combo_input.cpp. The list never has the focus, and is sent the keys it needs.
#pragma once

#include "platform/controls/combo_box.h"
#include "platform/controls/list_control.h"

namespace kv {

class ComboControl final : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override;

    HWND edit() const { return edit_; }
    HWND list() const { return list_ ? list_->window() : HWND{}; }

private:
    bool is_simple() const { return (style() & combo_type_mask) == CBS_SIMPLE; }

    // combo_box.cpp
    bool on_create();
    std::optional<LRESULT> handle_text(unsigned message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> handle_items(unsigned message, WPARAM wParam, LPARAM lParam);
    void show_choice();
    void set_field_text(const std::string& text);
    void font_changed() override;
    void set_closed_height(int closed_before);
    void lay_out();
    RECT field_rect() const;
    RECT button_rect() const;
    RECT dropped_rect() const;
    void paint(HDC dc, const RECT& area) override;

    // combo_input.cpp
    static LRESULT edit_procedure(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> handle_input(unsigned message, WPARAM wParam, LPARAM lParam);
    bool handle_key(unsigned message, WPARAM key, LPARAM lParam);
    unsigned extra_dialog_code(const MSG* pending) const;
    void on_focus_gained();
    void on_focus_lost(HWND to);
    void on_edit_notification(int code);
    void on_list_notification(int code);
    void drop_list();
    void close_list();
    void finish_choosing(bool changed);
    void cancel_choosing();
    void announce_choice();

    std::shared_ptr<ListControl> list_;
    HWND edit_;
    int field_height_ = 0;
    int list_height_ = 0; // the most that the dropped list may take
    bool dropped_ = false;
    bool focused_ = false;
    bool setting_text_ = false;
};

} // namespace kv
