// The Variables window: the stopped application's variables as a tree in an owner-drawn list.
// Global, Shared and Local open into variables, windows and menus; a structure or object opens into
// its fields and an array into its elements, labelled with their own subscripts.
//
// The list's lines and the session's items go together, index for index. An item is known again
// after a stop by its path, the labels from the top down, so that what was open is opened again.
// Only open parts are read, when they are opened or the run stops again.
#include "painters/script/debugger/debugger.h"

#include "frame/current_application.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/value_queries.h"
#include "painters/script/strings.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "print/print.h"
#include "rtfunc/builtins/format_value.h"
#include "rtfunc/windows/run_control.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view variables_class = "kvvar030";
// Counted in bytes. A string of exactly 128 is still shown whole; one of 129 loses its last byte
// and gains the "(more)" mark.
constexpr std::size_t shown_string_length = 128;

// The numbers carry meaning beyond their names. scope_of sorts kinds by range, 1 to 4, 5 to 11 and
// from 12 up, and children_of gets the kind of a group's variables by adding one to the group's
// own kind. A new kind has to fit both rules.
enum Kind : int {
    kind_global = 1,
    kind_global_variable = 2,
    kind_open_window = 3,
    kind_open_menu = 4,
    kind_shared = 5,
    kind_application = 6,
    kind_shared_variable = 7,
    kind_window_group = 8,
    kind_window_shared = 9,
    kind_menu_group = 10,
    kind_menu_shared = 11,
    kind_local = 12,
    kind_local_variable = 13,
};

// How an item is reached from the one above it. children_of looks at access_field and
// access_element before it looks at the kind, because a part of a value carries the kind of the
// variable it belongs to.
enum Access : int {
    access_none = 1,
    access_variable = 2,
    access_window = 3,
    access_menu = 4,
    access_field = 5,
    access_element = 6
};

// Null while the context has no run. Callers then show the top items unopenable and find no
// children. The pointer leads into the run, so it is fetched anew for each operation and not kept.
ObContext* run_objects(const PsDebugSession& session)
{
    return session.context->run ? &session.context->run->ob_context : nullptr;
}

// 1 is global, 2 shared and 3 local. The numbers are used directly elsewhere: ps_add_watch picks a
// prefix by them, watch_label asks for 2 and ps_refresh_watch for 3.
int scope_of(int kind)
{
    if (kind <= kind_open_menu)
        return 1;
    return kind >= kind_local ? 3 : 2;
}

std::string quoted(const std::string& text)
{
    if (text.size() <= shown_string_length)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, shown_string_length) + "\" (more)";
}

// The value text of an item that shows one; arrays show the sizes of their dimensions.
void compute_value_text(ObContext& objects, PsVarItem& item)
{
    item.value_text.clear();
    if (!item.value_item || item.unavailable || !item.value)
        return;
    // An array's text brings its own leading space and brackets, so the places that write a line
    // leave out the " = " for arrays. Extents of 3 and 4 give " [3, 4]".
    if (item.value->is_array()) {
        const std::optional<ObArrayInfo> info = OB_GET_ARRAY_INFO(*item.value);
        std::string sizes;
        for (const ObArrayBounds& bounds : info ? info->bounds : std::vector<ObArrayBounds>{})
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(bounds.extent());
        // An array without bounds shows the number of elements it holds at present.
        if (info && info->bounds.empty())
            sizes = std::to_string(info->elements.size());
        item.value_text = " [" + sizes + "]";
        return;
    }
    // A structure or object gets no text of its own; its fields tell its value when it is opened.
    if (OB_IS_A_TYPEDEF(objects, *item.value))
        return;
    // A null string is not quoted but goes on to the general formatting below, so it does not look
    // like an empty one.
    if (item.value->type == type_string && !item.value->is_null()) {
        item.value_text = quoted(item.value->text());
        return;
    }
    item.value_text = FN_FORMATDATA(*item.value).value_or("");
}

// The element's label: its subscripts, the first varying fastest.
std::string element_label(const std::vector<ObArrayBounds>& bounds, std::size_t offset)
{
    // Without bounds the elements are counted from one: offset 0 is " [1]".
    if (bounds.empty())
        return fmt::format(" [{}]", offset + 1);
    std::string label = " [";
    // The offset is taken apart like a number with mixed digits. With bounds 1 to 3 and 0 to 1,
    // offset 4 gives 4 % 3 = 1, so subscript 2, then 4 / 3 = 1 and 1 % 2 = 1, so subscript 1: "
    // [2, 1]".
    for (std::size_t d = 0; d < bounds.size(); ++d) {
        // At least one, so that an empty dimension does not lead to a division by zero.
        const int extent = std::max(1, bounds[d].extent());
        label += (d ? ", " : "") + std::to_string(bounds[d].lower + static_cast<int>(offset % extent));
        offset /= extent;
    }
    return label + "]";
}

// What children_of finds under an item, before make_item turns it into a line of the tree.
// resolve_chain searches these by label without touching the list.
struct Child {
    int kind;
    int access;
    std::string label;
    std::string name;
    std::string type_name;
    int number = 0;
    // Not owned through this pointer: it leads into the run's data or to the copy held in owned.
    // Null for the application row, which has no value, and for a variable whose value can't be
    // had.
    const OtValue* value = nullptr;
    ObGroupIndex group = no_group;
    std::shared_ptr<const OtValue> owned; // a value that the run handed over as a copy
};

