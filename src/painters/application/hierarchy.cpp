// The object tree of the application painter and the details panel below it. The application is the
// top line; expanding a line adds the objects it refers to, each window again expandable. The panel
// shows the selected object's library entry: comments, time, size and who has it checked out.
//
// Line i of the list box is item i of the painter's record, so inserting and deleting lines does the
// same to both. The tree stops at 200 lines; a line that does not fit is not added and is not counted
// among its parent's children, so collapsing removes exactly what was shown.
#include "painters/application/application_painter.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/reports.h"
#include "painters/application/list_data.h"
#include "painters/kit/kit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "shared/gui/bitmaps.h"

#include <algorithm>
#include <fmt/format.h>

namespace kv {
namespace {

constexpr int list_id = 3100;
// The kind's picture sits in a slot a little wider than itself.
constexpr SIZE kind_mark{19, 15};
constexpr SIZE picture_size{16, 15};
// The stock pictures are drawn on light grey, colour 7 of the 16-colour palette.
constexpr int picture_ground_index = 7;

// One object type as the tree needs it: the suffixes of its compiled and source library entries,
// its picture and the command that opens its painter.
struct KindInfo {
    ObTypeWord kind;
    std::string_view source_suffix;
    std::string_view compiled_suffix;
    std::string_view picture; // a stock picture
    int painter_command;      // 0: none
};

// The application must stay the first row, because kind_info falls back to it for a kind it does
// not find.
constexpr KindInfo kinds[] = {
    {class_application, "sra", "apl", "Application!", 0},
    {class_window, "srw", "win", "Window!", sys_painter_window},
    {class_menu, "srm", "men", "Menu!", sys_painter_menu},
    {class_user_object, "sru", "udo", "UserObject!", sys_painter_user_object},
    {class_function, "srf", "fun", "Function!", sys_painter_function},
    {class_structure, "srs", "str", "Structure!", sys_painter_structure},
    {class_gridform, "srd", "gfo", "Gridform!", sys_painter_gridform},
};

// An unlisted kind gets the application's row, so it has a picture and suffixes but no painter
// command, and go_to_painter answers it with a beep.
const KindInfo& kind_info(ObTypeWord kind)
{
    for (const KindInfo& info : kinds) {
        if (info.kind == kind)
            return info;
    }
    return kinds[0];
}

// Loaded once a list, with the picture's grey ground turned into the line's own background.
HBITMAP kind_picture(PaListData& list, ObTypeWord kind, bool selected)
{
    // Recolouring alters the bitmap itself, so the selected and the unselected look of a kind are
    // kept as two pictures. If loading fails the slot stays empty and the next drawing of such a
    // line tries again.
    auto& picture = list.pictures[{kind, selected}];
    if (!picture) {
        picture = Owned<HBITMAP>(fn_load_stock_picture(kind_info(kind).picture));
        if (picture)
            SHR_BITMAP_RECOLOR_SYS(picture, picture_ground_index, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    }
    return picture;
}

// Creates the record on first use, so a caller need not check whether the list has been set up.
PaListData& list_of(PaSheetData& data)
{
    if (!data.list)
        data.list = std::make_unique<PaListData>();
    return *data.list;
}

// Average character width and height of the list font. Both are at least 1, since the panel's
// layout scales and divides by them. The former font goes back into the device context before that
// is released.
SIZE list_font_cell(PaSheetData& data)
{
    ClientDC dc(data.sheet_window);
    const HFONT previous = SelectObject(dc, SYS_GET_LIST_FONT(*data.context));
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    SelectObject(dc, previous);
    return {std::max(1, static_cast<int>(metrics.tmAveCharWidth)), std::max(1, static_cast<int>(metrics.tmHeight))};
}

int panel_height(PaSheetData& data)
{
    // The panel is 42 units high, eight units to a character height: a 16 pixel font gives 42 * 16
    // / 8 = 84 pixels. The cell table in pa_paint_details uses the same units, so a row added
    // there must fit within the 42.
    return 42 * list_font_cell(data).cy / 8;
}

std::string modified_text(std::uint32_t time_stamp)
{
    const LocalTime local = to_local_time(time_stamp);
    ShrDateTime value;
    value.year_offset = static_cast<std::int16_t>(local.year - ShrDateTime::base_year);
    // The month is counted from 0 here and from 1 in the local time, so March goes from 3 to 2.
    value.month_index = static_cast<std::uint8_t>(local.month - 1);
    value.day = static_cast<std::uint8_t>(local.day);
    value.hour = static_cast<std::uint8_t>(local.hour);
    value.minute = static_cast<std::uint8_t>(local.minute);
    value.second = static_cast<std::uint8_t>(local.second);
    DisplayFormat format;
    SHR_FMT_COMPILE_DATETIME(format, "[SHORTDATE] [TIME]");
    return SHR_FMT_DATETIME(format, value).text;
}

// What the panel shows of the item's entries, as the library now holds them.
void read_entry_info(PaListItem& item)
{
    const KindInfo& info = kind_info(item.kind);
    const std::string compiled = item.name + "." + std::string(info.compiled_suffix);
    const std::string source = item.name + "." + std::string(info.source_suffix);
    // The old texts go first, so an item whose library cannot be opened, or whose entry is gone,
    // shows blanks instead of what an earlier read found.
    item.modified_text.clear();
    item.size_text.clear();
    item.check_out_user.clear();
    item.comments.clear();
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(item.library, LibraryMode::read)) {
        LmiEntryInfo entry;
        // Time and size come from the compiled entry, the check-out mark and the comments from the
        // source entry. For a window w_main those are w_main.win and w_main.srw.
        if (LMI_GET_ENTRY_INFO(*opened, compiled, entry) == LmiResult::ok) {
            item.modified_text = modified_text(entry.time_stamp);
            item.size_text = fmt::format("{}", entry.size);
        }
        LmiCheckOut mark;
        if (LMI_GET_CHECKOUT_STATE(*opened, source, mark) == LmiResult::checked_out)
            item.check_out_user = mark.user;
        LMI_GET_ENTRY_COMMENTS(*opened, source, item.comments);
        LMI_CLOSE_LIBRARY(opened);
    }
}

// Builds a line one level below the given parent level without adding it to the list. The library
// is read here, so the panel can be painted from the item without opening it again.
std::unique_ptr<PaListItem> make_item(
    PaSheetData& data, int parent_level, const std::string& library, const std::string& name, ObTypeWord kind)
{
    auto item = std::make_unique<PaListItem>();
    item->level = parent_level + 1;
    item->name = name;
    item->library = library;
    item->kind = kind;
    read_entry_info(*item);
    // A gridform gets no class lookup, so its class_id and inherited flag keep their initial
    // values. For the other kinds the inherited flag is asked for only once a class was found.
    if (kind != class_gridform) {
        ObContext& objects = *data.context->ob_context;
        item->class_id = OB_GLOBAL_REFERENCE_IN_LIB(objects, name, library, kind);
        if (!item->class_id.is_none())
            item->inherited = OB_IS_CLASS_INHERITED(objects, item->class_id);
    }
    return item;
}

// `at` must lie between 0 and the number of lines. When the limit is reached the item is destroyed
// and false comes back, with both the record and the list box unchanged.
bool add_item(PaSheetData& data, int at, std::unique_ptr<PaListItem> item)
{
    PaListData& list = list_of(data);
    if (list.items.size() >= pa_list_line_limit)
        return false;
    const auto* pointer = item.get();
    // The record is changed before the list box, so a draw request caused by the insertion already
    // finds its item. The item lives on the heap, so its address holds when later insertions move
    // the vector's elements.
    list.items.insert(list.items.begin() + at, std::move(item));
    SendMessage(data.list_window, LB_INSERTSTRING, static_cast<WPARAM>(at), to_lparam(pointer));
    return true;
}

// Answers null for a line outside the record. That covers the -1 the list box gives when nothing
// is selected, so callers can pass selected_line straight in.
PaListItem* item_at(PaSheetData& data, int line)
{
    PaListData& list = list_of(data);
    if (line < 0 || line >= static_cast<int>(list.items.size()))
        return nullptr;
    return list.items[static_cast<std::size_t>(line)].get();
}

int selected_line(PaSheetData& data)
{
    return static_cast<int>(SendMessage(data.list_window, LB_GETCURSEL));
}

int expand(PaSheetData& data, int line, bool all);

// Inserts the references of the item at `line` right below it; answers how many lines it added in all.
int expand(PaSheetData& data, int line, bool all)
{
    PaListItem* item = item_at(data, line);
    if (!item)
        return 0;
    ObContext& objects = *data.context->ob_context;
    const std::optional<ObReportNode> report = OB_CREATE_OBJECT_REPORT(objects, item->library, item->name, item->kind);
    if (!report)
        return 0;
    int next = line + 1;
    int children = 0;
    const int level = item->level;
    for (const ObReportNode& node : report->children) {
        // Nodes without a library or a type cannot be looked up as entries, and the application is
        // already the top line. They are passed over without counting as children.
        if (node.library.empty() || node.system_class == no_type || node.system_class == class_application)
            continue;
        // A window gets a line only if the report marks it as opened.
        if (node.system_class == class_window && !node.is_opened)
            continue;
        // A refused line means the list is full, so the remaining references are dropped. The
        // children added so far still get counted below.
        if (!add_item(data, next, make_item(data, level, node.library, node.name, node.system_class)))
            break;
        ++children;
        int added = 1;
        if (all && node.system_class == class_window)
            added += expand(data, next, true);
        next += added;
    }
    // Only direct children are counted; each child holds the count of its own. collapse depends on
    // this to remove exactly the right lines.
    if (PaListItem* again = item_at(data, line))
        again->children_shown = children;
    return next - line - 1;
}

// Removes the shown children of the item, each child's own shown children first.
void collapse(PaSheetData& data, int line)
{
    PaListItem* item = item_at(data, line);
    if (!item)
        return;
    PaListData& list = list_of(data);
    for (int child = 0; child < item->children_shown; ++child) {
        collapse(data, line + 1);
        // Record and list box lose the same line together. `item` stays valid meanwhile, because
        // its own line is not erased and the vector holds pointers to the items.
        list.items.erase(list.items.begin() + line + 1);
        SendMessage(data.list_window, LB_DELETESTRING, static_cast<WPARAM>(line + 1));
    }
    item->children_shown = 0;
}

void expand_command(PaSheetData& data, bool all)
{
    const int line = selected_line(data);
    PaListItem* item = item_at(data, line);
    // An item that already shows children is left alone. A second expansion would list them twice
    // and spoil the count that collapsing relies on.
    if (!item || item->children_shown > 0)
        return;
    // Changed application scripts are saved before the application's line is expanded. If
    // pa_save_application answers false, the tree stays as it is.
    if (item->kind == class_application && data.application && data.application->scripts_changed
        && !pa_save_application(data))
        return;
    const WaitCursor waiting;
    SYS_SET_STATUS_TEXT(data.context, GetModuleHandle("kvapl030"), 4088);
    expand(data, line, all);
    InvalidateRect(data.list_window, nullptr, true);
    SYS_SET_STATUS_TEXT(data.context, data.context->module, 150);
}

void go_to_painter(PaSheetData& data)
{
    const PaListItem* item = item_at(data, selected_line(data));
    if (!item || kind_info(item->kind).painter_command == 0 || item->kind == class_application) {
        MessageBeep(0);
        return;
    }
    const PlObjectRequest request{.name = item->name,
        .library = item->library,
        .mode = PlOpenMode::Open,
        .command = kind_info(item->kind).painter_command};
    // The request lives on this stack and the message carries its address. SendMessage returns
    // only after the frame has handled it; a posted message would find the request gone.
    SendMessage(data.context->frame, sysm_open_object, static_cast<WPARAM>(request.command), to_lparam(&request));
}

// Passed to the dialog by address and held on the stack of hierarchy_command. Both pointers are
// borrowed, so the item's line must stay in the tree while the dialog is open.
struct HierarchyDialog {
    PaSheetData* data = nullptr;
    const PaListItem* item = nullptr;
};

constexpr int hierarchy_list = 3000;
constexpr int hierarchy_help = 3;

LRESULT hierarchy_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Kept with the window, because later messages such as the help command do not bring the
        // state along.
        KVC_PROPSET(dialog, lParam);
        const auto& state = *from_lparam<HierarchyDialog>(lParam);
        ObContext& objects = *state.data->context->ob_context;
        SetWindowText(dialog, "Object Hierarchy for " + state.item->name);
        std::vector<std::string> names; // the object first, then its ancestors
        // Climbs from the object to its ancestors and stops before the first system class, so only
        // classes outside the system set are listed.
        for (ObClassId at = state.item->class_id; !at.is_none(); at = OB_GET_PARENT_CLASS(objects, at)) {
            const std::string name = OB_CLASS_NAME(objects, at);
            if (name.empty() || OB_IS_A_SYSTEM_CLASS(objects, name))
                break;
            names.push_back(name);
        }
        const HWND list = GetDlgItem(dialog, hierarchy_list);
        // Each name is inserted at the top, which turns the order round: the furthest ancestor
        // ends up first and the object last. With three names the object has depth 2 and gets 4
        // spaces, its parent 2, and the top one none.
        for (std::size_t index = 0; index < names.size(); ++index) {
            const std::size_t depth = names.size() - 1 - index;
            const std::string line = std::string(2 * depth, ' ') + names[index];
            SendMessage(list, LB_INSERTSTRING, 0, to_lparam(line.c_str()));
        }
        SendMessage(list, LB_SETCURSEL, 0);
        SYS_INIT_DIALOG(state.data->context, dialog);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        else if (LOWORD(wParam) == hierarchy_help)
            SYS_HELP_COMMAND(from_lparam<HierarchyDialog>(KVC_PROPGET(dialog))->data->context, HELP_KEY,
                "object hierarchy, displaying");
        return 1;
    // The state is let go with the window's last message, so it can be used up to then.
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

void hierarchy_command(PaSheetData& data)
{
    const PaListItem* item = item_at(data, selected_line(data));
    if (!item || !item->inherited) {
        MessageBeep(0);
        return;
    }
    using namespace dlg;
    const DialogTemplate dialog{"Object Hierarchy",
        with_buttons(list(hierarchy_list).width(40).lines(10),
            {default_button(IDOK, "Close"), button(hierarchy_help, "&Help")})};
    HierarchyDialog state{&data, item};
    KVC_DIALOGBOXPARAM(dialog, data.painter_window, hierarchy_procedure, to_lparam(&state));
}

// The commands of the selected item, at a point of the list.
void open_item_popup(PaSheetData& data, HWND list, POINT at)
{
    const HMENU popup = GetSubMenu(list_of(data).popup_menu, 0);
    pa_list_init_menu(data, popup);
    ClientToScreen(list, at);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, data.painter_window);
}

void on_list_right_button(PaSheetData& data, HWND list, WNDPROC original, LPARAM lParam)
{
    // The right button does not select a line by itself, so a left click at the same place is
    // replayed through the list box's own procedure. The button-up must follow at once, or the
    // list box would go on tracking the mouse.
    CallWindowProc(original, list, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    CallWindowProc(original, list, WM_LBUTTONUP, 0, lParam);
    const int line = selected_line(data);
    RECT place{};
    if (line < 0 || SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), to_lparam(&place)) == LB_ERR)
        return;
    // The coordinates are signed 16-bit values: 0xFFFF has to become -1, not 65535. The popup
    // opens only if the click lies within the selected row, so a click in the empty space below
    // the last line gives none.
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (at.x < place.left || at.x >= place.right || at.y < place.top || at.y >= place.bottom)
        return;
    open_item_popup(data, list, at);
}

