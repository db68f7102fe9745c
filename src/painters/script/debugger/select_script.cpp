// Select Script: the script that the debugger's line list shows, chosen by object type, object,
// and then an event with a script of the object or of one of its controls, or a function.
#include "painters/script/debugger/debugger.h"

#include "frame/current_application.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "objmgr/value_queries.h"
#include "painters/kit/kit.h"
#include "painters/script/menu_items.h"
#include "painters/script/script_source.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/events.h"

#include <algorithm>
#include <fmt/core.h>
#include <set>

namespace kv {
namespace {

enum : int {
    id_type = 100,
    id_events = 101,
    id_functions = 102,
    id_names = 103,
    id_first_label = 104,
    id_second_label = 105,
    id_scripts = 106,
};

// The ancestor of every control of a window or user object.
constexpr ObTypeWord class_window_object = 16445;

// The values double as rows of the type list, as positions in types and as positions in the
// session's select_names, so all of these must keep one order.
enum ObjectType : int { type_application, type_window, type_menu, type_user_object, type_function };

struct TypeInfo {
    std::string_view label;
    ObTypeWord system_class;
};

// In the order of ObjectType. on_init passes each label on as a bare pointer, so the labels must
// remain zero-terminated literals.
constexpr TypeInfo types[] = {
    {"Application", class_application},
    {"Window", class_window},
    {"Menu", class_menu},
    {"User Object", class_user_object},
    {"Function", class_function},
};

// The state of one dialog. The choice is kept here and reaches the session only after OK, while
// the type, the names and the events or functions setting are remembered in the session at once,
// even if the dialog is cancelled.
struct SelectScript {
    PsSheet* sheet = nullptr;
    PsDebugSession* session = nullptr;
    ObClassId chosen_class;
    // Set by choose, and meaningful only together with chosen_class after choose has returned
    // true.
    int chosen_routine = not_found;
};

SelectScript& data_of(HWND dialog)
{
    return *from_lparam<SelectScript>(KVC_PROPGET(dialog));
}

ObContext& objects_of(const SelectScript& data)
{
    return *data.sheet->context->ob_context;
}

// The object by its name on the library list; the application also in its own library, which need not
// be on the list yet.
ObClassId object_named(const SelectScript& data, std::string_view name)
{
    ObContext& objects = objects_of(data);
    const ObClassId found = OB_GLOBAL_REFERENCE(objects, name);
    const auto& application = data.sheet->context->application;
    // The second search is made just for the current application's own name. Any other name that
    // is not found comes back as none.
    if (!found.is_none() || !application || application->name != name)
        return found;
    return OB_GLOBAL_REFERENCE_IN_LIB(objects, name, application->library, class_application);
}

// Empty when no row is selected, which callers treat the same as having no name.
std::string selected_text(HWND list)
{
    const LRESULT at = SendMessage(list, LB_GETCURSEL);
    return at == LB_ERR ? std::string() : list_text(list, static_cast<int>(at));
}

int current_type(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, id_type, CB_GETCURSEL));
}

// Adds one row for each event that has a script, as name, tab, event. The tab lines up the second
// column, and choose splits the row at it again.
void add_events_of(ObContext& objects, HWND list, ObClassId id, std::string_view name)
{
    const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(objects, id);
    for (std::size_t index = 0; index < events.size(); ++index) {
        // The position in the list of names is the event's index, from which its id and its source
        // are found.
        const int event = static_cast<int>(index);
        // A script that is stored but not yet loaded for running counts too.
        if (FN_EVENTEXISTS(objects, id, OB_GET_EVTID_FROM_INDEX(event))
            || !ps_is_blank(ps_declaration_body(OB_GET_ROUTINE_SRC(objects, id, event))))
            list_add(list, fmt::format("{}\t{}", name, events[index]));
    }
}

