// The messages between the frame and its sheets, the painter commands and the records they carry.
//
// Every pointer that a message carries belongs to its sender and lives until SendMessage returns: the
// receiver copies what it keeps. None of these messages may be posted with a pointer in it.
#pragma once

#include "platform/user/messages.h"
#include "typedefs/ids.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kv {

// Between sheets: a painter that opens another to work for it sends it sysm_link with its own sheet
// as the word; the opened sheet hands back results with sysm_link_result and says sysm_link_ended
// (word: its own sheet) when it closes.
inline constexpr unsigned sysm_link = 992;
inline constexpr unsigned sysm_link_ended = 993;
inline constexpr unsigned sysm_link_result = 999; // lParam: the sender's result record
// A painter whose save compiled its object's classes anew tells the sheets which of the identifiers that they
// may hold now name other classes (sys_tell_classes_moved): lParam a SysClassesMoved.
inline constexpr unsigned sysm_classes_moved = WM_USER + 41; // 1065
struct SysClassesMoved {
    std::span<const std::pair<ObClassId, ObClassId>> moved; // each identifier before the save, and after it
};
// A class took another name under the same identifier (sys_rename_class): lParam the ObClassId.
inline constexpr unsigned sysm_class_renamed = WM_USER + 42; // 1066

// From the frame to a sheet.
// 1027, to a sheet that has just become the active one: give the work area the focus and close the
// drop-down lists of the style bars.
inline constexpr unsigned sysm_focus_sheet = WM_USER + 3;
inline constexpr unsigned sysm_connection_changed = WM_USER + 4;   // 1028: the shared connection is a new one
inline constexpr unsigned sysm_connection_changing = WM_USER + 25; // 1049: let go of the shared connection
inline constexpr unsigned sysm_libraries_changed = WM_USER + 40;   // 1064: something was stored in a library
inline constexpr unsigned sysm_run_started = WM_USER + 20;         // 1044: to the debugger
inline constexpr unsigned sysm_run_ended = WM_USER + 21;           // 1045
inline constexpr unsigned sysm_toolbar_commands = WM_USER + 30;    // 1054: lParam a SysToolbarQuery
inline constexpr unsigned sysm_bar_states_stale = WM_USER + 38;    // posted to the frame after the user's input
// 1059 and 1060: the frame moved the text style bar or the colour bar; the word is where it is now
// (sys_bar_placement_of_word).
inline constexpr unsigned sysm_stylebar_moved = WM_USER + 35;
inline constexpr unsigned sysm_colorbar_moved = WM_USER + 36;
// 1061, to a sheet that has just become the active one and works with the text style or colour bar:
// show what its selection holds on the bars again, since the frame's bars are shared by every sheet
// and still show what the sheet active before had selected.
inline constexpr unsigned sysm_show_selection = WM_USER + 37;
// 1028's word: 0 when the connection is another one; sys_connection_reopened when an attempt to replace it
// failed, or a connection found lost was made anew, and the one there was is open again, on the same
// database, which had to be let go of at 1049.
inline constexpr WPARAM sys_connection_reopened = 1;

// From the frame to the active Gridform painter, when the user presses a button of the painter bar that
// they made: the word is a SysCustomButton, lParam the zero-ended text, a typed display format
// ("n,#,##0") to give the selection, or an aggregate function ("sum") to make computed fields with.
inline constexpr unsigned sysm_custom_button = WM_USER + 8; // 1032

// A sheet that shows a script puts its caret on line wParam (from 1) of it, and answers 1 when it did.
// lParam is a SysScriptLine that names the script, or 0 for the text that the sheet shows. A painter
// whose object has the named script opens the script painter on it and passes the message on. The
// compile error lists and the library search lead there.
inline constexpr unsigned sysm_goto_line = WM_USER + 64; // 1088
// A dialog that shows only part of the text that it compiled answers the line (from 1) where it shows
// line wParam of that text, so that the compile error lists number its lines as the user sees them.
inline constexpr unsigned sysm_shown_line = WM_USER + 65; // 1089

struct SysScriptLine {
    enum class Kind { event, function };
    Kind kind = Kind::event;
    std::string routine; // "clicked", "of_total"
    std::string object;  // the object or control whose it is, "cb_ok"; empty for a global function

    // What the compiler calls a script: "clicked event of object cb_ok", "function f of object w_main" or
    // "function f"; none for anything else, such as a block of declarations.
    static std::optional<SysScriptLine> described(std::string_view script);
    bool operator==(const SysScriptLine&) const = default;
};

// From a painter to the frame.
inline constexpr unsigned sysm_open_object = WM_USER + 7;   // 1031: word a painter command, lParam a PlObjectRequest
inline constexpr unsigned sysm_object_notice = WM_USER + 9; // 1033: word a SysObjectNotice, lParam a PlObjectRequest
inline constexpr unsigned sysm_find_sheet = WM_USER + 13;   // 1037: word a painter id; answers its sheet or 0
// The connection's two messages go from the painter that signs on to the frame, which passes them on
// to every sheet.