// The popup key opens the selected item's popup below its row; with none selected there is none.
void on_list_popup_key(PaSheetData& data, HWND list)
{
    const int line = selected_line(data);
    RECT place{};
    if (line < 0 || SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), to_lparam(&place)) == LB_ERR)
        return;
    // The point comes back in screen coordinates. It is turned into client coordinates because
    // open_item_popup turns it into screen coordinates itself.
    POINT at = shown_popup_point(list, RECT::at({place.left + place.height(), place.bottom}, {}));
    ScreenToClient(list, at);
    open_item_popup(data, list, at);
}

// Stands in front of the list box's own procedure to catch the right button and the popup key;
// other messages pass through.
LRESULT list_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PaSheetData* data = sys_sheet_data<PaSheetData>(nullptr, window);
    // There is nothing to forward to until pa_create_list has stored the former procedure, so a
    // message arriving before that gets the default handling.
    const WNDPROC original = data && data->list ? data->list->list_procedure : nullptr;
    if (!original)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_RBUTTONDOWN:
        on_list_right_button(*data, window, original, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (is_popup_key(wParam)) {
            on_list_popup_key(*data, window);
            return 0;
        }
        break;
    default:
        break;
    }
    return CallWindowProc(original, window, message, wParam, lParam);
}

} // namespace

