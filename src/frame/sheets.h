// Sheets: the MDI children in which the painters run.
//
// A sheet is a window of a class whose name begins with "kvwork". The frame makes it, keeps its
// painter's block, menu and accelerators, and calls the painter's procedure for its messages. The
// painter's windows are children of the sheet; any of them finds the sheet's block through the
// frame, so that no painter needs a "current sheet" of its own.
#pragma once

#include "frame/context.h"
#include "platform/user/messages.h"
#include "platform/user/system.h"
#include "typedefs/ids.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace kv {

inline constexpr std::string_view sys_sheet_class_prefix = "kvwork";

// What a painter keeps for each of its sheets derives from this. Its members start out
// value-initialised (zero) and it goes with the sheet.
struct SysSheetData {
    virtual ~SysSheetData() = default;
};

// A painter's procedure for its sheet's messages. An answer of 0 lets the frame do the default;
// to WM_CLOSE, and to WM_COMMAND sys_command_run or sys_command_debug, 1 refuses. WM_CREATE's lParam
// is the SysPainterContext.
using SysSheetProcedure = WNDPROC;
// The answer that leaves a message to the frame's default handling, which then runs once.
inline constexpr LRESULT sys_sheet_default = 0;

struct SysSheetDescription {
    std::string title;     // empty: the painter sets it later
    int menu = 0;          // resources of `module`: a std::vector<MenuTemplate>, 0 for none
    int accelerators = 0;  // and a std::vector<ACCEL>, 0 for none
    int menu_position = 0; // of the submenu that the Window menu follows in the bar
    std::function<std::unique_ptr<SysSheetData>()> make_data; // none for a sheet without a block
    SysSheetProcedure procedure = nullptr;
    HINSTANCE module;
    int painter_id = 0;
    HICON icon; // shown when the sheet is minimised
    // What the sheet is erased with, and so what the icons of its minimised windows stand on: the colour the
    // painter draws its empty space in.
    HBRUSH background = HBRUSH{COLOR_WINDOW + 1};
};

// A block of type T for a sheet description.
template <typename T>
std::function<std::unique_ptr<SysSheetData>()> sys_sheet_data()
{
    return [] { return std::make_unique<T>(); };
}

// The new sheet, or none when the painter refused WM_CREATE (answered -1) or the description is bad.
// The frame calls the procedure with WM_CREATE before this returns.
HWND SYS_CREATE_SHEET(SysPainterContext& context, const SysSheetDescription& description);
HWND SYS_CREATE_SHEET_ARGS(SysPainterContext& context, std::string_view title, int menu, int accelerators,
    int menu_position, std::function<std::unique_ptr<SysSheetData>()> make_data, SysSheetProcedure procedure,
    HINSTANCE module);
// A sheet that takes the place of the one that `window` is in, which is hidden until the new one
// closes and then comes back. None on failure, and then the current sheet stays.
HWND SYS_CREATE_TOGGLE_SHEET(SysPainterContext& context, HWND window, const SysSheetDescription& description);

// The block of the sheet that `window` is, or is inside of; null when there is none. The context may
// be null.
SysSheetData* SYS_GET_SHEET_DATA(const SysPainterContext* context, HWND window);
template <typename T>
T* sys_sheet_data(const SysPainterContext* context, HWND window)
{
    return dynamic_cast<T*>(SYS_GET_SHEET_DATA(context, window));
}
// The sheet that `window` is, or is inside of; none when it is in none.
HWND sys_sheet_of(HWND window);

HMENU SYS_GET_SHEET_MENU(const SysPainterContext& context, HWND sheet);
// Greys, or gives back, every item of a sheet's menu bar, as a painter does while a preview takes the sheet's
// place. The system menu that a maximised sheet puts first on the bar is left alone: closing, moving and the like
// stay the sheet's, whether or not it is maximised when they are given back.
void sys_set_whole_sheet_menu(HMENU bar, bool enabled);
// Replaces the sheet's menu with another resource of `module`; the bar shows it while the sheet is active.
bool SYS_SET_SHEET_MENU(SysPainterContext& context, HWND sheet, HINSTANCE module, int menu);
void SYS_SET_SHEET_PAINTER_ID(SysPainterContext& context, HWND sheet, int painter_id);
int sys_sheet_painter_id(HWND sheet);
// Whether the sheet may take input: it is not waiting for a sheet it opened.
bool SYS_IS_SHEET_ACTIVE(HWND sheet);

// Has the sheet carry out the command as if it had been chosen from its menu.
void SYS_POST_SHEET_COMMAND(SysPainterContext& context, HWND sheet, int command);
// The frame's answer to one of its messages, as a painter would get it by SendMessage.
LRESULT SYS_SEND_FRAME_MESSAGE(SysPainterContext& context, unsigned message, WPARAM wParam, LPARAM lParam = 0);

