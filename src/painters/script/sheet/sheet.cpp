// PS_CREATE and the procedure of every script painter sheet: making the sheet and its child windows,
// laying them out, the frame's and the linked painters' messages, and closing.
//
// A sheet's PsSheet is a record of its window, made at WM_CREATE from what PS_CREATE has just been
// asked for, and released with the window. Anything a message handler calls may pump messages, so
// handlers hold the record by a shared pointer for their duration.
#include "painters/script/sheet/painter.h"

#include "painters/script/dialogs/declarations.h"

#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "painters/script/commands.h"
#include "painters/script/database/database_sheet.h"
#include "painters/script/debugger/debugger.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/editor/file_commands.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/routines/function_painter.h"
#include "painters/script/sheet_host.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// What PS_CREATE looks up by kind number: the menu and accelerators go into the sheet's
// description, the mode and painter_id into its PsSheet. answer_toolbar picks the toolbar by
// painter_id, and ps_message_box takes the caption from here.
struct KindInfo {
    PsPainterKind kind;
    int menu;
    int accelerators;
    int painter_id;
    PsMode mode;
    std::string_view caption;
};

// Rows are found by kind, so their order doesn't matter, but a kind without a row can't be opened.
// A new painter_id also needs a case in answer_toolbar, which otherwise answers 0 for the main
// toolbar.
constexpr KindInfo kind_table[] = {
    {PsPainterKind::application_scripts, ps_menu_scripts, ps_keys_scripts, 1014, PsMode::event_scripts, "Script"},
    {PsPainterKind::window_scripts, ps_menu_scripts, ps_keys_scripts, 1014, PsMode::event_scripts, "Script"},
    {PsPainterKind::menu_scripts, ps_menu_scripts, ps_keys_scripts, 1014, PsMode::event_scripts, "Script"},
    {PsPainterKind::user_object_scripts, ps_menu_scripts, ps_keys_scripts, 1014, PsMode::event_scripts, "Script"},
    {PsPainterKind::form_scripts, ps_menu_scripts, ps_keys_scripts, 1014, PsMode::event_scripts, "Script"},
    {PsPainterKind::function, ps_menu_functions, ps_keys_functions, 1015, PsMode::function, "Function"},
    {PsPainterKind::object_function, ps_menu_functions, ps_keys_functions, 1015, PsMode::function, "Function"},
    {PsPainterKind::database_administration, ps_menu_database, ps_keys_scripts, 1016, PsMode::other,
        "Database Administration"},
    {PsPainterKind::debugger, ps_menu_debugger, ps_keys_debugger, 1017, PsMode::other, "Debug"},
    {PsPainterKind::file_editor, ps_menu_file_editor, ps_keys_scripts, 1018, PsMode::other, "DOS File Editor"},
};

const KindInfo* kind_info(int kind)
{
    // The cast accepts a number that is no enumerator; it matches no row and gives nullptr, on
    // which PS_CREATE answers no window.
    const auto found = std::ranges::find(kind_table, static_cast<PsPainterKind>(kind), &KindInfo::kind);
    return found == std::end(kind_table) ? nullptr : found;
}

// What PS_CREATE asked for, until the sheet's WM_CREATE takes it.
struct PendingSheet {
    // Points into kind_table, so nothing owns or frees it. PS_CREATE has refused a null one before
    // it fills this record, which is why on_create uses it unchecked.
    const KindInfo* kind;
    int caller_kind;
    PsCreateRequest request;
};
// One slot, because WM_CREATE carries only the context. PS_CREATE fills it just before the window
// is made, and on_create empties it before making any child window, so a sheet opened in between
// can't find old values.
std::optional<PendingSheet> pending_sheet;

PsSheetHost& sheet_host()
{
    // Built on first use, so it doesn't depend on the order in which static objects of different
    // files are initialized.
    static PsSheetHost host;
    return host;
}

constexpr uint16_t toolbar_scripts[] = {1258, 1260, 1262, 1264, 1266, 1268, 1270, 1272, 1274, 1276, 1278, 1};
constexpr uint16_t toolbar_functions[] = {1258, 1260, 1262, 1264, 1266, 1268, 1270, 1272, 1274, 1276, 1278, 1316, 1};
constexpr uint16_t toolbar_database[] = {1258, 1260, 1262, 1264, 1266, 1268, 1270, 1272, 1274, 1290, 1288};
constexpr uint16_t toolbar_debugger[] = {1292, 1294, 1298, 1300, 1302, 1304, 1306, 1308};
constexpr uint16_t toolbar_file_editor[] = {1258, 1260, 1262, 1264, 1266, 1268, 1270, 1272};

