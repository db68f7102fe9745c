// Event scripts. The sheet shows one event of one object at a time; its text lives only in the editor
// until it is stored, and every move away from it (another event, another object, Return, closing)
// compiles and stores it first, or asks.
#include "painters/script/routines/event_scripts.h"

#include "compiler/compiler.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "objmgr/value_queries.h"
#include "painters/script/commands.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/editor/file_commands.h"
#include "painters/script/menu_items.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Keeps the editor, the drop-down lists and the stored scripts of one object in step.
// ps_set_target() picks the object and its first event, ps_start_script_sheet() fills the lists
// and loads the script, and ps_list_notify() turns the user's choices into a change of event or a
// paste. Whatever leaves a script goes through a commit, which compiles the editor's text and then
// stores it under sheet.event_index, so the index must not change before the commit is done. The
// lists are addressed by their distance from ps_list_events.
constexpr ObTypeWord class_window_object = 16444; // every control of a window descends from it

// The event to show first for an object that has no script yet.
struct DefaultEvent {
    ObTypeWord system_class;
    std::string_view event;
};

// Looked up by the exact system class, so the order is free. A class without an entry starts at
// its first event.
constexpr DefaultEvent default_events[] = {
    {class_application, "open"},
    {class_window, "open"},
    {class_check_box, "clicked"},
    {class_command_button, "clicked"},
    {class_gridform, "itemchanged"},
    {class_drop_down_list_box, "selectionchanged"},
    {class_edit_mask, "modified"},
    {class_hscroll_bar, "moved"},
    {class_list_box, "selectionchanged"},
    {class_menu, "clicked"},
    {class_multi_line_edit, "modified"},
    {class_picture, "clicked"},
    {class_radio_button, "clicked"},
    {class_single_line_edit, "modified"},
    {class_static_text, "clicked"},
    {class_vscroll_bar, "moved"},
    {class_user_object, "dragdrop"},
};

// Both sheet.context and its ob_context must be set before any of the functions here use the
// sheet.
ObContext& objects(PsSheet& sheet)
{
    return *sheet.context->ob_context;
}

// "w_main`cb_ok" gives "w_main". Without a grave accent find() gives npos, and substr() then
// returns the whole name.
std::string before_grave_accent(std::string name)
{
    return name.substr(0, name.find('`'));
}

// The distance of the list from ps_list_events also picks its heading, so the heading strings of
// each mode must have consecutive ids in the order of the lists.
int heading_of(const PsSheet& sheet, int list)
{
    const int n = list - ps_list_events;
    if (sheet.mode == PsMode::event_scripts)
        return ps_text_select_event + n;
    return ps_text_paste_argument + n;
}

// Starting at -1 searches the whole list. The message gives the index found or CB_ERR, which is
// negative.
bool has_heading(const PsSheet& sheet, int list)
{
    const HWND combo = sheet.lists[list - ps_list_events];
    const std::string heading = LoadString(ps_module(), heading_of(sheet, list));
    return SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(heading.c_str())) >= 0;
}

// Deleting the heading leaves only real items, so a position in the event list can be read as an
// event index and a choice cannot hit the heading.
void remove_heading(PsSheet& sheet, int list)
{
    const HWND combo = sheet.lists[list - ps_list_events];
    const std::string heading = LoadString(ps_module(), heading_of(sheet, list));
    const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(heading.c_str()));
    if (at >= 0)
        SendMessage(combo, CB_DELETESTRING, at);
}

bool event_has_script(PsSheet& sheet, ObClassId id, int index)
{
    return !OB_GET_ROUTINE_SRC(objects(sheet), id, index).empty();
}