// The one place that adds to the items, so that the list gets a line at the same index. It may
// move the items in memory; references into session.items do not outlive the call.
void insert_item(PsDebugSession& session, int at, PsVarItem item)
{
    session.items.insert(session.items.begin() + at, std::move(item));
    // Parents are indexes, so those at or past the insertion point move up by one: after an
    // insertion at 2, an item whose parent was 2 has parent 3. The new item's own parent is
    // already right and is left alone.
    for (PsVarItem& each : session.items)
        if (each.parent >= at && &each != &session.items[at])
            ++each.parent;
    // The string is 0 because the list is owner-drawn and keeps no text; draw_item takes the text
    // from the item at the same index.
    SendMessage(session.variables_list, LB_INSERTSTRING, at, 0);
}

// Works without touching the session, so that both the tree and resolve_chain can build their
// items with it. The item above must already have its path and depth.
PsVarItem make_item(ObContext* objects, const PsVarItem& above, Child child)
{
    PsVarItem item;
    item.kind = child.kind;
    item.scope = scope_of(child.kind);
    item.access = child.access;
    item.depth = above.depth + 1;
    item.label = std::move(child.label);
    // The label as it stands becomes the last step of the path. resolve_chain and
    // ps_refresh_variables compare these texts, so a change to how labels are written also changes
    // what they find.
    item.path = above.path + "/" + item.label;
    item.name = std::move(child.name);
    item.type_name = std::move(child.type_name);
    item.number = child.number;
    item.value = child.value;
    item.owned_value = std::move(child.owned);
    item.group = child.group;
    // These three head a group of shared variables and have no value. They return early, or the
    // missing value would mark them unavailable. They open only if the group has shared variables.
    if (child.kind == kind_application || child.kind == kind_window_group || child.kind == kind_menu_group) {
        item.openable = objects && !OB_GET_SHARED_VAR_INFO(*objects, item.group, true, false).empty();
        return item;
    }
    item.value_item = true;
    item.unavailable = !item.value;
    // The instance is kept in the item because children_of reads the fields through it. A
    // structure or object is openable even if it turns out to have no fields.
    if (item.value && objects && !item.value->is_array() && OB_IS_A_TYPEDEF(*objects, *item.value)) {
        item.instance = item.value->instance_ref();
        item.openable = true;
    } else if (item.value && item.value->is_array()) {
        const std::optional<ObArrayInfo> info = OB_GET_ARRAY_INFO(*item.value);
        // An array with no elements has nothing to open and is drawn with a dot.
        item.openable = info && !info->elements.empty();
    }
    if (objects)
        compute_value_text(*objects, item);
    return item;
}

// The children go in right after the parent, in order; the parent's count is how many.
void add_children(PsDebugSession& session, int parent, std::vector<Child> children)
{
    ObContext* objects = run_objects(session);
    int at = parent + 1;
    const int count = static_cast<int>(children.size());
    for (Child& child : children) {
        // The parent is looked up by index on each turn, since the insertion before may have moved
        // the items. It stays at that index because the children go in behind it.
        PsVarItem item = make_item(objects, session.items[parent], std::move(child));
        item.parent = parent;
        insert_item(session, at++, std::move(item));
    }
    // The count is also the mark of being open. An item opened without finding children keeps 0
    // and goes on being drawn with a +.
    session.items[parent].shown_children = count;
}

// The label is the type, a space and the name, as in "long total"; name_in later cuts it at that
// first space.
std::vector<Child> variables_of(const std::vector<ObVarInfo>& infos, int kind, ObGroupIndex group)
{
    std::vector<Child> children;
    for (const ObVarInfo& info : infos)
        children.push_back({kind, access_variable, fmt::format("{} {}", info.type_name, info.name), info.name,
            info.type_name, info.number, info.value, group});
    return children;
}

ObGroupIndex group_of_value(ObContext& objects, const OtValue& value)
{
    return OB_GET_OBINST_CLASS_HNDL(objects, value.instance_ref()).group;
}

// With shared set, the rows stand for the shared variables of a window or menu and read "For ...";
// otherwise they stand for the object itself.
std::vector<Child> objects_of(
    ObContext& objects, const std::vector<FnDebugObjectRecord>& records, int kind, int access, bool shared)
{
    std::vector<Child> children;
    for (const FnDebugObjectRecord& record : records) {
        const std::string label = shared ? fmt::format("For {} {}", record.kind, record.name)
                                         : fmt::format("{} {}", record.kind, record.name);
        // The records last only as long as the caller's call, so the value is copied to the heap.
        // The item's value points into this copy, and its owned_value keeps the copy alive.
        auto owned = std::make_shared<const OtValue>(record.value);
        children.push_back({kind, access, label, record.name, std::string(record.kind), 0, owned.get(),
            group_of_value(objects, record.value), owned});
    }
    return children;
}