LRESULT answer_toolbar(const PsSheet& sheet, WPARAM which, LPARAM query)
{
    if (which == static_cast<WPARAM>(SysToolbarList::Return)) {
        // The Return list has a single command that depends on the sheet's state. It is a local
        // passed by address, so the query has to be answered within the call.
        const uint16_t command = static_cast<uint16_t>(ps_return_command(sheet));
        return sys_answer_toolbar_query(query, {&command, 1});
    }
    if (which != static_cast<WPARAM>(SysToolbarList::Main))
        return 0;
    switch (sheet.painter_id) {
    case 1014:
        return sys_answer_toolbar_query(query, toolbar_scripts);
    case 1015:
        return sys_answer_toolbar_query(query, toolbar_functions);
    case 1016:
        return sys_answer_toolbar_query(query, toolbar_database);
    case 1017:
        return sys_answer_toolbar_query(query, toolbar_debugger);
    case 1018:
        return sys_answer_toolbar_query(query, toolbar_file_editor);
    default:
        return 0;
    }
}

void read_options(PsSheet& sheet)
{
    const SysPainterContext* context = sheet.context;
    // The database, debugger and file editor sheets don't read the warning settings. For the
    // others a missing profile entry counts as on.
    if (sheet.mode != PsMode::other) {
        sheet.warnings = (SYS_PROFILE_GET_INT(context, "kv", "CompilerWarnings", 1) ? ps_compiler_warnings : 0)
            | (SYS_PROFILE_GET_INT(context, "kv", "DatabaseWarnings", 1) ? ps_database_warnings : 0);
        // release compares with this value and writes the profile only if the settings were
        // changed in this sheet.
        sheet.warnings_at_start = sheet.warnings;
    }
}

void measure_font(HFONT font, int& average_width, int& line_height)
{
    ClientDC dc({});
    const Selected chosen{static_cast<HDC>(dc), font};
    const TEXTMETRIC metrics = GetTextMetrics(static_cast<HDC>(dc));
    // At least 1, because ps_layout divides the sheet's width by it.
    average_width = std::max(1, metrics.tmAveCharWidth);
    line_height = metrics.tmHeight;
}

HFONT editor_font(PsSheet& sheet)
{
    ClientDC dc(sheet.sheet);
    const Selected chosen{static_cast<HDC>(dc), GetStockObject(SYSTEM_FIXED_FONT)};
    const TEXTMETRIC metrics = GetTextMetrics(static_cast<HDC>(dc));
    const std::string system_face = GetTextFace(static_cast<HDC>(dc));
    const int dpi = GetDeviceCaps(static_cast<HDC>(dc), LOGPIXELSY);
    // The size used when the profile names none, taken from the system fixed font. With a height
    // of 16, an internal leading of 3 and 96 dpi it is 13 * 72 / 96, rounded down to 9 points.
    const int default_points = (metrics.tmHeight - metrics.tmInternalLeading) * 72 / dpi;
    // The limits hold for the profile's value too: an entry of 40 gives 16 points, an entry of 2
    // gives 6.
    const int points = std::clamp(SYS_PROFILE_GET_INT(sheet.context, "script", "FontHeight", default_points), 6, 16);

    LOGFONT font;
    // A negative height asks for the character height without internal leading, which matches the
    // subtraction above. 9 points at 96 dpi give -12.
    font.lfHeight = -(points * dpi / 72);
    font.lfFaceName = sys_profile_string(sheet.context, "script", "FontName", system_face);
    // An entry that is present but empty would leave the choice of face to the font mapper, so the
    // system face steps in here as well.
    if (font.lfFaceName.empty())
        font.lfFaceName = system_face;
    font.lfWeight = SYS_PROFILE_GET_INT(sheet.context, "script", "FontBold", 0) ? FW_BOLD : FW_DONTCARE;
    if (SYS_PROFILE_GET_INT(sheet.context, "script", "FontFixed", 1))
        font.lfPitchAndFamily = FIXED_PITCH;
    return CreateFontIndirect(font);
}

HWND create_list(PsSheet& sheet, int id, uint32_t style)
{
    // The position and size are only placeholders until ps_layout moves the list. The caller must
    // have set sheet.list_font first.
    const HWND list = CreateWindow("combobox", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | style, 0, 0, 100, 200,
        sheet.sheet, child_id(id), ps_module());
    SendMessage(list, WM_SETFONT, sheet.list_font.value);
    return list;
}

