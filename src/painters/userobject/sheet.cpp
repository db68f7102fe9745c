// The user-object painter's sheet: the procedure that the surface hands each of the sheet's messages
// after its own handling, with the File commands, the save question and the User Object Style command.
#include "painters/userobject/userobject_painter.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/object_source.h"
#include "painters/surface/style_services.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Runs the user-object painter's side of a sheet, from its making to its close. PU_CREATE makes
// the window, leaves the caller's request in the sheet's block and posts the Open command; PU_MAIN
// then gets the sheet's messages and passes commands to on_command. New, Open and Inherit go
// through the save question before they have a surface built, and the outcome of one dialog may
// post the next command instead of calling it. The block from pu_block carries the pending request
// and the chosen standard class between these steps.
constexpr std::string_view caption = "User Object";

enum PuCommand : int {
    pu_print = 5043,
    pu_style = 5019,
    pu_open = 5020,
    pu_new = 5021,
    pu_save = 5022,
    pu_save_as = 5023,
    pu_inherit = 5025,
    kvws_control_style = 5013,
    kvws_instance_variables = 5029,
    kvws_name = 5080,
};

enum class Prompt { yes_no_cancel, yes_no };

// The command goes through the queue to the sheet's own window, so it runs after the handler that
// posted it has returned, and a New and an Open that lead to each other do not nest.
void post_to_frame(KvwsSheet& sheet, int command)
{
    PostMessage(sheet.sheet_window, WM_COMMAND, static_cast<WPARAM>(command));
}

// IDNO lets the caller go on: nothing needed saving, No was answered, or the save succeeded. With
// Yes/No buttons IDYES means the same and IDNO that the user said No or the save failed.
int ask_save_changes(KvwsSheet& sheet, Prompt prompt)
{
    if (!sheet.modified)
        return prompt == Prompt::yes_no ? IDYES : IDNO;
    const KvwsMainObject& object = sheet.main_object;
    const std::string what =
        object.entry_name.empty() ? std::string("(Untitled)") : "\n" + object.library + "(" + object.entry_name + ")";
    const unsigned buttons = prompt == Prompt::yes_no_cancel ? MB_YESNOCANCEL : MB_YESNO;
    int answer = MessageBox(sheet.sheet_window, "Save changes to " + what + "?", caption, buttons | MB_ICONQUESTION);
    if (answer == IDYES) {
        // Yes is turned into the result of the save: a failed one counts as IDCANCEL with three
        // buttons and as IDNO with two, and the caller stops in both cases.
        const bool saved = KVWS_GROUPSAVE(sheet, false, true);
        if (prompt == Prompt::yes_no)
            return saved ? IDYES : IDNO;
        return saved ? IDNO : IDCANCEL;
    }
    return answer;
}

// False after Cancel and after a failed save; the caller must then leave the painted object as it
// is.
bool may_replace(KvwsSheet& sheet)
{
    return ask_save_changes(sheet, Prompt::yes_no_cancel) == IDNO;
}