// Lists the object's own scripts first, then those of its menu items or controls. It also records
// the events setting and the selected name, so the next opening starts from them.
void fill_events(HWND dialog, SelectScript& data)
{
    ObContext& objects = objects_of(data);
    const HWND names = GetDlgItem(dialog, id_names);
    const HWND list = GetDlgItem(dialog, id_scripts);
    SetDlgItemText(dialog, id_first_label, "Control or Object:");
    SetDlgItemText(dialog, id_second_label, "E&vent:");
    data.session->select_functions = false;
    const int type = current_type(dialog);
    // Remembered per object type, so going from windows to menus and back returns to the same
    // window.
    data.session->select_names[type] = static_cast<int>(SendMessage(names, LB_GETCURSEL));
    // Emptied before the object is looked up, so that a failed lookup does not leave another
    // object's scripts on show.
    SendMessage(list, LB_RESETCONTENT);
    const std::string name = selected_text(names);
    const ObClassId object = object_named(data, name);
    if (object.is_none()) {
        ps_message_box(*data.sheet, dialog, MB_ICONEXCLAMATION, ps_text_invalid_object);
        return;
    }
    add_events_of(objects, list, object, name);
    // Menu items come from a walk of the menu and carry a path. Items without scripts are passed
    // over before their events are gone through.
    if (type == type_menu) {
        for (const PsMenuItem& item : ps_menu_items(objects, object))
            if (OB_HAS_SCRIPTS(objects, item.id))
                add_events_of(objects, list, item.id, item.path);
    } else {
        // Controls are fields of the object's class whose type descends from class_window_object.
        // The class of such a field is looked up by the field's name in the object's own group.
        for (const ObClassField& field : OB_GET_FIELDS_OF_CLASS(objects, object, class_window_object)) {
            const ObClassId control = OB_CLASS_REFERENCE(objects, object.group, field.name);
            if (!control.is_none())
                add_events_of(objects, list, control, field.name);
        }
    }
    // The first row is selected so that OK has something to take. With no rows this selects
    // nothing, and choose then refuses.
    SendMessage(list, LB_SETCURSEL, 0);
}

// The counterpart of fill_events for functions. Its rows are bare function names without a tab, so
// select_functions has to agree with what the list holds when choose reads a row.
void fill_functions(HWND dialog, SelectScript& data)
{
    ObContext& objects = objects_of(data);
    const HWND names = GetDlgItem(dialog, id_names);
    const HWND list = GetDlgItem(dialog, id_scripts);
    SetDlgItemText(dialog, id_first_label, "Fun&ction:");
    // The second heading goes blank because these rows have a single column.
    SetDlgItemText(dialog, id_second_label, "");
    data.session->select_functions = true;
    data.session->select_names[current_type(dialog)] = static_cast<int>(SendMessage(names, LB_GETCURSEL));
    SendMessage(list, LB_RESETCONTENT);
    const ObClassId object = object_named(data, selected_text(names));
    if (object.is_none())
        return;
    for (const std::string& function : OB_GET_FUNCTION_NAMES(objects, object))
        list_add(list, function);
    SendMessage(list, LB_SETCURSEL, 0);
}

// Fills by the setting kept in the session and not by the radio buttons, so the buttons must be
// set from the same value, as fill_names does.
void fill_scripts(HWND dialog, SelectScript& data)
{
    if (data.session->select_functions)
        fill_functions(dialog, data);
    else
        fill_events(dialog, data);
}

