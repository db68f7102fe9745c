// The Declare Variables and Declare External Functions dialogs. A declaration is stored only once
// it compiles; global declarations also recompile and save the application, whose class the
// environment then takes anew.
#include "painters/script/dialogs/declarations.h"

#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "frame/held_objects.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/kit/kit.h"
#include "painters/script/dialogs/icon_buttons.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/sheet.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

enum : int { id_text = 100, id_cursor = 1000, id_procedure = 1020, id_variables_help = 3, id_externals_help = 104 };
// The Declare commands of global, shared and instance variables follow each other.
constexpr int ps_cmd_declare_first = 4550;
// The SQL painter's modes for the statements that the two picture buttons ask for.
constexpr int ps_sql_declare_cursor = 1000;
constexpr int ps_sql_declare_procedure = 1020;

// Both pointers are borrowed. The request outlives the dialog and carries state both ways: scope
// and class in, the new class or the text to restore out.
struct VariablesDialog {
    SysPainterContext* context = nullptr;
    PsDeclareRequest* request = nullptr;
};

// `class_id` points at the caller's variable, so that OK can write back the identifier that the
// application's class has after a save.
struct ExternalsDialog {
    SysPainterContext* context = nullptr;
    ObClassId* class_id = nullptr;
};

// Answers whether the user may go on: the application's entry is not checked out to another user,
// or they chose to look at it anyway, in which case `view_only` is set.
bool pass_checked_out_guard(SysPainterContext& context, HWND owner, std::string_view caption, bool& view_only)
{
    // Cleared first, so that every way out leaves it defined. Without a current application there
    // is no entry to check and the user may go on.
    view_only = false;
    if (!context.application)
        return true;
    std::string user;
    const std::string entry = context.application->name;
    if (!PL_ISENTRYCHECKEDOUT(context, owner, context.application->library, entry, user, PlObjectType::application))
        return true;
    const int answer = SYS_MESSAGE_BOX(
        &context, owner, caption, MB_YESNO | MB_ICONQUESTION, ps_module(), ps_text_checked_out, {entry, user});
    // Yes makes both the flag and the answer true; No makes both false, and the calling dialog
    // then ends as cancelled.
    view_only = answer == IDYES;
    return view_only;
}

// After the application's declarations changed: compile and save its group, and take its new class. The
// compile numbers the group's classes and scripts anew, so the open sheets are told, even when the
// application's own class keeps its identifier.
bool save_application(SysPainterContext& context, ObGroupIndex group)
{
    // The order matters: the group must compile before it is saved, and the new class is looked up
    // after the save. A false answer at either step leaves the application's class identifier as
    // it was.
    ObContext& objects = *context.ob_context;
    if (!CM_GROUP_COMPILE(*context.compiler, group))
        return false;
    // Without a current application a clean compile counts as success; nothing is written to a
    // library and no sheet is told.
    if (!context.application)
        return true;
    if (!OB_GROUP_SAVE(objects, group, context.application->library))
        return false;
    // The application painter that holds the application takes this as its own save, not another's.
    sys_note_object_saved(context, context.application->library, context.application->name + ".sra");
    // Read before the assignment below, because the sheets are told the old and the new identifier
    // as a pair.
    const ObClassId before = context.application->class_id;
    const ObClassId found =
        OB_GLOBAL_REFERENCE_IN_LIB(objects, context.application->name, context.application->library, class_application);
    // A lookup that finds nothing keeps the old identifier rather than storing none in the current
    // application.
    if (!found.is_none())
        context.application->class_id = found;
    const std::pair<ObClassId, ObClassId> moved[] = {{before, context.application->class_id}};
    sys_tell_classes_moved(context, moved);
    return true;
}

void show_failure(SysPainterContext& context, HWND dialog)
{
    // The errors are shown before the list that holds them is freed. The focus then returns to the
    // text, since the dialog stays open for another try.
    SYS_SHOW_COMPILE_ERRORS(context, dialog);
    CM_FREE_ERROR_LIST(*context.compiler);
    SetFocus(GetDlgItem(dialog, id_text));
}

