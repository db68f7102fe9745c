// The debugger's sheet: the script line list with its stops, the stop loop that runs on the
// interpreter's stack while the application is stopped, and the Variables window.
//
// The environment's object manager shows the scripts; a run has an object manager of its own, so a
// stop or a hit crosses between the two by the names it is stored under in the profile: object,
// class or function, event, line. The debugging state lives in a PsDebugSession that the sheet and
// the stop loop share, so a sheet that closes while the application is stopped leaves the loop
// something to read.
#pragma once

#include "interp/debugger.h"
#include "interp/runtime.h"
#include "painters/script/sheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class OtValue;

// A breakpoint: a line of an event script or function. The routine is its routine number, with
// bit 15 set for an event script, as the interpreter counts it.
struct PsStopRecord {
    ObClassId class_id;
    int routine = 0;
    int line = 0;
    bool enabled = true;
    // The script and line by their names, as the profile keeps them: a compile that stores the object
    // numbers its classes and scripts anew, and the stop is found again by these.
    std::string place;

    bool is_at(ObClassId id, int number, int at) const { return class_id == id && routine == number && line == at; }
};

struct PsDebugLine {
    std::string text; // "0007: the line"
    int stop = 0;     // 0 none, 1 enabled, 2 disabled
    bool current = false;
};

// One line of the Variables window.
struct PsVarItem {
    int kind = 0; // 1 Global, 5 Shared, 12 Local; 2 a global variable, 3 an open window, 13 a local...
    int scope = 0;
    int access = 1; // 1 grouping, 2 variable by number, 3 window, 5 field, 6 element
    int depth = 1;
    bool openable = false;
    bool value_item = false;
    bool unavailable = false;
    int shown_children = 0;
    std::string label;
    std::string value_text;
    std::string path; // identifies the item across stops: the labels from the top, joined by "/"
    int number = 0;   // of the variable or field; of the element, from 1
    std::string name;
    std::string type_name;
    const OtValue* value = nullptr;             // valid while the run is stopped where it was read
    std::shared_ptr<const OtValue> owned_value; // what `value` points at, when the run gave a copy
    ObInstanceRef instance;                     // of a structure or object, whose fields open
    RtBreakpoint script;                        // of a watched local: where it was watched
    std::string script_place;                   // the same by its names
    ObGroupIndex group = no_group;
    int parent = -1; // the parent's line, while the list is unchanged
};

struct PsDebugSession {
    SysPainterContext* context = nullptr;
    HWND sheet;
    HWND line_list;
    HWND variables_window;
    HWND variables_list;
    HWND watch_window;
    HWND watch_list;
    bool ended = false; // the sheet closed: the loop lets the run stop
    bool stopped = false;
    bool quit_pending = false;
    bool running = false;
    HMENU held_menu; // the bar's menu that is not offered while the run goes on

    ObClassId shown_class; // none: no script shown
    int shown_routine = 0;
    std::string shown_place; // the shown script by its names, as a stop on its first line
    // The script line list: item n shows line n + 1 of the script, the line that stops and hits name.
    std::vector<PsDebugLine> lines;
    std::vector<PsStopRecord> stops;
    std::vector<PsVarItem> items;
    std::vector<PsVarItem> watches;
    RtBreakpoint hit; // where the run is stopped, in the environment's terms
    std::string hit_place;

    // Select Script remembers its choices: the object type, events or functions, each type's name
    int select_type = -1;
    bool select_functions = false;
    int select_names[5] = {};

    int line_height = 16;
    int char_width = 8;

    // The panes' tops in the sheet, 0 until placed; the one the splitter drags, if any.
    int watch_top = 0;
    int variables_top = 0;
    HWND dragged_pane;
    int bar_top = 0; // of the tracking bar, one line above the dragged pane's top
    int drag_start = 0;
    int last_y = 0;
};

inline constexpr int ps_line_list_id = 300;
inline constexpr int ps_variables_list_id = 1;

