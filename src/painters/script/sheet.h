// The script painter's sheets: event scripts of an object, a function, database administration, the
// debugger and the file editor. One procedure serves them all, and each keeps its state in a PsSheet,
// which lives as long as the sheet's window and is found from it.
#pragma once

#include "frame/painter_requests.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/script/script_source.h"
#include "platform/controls/edit.h"
#include "typedefs/ids.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct CmErrorEntry;
struct PlObjectRequest;
struct PsDebugSession;

// What the caller hands the variables dialog. It outlives one run of the dialog when the user leaves
// it to paste SQL: the unfinished text and selection wait here until the dialog opens again.
struct PsDeclareRequest {
    PsScope scope = PsScope::global;
    ObClassId class_id; // whose declarations are edited; for global and shared ones, its group's
    int repeat_command = 0;
    bool returning = false;
    EditSelection selection;
    std::string saved_text;
    std::optional<std::string> pasted_text;
};

enum class PsPainterKind : int {
    application_scripts = 1012,
    window_scripts = 1013,
    menu_scripts = 1014,
    function = 1015,
    database_administration = 1016,
    debugger = 1017,
    file_editor = 1018,
    object_function = 1019,
    user_object_scripts = 1024,
    form_scripts = 1027,
};

enum class PsMode : int { other = 0, event_scripts = 1, function = 2 };

// The drop-down lists above the editor.
enum PsList : int { ps_list_events = 200, ps_list_1 = 201, ps_list_2 = 202, ps_list_3 = 203 };

enum PsInheritance : unsigned {
    ps_has_ancestor = 1,
    ps_extends_ancestor = 2,
    ps_within_object = 4,
};

enum PsWarnings : unsigned { ps_compiler_warnings = 1, ps_database_warnings = 2 };

struct PsSheet : SysSheetData {
    SysPainterContext* context = nullptr;
    int painter_id = 0;
    PsPainterKind kind = PsPainterKind::window_scripts;
    PsMode mode = PsMode::other;
    int caller_kind = 0;
    std::string title;

    HWND sheet;         // the MDI child: owner of dialogs and boxes
    HWND lists[4] = {}; // ids 200 to 203, or none
    HWND editor;        // the edit inside the script editor window
    HWND editor_window; // of class kvscr030
    HWND error_window;
    HWND caller;        // the sheet that linked itself with this one
    HWND child_painter; // the SQL painter that this sheet opened

    ObClassId object_class;
    int event_index = 0;
    int editor_top = 0;
    int editor_bottom = 0;
    int list_line_height = 16;
    int list_char_width = 8;

    unsigned warnings = ps_compiler_warnings | ps_database_warnings;
    unsigned warnings_at_start = ps_compiler_warnings | ps_database_warnings;
    std::vector<CmErrorEntry> errors; // of the last compile that failed
    bool errors_clicked = false;      // the error list was last worked by the mouse, not the keys

    std::string find_text;
    std::string replace_text;
    bool match_case = false;

    bool modified = false;
    bool loading = false; // the editor's text is being replaced by the sheet, not typed
    std::function<void()> mark_caller_modified;

    std::string file_extension;
    std::string file_filter;
    std::string file_path;
    std::string file_title;

    // The function painter
    int function_index = -1;
    std::string library;
    PsFunctionDeclaration declaration;
    PsFunctionDeclaration stored_declaration; // of the function as the object manager has it
    bool function_unstored = false;           // an object's new function, taken out again if never stored
    std::optional<std::string> comment;       // typed in the save dialog, for the next store only
    ObGroupIndex locked_group = no_group;

    PsDeclareRequest declare_request;
    unsigned filled_lists = 0;   // bits 0 to 2: lists 201 to 203 have been filled
    int paste_function_type = 0; // 101 built-in, 102 user-defined, 103 external; 0 none yet
    unsigned inheritance = 0;
    HFONT list_font;
    HFONT editor_font;

    // Database administration
    bool signed_on = false; // to the shared connection, by this sheet
    bool sql_strip_comments = true;
    char sql_terminator = ';';

    // The debugger's state, which the stop loop shares and may outlive the sheet
    std::shared_ptr<PsDebugSession> debug;

    // The library painter's object browser, kept from its first use so that its lists stay built
    std::shared_ptr<void> object_browser;
};

PsSheet* ps_sheet(HWND window);
HINSTANCE ps_module();

// Lays the child windows out again.
void ps_layout(PsSheet& sheet);
// Sets the sheet's modified flag and the editor's. The text alone changed: the object is changed only
// once the text is stored into it.
void ps_set_modified(PsSheet& sheet, bool modified);
// Tells the painter that opened the sheet that its object changed, and so has to be saved.
void ps_mark_object_changed(const PsSheet& sheet);
// A declaration or one of the object's functions was stored into the object from this sheet. An event script
// is stored apart from them, so its sheet stays as it was, with no "*"; a function's sheet, whose save stores
// them with the function, is modified.
void ps_object_changed_from_sheet(PsSheet& sheet);
// The editor's whole text.
std::string ps_editor_text(const PsSheet& sheet);
// Replaces the editor's text without counting as a change by the user.
void ps_put_editor_text(PsSheet& sheet, std::string_view text);
// A box with the sheet kind's caption and the module's string `id`, in front of the sheet, or of a dialog that
// asks: a dialog left enabled behind its own box can be worked, or ended, while its handler waits.
int ps_message_box(const PsSheet& sheet, unsigned style, int id, SysTextArgs arguments = {});
int ps_message_box(const PsSheet& sheet, HWND owner, unsigned style, int id, SysTextArgs arguments = {});

} // namespace kv
