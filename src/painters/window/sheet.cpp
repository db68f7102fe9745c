// The window painter's sheet: its create entry, and the procedure that the surface hands each of the
// sheet's messages after its own handling. The painter adds the file commands with their save prompt,
// the close, run and print checks, the preview and the two window dialogs.
#include "painters/window/reports/reports.h"
#include "painters/window/window_painter.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/surface/editing/services.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// PW_CREATE builds the sheet, leaves an optional open request in the sheet's block and posts the
// open command, so the first surface is made when that command is delivered. PW_WNDPROC looks up
// the sheet and its block for each message and hands commands to on_command, which picks the
// handler. Handlers that would replace, close, run or print a modified window go through the save
// prompt first and stop if it is not settled. The block carries the pending request and the
// preview window from one message to the next.
constexpr std::string_view caption = "Window";

enum PwCommand : int {
    pw_close_query = 100,
    pw_print = 102,
    pw_open = 5002,
    pw_new = 5003,
    pw_preview = 5010,
    pw_window_style = 5011,
    pw_window_position = 5012,
    pw_inherit = 5024,
};

// With yes_no_cancel, No goes on without saving. With yes_no, anything but Yes abandons the run or
// print.
enum class Prompt { yes_no_cancel, yes_no };

// What the user chose at the save prompt, once any save has been done.
enum class Outcome { go_on, stop };

std::string prompt_text(const KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    // Entry w_main.win in a.lib gives "Save changes to ", a line break, then "a.lib(w_main.win)?".
    const std::string what =
        object.entry_name.empty() ? std::string("(Untitled)") : "\n" + object.library + "(" + object.entry_name + ")";
    return "Save changes to " + what + "?";
}

int ask_to_save(KvwsSheet& sheet, Prompt prompt)
{
    const unsigned buttons = prompt == Prompt::yes_no_cancel ? MB_YESNOCANCEL : MB_YESNO;
    return MessageBox(sheet.sheet_window, prompt_text(sheet), caption, buttons | MB_ICONQUESTION);
}

bool save(KvwsSheet& sheet)
{
    return KVWS_GROUPSAVE(sheet, false, true);
}

// New, Open and Inherit: Cancel, or a save that fails after Yes, keeps the window that is shown.
Outcome before_replacing(KvwsSheet& sheet)
{
    if (!sheet.modified)
        return Outcome::go_on;
    switch (ask_to_save(sheet, Prompt::yes_no_cancel)) {
    case IDYES:
        return save(sheet) ? Outcome::go_on : Outcome::stop;
    case IDNO:
        return Outcome::go_on;
    // Also taken when the message box could not be shown and returned 0, so a failed prompt
    // discards nothing.
    default:
        return Outcome::stop;
    }
}

// 1 refuses the close.
LRESULT close_check(KvwsSheet& sheet)
{
    if (!sheet.modified)
        return 0;
    switch (ask_to_save(sheet, Prompt::yes_no_cancel)) {
    case IDYES:
        return save(sheet) ? 0 : 1;
    case IDNO:
        return 0;
    default:
        return 1;
    }
}

// 1 stops the run.
LRESULT run_check(KvwsSheet& sheet)
{
    // Done before the modified test, so the toolbar is reset even when the run is then refused.
    SYS_RESET_TOOLBAR(*sheet.painter_context, sheet.sheet_window);
    if (!sheet.modified)
        return 0;
    if (ask_to_save(sheet, Prompt::yes_no) != IDYES)
        return 1;
    return save(sheet) ? 0 : 1;
}

void print(KvwsSheet& sheet)
{
    // The report is requested by entry name and library, not from the surface, so changes have to
    // be saved before it can show them.
    if (sheet.modified && (ask_to_save(sheet, Prompt::yes_no) != IDYES || !save(sheet)))
        return;
    const KvwsMainObject& object = sheet.main_object;
    // Tested after the save, so it sees the name as the save left it. An untitled window has no
    // entry to print.
    if (object.entry_name.empty())
        return;
    std::string name = object.entry_name;
    // Cuts a dot and three characters: "w_main.win" has 10 characters, the dot is at index 6, and
    // "w_main" remains. A name of four characters or fewer is kept whole.
    if (name.size() > 4 && name[name.size() - 4] == '.')
        name.resize(name.size() - 4);
    PW_DOPRINTREPORT(*sheet.painter_context, name, object.library, 1, 1);
}

