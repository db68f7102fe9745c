// The application painter's sheet: PA_CREATE, the sheet procedure and its commands, the save prompt
// and the guard against changing the application while another painter has an object open.
#include "painters/application/application_painter.h"

#include "frame/application/application.h"
#include "frame/held_objects.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "objmgr/script_index.h"
#include "painters/application/list_data.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <array>

namespace kv {

// Defined here and not in the class, so that both are compiled where list_data.h is included and
// PaListData is a complete type.
PaSheetData::PaSheetData() = default;
PaSheetData::~PaSheetData() = default;

namespace {

constexpr std::string_view caption = "Application";
constexpr int sheet_menu = 3200;
constexpr int sheet_accelerators = 3000;
constexpr int application_scripts = 1012; // the script painter's kind for an application's events

// Where ids come in pairs, the even one has the long text and the next one the short label, as
// with 2282 and 2283. Each command in the toolbar table below has such a pair here.
constexpr StringResource strings[] = {
    {1056, "Open an existing Application"},
    {1057, "Open"},
    {1414, "Edit script"},
    {1415, "Script"},
    {1416, "Edit script"},
    {1417, "Script"},
    {2282, "Set application icon"},
    {2283, "Icon"},
    {2284, "Set library list"},
    {2285, "LibList"},
    {2286, "Set default fonts"},
    {2287, "Fonts"},
    {2288, "Create executable file"},
    {2289, "CreateExe"},
    {2290, "Close painter (update changes)"},
    {2291, "Return"},
    {3210, "Create a new Application"},
    {3212, "Print Application report"},
    {3213, "Save Application"},
    {3214, "Save Application with a new name"},
    {3215, "Expand branch"},
    {3216, "Expand all branches"},
    {3217, "Collapse branch"},
    {3218, "Edit object"},
    {3219, "Display object hierarchy"},
    {4068, "Creating executable file . . ."},
    {4088, "Finding referenced objects . . ."},
};

// The buttons from left to right, sent in answer to sysm_toolbar_commands. The array size counts
// the two gaps as well and must follow when an entry is added or removed.
constexpr std::array<std::uint16_t, 9> toolbar = {
    1056, 1414, 2282, 2286, 2284, sys_toolbar_gap, 2288, sys_toolbar_gap, 2290};

// Used both for the Tree menu and for the list's popup menu, so a command added here appears in
// both.
std::vector<MenuTemplate> tree_items()
{
    return {{"Expand &Branch\t+", pa_command_expand}, {"&Collapse Branch\t-", pa_command_collapse}, {},
        {"Go To &Painter\tEnter", pa_command_go_to_painter}, {}, {"Object &Hierarchy...", pa_command_hierarchy}};
}

// The key names after the tabs are only labels. The keys that this sheet translates itself are in
// the accelerator table in module(), and the two have to agree.
std::vector<MenuTemplate> sheet_menu_items()
{
    return {
        {"&File", 0, 0,
            {{"&New...", pa_command_new}, {"&Open...", pa_command_open}, {"&Close\tCtrl+F4", sys_command_close},
                {"&Update\tCtrl+T", pa_command_update}, {}, {"&Save", pa_command_save},
                {"Save &As...", pa_command_save_as}, {}, {"Create &Executable...", pa_command_create_executable}, {},
                {"&Run\tCtrl+R", sys_command_run}, {"&Debug\tCtrl+D", sys_command_debug},
                {"&VigorPanel\tCtrl+P", sys_command_vigor_panel}, {}, {"Pr&inter Setup...", sys_command_printer_setup},
                {}, {"E&xit", sys_command_exit}}},
        {"&Edit", 0, 0,
            {{"&Script\tCtrl+S", pa_command_script}, {}, {"Application &Icon...", pa_command_icon},
                {"Default &Fonts...", pa_command_default_fonts}, {"&Library List...", pa_command_library_list}}},
        {"&Tree", 0, 0, tree_items()},
    };
}

HINSTANCE module()
{
    // The static is initialised on the first call, so the module and its resources are registered
    // once and later calls return the same handle.
    static const HINSTANCE made = [] {
        const HINSTANCE handle = register_module("kvapl030", strings);
        add_resource(handle, sheet_menu, sheet_menu_items());
        add_resource(handle, pa_popup_menu, MenuResource{{{"", 0, 0, tree_items()}}});
        // Plus and minus are given as characters, without FVIRTKEY, so they match whichever key
        // types them; the others are virtual keys.
        add_resource(handle, sheet_accelerators,
            std::vector<ACCEL>{{0, '+', pa_command_expand}, {0, '-', pa_command_collapse},
                {FVIRTKEY | FCONTROL, 'S', pa_command_script}, {FVIRTKEY | FCONTROL, 'T', pa_command_update},
                {FVIRTKEY, VK_RETURN, pa_command_go_to_painter}});
        return handle;
    }();
    return made;
}

// Gives null for a window without this painter's data, for instance one that no longer exists.
// Code that has run a dialog or opened another painter calls it again instead of trusting an
// earlier pointer.
PaSheetData* data_of(HWND window)
{
    return sys_sheet_data<PaSheetData>(nullptr, window);
}

std::string title_for(std::string_view name)
{
    return "Application - " + std::string(name.empty() ? std::string_view("(Untitled)") : name);
}

// The names are copied first: they may be the current application's own, which the opening replaces.
void open_in_painter(PaSheetData& data, std::string_view library_asked, std::string_view name_asked)
{
    const std::string library(library_asked);
    const std::string name(name_asked);
    SysPainterContext& context = *data.context;
    // The new application is opened before the old one is freed, so when opening fails the sheet
    // goes on showing what it had.
    std::unique_ptr<PaApplication> opened =
        pa_open_application(context, data.sheet_window, library, name, data.sheet_window);
    if (!opened)
        return;
    pa_free_application(context, std::move(data.application));
    data.application = std::move(opened);
    sys_hold_object(context, data.sheet_window, library, name + ".sra");
    SetWindowText(data.painter_window, title_for(data.application->name));
    pa_update_script_button(data);
    pa_refresh_list(data);
}

bool another_painter_open(PaSheetData& data)
{
    return pa_another_painter_has_an_object_open(*data.context);
}

// True only when the operation may go on: no other painter has an object open and nothing is left
// to save. The operation completes the message, as in "Cannot open an application when another
// painter is open".
bool guard(PaSheetData& data, std::string_view operation)
{
    if (another_painter_open(data)) {
        pa_message_box(data, data.sheet_window, "Cannot " + std::string(operation) + " when another painter is open",
            MB_OK | MB_ICONWARNING);
        return false;
    }
    // In this style IDNO means unmodified, declined or successfully saved. Cancel gives IDCANCEL
    // and a failed save gives IDYES, and both stop the operation.
    return pa_save_prompt(data, true, PaPromptStyle::yes_no_cancel) == IDNO;
}

void open_command(PaSheetData& data)
{
    if (!guard(data, "open an application"))
        return;
    const PlObjectSelection chosen = PL_OPENOBJECTDLG(*data.context, PlObjectType::application, data.sheet_window);
    switch (chosen.status) {
    case PlSelectionStatus::chosen:
        open_in_painter(data, chosen.library, chosen.name);
        return;
    case PlSelectionStatus::new_object:
        pa_change_application(data, data.painter_window, PaNewMode::new_application);
        return;
    // Without a choice the sheet may be left with no application at all, and pa_check_application
    // decides whether to close it or ask again.
    default:
        pa_check_application(data, data.sheet_window);
        return;
    }
}

void icon_command(PaSheetData& data)
{
    if (!data.application)
        return;
    const std::optional<std::string> chosen = PA_ICONCURSORDLG(
        *data.context, data.context->frame, PaPictureMode::icon_without_stock, data.application->icon_name, true);
    if (!chosen)
        return;
    // Only the name is kept here. It reaches the library with the properties entry at the next
    // save.
    data.application->icon_name = *chosen;
    data.application->modified = true;
}

void library_list_command(PaSheetData& data)
{
    PaApplication* application = data.application.get();
    if (!application)
        return;
    // No value tells the dialog that there is no unsaved edit. The copy has to live until the
    // dialog returns, because what is passed on is a view of it.
    const std::optional<std::string> current =
        application->edited_search_path ? std::optional<std::string>(*application->edited_search_path) : std::nullopt;
    std::optional<std::string> path = pa_library_list_dialog(*data.context, data.sheet_window,
        current ? std::optional<std::string_view>(*current) : std::nullopt, application->library,
        application->library_just_chosen);
    if (!path)
        return;
    // The new path takes effect in the library list at once, but stays an edited path until
    // pa_save_application writes it to the profile.
    application->edited_search_path = *path;
    pa_set_library_list(*data.context, application->library, application->name, *path);
    application->modified = true;
}

void create_executable_command(PaSheetData& data)
{
    if (!data.application || !guard(data, "create runtime"))
        return;
    ObContext& objects = *data.context->ob_context;
    PaApplication& application = *data.application;
    // The group is unlocked while the dialog runs. Afterwards the class is looked up by name again
    // and its group locked, since its identifier may have changed meanwhile.
    OB_UNLOCK_GROUP(objects, application.class_id.group);
    pa_create_executable_dialog(data, data.sheet_window);
    // The application is tested again after the dialog, and the reference taken before it is not
    // used from here on.
    if (!data.application)
        return;
    data.application->class_id =
        OB_GLOBAL_REFERENCE_IN_LIB(objects, data.application->name, data.application->library, class_application);
    if (!data.application->class_id.is_none())
        OB_LOCK_GROUP(objects, data.application->class_id.group, true);
}

// The script painter works on the application's class; it marks the application modified through a
// callback that finds this sheet again by its window, since the script sheet may outlive it.
void script_command(PaSheetData& data)
{
    if (!data.application || data.application->class_id.is_none())
        return;
    // The window is kept by value because data may be gone once another painter has run; both the
    // callback and the code after the opening find the sheet through it.
    const HWND painter = data.painter_window;
    // The request lives on this function's stack and is valid only while SYS_OPEN_PAINTER runs.
    const PsCreateRequest request{[painter] {
                                      PaSheetData* owner = data_of(painter);
                                      if (owner && owner->application)
                                          owner->application->modified = true;
                                  },
        data.application->class_id};
    const HWND script = SYS_OPEN_PAINTER(*data.context, "PS_CREATE", painter, application_scripts, 0, &request);
    PaSheetData* again = data_of(painter);
    if (!again || !script)
        return;
    again->script_sheet = script;
    // Tells the script sheet who opened it. When that sheet ends, sysm_link_ended comes back to
    // this window and leads to scripts_edited.
    SendMessage(script, sysm_link, painter.value);
}

// A line of one of the application's event scripts, from a compile error list: the script painter opens
// on it, or is told where it is already open.
LRESULT go_to_script_line(PaSheetData& data, WPARAM line, const SysScriptLine* script)
{
    // Only event scripts of the application shown here are taken, with its name compared without
    // regard to case. Anything else gets 0.
    if (!script || script->kind != SysScriptLine::Kind::event || !data.application
        || lstrcmpi(script->object, data.application->name) != 0)
        return 0;
    const HWND painter = data.painter_window;
    // A remembered script sheet whose window is gone counts as none, and a new one is opened. The
    // message is then passed on with the same line and script that came in.
    if (!data.script_sheet || !IsWindow(data.script_sheet))
        script_command(data);
    PaSheetData* again = data_of(painter);
    if (!again || !again->script_sheet)
        return 0;
    return SendMessage(again->script_sheet, sysm_goto_line, line, to_lparam(script));
}

// The script sheet is done: the class may have been compiled anew, and Save regenerates the source.
void scripts_edited(PaSheetData& data)
{
    // Cleared first, because PA_CREATE brings the script sheet to the front in place of the
    // painter for as long as this is set.
    data.script_sheet = {};
    SYS_RESUME_SHEET(*data.context, data.painter_window);
    if (!data.application)
        return;
    PaApplication& application = *data.application;
    application.class_id =
        OB_GLOBAL_REFERENCE_IN_LIB(*data.context->ob_context, application.name, application.library, class_application);
    // Makes the next save generate and compile the class. Whether the user is asked to save
    // depends on modified instead, which the script painter's callback sets.
    application.scripts_changed = true;
    pa_update_script_button(data);
    pa_refresh_list(data);
}

// A global declaration made in another painter compiles and stores the application anew, which gives its
// class another identifier; the sheet takes it before it works on the application again.
void take_class_again(PaSheetData& data)
{
    if (!data.application || data.application->class_id.is_none())
        return;
    PaApplication& application = *data.application;
    const ObClassId found =
        OB_GLOBAL_REFERENCE_IN_LIB(*data.context->ob_context, application.name, application.library, class_application);
    // If no class is found the old identifier is kept, and if it is the same one nothing is
    // redrawn. That makes the call cheap enough to stand before each command and each return of
    // the focus.
    if (found.is_none() || found == application.class_id)
        return;
    application.class_id = found;
    pa_update_script_button(data);
    pa_refresh_list(data);
}

LRESULT on_command(PaSheetData& data, int command)
{
    SysPainterContext& context = *data.context;
    switch (command) {
    case sys_command_run:
    case sys_command_debug:
        SYS_RESET_TOOLBAR(context, data.sheet_window);
        // With the yes_no style IDNO means that the user declined or the save failed, and the
        // result is 1. An unmodified or freshly saved application gives 0.
        return pa_save_prompt(data, true, PaPromptStyle::yes_no) == IDNO ? 1 : 0;
    case pa_command_open:
        open_command(data);
        break;
    case pa_command_script:
    case pa_command_script_with_scripts:
        script_command(data);
        break;
    case pa_command_icon:
        icon_command(data);
        break;
    case pa_command_library_list:
        library_list_command(data);
        break;
    case pa_command_default_fonts:
        if (data.application && pa_default_fonts_dialog(data, data.sheet_window) == 1)
            data.application->modified = true;
        break;
    case pa_command_create_executable:
        create_executable_command(data);
        break;
    case pa_command_update:
        // Saves without asking and closes only if that succeeded. The posted WM_CLOSE passes
        // through the save prompt again, which then finds nothing modified and asks nothing.
        if (pa_save_prompt(data, false, PaPromptStyle::yes_no_cancel) == IDNO)
            PostMessage(data.painter_window, WM_CLOSE);
        break;
    case pa_command_new:
        if (pa_save_prompt(data, true, PaPromptStyle::yes_no_cancel) == IDNO)
            pa_change_application(data, data.painter_window, PaNewMode::new_application);
        return 0;
    case pa_command_save:
        pa_save_application(data);
        return 0;
    case pa_command_save_as:
        // There is no save prompt, because the record is taken over with its unsaved changes and
        // stored under the new name.
        pa_change_application(data, data.painter_window, PaNewMode::save_as);
        return 0;
    case pa_command_expand:
    case pa_command_expand_all:
    case pa_command_collapse:
    case pa_command_go_to_painter:
    case pa_command_hierarchy:
        pa_list_command(data, command);
        return 0;
    default:
        return 0;
    }
    // Only the commands that leave the switch by break get here. New, Save, Save As and the tree
    // commands return before it, and Run and Debug reset the toolbar before their prompt.
    SYS_RESET_TOOLBAR(context, data.sheet_window);
    return 0;
}

void on_create(HWND window, SysPainterContext* context)
{
    PaSheetData* data = data_of(window);
    if (!data || !context)
        return;
    // Set before the list is made, since PA_MAINWNDPROC ignores messages while there is no
    // context, and those that arrive during the list's creation need it.
    data->context = context;
    data->sheet_window = window;
    data->painter_window = window;
    pa_create_list(*data);
}

void on_destroy(PaSheetData& data)
{
    // The list goes while the sheet's data is still whole, so that the owner-draw messages sent as
    // its lines are deleted can still be handled.
    if (data.list_window)
        DestroyWindow(data.list_window);
    data.list_window = {};
    // The caller gets this window's handle, by which it can tell which of its links has ended,
    // just as this sheet compares it with script_sheet.
    if (data.caller_sheet)
        SendMessage(data.caller_sheet, sysm_link_ended, data.painter_window.value);
    pa_free_application(*data.context, std::move(data.application));
    OB_CLEAR_UNLOCKED_GROUPS(*data.context->ob_context);
}

} // namespace

int pa_message_box(PaSheetData&, HWND owner, std::string_view text, unsigned style)
{
    return MessageBox(owner, text, caption, style);
}

// With yes_no_cancel, IDNO means go on: nothing was modified, the user declined, or the save
// succeeded. IDYES then means the save failed. With yes_no the result says whether the application
// is saved: IDYES if so, IDNO if the user declined or the save failed. Without ask, a modified
// application is saved straight away.
int pa_save_prompt(PaSheetData& data, bool ask, PaPromptStyle style)
{
    bool ok = true;
    int answer = IDNO;
    const PaApplication* application = data.application.get();
    if (application && application->modified) {
        if (ask) {
            // For the application main in c:\a.kvl the question reads "Save changes to", then on a
            // new line "c:\a.kvl(main)?".
            const std::string what = application->name.empty()
                ? std::string("(Untitled)")
                : "\n" + application->library + "(" + application->name + ")";
            const unsigned buttons = style == PaPromptStyle::yes_no ? MB_YESNO : MB_YESNOCANCEL;
            answer = MessageBox(data.sheet_window, "Save changes to " + what + "?", caption, buttons | MB_ICONQUESTION);
            ok = answer == IDYES;
        } else {
            answer = IDYES;
        }
        if (answer == IDYES) {
            // Yes followed by a good save turns into IDNO, nothing left to save, while ok stays
            // true for the yes_no result. After a failed save the answer remains IDYES.
            if (pa_save_application(data))
                answer = IDNO;
            else
                ok = false;
        }
    }
    if (style == PaPromptStyle::yes_no)
        return ok ? IDYES : IDNO;
    return answer;
}

// Called when a choice was given up. If the program has a current application, only a sheet
// showing none is closed. Otherwise the user must pick one, and No closes the whole frame. The
// messages are posted, so the handler running now finishes first.
void pa_check_application(PaSheetData& data, HWND owner)
{
    SysPainterContext& context = *data.context;
    if (context.application && !context.application->name.empty()) {
        if (!data.application)
            PostMessage(data.painter_window, WM_CLOSE);
        return;
    }
    if (pa_message_box(
            data, owner, "Korvane requires an application. Do you want to select one?", MB_ICONQUESTION | MB_YESNO)
        == IDYES)
        PostMessage(data.sheet_window, WM_COMMAND, pa_command_open);
    else
        PostMessage(context.frame, WM_CLOSE);
}

void pa_update_script_button(PaSheetData& data)
{
    if (!data.application || data.application->class_id.is_none())
        return;
    SysPainterContext& context = *data.context;
    const bool has_scripts = OB_HAS_SCRIPTS(*context.ob_context, data.application->class_id);
    const int wanted = has_scripts ? pa_command_script_with_scripts : pa_command_script;
    const int other = has_scripts ? pa_command_script : pa_command_script_with_scripts;
    // The button has two commands, one for an application with scripts and one without. A state of
    // -1 is taken to mean that the wanted one is not on the toolbar, and only then is the other
    // replaced, so repeated calls change nothing.
    if (SYS_GET_TOOLBAR_BUTTON_STATE(context, data.sheet_window, wanted) == -1)
        SYS_REPLACE_TOOLBAR_COMMAND(context, data.sheet_window, other, wanted);
}

HWND PA_CREATE(HWND, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    const auto* object = static_cast<const PlObjectRequest*>(request);
    // The frame passes the question to the sheets, and an open application painter answers
    // sysm_find_sheet with its window. There is thus one such sheet at a time, reused below with
    // any new request.
    const HWND existing{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, pa_painter_id))};
    if (PaSheetData* data = existing ? data_of(existing) : nullptr) {
        // While the script painter is open on the application, it is the sheet brought to the
        // front. It is activated before it is restored from an icon.
        const HWND shown = data->script_sheet ? data->script_sheet : data->painter_window;
        if (IsWindowVisible(shown)) {
            SendMessage(context.mdi_client, WM_MDIACTIVATE, shown.value);
            if (IsIconic(shown))
                SendMessage(context.mdi_client, WM_MDIRESTORE, shown.value);
        }
        if (object && object->mode == PlOpenMode::Open && !object->name.empty())
            open_in_painter(*data, object->library, object->name);
        return data->painter_window;
    }
    const std::string name = context.application ? context.application->name : std::string();
    SysSheetDescription description;
    description.title = title_for(name);
    description.menu = sheet_menu;
    description.accelerators = sheet_accelerators;
    description.menu_position = 5;
    description.make_data = sys_sheet_data<PaSheetData>();
    description.procedure = PA_MAINWNDPROC;
    description.module = module();
    description.painter_id = pa_painter_id;
    const HWND window = SYS_CREATE_SHEET(context, description);
    PaSheetData* data = window ? data_of(window) : nullptr;
    if (!data)
        return {};
    data->open_mode = mode;
    // A request for a new application comes first, then a named one, then the program's current
    // application; with none of these the open dialog follows. Commands that show a dialog are
    // posted, so they run after this function has returned.
    if (object && object->mode == PlOpenMode::New)
        PostMessage(data->sheet_window, WM_COMMAND, pa_command_new);
    else if (object && !object->name.empty())
        open_in_painter(*data, object->library, object->name);
    else if (context.application && !context.application->name.empty())
        open_in_painter(*data, context.application->library, context.application->name);
    else
        PostMessage(data->sheet_window, WM_COMMAND, pa_command_open);
    // Opening an application can run dialogs, during which the sheet may have been closed, so the
    // handle is tested once more.
    return IsWindow(window) ? window : HWND{};
}