// Offers windows for the application's scripts, item paths for a menu's, and otherwise the
// controls and the object itself. Each item starts with a space, because paste_item() drops
// everything up to the first space.
void fill_object_list(PsSheet& sheet, HWND combo)
{
    ObContext& context = objects(sheet);
    SendMessage(combo, CB_RESETCONTENT);
    if (sheet.kind == PsPainterKind::application_scripts) {
        for (const std::string& name : OB_GET_OBJNAMES_OF_CLASS(context, class_window))
            combo_add(combo, " " + name);
        return;
    }
    // The main class of a group is the one that bears the group's name. It is looked up afresh, as
    // the sheet may be showing one of the controls instead.
    const ObClassId main =
        OB_CLASS_REFERENCE(context, sheet.object_class.group, OB_GET_GROUP_NAME(context, sheet.object_class.group));
    if (main.is_none())
        return;
    if (sheet.kind == PsPainterKind::menu_scripts) {
        // The items that do something when chosen, by their paths below the menu's top-level items.
        for (const PsMenuItem& item : ps_menu_items(context, main))
            if (!item.has_items && item.path != item.name)
                combo_add(combo, " " + item.path);
        return;
    }
    // The controls, which are classes of the object's own, and not the attributes of its system class.
    for (const ObClassField& field : OB_GET_FIELDS_OF_CLASS(context, main, class_window_object)) {
        if (field.type.group == main.group)
            combo_add(combo, " " + field.name);
    }
    const std::string own = OB_CLASS_NAME(context, main);
    // A name of two characters that ends in a digit, such as "w1", marks an object that has not
    // been named yet, so it is not offered. paste_item() applies the same test to menus.
    const bool default_name = own.size() == 2 && std::isdigit(static_cast<unsigned char>(own[1]));
    if (!default_name)
        combo_add(combo, " " + own);
}

// Globals are taken from the group of the application, and without an application the list stays
// empty. Otherwise the list holds the instance variables of the sheet's object.
void fill_variable_list(PsSheet& sheet, HWND combo, bool globals)
{
    ObContext& context = objects(sheet);
    SendMessage(combo, CB_RESETCONTENT);
    std::vector<ObVarInfo> variables;
    if (globals) {
        const ObClass application = OB_GET_APPL_INFO(context);
        if (application)
            variables = OB_GET_SHARED_VAR_INFO(context, application.id().group, false, true);
    } else if (!sheet.object_class.is_none()) {
        // Those of the object, which the scripts of its controls reach as well: the list is the same
        // whichever of them the sheet shows, and is filled once.
        const ObGroupIndex group = sheet.object_class.group;
        variables =
            OB_GET_INSTANCE_FIELD_INFO(context, OB_CLASS_REFERENCE(context, group, OB_GET_GROUP_NAME(context, group)));
    }
    for (const ObVarInfo& variable : variables) {
        if (variable.is_hidden() || variable.type_name.starts_with('\1'))
            continue;
        // An instance field named like its type, such as "cb_ok cb_ok", is left out; case does not
        // matter. Global variables are not put to this test.
        if (!globals && lstrcmpi(variable.name, variable.type_name) == 0)
            continue;
        // The type must come first and the name after a space, since paste_item() takes what
        // follows the first space.
        combo_add(combo, variable.type_name + " " + variable.name);
    }
}

// The first list to fill for each of lists 201 to 203, by mode.
void fill_paste_list(PsSheet& sheet, int list)
{
    // One bit for each paste list: the first has 1, the second 2, the third 4. A list is filled
    // when it first drops down and again after ps_refill_paste_lists() has cleared the bits.
    const unsigned bit = 1u << (list - ps_list_1);
    if (sheet.filled_lists & bit)
        return;
    sheet.filled_lists |= bit;
    const HWND combo = sheet.lists[list - ps_list_events];
    // With event scripts the three lists hold objects, globals and instance variables; with
    // functions they hold globals, instance variables and objects. paste_item() and the heading
    // strings depend on the same order.
    if (sheet.mode == PsMode::event_scripts) {
        if (list == ps_list_1)
            fill_object_list(sheet, combo);
        else
            fill_variable_list(sheet, combo, list == ps_list_2);
    } else {
        if (list == ps_list_3)
            fill_object_list(sheet, combo);
        else
            fill_variable_list(sheet, combo, list == ps_list_1);
    }
}

