// The sheet's windows: the main window that handles every message first and passes the rest to the
// shell painter, the painter window that holds and scrolls the surface, the toolbar, and the surface
// that stands for the painted object's client area.
//
// Each procedure finds its sheet from its window. The frame makes the block with the sheet; a host
// without the frame hands the block over when it creates the window.

#include "painters/surface/sheet/sheet_window.h"

#include "frame/current_application.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/group_table.h"
#include "painters/kit/lists.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/object_source.h"
#include "painters/surface/sheet/module.h"
#include "painters/surface/sheet/own_bars.h"
#include "painters/surface/sheet/surface.h"
#include "painters/surface/sheet/surface_window.h"
#include "painters/surface/style/style_bars.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <array>
#include <utility>

namespace kv {
namespace {

constexpr std::string_view sheet_class = "kvwssheet030";
constexpr int toolbar_id = 3004;

// The painter ids, menus and accelerators of the painter kinds, in their order.
struct KindResources {
    int painter_id;
    int menu;
    int accelerators;
    int menu_position;
};
constexpr std::array<KindResources, 3> kind_resources = {{
    {1036, kvws_user_object_menu, kvws_user_object_keys, 12},
    {1037, kvws_window_menu, kvws_window_keys, 12},
    {1010, 5047, 3302, 5},
}};

// The commands on the two painter bars that the frame asks for (message 1054).
constexpr std::uint16_t gap = sys_toolbar_gap;
constexpr std::array<std::uint16_t, 22> main_bar = {1392, 1406, 1420, 1418, 1440, 1402, 1400, 1388, 1408, 1424, 1390,
    gap, 1436, 1394, 1426, 1432, gap, 1386, 1266, 1414, 1024, 1026};
constexpr std::array<std::uint16_t, 6> drawing_bar = {1410, 1398, 1404, 1412, 1396, 1422};
constexpr std::array<std::uint16_t, 13> form_main_bar = {
    1428, 1274, 1386, 1420, 1738, gap, 1392, 1406, 1742, 1436, 1430, gap, 1266};
constexpr std::array<std::uint16_t, 4> form_drawing_bar = {1410, 1398, 1404, 1412};

int grid_value(int value)
{
    return value < 1 ? 8 : value;
}

void read_settings(KvwsSheet& sheet)
{
    const SysPainterContext* context = sheet.painter_context;
    sheet.default_3d = SYS_PROFILE_GET_INT(context, "Window", "Default3D", 0) != 0;
    sheet.grid_on = SYS_PROFILE_GET_INT(context, "Window", "GridOn", 1) != 0;
    sheet.grid_show = SYS_PROFILE_GET_INT(context, "Window", "GridShow", 0) != 0;
    // The grid steps divide and step loops, so a value below 1 would hang them.
    sheet.grid_x = grid_value(SYS_PROFILE_GET_INT(context, "Window", "GridX", 8));
    sheet.grid_y = grid_value(SYS_PROFILE_GET_INT(context, "Window", "GridY", 8));
}

// The faces that the screen has, and the sizes offered for them; System at its own size, so that a new
// control keeps the system font until the user picks another.
void fill_style_boxes(HWND face_box, HWND size_box)
{
    constexpr std::string_view initial_face = "System";
    if (face_box && SendMessage(face_box, CB_GETCOUNT, 0, 0) == 0) {
        for (const FontFamily& family : EnumFontFamilies())
            SendMessage(face_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
        SendMessage(face_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(initial_face.data()));
    }
    if (size_box && SendMessage(size_box, CB_GETCOUNT, 0, 0) == 0) {
        for (const char* size : {"8", "9", "10", "12", "14", "18", "24"})
            SendMessage(size_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
        SendMessage(size_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("12"));
    }
}

// Where the frame keeps the text style bar and the colour bar, and their controls, which new controls
// take their font and colours from while the bars are on the frame.
void take_frame_bars(KvwsSheet& sheet)
{
    SysPainterContext* context = sheet.painter_context;
    if (!context || !context->frame)
        return;
    const HWND window = sheet.main_window;
    switch (SYS_GET_STYLEBAR_PLACEMENT(*context, window)) {
    case -1:
        sheet.style_bar_placement = KvwsBarPlacement::Hidden;
        break;
    case 0:
        sheet.style_bar_placement = KvwsBarPlacement::Painter;
        break;
    default:
        sheet.style_bar_placement = KvwsBarPlacement::Frame;
        break;
    }
    switch (SYS_GET_COLORBAR_PLACEMENT(*context, window)) {
    case -1:
        sheet.color_bar_placement = KvwsBarPlacement::Hidden;
        break;
    case 0:
        sheet.color_bar_placement = KvwsBarPlacement::Painter;
        break;
    default:
        sheet.color_bar_placement = KvwsBarPlacement::Frame;
        break;
    }
    sheet.frame_style_controls = {SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_text),
        SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_face),
        SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_size)};
    fill_style_boxes(sheet.frame_style_controls[1], sheet.frame_style_controls[2]);
    kvws_check_toolbar_placements(sheet);
    sheet.frame_color_bar = SYS_GET_COLORBAR_WINDOW(*context, window);
    if (sheet.frame_color_bar && sheet.kind != KvwsPainterKind::Form)
        SendMessage(sheet.frame_color_bar, sysm_color_window_choices, 0, 0);
}

void set_up(KvwsSheet& sheet, HWND main_window)
{
    kvws_register_classes();
    kvws_attach_sheet(main_window, &sheet);
    sheet.main_window = main_window;
    sheet.sheet_window = main_window;
    sheet.handle_size = {GetSystemMetrics(SM_CXSIZE) / 5 + GetSystemMetrics(SM_CXBORDER),
        GetSystemMetrics(SM_CYSIZE) / 5 + GetSystemMetrics(SM_CYBORDER)};
    sheet.script_command = 1414;
    read_settings(sheet);
    if (sheet.painter_context)
        sheet.sheet_font = SYS_GET_FONT(*sheet.painter_context, static_cast<int>(SysFontNumber::Sheet));
    const SIZE cell = sheet.painter_context ? sheet.painter_context->system_font_cell : SIZE{8, 16};
    sheet.style_bar_item_height = cell.cy / 2 + cell.cy + 1;
    sheet.surface_origin = sheet.kind == KvwsPainterKind::Form ? POINT{0, 0} : POINT{cell.cx, cell.cy / 2};
    sheet.painter_window = CreateWindow(kvws_painter_class, "",
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0,
        main_window);
    sheet.toolbar =
        CreateWindow(kvws_toolbar_class, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main_window, child_id(toolbar_id));
    sheet.cross_cursor = LoadCursor({}, IDC_CROSS);
    sheet.tracking_pen = kvws_create_tracking_pen();
    sheet.current_tool = kvws_tool_select;
    take_frame_bars(sheet);
    kvws_create_own_bars(sheet);
    // A new sheet starts with the current application's Text font and colours, which new controls take,
    // and the frame's text box, which the sheet before may have left showing its control's text, hidden.
    kvws_reset_text_style(sheet);
    KVWS_MAINOBJECTINITIALIZE(sheet);
    kvws_selection_emptied(sheet);
    kvws_status_window_switch(sheet, true);
}

// The painter window takes what the sheet's own bars leave, a border over each edge; with both bars
// on the frame it fills the main window.
void lay_out(KvwsSheet& sheet, int width, int height)
{
    const int bx = GetSystemMetrics(SM_CXBORDER);
    const int by = GetSystemMetrics(SM_CYBORDER);
    const bool toolbar_here = sheet.style_bar_placement == KvwsBarPlacement::Painter;
    const int toolbar_height = toolbar_here ? 2 * by + sheet.style_bar_item_height : 0;
    if (sheet.toolbar) {
        MoveWindow(sheet.toolbar, 0, 0, width, toolbar_height, true);
        ShowWindow(sheet.toolbar, toolbar_here ? SW_SHOWNA : SW_HIDE);
    }
    kvws_place_own_bars(sheet, width, height);
    const int colour_bar = kvws_own_color_bar_height(sheet);
    const int top = toolbar_here ? toolbar_height : -by;
    int painter_height = toolbar_here ? height - toolbar_height - colour_bar + by : height - colour_bar + 2 * by;
    if (colour_bar > 0)
        painter_height += by;
    if (sheet.painter_window) {
        MoveWindow(sheet.painter_window, -bx, top, width + 2 * bx, painter_height, true);
        SetWindowPos(sheet.painter_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    kvws_place_status_window(sheet);
}

// What the sheet stored in its object and did not save, such as a function or a script, goes with the sheet:
// the object is read from its library again when next used.
void tear_down(KvwsSheet& sheet)
{
    const bool held_an_object = sheet.main_object.group != no_group;
    kvws_unlock_object_groups(sheet);
    if (sheet.painter_context && sheet.caller_sheet)
        SendMessage(sheet.caller_sheet, sysm_link_ended, sheet.main_window.value, 0);
    kvws_free_all_controls(sheet);
    kvws_free_menu_bitmaps(sheet);
    DeleteObject(std::exchange(sheet.tracking_pen, {}));
    if (sheet.sheet_font)
        DeleteObject(std::exchange(sheet.sheet_font, {}));
    if (sheet.main_object.background_brush)
        DeleteObject(sheet.main_object.background_brush);
    sheet.main_object = {};
    sheet.surface = {};
    sheet.pending_link.reset();
    sheet.declaring.reset();
    if (held_an_object && sheet.painter_context)
        OB_CLEAR_UNLOCKED_GROUPS(sheet.objects());
    kvws_attach_sheet(sheet.main_window, nullptr);
}

LRESULT toolbar_layout(const KvwsSheet& sheet, WPARAM bar, LPARAM query)
{
    const bool form = sheet.kind == KvwsPainterKind::Form;
    std::span<const std::uint16_t> ids;
    if (bar == static_cast<WPARAM>(SysToolbarList::Main))
        ids = form ? std::span<const std::uint16_t>(form_main_bar) : std::span<const std::uint16_t>(main_bar);
    else if (bar == static_cast<WPARAM>(SysToolbarList::Drawing))
        ids = form ? std::span<const std::uint16_t>(form_drawing_bar) : std::span<const std::uint16_t>(drawing_bar);
    return query ? sys_answer_toolbar_query(query, ids) : static_cast<LRESULT>(ids.size());
}

// Another sheet opened this one to work for it, and waits until it closes.
void on_link(KvwsSheet& sheet, HWND caller)
{
    sheet.caller_sheet = caller;
    if (sheet.painter_context && sheet.painter_context->frame)
        SYS_LINK_CALLER_SHEET(*sheet.painter_context, sheet.main_window, caller);
}

// The statement of the SQL painter that this sheet waits for, kept until it closes. Only a sheet
// that asked for one has a pending link.
void on_link_result(KvwsSheet& sheet, LPARAM result)
{
    if (sheet.pending_link)
        sheet.pending_link->result = from_lparam<PdvTextResult>(result)->statement;
}

void on_link_ended(KvwsSheet& sheet)
{
    sheet.linked_sheet = {};
    if (sheet.painter_context && sheet.painter_context->frame)
        SYS_RESUME_SHEET(*sheet.painter_context, sheet.main_window);
    const auto link = std::move(sheet.pending_link);
    if (!link)
        return;
    if (sheet.declaring && !link->result.empty())
        sheet.declaring->pasted_text = link->result;
    PostMessage(sheet.main_window, WM_COMMAND, static_cast<WPARAM>(link->command), 0);
}

// The frame's sheet runs the default handling itself when a sheet's procedure answers 0, so neither
// this nor the shell calls the default procedure: Alt and its keys would otherwise open a menu twice.
LRESULT pass_on(KvwsSheet* sheet, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (sheet && sheet->shell_procedure)
        return CallWindowProc(sheet->shell_procedure, window, message, wParam, lParam);
    return sys_sheet_default;
}

// The painted object's own commands and saving first; the rest goes to the sheet's dispatcher.
void on_command(KvwsSheet& sheet, WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    if (kvws_apply_object_command(sheet, command))
        return;
    switch (command) {
    case kvws_command_save:
        KVWS_GROUPSAVE(sheet, false);
        break;
    case kvws_command_save_as:
        KVWS_GROUPSAVE(sheet, true);
        break;
    default:
        kvws_sheet_command(sheet, static_cast<int>(wParam), HWND{LOWORD(lParam)}, HIWORD(lParam));
        break;
    }
}

} // namespace

void kvws_register_classes()
{
    static const bool registered = [] {
        const auto add = [](std::string_view name, WNDPROC procedure, HBRUSH background) {
            WNDCLASS window_class;
            window_class.lpfnWndProc = procedure;
            window_class.hCursor = LoadCursor({}, IDC_ARROW);
            window_class.hbrBackground = background;
            window_class.lpszClassName = std::string(name);
            RegisterClass(window_class);
        };
        add(sheet_class, KVWS_MAINPROC, {});
        // What the surface leaves of the painter window is workspace, erased whenever it is uncovered.
        add(kvws_painter_class, KVWS_MAINPAINTERPROC, HBRUSH{COLOR_APPWORKSPACE + 1});
        add(kvws_toolbar_class, KVWS_MAINTOOLBARPROC, GetStockObject(LTGRAY_BRUSH));
        kvws_register_surface_classes({});
        return true;
    }();
    (void)registered;
}

HWND KVWS_SHEETCREATE(SysPainterContext* context, KvwsPainterKind kind, WNDPROC shell_procedure, std::size_t)
{
    if (!context)
        return {};
    const KindResources& resources = kind_resources[static_cast<std::size_t>(kind)];
    SysSheetDescription description;
    description.menu = resources.menu;
    description.accelerators = resources.accelerators;
    description.menu_position = resources.menu_position;
    description.painter_id = resources.painter_id;
    description.procedure = KVWS_MAINPROC;
    description.module = kvws_module();
    description.make_data = [context, kind, shell_procedure]() -> std::unique_ptr<SysSheetData> {
        auto sheet = std::make_unique<KvwsSheet>();
        sheet->painter_context = context;
        sheet->kind = kind;
        sheet->shell_procedure = shell_procedure;
        return sheet;
    };
    return SYS_CREATE_SHEET(*context, description);
}

HWND kvws_create_sheet_window(KvwsSheet& sheet, HWND parent, RECT place)
{
    kvws_register_classes();
    const std::uint32_t style = parent ? WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    return CreateWindow(sheet_class, "", style | WS_CLIPCHILDREN, place.left, place.top, place.right - place.left,
        place.bottom - place.top, parent, {}, {}, &sheet);
}

LRESULT KVWS_MAINPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The main window carries its sheet from WM_CREATE on; before, there is none to ask.
    KvwsSheet* sheet = reinterpret_cast<KvwsSheet*>(GetProp(window, kvws_sheet_property));
    if (message == WM_CREATE && !sheet) {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        sheet = creation && GetClassName(window) == sheet_class ? static_cast<KvwsSheet*>(creation->lpCreateParams)
                                                                : sys_sheet_data<KvwsSheet>(nullptr, window);
        if (!sheet)
            return -1;
        set_up(*sheet, window);
        return pass_on(sheet, window, message, wParam, lParam);
    }
    if (!sheet)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        lay_out(*sheet, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY: {
        const LRESULT result = pass_on(sheet, window, message, wParam, lParam);
        tear_down(*sheet);
        return result;
    }
    case WM_COMMAND:
        on_command(*sheet, wParam, lParam);
        break;
    case WM_INITMENU:
        kvws_init_menu(*sheet, HMENU{wParam});
        break;
    // On activation the surface takes the keys, and a command left for this moment runs.
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_MDIACTIVATE:
        if (wParam) {
            if (sheet->surface)
                PostMessage(sheet->surface, WM_USER, 0, 0);
            if (message == WM_NCACTIVATE && sheet->pending_command)
                PostMessage(window, WM_COMMAND, std::exchange(sheet->pending_command, 0), 0);
        }
        break;
    // The colour items of the popups are the kit's swatches.
    case WM_MEASUREITEM:
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); item && item->CtlType == ODT_MENU) {
            KVC_MEASURECOLORMENUITEM(*item);
            return 1;
        }
        break;
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); item && item->CtlType == ODT_MENU) {
            KVC_DRAWCOLORMENUITEM(*item);
            return 1;
        }
        break;
    case kvws_give_focus:
        if (sheet->surface)
            SetFocus(sheet->surface);
        return 0;
    case kvws_place_user_object:
        if (const auto* name = reinterpret_cast<const std::string*>(lParam)) {
            sheet->user_object_to_place = *name;
            if (!name->empty())
                sheet->current_tool = kvws_tool_user_object;
        }
        return 0;
    case kvws_toolbar_layout:
        return toolbar_layout(*sheet, wParam, lParam);
    case sysm_goto_line:
        return kvws_go_to_script_line(*sheet, wParam, from_lparam<const SysScriptLine>(lParam));
    case kvws_go_to_waiting_line:
        if (auto waiting = std::exchange(sheet->waiting_script_line, std::nullopt))
            kvws_go_to_script_line(*sheet, static_cast<WPARAM>(waiting->first), &waiting->second);
        return 0;
    case sysm_stylebar_moved:
    case sysm_colorbar_moved:
        // The frame moved a bar itself; the sheet follows, unless the move was its own.
        if (!sheet->toolbar_move_busy) {
            const SysBarPlacement placement = sys_bar_placement_of_word(wParam);
            const bool style_bar = message == sysm_stylebar_moved;
            if (style_bar && placement == SysBarPlacement::Hidden) {
                kvws_hide_style_bar(*sheet);
                return 0;
            }
            const int command = placement == SysBarPlacement::Frame ? (style_bar ? 5145 : 5147)
                : placement == SysBarPlacement::Painter             ? (style_bar ? 5138 : 5137)
                                                                    : 5148;
            PostMessage(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
        }
        return 0;
    case sysm_show_selection:
        kvws_show_selection_on_bars(*sheet);
        return 0;
    case sysm_link:
        on_link(*sheet, HWND{static_cast<std::uint16_t>(wParam)});
        break;
    case sysm_link_result:
        if (lParam && sheet->linked_sheet && sheet->linked_sheet == HWND{static_cast<std::uint16_t>(wParam)}) {
            on_link_result(*sheet, lParam);
            return 0;
        }
        break;
    case sysm_link_ended:
        // Only the sheet this one waits for ends the wait; any other passes by.
        if (sheet->linked_sheet && sheet->linked_sheet == HWND{static_cast<std::uint16_t>(wParam)}) {
            on_link_ended(*sheet);
            return 0;
        }
        break;
    default:
        break;
    }
    return pass_on(sheet, window, message, wParam, lParam);
}

LRESULT KVWS_MAINPAINTERPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (sheet)
            SendMessage(sheet->main_window, kvws_give_focus, 0, 0);
        return 0;
    case WM_VSCROLL:
        if (sheet)
            kvws_scroll_surface_vert(*sheet, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        if (sheet)
            kvws_scroll_surface_horz(*sheet, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT KVWS_MAINTOOLBARPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (KvwsSheet* sheet = kvws_find_sheet(window))
            return SendMessage(sheet->main_window, message, wParam, lParam);
        break;
    case WM_ERASEBKGND:
        fill_solid(HDC{wParam}, GetClientRect(window), GetSysColor(COLOR_BTNFACE));
        return 1;
    case WM_CTLCOLOR:
        // The size box stands on the bar's light grey.
        if (KvwsSheet* sheet = kvws_find_sheet(window); sheet && HWND{LOWORD(lParam)} == sheet->size_box)
            return GetStockObject(LTGRAY_BRUSH).value;
        break;
    case WM_LBUTTONDOWN:
        if (KvwsSheet* sheet = kvws_find_sheet(window))
            SendMessage(sheet->main_window, kvws_give_focus, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace kv