// The sheet's half: made when a debugger sheet is created, ended when it goes.
void ps_start_debug(PsSheet& sheet);
void ps_end_debug(PsSheet& sheet);
// The debugger's messages of the sheet's procedure; true when handled.
bool ps_debug_message(PsSheet& sheet, unsigned message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The debugger's commands; true when handled.
bool ps_debug_command(PsSheet& sheet, int command);
// The debugger's menu as it opens: what a run allows, and whether each pane is shown.
void ps_debug_init_menu(PsSheet& sheet, HMENU menu);
void ps_debug_layout(PsSheet& sheet);
// The splitter between the panes: the left button pressed, moved and released on the sheet.
// A cancel is the mouse taken away mid-drag, as by a box: the bar goes and the panes stay.
enum class PsSplitPhase { press, move, release, cancel };
void ps_split_mouse(PsSheet& sheet, POINT point, PsSplitPhase phase);
// Show or hide a pane; a pane that comes up puts both in their default places.
void ps_toggle_pane(PsSheet& sheet, bool watch);
// The keys to the next of the line, Watch and Variables lists that show, or to the one before.
void ps_focus_next_pane(PsDebugSession& session, HWND from, bool back);
// Enter or Space acts on the item the list frames, selected or not: the frame becomes the selection.
// `key_detail` is WM_VKEYTOITEM's long parameter.
void ps_select_framed_item(LPARAM key_detail);

// The shown script into the line list; the number of lines.
int ps_load_debug_script(PsDebugSession& session);
// The stop loop: what the interpreter is to do.
RtDebugReply PS_BREAKPOINT(const RtBreakpoint& hit, const std::shared_ptr<PsDebugSession>& session);

// Stops
// A script's routine number, from the event's or function's name in any case; not_found when none.
int ps_event_routine(ObContext& objects, ObClassId id, std::string_view event);
int ps_function_routine(ObContext& objects, ObClassId id, std::string_view function);
std::string ps_format_stop(ObContext& objects, const PsStopRecord& stop);
// Nothing when the object, class, event or function is not there, or the text is short of fields.
std::optional<PsStopRecord> ps_parse_stop(ObContext& objects, std::string_view text);
bool ps_read_stops(PsDebugSession& session);
void ps_write_stops(const PsDebugSession& session);
void ps_toggle_stop(PsDebugSession& session);
int ps_stop_state(const PsDebugSession& session, int line);
// The same place in another object manager, by its names.
std::optional<PsStopRecord> ps_translate_stop(ObContext& from, ObContext& to, const PsStopRecord& stop);
// After a compile stored an object and numbered its classes and scripts anew: the stops, the shown script,
// the hit and the watched locals' scripts are found again by their names, as stops read from the profile
// are. A stop whose script or line is gone is dropped.
void ps_place_again(PsDebugSession& session);
// After a class was renamed: the same places by their names as they are now.
void ps_name_places_again(PsDebugSession& session);

// Edit Stops (command 1300) and what its end asks for.
void ps_edit_stops(PsSheet& sheet, PsDebugSession& session);
// Select Script (command 1298); true when a script was chosen.
bool ps_select_script(PsSheet& sheet, PsDebugSession& session);

// The Variables window
void ps_show_variables_window(PsDebugSession& session);
void ps_fill_variables(PsDebugSession& session);
void ps_refresh_variables(PsDebugSession& session);
void ps_clear_variables(PsDebugSession& session);
void ps_open_var_item(PsDebugSession& session, int index);
void ps_close_var_item(PsDebugSession& session, int index);
// The Watch window: copies of Variables items, read again at every stop by their paths.
void ps_show_watch_window(PsDebugSession& session);
void ps_add_watch(PsDebugSession& session);
void ps_remove_watch(PsDebugSession& session);
void ps_refresh_watch(PsDebugSession& session);
// Print Watch and Print Variables: the list as it shows, under the sheet's title.
void ps_print_var_list(PsDebugSession& session, bool watches);
// Modify Variable for the item; false when it cannot be modified or was not.
bool ps_modify_variable(PsDebugSession& session, int index);
// The same for an item read through its path: the items from the top down to it, each holding the
// line of the one above as its parent.
bool ps_modify_variable_in(PsDebugSession& session, std::vector<PsVarItem> chain);

} // namespace kv
