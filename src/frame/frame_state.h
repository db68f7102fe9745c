// What the frame keeps: one record for the frame window and one for each sheet. Both hang on their
// windows (set_window_record), so every service finds them from a window it is handed.
#pragma once

#include "frame/painter_bar.h"
#include "frame/sheets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

// An object that a sheet holds open for change (frame/held_objects.h).
struct SysHeldObject {
    std::string library;               // its full path
    std::string source_entry;          // lower-cased, "w_main.srw"
    std::optional<std::string> stored; // the entry as the sheet last saw it stored; none when it was not there
};

struct SysSheetRecord {
    SysPainterContext* context = nullptr;
    SysSheetProcedure procedure = nullptr;
    std::unique_ptr<SysSheetData> data;
    HINSTANCE module;
    int painter_id = 0;
    HMENU bar;             // the sheet's own menu bar, with the frame's Window and Help menus merged in
    HMENU window_menu;     // the submenu of `bar` that lists the sheets
    int menu_position = 0; // where the Window menu goes in the bar
    HACCEL accelerators;
    HWND caller;                           // the sheet that this one works for
    HWND waiting_for;                      // the sheet that this one opened, and waits for
    std::vector<int> greyed_while_waiting; // the items of `bar` that the frame greyed meanwhile
    HWND replaced;                         // the sheet whose place this one took, which comes back when this one goes
    std::vector<std::uint16_t> tools;      // of the painter toolbar, as the sheet last gave them
    std::vector<std::uint16_t> drawing_tools;
    // The tools that were down, of `tools` and of `drawing_tools` (true), as another sheet became active; they go
    // down again once this one is active again.
    std::vector<std::pair<bool, std::uint16_t>> tools_down;
    bool created = false; // WM_CREATE has been answered
    // The sheet has asked for the frame's text style bar or colour bar; the frame shows those only
    // while a sheet that works with them is active.
    bool uses_style_bar = false;
    bool uses_color_bar = false;
    bool window_colors = false; // it asked the frame's colour bar for the window painters' choices
    std::optional<SysHeldObject> held;
    std::optional<SysHeldObject> saving; // what a save that the sheet started is about to store
};

struct SysFrameRecord {
    SysPainterContext* context = nullptr;
    HMENU bar;         // with no sheet
    HMENU window_menu; // of `bar`
    HWND status;
    std::string status_text;
    std::string idle_text;
    HWND status_sheet; // the sheet whose opening the status line tells: the text goes when the sheet goes
    std::vector<SysBarItem> bar_items;   // of the painter bar
    bool custom_buttons_enabled = false; // the painter bar's own buttons, while a Gridform painter is active
    int painter_bar = 0;                 // tool group ids
    int painter_tools = 0;
    int drawing_tools = 0;
    int style_bar = 0;
    int color_bar = 0;
    SysBarPlacement style_placement = SysBarPlacement::Frame;
    SysBarPlacement color_placement = SysBarPlacement::Frame;
    bool painter_bar_shown = true;
    bool painter_tools_shown = true;
    bool drawing_tools_shown = true;
    HWND color_window;
    HWND color_bar_taker; // the sheet that last took the colour bar's window, whose asks the bar hears next
    HFONT list_font;
    HWND tools_sheet; // whose commands the painter toolbar shows
    // What the menu greys and checks as the bar's buttons were last drawn, and whether input has come since.
    std::vector<unsigned> drawn_menu_states;
    bool bar_states_stale = false;
    bool running = false;
    bool debugging = false;           // the run is under the debugger, with the painters taking input
    bool close_when_run_ends = false; // closing was asked for while a run went on
};

std::shared_ptr<SysSheetRecord> sys_sheet_record(HWND sheet);
std::shared_ptr<SysFrameRecord> sys_frame_record(const SysPainterContext& context);

// The active sheet, or none.
HWND sys_active_sheet(const SysPainterContext& context);
// Every sheet, the active first.
std::vector<HWND> sys_all_sheets(const SysPainterContext& context);
// Closes a sheet as the user asked (File > Close, Ctrl+F4, Close All); false when it stayed.
bool sys_close_sheet_as_asked(SysPainterContext& context, HWND sheet);

// Sets the bar of the active sheet, or the frame's own, and its accelerators and tools.
void sys_sheet_activated(SysPainterContext& context, HWND sheet);
// After the active sheet has had a command: Select Control leaves no button of its bars down.
void sys_painter_tool_chosen(SysPainterContext& context, int command);
// The stock picture of a painter tool's command.
std::string_view sys_tool_picture(int command);
// Asks the sheet for its tools and shows them; none empties the bar.
void sys_fill_painter_toolbar(SysPainterContext& context, HWND sheet);
// Lays out the bars, the client and the status line.
void sys_layout_frame(SysPainterContext& context);

// The frame's menus, built each time from the registry.
HMENU sys_make_frame_bar(HMENU& window_menu);
// Appends the frame's Window and Help menus to a sheet's bar at `position`; gives the Window menu.
HMENU sys_merge_frame_menus(HMENU bar, int position);

// The Vigor Panel: the painter command chosen in it, or 0.
int sys_vigor_panel(SysPainterContext& context);
// The panel, and the painter chosen in it opened; nothing while an application runs.
void sys_open_from_vigor_panel(SysPainterContext& context);

// Window class names.
inline constexpr std::string_view sys_frame_class = "kvframe030";
inline constexpr std::string_view sys_status_class = "kvstatus030";

} // namespace kv

namespace kv {

// The bars' groups, made once with the frame.
void sys_create_bars(SysPainterContext& context, SysFrameRecord& frame);
// Shows each bar where it is placed; the style and colour bars only while a sheet is open.
void sys_show_bars(SysPainterContext& context, SysFrameRecord& frame);
// Places the style or colour bar; with tell_sheets the open sheets are told where it went, all but the sheet
// that moved it itself.
void sys_place_bar(
    SysPainterContext& context, bool style_bar, SysBarPlacement placement, bool tell_sheets, HWND mover = {});
// Makes the painter bar's buttons again from the frame's arrangement.
void sys_refill_painter_bar(SysPainterContext& context, SysFrameRecord& frame);
// A bar told the frame that the user moved, hid or showed it, or asked to customize: the frame keeps
// where the bar now is and what it shows.
void sys_bar_notice(SysPainterContext& context, SysFrameRecord& frame, int notice, int group);

} // namespace kv

namespace kv {

// Makes the frame window, its client, bars and status line. False when it cannot be made.
bool sys_create_frame(SysPainterContext& context, std::string_view application);
void sys_set_frame_title(SysPainterContext& context, std::string_view application);
void sys_show_status(SysPainterContext& context, std::string text);

} // namespace kv