HWND pa_create_list(PaSheetData& data)
{
    PaListData& list = list_of(data);
    // Created without a size; pa_layout_list gives it its place. It is owner-drawn and has no
    // LBS_HASSTRINGS, so a line holds the item's pointer instead of a text, and pa_list_owner_draw
    // paints the row.
    data.list_window = CreateWindow("listbox", "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED
            | LBS_NOINTEGRALHEIGHT,
        0, 0, 0, 0, data.sheet_window, child_id(list_id));
    if (data.list_window) {
        SendMessage(data.list_window, WM_SETFONT, SYS_GET_LIST_FONT(*data.context).value);
        list.list_procedure = subclass_window(data.list_window, list_procedure);
    }
    list.popup_menu = LoadMenu(GetModuleHandle("kvapl030"), pa_popup_menu);
    return data.list_window;
}

// Starts the tree afresh with just the application's line, which is selected. Whatever was
// expanded is lost; pa_refresh_entry_info keeps it.
void pa_refresh_list(PaSheetData& data)
{
    if (!data.list_window || !data.application)
        return;
    PaListData& list = list_of(data);
    SendMessage(data.list_window, LB_RESETCONTENT);
    list.items.clear();
    const PaApplication& application = *data.application;
    // Parent level 0 makes the application level 1, which is drawn without an indent.
    add_item(data, 0, make_item(data, 0, application.library, application.name, class_application));
    SendMessage(data.list_window, LB_SETCURSEL, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the remembered line is set by hand.
    list.selected = 0;
    SetFocus(data.list_window);
    InvalidateRect(data.list_window, nullptr, true);
    InvalidateRect(data.sheet_window, nullptr, true);
}

// Reads the library texts of each line again and leaves lines, selection and expansion alone. The
// class and the inherited flag are not looked up again.
void pa_refresh_entry_info(PaSheetData& data)
{
    if (!data.list_window)
        return;
    for (const std::unique_ptr<PaListItem>& item : list_of(data).items)
        read_entry_info(*item);
    InvalidateRect(data.list_window, nullptr, true);
    InvalidateRect(data.sheet_window, nullptr, true);
}

void pa_layout_list(PaSheetData& data, int width, int height)
{
    if (!data.list_window)
        return;
    const int panel = panel_height(data);
    // The list is pushed one pixel beyond the left, top and right edges, which hides its border
    // there. With a height of 400 and a panel of 84 it runs from -1 to 317, and the repainted band
    // starts at 314, a little above its lower edge.
    MoveWindow(data.list_window, -1, -1, width + 2, std::max(0, height - panel + 2), true);
    const RECT band{0, std::max(0, height - panel - 2), width, height};
    InvalidateRect(data.sheet_window, &band, true);
    // An owner-drawn list box cannot work out how wide its rows are, so the scrolling range has to
    // be set. Twice the width leaves room for deeply indented lines.
    SendMessage(data.list_window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(2 * width));
}

// Drops leading folders until the rest fits: /a/b/c.lib is tried whole, then as .../b/c.lib, then
// becomes .../c.lib. That last form is returned even if it is still too wide, and a path without a
// slash comes back unchanged.
std::string pa_fit_path(HDC dc, std::string_view path, int width)
{
    if (GetTextExtent(dc, path).cx <= width)
        return std::string(path);
    constexpr std::string_view ellipsis = "...";
    const std::size_t last = path.rfind('/');
    for (std::size_t cut = path.find('/', 1); cut != std::string_view::npos && cut < last;
        cut = path.find('/', cut + 1)) {
        std::string shown = std::string(ellipsis).append(path.substr(cut));
        if (GetTextExtent(dc, shown).cx <= width)
            return shown;
    }
    return last == std::string_view::npos ? std::string(path) : std::string(ellipsis).append(path.substr(last));
}

void pa_paint_details(PaSheetData& data)
{
    // The paint context is made before the early return, because beginning the paint is what
    // clears the update region. Without it Windows would keep sending WM_PAINT.
    PaintDC dc(data.sheet_window);
    if (!data.list_window)
        return;
    const SIZE cell = list_font_cell(data);
    const RECT list_place = window_rect_in_parent(data.list_window);
    const int top = list_place.bottom;
    const PaListItem* item = item_at(data, selected_line(data));
    SetBkMode(dc, TRANSPARENT);
    const HFONT previous = SelectObject(dc, SYS_GET_LIST_FONT(*data.context));
    COLORREF label_color = GetSysColor(COLOR_ACTIVECAPTION);
    // The caption colour would be invisible on a window background of the same colour, so it is
    // inverted: white 0xFFFFFF becomes black 0.
    if (label_color == GetSysColor(COLOR_WINDOW))
        label_color = ~label_color & 0xFFFFFF;
    // A label and its value in the panel's units, a quarter of the character width across and an
    // eighth of its height down. `value` selects the member of the item to show.
    struct Cell {
        std::string_view label;
        const std::string PaListItem::* value;
        int x, y, label_width, value_x, value_width, height;
    };
    const Cell cells[] = {
        {"Object name:", &PaListItem::name, 4, 2, 54, 62, 202, 8},
        {"Library name:", &PaListItem::library, 4, 12, 54, 62, 202, 8},
        {"Comments:", &PaListItem::comments, 4, 22, 54, 62, 202, 16},
        {"Last modified:", &PaListItem::modified_text, 288, 2, 64, 356, 72, 8},
        {"Size in bytes:", &PaListItem::size_text, 288, 12, 64, 356, 72, 8},
        {"Checked out by:", &PaListItem::check_out_user, 288, 22, 64, 356, 72, 8},
    };
    const auto scaled = [&](int x, int y, int w, int h) {
        // With characters 6 pixels wide, x = 62 lands at 62 * 6 / 4 = 93 pixels. Heights are
        // counted from the lower edge of the list.
        return RECT{x * cell.cx / 4, top + y * cell.cy / 8, (x + w) * cell.cx / 4, top + (y + h) * cell.cy / 8};
    };
    // A sheet too narrow for the panel draws the right-hand cells further left, as far as the left-hand labels
    // allow, and narrows the left-hand values to match, so that the dates and sizes stay whole.
    constexpr int right_column = 288;
    constexpr int right_end = 356 + 72 + 4;
    constexpr int least_right_column = 62 + 120;
    const int units_wide = static_cast<int>(GetClientRect(data.sheet_window).right) * 4 / std::max(1, cell.cx);
    // The shift lies between -106 and 0. A sheet 600 pixels wide with 6 pixel characters has 400
    // units, so the shift is 400 - 432 = -32: the right-hand labels start at 256 and the left-hand
    // values shrink from 202 to 288 - 32 - 4 - 62 = 190.
    const int shift = std::clamp(units_wide - right_end, least_right_column - right_column, 0);
    const HBRUSH window_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    for (Cell c : cells) {
        if (c.x >= right_column) {
            c.x += shift;
            c.value_x += shift;
        } else {
            c.value_width = std::min(c.value_width, right_column + shift - 4 - c.value_x);
        }
        SetTextColor(dc, label_color);
        DrawText(dc, c.label, scaled(c.x, c.y, c.label_width, 8), DT_NOPREFIX | DT_WORDBREAK);
        const RECT value = scaled(c.value_x, c.y, c.value_width, c.height);
        // A change of selection invalidates the panel without erasing it, so the old value has to
        // be painted over here. With no item selected this leaves the value blank.
        FillRect(dc, value, window_brush);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        if (item && c.value == &PaListItem::library)
            DrawText(dc, pa_fit_path(dc, item->library, value.width()), value, DT_NOPREFIX | DT_SINGLELINE);
        else if (item)
            DrawText(dc, item->*c.value, value, DT_NOPREFIX | DT_WORDBREAK);
    }
    DeleteObject(window_brush);
    SelectObject(dc, previous);
}

void pa_list_notification(PaSheetData& data, int code)
{
    PaListData& list = list_of(data);
    const int line = selected_line(data);
    const PaListItem* item = item_at(data, line);
    // Only the strip with the panel is repainted, and without erasing, which avoids flicker as the
    // selection moves.
    if (code == LBN_SELCHANGE) {
        list.selected = line;
        RECT client = GetClientRect(data.sheet_window);
        client.top = std::max(0, static_cast<int>(client.bottom) - panel_height(data));
        InvalidateRect(data.sheet_window, &client, false);
    } else if (code == LBN_DBLCLK && item) {
        // A double click closes an open item and opens a closed one, with Shift down to the last
        // level. The high bit of the key state tells that the key is held.
        const int command = item->children_shown > 0 ? pa_command_collapse
            : (GetKeyState(VK_SHIFT) & 0x8000) != 0  ? pa_command_expand_all
                                                     : pa_command_expand;
        // Posted and not sent, so the list box has finished with the double click before lines are
        // added or removed.
        PostMessage(data.painter_window, WM_COMMAND, static_cast<WPARAM>(command));
    }
}

void pa_list_command(PaSheetData& data, int command)
{
    switch (command) {
    case pa_command_expand:
        expand_command(data, false);
        break;
    case pa_command_expand_all:
        expand_command(data, true);
        break;
    case pa_command_collapse:
        collapse(data, selected_line(data));
        InvalidateRect(data.list_window, nullptr, true);
        break;
    case pa_command_go_to_painter:
        go_to_painter(data);
        break;
    case pa_command_hierarchy:
        hierarchy_command(data);
        break;
    default:
        break;
    }
}

// Serves the item popup too. With no line selected the menu keeps its present state. A window
// showing children, for example, has both expand commands greyed and collapse enabled.
void pa_list_init_menu(PaSheetData& data, HMENU menu)
{
    const PaListItem* item = item_at(data, selected_line(data));
    if (!item || !menu)
        return;
    const bool expandable =
        (item->kind == class_application || item->kind == class_window) && item->children_shown == 0;
    const auto state = [](bool on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); };
    EnableMenuItem(menu, pa_command_expand, state(expandable));
    EnableMenuItem(menu, pa_command_expand_all, state(expandable));
    EnableMenuItem(menu, pa_command_collapse, state(item->children_shown > 0));
    EnableMenuItem(menu, pa_command_go_to_painter, state(item->kind != class_application));
    EnableMenuItem(menu, pa_command_hierarchy, state(item->inherited));
}