// A standard visual, external or VBX user object is its one control, at the surface's corner; the object takes the
// control's size, and the surface that size with its two borders.
bool place_single_control(KvwsSheet& sheet, const KvwsToolKind* kind)
{
    // The 120 by 40 rectangle is only what the control is asked to start with; the size used below
    // is read back from its window.
    const KvwsControl* control =
        kind ? kvws_new_control(sheet, kvws_new_control_request(*kind, {0, 0, 120, 40})) : nullptr;
    if (!control || !control->record)
        return false;
    const RECT place = GetWindowRect(control->record->window);
    const SIZE client{place.right - place.left, place.bottom - place.top};
    KvwsMainObject& object = sheet.main_object;
    object.width = client.cx;
    object.height = client.cy;
    // The inner size is measured with the control's size standing in as the outer one, so width
    // and height must be set first. If a control 120 wide gives an inside of 118, the object
    // becomes 120 + 2 = 122 wide.
    const SIZE inside = KVWS_GETMAINOBJECTSIZE(object); // less the object's own border
    object.width += client.cx - inside.cx;
    object.height += client.cy - inside.cy;
    SetWindowPos(sheet.surface, {}, 0, 0, client.cx + 2 * GetSystemMetrics(SM_CXBORDER),
        client.cy + 2 * GetSystemMetrics(SM_CYBORDER), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    return true;
}

// The surface comes first, and only when it was made is the single control placed and the
// follow-up step taken; the && chains keep that order. Cancelling the dialog falls to the default
// case, which turns to Open, where another cancel closes a sheet that still has no surface.
void make_new(KvwsSheet& sheet, PuShellBlock& block)
{
    if (!may_replace(sheet))
        return;
    const int kind = pu_new_dialog(sheet, block);
    switch (kind) {
    case 2300:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New);
        break;
    case 2301:
        if (KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::NewExternal)
            && place_single_control(sheet, kvws_tool_kind(kvws_tool_external_user_object)))
            post_to_frame(sheet, pu_style);
        break;
    case 2302:
        // Set before the call below, so that the sheet already knows the class while its surface
        // is being made.
        sheet.new_object_class = block.standard_class;
        if (KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::NewStandardVisual)
            && place_single_control(sheet, kvws_tool_kind_of_class(block.standard_class))
            && (block.standard_class == 16465 || block.standard_class == 16460 || block.standard_class == 16483))
            post_to_frame(sheet, pu_style);
        break;
    case 2303: {
        std::string file;
        std::string class_name;
        if (!pu_select_vbx_control(*sheet.painter_context, sheet.sheet_window, file, class_name)) {
            // Cancelling the VBX choice leads back to the New dialog and not to Open; no surface
            // has been created at this point.
            post_to_frame(sheet, pu_new);
            return;
        }
        if (KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::NewVbx, file, class_name)
            && place_single_control(sheet, kvws_tool_kind(kvws_tool_vbx_user_object)))
            pu_write_vbx_class_source(sheet);
        break;
    }
    case 2304:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::NewNonVisual);
        break;
    default:
        post_to_frame(sheet, pu_open);
        break;
    }
}

void open(KvwsSheet& sheet, PuShellBlock& block)
{
    if (!may_replace(sheet))
        return;
    if (block.open_request) {
        // The request leaves the block as it is read, so it serves one Open; the next Open on this
        // sheet shows the dialog.
        const PlObjectRequest request = *std::exchange(block.open_request, std::nullopt);
        if (request.mode == PlOpenMode::New || request.name.empty())
            post_to_frame(sheet, pu_new);
        else
            KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Open, request.name, request.library);
        return;
    }
    const PlObjectSelection chosen =
        PL_OPENOBJECTDLG(*sheet.painter_context, PlObjectType::user_object, sheet.sheet_window);
    switch (chosen.status) {
    case PlSelectionStatus::chosen:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Open, chosen.name, chosen.library);
        return;
    case PlSelectionStatus::cancelled:
        // Without a surface the sheet has nothing to show, so a cancelled Open closes it;
        // otherwise the painted object stays.
        if (!sheet.surface)
            PostMessage(sheet.sheet_window, WM_CLOSE);
        return;
    case PlSelectionStatus::new_object:
        post_to_frame(sheet, pu_new);
        return;
    // The Open dialog can answer with an ancestor too, which then starts a descendant just as the
    // Inherit command does.
    case PlSelectionStatus::ancestor:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, chosen.name, chosen.library);
        return;
    default:
        return;
    }
}

void inherit(KvwsSheet& sheet)
{
    if (!may_replace(sheet))
        return;
    const PlObjectSelection chosen =
        PL_INHERITOBJECTDLG(*sheet.painter_context, PlObjectType::user_object, sheet.sheet_window);
    if (chosen.status == PlSelectionStatus::ancestor)
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, chosen.name, chosen.library);
}

// The first matching kind decides where the style is edited. Standard visual, VBX and non-visual
// objects are passed on as a command to this same window; external and custom ones open the
// painter's own dialog, told apart by its second argument.
void style(KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    if (object.has(kvws_object_standard_visual))
        PostMessage(sheet.sheet_window, WM_COMMAND, kvws_control_style);
    else if (object.has(kvws_object_vbx))
        PostMessage(sheet.sheet_window, WM_COMMAND, kvws_name);
    else if (object.has(kvws_object_non_visual))
        PostMessage(sheet.sheet_window, WM_COMMAND, kvws_instance_variables);
    else if (object.has(kvws_object_external_visual))
        pu_style_dialog(sheet, true);
    else if (object.has(kvws_object_custom_visual))
        pu_style_dialog(sheet, false);
}

// 1 tells the frame not to go on.
LRESULT before_run(KvwsSheet& sheet)
{
    SYS_RESET_TOOLBAR(*sheet.painter_context, sheet.sheet_window);
    return ask_save_changes(sheet, Prompt::yes_no) == IDNO ? 1 : 0;
}