// A list drops down tall enough to show all its items where the screen has room above or below it.
void fit_drop_height(HWND combo)
{
    const int item = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0));
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT));
    // The height is a divisor below, and a failed message gives a negative one.
    if (item <= 0)
        return;
    const RECT closed = GetWindowRect(combo);
    constexpr int frame = 2;
    // The larger of the spaces below and above, less the frame. On a screen 600 high with the
    // closed box from 100 to 120, room is 478; with items 16 high 29 of them fit, so a list of 40
    // becomes 29 * 16 + 2 = 466 high. An empty list still gets the height of one item.
    const int room = std::max(GetSystemMetrics(SM_CYSCREEN) - closed.bottom, closed.top) - frame;
    const int list = std::clamp(count, 1, std::max(1, room / item)) * item + frame;
    // The window height of a combo box covers the closed box and its list together, hence the sum.
    SetWindowPos(combo, {}, 0, 0, closed.width(), closed.height() + list, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void paste_item(PsSheet& sheet, int list)
{
    const HWND combo = sheet.lists[list - ps_list_events];
    const LRESULT chosen = SendMessage(combo, CB_GETCURSEL);
    if (chosen < 0)
        return;
    const std::string item = combo_text(combo, static_cast<int>(chosen));
    // " cb_ok" gives "cb_ok" and "integer li_count" gives "li_count"; an item without a space is
    // pasted whole.
    const std::size_t space = item.find(' ');
    std::string text = space == std::string::npos ? item : item.substr(space + 1);
    // The object list is the first or the third, depending on the mode. This also decides whether
    // ps_paste_text() looks for an argument to select, which it does for the other lists.
    const bool object_list = list == (sheet.mode == PsMode::event_scripts ? ps_list_1 : ps_list_3);
    if (object_list && sheet.kind == PsPainterKind::menu_scripts) {
        std::string menu = OB_GET_GROUP_NAME(objects(sheet), sheet.object_class.group);
        if (menu.size() == 2 && std::isdigit(static_cast<unsigned char>(menu[1])))
            menu = "(Untitled)";
        // The list holds paths within the menu, so the menu's name goes in front: "m_file.m_save"
        // of m_main becomes "m_main.m_file.m_save".
        text = menu + "." + text;
    }
    ps_paste_text(sheet, text, !object_list);
}

} // namespace

// An index outside the object's events, negative ones included, gives an empty name.
std::string ps_event_name(ObContext& context, ObClassId id, int event_index)
{
    const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(context, id);
    return event_index >= 0 && event_index < static_cast<int>(names.size()) ? names[event_index] : std::string();
}

// Points the sheet at another object without touching the editor or the lists. For no object the
// inheritance flags are cleared and the event index stays as it was.
void ps_set_target(PsSheet& sheet, ObClassId object_class)
{
    ObContext& context = objects(sheet);
    sheet.object_class = object_class;
    sheet.inheritance = 0;
    if (object_class.is_none())
        return;
    if (OB_IS_CLASS_INHERITED(context, object_class)) {
        // Extending the ancestor's script is the starting assumption; ps_select_event() corrects
        // it from the script it loads.
        sheet.inheritance = ps_has_ancestor | ps_extends_ancestor;
        if (!OB_GET_WITHIN_CLASS(context, object_class).is_none())
            sheet.inheritance |= ps_within_object;
    } else if (OB_IS_INH_FROM_USER_CLASS(context, object_class)) {
        sheet.inheritance = ps_has_ancestor | ps_extends_ancestor;
    }
    // Comes after object_class is set, because ps_default_event() reads the object from the sheet.
    sheet.event_index = ps_default_event(sheet);
}

// Prefers an event that has a script: the object's current one, then the first in the list.
// Failing both it takes the usual event of the system class, and 0 if the object has no event of
// that name.
int ps_default_event(PsSheet& sheet)
{
    ObContext& context = objects(sheet);
    const ObClassId id = sheet.object_class;
    const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(context, id);
    const int count = static_cast<int>(names.size());
    if (OB_HAS_SCRIPTS(context, id)) {
        const int current = OB_GET_CURR_ROUTINE(context, id);
        if (current >= 0 && current < count && event_has_script(sheet, id, current))
            return current;
        for (int index = 0; index < count; ++index)
            if (event_has_script(sheet, id, index))
                return index;
    }
    const ObTypeWord system_class = OB_GET_SYSTEM_CLASS(context, id);
    const auto entry = std::ranges::find(default_events, system_class, &DefaultEvent::system_class);
    if (entry == std::end(default_events))
        return 0;
    const auto named =
        std::ranges::find_if(names, [&](const std::string& name) { return lstrcmpi(name, entry->event) == 0; });
    return named == names.end() ? 0 : static_cast<int>(named - names.begin());
}

// Collects what ps_build_script_source() needs to wrap the editor's text, for the event the sheet
// is at. For "clicked" of a class "cb_ok" inside a window derived from w_base, the reference is
// "cb_ok::clicked" and the ancestor "w_base`cb_ok". Outside an enclosing object the reference is
// the bare event name and the ancestor the parent class. Without inheritance the ancestor stays
// empty.
PsEventTarget ps_event_target(PsSheet& sheet)
{
    ObContext& context = objects(sheet);
    PsEventTarget target;
    target.event = ps_event_name(context, sheet.object_class, sheet.event_index);
    const std::string class_name = OB_CLASS_NAME(context, sheet.object_class);
    const bool within = sheet.inheritance & ps_within_object;
    target.reference = within ? class_name + "::" + target.event : target.event;
    if (sheet.inheritance != 0) {
        if (within) {
            const ObClassId enclosing = OB_GET_WITHIN_CLASS(context, sheet.object_class);
            const ObClassId ancestor = OB_GET_PARENT_CLASS(context, enclosing);
            target.ancestor = before_grave_accent(OB_CLASS_NAME(context, ancestor)) + "`" + class_name;
        } else {
            target.ancestor = OB_CLASS_NAME(context, OB_GET_PARENT_CLASS(context, sheet.object_class));
        }
    }
    target.extend = sheet.inheritance & ps_extends_ancestor;
    return target;
}