void open(KvwsSheet& sheet, PwSheetBlock& block)
{
    if (before_replacing(sheet) == Outcome::stop)
        return;
    if (block.open_request) {
        // Takes the request out of the block before using it, so the next Open shows the dialog
        // instead of opening the same entry again.
        const PlObjectRequest request = *std::exchange(block.open_request, std::nullopt);
        if (request.mode == PlOpenMode::New || request.name.empty())
            KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New);
        else
            KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Open, request.name, request.library);
        return;
    }
    const PlObjectSelection chosen = PL_OPENOBJECTDLG(*sheet.painter_context, PlObjectType::window, sheet.sheet_window);
    switch (chosen.status) {
    case PlSelectionStatus::cancelled:
        // With no surface there is nothing to return to, so the sheet closes. The message is
        // posted, which lets this command finish before the close is handled.
        if (!sheet.surface)
            PostMessage(sheet.sheet_window, WM_CLOSE);
        return;
    case PlSelectionStatus::chosen:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Open, chosen.name, chosen.library);
        return;
    case PlSelectionStatus::ancestor:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, chosen.name, chosen.library);
        return;
    default:
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New);
        return;
    }
}

void make_new(KvwsSheet& sheet, PwSheetBlock& block)
{
    // Dropped ahead of the prompt, so an open command still in the queue cannot replace the new
    // window with the requested entry.
    block.open_request.reset();
    if (before_replacing(sheet) == Outcome::go_on)
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New);
}

void inherit(KvwsSheet& sheet)
{
    if (before_replacing(sheet) == Outcome::stop)
        return;
    const PlObjectSelection chosen =
        PL_INHERITOBJECTDLG(*sheet.painter_context, PlObjectType::window, sheet.sheet_window);
    // Any other status leaves the present window as it is.
    if (chosen.status == PlSelectionStatus::ancestor)
        KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, chosen.name, chosen.library);
}

void toggle_preview(KvwsSheet& sheet, PwSheetBlock& block)
{
    if (block.preview_window)
        pw_end_preview(sheet);
    else if (sheet.surface)
        pw_start_preview(sheet);
}

LRESULT on_command(KvwsSheet& sheet, PwSheetBlock& block, int command)
{
    switch (command) {
    case pw_close_query:
        return close_check(sheet);
    case pw_print:
        print(sheet);
        return 0;
    // Along with the close query, these are the commands whose result matters: 1 refuses. The
    // other cases return 0 whatever their handler did.
    case sys_command_run:
    case sys_command_debug:
        return run_check(sheet);
    case pw_open:
        open(sheet, block);
        return 0;
    case pw_new:
        make_new(sheet, block);
        return 0;
    case pw_inherit:
        inherit(sheet);
        return 0;
    case pw_preview:
        toggle_preview(sheet, block);
        return 0;
    case pw_window_style:
        if (sheet.surface)
            pw_window_style_dialog(sheet);
        return 0;
    case pw_window_position:
        if (sheet.surface)
            pw_window_position_dialog(sheet);
        return 0;
    default:
        return 0;
    }
}

} // namespace

PwSheetBlock* pw_block(KvwsSheet& sheet)
{
    // The static_cast below has no check at run time, so a sheet that belongs to another procedure
    // must be turned away here.
    if (sheet.shell_procedure != PW_WNDPROC)
        return nullptr;
    // Made at first use, so PW_CREATE and PW_WNDPROC share one block whichever of them asks first.
    if (!sheet.shell_block)
        sheet.shell_block = std::make_shared<PwSheetBlock>();
    return static_cast<PwSheetBlock*>(sheet.shell_block.get());
}

HWND PW_CREATE(HWND, int, LPARAM, const void* request, SysPainterContext& context)
{
    const HWND window = KVWS_SHEETCREATE(&context, KvwsPainterKind::Window, PW_WNDPROC, sizeof(PwSheetBlock));
    KvwsSheet* sheet = window ? kvws_find_sheet(window) : nullptr;
    PwSheetBlock* block = sheet ? pw_block(*sheet) : nullptr;
    if (!block)
        return window;
    // Copied because the open command runs later, when the caller's request may be gone. A null
    // request leaves the block empty, and the open command then shows the dialog.
    if (const auto* object = static_cast<const PlObjectRequest*>(request))
        block->open_request = *object;
    PostMessage(sheet->sheet_window, WM_COMMAND, pw_open);
    return window;
}

LRESULT PW_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    PwSheetBlock* block = sheet ? pw_block(*sheet) : nullptr;
    if (!block)
        return sys_sheet_default;
    switch (message) {
    case WM_CREATE:
        block->sheet_cursor = LoadCursor({}, IDC_ARROW);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // The preview ends before the save prompt, so it stays closed even if the user then
        // cancels the close.
        if (block->preview_window)
            pw_end_preview(*sheet);
        return close_check(*sheet);
    case WM_DESTROY:
        // A window can be destroyed without a WM_CLOSE, so a preview still open is ended here too.
        if (block->preview_window)
            pw_end_preview(*sheet);
        return 0;
    case WM_COMMAND:
        return on_command(*sheet, *block, LOWORD(wParam));
    default:
        return sys_sheet_default;
    }
}

void pw_register_painter()
{
    // The button refers to this entry by its name string, so both have to change together.
    sys_register_painter_entry({"PW_CREATE", PW_CREATE});
    sys_register_painter_button({sys_painter_window, "PW_CREATE", 1, "Window", "Window!", "Create or modify windows"});
}

} // namespace kv