void create_lists(PsSheet& sheet)
{
    sheet.list_font = SYS_GET_FONT(*sheet.context, static_cast<int>(SysFontNumber::Dialog));
    // Has to come before the lists are made: an owner-drawn combo box sends WM_MEASUREITEM while
    // it is being created, and dispatch answers it from list_line_height.
    measure_font(sheet.list_font, sheet.list_char_width, sheet.list_line_height);
    // Leaves room for the row of lists above the editor: with a line height of 16 the editor
    // starts at 26. A sheet without lists doesn't come here and keeps the initial editor_top.
    sheet.editor_top = sheet.list_line_height + 10;
    // A global function's sheet has two lists, an object's function or script sheet four. The
    // slots left over stay empty, and ps_layout tells the two arrangements apart partly by
    // lists[3].
    const int count = sheet.kind == PsPainterKind::function ? 2 : 4;
    for (int n = 0; n < count; ++n) {
        // The first list keeps the order in which its items are added; the rest are sorted. For
        // event scripts the first is also drawn by ps_draw_event_item, and CBS_HASSTRINGS lets the
        // combo box keep the text of its items.
        uint32_t style = n == 0 ? 0 : CBS_SORT;
        if (n == 0 && sheet.mode == PsMode::event_scripts)
            style = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        sheet.lists[n] = create_list(sheet, ps_list_events + n, style);
    }
}

void create_editor(PsSheet& sheet)
{
    // Also called from ps_register_painter. It is repeated here so that the library is ready
    // before a window of script_editor_class is made.
    ps_init_library();
    sheet.editor_font = editor_font(sheet);
    sheet.editor_window = CreateWindow(
        script_editor_class, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, sheet.sheet, child_id(0), ps_module());
    // The edit control sits inside the editor window. Text, font and focus messages go to
    // sheet.editor, while ps_layout moves sheet.editor_window.
    sheet.editor = GetDlgItem(sheet.editor_window, script_edit_id);
    // Tab stops are given in dialog units, a quarter of the average character width each, so the
    // default of 3 characters becomes 12 units. The count of 1 below repeats that distance along
    // the whole line.
    const int tab_stop = SYS_PROFILE_GET_INT(sheet.context, "script", "TabWidth", 3) * 4;
    SendMessage(sheet.editor, EM_SETTABSTOPS, 1, to_lparam(&tab_stop));
    SendMessage(sheet.editor, WM_SETFONT, sheet.editor_font.value);
}

void set_file_texts(PsSheet& sheet)
{
    // Tested by mode, so it covers global and object functions alike. The filter is a run of label
    // and pattern pairs, each part ended by a comma. The file editor sets no default extension,
    // since it opens files of several kinds.
    if (sheet.mode == PsMode::function) {
        sheet.file_extension = "FUN";
        sheet.file_filter = "Function Source (*.FUN),*.FUN,All Files (*.*),*.*,";
    } else if (sheet.kind == PsPainterKind::database_administration) {
        sheet.file_extension = "SQL";
        sheet.file_filter = "SQL Files (*.SQL),*.SQL,All Files (*.*),*.*,";
    } else if (sheet.kind == PsPainterKind::file_editor) {
        sheet.file_filter = "Source Files (*.SR*),*.SR*,Initialization Files (*.INI),*.INI,Text Files "
                            "(*.TXT),*.TXT,All Files (*.*),*.*,";
    } else {
        sheet.file_extension = "SCR";
        sheet.file_filter = "Script Files (*.SCR),*.SCR,All Files (*.*),*.*,";
    }
}