// Needs ps_set_target() first, and a sheet that is not marked modified: ps_select_event() would
// otherwise compile and store whatever the editor holds.
void ps_start_script_sheet(PsSheet& sheet)
{
    ps_fill_event_list(sheet);
    ps_select_event(sheet, sheet.event_index);
    for (int list = ps_list_1; list <= ps_list_3; ++list)
        ps_show_list_heading(sheet, list);
}

// The names go in unsorted and unfiltered, because ps_list_notify() and ps_draw_event_item() use
// an item's position as the event index.
void ps_fill_event_list(PsSheet& sheet)
{
    const HWND combo = sheet.lists[0];
    SendMessage(combo, CB_RESETCONTENT);
    for (const std::string& name : OB_GET_ROUTINE_NAMES(objects(sheet), sheet.object_class))
        combo_add(combo, name);
    ps_show_list_heading(sheet, ps_list_events);
}

// The heading is an ordinary item that is added and selected while the list is closed. The check
// for one already there keeps it from being added twice when focus leaves the box repeatedly.
void ps_show_list_heading(PsSheet& sheet, int list)
{
    const HWND combo = sheet.lists[list - ps_list_events];
    if (!combo || has_heading(sheet, list))
        return;
    const int at = combo_add(combo, LoadString(ps_module(), heading_of(sheet, list)));
    SendMessage(combo, CB_SETCURSEL, at);
}

void ps_select_event(PsSheet& sheet, int event_index)
{
    // Must come before anything changes, since the commit stores under the old event index. If the
    // script does not compile and the user does not let it pass, the sheet stays at the old event
    // with its text.
    if (!ps_commit_if_modified(sheet)) {
        SetFocus(sheet.editor);
        return;
    }
    ps_hide_errors(sheet);
    const std::string stored = OB_GET_ROUTINE_SRC(objects(sheet), sheet.object_class, event_index);
    sheet.event_index = event_index;
    // Read after event_index is set, so that the stored source is taken apart for the event it
    // belongs to.
    PsEventTarget target = ps_event_target(sheet);
    const PsScriptBody body = ps_script_body(stored, target);
    // Whether the script extends its ancestor's is part of the stored source. The flag is kept on
    // the sheet so that the next compile or store writes the same choice back.
    if (sheet.inheritance & ps_has_ancestor) {
        if (body.extends)
            sheet.inheritance |= ps_extends_ancestor;
        else
            sheet.inheritance &= ~ps_extends_ancestor;
    }
    ps_put_editor_text(sheet, body.text);
    // Cleared after the text is in place, so a script just loaded counts as unmodified even if
    // putting it there marks a change.
    ps_set_modified(sheet, false);
    sheet.file_title.clear();
    ps_set_title(sheet);
    SetFocus(sheet.editor);
}

namespace {

// A control's class may be named after the window it lies in, "w_main`cb_ok".
std::string_view own_class_name(std::string_view name)
{
    // The result points into `name` and is valid no longer than it. In shows_script() the
    // temporary lives to the end of the comparison, which is long enough.
    const auto grave = name.rfind('`');
    return grave == std::string_view::npos ? name : name.substr(grave + 1);
}

// Whether the editor shows the script, once the sheet has gone to that event when it edits its object's.
bool shows_script(PsSheet& sheet, const SysScriptLine& script)
{
    // A function sheet is not switched to another function; it either shows the routine already or
    // the answer is no.
    if (script.kind == SysScriptLine::Kind::function)
        return sheet.mode == PsMode::function && lstrcmpi(sheet.declaration.name, script.routine) == 0;
    if (sheet.mode != PsMode::event_scripts || sheet.object_class.is_none())
        return false;
    ObContext& context = objects(sheet);
    if (lstrcmpi(own_class_name(OB_CLASS_NAME(context, sheet.object_class)), script.object) != 0)
        return false;
    const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(context, sheet.object_class);
    const auto named =
        std::ranges::find_if(names, [&](const std::string& name) { return lstrcmpi(name, script.routine) == 0; });
    if (named == names.end())
        return false;
    const int index = static_cast<int>(named - names.begin());
    if (index != sheet.event_index)
        ps_select_event(sheet, index); // refused while the script shown does not compile
    // ps_select_event() returns nothing, so the index tells whether the move took place.
    return sheet.event_index == index;
}

} // namespace