LRESULT PA_MAINWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the test below, because this message is what brings the context; until it has
    // been stored, other messages get 0.
    if (message == WM_CREATE) {
        on_create(window, from_lparam<SysPainterContext>(lParam));
        return 0;
    }
    PaSheetData* data = data_of(window);
    if (!data || !data->context)
        return 0;
    switch (message) {
    case WM_DESTROY:
        on_destroy(*data);
        return 0;
    case WM_SIZE:
        pa_layout_list(*data, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        // An empty list is not given the focus, which then stays with the sheet.
        if (data->list_window && SendMessage(data->list_window, LB_GETCOUNT) > 0)
            SetFocus(data->list_window);
        return 0;
    case WM_PAINT:
        pa_paint_details(*data);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION: {
        // A save from the prompt compiles by the class identifier, so that has to be current
        // first. The result is 0 when nothing is left to save, and 1 after Cancel or a failed
        // save.
        take_class_again(*data);
        const int answer = pa_save_prompt(*data, true, PaPromptStyle::yes_no_cancel);
        return answer == IDNO ? 0 : 1;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        return pa_list_owner_draw(*data, message, lParam);
    case WM_COMMAND:
        // A notification from the list has its window in the low word of lParam and the code in
        // the high word. Menu and accelerator commands have zero in the low word and go on to
        // on_command.
        if (LOWORD(lParam) != 0 && HWND{static_cast<std::uint16_t>(LOWORD(lParam))} == data->list_window) {
            pa_list_notification(*data, HIWORD(lParam));
            return 0;
        }
        take_class_again(*data);
        return on_command(*data, LOWORD(wParam));
    case WM_INITMENU:
        pa_list_init_menu(*data, HMENU{static_cast<std::uint16_t>(wParam)});
        return 0;
    case sysm_link:
        data->caller_sheet = HWND{static_cast<std::uint16_t>(wParam)};
        SYS_LINK_CALLER_SHEET(*data->context, data->sheet_window, data->caller_sheet);
        return 0;
    case sysm_link_ended:
        // Only the end of the script sheet opened from here counts; a message from any other
        // window is ignored.
        if (data->script_sheet && HWND{static_cast<std::uint16_t>(wParam)} == data->script_sheet)
            scripts_edited(*data);
        return 0;
    case sysm_focus_sheet:
        take_class_again(*data);
        // Other programs may have changed the libraries meanwhile.
        pa_refresh_entry_info(*data);
        return 0;
    case sysm_libraries_changed:
        pa_refresh_entry_info(*data);
        return 0;
    case sysm_find_sheet:
        return wParam == pa_painter_id || wParam == 1004 ? data->sheet_window.value : 0;
    case sysm_toolbar_commands:
        return wParam == 0 ? sys_answer_toolbar_query(lParam, toolbar) : 0;
    case sysm_goto_line:
        return go_to_script_line(*data, wParam, from_lparam<const SysScriptLine>(lParam));
    default:
        return 0;
    }
}

// The button refers to the entry by the name "PA_CREATE", so the two registrations have to keep
// the same string.
void pa_register_painter()
{
    sys_register_painter_entry({"PA_CREATE", PA_CREATE});
    sys_register_painter_button(
        {sys_painter_application, "PA_CREATE", 1012, "Appl", "Application!", "Select or create an application"});
}

} // namespace kv