// Starts the chain of lists over for the current type: names first, then the remembered name, then
// its scripts. It runs on opening and whenever the type changes.
void fill_names(HWND dialog, SelectScript& data)
{
    WaitCursor hourglass;
    ObContext& objects = objects_of(data);
    const int type = current_type(dialog);
    const HWND names = GetDlgItem(dialog, id_names);
    SendMessage(names, LB_RESETCONTENT);
    const bool function = type == type_function;
    SendDlgItemMessage(dialog, id_scripts, LB_RESETCONTENT);
    // A global function is itself the script, so the radio buttons and the script list have no
    // part in the choice and are disabled.
    for (const int id : {id_events, id_functions, id_first_label, id_second_label, id_scripts})
        EnableWindow(GetDlgItem(dialog, id), !function);
    if (function) {
        CheckDlgButton(dialog, id_events, 0);
        CheckDlgButton(dialog, id_functions, 0);
    }
    // The same object name may be reported more than once, and only its first occurrence goes into
    // the list.
    std::set<std::string> seen;
    if (type == type_application) {
        if (data.sheet->context->application)
            list_add(names, data.sheet->context->application->name);
    } else {
        for (const std::string& name : OB_GET_OBJNAMES_OF_CLASS(objects, types[type].system_class))
            if (seen.insert(name).second)
                list_add(names, name);
    }
    // Without names there is nothing to select and no scripts to show. The script list was already
    // emptied above.
    if (SendMessage(names, LB_GETCOUNT) == 0)
        return;
    // A remembered -1 would clear the selection, so it is raised to 0. A remembered row past the
    // end, say 7 when 5 names are left, selects nothing, and the next test falls back to the
    // first.
    SendMessage(names, LB_SETCURSEL, std::max(0, data.session->select_names[type]));
    if (SendMessage(names, LB_GETCURSEL) == LB_ERR)
        SendMessage(names, LB_SETCURSEL, 0);
    if (!function) {
        // The buttons follow the session before the scripts are filled, so what is checked and
        // what is listed agree.
        CheckRadioButton(dialog, id_events, id_functions, data.session->select_functions ? id_functions : id_events);
        fill_scripts(dialog, data);
    }
    // A type chosen in the open list leaves the keys there, so that Enter and Esc close only the list.
    if (!SendDlgItemMessage(dialog, id_type, CB_GETDROPPEDSTATE))
        SetFocus(names);
}

// Turns the selected texts into a class and a routine in data. False means that something is not
// selected or no longer found, and the dialog then stays open.
bool choose(HWND dialog, SelectScript& data)
{
    ObContext& objects = objects_of(data);
    const std::string name = selected_text(GetDlgItem(dialog, id_names));
    if (name.empty())
        return false;
    if (current_type(dialog) == type_function) {
        // A global function is found by name alone. The lookup gives its owner and an index, and
        // the index still has to be turned into the routine id that the debugger works with.
        const ObFuncLocation function = OB_GET_GLOBAL_FUNC_INDEX(objects, name);
        if (function.owner.is_none() || function.function_index == not_found)
            return false;
        data.chosen_class = function.owner;
        data.chosen_routine = OB_GET_FUNCID_FROM_INDEX(objects, function.owner, function.function_index);
        return data.chosen_routine != not_found;
    }
    // The list is sorted, so a row number says nothing about an event's index, and the row's text
    // is looked up instead.
    const std::string script = selected_text(GetDlgItem(dialog, id_scripts));
    const ObClassId object = object_named(data, name);
    if (script.empty() || object.is_none())
        return false;
    if (data.session->select_functions) {
        data.chosen_class = object;
        data.chosen_routine = ps_function_routine(objects, object, script);
    } else {
        // For "m_file.m_save", tab, "clicked" the path is "m_file.m_save", the last dot is at 6
        // and the control is "m_save". A name without a dot is kept whole, because npos plus one
        // wraps to 0.
        const std::size_t tab = script.find('\t');
        // A menu item goes by its path, "m_file.m_save", and is a class of the menu by its own name.
        const std::string path = script.substr(0, tab);
        const std::string control = path.substr(path.rfind('.') + 1);
        // A row that bears the object's own name means the object itself. Other names are looked
        // up in its group.
        data.chosen_class =
            equals_ignoring_case(control, name) ? object : OB_CLASS_REFERENCE(objects, object.group, control);
        data.chosen_routine = data.chosen_class.is_none()
            ? not_found
            : ps_event_routine(objects, data.chosen_class, script.substr(tab + 1));
    }
    return !data.chosen_class.is_none() && data.chosen_routine != not_found;
}

// The list's two columns are headed by the two labels above it: its tab stop falls under the second.
void set_column_under_second_label(HWND dialog)
{
    constexpr int list_text_margin = 2;
    constexpr int dialog_units_per_character = 4;
    const HWND list = GetDlgItem(dialog, id_scripts);
    const RECT label = GetWindowRect(GetDlgItem(dialog, id_second_label));
    POINT list_text{list_text_margin, 0};
    // The label's place is in screen coordinates, so the start of the list's text is converted to
    // them too before the two are subtracted.
    ClientToScreen(list, list_text);
    const ClientDC dc(list);
    // Widths are measured in the list's own font, since a fresh device context would measure with
    // its default one.
    const Selected font{dc, HFONT{static_cast<uint16_t>(SendMessage(list, WM_GETFONT))}};
    const int average_width = std::max(1, static_cast<int>(GetTextMetrics(dc).tmAveCharWidth));
    const int pixels = std::max(0, label.left - list_text.x);
    // A tab stop is counted in quarters of the average character width, and the division rounds up
    // so the column does not start left of the label. With 100 pixels and a width of 6, (400 + 5)
    // / 6 gives 67, which is 100.5 pixels, where 66 would fall short at 99.
    const int tab_stop = (pixels * dialog_units_per_character + average_width - 1) / average_width;
    SendMessage(list, LB_SETTABSTOPS, 1, to_lparam(&tab_stop));
}

