// The dialog manager. A dialog is made from a DialogTemplate (dialog_template.h), given directly or
// declared as a module's resource, and is centred over its owner.
//
// A dialog procedure answers nonzero for a message it has handled. That answer is the result of
// WM_INITDIALOG (focus the first control), WM_CTLCOLOR, WM_COMPAREITEM, WM_VKEYTOITEM and
// WM_CHARTOITEM; other messages give the window long DWL_MSGRESULT. DialogHandler is the short way.
#pragma once

#include "platform/kernel/module.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <optional>
#include <string>

namespace kv {

struct DialogTemplate;

using DLGPROC = WNDPROC;

inline constexpr std::string_view dialog_class_name = "#32770";

inline constexpr int DWL_MSGRESULT = 0;
inline constexpr int DWL_USER = 8;

// The default button's id is the low word of the result.
inline constexpr unsigned DM_GETDEFID = WM_USER + 0;
inline constexpr unsigned DM_SETDEFID = WM_USER + 1;

// Modal: the owner is disabled until EndDialog, whose result this gives; -1 when the dialog cannot
// be made. When nobody can work the dialog it is sent IDCANCEL. One that ends in any other way gives 0.
int DialogBoxIndirectParam(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter = 0);
int DialogBoxParam(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter = 0);
// The dialog goes when control is back in its loop, so its controls can still be read. A modeless
// one is only hidden.
void EndDialog(HWND dialog, int result);

// Modeless: shown if the template's style has WS_VISIBLE. Pass messages through IsDialogMessage.
HWND CreateDialogIndirectParam(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter = 0);
HWND CreateDialogParam(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter = 0);
// Handles and dispatches a message for the window or one of its controls, with the dialog keys.
bool IsDialogMessage(HWND dialog, const MSG& message);
// A letter typed with Alt, worked among the window's own controls as a dialog works it: a label leads
// to the control after it, a button is pressed, a check box clicked. False when none has the letter.
// For a window that is no dialog but holds controls.
bool take_mnemonic(HWND window, HWND focus, char letter);

// The parameter that the dialog was made with, from its very first message on.
LPARAM dialog_parameter(HWND dialog);

// Controls

LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
void SetDlgItemText(HWND dialog, int id, std::string_view text);
std::string GetDlgItemText(HWND dialog, int id);
void SetDlgItemInt(HWND dialog, int id, int value);
// Nothing unless the text is a whole number that fits 16 bits, signed or unsigned as asked.
std::optional<int> GetDlgItemInt(HWND dialog, int id, bool is_signed = true);
void CheckDlgButton(HWND dialog, int id, int state);
int IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int first_id, int last_id, int checked_id);
// The checked one of these buttons, or 0.
int checked_radio_button(HWND dialog, int first_id, int last_id);
void enable_dialog_item(HWND dialog, int id, bool enable);
void show_dialog_item(HWND dialog, int id, bool show);
// As Tab would: an edit's text is selected, and a push button becomes the default.
void focus_dialog_item(HWND dialog, int id);

// The next visible, enabled control that is a tab stop, or that is in the same group.
HWND GetNextDlgTabItem(HWND dialog, HWND from, bool previous = false);
HWND GetNextDlgGroupItem(HWND dialog, HWND from, bool previous = false);

// Over its owner, or on the screen, and never off the screen.
void center_window(HWND window);

// Makes the folder of `specification` ("folder/*.ext") the current one, fills the list with its
// entries (DDL_ flags) and shows the folder in the static control. Either id may be 0, and so may
// the dialog. False, with nothing changed, when there is no such folder.
bool DlgDirList(HWND dialog, std::string_view specification, int list_id, int static_id, unsigned attributes);
bool DlgDirListComboBox(HWND dialog, std::string_view specification, int combo_id, int static_id, unsigned attributes);
// The selected entry; a folder or a drive comes without brackets and with a closing '/'. True for
// either.
bool DlgDirSelect(HWND dialog, std::string& selection, int list_id);
bool DlgDirSelectComboBox(HWND dialog, std::string& selection, int combo_id);

// A dialog's behaviour as an object: derive, override, and call run.
class DialogHandler {
public:
    virtual ~DialogHandler() = default;

    int run(const DialogTemplate& dialog, HWND owner);
    // Modeless. The handler must outlive the window.
    HWND create(const DialogTemplate& dialog, HWND owner);

protected:
    // The first control gets the focus afterwards, unless this gave it to another.
    virtual void on_init() {}
    // Notifications of controls, and clicks on buttons other than OK and Cancel.
    virtual void on_command(int /*id*/, int /*code*/) {}
    // True ends the dialog with 1. Cancel ends it with 0.
    virtual bool on_ok() { return true; }
    virtual bool on_cancel() { return true; }
    // The dialog procedure, which calls the handlers above. An override passes on what it leaves.
    virtual LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam);

    HWND window() const { return window_; }
    HWND item(int id) const { return GetDlgItem(window_, id); }

private:
    static LRESULT procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

    HWND window_;
};

} // namespace kv