LRESULT pa_list_owner_draw(PaSheetData& data, unsigned message, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        auto& measure = *from_lparam<MEASUREITEMSTRUCT>(lParam);
        const SIZE cell = list_font_cell(data);
        // The row takes the taller of picture slot and text plus four border widths: with a 16
        // pixel font and 1 pixel borders, max(15, 16) + 4 = 20.
        measure.itemHeight =
            std::max(static_cast<int>(kind_mark.cy), static_cast<int>(cell.cy)) + 4 * GetSystemMetrics(SM_CYBORDER);
        return 1;
    }
    if (message != WM_DRAWITEM)
        return 0;
    const auto& draw = *from_lparam<DRAWITEMSTRUCT>(lParam);
    // An empty list box asks for its focus to be drawn with item number -1. No item is found for
    // it, and the message counts as handled.
    const PaListItem* item = item_at(data, draw.itemID);
    if (!item)
        return 1;
    if (draw.itemAction == ODA_FOCUS) {
        DrawFocusRect(draw.hDC, draw.rcItem);
        return 1;
    }
    const int border = GetSystemMetrics(SM_CXBORDER);
    // Each level moves the row right by one picture slot and its gaps. With 1 pixel borders that
    // is 22 pixels, so a line of level 3 starts at 44.
    const int indent = (item->level - 1) * (kind_mark.cx + 3 * border);
    const std::string text = item->name + (item->inherited ? " *" : "");
    const HFONT previous = SelectObject(draw.hDC, SYS_GET_LIST_FONT(*data.context));
    // The text is measured first, because the highlight covers just the picture and the text, not
    // the full row.
    RECT measure{0, 0, 0, 0};
    DrawText(draw.hDC, text, measure, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const RECT whole = draw.rcItem;
    const HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    // The whole row is cleared to the window colour first, so a highlight drawn earlier leaves
    // nothing behind beside the new one.
    FillRect(draw.hDC, whole, background);
    DeleteObject(background);
    RECT place{whole.left + indent, whole.top,
        whole.left + indent + kind_mark.cx + 3 * border + 2 * border + (measure.right - measure.left), whole.bottom};
    const HBRUSH fill = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(draw.hDC, place, fill);
    DeleteObject(fill);
    const int mark_top = place.top + (place.bottom - place.top - kind_mark.cy) / 2;
    const RECT mark{place.left + border, mark_top, place.left + border + kind_mark.cx, mark_top + kind_mark.cy};
    // If there is no picture its slot stays empty and the text keeps its place. Otherwise the 16
    // pixel picture is centred in the 19 pixel slot, (19 - 16) / 2 = 1 pixel in.
    if (const HBITMAP picture = kind_picture(list_of(data), item->kind, selected))
        SHR_DRAW_BITMAP(draw.hDC, picture, mark.left + (kind_mark.cx - picture_size.cx) / 2, mark.top, picture_size.cx,
            picture_size.cy);
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text_place{mark.right + 2 * border, place.top, place.right - border, place.bottom};
    DrawText(draw.hDC, text, text_place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (draw.itemState & ODS_FOCUS)
        DrawFocusRect(draw.hDC, place);
    SelectObject(draw.hDC, previous);
    return 1;
}

} // namespace kv
