// The style dialogs of the controls on the surface: one dialog per kind, declared as data, that
// edits the node and its runtime record and then brings the live control into line.
//
// Nothing changes before OK or Script. The dialog keeps the sheet under the kit's property, so
// several sheets can have dialogs open in turn.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

inline constexpr int kvws_end_script = 3105;

// The Help keywords of the style dialogs, which name sections of the reference.
enum KvwsStyleText : int {
    kvws_text_invalid_name = 4022,
    kvws_text_duplicate_name = 4023,
    kvws_text_invalid_tab_stops = 4077,
    kvws_help_command_button = 4500,
    kvws_help_hscroll_bar = 4501,
    kvws_help_vscroll_bar = 4502,
    kvws_help_static_text = 4503,
    kvws_help_check_box = 4504,
    kvws_help_gridform = 4505,
    kvws_help_drop_down = 4506,
    kvws_help_group_box = 4507,
    kvws_help_line = 4508,
    kvws_help_list_box = 4509,
    kvws_help_multi_line_edit = 4510,
    kvws_help_oval = 4511,
    kvws_help_rectangle = 4512,
    kvws_help_round_rectangle = 4513,
    kvws_help_picture = 4514,
    kvws_help_picture_button = 4515,
    kvws_help_single_line_edit = 4516,
    kvws_help_radio_button = 4517,
    kvws_help_custom_user_object = 4518,
    kvws_help_external_user_object = 4519,
};

// Runs the control's style dialog: IDOK, IDCANCEL or kvws_end_script. Kinds without one answer IDOK.
int kvws_run_style_dialog_of(KvwsSheet& sheet, KvwsControl& control);

// Whether the name may be given to the sheet's styled control; a box says why not.
bool kvws_check_name(KvwsSheet& sheet, HWND owner, std::string_view caption, const std::string& name);

// Tab stops as typed: numbers separated by blanks or commas, rising, at most 16. Zeros are dropped.
// Nothing when the text is not valid.
std::optional<std::vector<int>> kvws_parse_tab_stops(std::string_view text);
std::string kvws_tab_stops_text(const std::vector<int>& stops);

// The choosers of a picture file and of the Gridform object a control shows; nothing when cancelled.
// The picture is offered from the folder of `current`, and the chosen one is a full path.
std::optional<std::string> kvws_browse_picture_file(KvwsSheet& sheet, HWND owner, std::string_view current);
// New, where offered, opens the Gridform painter on a new object and chooses nothing.
enum class KvwsNewObject { not_offered, offered };
std::optional<std::string> kvws_choose_gf_object(KvwsSheet& sheet, HWND owner, std::optional<std::string_view> current,
    KvwsNewObject new_object = KvwsNewObject::not_offered);

// The hook of the picture file dialog: it centres the dialog and answers its Help button.
LRESULT KVWS_DLGGETPICTURENAMEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

// The dialog procedures, one for each kind.
LRESULT KVWS_DLGCBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGCBXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGDDLPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGGFPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGGBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGLBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGLNPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGMLEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGOVPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGPBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGPICPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGRBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGRCPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGRRPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGSBPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGSLEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGSTPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGUDOPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

// Fills the surface's style services with the dialogs.
void kvws_register_style_dialogs();

} // namespace kv