// Links: the opened sheet, on sysm_link, names the sheet that opened it, which then waits; the opener,
// told sysm_link_ended, takes input again.
void SYS_LINK_CALLER_SHEET(SysPainterContext& context, HWND sheet, HWND caller);
// A save that compiled a group anew gave its classes other identifiers: every sheet hears which of those it may
// hold now name other classes (sysm_classes_moved), so that one on such a class stays on that class.
void sys_tell_classes_moved(const SysPainterContext& context, std::span<const std::pair<ObClassId, ObClassId>> moved);
// Renames a class that the sheets may show, a control, a menu item or a painted object, and tells every sheet
// (sysm_class_renamed), so that one titled after the class names it as it is now.
void sys_rename_class(const SysPainterContext& context, ObContext& objects, ObClassId id, std::string_view name);
void SYS_RESUME_SHEET(SysPainterContext& context, HWND sheet);

// The painter toolbar, which the frame fills with each active sheet's commands (message 1054). A
// button stays down after its click, as the chosen tool, until the sheet releases it or another is
// chosen, on either of the sheet's two bars; Select Control (1386) brings up whatever is down at once.
// Releases the pressed tool of the sheet's bar.
void SYS_RESET_TOOLBAR(SysPainterContext& context, HWND sheet);
// The bars show again which buttons the menu greys; after a sheet changed what its menu follows.
void SYS_REFRESH_TOOLBAR_STATES(SysPainterContext& context);
// The button that sent `old_command` sends `new_command` from now on.
void SYS_REPLACE_TOOLBAR_COMMAND(SysPainterContext& context, HWND sheet, int old_command, int new_command);
// -1 when the bar has no such button, 0 when it is up, above 0 when it is down.
int SYS_GET_TOOLBAR_BUTTON_STATE(SysPainterContext& context, HWND sheet, int command);
// A button pressed so brings up what is down on the sheet's other bar.
void SYS_SET_TOOLBAR_BUTTON_STATE(SysPainterContext& context, HWND sheet, int command, int state);
// Asks the active sheet for its commands again.
void sys_refresh_painter_toolbar(SysPainterContext& context);

// The text-style bar: controls 600 (text), 601 (face) and 602 (size), and the buttons
// 610 bold, 612 italic, 614 underline, 618 left, 620 centre, 622 right.
enum SysStylebarControl : int {
    sys_style_text = 600,
    sys_style_face = 601,
    sys_style_size = 602,
    sys_style_bold = 610,
    sys_style_italic = 612,
    sys_style_underline = 614,
    sys_style_left = 618,
    sys_style_center = 620,
    sys_style_right = 622,
};
inline constexpr int sys_colorbar_id = 650;
// Registers the colour bar's class (frame/messages.h) for a sheet that makes one of its own; the frame
// does so when it opens.
void sys_register_color_bar();
// Whether a colour bar offers the window painters' system colours in place of transparent.
void sys_offer_window_colors(HWND bar, bool window_choices);

// Where a bar is: on the frame, in the painter's sheet, or nowhere. The numbers are those of the profile
// and of the placement calls below.
enum class SysBarPlacement : int { Hidden = -1, Painter = 0, Frame = 1 };

// The word of sysm_stylebar_moved and sysm_colorbar_moved, and back.
inline WPARAM sys_bar_placement_word(SysBarPlacement placement)
{
    return static_cast<WPARAM>(static_cast<int>(placement));
}
inline SysBarPlacement sys_bar_placement_of_word(WPARAM word)
{
    const int placement = static_cast<int16_t>(word);
    return placement < 0 ? SysBarPlacement::Hidden : placement > 0 ? SysBarPlacement::Frame : SysBarPlacement::Painter;
}

HWND SYS_GET_STYLEBAR_CONTROL(SysPainterContext& context, HWND sheet, int control);
// 1 when the bar is on the frame, 0 in the painter, -1 hidden.
int SYS_GET_STYLEBAR_PLACEMENT(SysPainterContext& context, HWND sheet, int unused = 0);
// Button 0 sets the placement instead: `down` 1 puts the bar on the frame, 0 in the painter, -1 hides it.
void SYS_SET_STYLEBAR_BUTTON(SysPainterContext& context, HWND sheet, int button, int down);
HWND SYS_GET_COLORBAR_WINDOW(SysPainterContext& context, HWND sheet);
int SYS_GET_COLORBAR_PLACEMENT(SysPainterContext& context, HWND sheet);
void SYS_SET_COLORBAR_PLACEMENT(SysPainterContext& context, HWND sheet, int placement);

} // namespace kv
