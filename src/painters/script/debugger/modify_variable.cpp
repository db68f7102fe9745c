// Modify Variable: a new value for a variable, a field or an array element of the stopped
// application, typed as text and converted by the variable's type before it is assigned.
#include "painters/script/debugger/debugger.h"

#include "decimal/decimal.h"
#include "interp/debugger.h"
#include "objmgr/objects.h"
#include "painters/kit/kit.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "rtfunc/windows/field_update.h"
#include "shared/date_time.h"
#include "shared/number_text.h"

#include <charconv>

namespace kv {
namespace {

enum : int { id_name = 100, id_value = 101, id_null = 102, id_new_value = 103 };

// A class gathers the types that share a conversion and a text limit. The value none stands for a
// type with no text form here, and run_dialog turns it away before a dialog opens.
enum class EditClass { none, number, date_time, real, boolean, string, character };

// Several types fall into one class, so convert is given the type as well: a date and a time are
// both date_time but parse differently.
EditClass edit_class_of(ObTypeWord type)
{
    switch (type) {
    case type_int:
    case type_long:
    case type_decimal:
    case type_uint:
    case type_ulong:
        return EditClass::number;
    case type_date:
    case type_time:
    case type_datetime:
        return EditClass::date_time;
    case type_real:
    case type_double:
        return EditClass::real;
    case type_boolean:
        return EditClass::boolean;
    case type_string:
        return EditClass::string;
    case type_char:
        return EditClass::character;
    default:
        return EditClass::none;
    }
}

// The longest text the new value field takes, in characters. The longest boolean word is "false",
// hence 5, and a character needs 1. For an edit control 0 is no limit of zero but its own maximum,
// which suits a string.
int limit_of(EditClass edit_class)
{
    switch (edit_class) {
    case EditClass::boolean:
        return 5;
    case EditClass::character:
        return 1;
    case EditClass::string:
        return 0;
    default:
        return 64;
    }
}

// The typed text as a value of the variable's type; nothing when it does not convert.
std::optional<OtValue> convert(EditClass edit_class, ObTypeWord type, const std::string& text)
{
    switch (edit_class) {
    case EditClass::number: {
        // All five number types go through Decimal, so an int variable is also handed a decimal
        // value to assign.
        const std::optional<Decimal> number = DEC_FROM_STRING(trim(text));
        return number ? std::optional(OtValue::of_decimal(*number)) : std::nullopt;
    }
    case EditClass::date_time: {
        // The last case needs no test of its own, because edit_class_of lets just date, time and
        // datetime into this class.
        const DateTimeKind kind = type == type_date ? DateTimeKind::date
            : type == type_time                     ? DateTimeKind::time
                                                    : DateTimeKind::datetime;
        ShrDateTime moment{};
        if (SHR_DATETIME_PARSE(moment, trim(text), kind) != DateTimeError::none)
            return std::nullopt;
        return type == type_date ? OtValue::of_date(moment)
            : type == type_time  ? OtValue::of_time(moment)
                                 : OtValue::of_datetime(moment);
    }
    case EditClass::real: {
        const std::string normal = SHR_NUM_TEXT_NORMALIZE(text);
        double number = 0;
        std::from_chars(normal.data(), normal.data() + normal.size(), number);
        return OtValue::of_double(number);
    }
    case EditClass::boolean:
        // Words match in either case, so "TRUE" and "1" both give true. Text outside the two pairs
        // gives nothing, which on_ok answers with a beep.
        if (text == "1" || equals_ignoring_case(text, "true"))
            return OtValue::of_boolean(true);
        if (text == "0" || equals_ignoring_case(text, "false"))
            return OtValue::of_boolean(false);
        return std::nullopt;
    case EditClass::string:
        return OtValue::of_string(text);
    case EditClass::character:
        // The test for empty text comes first because there would be no character to take.
        return text.empty() ? std::nullopt : std::optional(OtValue::of_char(text[0]));
    default:
        return std::nullopt;
    }
}

// The item and the items above it, in the list they were read into.
struct ModifyVariable {
    PsDebugSession* session = nullptr;
    // Borrowed from the function that opened the dialog, so that vector must stay alive and
    // unchanged until run_dialog returns.
    const std::vector<PsVarItem>* items = nullptr;
    int index = 0;
    EditClass edit_class = EditClass::none;
    bool named_with_parent = true; // an element is shown under its array's name

