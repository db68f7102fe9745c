// The structure painter's sheet: it opens a structure, runs the definition dialog on it, and comes
// back to the open dialog when that is cancelled.
#include "painters/structure/structure_painter.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "platform/kernel/module.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Runs the sheet window for two painter ids: a structure stored in a library and a structure
// declared within another object. PST_CREATE makes the window, and WM_CREATE fills the PstSheet
// that later messages look up by window handle. A library request that names a structure or asks
// for a new one goes straight to the definition dialog; otherwise a posted open command lets the
// user choose first. Either way the choice is left in the PstSheet, which loading and saving read
// afterwards.
constexpr int sheet_menu = 2000;
constexpr int command_open = 2001;

// Message boxes find their text here by id, through pst_module(), while pst_text() holds the same
// ids in a switch of its own. A change of wording has to be made in both.
const StringResource strings[] = {
    {4003, "Save changes to %s?"},
    {4007, "Decimal positions must be between 0 and 18."},
    {4008, "Invalid variable name."},
    {4011, "Replace existing %s?"},
    {4012, "Save of structure failed."},
    {4016, "Duplicate variable name."},
    {4018, "structures, building and maintaining"},
    {4019, "All structures requires at least one variable."},
    {4020,
        "%s declares %s more than once, and a structure keeps only the first. Rename or delete one of its "
        "rows before saving."},
};

// Painter id of the sheet being created, which WM_CREATE takes.
int creating_painter_id = pst_global_structure;

PstSheet* sheet_of(HWND window)
{
    return sys_sheet_data<PstSheet>(nullptr, window);
}

// A generated name of an object not yet saved: a letter m, u or w and a digit.
bool is_working_name(std::string_view name)
{
    // "w1" passes and is shown as untitled; "w12" and "w_main" do not, and are shown as they are.
    return name.size() == 2 && (name[0] == 'm' || name[0] == 'u' || name[0] == 'w') && name[1] >= '0' && name[1] <= '9';
}

// The result is cast to PlObjectType for the item dialogs, so these numbers have to agree with
// that enumeration. A class not listed gets 14, the value a PstSheet starts with.
int owner_kind_of(ObTypeWord system_class)
{
    switch (system_class) {
    case 16440:
        return 11;
    case 16442:
    case 16480:
        return 13;
    case 16451:
        return 10;
    case 16473:
        return 12;
    default:
        return 14;
    }
}

void open_command(PstSheet& sheet)
{
    // The previous choice is dropped before the dialog opens, so that a new structure starts
    // without a name. pst_load_definition takes an empty structure_name to mean that there is
    // nothing to read.
    pst_set_title(sheet, {});
    sheet.library.clear();
    sheet.structure_name.clear();
    SysPainterContext& context = *sheet.context;
    if (sheet.painter_id == pst_global_structure) {
        const PlObjectSelection chosen = PL_OPENOBJECTDLG(context, PlObjectType::structure, sheet.sheet_window);
        if (chosen.status == PlSelectionStatus::cancelled) {
            // Posted, not sent: the close is handled after this function has returned and no
            // longer uses the sheet.
            PostMessage(sheet.sheet_window, WM_CLOSE, 0, 0);
            return;
        }
        if (chosen.status == PlSelectionStatus::chosen) {
            sheet.library = chosen.library;
            sheet.structure_name = chosen.name;
            sheet.new_structure = false;
        } else if (chosen.status == PlSelectionStatus::new_object) {
            sheet.new_structure = true;
        } else {
            // A status that is neither a cancel nor a choice leaves the sheet open and untitled,
            // without running the definition dialog.
            return;
        }
    } else {
        sheet.owner_kind = owner_kind_of(OB_GET_SYSTEM_CLASS(*context.ob_context, sheet.class_id));
        const PlItemSelection chosen = PL_OPENOBJECTITEMDLG(
            context, static_cast<PlObjectType>(sheet.owner_kind), sheet.sheet_window, sheet.class_id);
        if (chosen.status == PlItemStatus::cancelled) {
            PostMessage(sheet.sheet_window, WM_CLOSE, 0, 0);
            return;
        }
        if (chosen.status == PlItemStatus::chosen) {
            sheet.structure_name = chosen.name;
            sheet.structure_class = chosen.class_id;
            sheet.new_structure = false;
        } else if (chosen.status == PlItemStatus::new_item) {
            sheet.new_structure = true;
            // A class left from an earlier choice must not stay with a new structure; the save
            // declares a class of its own.
            sheet.structure_class = {};
        } else {
            return;
        }
    }
    pst_run_definition_dialog(sheet);
}

} // namespace

void pst_set_title(PstSheet& sheet, std::string_view name)
{
    std::string title = sys_format_text(pst_text(4000), {name.empty() ? pst_text(4002) : name});
    if (sheet.painter_id == pst_object_structure && !sheet.class_id.is_none()) {
        const std::string owner = OB_CLASS_NAME(*sheet.context->ob_context, sheet.class_id);
        // The owner's part is appended after formatting. With name "s_addr" and owner "w_main" the
        // title is "Structure - s_addr for w_main"; with no name and owner "w1" it is "Structure -
        // (Untitled) for (Untitled)".
        title += sys_format_text(pst_text(4001), {is_working_name(owner) ? pst_text(4002) : std::string_view(owner)});
    }
    SetWindowText(sheet.sheet_window, title);
}

