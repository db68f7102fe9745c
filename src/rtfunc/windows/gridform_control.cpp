// The runtime's side of a Gridform control: making its window and passing it the keyboard's requests.

#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "objmgr/library_list.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/control_keyboard.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::int32_t key_taken = 1;

// By sys::SaveAsType, one less than the engine's code.
constexpr int last_save_format = static_cast<int>(sys::SaveAsType::Clipboard);

constexpr unsigned messages_with_address[] = {GFM_PRINT, GFM_SAVE_ROWS_AS, GFM_RETRIEVE, GFM_SET_SORT, GFM_SET_FILTER,
    GFM_GET_COLUMN, GFM_IMPORT, GFM_GET_SQL_SELECT, GFM_SQL_RESERVED, GFM_SET_SQL_SELECT, GFM_RESET_TRANS,
    GFM_GET_GRAPH, GFM_GET_CHILD, GFM_MATCH_NAME};

HWND create_with_definition(const FnControlRecord& record, HWND parent, GfHandle definition)
{
    if (definition && definition->owner_context && !definition->message_title) {
        const GfText title = FN_FIELDGETAPPSTRING(*definition->owner_context, sys::application::GridformMessageTitle);
        if (title && !title->empty())
            definition->message_title = title;
    }
    const RECT place = RECT::at({record.x, record.y}, {record.width, record.height});
    return GFCREATEWINDOW(record.text, record.style, place, parent, 0, std::move(definition));
}

} // namespace

HWND fn_create_gridform_window(RtContext& run, const FnControlRecord& record, HWND parent)
{
    gf_register_classes();
    const std::string& name = record.data<FnGridformData>().data_object;
    const std::vector<std::string> libraries = OB_GET_LIBLIST(run.ob_context);
    if (GfHandle definition = name.empty() ? nullptr : GFLOADLIBRARY(libraries, name, &run.ob_context)) {
        if (const HWND window = create_with_definition(record, parent, std::move(definition)))
            return window;
    }
    // Made with its title, an empty window would take that for the name of a definition.
    const HWND empty =
        CreateWindow(gf_class_name, "", record.style, record.x, record.y, record.width, record.height, parent);
    SetWindowText(empty, record.text);
    return empty;
}

bool fn_gridform_replace_window(const FnEntryRef& control, std::shared_ptr<GfInstance> definition)
{
    FnControlRecord replacement;
    if (!FN_FIELDGETGF(control->run.ob_context, control->record->instance, replacement))
        return false;
    replacement.window = create_with_definition(replacement, GetParent(control->window()), std::move(definition));
    if (!replacement.window)
        return false;
    // A script run while the window was made may have closed the control meanwhile.
    if (!control->is_open()) {
        DestroyWindow(replacement.window);
        return false;
    }
    FN_CTLRESCREATE(control->run, replacement);
    fn_replace_control_window(control, std::move(replacement));
    return true;
}

void fn_gridform_close_dropdown(HWND gridform)
{
    SendMessage(gridform, GFM_CLOSE_DROPDOWN);
}

void fn_gridform_enter_by_tab(HWND gridform)
{
    SendMessage(gridform, GFM_SCROLL_HOME);
}

HWND fn_gridform_editor(HWND gridform)
{
    return HWND{LOWORD(SendMessage(gridform, GFM_GET_EDIT_WINDOW))};
}

bool fn_gridform_take_accelerator(HWND gridform, char character)
{
    return SendMessage(gridform, GFM_ACCELERATOR, static_cast<unsigned char>(character)) != 0;
}

void fn_gridform_release_session(DbiSession& session)
{
    // A drop-down's Gridform can be lent the session too, and is a pop-up or a child of anything.
    for (const HWND window : descendant_windows({})) {
        if (gf_instance_of(window))
            SendMessage(window, GFM_RESET_TRANS, 0, to_lparam(&session));
    }
}

bool fn_is_gridform_escape(unsigned message)
{
    return message == GFM_RESTORE_EDIT_TEXT;
}

bool fn_gridform_message_takes_number(unsigned message)
{
    return std::ranges::count(messages_with_address, message) == 0;
}

void fn_gridform_notified(const FnEntry& control, int code)
{
    const HWND window = control.window();
    if (code == GFN_SYSKEY && fn_handle_control_char(control, static_cast<char>(SendMessage(window, GFM_GET_SYSKEY))))
        GFSETRC(window, key_taken);
    if (const FnEntryRef parent = fn_get_ctldata(control.parent);
        code == GFN_PROCESSENTER && parent && IsWindow(parent->info.default_button))
        GFSETRC(window, key_taken);
}

int fn_save_format_code(int save_as_type, int otherwise)
{
    return save_as_type >= 0 && save_as_type <= last_save_format ? save_as_type + 1 : otherwise;
}

bool fn_gridform_save_rows(HWND gridform, int format_code, const char* file_name, bool headings)
{
    return gf_instance_of(gridform)
        && static_cast<std::int16_t>(SendMessage(
               gridform, GFM_SAVE_ROWS_AS, LOWORD(headings ? -format_code : format_code), to_lparam(file_name)))
        >= 0;
}

int FNX_GRIDFORMSAVEAS(HWND window, int format, const char* file_name, bool headings)
{
    const FnEntryRef control = fn_get_ctldata(window);
    const bool saved = control && control->system_class() == class_gridform
        && fn_gridform_save_rows(window, fn_save_format_code(format), file_name, headings);
    return saved ? 1 : -1;
}

} // namespace kv
