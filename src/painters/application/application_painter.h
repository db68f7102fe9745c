// The application painter: one sheet of the frame on the application object, with which an
// application starts. It opens, makes and saves the application, sets its icon, default fonts and
// search path, opens the script painter on its scripts, shows the tree of the objects it refers to
// and builds the executable.
//
// There is at most one such sheet. It keeps the group of its application locked, so that a second
// lock on any group means another painter has an object open.
#pragma once

#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/sheets.h"

#include <memory>
#include <optional>
#include <string>

namespace kv {

struct PaListData;

enum class PaNewMode : std::int16_t { new_application = 0, save_as = 1 };

struct PaSheetData : SysSheetData {
    PaSheetData();
    ~PaSheetData() override;

    int open_mode = 0;
    HWND list_window;
    HWND sheet_window;
    HWND painter_window;
    HWND caller_sheet;
    HWND script_sheet;
    SysPainterContext* context = nullptr;
    std::unique_ptr<PaApplication> application;
    PaNewMode new_mode = PaNewMode::new_application;
    std::unique_ptr<PaListData> list;
};

enum PaCommand : int {
    pa_command_open = 1056,
    pa_command_script = 1414,
    pa_command_script_with_scripts = 1416,
    pa_command_icon = 2282,
    pa_command_library_list = 2284,
    pa_command_default_fonts = 2286,
    pa_command_create_executable = 2288,
    pa_command_update = 2290,
    pa_command_new = 3210,
    pa_command_save = 3213,
    pa_command_save_as = 3214,
    pa_command_expand = 3215,
    pa_command_expand_all = 3216,
    pa_command_collapse = 3217,
    pa_command_go_to_painter = 3218,
    pa_command_hierarchy = 3219,
};

inline constexpr int pa_painter_id = 1003;

HWND PA_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PA_MAINWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void pa_register_painter();

// The painter's box, captioned "Application".
int pa_message_box(PaSheetData& data, HWND owner, std::string_view text, unsigned style);

enum class PaPromptStyle : unsigned { yes_no_cancel = 35, yes_no = 36 };
// With yes_no: 6 to go on, 7 to stop. With yes_no_cancel: 7 to go on, 2 cancelled, 6 a failed save.
int pa_save_prompt(PaSheetData& data, bool ask, PaPromptStyle style);
// After a cancelled or failed choice: closes an empty sheet, or asks for an application if there is none.
void pa_check_application(PaSheetData& data, HWND owner);

// New, Save and Save As.
void pa_store_application_source(SysPainterContext& context, ObClassId class_id, std::string_view name);
bool pa_save_application(PaSheetData& data);
bool pa_change_application(PaSheetData& data, HWND owner, PaNewMode mode);
void pa_update_script_button(PaSheetData& data);

// The hierarchy list and the details panel.
HWND pa_create_list(PaSheetData& data);
void pa_refresh_list(PaSheetData& data);
// The panel's times, sizes, comments and check-out marks read again from the libraries, after a save here or,
// on the sheet's activation, anywhere.
void pa_refresh_entry_info(PaSheetData& data);
void pa_layout_list(PaSheetData& data, int width, int height);
void pa_paint_details(PaSheetData& data);
// A path as the details panel shows it in `width` pixels: whole when it fits, else its end behind "...", so
// that the file's name stays.
std::string pa_fit_path(HDC dc, std::string_view path, int width);
void pa_list_notification(PaSheetData& data, int code);
void pa_list_command(PaSheetData& data, int command);
void pa_list_init_menu(PaSheetData& data, HMENU menu);
LRESULT pa_list_owner_draw(PaSheetData& data, unsigned message, LPARAM lParam);

// The dialogs.
int pa_default_fonts_dialog(PaSheetData& data, HWND owner);
void pa_create_executable_dialog(PaSheetData& data, HWND owner);
// The executable's file as typed, with its suffix made "exe".
std::string pa_executable_name(std::string_view typed);

} // namespace kv