LRESULT on_create(HWND window, SysPainterContext* context)
{
    // An answer of -1 to WM_CREATE makes the window's creation fail. That is the outcome for a
    // window that PS_CREATE didn't ask for, or one that comes without a context.
    if (!pending_sheet || !context)
        return -1;
    const PendingSheet creation = std::move(*pending_sheet);
    // Moving the value out leaves the optional still engaged, so it has to be emptied explicitly.
    pending_sheet.reset();

    auto record = std::make_shared<PsSheet>();
    PsSheet& sheet = *record;
    // The record must be attached before any child window is made. PS_MAINWND answers 0 to
    // messages for a window without a record, so the lists' WM_MEASUREITEM would go unanswered.
    set_window_record(window, record);
    sheet.context = context;
    sheet.sheet = window;
    sheet.kind = creation.kind->kind;
    sheet.caller_kind = creation.caller_kind;
    sheet.mode = creation.kind->mode;
    sheet.painter_id = creation.kind->painter_id;
    // Depends on the context and mode set just above.
    read_options(sheet);
    // The same kinds for which PS_CREATE copies the request; for the others creation.request holds
    // only defaults.
    if (sheet.mode == PsMode::event_scripts || sheet.kind == PsPainterKind::object_function) {
        sheet.mark_caller_modified = creation.request.mark_caller_modified;
        sheet.object_class = creation.request.object_class;
    }
    if (sheet.mode != PsMode::other)
        create_lists(sheet);
    if (sheet.kind != PsPainterKind::debugger)
        create_editor(sheet);
    set_file_texts(sheet);
    // Comes after the lists and the editor have been made, so the target is set on a sheet whose
    // child windows exist.
    if (sheet.mode == PsMode::event_scripts)
        ps_set_target(sheet, sheet.object_class);
    // The sheet may have no menu, for instance if a host gives none; the rest of the setup goes on
    // without it.
    if (const HMENU menu = ps_sheet_menu(*context, window))
        ps_build_menus(sheet, menu);
    ps_set_title(sheet);
    return 0;
}

void release(PsSheet& sheet)
{
    if (sheet.warnings != sheet.warnings_at_start) {
        SYS_PROFILE_SET_STRING(
            sheet.context, "kv", "CompilerWarnings", sheet.warnings & ps_compiler_warnings ? "1" : "0");
        SYS_PROFILE_SET_STRING(
            sheet.context, "kv", "DatabaseWarnings", sheet.warnings & ps_database_warnings ? "1" : "0");
    }
    // A sheet that goes without being asked to close lets go of its function and its connection too.
    ps_unlock_function_group(sheet);
    // After an ordinary close ps_can_close may already have done this and the unlocking above, so
    // both have to bear a second call, and also a sheet that had nothing to let go of.
    ps_dba_disconnect(sheet);
    DeleteObject(sheet.list_font);
    DeleteObject(sheet.editor_font);
    // Cleared so that no deleted font handle stays in the record, which a handler further up the
    // stack may still hold.
    sheet.list_font = {};
    sheet.editor_font = {};
}

void close_dropdowns(PsSheet& sheet)
{
    for (const HWND list : sheet.lists)
        if (list)
            SendMessage(list, CB_SHOWDROPDOWN, 0);
    if (sheet.editor)
        SetFocus(sheet.editor);
}

// A global declaration made in another painter compiles and stores the application anew, which gives its
// class another identifier; the application's scripts are kept with the class as it is now.
void take_application_class_again(PsSheet& sheet)
{
    const auto& application = sheet.context ? sheet.context->application : nullptr;
    if (sheet.kind != PsPainterKind::application_scripts || !application || !sheet.context->ob_context)
        return;
    // Looked up by name and library, because these stay the same when the application is stored
    // again and the identifier doesn't.
    const ObClassId found = OB_GLOBAL_REFERENCE_IN_LIB(
        *sheet.context->ob_context, application->name, application->library, class_application);
    // If the application isn't found, the sheet keeps the class it had.
    if (!found.is_none())
        sheet.object_class = found;
}

// A painter saved the object that the sheet is on, whose classes then have other identifiers: the sheet stays
// on the class that it was on, and its title names the class as saved, an untitled object by its new name. Each
// identifier moves once, though it may now name another class that moved.
void take_moved_class(PsSheet& sheet, const SysClassesMoved& told)
{
    // One search, with no second look at the result. If the list says that A became B and B became
    // C, a sheet on A ends on B and a sheet on B ends on C; following the chain would put both on
    // C.
    const auto found = std::ranges::find(told.moved, sheet.object_class, &std::pair<ObClassId, ObClassId>::first);
    if (found == told.moved.end())
        return;
    sheet.object_class = found->second;
    ps_set_title(sheet);
}

void on_link_ended(PsSheet& sheet, HWND child)
{
    // A notice from any other window is ignored. The first test keeps an empty handle from
    // matching when no painter is linked.
    if (sheet.child_painter && sheet.child_painter == child) {
        sheet.child_painter = {};
        SYS_RESUME_SHEET(*sheet.context, sheet.sheet);
        // A declaration dialog left for the SQL painter opens again.
        if (sheet.declare_request.returning && sheet.declare_request.repeat_command)
            PostMessage(sheet.sheet, WM_COMMAND, sheet.declare_request.repeat_command);
    }
}

