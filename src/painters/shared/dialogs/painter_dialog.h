// A painter's modal dialog as an object, run with the control kit's look under the hourglass. As
// DialogHandler, with the kit in front of the procedure.
#pragma once

#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"

namespace kv {

class PainterDialog {
public:
    virtual ~PainterDialog() = default;

    // 1 when confirmed, 0 when cancelled, -1 when the dialog could not be made.
    int run(const DialogTemplate& dialog, HWND owner);

protected:
    virtual void on_init() {}
    // Notifications of controls, and clicks on buttons other than OK and Cancel.
    virtual void on_command(int /*id*/, int /*code*/) {}
    // True ends the dialog with 1. Cancel ends it with 0.
    virtual bool on_ok() { return true; }
    virtual bool on_cancel() { return true; }
    virtual LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam);

    HWND window() const { return window_; }
    HWND item(int id) const { return GetDlgItem(window_, id); }
    bool checked(int id) const { return IsDlgButtonChecked(window_, id) != 0; }
    void set_checked(int id, bool on) const { CheckDlgButton(window_, id, on ? 1 : 0); }
    std::string text_of(int id) const { return GetDlgItemText(window_, id); }
    void set_text(int id, std::string_view text) const { SetDlgItemText(window_, id, text); }
    void enable(int id, bool on) const { enable_dialog_item(window_, id, on); }
    // Through the kit, so that a hidden field takes the sunken frame drawn around it away too.
    void show(int id, bool shown) const;

private:
    static LRESULT procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

    HWND window_{};
};

} // namespace kv
