// The preview: the painted window as it will look and feel at run time, without compiling or running
// anything. The very control windows of the surface move into a real top-level window and get their
// live procedures back, so that typing, lists, check boxes, radio groups and Tab work; at the end they
// return to the surface, lose what was typed or chosen, and take up design mode again. The Preview
// command ends it, and so do Esc and closing its window from the window manager.
//
// One preview runs at a time in the whole environment: its window class is the marker.
#include "painters/window/window_painter.h"

#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/objects.h"
#include "painters/surface/editing/design_mode.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/sheet/surface_window.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_procedures.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/menu_builder.h"
#include "rtfunc/windows/owner_draw.h"

#include <algorithm>

namespace kv {

// One borrowed control: a control of the surface, or a control inside one of its user objects, which
// stays in its user object.
struct PwPreviewControl {
    KvwsControl* control = nullptr; // for a control inside a user object, the user object's
    FnControlRecord* record = nullptr;
    bool inside_user_object = false;
    HWND window;
    HWND saved_parent;
    WNDPROC previous_procedure = nullptr; // the surface's design procedure
    WNDPROC live_procedure = nullptr;     // the runtime's, which the preview calls
    bool lent = false;                    // the live procedure is the runtime's class procedure, lent
};

struct PwPreview {
    KvwsSheet* sheet = nullptr;
    std::vector<PwPreviewControl> controls;
    std::vector<HWND> tab_sequence;
    HMENU menu_bar;
};

PwSheetBlock::PwSheetBlock() = default;
PwSheetBlock::~PwSheetBlock() = default;

namespace {

constexpr std::string_view caption = "Window";
constexpr std::string_view preview_entry_property = "pw.preview";
constexpr int preview_command = 5010;

LRESULT preview_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

PwPreview* preview_of(HWND window)
{
    return reinterpret_cast<PwPreview*>(GetProp(window, preview_entry_property));
}

PwPreviewControl* entry_of(PwPreview& preview, HWND window)
{
    const auto found = std::ranges::find(preview.controls, window, &PwPreviewControl::window);
    return found == preview.controls.end() ? nullptr : &*found;
}

bool is_subclassed_kind(ObTypeWord kind)
{
    switch (kind) {
    case class_line:
    case class_oval:
    case class_rectangle:
    case class_round_rectangle:
    case class_mdi_client:
        return false;
    default:
        return true;
    }
}

void register_preview_class()
{
    static const bool registered = [] {
        WNDCLASS window_class;
        window_class.style = CS_VREDRAW | CS_HREDRAW;
        window_class.lpfnWndProc = preview_procedure;
        window_class.hCursor = LoadCursor({}, IDC_ARROW);
        window_class.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
        window_class.lpszClassName = std::string(pw_preview_class);
        return RegisterClass(window_class);
    }();
    (void)registered;
}

// The popup of the sheet's menu whose first item is Preview: the fourth, or else the fifth.
HMENU preview_popup(HMENU menu)
{
    for (const int position : {3, 4}) {
        const HMENU popup = GetSubMenu(menu, position);
        if (popup && GetMenuItemID(popup, 0) == preview_command)
            return popup;
    }
    return {};
}

void show_menu_for_preview(KvwsSheet& sheet, bool previewing)
{
    SysPainterContext& context = *sheet.painter_context;
    const HMENU menu = SYS_GET_SHEET_MENU(context, sheet.sheet_window);
    if (!menu)
        return;
    sys_set_whole_sheet_menu(menu, !previewing);
    const HMENU popup = preview_popup(menu);
    if (!popup) {
        MessageBox(sheet.sheet_window, "Menu bar error", caption, MB_OK);
        return;
    }
    if (previewing) {
        for (int top = 0; top < GetMenuItemCount(menu); ++top) {
            if (GetSubMenu(menu, top) == popup)
                EnableMenuItem(menu, top, MF_BYPOSITION | MF_ENABLED);
        }
        EnableMenuItem(popup, preview_command, MF_BYCOMMAND | MF_ENABLED);
    }
    CheckMenuItem(popup, preview_command, MF_BYCOMMAND | (previewing ? MF_CHECKED : MF_UNCHECKED));
    DrawMenuBar(context.frame);
    // The bars grey what the menu greys; a preview ended by Esc or its close box comes by no command,
    // after which the frame would have shown them again.
    kvws_refresh_toolbar_states(sheet);
}

HMENU build_menu_bar(KvwsSheet& sheet, HWND window)
{
    const KvwsMainObject& object = sheet.main_object;
    if (!object.has_menu || object.menu_name.empty())
        return {};
    ObContext& objects = sheet.objects();
    const ObClassId menu_class = OB_GLOBAL_REFERENCE(objects, object.menu_name);
    if (menu_class.is_none())
        return {};
    OB_CHECK_FOR_LOCKED_MENU(objects);
    const ObInstanceRef instance = OB_CREATE_OBINST(objects, menu_class);
    if (instance.is_none())
        return {};
    const HMENU bar = FN_MENUBARCREATE(sheet.runtime(), instance, window);
    OB_DESTROY_OBINST(objects, instance);
    return bar;
}

// Controls with a window and a tab order, by tab order; equal ones keep the list's order.
void build_tab_sequence(PwPreview& preview)
{
    std::vector<const PwPreviewControl*> stops;
    for (const PwPreviewControl& entry : preview.controls) {
        if (entry.window && entry.record->tab_order != 0)
            stops.push_back(&entry);
    }
    std::ranges::stable_sort(stops, {}, [](const PwPreviewControl* entry) { return entry->record->tab_order; });
    for (const PwPreviewControl* entry : stops)
        preview.tab_sequence.push_back(entry->window);
}

void move_focus(PwPreview& preview, HWND from, bool backwards)
{
    const auto& sequence = preview.tab_sequence;
    const auto at = std::ranges::find(sequence, from);
    if (at == sequence.end() || sequence.empty())
        return;
    const auto index = static_cast<std::size_t>(at - sequence.begin());
    const std::size_t count = sequence.size();
    SetFocus(sequence[backwards ? (index + count - 1) % count : (index + 1) % count]);
}

RECT rect_of(const FnControlRecord& record)
{
    return {record.x, record.y, record.x + record.width, record.y + record.height};
}

bool contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

const PwPreviewControl* group_box_of(const PwPreview& preview, const PwPreviewControl& button)
{
    const POINT corner{button.record->x, button.record->y};
    for (const PwPreviewControl& entry : preview.controls) {
        if (entry.record->system_class == class_group_box && entry.saved_parent == button.saved_parent
            && contains(rect_of(*entry.record), corner))
            return &entry;
    }
    return nullptr;
}

// A radio button in a group box belongs to that box; one outside every box, to its parent's loose ones.
void click_radio_button(PwPreview& preview, const PwPreviewControl& clicked)
{
    const PwPreviewControl* box = group_box_of(preview, clicked);
    for (const PwPreviewControl& other : preview.controls) {
        if (&other == &clicked || !other.window || other.record->system_class != class_radio_button
            || other.saved_parent != clicked.saved_parent)
            continue;
        if (group_box_of(preview, other) == box)
            SendMessage(other.window, BM_SETCHECK, 0);
    }
    if ((clicked.record->style & 0x0F) == BS_AUTORADIOBUTTON || box)
        SendMessage(clicked.window, BM_SETCHECK, 1);
}

// The surface's controls are made without the runtime's class procedures, which a run adds; an edit
// borrows its own for the preview, so that Display Only refuses typing as at run time. Other kinds do
// without: their procedures would write what is clicked or chosen into the record, which the preview
// leaves as it was.
bool takes_record_behaviour(ObTypeWord kind)
{
    return kind == class_single_line_edit || kind == class_multi_line_edit;
}

// Puts the preview's procedure in front of the control's live one; a user object's own controls too.
void add_entry(
    PwPreview& preview, KvwsControl& control, const std::shared_ptr<FnControlRecord>& record, bool inside_user_object)
{
    PwPreviewControl entry{&control, record.get(), inside_user_object, record->window, {}, nullptr, nullptr};
    if (entry.window && is_subclassed_kind(record->system_class)) {
        entry.live_procedure = kvws_saved_procedure(entry.window);
        if (entry.live_procedure) {
            entry.previous_procedure = subclass_window(entry.window, preview_procedure);
            SetProp(entry.window, preview_entry_property, to_lparam(&preview));
        }
        if (entry.live_procedure && takes_record_behaviour(record->system_class)) {
            if (const WNDPROC lent = fn_lend_class_procedure(
                    preview.sheet->runtime(), record, GetParent(entry.window), entry.live_procedure)) {
                entry.live_procedure = lent;
                entry.lent = true;
            }
        }
    }
    preview.controls.push_back(entry);
    if (record->system_class == class_user_object) {
        for (const auto& child : record->children)
            add_entry(preview, control, child, true);
    }
}

void borrow_controls(KvwsSheet& sheet, PwPreview& preview, HWND window)
{
    for (const auto& control : sheet.controls) {
        if (control->record)
            add_entry(preview, *control, control->record, false);
    }
    for (auto entry = preview.controls.rbegin(); entry != preview.controls.rend(); ++entry) {
        if (!entry->window)
            continue;
        entry->saved_parent = GetParent(entry->window);
        if (!entry->inside_user_object)
            SetParent(entry->window, window);
    }
    for (const PwPreviewControl& entry : preview.controls) {
        if (entry.window && entry.record->system_class == class_radio_button
            && (window_style(entry.window) & 0x0F) == BS_AUTORADIOBUTTON)
            SetWindowLong(entry.window, GWL_STYLE, (window_style(entry.window) & ~0x0Fu) | BS_RADIOBUTTON);
    }
}

void clear_run_state(const PwPreviewControl& entry)
{
    switch (entry.record->system_class) {
    case class_drop_down_list_box:
        SendMessage(entry.window, CB_SETCURSEL, static_cast<WPARAM>(-1));
        SetWindowText(entry.window, "");
        break;
    case class_list_box:
        SendMessage(entry.window, LB_SETSEL, 0, -1);
        SendMessage(entry.window, LB_SETCURSEL, static_cast<WPARAM>(-1));
        break;
    case class_multi_line_edit:
    case class_single_line_edit:
        SetWindowText(entry.window, "");
        break;
    default:
        break;
    }
}

void restore_check_state(const PwPreviewControl& entry)
{
    const FnControlRecord& record = *entry.record;
    const ObTypeWord kind = record.system_class;
    if (kind == class_radio_button)
        SetWindowLong(entry.window, GWL_STYLE, (window_style(entry.window) & ~0x0Fu) | (record.style & 0x0F));
    if ((kind != class_radio_button && kind != class_check_box)
        || !std::holds_alternative<FnCheckData>(record.class_data))
        return;
    const FnCheckData& check = record.data<FnCheckData>();
    SendMessage(entry.window, BM_SETCHECK, check.third_state ? 2 : check.checked ? 1 : 0);
}

void return_controls(KvwsSheet& sheet, PwPreview& preview)
{
    for (const PwPreviewControl& entry : preview.controls) {
        if (!entry.window || !IsWindow(entry.window))
            continue;
        if (entry.previous_procedure) {
            subclass_window(entry.window, entry.previous_procedure);
            RemoveProp(entry.window, preview_entry_property);
        }
        if (entry.lent)
            fn_return_class_procedure(entry.window);
        clear_run_state(entry);
    }
    for (auto entry = preview.controls.rbegin(); entry != preview.controls.rend(); ++entry) {
        if (entry->window && entry->saved_parent && !entry->inside_user_object && IsWindow(entry->window))
            SetParent(entry->window, entry->saved_parent);
    }
    for (const PwPreviewControl& entry : preview.controls) {
        if (entry.window && IsWindow(entry.window))
            restore_check_state(entry);
    }
    preview.controls.clear();
    preview.tab_sequence.clear();
    KVWS_RESETPREVIEW(sheet);
}

LRESULT control_message(PwPreview& preview, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PwPreviewControl* entry = entry_of(preview, window);
    if (!entry || !entry->live_procedure)
        return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_TAB) {
        move_focus(preview, window, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return 0;
    }
    // Esc ends the preview, as closing its window does; an open drop-down list takes it to close itself.
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE
        && !(entry->record->system_class == class_drop_down_list_box && SendMessage(window, CB_GETDROPPEDSTATE))) {
        PostMessage(pw_block(*preview.sheet)->preview_window, WM_CLOSE);
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return CallWindowProc(entry->live_procedure, window, message, wParam, lParam) | DLGC_WANTTAB;
    // A group box erases as at run time, showing the window through; its live procedure would fill it.
    if (message == WM_ERASEBKGND && entry->record->system_class == class_group_box
        && FN_WNDERASEBKGND(preview.sheet->runtime(), *entry->record, HDC{wParam}))
        return 1;
    return CallWindowProc(entry->live_procedure, window, message, wParam, lParam);
}

void on_create(HWND window, KvwsSheet& sheet)
{
    PwSheetBlock& block = *pw_block(sheet);
    block.preview_window = window;
    block.preview = std::make_unique<PwPreview>();
    PwPreview& preview = *block.preview;
    preview.sheet = &sheet;
    SetProp(window, preview_entry_property, to_lparam(&preview));
    preview.menu_bar = build_menu_bar(sheet, window);
    if (preview.menu_bar)
        SetMenu(window, preview.menu_bar);
    KVWS_INITPREVIEW(sheet);
    borrow_controls(sheet, preview, window);
    build_tab_sequence(preview);
    if (!preview.tab_sequence.empty())
        SetFocus(preview.tab_sequence.front());
}

void on_destroy(HWND window, PwPreview& preview)
{
    KvwsSheet& sheet = *preview.sheet;
    return_controls(sheet, preview);
    RemoveProp(window, preview_entry_property);
    PwSheetBlock& block = *pw_block(sheet);
    block.preview_window = {};
    show_menu_for_preview(sheet, false);
    ShowWindow(sheet.painter_window, SW_SHOW);
    block.preview.reset();
}

// The drawing objects have no windows, and the borders lie outside the controls: the preview draws
// both, for the visible controls or, while the sheet shows invisible ones, for all.
void paint_preview(PwPreview& preview, HWND window)
{
    KvwsSheet& sheet = *preview.sheet;
    PaintDC paint(window);
    for (const PwPreviewControl& entry : preview.controls) {
        if (entry.inside_user_object)
            continue;
        const FnControlRecord& record = *entry.record;
        if (!sheet.show_invisibles && !entry.control->has(kvws_visible))
            continue;
        switch (record.system_class) {
        case class_line:
            FN_DRAWLINE(record, paint);
            break;
        case class_rectangle:
        case class_oval:
        case class_round_rectangle:
            FN_DRAWRECTANGLE(record, paint);
            break;
        default:
            if (entry.window && kvws_has_3d_border(record.system_class))
                FN_DRAW3DBORDER(sheet.runtime(), record, window, paint);
            break;
        }
    }
}

// Controls take their colours as at run time; buttons and editable drop-downs show the window's.
LRESULT control_colors(PwPreview& preview, HWND window, WPARAM wParam, LPARAM lParam)
{
    const HWND child{static_cast<std::uint16_t>(LOWORD(lParam))};
    PwPreviewControl* entry = entry_of(preview, child);
    if (!entry)
        return 0;
    FnControlRecord& record = *entry->record;
    const ObTypeWord kind = record.system_class;
    if (kind == class_hscroll_bar || kind == class_vscroll_bar)
        return DefWindowProc(window, WM_CTLCOLOR, wParam, lParam);
    KvwsSheet& sheet = *preview.sheet;
    const bool takes_window_colour =
        record.is_push_button() || (kind == class_drop_down_list_box && (record.style & 3) != CBS_DROPDOWNLIST);
    const std::uint32_t own_color = record.back_color;
    if (takes_window_colour)
        record.back_color = sheet.main_object.background_color;
    const HBRUSH brush = FN_CTLCOLOR(sheet.runtime(), record, HDC{wParam});
    record.back_color = own_color;
    return brush ? brush.value : DefWindowProc(window, WM_CTLCOLOR, wParam, lParam);
}

LRESULT preview_window_message(PwPreview& preview, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    KvwsSheet& sheet = *preview.sheet;
    switch (message) {
    case WM_ERASEBKGND: {
        const HDC dc{wParam};
        const std::uint32_t color = sheet.main_object.background_color;
        const COLORREF fill = (color >> 16) & 0x4000 ? GetSysColor(COLOR_WINDOW)
            : (color >> 16) & 0x1000                 ? GetSysColor(COLOR_APPWORKSPACE)
                                                     : (color & 0xFFFFFF);
        const HBRUSH brush = CreateSolidBrush(fill);
        const RECT client = GetClientRect(window);
        FillRect(dc, client, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_COMMAND: {
        const HWND sender{static_cast<std::uint16_t>(LOWORD(lParam))};
        if (PwPreviewControl* entry = sender ? entry_of(preview, sender) : nullptr) {
            if (entry->record->system_class == class_radio_button && HIWORD(lParam) == BN_CLICKED)
                click_radio_button(preview, *entry);
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_PAINT:
        paint_preview(preview, window);
        return 0;
    case WM_CTLCOLOR:
        return control_colors(preview, window, wParam, lParam);
    case WM_DRAWITEM:
        if (auto* item = from_lparam<DRAWITEMSTRUCT>(lParam)) {
            if (PwPreviewControl* entry = entry_of(preview, item->hwndItem))
                FN_OWNERDRAW(preview.sheet->runtime(), *entry->record, *item);
        }
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostMessage(window, WM_CLOSE);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        on_destroy(window, preview);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT preview_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE && GetClassName(window) == pw_preview_class) {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        on_create(window, *static_cast<KvwsSheet*>(creation->lpCreateParams));
        return 0;
    }
    PwPreview* preview = preview_of(window);
    if (!preview)
        return DefWindowProc(window, message, wParam, lParam);
    if (GetClassName(window) != pw_preview_class)
        return control_message(*preview, window, message, wParam, lParam);
    return preview_window_message(*preview, window, message, wParam, lParam);
}

} // namespace

bool pw_start_preview(KvwsSheet& sheet)
{
    PwSheetBlock* block = pw_block(sheet);
    if (!block || block->preview_window)
        return false;
    register_preview_class();
    if (FindWindow(pw_preview_class, {})) {
        MessageBox(
            sheet.painter_context->frame, "Unable to preview a second window", caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const KvwsMainObject& object = sheet.main_object;
    const std::uint32_t style = (object.style & 0x00FFFFFF) | (object.style & (WS_MINIMIZE | WS_MAXIMIZE)) | WS_POPUP
        | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const std::string title = (style & WS_CAPTION) == WS_CAPTION ? object.title : std::string();
    const HWND window = CreateWindow(pw_preview_class, title, style, object.x, object.y, object.width, object.height,
        sheet.sheet_window, {}, {}, &sheet);
    if (!window)
        return false;
    show_menu_for_preview(sheet, true);
    ShowWindow(sheet.painter_window, SW_HIDE);
    return true;
}

void pw_end_preview(KvwsSheet& sheet)
{
    PwSheetBlock* block = pw_block(sheet);
    if (block && block->preview_window)
        DestroyWindow(block->preview_window);
}

} // namespace kv