// The object's report, once it is saved; No to the save question prints nothing.
LRESULT print(KvwsSheet& sheet)
{
    // The question asked before a run serves here too: 1 after No or a failed save, 0 for a sheet
    // with nothing to save.
    if (before_run(sheet))
        return 1;
    const KvwsMainObject& object = sheet.main_object;
    // A new object without changes passes the question above but has no library entry to print.
    if (object.entry_name.empty() || object.library.empty())
        return 0;
    const WaitCursor waiting;
    const std::vector<PwReportEntry> list{{object.library, object.entry_name + ".sru"}};
    // The list is a local handed over by address, so it is valid only until this call returns.
    SYS_OPEN_PAINTER(*sheet.painter_context, "PW_PRINT", sheet.sheet_window, 1, 0, &list);
    return 0;
}

LRESULT on_command(KvwsSheet& sheet, PuShellBlock& block, int command)
{
    switch (command) {
    case pu_new:
        make_new(sheet, block);
        return 0;
    case pu_open:
        open(sheet, block);
        return 0;
    case pu_inherit:
        inherit(sheet);
        return 0;
    case pu_save:
        KVWS_GROUPSAVE(sheet, false, true);
        return 0;
    case pu_save_as:
        KVWS_GROUPSAVE(sheet, true, true);
        return 0;
    case pu_style:
        style(sheet);
        return 0;
    case sys_command_run:
    case sys_command_debug:
        return before_run(sheet);
    case pu_print:
        return print(sheet);
    default:
        return 0;
    }
}

} // namespace

// The block is made on first use and then kept by the sheet. The cast has no type check of its
// own, so the test of the shell procedure is what keeps another painter's sheet out; callers must
// be ready for null.
PuShellBlock* pu_block(KvwsSheet& sheet)
{
    if (sheet.shell_procedure != PU_MAIN)
        return nullptr;
    if (!sheet.shell_block)
        sheet.shell_block = std::make_shared<PuShellBlock>();
    return static_cast<PuShellBlock*>(sheet.shell_block.get());
}

HWND PU_CREATE(HWND, int, LPARAM, const void* request, SysPainterContext& context)
{
    const HWND window = KVWS_SHEETCREATE(&context, KvwsPainterKind::UserObject, PU_MAIN, sizeof(PuShellBlock));
    KvwsSheet* sheet = window ? kvws_find_sheet(window) : nullptr;
    PuShellBlock* block = sheet ? pu_block(*sheet) : nullptr;
    if (!block)
        return window;
    // Copied, because the posted Open runs after this function has returned. A null request leaves
    // the block's one empty, and Open then shows its dialog.
    if (const auto* object = static_cast<const PlObjectRequest*>(request))
        block->open_request = *object;
    PostMessage(sheet->sheet_window, WM_COMMAND, pu_open);
    return window;
}

LRESULT PU_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    PuShellBlock* block = sheet ? pu_block(*sheet) : nullptr;
    if (!block)
        return sys_sheet_default;
    switch (message) {
    case WM_CREATE:
        block->painter_id = pu_painter_id;
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // With three buttons IDNO stands for each way of going on, so 0 lets the close proceed,
        // and 1 holds it back after Cancel or a failed save.
        return ask_save_changes(*sheet, Prompt::yes_no_cancel) == IDNO ? 0 : 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == 100) // the frame asks before it closes the sheet
            return ask_save_changes(*sheet, Prompt::yes_no_cancel) == IDNO ? 0 : 1;
        return on_command(*sheet, *block, LOWORD(wParam));
    default:
        return sys_sheet_default;
    }
}

void pu_register_painter()
{
    sys_register_painter_entry({"PU_CREATE", PU_CREATE});
    pu_register_events_dialog();
    kvws_set_vbx_property_writer(pu_saved_vbx_properties);
    // Without a painter context the answer is an empty optional, the same as when the user cancels
    // the file choice.
    kvws_style_services().choose_library = [](KvwsSheet& sheet, HWND owner, std::string_view path) {
        return sheet.painter_context ? PU_UTILGETDLLNAME(*sheet.painter_context, owner, path)
                                     : std::optional<std::string>();
    };
    sys_register_painter_button(
        {sys_painter_user_object, "PU_CREATE", 0, "UserObj", "UserObject!", "Create or modify user objects"});
}

} // namespace kv