// Lines count from 1. A null script means that the line refers to the text already shown.
// shows_script() is tested last because it can switch events, and a useless line number should not
// move the sheet.
bool ps_goto_script_line(PsSheet& sheet, int line, const SysScriptLine* script)
{
    if (!sheet.editor || line <= 0 || (script && !shows_script(sheet, *script)))
        return false;
    ps_goto_line(sheet.editor, line, 0);
    return true;
}

// Blank text passes without a compile, and the error list is then left as it is. After a failed
// compile ps_judge_failed_compile() has the last word, so true does not prove that the compiler
// accepted the script.
bool ps_compile_script(PsSheet& sheet, bool ask)
{
    const WaitCursor hourglass;
    const std::string text = ps_editor_text(sheet);
    if (ps_is_blank(text))
        return true;
    CmContext& compiler = *sheet.context->compiler;
    // The previous errors go before the compiler runs, so that the list holds those of this run.
    ps_free_errors(sheet);
    ps_clear_error_items(sheet);
    // Wrapped in the same way as in ps_store_script(), so what is compiled is what gets stored.
    const std::string source = ps_build_script_source(ps_event_target(sheet), text);
    const ObClassId id = sheet.object_class;
    const bool compiled = sheet.kind == PsPainterKind::application_scripts
        ? CM_RUN_SCRIPT_COMPILER(compiler, id.type, id.group, source)
        : CM_COMPILE_SCRIPT(compiler, id.type, id.group, source);
    return compiled || ps_judge_failed_compile(sheet, ask);
}

// Stores without compiling; the commit functions do that first. A script that has become blank is
// deleted, so that its event no longer counts as having one.
void ps_store_script(PsSheet& sheet)
{
    ObContext& context = objects(sheet);
    const std::string text = ps_editor_text(sheet);
    if (ps_is_blank(text))
        OB_DELETE_ROUTINE(context, sheet.object_class, sheet.event_index);
    else
        OB_STORE_ROUTINE_SRC(
            context, sheet.object_class, sheet.event_index, ps_build_script_source(ps_event_target(sheet), text));
    ps_set_modified(sheet, false);
    ps_mark_object_changed(sheet);
}

// True means that the sheet may move on, either because there was nothing to store or because the
// script has been stored.
bool ps_commit_if_modified(PsSheet& sheet)
{
    if (!sheet.modified)
        return true;
    if (!ps_compile_script(sheet, true))
        return false;
    ps_store_script(sheet);
    return true;
}

// Stricter than ps_commit_if_modified(): it also runs for an unmodified script when the warnings
// setting differs from the one at the start, and it puts ps_file_save_question() before storing.
// That question comes up only once the script has passed the compile.
bool ps_commit_script(PsSheet& sheet)
{
    if (sheet.object_class.is_none())
        return true;
    if (!sheet.modified && sheet.warnings == sheet.warnings_at_start)
        return true;
    if (!ps_compile_script(sheet, true) || !ps_file_save_question(sheet))
        return false;
    ps_store_script(sheet);
    return true;
}