// The type has to be selected before fill_names, which reads it back from the list.
void on_init(HWND dialog, SelectScript& data)
{
    set_column_under_second_label(dialog);
    for (const TypeInfo& type : types)
        SendDlgItemMessage(dialog, id_type, CB_ADDSTRING, 0, to_lparam(type.label.data()));
    // A negative type means none has been chosen in this session yet, and windows come first then.
    if (data.session->select_type < 0)
        data.session->select_type = type_window;
    SendDlgItemMessage(dialog, id_type, CB_SETCURSEL, data.session->select_type);
    fill_names(dialog, data);
    SYS_INIT_DIALOG(data.sheet->context, dialog);
}

void on_command(HWND dialog, SelectScript& data, int id, int code)
{
    switch (id) {
    case id_type:
        // Choosing the same type again would rebuild the lists and lose the selected script, so it
        // is ignored.
        if (code == CBN_SELCHANGE && current_type(dialog) != data.session->select_type) {
            data.session->select_type = current_type(dialog);
            fill_names(dialog, data);
        }
        break;
    case id_events:
        data.session->select_functions = false;
        fill_events(dialog, data);
        break;
    case id_functions:
        data.session->select_functions = true;
        fill_functions(dialog, data);
        break;
    case id_names:
        // Selecting a function name has no script list to fill.
        if (code == LBN_SELCHANGE && current_type(dialog) != type_function)
            fill_scripts(dialog, data);
        break;
    case id_scripts:
        // A double click acts as OK, but closes the dialog only when choose succeeds.
        if (code == LBN_DBLCLK && current_type(dialog) != type_function && choose(dialog, data))
            EndDialog(dialog, IDOK);
        break;
    case IDOK:
        if (choose(dialog, data))
            EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    }
}

LRESULT select_script_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Stored before on_init, which fills and selects in controls whose notifications can come
        // back as WM_COMMAND and need data_of.
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<SelectScript>(lParam));
        return 0;
    case WM_COMMAND:
        on_command(dialog, data_of(dialog), static_cast<int>(wParam), HIWORD(lParam));
        return 1;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

} // namespace

// The session's shown class and routine change only on OK, and both together, so a cancelled
// dialog leaves the script on show as it was. Loading the lines of the new script is left to the
// caller.
bool ps_select_script(PsSheet& sheet, PsDebugSession& session)
{
    using namespace dlg;
    const DialogTemplate dialog{"Select Script",
        with_buttons(column({
                         row({label("&Object Type:"), drop_list(id_type).width(20).lines(6)}),
                         row({radio(id_events, "&Events"), radio(id_functions, "&Functions")}),
                         row({captioned("&Name:", list(id_names).with(LBS_SORT | LBS_NOTIFY).width(20).lines(10)),
                             // Labels whose mnemonics lead into the list below them, for either text they take.
                             column({row({label("Control or Object:").named(id_first_label).width(24),
                                         label("E&vent:").named(id_second_label).width(26)}),
                                 list(id_scripts).with(LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS).width(52).lines(9)})}),
                     }),
            {ok(), cancel()})};
    SelectScript data{&sheet, &session, {}, not_found};
    // The dialog is modal, so data can live on the stack. Since choose must succeed before IDOK is
    // returned, both chosen values are valid below.
    if (KVC_DIALOGBOXPARAM(dialog, sheet.sheet, select_script_dialog, to_lparam(&data)) != IDOK)
        return false;
    session.shown_class = data.chosen_class;
    session.shown_routine = data.chosen_routine;
    return true;
}

} // namespace kv