// The statement that the SQL painter built: into the declaration dialog that waits for it, or else
// into the script at the caret.
void on_link_result(PsSheet& sheet, HWND child, const PdvTextResult& result)
{
    // The result counts only while the link stands: on_link_ended clears child_painter, so the
    // statement has to arrive before the notice that the link has ended.
    if (!sheet.child_painter || sheet.child_painter != child || result.statement.empty())
        return;
    if (sheet.declare_request.returning) {
        // Only kept here; the dialog is reopened by the command that on_link_ended posts.
        sheet.declare_request.pasted_text = result.statement;
        return;
    }
    if (sheet.editor) {
        edit_replace_selection(sheet.editor, result.statement);
        ps_set_modified(sheet, true);
    }
}

LRESULT dispatch(PsSheet& sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // While debugging, the debugger sees each message first. If it takes one, its result is the
    // answer and the cases below don't run.
    if (LRESULT result = 0; sheet.debug && ps_debug_message(sheet, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_DESTROY:
        // Debugging ends while the record is still whole, before release deletes the fonts and
        // lets go of the connection.
        ps_end_debug(sheet);
        release(sheet);
        return 0;
    case WM_SIZE:
        // lParam holds the new client width and height. It is 0 when the sheet is minimized, and
        // there is nothing to lay out then.
        if (lParam)
            ps_layout(sheet);
        return 0;
    case WM_SETFOCUS:
        if (sheet.editor)
            SetFocus(sheet.editor);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        return ps_can_close(sheet) ? 0 : 1;
    case WM_DRAWITEM: {
        const auto& item = *from_lparam<DRAWITEMSTRUCT>(lParam);
        if (item.CtlID != ps_list_events || sheet.mode != PsMode::event_scripts)
            return 0;
        // A change of focus alone draws nothing but is still answered as handled.
        if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
            ps_draw_event_item(sheet, item);
        return 1;
    }
    case WM_MEASUREITEM:
        // One pixel more than the text line. This arrives while create_lists is still making the
        // list, so it relies on the font measured there.
        from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = sheet.list_line_height + 1;
        return 0;
    case WM_NCACTIVATE:
        // The error window's caption follows the sheet's.
        if (sheet.error_window)
            SendMessage(sheet.error_window, WM_NCACTIVATE, wParam);
        return 0;
    case WM_COMMAND:
        return ps_command(sheet, static_cast<int>(wParam), lParam);
    case WM_INITMENU:
        ps_init_menu(sheet, HMENU{LOWORD(wParam)});
        return 0;
    case WM_LBUTTONDOWN:
        close_dropdowns(sheet);
        return 0;
    case sysm_link:
        // Window handles travel in the low word of wParam here, as in the other link messages.
        sheet.caller = HWND{LOWORD(wParam)};
        SYS_LINK_CALLER_SHEET(*sheet.context, sheet.sheet, sheet.caller);
        return 0;
    case sysm_link_ended:
        on_link_ended(sheet, HWND{LOWORD(wParam)});
        return 0;
    case sysm_link_result:
        if (lParam)
            on_link_result(sheet, HWND{LOWORD(wParam)}, *from_lparam<PdvTextResult>(lParam));
        return 0;
    case sysm_classes_moved:
        if (lParam)
            take_moved_class(sheet, *from_lparam<const SysClassesMoved>(lParam));
        return 0;
    case sysm_class_renamed:
        if (lParam && *from_lparam<const ObClassId>(lParam) == sheet.object_class)
            ps_set_title(sheet);
        return 0;
    case sysm_focus_sheet:
        // Done before the editor gets the focus, so that work resumes on the application's present
        // class.
        take_application_class_again(sheet);
        close_dropdowns(sheet);
        return 0;
    case sysm_find_sheet:
        // PS_CREATE asks this through the frame to keep a second debugger from opening; only a
        // debugger sheet answers yes.
        return wParam == sys_debugger_painter_id && sheet.kind == PsPainterKind::debugger;
    case sysm_toolbar_commands:
        return answer_toolbar(sheet, wParam, lParam);
    case sysm_goto_line:
        return ps_goto_script_line(sheet, static_cast<int>(wParam), from_lparam<const SysScriptLine>(lParam));
    default:
        return 0;
    }
}

// The last step of PS_CREATE, once the window is made and laid out. What request points to depends
// on the kind, so each case casts it for itself. Any of these calls may close the sheet again.
void start_sheet(PsSheet& sheet, const void* request)
{
    switch (sheet.kind) {
    case PsPainterKind::application_scripts:
    case PsPainterKind::window_scripts:
    case PsPainterKind::menu_scripts:
    case PsPainterKind::user_object_scripts:
    case PsPainterKind::form_scripts:
        ps_start_script_sheet(sheet);
        break;
    case PsPainterKind::function:
        ps_start_function_sheet(sheet, static_cast<const PlObjectRequest*>(request));
        break;
    case PsPainterKind::object_function: {
        // Without a function name the sheet starts as a function sheet for which no function has
        // been chosen.
        const auto* asked = static_cast<const PsCreateRequest*>(request);
        if (asked && !asked->function_name.empty())
            ps_start_object_function_sheet(sheet, asked->function_name);
        else
            ps_start_function_sheet(sheet, nullptr);
        break;
    }
    case PsPainterKind::file_editor:
        // Posted, so the file dialog doesn't open until messages are next pumped, instead of
        // inside PS_CREATE.
        PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_dos_open);
        break;
    case PsPainterKind::database_administration:
        // Only the presence of a request matters here; its contents aren't read.
        ps_dba_connect(sheet, request != nullptr);
        break;
    case PsPainterKind::debugger:
        ps_start_debug(sheet);
        break;
    default:
        break;
    }
}

} // namespace