// A declaration stored with the application stores the application at once, so it asks first, as the
// save of the sheet that holds the application would, before what another program stored is replaced.
bool may_store_application(SysPainterContext& context, HWND dialog)
{
    // Kept alive while the box waits, whatever replaces the current application meanwhile.
    const std::shared_ptr<PaCurrentApplication> application = context.application;
    // With no current application save_application writes nothing to a library, so there is
    // nothing to ask.
    if (!application)
        return true;
    const HWND holder = sys_sheet_holding(context, application->library, application->name + ".sra");
    // With no sheet holding the application the answer is true without a question; otherwise
    // pl_may_replace_held decides.
    return !holder
        || pl_may_replace_held(
            context, PlObjectType::application, dialog, holder, application->name, application->library);
}

// `stored` closes the dialog, `failed` shows the compile errors, and `declined` leaves the dialog
// open with the user's text and shows nothing.
enum class Stored { stored, failed, declined };

// Compiles the text as a block of its scope first and moves that same block into the object
// manager afterwards, so text that does not compile never replaces the stored source.
Stored store_variables(SysPainterContext& context, HWND dialog, PsDeclareRequest& request, std::string_view text)
{
    const WaitCursor hourglass;
    ObContext& objects = *context.ob_context;
    const ObClassId id = request.class_id;
    std::string block = ps_variable_block(request.scope, text);
    // Drops the errors of an earlier attempt, so that the list shown on failure belongs to this
    // compile.
    CM_FREE_ERROR_LIST(*context.compiler);
    if (!CM_COMPILE_SCRIPT(*context.compiler, id.type, id.group, block))
        return Stored::failed;
    switch (request.scope) {
    case PsScope::global:
        // Asked after the compile, so that the user is not questioned about text that could not be
        // stored anyway, and before the store, so that declining leaves the old source in place.
        if (!may_store_application(context, dialog))
            return Stored::declined;
        OB_STORE_GLOBAL_SRC(objects, id.group, std::move(block));
        if (!save_application(context, id.group))
            return Stored::failed;
        // Saving may have given the application's class a new identifier; ps_declare_variables
        // hands it on to the sheet from the request.
        if (context.application && !context.application->class_id.is_none())
            request.class_id = context.application->class_id;
        return Stored::stored;
    case PsScope::shared:
        OB_STORE_SHARED_SRC(objects, id.group, std::move(block));
        return Stored::stored;
    case PsScope::instance:
        OB_STORE_INSTVAR_SOURCE(objects, id, std::move(block));
        return Stored::stored;
    }
    return Stored::failed;
}

// Global and shared declarations belong to the whole group and are read by group; instance
// variables belong to one class and need the full class identifier.
std::string stored_variables(ObContext& objects, const PsDeclareRequest& request)
{
    switch (request.scope) {
    case PsScope::global:
        return OB_GET_GLOBAL_SRC(objects, request.class_id.group);
    case PsScope::shared:
        return OB_GET_SHARED_SRC(objects, request.class_id.group);
    default:
        return OB_GET_INSTVAR_SOURCE(objects, request.class_id);
    }
}

void init_variables(HWND dialog, VariablesDialog& data)
{
    PsDeclareRequest& request = *data.request;
    // Adds the scope's value to the first title's identifier, so the title strings must keep
    // consecutive numbers in the order of PsScope.
    const int title = ps_text_declare_global_variables + static_cast<int>(request.scope);
    SetWindowText(dialog, LoadString(ps_module(), title));
    if (request.scope == PsScope::global) {
        bool view_only = false;
        // The question takes its caption from the dialog's own title, which is why the title is
        // set first.
        if (!pass_checked_out_guard(*data.context, dialog, GetWindowText(dialog), view_only)) {
            EndDialog(dialog, ps_declare_cancelled);
            return;
        }
        // When the user chose to look anyway, OK and both picture buttons are disabled, so nothing
        // can be stored or built from here, while Cancel and Help still work.
        for (const int id : {IDOK, int{id_cursor}, int{id_procedure}})
            EnableWindow(GetDlgItem(dialog, id), !view_only);
    }
    const HWND edit = GetDlgItem(dialog, id_text);
    // Set when the dialog was left for the SQL painter. The flag is cleared at once, so that a
    // later opening reads the stored source again instead of this saved text.
    if (request.returning) {
        request.returning = false;
        // Text, selection and paste must be restored in this order, because the pasted text
        // replaces the selection: 10 to 10 inserts it at 10, 10 to 14 overwrites four characters.
        // The exchanges empty the request, so nothing is pasted twice.
        SetWindowText(edit, std::exchange(request.saved_text, {}));
        edit_select(edit, request.selection.start, request.selection.end);
        if (request.pasted_text)
            edit_replace_selection(edit, *std::exchange(request.pasted_text, std::nullopt));
    } else {
        SetWindowText(edit, ps_declaration_body(stored_variables(*data.context->ob_context, request)));
    }
    SetFocus(edit);
    SYS_INIT_DIALOG(data.context, dialog);
}

