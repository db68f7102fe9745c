// What a masked edit keeps beside the standard edit's text and selection, and the routines that its
// procedure, its spin buttons and its exported functions share.
//
// Every change of the text notifies the parent, which may change or destroy the edit. So whoever changes
// it holds the state by its shared pointer, and does that last.
#pragma once

#include "edit/code_table.h"
#include "edit/spin_step.h"
#include "platform/user/window.h"

namespace kv {

enum class SpinButton { none, up, down };

struct KveEditState {
    HWND hwnd;
    WNDPROC base_procedure = nullptr;
    KveMask mask;
    bool auto_skip = false;

    KveCodeTable code_table;
    KveCodeFlags code_flags;
    bool reset_on_typing = false; // the text is a code table's, and gives way to the empty mask

    HWND spin;
    SpinSettings spin_settings;
    COLORREF spin_color = 0;
    SpinButton held = SpinButton::none;
    bool pointer_outside = false; // of the buttons, while one is held

    bool is_closed_list() const { return code_flags.use_code_table && code_flags.closed_list; }
    SpinButton shown_pressed() const { return pointer_outside ? SpinButton::none : held; }
};

inline std::shared_ptr<KveEditState> kve_get_state(HWND window)
{
    return window_record<KveEditState>(window);
}

LRESULT KVE_SUPEREDITWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVE_SPINWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
inline constexpr std::string_view kve_spin_class_name = "spin";

// The procedure of the standard edit class.
WNDPROC kve_standard_procedure();
void kve_attach_state(HWND edit, const KveEditInit& init, WNDPROC base_procedure);
int kve_text_width(HWND edit, std::string_view text);
void kve_spin_step(KveEditState& state, bool up);
// Puts the buttons at the edit's right edge.
void kve_place_spin(const KveEditState& state);

} // namespace kv