// The group under which the application's global and shared variables are looked up; no_group when
// no application is set.
ObGroupIndex application_group(PsDebugSession& session, ObContext& objects)
{
    const auto& application = session.context->application;
    return application ? OB_GLOBAL_REFERENCE(objects, application->name).group : no_group;
}

void repaint(PsDebugSession& session)
{
    InvalidateRect(session.variables_list, nullptr, true);
}

// Draws a line of either list: the caller passes the items that belong to the window. What it
// writes must stay in step with update_extent, which measures the same text at the same indent.
void draw_item(const PsDebugSession& session, const std::vector<PsVarItem>& items, const DRAWITEMSTRUCT& draw)
{
    // The item the keys are on is framed, and an empty list that has the keys frames its first row.
    const bool focused = draw.itemState & ODS_FOCUS;
    // An empty list box asks for item -1, so the index is checked before it is used.
    if (draw.itemID < 0 || draw.itemID >= static_cast<int>(items.size())) {
        if (focused)
            DrawFocusRect(draw.hDC, draw.rcItem);
        return;
    }
    const PsVarItem& item = items[draw.itemID];
    const HDC dc = draw.hDC;
    const bool selected = draw.itemState & ODS_SELECTED;
    // Only the text shows the selection; the picture stays on the window's colour, where it can be seen.
    FillRect(dc, draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // The text is indented by line height plus 3 for each level. With a height of 16, depth 1 and
    // the rectangle at 0, the text starts at 22 and the box runs from 5 to 17, 12 pixels each way.
    const int height = session.line_height;
    // The item's rectangle starts left of the list by what it is scrolled sideways.
    const int text_x = draw.rcItem.left + item.depth * (height + 3) + 3;
    // The picture: a box with + or - for what opens, a dot for a leaf.
    const RECT box{text_x - height - 1, draw.rcItem.top + 4, text_x - 5, draw.rcItem.top + height};
    // Grey goes before the selection's colour, so that an unavailable item can be told even when
    // it is selected.
    SetTextColor(dc,
        GetSysColor(item.unavailable ? COLOR_GRAYTEXT
                : selected           ? COLOR_HIGHLIGHTTEXT
                                     : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.openable) {
        FrameRect(dc, box, GetSysColorBrush(COLOR_WINDOWTEXT));
        const int middle = (box.top + box.bottom) / 2;
        const int centre = (box.left + box.right) / 2;
        const RECT across{box.left + 2, middle, box.right - 2, middle + 1};
        FillRect(dc, across, GetSysColorBrush(COLOR_WINDOWTEXT));
        // The upright stroke makes the - into a + and is drawn only while no children are shown.
        if (!item.shown_children) {
            const RECT down{centre, box.top + 2, centre + 1, box.bottom - 2};
            FillRect(dc, down, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    } else {
        const RECT dot{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4};
        FillRect(dc, dot, GetSysColorBrush(COLOR_GRAYTEXT));
    }
    std::string text = item.label;
    // An unavailable item may still hold the text of an earlier stop, so its text is left out.
    if (!item.value_text.empty() && !item.unavailable)
        text += (item.value && item.value->is_array() ? "" : " = ") + item.value_text;
    if (selected) {
        // The highlight reaches a little past the text on either side, or a glyph whose stroke ends where the
        // text ends, as "]" does, stands at its edge and melts into the window's colour.
        const SIZE size = GetTextExtent(dc, text);
        const RECT band{text_x - 1, draw.rcItem.top + 2, text_x + size.cx + 2, draw.rcItem.top + 2 + size.cy};
        FillRect(dc, band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    TextOut(dc, text_x, draw.rcItem.top + 2, text);
    // Last, because the focus rectangle inverts the pixels under it; anything drawn later would
    // break the frame.
    if (focused)
        DrawFocusRect(dc, draw.rcItem);
}

// How far the list scrolls sideways: to the end of its widest line, as draw_item writes it.
void update_extent(const PsDebugSession& session, HWND list, const std::vector<PsVarItem>& items)
{
    // Either window may not have been opened yet, and then there is no list to measure for.
    if (!list)
        return;
    ClientDC dc(list);
    const Selected chosen{static_cast<HDC>(dc), GetStockObject(SYSTEM_FONT)};
    int widest = 0;
    for (const PsVarItem& item : items) {
        std::string text = item.label;
        if (!item.value_text.empty() && !item.unavailable)
            text += (item.value && item.value->is_array() ? "" : " = ") + item.value_text;
        // The same indent as text_x in draw_item. The 8 added below leave room for the highlight,
        // which reaches 2 past the text.
        widest =
            std::max(widest, item.depth * (session.line_height + 3) + 3 + GetTextExtent(static_cast<HDC>(dc), text).cx);
    }
    SendMessage(list, LB_SETHORIZONTALEXTENT, widest + 8);
}

void update_extent(PsDebugSession& session)
{
    update_extent(session, session.variables_list, session.items);
}

void update_watch_extent(PsDebugSession& session)
{
    update_extent(session, session.watch_list, session.watches);
}

// What can be opened is toggled, a plain value goes to be changed, and the rest beeps: unavailable
// items, empty arrays and headings with nothing in them.
void on_double_click(PsDebugSession& session)
{
    const int index = static_cast<int>(SendMessage(session.variables_list, LB_GETCURSEL));
    if (index < 0 || index >= static_cast<int>(session.items.size())) {
        MessageBeep();
        return;
    }
    // This reference is good only until the item is opened or closed, since both change the
    // vector; it is not used after those calls.
    const PsVarItem& item = session.items[index];
    if (item.openable && !item.unavailable) {
        if (item.shown_children)
            ps_close_var_item(session, index);
        else
            ps_open_var_item(session, index);
        update_extent(session);
        repaint(session);
    } else if (item.value_item && !item.unavailable && !(item.value && item.value->is_array())) {
        if (!ps_modify_variable(session, index))
            return;
    } else {
        MessageBeep();
    }
}

// Declared ahead for the function below. Its body needs children_of and therefore stands after it.
std::vector<PsVarItem> resolve_chain(PsDebugSession& session, const std::string& path);

// A watch is changed through the path it was watched by, read again, as it may have moved.
void on_watch_double_click(PsDebugSession& session)
{
    const int index = static_cast<int>(SendMessage(session.watch_list, LB_GETCURSEL));
    if (index < 0 || index >= static_cast<int>(session.watches.size())) {
        MessageBeep();
        return;
    }
    const PsVarItem& watch = session.watches[index];
    // A local watched in another script has been marked unavailable by ps_refresh_watch and stops
    // here. Otherwise its path could lead to a local of the same name and type in the script now
    // stopped.
    if (!watch.value_item || watch.unavailable || (watch.value && watch.value->is_array())) {
        MessageBeep();
        return;
    }
    // The whole chain is handed on, not just the last item, as a field or element is reached
    // through the items above it.
    std::vector<PsVarItem> chain = resolve_chain(session, watch.path);
    if (chain.empty() || chain.back().unavailable) {
        MessageBeep();
        return;
    }
    // The item read afresh has only its own short label; the watch's label also names the variable
    // it lies in.
    chain.back().label = watch.label;
    ps_modify_variable_in(session, std::move(chain));
}

// Shift with a click adds a variable to the watches, or takes a watch away; the other list lets go of
// its selection.
void on_selection(PsDebugSession& session, bool in_watches)
{
    // GetKeyState has its high bit set while the key is down, which makes the result negative.
    const bool shifted = GetKeyState(VK_SHIFT) < 0;
    if (in_watches) {
        if (shifted)
            ps_remove_watch(session);
        // Setting the selection by message brings no LBN_SELCHANGE, so the two lists do not call
        // each other in turn.
        if (session.variables_list)
            SendMessage(session.variables_list, LB_SETCURSEL, -1);
        return;
    }
    if (shifted) {
        // This comes before the watch list is told to let go of its selection, because adding the
        // first watch is what creates that list. The layout follows, as the watch window may just
        // have been made or shown.
        ps_add_watch(session);
        if (PsSheet* sheet = ps_sheet(session.sheet))
            ps_debug_layout(*sheet);
    }
    if (session.watch_list)
        SendMessage(session.watch_list, LB_SETCURSEL, -1);
}

// The panes are direct children of the sheet's window, so the parent leads to the session. Null
// when the sheet is gone or has no debug session.
std::shared_ptr<PsDebugSession> session_of_window(HWND window)
{
    PsSheet* sheet = ps_sheet(GetParent(window));
    return sheet ? sheet->debug : nullptr;
}

// One procedure serves both panes and tells them apart by comparing the window with watch_window.
// The list in either pane has the same id.
LRESULT PS_VARSWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Held for the message: Modify Variable may see the sheet close.
    const std::shared_ptr<PsDebugSession> session = session_of_window(window);
    switch (message) {
    case WM_SIZE:
        // The pane can be sized before its list has been created.
        if (HWND list = GetDlgItem(window, ps_variables_list_id))
            MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_DRAWITEM:
        if (session)
            draw_item(*session, window == session->watch_window ? session->watches : session->items,
                *from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_MEASUREITEM:
        // A list with lines of fixed height asks once, while it is being created, so line_height
        // has to be set in the session before that. The 4 leave 2 pixels above the text, where
        // draw_item starts it.
        from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = (session ? session->line_height : 16) + 4;
        return 1;
    case WM_COMMAND:
        // Here the control's id is the whole of wParam and the notification is the high word of
        // lParam.
        if (!session || wParam != ps_variables_list_id)
            return 0;
        if (HIWORD(lParam) == LBN_DBLCLK) {
            if (window == session->watch_window)
                on_watch_double_click(*session);
            else
                on_double_click(*session);
        } else if (HIWORD(lParam) == LBN_SELCHANGE) {
            on_selection(*session, window == session->watch_window);
        }
        return 0;
    case WM_VKEYTOITEM:
        // The answer tells the list what to do with the key: -2 means it has been dealt with, -1
        // leaves it to the list, which keeps the arrow keys working.
        if (session && wParam == VK_TAB) {
            ps_focus_next_pane(*session, HWND{LOWORD(lParam)}, is_key_down(VK_SHIFT));
            return -2;
        }
        // Enter or Space on an item does what a double-click does.
        if (!session || (wParam != VK_RETURN && wParam != VK_SPACE))
            return -1;
        // The double-click handlers act on the list's selection, so the item the keys are on is
        // selected first.
        ps_select_framed_item(lParam);
        if (window == session->watch_window)
            on_watch_double_click(*session);
        else
            on_double_click(*session);
        return -2;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void register_class()
{
    // Both panes share the class, and a second registration under the same name would fail, so an
    // existing one is used.
    if (GetClassInfo(ps_module(), variables_class))
        return;
    WNDCLASS type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = PS_VARSWND;
    type.hInstance = ps_module();
    type.hCursor = LoadCursor({}, IDC_ARROW);
    // A system colour plus one stands for that colour's brush in a window class.
    type.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    type.lpszClassName = std::string(variables_class);
    RegisterClass(type);
}

} // namespace

// Makes an empty pane with its list for either window and hands the list back through the
// reference. The size of 100 is provisional; WM_SIZE fits the list to the pane.
HWND create_pane(PsDebugSession& session, HWND& list)
{
    register_class();
    const HWND pane = CreateWindow(variables_class, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 100, 100,
        session.sheet, child_id(0), ps_module());
    // LBS_NOTIFY brings the selection and double-click notifications and LBS_WANTKEYBOARDINPUT the
    // WM_VKEYTOITEM messages that PS_VARSWND handles. LBS_NOINTEGRALHEIGHT lets the list fill the
    // pane instead of shrinking to whole lines.
    list = CreateWindow("listbox", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT
            | LBS_WANTKEYBOARDINPUT,
        0, 0, 100, 100, pane, child_id(ps_variables_list_id), ps_module());
    return pane;
}

void ps_show_variables_window(PsDebugSession& session)
{
    // Once made, the window is only hidden and shown again, so the list keeps its contents and
    // what was open in it.
    if (session.variables_window) {
        ShowWindow(session.variables_window, IsWindowVisible(session.variables_window) ? SW_HIDE : SW_SHOW);
        return;
    }
    session.variables_window = create_pane(session, session.variables_list);
    // Values are read only while the run is stopped; a window opened earlier stays empty until it
    // is filled.
    if (session.stopped)
        ps_fill_variables(session);
}

void ps_show_watch_window(PsDebugSession& session)
{
    if (session.watch_window) {
        ShowWindow(session.watch_window, IsWindowVisible(session.watch_window) ? SW_HIDE : SW_SHOW);
        return;
    }
    session.watch_window = create_pane(session, session.watch_list);
}

// Items and lines go together here too. The watches are not touched.
void ps_clear_variables(PsDebugSession& session)
{
    session.items.clear();
    if (session.variables_list)
        SendMessage(session.variables_list, LB_RESETCONTENT);
}

void ps_fill_variables(PsDebugSession& session)
{
    if (!session.variables_list)
        return;
    ps_clear_variables(session);
    ObContext* objects = run_objects(session);
    // Without a run the three headings still appear, but none of them can be opened.
    const ObGroupIndex group = objects ? application_group(session, *objects) : no_group;
    const struct {
        int kind;
        std::string_view label;
    } tops[] = {{kind_global, "Global"}, {kind_shared, "Shared"}, {kind_local, "Local"}};
    for (const auto& top : tops) {
        PsVarItem item;
        item.kind = top.kind;
        item.scope = scope_of(top.kind);
        item.label = std::string(top.label);
        item.path = item.label;
        item.group = group;
        // Local opens only if the present script has local variables. Global and Shared open
        // whenever there is a run, because they also list windows and menus.
        item.openable = objects && (top.kind != kind_local || !OB_GET_LOCAL_VAR_INFO(*objects).empty());
        insert_item(session, static_cast<int>(session.items.size()), std::move(item));
    }
    update_extent(session);
    repaint(session);
}

namespace {

// Reads what lies directly under an item and changes neither the tree nor the list, so
// ps_open_var_item and resolve_chain share it and agree on the labels. Empty without a run.
std::vector<Child> children_of(PsDebugSession& session, const PsVarItem& item)
{
    ObContext* objects = run_objects(session);
    RtContext* run = session.context->run;
    std::vector<Child> children;
    if (!objects || !run)
        return children;
    // Fields and elements keep the kind of the item they belong to, and open as values do.
    const bool is_value_part = item.access == access_field || item.access == access_element;
    // 0 is no kind, so a field or element goes to the default case. By its inherited kind alone, a
    // structure inside an open window would be taken for another sort of item.
    switch (is_value_part ? 0 : item.kind) {
    case kind_global: {
        children =
            variables_of(OB_GET_SHARED_VAR_INFO(*objects, item.group, false, true), kind_global_variable, item.group);
        std::vector<Child> windows = objects_of(*objects, FN_RTWNDINFO(*run), kind_open_window, access_window, false);
        std::vector<Child> menus = objects_of(*objects, FN_RTMENUINFO(*run), kind_open_menu, access_menu, false);
        std::ranges::move(windows, std::back_inserter(children));
        std::ranges::move(menus, std::back_inserter(children));
        break;
    }
    case kind_shared: {
        const std::string name = session.context->application ? session.context->application->name : std::string();
        // The application's row comes first and is there even without an application, then with an
        // empty name.
        children.push_back({kind_application, access_none, fmt::format("For application {}", name), name, "application",
            0, nullptr, item.group});
        std::vector<Child> windows = objects_of(*objects, FN_RTWNDINFO(*run), kind_window_group, access_window, true);
        std::vector<Child> menus = objects_of(*objects, FN_RTMENUINFO(*run), kind_menu_group, access_menu, true);
        std::ranges::move(windows, std::back_inserter(children));
        std::ranges::move(menus, std::back_inserter(children));
        break;
    }
    case kind_application:
    case kind_window_group:
    case kind_menu_group:
        // The kind one past the group's is that of its variables: 6 gives 7, 8 gives 9 and 10
        // gives 11.
        children = variables_of(OB_GET_SHARED_VAR_INFO(*objects, item.group, true, false), item.kind + 1, item.group);
        break;
    case kind_local:
        children = variables_of(OB_GET_LOCAL_VAR_INFO(*objects), kind_local_variable, item.group);
        break;
    // Variables, open windows and menus, and parts of values all open by what their value holds:
    // elements for an array, fields for an instance.
    default:
        if (!item.value)
            break;
        if (item.value->is_array()) {
            const std::optional<ObArrayInfo> info = OB_GET_ARRAY_INFO(*item.value);
            for (std::size_t n = 0; info && n < info->elements.size(); ++n) {
                // A structure element is made on the script's first use of it; it is shown as that use finds it.
                if (info->elements[n].is_structure())
                    ot_init_value_data(*objects, info->elements[n]);
                std::string label = element_label(info->bounds, n);
                // The element takes the array's type name, since the label holds only the
                // subscripts; watch_label needs the type to write "long s.rows [2]".
                children.push_back({item.kind, access_element, label, label, item.type_name, static_cast<int>(n + 1),
                    &info->elements[n], item.group});
            }
        } else if (!item.instance.is_none()) {
            for (const ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(*objects, item.instance))
                children.push_back({item.kind, access_field, fmt::format("{} {}", field.type_name, field.name),
                    field.name, field.type_name, field.number, field.value, item.group});
        }
        break;
    }
    return children;
}

} // namespace

void ps_open_var_item(PsDebugSession& session, int index)
{
    // An open item is left as it is, or its children would be put in a second time.
    if (session.items[index].shown_children)
        return;
    // The children are gathered completely before the first is inserted, because the item passed
    // here lies in the vector that then grows.
    std::vector<Child> children = children_of(session, session.items[index]);
    // Drawing is held back while the lines go in. The caller repaints afterwards and measures the
    // width again.
    SendMessage(session.variables_list, WM_SETREDRAW, 0);
    add_children(session, index, std::move(children));
    SendMessage(session.variables_list, WM_SETREDRAW, 1);
}

void ps_close_var_item(PsDebugSession& session, int index)
{
    const int depth = session.items[index].depth;
    int end = index + 1;
    // The descendants are the unbroken row of deeper items after this one, so open children within
    // it go too.
    while (end < static_cast<int>(session.items.size()) && session.items[end].depth > depth)
        ++end;
    // From the last line up, so that the indexes still to be deleted do not shift.
    for (int n = end - 1; n > index; --n)
        SendMessage(session.variables_list, LB_DELETESTRING, n);
    session.items.erase(session.items.begin() + index + 1, session.items.begin() + end);
    // Items past the gap have their parents moved down by the number removed. Closing item 2 with
    // end at 6 takes out 3 to 5, and a parent of 7 becomes 4. Parents inside the gap belonged to
    // items that are gone as well.
    for (PsVarItem& each : session.items)
        if (each.parent >= end)
            each.parent -= end - index - 1;
    session.items[index].shown_children = 0;
}

void ps_refresh_variables(PsDebugSession& session)
{
    // Taken before the refill, which clears the items. The paths are in list order, a parent
    // before its children, so an item's parent is open again by the time the item is looked for.
    std::vector<std::string> opened;
    for (const PsVarItem& item : session.items)
        if (item.shown_children)
            opened.push_back(item.path);
    const int top = static_cast<int>(SendMessage(session.variables_list, LB_GETTOPINDEX));
    // The top line is remembered by path, as its index may differ once the values have been read
    // again.
    const std::string top_path =
        top >= 0 && top < static_cast<int>(session.items.size()) ? session.items[top].path : std::string();
    SendMessage(session.variables_list, WM_SETREDRAW, 0);
    ps_fill_variables(session);
    for (const std::string& path : opened) {
        const auto found = std::ranges::find(session.items, path, &PsVarItem::path);
        // What no longer exists or can't be opened now is passed over, and whatever was open
        // beneath it is then not found either.
        if (found != session.items.end() && found->openable)
            ps_open_var_item(session, static_cast<int>(found - session.items.begin()));
    }
    const auto at_top = std::ranges::find(session.items, top_path, &PsVarItem::path);
    if (at_top != session.items.end())
        SendMessage(session.variables_list, LB_SETTOPINDEX, at_top - session.items.begin());
    SendMessage(session.variables_list, WM_SETREDRAW, 1);
    update_extent(session);
    repaint(session);
}

namespace {

// The name in a label: what follows the type.
std::string_view name_in(std::string_view label)
{
    // "long total" gives "total". An element's label starts with a space, so " [2]" gives "[2]".
    const std::size_t space = label.find(' ');
    return space == std::string_view::npos ? label : label.substr(space + 1);
}

// "long s.rows [2]": the item's type, then the names from the variable down.
std::string watch_label(const PsVarItem& item)
{
    const std::vector<std::string_view> steps = split(item.path, '/');
    // The number of steps down to the variable itself. A shared variable has its group's row in
    // between, as in "Shared/For window w_main/long count", so it takes three steps where the
    // others take two.
    const int top_depth = item.scope == 2 ? 3 : 2;
    // A variable's own label already has its type and name, and a heading or group keeps its label
    // too.
    if (!item.value_item || item.depth <= top_depth)
        return item.label;
    std::string label = item.type_name + " " + std::string(name_in(steps[top_depth - 1]));
    for (std::size_t n = top_depth; n < steps.size(); ++n)
        label += "." + std::string(name_in(steps[n]));
    // The loop above joined the subscripts with a dot as if they were names. "long s.rows.[2]"
    // becomes "long s.rows [2]".
    for (std::size_t dot = label.find(".["); dot != std::string::npos; dot = label.find(".[", dot))
        label[dot] = ' ';
    return label;
}

// The items along the path, read afresh, from the top down; empty when a step is not there any more.
std::vector<PsVarItem> resolve_chain(PsDebugSession& session, const std::string& path)
{
    ObContext* objects = run_objects(session);
    if (!objects)
        return {};
    // The path is followed through children_of and not through the shown items, so a watch is
    // found even if its parents are closed in the Variables window.
    const std::vector<std::string_view> steps = split(path, '/');
    std::vector<PsVarItem> chain(1);
    PsVarItem& top_item = chain.front();
    const int top = steps[0] == "Global" ? kind_global : steps[0] == "Shared" ? kind_shared : kind_local;
    top_item.kind = top;
    top_item.scope = scope_of(top);
    top_item.label = std::string(steps[0]);
    top_item.path = top_item.label;
    top_item.group = application_group(session, *objects);
    for (std::size_t n = 1; n < steps.size(); ++n) {
        std::vector<Child> children = children_of(session, chain.back());
        // The label has to match exactly, type included; a variable that now has another type
        // counts as gone. Of equal labels the first is taken.
        const auto found = std::ranges::find(children, steps[n], &Child::label);
        if (found == children.end())
            return {};
        PsVarItem next = make_item(objects, chain.back(), std::move(*found));
        // An index into this chain, not into the session's items.
        next.parent = static_cast<int>(chain.size()) - 1;
        chain.push_back(std::move(next));
    }
    return chain;
}

// For callers that want only the value at the end of the path; nothing when a step of it is gone.
std::optional<PsVarItem> resolve(PsDebugSession& session, const std::string& path)
{
    std::vector<PsVarItem> chain = resolve_chain(session, path);
    if (chain.empty())
        return std::nullopt;
    return std::move(chain.back());
}

// The watch list must exist, as the callers make sure: InvalidateRect with a null window would
// repaint every window.
void repaint_watches(PsDebugSession& session)
{
    InvalidateRect(session.watch_list, nullptr, true);
}

// One item's line; what goes past the page's right edge goes on over the lines below, indented
// under the item's label.
void print_line(PrpJobHandle job, std::string line, std::size_t indent)
{
    const int width = PRP_GETVALUE(job, PrpValue::page_width);
    const std::string margin(indent, ' ');
    while (true) {
        std::size_t fits = line.size();
        // If the page width isn't known, the line is printed in one piece.
        if (width > 0 && PRP_GETSTRINGWIDTH(job, line) > width) {
            // At least one byte past the margin is taken. The rest gets the same margin in front,
            // so with less than that the line would never get shorter.
            std::size_t low = std::min(indent + 1, line.size());
            std::size_t high = line.size();
            while (low < high) {
                // Rounded up, or the search would not end: with low 4 and high 5, rounding down
                // gives 4 again and low stays where it is.
                const std::size_t middle = (low + high + 1) / 2;
                if (PRP_GETSTRINGWIDTH(job, std::string_view(line).substr(0, middle)) <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            fits = low;
            // A character is not cut in two.
            while (fits > indent + 1 && fits < line.size() && (static_cast<unsigned char>(line[fits]) & 0xC0) == 0x80)
                --fits;
        }
        PRP_PRINTSTRING(job, line.substr(0, fits) + "\r\n");
        if (fits >= line.size())
            return;
        // With an indent of 4, a line of 15 bytes of which 10 fit leaves 5, and the next round
        // starts with 4 spaces and those 5.
        line = margin + line.substr(fits);
    }
}

} // namespace

void ps_add_watch(PsDebugSession& session)
{
    // The list's own -1 for no selection and a list not yet made both end in the beep below.
    const int index = session.variables_list ? static_cast<int>(SendMessage(session.variables_list, LB_GETCURSEL)) : -1;
    if (index < 0 || index >= static_cast<int>(session.items.size())) {
        MessageBeep();
        return;
    }
    // The watch list has to exist before the messages further down are sent to it.
    if (!session.watch_window)
        ps_show_watch_window(session);
    else if (!IsWindowVisible(session.watch_window))
        ShowWindow(session.watch_window, SW_SHOW);
    PsVarItem watch = session.items[index];
    // Before the depth is reset below, since watch_label reads it to tell a variable from a part
    // of one.
    watch.label = watch_label(watch);
    if (watch.value_item && SYS_PROFILE_GET_INT(session.context, "debug", "WatchScope", 0)) {
        constexpr std::string_view scopes[] = {"", "Global ", "Shared ", "Local "};
        // The scope numbers 1 to 3 pick the prefix, as in "Local long total". The clamp keeps any
        // other number within the table.
        watch.label = std::string(scopes[std::clamp(watch.scope, 0, 3)]) + watch.label;
    }
    // The watch list is flat: a watch stands at the first level and doesn't open. Its path stays
    // the full one, which is how it is found again.
    watch.depth = 1;
    watch.shown_children = 0;
    watch.openable = false;
    watch.parent = -1;
    // The script stopped in at this moment; ps_refresh_watch compares it to know whether a watched
    // local is in view.
    watch.script = session.hit;
    watch.script_place = session.hit_place;
    // Before the list gets its line, so that draw_item finds an item at that index.
    session.watches.push_back(std::move(watch));
    SendMessage(session.watch_list, LB_ADDSTRING, 0, 0);
    SendMessage(session.watch_list, LB_SETTOPINDEX, session.watches.size() - 1);
    update_watch_extent(session);
    repaint_watches(session);
}

void ps_remove_watch(PsDebugSession& session)
{
    const int index = session.watch_list ? static_cast<int>(SendMessage(session.watch_list, LB_GETCURSEL)) : -1;
    if (index < 0 || index >= static_cast<int>(session.watches.size())) {
        MessageBeep();
        return;
    }
    session.watches.erase(session.watches.begin() + index);
    SendMessage(session.watch_list, LB_DELETESTRING, index);
    // The selection moves to the watch that took the removed one's place, or to the last. When
    // none is left this gives min(0, -1) = -1, which selects nothing.
    SendMessage(session.watch_list, LB_SETCURSEL, std::min(index, static_cast<int>(session.watches.size()) - 1));
    update_watch_extent(session);
    repaint_watches(session);
}

void ps_refresh_watch(PsDebugSession& session)
{
    for (PsVarItem& watch : session.watches) {
        // A local belongs to the script it was watched in.
        const bool elsewhere = watch.scope == 3
            && (watch.script.class_id != session.hit.class_id || watch.script.routine != session.hit.routine);
        // A local from another script isn't even looked up, because the present script may have
        // one of the same name and type.
        const std::optional<PsVarItem> now = elsewhere ? std::nullopt : resolve(session, watch.path);
        if (!now || now->unavailable) {
            watch.unavailable = true;
            // The old pointer may lead to data that has gone since the last stop. The value text
            // may stay, as it isn't written for an unavailable item.
            watch.value = nullptr;
            watch.owned_value.reset();
            continue;
        }
        watch.unavailable = false;
        watch.value = now->value;
        // Replaced together with the value, which may point into this copy.
        watch.owned_value = now->owned_value;
        watch.value_text = now->value_text;
    }
    if (session.watch_list) {
        SendMessage(session.watch_list, LB_SETCURSEL, -1);
        update_watch_extent(session);
        repaint_watches(session);
    }
}

// Prints the items as they are in the session, without reading values again; what lies under a
// closed item is not printed.
void ps_print_var_list(PsDebugSession& session, bool watches)
{
    const WaitCursor hourglass;
    SYS_SET_STATUS_TEXT(session.context, ps_module(), ps_text_printing);
    std::string heading = GetWindowText(session.sheet).substr(0, 255);
    // Only the first dash of the window's title becomes a colon.
    if (const std::size_t dash = heading.find('-'); dash != std::string::npos)
        heading[dash] = ':';
    // If no print job starts, nothing is printed, but the status text is still set back below.
    if (const PrpJobHandle job = PRP_STARTPRINT(session.sheet, heading)) {
        PRP_PRINTSTRING(job, heading);
        PRP_PRINTSTRING(job, watches ? "\r\n\r\n Watch Variables:\r\n\r\n" : "\r\n\r\n Variables:\r\n\r\n");
        for (const PsVarItem& item : watches ? session.watches : session.items) {
            std::string line(3 * static_cast<std::size_t>(item.depth), ' ');
            // The sign takes one column after three spaces for each level. That is why print_line
            // is given one more than the indent: at depth 2 the label starts after 7 columns, and
            // so do its continuation lines.
            line += item.openable ? (item.shown_children ? "-" : "+") : " ";
            line += item.label;
            if (!item.value_text.empty() && !item.unavailable)
                line += (item.value && item.value->is_array() ? "" : " = ") + item.value_text;
            print_line(job, line.substr(0, 1024), 3 * static_cast<std::size_t>(item.depth) + 1);
        }
        PRP_ENDPRINT(job);
    }
    SYS_SET_STATUS_TEXT(session.context, session.context->module, sys_string_idle);
}

} // namespace kv