void ps_set_sheet_host(PsSheetHost host)
{
    sheet_host() = std::move(host);
}

HWND ps_create_sheet_window(SysPainterContext& context, const SysSheetDescription& description)
{
    // Each of the host's two functions is tested by itself, so a host may supply one and leave the
    // other to the frame.
    if (sheet_host().create_sheet)
        return sheet_host().create_sheet(context, description);
    return SYS_CREATE_SHEET(context, description);
}

HMENU ps_sheet_menu(SysPainterContext& context, HWND sheet)
{
    if (sheet_host().sheet_menu)
        return sheet_host().sheet_menu(context, sheet);
    return SYS_GET_SHEET_MENU(context, sheet);
}

// Climbs from a window to the nearest parent with a record, for example from the edit control
// through the editor window to the sheet. The pointer is borrowed: it doesn't keep the record
// alive, so don't hold it across a call that may destroy the sheet.
PsSheet* ps_sheet(HWND window)
{
    for (HWND at = window; at; at = GetParent(at))
        if (const auto sheet = window_record<PsSheet>(at))
            return sheet.get();
    return nullptr;
}

// The caller's handle isn't used here; a sheet learns its caller from sysm_link. The window is
// made first, with on_create taking pending_sheet during the call, then laid out, and only then
// started, so that the start works on windows of their final size.
HWND PS_CREATE(HWND, int kind, LPARAM caller_kind, const void* request, SysPainterContext& context)
{
    if (kind == static_cast<int>(PsPainterKind::debugger)
        && SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, sys_debugger_painter_id)) {
        SYS_MESSAGE_BOX(&context, {}, "", MB_ICONHAND, ps_module(), ps_text_second_debugger);
        return {};
    }
    const KindInfo* info = kind_info(kind);
    if (!info)
        return {};
    ps_add_menu_resources();

    PsCreateRequest copied;
    // Only these kinds are sure to bring a PsCreateRequest. A global function brings a
    // PlObjectRequest, which must not be read as one.
    const bool takes_request = info->mode == PsMode::event_scripts || info->kind == PsPainterKind::object_function;
    if (request && takes_request)
        copied = *static_cast<const PsCreateRequest*>(request);
    pending_sheet = PendingSheet{info, static_cast<int>(caller_kind), std::move(copied)};

    SysSheetDescription description;
    description.menu = info->menu;
    description.accelerators = info->accelerators;
    description.menu_position = 5;
    description.procedure = PS_MAINWND;
    description.module = ps_module();
    description.painter_id = info->painter_id;
    const HWND window = ps_create_sheet_window(context, description);
    // If creation fails before WM_CREATE, the request is still waiting and a later window could
    // take it, so it is dropped here in any case.
    pending_sheet.reset();
    // The shared pointer keeps the record alive through the two calls below, even if the start
    // closes the window.
    const auto sheet = window ? window_record<PsSheet>(window) : nullptr;
    if (!sheet)
        return {};
    ps_layout(*sheet);
    // Event script sheets get no request, since on_create has already taken what they need from
    // it.
    start_sheet(*sheet, info->mode == PsMode::event_scripts ? nullptr : request);
    // The start may have ended with the sheet closed; the caller then gets no window rather than a
    // dead handle.
    return IsWindow(window) ? window : HWND{};
}