// The dialog shows the block that it compiles without its head line, and the compile error list
// numbers the lines as the dialog shows them.
constexpr int head_lines = 1;

LRESULT answer_line_shown(HWND dialog, WPARAM compiled)
{
    const int lines = static_cast<int>(SendDlgItemMessage(dialog, id_text, EM_GETLINECOUNT));
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires. A dialog procedure
    // hands a value back to the sender through DWL_MSGRESULT; the 1 returned below says that the
    // message was handled.
    SetWindowLong(dialog, DWL_MSGRESULT, std::clamp(static_cast<int>(compiled) - head_lines, 1, std::max(1, lines)));
    return 1;
}

LRESULT go_to_shown_line(HWND dialog, WPARAM line)
{
    if (line == 0)
        return 0;
    ps_goto_line(GetDlgItem(dialog, id_text), static_cast<int>(line), 0);
    return 1;
}

LRESULT variables_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case sysm_shown_line:
        return answer_line_shown(dialog, wParam);
    case sysm_goto_line:
        return go_to_shown_line(dialog, wParam);
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        init_variables(dialog, *from_lparam<VariablesDialog>(lParam));
        // Answering 0 keeps the focus that init_variables gave to the edit.
        return 0;
    case WM_DRAWITEM:
        ps_draw_icon_button(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_COMMAND: {
        VariablesDialog& data = *from_lparam<VariablesDialog>(KVC_PROPGET(dialog));
        const int id = static_cast<int>(wParam);
        const HWND edit = GetDlgItem(dialog, id_text);
        if (id == IDOK) {
            const Stored stored = store_variables(*data.context, dialog, *data.request, GetWindowText(edit));
            // `declined` matches neither branch, so the dialog just stays open with the text as
            // typed.
            if (stored == Stored::stored)
                EndDialog(dialog, ps_declare_stored);
            else if (stored == Stored::failed)
                show_failure(*data.context, dialog);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, ps_declare_cancelled);
        } else if (id == id_variables_help) {
            KV_HelpForDialog(data.context, ps_module(), ps_text_help_variables);
        } else if ((id == id_cursor || id == id_procedure) && HIWORD(lParam) == BN_DOUBLECLICKED) {
            // Reached on a double click, not a single one. All that is needed to rebuild the
            // dialog is saved before EndDialog, since the edit is gone afterwards. The old pasted
            // text is dropped, so that returning without a new declaration inserts nothing.
            data.request->returning = true;
            data.request->selection = edit_selection(edit);
            data.request->saved_text = GetWindowText(edit);
            data.request->pasted_text.reset();
            // The two codes tell ps_declare_variables which statement the SQL painter is to build.
            EndDialog(dialog, id == id_cursor ? ps_declare_paste_cursor : ps_declare_paste_procedure);
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

// Serves both global and local external functions. Whether the class is an application decides the
// title, the check for an entry checked out elsewhere, and whether OK also saves the application.
LRESULT externals_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case sysm_shown_line:
        return answer_line_shown(dialog, wParam);
    case sysm_goto_line:
        return go_to_shown_line(dialog, wParam);
    case WM_INITDIALOG: {
        KVC_PROPSET(dialog, lParam);
        ExternalsDialog& data = *from_lparam<ExternalsDialog>(lParam);
        ObContext& objects = *data.context->ob_context;
        const bool application = OB_GET_SYSTEM_CLASS(objects, *data.class_id) == class_application;
        SetWindowText(dialog,
            LoadString(ps_module(), application ? ps_text_declare_global_externals : ps_text_declare_local_externals));
        if (application) {
            bool view_only = false;
            if (!pass_checked_out_guard(*data.context, dialog, GetWindowText(dialog), view_only)) {
                // Ends before the source is read into the edit, so a refused user does not get to
                // see the declarations.
                EndDialog(dialog, ps_declare_cancelled);
                return 0;
            }
            EnableWindow(GetDlgItem(dialog, IDOK), !view_only);
        }
        const HWND edit = GetDlgItem(dialog, id_text);
        SetWindowText(edit, ps_declaration_body(OB_GET_PROTOTYPE_SOURCE(objects, *data.class_id)));
        SetFocus(edit);
        SYS_INIT_DIALOG(data.context, dialog);
        return 0;
    }
    case WM_COMMAND: {
        ExternalsDialog& data = *from_lparam<ExternalsDialog>(KVC_PROPGET(dialog));
        SysPainterContext& context = *data.context;
        if (wParam == IDOK) {
            const WaitCursor hourglass;
            ObContext& objects = *context.ob_context;
            const ObClassId id = *data.class_id;
            std::string block = ps_prototype_block(GetDlgItemText(dialog, id_text));
            CM_FREE_ERROR_LIST(*context.compiler);
            // Holds the compile's outcome at first and, for an application, later the save's, so
            // that one test at the end covers both kinds of failure.
            bool stored = CM_COMPILE_SCRIPT(*context.compiler, id.type, id.group, block);
            const bool of_application = OB_GET_SYSTEM_CLASS(objects, id) == class_application;
            // Declined: answers the command without storing and leaves the dialog open. The
            // question comes after a successful compile, as in store_variables.
            if (stored && of_application && !may_store_application(context, dialog))
                return 1;
            if (stored) {
                OB_STORE_PROTOTYPE_SOURCE(objects, id, std::move(block));
                // For any other class the block is just handed to the object manager here;
                // ps_declare_external_functions then notes the change on the sheet.
                if (of_application) {
                    stored = save_application(context, id.group);
                    // Writes the identifier through to the caller's variable, because the save may
                    // have given the application's class a new one.
                    if (stored && context.application && !context.application->class_id.is_none())
                        *data.class_id = context.application->class_id;
                }
            }
            if (stored)
                EndDialog(dialog, ps_declare_stored);
            else
                show_failure(context, dialog);
        } else if (wParam == IDCANCEL) {
            EndDialog(dialog, ps_declare_cancelled);
        } else if (wParam == id_externals_help) {
            KV_HelpForDialog(&context, ps_module(), ps_text_help_externals);
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

// Enter is the dialog's, which makes it OK; Ctrl+Enter opens a new line, as the variables dialog says.
constexpr uint32_t source_edit_style = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;

DialogTemplate variables_template()
{
    using namespace dlg;
    const DialogItem icons =
        group("Declare", column({ps_icon_button(id_cursor, 72, 48), ps_icon_button(id_procedure, 72, 48)}));
    return {"Declare Variables",
        with_buttons(
            column({paragraph("Use Ctrl+Enter to open a new line.\r\nUse Ctrl+Tab to add a tab character.", 50),
                row({text_area(id_text).with(source_edit_style).width(60).lines(14).grow(), icons})}),
            {ok(), cancel(), button(id_variables_help, "&Help")})};
}

DialogTemplate externals_template()
{
    using namespace dlg;
    return {"Declare External Functions",
        with_buttons(text_area(id_text).with(source_edit_style).width(70).lines(14),
            {ok(), cancel(), button(id_externals_help, "&Help")})};
}

// The button texts of the owner-drawn icons are set after the dialog is made.
LRESULT variables_dialog_with_labels(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The labels go in before the message is passed on, so they are there when init_variables
    // enables or disables the buttons. Every message, this one included, ends up in
    // variables_dialog.
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, id_cursor, " &Cursor ");
        SetDlgItemText(dialog, id_procedure, " &Procedure ");
        for (const int id : {id_cursor, id_procedure})
            ps_icon_button_keys(GetDlgItem(dialog, id));
    }
    return variables_dialog(dialog, message, wParam, lParam);
}

// Looks up the class that bears the group's name. For a group named w_main this is w_main itself,
// even when the sheet currently shows a control inside it. The result may be none, which both
// callers test.
ObClassId main_class(PsSheet& sheet)
{
    ObContext& objects = *sheet.context->ob_context;
    return OB_CLASS_REFERENCE(objects, sheet.object_class.group, OB_GET_GROUP_NAME(objects, sheet.object_class.group));
}

} // namespace

// Runs the dialog modally over `request`, which must outlive the call and may come back with a new
// class identifier or with text saved for reopening.
int PS_DECLVARIABLEDLG(SysPainterContext* context, HWND owner, PsDeclareRequest& request)
{
    if (!context || request.class_id.is_none())
        return ps_declare_failed;
    VariablesDialog data{context, &request};
    const int result = KVC_DIALOGBOXPARAM(variables_template(), owner, variables_dialog_with_labels, to_lparam(&data));
    // The dialog ends with positive codes of its own, so zero or less means that it did not run
    // properly and is reported as a failure.
    return result > 0 ? result : ps_declare_failed;
}

// `class_id` is both input and output: after a stored application declaration it holds the class's
// identifier as it is after the save.
int PS_DECLEXTFUNCDLG(SysPainterContext* context, HWND owner, ObClassId& class_id)
{
    if (!context || class_id.is_none())
        return ps_declare_failed;
    ExternalsDialog data{context, &class_id};
    const int result = KVC_DIALOGBOXPARAM(externals_template(), owner, externals_dialog, to_lparam(&data));
    return result > 0 ? result : ps_declare_failed;
}

// Works on the request kept in the sheet, not on a local one, because the saved text has to
// survive between leaving for the SQL painter and the repeated command.
void ps_declare_variables(PsSheet& sheet, PsScope scope)
{
    PsDeclareRequest& request = sheet.declare_request;
    request.scope = scope;
    switch (scope) {
    case PsScope::global:
        request.class_id = sheet.context->application ? sheet.context->application->class_id : ObClassId{};
        break;
    case PsScope::shared:
        request.class_id = sheet.object_class;
        break;
    case PsScope::instance:
        request.class_id = main_class(sheet);
        break;
    }
    // None here means no current application for the global scope, or no class named like the
    // group for the instance scope.
    if (request.class_id.is_none()) {
        MessageBeep();
        return;
    }
    // Copied before the dialog runs. The sheet may be closed meanwhile, so afterwards it is looked
    // up by its window before `sheet` is touched again.
    const HWND window = sheet.sheet;
    const int result = PS_DECLVARIABLEDLG(sheet.context, window, request);
    if (!ps_sheet(window))
        return;
    if (result == ps_declare_stored) {
        // A sheet on the application's scripts shows the application's own class, so it must
        // follow the identifier that the save may have changed.
        if (scope == PsScope::global && sheet.kind == PsPainterKind::application_scripts)
            sheet.object_class = request.class_id;
        ps_refill_paste_lists(sheet);
        ps_object_changed_from_sheet(sheet);
    } else if (result == ps_declare_paste_cursor || result == ps_declare_paste_procedure) {
        // The SQL painter builds the declaration; when it ends the dialog opens again with the text
        // as the user left it. Should it not open, the dialog comes back at once.
        request.repeat_command = ps_cmd_declare_first + static_cast<int>(scope);
        const int mode = result == ps_declare_paste_cursor ? ps_sql_declare_cursor : ps_sql_declare_procedure;
        const HWND child =
            SYS_OPEN_PAINTER(*sheet.context, "PDV_CREATE", window, mode, request.class_id.group, nullptr);
        // Looked up once more, since opening a painter may run messages that close this sheet.
        PsSheet* still = ps_sheet(window);
        if (!still)
            return;
        still->child_painter = child;
        // The painter that opened is given this sheet's window. If none opened, the command is
        // posted rather than sent, so that this call returns before the dialog opens again;
        // `returning` is still set, and the user's text comes back.
        if (child)
            SendMessage(child, sysm_link, window.value);
        else
            PostMessage(window, WM_COMMAND, request.repeat_command);
        // Leaves without moving the focus to the editor, because the SQL painter or the repeated
        // dialog takes over.
        return;
    }
    SetFocus(sheet.editor);
}

// `id` is a local copy that the dialog may update by reference, so the sheet takes the new
// identifier explicitly below.
void ps_declare_external_functions(PsSheet& sheet, bool global)
{
    ObClassId id =
        global ? (sheet.context->application ? sheet.context->application->class_id : ObClassId{}) : main_class(sheet);
    if (id.is_none()) {
        MessageBeep();
        return;
    }
    const HWND window = sheet.sheet;
    const int result = PS_DECLEXTFUNCDLG(sheet.context, window, id);
    if (!ps_sheet(window))
        return;
    if (result == ps_declare_stored) {
        if (global && sheet.kind == PsPainterKind::application_scripts)
            sheet.object_class = id;
        // A local declaration changes the sheet's own object, and so does a global one made from
        // the application's scripts. A global one made from another sheet changes the application
        // instead, so that sheet's object is not noted as changed.
        if (!global || sheet.kind == PsPainterKind::application_scripts)
            ps_object_changed_from_sheet(sheet);
    }
    SetFocus(sheet.editor);
}

} // namespace kv