// False means stay: the user cancelled, or chose Yes and the commit was refused. No returns true
// and leaves the text unstored, with the sheet still marked modified.
bool ps_ask_save_script(PsSheet& sheet)
{
    if (!sheet.modified)
        return true;
    switch (ps_message_box(sheet, MB_YESNOCANCEL | MB_ICONQUESTION, ps_text_save_changes)) {
    case IDYES:
        return ps_commit_script(sheet);
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Empties the lists and puts their headings back; the items are read again when a list next drops
// down.
void ps_refill_paste_lists(PsSheet& sheet)
{
    sheet.filled_lists = 0;
    for (int list = ps_list_1; list <= ps_list_3; ++list) {
        if (const HWND combo = sheet.lists[list - ps_list_events]) {
            SendMessage(combo, CB_RESETCONTENT);
            ps_show_list_heading(sheet, list);
        }
    }
}

// Follows a list through its use: filled and stripped of its heading as it opens, acted on as it
// closes, and given its heading back when it loses the focus.
void ps_list_notify(PsSheet& sheet, int list, int code)
{
    const HWND combo = sheet.lists[list - ps_list_events];
    if (!combo)
        return;
    switch (code) {
    case CBN_DROPDOWN:
        // The events, or a function's arguments, are there from the moment the sheet loads.
        if (list != ps_list_events)
            fill_paste_list(sheet, list);
        // The heading goes after the fill and before the selection and the sizing, as the event
        // index must match a position and the height is worked out from the item count.
        remove_heading(sheet, list);
        if (list == ps_list_events && sheet.mode == PsMode::event_scripts)
            SendMessage(combo, CB_SETCURSEL, sheet.event_index);
        fit_drop_height(combo);
        break;
    case CBN_KILLFOCUS:
        ps_show_list_heading(sheet, list);
        break;
    case CBN_CLOSEUP: {
        const LRESULT chosen = SendMessage(combo, CB_GETCURSEL);
        if (chosen < 0)
            break;
        if (list == ps_list_events && sheet.mode == PsMode::event_scripts) {
            // Choosing the event already shown just returns to the editor; selecting it again
            // would commit and reload the script.
            if (chosen == sheet.event_index)
                SetFocus(sheet.editor);
            else
                ps_select_event(sheet, static_cast<int>(chosen));
        } else {
            // In function mode this also serves the first list, whose arguments are pasted and not
            // selected.
            paste_item(sheet, list);
        }
        break;
    }
    default:
        break;
    }
}

void ps_draw_event_item(PsSheet& sheet, const DRAWITEMSTRUCT& item)
{
    // An owner-drawn combo box with nothing to show asks for item -1.
    if (item.itemID < 0)
        return;
    const HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(dc, item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string text = combo_text(item.hwndItem, item.itemID);
    // The heading is recognised by its text, as nothing else sets it apart from the events. It
    // gets a small indent and no script marks.
    const bool heading = text == LoadString(ps_module(), ps_text_select_event);
    const int size = sheet.list_line_height;
    // Leaves room for both marks. With a line height of 16 the page spans 3 to 13 from the left
    // edge, the ancestor's outline 6 to 16, and the text starts at 21.
    int left = item.rcItem.left + (heading ? sheet.list_char_width / 2 : size + 5);
    if (!heading) {
        ObContext& context = objects(sheet);
        const bool own = event_has_script(sheet, sheet.object_class, item.itemID);
        bool ancestor = false;
        // The item's position is about to be used as an event index in the ancestors, so it must
        // be a valid one. The walk ends at the first ancestor with a script for the event.
        if (sheet.inheritance & ps_has_ancestor && OB_IS_VALID_EVENT_INDEX(context, sheet.object_class, item.itemID)) {
            // Up to the last ancestor of the object's own, the one that a system class is the parent of.
            for (ObClassId at = OB_GET_PARENT_CLASS(context, sheet.object_class); !at.is_none();
                at = OB_GET_PARENT_CLASS(context, at)) {
                if (event_has_script(sheet, at, item.itemID)) {
                    ancestor = true;
                    break;
                }
                if (!OB_IS_INH_FROM_USER_CLASS(context, at))
                    break;
            }
        }
        // A filled page for the object's own script, an outlined one behind it for an ancestor's.
        const RECT mark{
            item.rcItem.left + 3, item.rcItem.top + 2, item.rcItem.left + 3 + size - 6, item.rcItem.top + size - 2};
        const HBRUSH ink = GetSysColorBrush(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        // The outline is drawn first so that the filled page covers the part where they overlap.
        if (ancestor)
            FrameRect(dc, {mark.left + 3, mark.top, mark.right + 3, mark.bottom}, ink);
        if (own)
            FillRect(dc, mark, selected ? ink : GetSysColorBrush(COLOR_ACTIVECAPTION));
    }
    DrawText(dc, text, RECT{left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom},
        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (selected && item.rcItem.left > 0)
        DrawFocusRect(dc, item.rcItem);
}

// Goes through the clipboard so that the edit control itself replaces the selection; the clipboard
// holds the pasted text afterwards. The argument is selected after the paste, since it is looked
// for in the new text.
void ps_paste_text(PsSheet& sheet, std::string_view text, bool select_placeholder)
{
    set_clipboard_text(text);
    SendMessage(sheet.editor, WM_PASTE);
    ps_set_modified(sheet, true);
    if (select_placeholder)
        ps_select_first_argument(sheet);
    SetFocus(sheet.editor);
}

} // namespace kv