LRESULT PS_MAINWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled apart because the record doesn't exist yet: on_create makes it. Here lParam is the
    // painter's context, not the usual creation structure.
    if (message == WM_CREATE)
        return on_create(window, from_lparam<SysPainterContext>(lParam));
    const std::shared_ptr<PsSheet> sheet = window_record<PsSheet>(window);
    return sheet ? dispatch(*sheet, message, wParam, lParam) : 0;
}

namespace {

// The external functions dialog for other painters: the request is the ObClassId whose functions are
// declared, and the answer the dialog's.
HWND open_external_functions_dialog(HWND owner, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    ObClassId class_id = *static_cast<const ObClassId*>(request);
    // Painter entries answer with a window handle, so the dialog's number is carried in one. Only
    // its low 16 bits survive: an answer of -1 arrives as 65535.
    return HWND{static_cast<std::uint16_t>(PS_DECLEXTFUNCDLG(&context, owner, class_id))};
}

// The variables dialog for other painters: a PsVariablesRequest, answered as the dialog answers.
HWND open_variables_dialog(HWND owner, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    const auto& asked = *static_cast<const PsVariablesRequest*>(request);
    PsDeclareRequest declare;
    declare.scope = static_cast<PsScope>(asked.scope);
    declare.class_id = asked.class_id;
    // Optional. It carries the dialog's state between calls: put into declare before the dialog
    // runs and written back after it, so a dialog left for another painter can reopen with its
    // text, selection and pasted statement. Without it the dialog starts afresh and nothing is
    // handed back.
    PsVariablesWaiting* waiting = asked.waiting;
    if (waiting) {
        declare.returning = waiting->returning;
        declare.saved_text = waiting->saved_text;
        declare.selection = {waiting->selection_start, waiting->selection_end};
        declare.pasted_text = waiting->pasted_text;
    }
    const int answer = PS_DECLVARIABLEDLG(&context, owner, declare);
    if (waiting) {
        *waiting = {.returning = declare.returning,
            .saved_text = declare.saved_text,
            .selection_start = declare.selection.start,
            .selection_end = declare.selection.end,
            .pasted_text = declare.pasted_text};
    }
    return HWND{static_cast<std::uint16_t>(answer)};
}

} // namespace

void ps_register_painter()
{
    ps_init_library();
    // Callers reach these entries by name, so each string has to stay as it is. The button below
    // names PS_CREATE too and passes the function kind with it.
    sys_register_painter_entry({"PS_CREATE", PS_CREATE});
    sys_register_painter_entry({"PS_DECLEXTFUNCDLG", open_external_functions_dialog});
    sys_register_painter_entry({"PS_DECLVARIABLEDLG", open_variables_dialog});
    sys_register_painter_button({sys_painter_function, "PS_CREATE", static_cast<int>(PsPainterKind::function),
        "Function", "Function!", "Create or modify global functions"});
}

void ps_layout(PsSheet& sheet)
{
    if (sheet.debug) {
        ps_debug_layout(sheet);
        return;
    }
    const RECT client = GetClientRect(sheet.sheet);
    const int width = client.width();
    // A combo box's height includes its dropped list, so this sets how far the list opens, about
    // 15 lines, not the height of the closed box.
    const int drop_height = sheet.list_line_height * 15;
    if (sheet.kind == PsPainterKind::function) {
        const int list_width = 30 * sheet.list_char_width;
        for (int n = 0; n < 2; ++n)
            MoveWindow(sheet.lists[n], n * (list_width + 1) + 1, 1, list_width, drop_height);
    } else if (sheet.lists[3]) {
        // A quarter of the width, rounded down to whole characters. With a width of 640 and
        // characters of 7: 640 / 7 is 91, a quarter is 22, so 154 pixels. The lists start at 1,
        // 156 and 311, and the last one at 466 takes the remaining 173.
        const int list_width = width / sheet.list_char_width / 4 * sheet.list_char_width;
        for (int n = 0; n < 3; ++n)
            MoveWindow(sheet.lists[n], n * (list_width + 1) + 1, 1, list_width, drop_height);
        const int last = 3 * (list_width + 1) + 1;
        MoveWindow(sheet.lists[3], last, 1, std::max(1, width - 1 - last), drop_height);
    }
    sheet.editor_bottom = client.bottom;
    if (sheet.error_window) {
        // The error window gets the bottom third. For a height of 400 it starts at 267 and is 134
        // high, one pixel past the bottom; with the extra width its outer borders fall outside the
        // sheet.
        const int top = client.bottom - client.bottom / 3;
        MoveWindow(sheet.error_window, -1, top, width + 2, client.bottom / 3 + 1);
        sheet.editor_bottom = top;
    }
    if (sheet.editor_window) {
        // Overlaps its neighbours by a pixel in the same way. In a very low sheet the height would
        // turn negative, hence the lower limit of 0.
        MoveWindow(sheet.editor_window, -1, sheet.editor_top - 1, width + 2,
            std::max(0, sheet.editor_bottom - sheet.editor_top + 2));
        RECT text_area{};
        // Read first so that the top and bottom of the text area stay as they are; only the sides
        // change, to a margin of 4 pixels.
        SendMessage(sheet.editor, EM_GETRECT, 0, to_lparam(&text_area));
        const RECT inner = GetClientRect(sheet.editor);
        text_area.left = inner.left + 4;
        text_area.right = std::max(text_area.left, inner.right - 4);
        SendMessage(sheet.editor, EM_SETRECTNP, 0, to_lparam(&text_area));
    }
}

