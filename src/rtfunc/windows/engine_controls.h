// The two controls whose windows come from engines of their own: the Gridform control and the edit mask.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

class OtArgList;
struct DbiSession;
struct GfInstance;

// With the definition that DataObject names, or empty when there is none.
HWND fn_create_gridform_window(RtContext& run, const FnControlRecord& record, HWND parent);
// Gives the control a new window with this definition. On failure the old one stays.
bool fn_gridform_replace_window(const FnEntryRef& control, std::shared_ptr<GfInstance> definition);

// The engines' code for a value of sys::SaveAsType.
inline constexpr int fn_text_format_code = 2;
int fn_save_format_code(int save_as_type, int otherwise = fn_text_format_code);
// Without a file name the user is asked for one.
bool fn_gridform_save_rows(HWND gridform, int format_code, const char* file_name, bool headings);
// For outside code; the format is a sys::SaveAsType. 1, or -1.
int FNX_GRIDFORMSAVEAS(HWND window, int format, const char* file_name, bool headings);

// What the window procedures have to say to a Gridform window.
void fn_gridform_close_dropdown(HWND gridform);
void fn_gridform_enter_by_tab(HWND gridform);
// The edit window of the current item; none when its style has none.
HWND fn_gridform_editor(HWND gridform);
// True when the character is the accelerator of one of its columns, which then takes the focus.
bool fn_gridform_take_accelerator(HWND gridform, char character);
void fn_gridform_release_session(DbiSession& session);
bool fn_is_gridform_escape(unsigned message);
// Whether a script may send this private message with any number as its long parameter.
bool fn_gridform_message_takes_number(unsigned message);

// The Reset built-in, called on a Gridform control or a child Gridform.
OtValue fn_gridform_reset(OtArgList& args);

// The runtime's share in a notification, after the script's: it claims a key that is a mnemonic of
// the window, and Enter when the window has a default button.
void fn_gridform_notified(const FnEntry& control, int code);

HWND fn_create_edit_mask_window(const FnControlRecord& record, HWND parent);
// Auto-skip and the spin buttons, after the record has changed from `before`.
void fn_apply_edit_mask_options(const FnControlRecord& record, const FnMaskData& before);
// In the window and in the object, so that a re-created window has it too.
void fn_set_edit_mask(const FnEntry& control, sys::MaskDataType type, const std::string& mask);
void fn_set_edit_mask_text(HWND edit_mask, std::string_view text);
void fn_set_edit_mask_spin_color(HWND edit_mask, COLORREF color);
// The notification that the mask is full and the focus should move on.
bool fn_is_auto_skip_code(int code);

} // namespace kv
