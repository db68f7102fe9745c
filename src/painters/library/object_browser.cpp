/*
 * Runs a modal dialog with two lists, objects on the left and their pasteable values on the right,
 * and copies the chosen value to the clipboard. PL_BROWSEROPEN allocates the state, PL_BROWSERRUN
 * shows the dialog on it, and PL_BROWSERCLOSE frees it. A change of object type refills both
 * lists, while a change of paste category refills only the values. The two pl_browse functions
 * query the object manager and need no dialog, so the window code just moves their results into
 * list boxes.
 */
#include "painters/library/object_browser.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "objmgr/class_queries.h"
#include "objmgr/context.h"
#include "objmgr/global_search.h"
#include "objmgr/object_source.h"
#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window.h"

#include <algorithm>
#include <map>
#include <set>

namespace kv {

// State behind one browser, shared by the dialog procedure through a window property. Kind and
// paste survive the dialog, so a second run starts with the radio buttons as the first left them.
// The context is held by reference and must outlive the browser.
struct PlBrowser {
    SysPainterContext& context;
    ObClassId edited;
    PlBrowseKind kind = PlBrowseKind::system;
    PlPasteKind paste = PlPasteKind::functions;
    // Object names by kind, filled when a kind is first shown. An empty list is not told apart
    // from one never fetched, so a kind without objects is queried again each time it is shown.
    std::map<PlBrowseKind, std::vector<std::string>> cached;
};

namespace {

enum : int { objects_list = 6917, values_list = 6918 };

ObTypeWord system_class_of(PlBrowseKind kind)
{
    switch (kind) {
    case PlBrowseKind::application:
        return class_application;
    case PlBrowseKind::menu:
        return class_menu;
    case PlBrowseKind::user_object:
        return class_user_object;
    // Window lands here, and so would system, which has no single class; both callers branch on
    // system before they call.
    default:
        return class_window;
    }
}

// Requires a non-null ob_context, which pl_browse_values checks first. System names are looked up
// in the typedef group by exact match, the others through a global reference; an absent group or
// name gives a none id.
ObClassId class_named(SysPainterContext& context, PlBrowseKind kind, std::string_view name)
{
    ObContext& objects = *context.ob_context;
    if (kind == PlBrowseKind::system) {
        if (objects.typedef_group)
            for (const ObClassEntry& entry : OB_GET_CLASSES_WITHIN_GROUP(objects, objects.typedef_group->index, 16439))
                if (entry.name == name)
                    return entry.class_id;
        return {};
    }
    return OB_GLOBAL_REFERENCE_OF_CLASS(objects, name, system_class_of(kind));
}

// "name ( argument, argument )": a call, once the argument names stand for values of the script.
std::string function_text(const ObFuncInfo& function)
{
    // Arguments "a" and an unnamed one give "f ( a, value )"; no arguments give "f ()".
    std::string text = function.name + " (";
    for (std::size_t i = 0; i < function.arguments.size(); ++i) {
        const ObArgInfo& argument = function.arguments[i];
        text += i == 0 ? " " : ", ";
        text += argument.name.empty() ? "value" : argument.name;
    }
    return text + (function.arguments.empty() ? ")" : " )");
}

void fill_list(HWND dialog, int id, const std::vector<std::string>& lines)
{
    const HWND list = GetDlgItem(dialog, id);
    SendMessage(list, LB_RESETCONTENT);
    for (const std::string& line : lines)
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(line.c_str()));
    // On an empty list this selects nothing, so selected() then returns an empty string.
    SendMessage(list, LB_SETCURSEL, 0);
}

// Reads the text back from the list box instead of indexing the source vector, because the objects
// list has LBS_SORT and may order its rows differently.
std::string selected(HWND dialog, int id)
{
    const HWND list = GetDlgItem(dialog, id);
    const auto row = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return row < 0 ? std::string() : list_text(list, row);
}

void show_values(HWND dialog, PlBrowser& browser)
{
    fill_list(dialog, values_list,
        pl_browse_values(browser.context, browser.kind, selected(dialog, objects_list), browser.paste));
}

void show_objects(HWND dialog, PlBrowser& browser)
{
    auto& objects = browser.cached[browser.kind];
    if (objects.empty())
        objects = pl_browse_objects_of(browser.context, browser.kind);
    fill_list(dialog, objects_list, objects);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the values must be refreshed here for the newly
    // selected first object.
    show_values(dialog, browser);
}

constexpr PlBrowseKind kinds[] = {PlBrowseKind::application, PlBrowseKind::menu, PlBrowseKind::system,
    PlBrowseKind::user_object, PlBrowseKind::window};
constexpr PlPasteKind pastes[] = {PlPasteKind::functions, PlPasteKind::events, PlPasteKind::object_name};

LRESULT PL_BROWSEOBJECTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Keeps the browser pointer for later messages, since only WM_INITDIALOG carries it in
        // lParam.
        SetProp(dialog, "PLBROWSER", lParam);
        auto& browser = *from_lparam<PlBrowser>(lParam);
        pl_init_dialog(browser.context, dialog);
        // The enumerators double as control ids, so a kind or category casts directly to its radio
        // button.
        CheckDlgButton(dialog, static_cast<int>(browser.kind), BST_CHECKED);
        CheckDlgButton(dialog, static_cast<int>(browser.paste), BST_CHECKED);
        show_objects(dialog, browser);
        return true;
    }
    auto* browser = from_lparam<PlBrowser>(GetProp(dialog, "PLBROWSER"));
    // Messages that arrive before WM_INITDIALOG find no property and get the default handling.
    if (!browser || message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    for (const PlBrowseKind kind : kinds)
        if (id == static_cast<int>(kind)) {
            for (const PlBrowseKind other : kinds)
                CheckDlgButton(dialog, static_cast<int>(other), other == kind ? BST_CHECKED : BST_UNCHECKED);
            browser->kind = kind;
            show_objects(dialog, *browser);
            return true;
        }
    for (const PlPasteKind paste : pastes)
        if (id == static_cast<int>(paste)) {
            for (const PlPasteKind other : pastes)
                CheckDlgButton(dialog, static_cast<int>(other), other == paste ? BST_CHECKED : BST_UNCHECKED);
            browser->paste = paste;
            show_values(dialog, *browser);
            return true;
        }
    if (id == objects_list && HIWORD(lParam) == LBN_SELCHANGE) {
        show_values(dialog, *browser);
        return true;
    }
    if (id == IDOK || (id == values_list && HIWORD(lParam) == LBN_DBLCLK)) {
        const std::string value = selected(dialog, values_list);
        // With nothing selected, Paste leaves the dialog open and the clipboard untouched.
        if (value.empty())
            return true;
        set_clipboard_text(value);
        EndDialog(dialog, IDOK);
        return true;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> pl_browse_objects_of(SysPainterContext& context, PlBrowseKind kind)
{
    std::vector<std::string> names;
    if (!context.ob_context)
        return names;
    ObContext& objects = *context.ob_context;
    if (kind == PlBrowseKind::system) {
        if (objects.typedef_group)
            for (const ObClassEntry& entry : OB_GET_CLASSES_WITHIN_GROUP(objects, objects.typedef_group->index, 16439))
                names.push_back(entry.name);
    } else {
        names = OB_GET_OBJNAMES_OF_CLASS(objects, system_class_of(kind));
    }
    // Ignores case. The unsigned char parameters matter: std::tolower is undefined for negative
    // values, which a plain char above 127 can become.
    std::ranges::sort(names, [](const std::string& x, const std::string& y) {
        return std::ranges::lexicographical_compare(
            x, y, [](unsigned char a, unsigned char b) { return std::tolower(a) < std::tolower(b); });
    });
    return names;
}

std::vector<std::string> pl_browse_values(
    SysPainterContext& context, PlBrowseKind kind, std::string_view object, PlPasteKind paste)
{
    std::vector<std::string> values;
    if (!context.ob_context || object.empty())
        return values;
    // Answered before the class lookup, so a name can be pasted even when it resolves to no class.
    if (paste == PlPasteKind::object_name)
        return {std::string(object)};
    const ObClassId id = class_named(context, kind, object);
    if (id.is_none())
        return values;
    ObContext& objects = *context.ob_context;
    // Drops repeated values. Functions are compared by their whole text, so overloads with
    // different argument names each keep a row, while those with identical text share one.
    std::set<std::string> seen;
    if (paste == PlPasteKind::events) {
        for (const ObEventInfo& event : OB_GET_CLASS_EVENT_INFO(objects, id))
            if (seen.insert(event.name).second)
                values.push_back(event.name);
    } else {
        const int count = OB_TOTAL_NUMBER_OF_FUNCS(objects, id);
        // Slots without function information or without a name are skipped, so the list can be
        // shorter than count.
        for (int slot = 0; slot < count; ++slot)
            if (const auto function = OB_GET_FUNC_INFO(objects, id, slot); function && !function->name.empty())
                if (const std::string text = function_text(*function); seen.insert(text).second)
                    values.push_back(text);
    }
    // Compares bytes, so uppercase names come before lowercase ones, unlike the object names. The
    // values list has no LBS_SORT and keeps this order.
    std::ranges::sort(values);
    return values;
}

// Picks the starting kind from the system class of the edited object. Without an object or an
// object manager it stays at system; a class other than window, menu or user object starts at
// application. The caller owns the result and releases it with PL_BROWSERCLOSE.
PlBrowser* PL_BROWSEROPEN(SysPainterContext& context, ObClassId edited)
{
    auto* browser = new PlBrowser{context, edited};
    if (!edited.is_none() && context.ob_context) {
        switch (OB_GET_SYSTEM_CLASS(*context.ob_context, edited)) {
        case class_window:
            browser->kind = PlBrowseKind::window;
            break;
        case class_menu:
            browser->kind = PlBrowseKind::menu;
            break;
        case class_user_object:
            browser->kind = PlBrowseKind::user_object;
            break;
        default:
            browser->kind = PlBrowseKind::application;
            break;
        }
    }
    return browser;
}

int PL_BROWSERRUN(PlBrowser* browser, HWND owner)
{
    if (!browser)
        return IDCANCEL;
    using namespace dlg;
    // The radio ids repeat the values of PlBrowseKind and PlPasteKind and must change together
    // with them. LBS_NOTIFY makes the lists report selections and double clicks, and WS_GROUP
    // starts a separate group for the paste categories.
    const DialogTemplate dialog{"Object Browser",
        with_buttons(
            row({column({captioned("&Objects:", list(objects_list).with(LBS_SORT | LBS_NOTIFY).width(26).lines(14)),
                     group("Object Types",
                         grid({{radio(6971, "&Application"), radio(6975, "&Menu")},
                             {radio(6978, "S&ystem"), radio(6979, "&User Object")}, {radio(6980, "&Window")}}))}),
                column({captioned("Paste &Values:",
                            list(values_list).with(LBS_NOTIFY | WS_HSCROLL).width(44).lines(14).grow()),
                    group("Paste Category",
                        row({radio(6982, "Fu&nctions").with(WS_GROUP), radio(6984, "&Events"),
                            radio(6987, "Obje&ct Name")}))})}),
            {default_button(IDOK, "&Paste"), cancel()})};
    // The pointer reaches the dialog procedure as the lParam of WM_INITDIALOG, so the browser must
    // not be closed while the dialog is up.
    return pl_dialog_box_param(dialog, owner, PL_BROWSEOBJECTDLGPROC, to_lparam(browser));
}

void PL_BROWSERCLOSE(PlBrowser* browser)
{
    delete browser;
}

} // namespace kv