// The colour bar, class kvdrawcolor030, the frame's and each painter's. It reports a chosen colour
// with the command sys_colorbar_chosen and the colour in lParam; bit 31 marks a background colour.
inline constexpr std::string_view sys_colorbar_class = "kvdrawcolor030";
inline constexpr unsigned sysm_color_get_text = WM_USER + 1;       // 1025
inline constexpr unsigned sysm_color_set_text = WM_USER + 2;       // 1026, lParam the colour
inline constexpr unsigned sysm_color_get_background = WM_USER + 3; // 1027
inline constexpr unsigned sysm_color_set_background = WM_USER + 4; // 1028, lParam the colour
inline constexpr unsigned sysm_color_window_choices = WM_USER + 5; // 1029: the window painters' set
inline constexpr int sys_colorbar_chosen = 3032;
inline constexpr std::uint32_t sys_colorbar_background_bit = 0x80000000;

// The frame's commands: its menus, its painter bar and the painter commands of 1031. A painter's
// own menu may carry the frame's commands; those it does not handle reach the frame.
enum SysCommand : int {
    sys_command_close = 100,
    sys_command_vigor_panel = 101,
    sys_command_printer_setup = 103,
    sys_command_exit = 104,

    // The painter commands, each one painter's; a painter library names any other of 1000 to 1034 that
    // it registers.
    sys_painter_application = 1000,
    sys_painter_window = 1002,
    sys_painter_menu = 1004,
    sys_painter_gridform = 1006,
    sys_painter_structure = 1008,
    sys_painter_function = 1018,
    sys_painter_user_object = 1022,
    sys_command_run = 1024,   // also sent to every sheet before a run: 1 refuses it
    sys_command_debug = 1026, // likewise
    sys_painter_form = 1030,
    sys_painter_query = 1032,
    sys_painter_report = 1034,
    sys_first_painter_command = 1000,
    sys_last_painter_command = 1034,

    // The painting surface's Select Control tool, which is no tool: it never stays down
    sys_tool_select_control = 1386,

    // The Window menu
    sys_command_tile = 1100,
    sys_command_layer,
    sys_command_cascade,
    sys_command_arrange_icons,
    sys_command_close_all,
    // The bars' placements, in the Window menu's Toolbars submenu
    sys_command_painter_bar,
    sys_command_painter_toolbar,
    sys_command_stylebar_frame,
    sys_command_stylebar_painter,
    sys_command_stylebar_hidden,
    sys_command_colorbar_frame,
    sys_command_colorbar_painter,
    sys_command_colorbar_hidden,
    // Help
    sys_command_help_contents = 1120,
    sys_command_help_about,

    sys_first_sheet_window = 1200, // of the Window menu's list of sheets
};

// An item that opens a submenu has no command: the status line shows the string, in the module of the menu's
// sheet or the frame's, whose number is the command of the submenu's first item plus this. A submenu that opens
// with a submenu adds this to that submenu's string: a Color submenu of Background and Text colours is told by
// 2 * 20000 plus the first background colour's command.
inline constexpr int sys_submenu_string = 20000;

// The debugger is the script painter's sheet of this painter id.
inline constexpr int sys_debugger_painter_id = 1017;

// What 1033 tells.
enum class SysObjectNotice : WPARAM { Opened = 1, Saved = 2, Deleted = 3 };

// How a painter is to start on the object of a request.
enum class PlOpenMode : std::uint16_t { Open = 0, New = 1 };

// One object named for a painter: what 1031 asks the frame to open, what 1033 tells about, and what
// a painter's create entry is handed by whoever opens it. The names are of any length.
struct PlObjectRequest {
    std::string name;    // the entry without its suffix
    std::string library; // the library file
    PlOpenMode mode = PlOpenMode::Open;
    int command = 0; // the painter command that opens it
};

// Message 1054. The word says which list the frame wants; the sheet copies that list into `commands`
// and answers how many it copied. 0xFFFF is a gap, and 1 stands for the command that the Return list
// names. A command's string in the sheet's module is its status text, and the next one its label.
enum class SysToolbarList : WPARAM { Main = 0, Drawing = 1, Return = 2 };

struct SysToolbarQuery {
    static constexpr std::size_t capacity = 64;
    std::array<std::uint16_t, capacity> commands{};
};

inline constexpr std::uint16_t sys_toolbar_gap = 0xFFFF;
inline constexpr std::uint16_t sys_toolbar_return = 1;

// A sheet's answer to 1054: copies as many as fit, and answers their number.
LRESULT sys_answer_toolbar_query(LPARAM query, std::span<const std::uint16_t> commands);

} // namespace kv
