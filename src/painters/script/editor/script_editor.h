// The script editor window: a multi-line edit with a status line under it that shows a label, a
// mark while the text is modified, and the caret's line and column. Every editing sheet of the
// script painter holds one, and other modules create it by its class name.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::string_view script_editor_class = "kvscr030";
// The edit inside a script editor window.
inline constexpr int script_edit_id = 100;

// Registers the class; the library's start-up. Answers true, also when it is registered already.
bool ps_init_library();

LRESULT KVEDITWNDFN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVEDITSUBFN(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam);

// Stores a lower-case copy of the text and shows it at once.
void ps_set_editor_label(HWND editor_window, std::string_view text);
// "label  *  0012:0005 ", as the status line shows it.
std::string ps_editor_status(HWND edit);
// Selects in an edit as edit_select does. In a script editor the status line follows at once: a
// selection made without a message passes the edit's subclass by.
void ps_editor_select(HWND edit, int anchor, int caret);
// Brings a script editor's status line up to date after a change made without a message; other edits
// are left alone.
void ps_editor_changed(HWND edit);

// What the dialog editor needs to place the editor in a dialog as a custom control.
struct KvEditControlInfo {
    struct ControlType {
        int type = 0;
        int width = 150; // dialog units
        int height = 100;
        uint32_t style = 0;
        std::string description;
    };
    int version = 3;
    std::string class_name;
    std::string title;
    std::vector<ControlType> types;
};

KvEditControlInfo KVEDITINFO();
// Runs the style dialog; answers the style when it ends with a nonzero result, else 0.
uint32_t KVEDITSTYLE(HWND parent, uint32_t style);
LRESULT KVEDITDLGFN(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
// The editor has no style flags to describe: writes an empty text and answers 0.
int KVEDITFLAGS(uint32_t flags, std::string& text);

} // namespace kv