    const PsVarItem& item() const { return (*items)[index]; }
    // A parent is a position in the same list, negative for an item at the top. A list with its
    // items moved or left out would break these links.
    const PsVarItem* above(const PsVarItem& of) const { return of.parent >= 0 ? &(*items)[of.parent] : nullptr; }
};

// Works between WM_INITDIALOG, which stores the pointer on the window, and WM_NCDESTROY, which
// releases it.
ModifyVariable& data_of(HWND dialog)
{
    return *from_lparam<ModifyVariable>(KVC_PROPGET(dialog));
}

void enable_ok(HWND dialog, const ModifyVariable& data)
{
    // An empty string is a value in its own right, so a string can be confirmed without text. The
    // other classes need either the null box or at least one character.
    const bool on = data.edit_class == EditClass::string || IsDlgButtonChecked(dialog, id_null)
        || GetWindowTextLength(GetDlgItem(dialog, id_new_value)) > 0;
    EnableWindow(GetDlgItem(dialog, IDOK), on);
}

// Assigns by the way the item was reached; false when the run has no such place.
bool write(const ModifyVariable& data, OtValue value)
{
    // The run is looked up at the moment of writing, since it may have gone while the dialog was
    // open.
    RtContext* run = data.session->context->run;
    if (!run)
        return false;
    ObContext& objects = run->ob_context;
    const PsVarItem& item = data.item();
    const PsVarItem* parent = data.above(item);
    switch (item.access) {
    // A variable in its own right: scope 3 is a local found by number alone, and other scopes need
    // the group as well.
    case 2:
        if (item.scope == 3)
            return OT_SET_LOCAL_VAR(objects, item.number, std::move(value));
        return OT_SET_SHARED_VAR(objects, item.group, item.number, std::move(value));
    // A field of an object. The object is the item above, and without an instance there is nothing
    // to assign to.
    case 5:
        if (!parent || parent->instance.is_none()
            || !OT_SET_OBINST_VAR(objects, parent->instance, item.number, std::move(value)))
            return false;
        // Reached only when the assignment took, so the update follows a field that already holds
        // the new value.
        FN_FIELDUPDATE(*run, parent->instance, item.number);
        return true;
    // An array element. The item above is the array, and how that array was reached decides the
    // call: an array that is itself a field needs the object one level higher still, so the path
    // is element, array, object.
    case 6: {
        if (!parent)
            return false;
        const PsVarItem* holder = data.above(*parent);
        if (parent->access == 2 && parent->scope == 3)
            return OT_SET_LOCAL_ARRAY_ITEM(objects, parent->number, item.number, std::move(value));
        if (parent->access == 2)
            return OT_SET_SHARED_ARRAY_ITEM(objects, parent->group, parent->number, item.number, std::move(value));
        // The holder is tested here and not earlier, because an array that is a plain variable has
        // no need of one.
        if (parent->access == 5 && holder && !holder->instance.is_none())
            return OT_SET_OBINST_ARRAY_ITEM(objects, holder->instance, parent->number, item.number, std::move(value));
        return false;
    }
    default:
        return false;
    }
}

// Relies on run_dialog having checked that the item has a value, since the value is read without a
// test.
void on_init(HWND dialog, ModifyVariable& data)
{
    const PsVarItem& item = data.item();
    std::string name = item.label;
    // An element's label alone does not say which array it belongs to, so a label "[3]" under
    // "names" is shown as "names[3]".
    if (data.named_with_parent && item.access == 6 && item.parent >= 0)
        name = data.above(item)->label + item.label;
    SetDlgItemText(dialog, id_name, name);
    SetDlgItemText(dialog, id_value, item.value_text);
    SendDlgItemMessage(dialog, id_new_value, EM_LIMITTEXT, limit_of(data.edit_class));
    // A null leaves the new value field empty. Text put there could raise EN_CHANGE, and that
    // clears the null box again.
    if (item.value->is_null())
        CheckDlgButton(dialog, id_null, 1);
    else if (item.value->type == type_string)
        SetDlgItemText(dialog, id_new_value, item.value->text());
    else
        SetDlgItemText(dialog, id_new_value, item.value_text);
    // Called after the box and the text are set, because the state of OK depends on both.
    enable_ok(dialog, data);
    SYS_INIT_DIALOG(data.session->context, dialog);
    // The keys go to the new value, selected so that typing replaces it.
    const HWND new_value = GetDlgItem(dialog, id_new_value);
    SendMessage(new_value, EM_SETSEL, 0, MAKELONG(0, -1));
    SetFocus(new_value);
}

// Closes the dialog only after the value has converted and been written. A failure of either kind
// beeps and leaves the dialog open with the text as typed.
void on_ok(HWND dialog, ModifyVariable& data)
{
    const ObTypeWord type = data.item().value->type;
    std::optional<OtValue> value;
    // The null box wins over the text, which is then not converted at all. The null still carries
    // the variable's type.
    if (IsDlgButtonChecked(dialog, id_null))
        value = OtValue::null(type);
    else
        value = convert(data.edit_class, type, GetDlgItemText(dialog, id_new_value));
    // The order matters: write runs only on a value that exists, and the value is moved into it,
    // so it must not be used afterwards.
    if (!value || !write(data, std::move(*value))) {
        MessageBeep();
        return;
    }
    EndDialog(dialog, IDOK);
}

LRESULT modify_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The pointer is stored before on_init runs, since setting texts there can send WM_COMMAND
        // back to this procedure, and that branch reads it through data_of.
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<ModifyVariable>(lParam));
        return 0;
    case WM_COMMAND: {
        ModifyVariable& data = data_of(dialog);
        // The control id is the whole of wParam and the notification code is the high word of
        // lParam. Clearing the field also arrives here, but leaves the null box as it was.
        if (wParam == id_new_value && HIWORD(lParam) == EN_CHANGE) {
            // A value typed is the one meant, not null.
            if (GetWindowTextLength(GetDlgItem(dialog, id_new_value)) > 0)
                CheckDlgButton(dialog, id_null, 0);
            enable_ok(dialog, data);
        } else if (wParam == id_null)
            enable_ok(dialog, data);
        else if (wParam == IDOK)
            on_ok(dialog, data);
        else if (wParam == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

} // namespace

namespace {

// Returns true only when a value was written and the session still runs. The caller fills in the
// session, list and index, and the edit class is worked out here.
bool run_dialog(PsDebugSession& session, ModifyVariable& data)
{
    const PsVarItem& item = data.item();
    // An item may have no value at all, and it is then refused like a type that cannot be edited.
    data.edit_class = item.value ? edit_class_of(item.value->type) : EditClass::none;
    if (data.edit_class == EditClass::none) {
        MessageBeep();
        return false;
    }
    using namespace dlg;
    // A string may run over several lines, so it gets a text area with a scroll bar. The id is the
    // same either way, and the dialog procedure need not know which was built.
    const DialogItem new_value = data.edit_class == EditClass::string
        ? text_area(id_new_value).with(WS_VSCROLL | ES_AUTOVSCROLL).width(40).lines(4)
        : edit(id_new_value).width(40);
    const DialogTemplate dialog{"Modify Variable",
        with_buttons(column({output(id_name).width(40), output(id_value).width(40), check(id_null, "&Null:"),
                         captioned("New &Value:", new_value)}),
            {ok(), cancel()})};
    // The keys go back to the list the dialog was opened from.
    const HWND from = GetFocus();
    const int result = KVC_DIALOGBOXPARAM(dialog, session.sheet, modify_dialog, to_lparam(&data));
    // The window that had the keys may have been destroyed while the dialog was up.
    if (IsWindow(from))
        SetFocus(from);
    // The session can end while the dialog is open, and its lists are then left alone even though
    // OK was pressed.
    if (result != IDOK || session.ended)
        return false;
    // The assignment may show in both lists, directly or through another item that refers to the
    // same object, so each list that has items is read again.
    if (!session.watches.empty())
        ps_refresh_watch(session);
    if (!session.items.empty())
        ps_refresh_variables(session);
    return true;
}

} // namespace

bool ps_modify_variable(PsDebugSession& session, int index)
{
    // The dialog reads the list as it was opened on; a copy keeps it so whatever a script does.
    const std::vector<PsVarItem> items = session.items;
    ModifyVariable data{&session, &items, index};
    return run_dialog(session, data);
}

// For an item that comes with its own ancestors instead of a place in the session's list. The last
// element is the one to change, and parent positions count within the chain.
bool ps_modify_variable_in(PsDebugSession& session, std::vector<PsVarItem> chain)
{
    if (chain.empty())
        return false;
    // The chain was taken by value, so the pointer to it holds until this function returns, after
    // the dialog has closed.
    ModifyVariable data{&session, &chain, static_cast<int>(chain.size()) - 1};
    data.named_with_parent = false;
    return run_dialog(session, data);
}

} // namespace kv