HINSTANCE pst_module()
{
    // The static initializer registers the strings and the menu once, on the first call; later
    // calls return the same handle.
    static const HINSTANCE made = [] {
        const HINSTANCE handle = register_module("kvstr030", strings);
        add_resource(handle, sheet_menu,
            std::vector<MenuTemplate>{
                {"&File", 0, 0,
                    {{"&Open...", command_open}, {"&Close\tCtrl+F4", sys_command_close}, {},
                        {"&Run\tCtrl+R", sys_command_run}, {"&Debug\tCtrl+D", sys_command_debug},
                        {"&Vigor Panel\tCtrl+P", sys_command_vigor_panel}, {}, {"Prin&t...", 102, MF_GRAYED},
                        {"Pr&inter Setup...", sys_command_printer_setup}, {}, {"E&xit Korvane", sys_command_exit}}},
                {"&Objects", 0, 0, {{}}},
            });
        return handle;
    }();
    return made;
}

void pst_run_definition_dialog(PstSheet& sheet);

HWND PST_CREATE(HWND, int painter_id, LPARAM, const void* request, SysPainterContext& context)
{
    // Set before the window is made, because WM_CREATE copies it into the sheet while the create
    // call is still running. An id other than pst_object_structure counts as global.
    creating_painter_id = painter_id == pst_object_structure ? pst_object_structure : pst_global_structure;
    const HWND window =
        SYS_CREATE_SHEET_ARGS(context, {}, sheet_menu, 0, 12, sys_sheet_data<PstSheet>(), PST_MAIN, pst_module());
    PstSheet* sheet = window ? sheet_of(window) : nullptr;
    if (!sheet)
        return {};
    if (sheet->painter_id == pst_global_structure && request) {
        const auto* object = static_cast<const PlObjectRequest*>(request);
        if (object->mode == PlOpenMode::Open && !object->name.empty()) {
            sheet->library = object->library;
            sheet->structure_name = object->name;
            pst_run_definition_dialog(*sheet);
            // The definition dialog has run by now and the sheet may have been closed meanwhile,
            // so the handle is tested again and an empty one returned if the window is gone. The
            // sheet pointer is not used after the dialog for the same reason.
            return IsWindow(window) ? window : HWND{};
        }
        if (object->mode == PlOpenMode::New) {
            sheet->new_structure = true;
            pst_run_definition_dialog(*sheet);
            return IsWindow(window) ? window : HWND{};
        }
    }
    if (sheet->painter_id == pst_object_structure && request) {
        // The class id is copied, so the request need not outlive this call. Its group becomes the
        // one in which structures are looked up and declared.
        sheet->class_id = *static_cast<const ObClassId*>(request);
        sheet->group = sheet->class_id.group;
    }
    // Posted so that the caller gets its window handle back before the open dialog starts.
    PostMessage(window, WM_COMMAND, command_open, 0);
    return window;
}

LRESULT PST_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* context = from_lparam<SysPainterContext>(lParam);
        PstSheet* sheet = sys_sheet_data<PstSheet>(context, window);
        // Returning -1 from WM_CREATE makes the window creation fail.
        if (!sheet)
            return -1;
        sheet->context = context;
        sheet->painter_id = creating_painter_id;
        sheet->sheet_window = window;
        pst_set_title(*sheet, {});
        return 0;
    }
    PstSheet* sheet = sheet_of(window);
    // Messages that arrive before WM_CREATE has set the context are answered with 0, since the
    // cases below dereference it.
    if (!sheet || !sheet->context)
        return 0;
    switch (message) {
    case WM_DESTROY:
        sheet->variables.clear();
        // For a structure within an object, the group is the owning object's, and this sheet does
        // not clear it.
        if (sheet->painter_id == pst_global_structure)
            OB_CLEAR_UNLOCKED_GROUPS(*sheet->context->ob_context);
        if (sheet->caller_sheet)
            SendMessage(sheet->caller_sheet, sysm_link_ended, window.value);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // The exchange empties caller_sheet, so a WM_DESTROY that follows does not tell the caller
        // a second time. A window destroyed without WM_CLOSE still reports from there.
        if (const HWND caller = std::exchange(sheet->caller_sheet, {}))
            SendMessage(caller, sysm_link_ended, window.value);
        return 0;
    case WM_COMMAND:
        if (wParam == command_open)
            open_command(*sheet);
        return 0;
    case sysm_find_sheet:
        // Answers with its own window handle when the painter id in wParam matches, else 0.
        return static_cast<int>(wParam) == sheet->painter_id ? sheet->sheet_window.value : 0;
    case sysm_link:
        sheet->caller_sheet = HWND{static_cast<std::uint16_t>(wParam)};
        SYS_LINK_CALLER_SHEET(*sheet->context, sheet->sheet_window, sheet->caller_sheet);
        return 0;
    default:
        return 0;
    }
}

void pst_register_painter()
{
    // The button below refers to this entry by its name, so the two strings have to stay equal. It
    // starts the global painter only; the entry itself also accepts pst_object_structure.
    sys_register_painter_entry({"PST_CREATE", PST_CREATE});
    sys_register_painter_button({sys_painter_structure, "PST_CREATE", pst_global_structure, "Struct", "Structure!",
        "Create or modify structures"});
}

} // namespace kv