// Asks first and lets go afterwards: as long as the user or the linked painter can still refuse,
// the sheet's function, lock and connection are untouched. Once it answers true they have been
// given up, so the sheet is expected to close.
bool ps_can_close(PsSheet& sheet)
{
    bool may_close = true;
    if (sheet.mode == PsMode::event_scripts)
        may_close = ps_ask_save_script(sheet);
    else if (sheet.mode == PsMode::function)
        may_close = ps_ask_save_function(sheet, true);
    else if (sheet.kind == PsPainterKind::database_administration || sheet.kind == PsPainterKind::file_editor)
        may_close = ps_file_save_question(sheet);
    if (!may_close)
        return false;
    if (sheet.child_painter && IsWindow(sheet.child_painter)) {
        SendMessage(sheet.child_painter, WM_CLOSE);
        // The linked painter may have refused, for example over unsaved work. If its window is
        // still there, this sheet stays too.
        if (IsWindow(sheet.child_painter))
            return false;
    }
    if (sheet.mode == PsMode::function)
        ps_leave_function(sheet);
    // The caller compares the handle with its child_painter in on_link_ended, so it is told while
    // this sheet still exists. It may itself be gone by now, hence the test.
    if (sheet.caller && IsWindow(sheet.caller))
        SendMessage(sheet.caller, sysm_link_ended, sheet.sheet.value);
    if (sheet.kind == PsPainterKind::function)
        ps_unlock_function_group(sheet);
    if (sheet.kind == PsPainterKind::database_administration)
        ps_dba_disconnect(sheet);
    ps_free_errors(sheet);
    return true;
}

void ps_set_modified(PsSheet& sheet, bool modified)
{
    sheet.modified = modified;
    // Keeps the edit control's own modified flag in step with the sheet's.
    if (sheet.editor)
        SendMessage(sheet.editor, EM_SETMODIFY, modified);
}

void ps_mark_object_changed(const PsSheet& sheet)
{
    // Set only for sheets whose request brought a callback, so it may be empty.
    if (sheet.mark_caller_modified)
        sheet.mark_caller_modified();
}

void ps_object_changed_from_sheet(PsSheet& sheet)
{
    // An event script sheet passes the change on to its caller without counting its own script as
    // edited; the others are marked as well.
    if (sheet.mode != PsMode::event_scripts)
        ps_set_modified(sheet, true);
    ps_mark_object_changed(sheet);
}

std::string ps_editor_text(const PsSheet& sheet)
{
    return sheet.editor ? edit_text(sheet.editor) : std::string();
}

void ps_put_editor_text(PsSheet& sheet, std::string_view text)
{
    // Raised during the replacement so that code running meanwhile can tell loaded text from typed
    // text. The sheet must have an editor, and sheet.modified is left for the caller to set.
    sheet.loading = true;
    SetWindowText(sheet.editor, text);
    sheet.loading = false;
}

int ps_message_box(const PsSheet& sheet, unsigned style, int id, SysTextArgs arguments)
{
    return ps_message_box(sheet, sheet.sheet, style, id, arguments);
}

int ps_message_box(const PsSheet& sheet, HWND owner, unsigned style, int id, SysTextArgs arguments)
{
    const KindInfo* info = kind_info(static_cast<int>(sheet.kind));
    // The title is the kind's caption, so messages of a database sheet carry that painter's name.
    return SYS_MESSAGE_BOX(sheet.context, owner, info ? info->caption : "Script", style, ps_module(), id, arguments);
}

} // namespace kv
