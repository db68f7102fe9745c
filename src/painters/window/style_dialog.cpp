// The Window Style dialog: the painted window's title bar and title, menu, visibility, frame, boxes,
// scroll bars, type and colours, with a sample window that follows every change at once.
//
// The dialog works on copies: nothing of the window changes before OK, so Cancel leaves its title,
// menu, style and colours exactly as they were.
#include "painters/window/window_painter.h"

#include "frame/current_application.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/global_search.h"
#include "painters/kit/kit.h"
#include "painters/kit/lists.h"
#include "painters/surface/editing/services.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

// These numbers join the controls that style_template builds to the cases in on_command, and to
// the helpers that look a control up by id, so two controls must not share one. A new control
// needs its number here, an item in the template, and a step in accept if its value is to be kept.
enum : int {
    id_visible = 5106,
    id_enabled = 5107,
    id_script = 5108,
    id_control_menu = 5109,
    id_title_bar = 5110,
    id_menu = 5111,
    id_hscroll = 5112,
    id_vscroll = 5113,
    id_resizable = 5114,
    id_border = 5115,
    id_title = 5116,
    id_menu_name = 5117,
    id_sample_area = 5118,
    id_response = 5120,
    id_main = 5121,
    id_popup = 5122,
    id_child = 5123,
    id_mdi = 5124,
    id_mdi_help = 5125,
    id_window_color = 5132,
    id_mdi_color = 5133,
    id_mdi_color_label = 5134,
    id_min_box = 5231,
    id_max_box = 5232,
    id_help = 5101,
};

constexpr std::string_view caption = "Window";
constexpr std::string_view sample_class = "Display";
// Applied twice: on_init limits typing in the combo to this length, and menu_choice cuts the text
// read back from it.
constexpr int menu_name_limit = 40;
constexpr std::size_t title_limit = 180;

// The state of one open dialog. It lives on the stack of pw_window_style_dialog, and the dialog
// reaches it through a pointer stored as a window property. The check boxes and the edit fields
// hold the other pending choices themselves, and accept reads them from there.
struct StyleDialog {
    KvwsSheet* sheet = nullptr;
    // Both colours are full stored values, which may carry flag bits above the 24 bits of RGB.
    // shown_color turns them into something that can be painted.
    std::uint32_t window_color = 0;
    std::uint32_t mdi_color = 0;
    // The name fill_menu_list should select when it next fills the list. on_init sets it from the
    // window, and empty_menu_list clears it, so switching the menu off and on again starts from
    // the first entry of the list.
    std::string pending_menu;
    // Null before create_sample, after the window has been destroyed, or if creation failed. Code
    // that uses it tests for null first, so the dialog still works without a sample.
    HWND sample;
    HMENU sample_menu;
};

// Works only once WM_INITDIALOG has stored the pointer, because the result is dereferenced without
// a test.
StyleDialog& data_of(HWND dialog)
{
    return *from_lparam<StyleDialog>(KVC_PROPGET(dialog));
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) != 0;
}

void set_check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? 1 : 0);
}

void enable(HWND dialog, int id, bool on)
{
    enable_dialog_item(dialog, id, on);
}

// Maps a stored colour to a paintable one. Bit 30 selects the system window colour and bit 28 the
// application workspace colour, with bit 30 winning if both are set; otherwise the low 24 bits are
// the RGB value. For example, 0x10FFFFFF shifted right by 16 is 0x10FF, which has 0x1000 but not
// 0x4000, so the workspace colour is returned and the RGB part is ignored.
COLORREF shown_color(std::uint32_t color)
{
    if ((color >> 16) & 0x4000)
        return GetSysColor(COLOR_WINDOW);
    if ((color >> 16) & 0x1000)
        return GetSysColor(COLOR_APPWORKSPACE);
    return color & 0xFFFFFF;
}

LRESULT sample_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // The sample is a popup window, so the dialog is its owner and not its parent. That is how
        // the procedure finds the dialog's state without keeping a pointer of its own.
        const HWND dialog = GetWindow(window, GW_OWNER);
        const auto* data = dialog ? from_lparam<StyleDialog>(KVC_PROPGET(dialog)) : nullptr;
        // The brush is made afresh for each erase, so a colour change needs no more than an
        // InvalidateRect with erase on. It must be deleted here, or each repaint would leak a GDI
        // object.
        const HBRUSH brush = CreateSolidBrush(shown_color(data ? data->window_color : kvws_window_color));
        FillRect(HDC{wParam}, GetClientRect(window), brush);
        DeleteObject(brush);
        // A nonzero result tells Windows that the background is done, so the brush of the window
        // class is not painted over it.
        return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void register_sample_class()
{
    // The static initialiser runs once per process, so opening the dialog again does not register
    // the class a second time. A failed registration is not reported here; it shows up as a null
    // sample window.
    static const bool registered = [] {
        WNDCLASS window_class;
        window_class.style = CS_VREDRAW | CS_HREDRAW;
        window_class.lpfnWndProc = sample_procedure;
        window_class.hCursor = LoadCursor({}, IDC_ARROW);
        // Windows takes a system colour index plus one in place of a brush handle, since a plain
        // index of zero could not be told from no brush.
        window_class.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
        window_class.lpszClassName = std::string(sample_class);
        return RegisterClass(window_class);
    }();
    (void)registered;
}

// The popups are empty because the sample window is disabled and cannot open them; the bar is
// there for its looks. Each popup belongs to the bar once it is appended.
HMENU make_sample_menu()
{
    const HMENU bar = CreateMenu();
    for (const std::string_view name : {"&File", "&Edit", "&Help"})
        AppendMenu(bar, MF_POPUP, CreatePopupMenu(), name);
    return bar;
}

// The result is in screen coordinates, which is what a popup window needs for its position. It
// must be worked out again whenever the dialog moves.
RECT sample_place(HWND dialog)
{
    RECT area = GetWindowRect(GetDlgItem(dialog, id_sample_area));
    return area;
}

// Makes the sample show the style bits it now has. It is called after each style or menu change,
// and does nothing without a sample.
void refresh_sample_frame(StyleDialog& data)
{
    const HWND sample = data.sample;
    if (!sample)
        return;
    // The style is read once, before the scroll calls, because Windows can change WS_VSCROLL and
    // WS_HSCROLL itself when a range is set.
    const std::uint32_t style = window_style(sample);
    // Windows hides a scroll bar whose minimum and maximum are equal, so the range is 0 to 1 for a
    // bar that is on and 0 to 0 for one that is off.
    SetScrollRange(sample, SB_VERT, 0, (style & WS_VSCROLL) ? 1 : 0, false);
    SetScrollPos(sample, SB_VERT, 0, false);
    SetScrollRange(sample, SB_HORZ, 0, (style & WS_HSCROLL) ? 1 : 0, false);
    SetScrollPos(sample, SB_HORZ, 0, false);
    // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it calculate
    // the frame again. The zero position and size are ignored because of SWP_NOMOVE and
    // SWP_NOSIZE.
    SetWindowPos(sample, {}, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    InvalidateRect(sample, nullptr, true);
}

void change_sample_style(StyleDialog& data, std::uint32_t add, std::uint32_t remove)
{
    if (!data.sample)
        return;
    // Bits are removed first and added second, so a bit in both masks ends up set. title_off
    // relies on this: WS_CAPTION (0x00C00000) contains WS_BORDER (0x00800000), so taking the
    // caption away and adding the border turns 0x00C80000 into 0x00800000 and leaves a plain
    // border.
    SetWindowLong(data.sample, GWL_STYLE, (window_style(data.sample) & ~remove) | add);
    refresh_sample_frame(data);
}

// Flips the bit without looking at the check box, so it keeps the two in step only if they agreed
// before the click. Code that sets a box itself should use change_sample_style for the sample.
void toggle_sample_style(StyleDialog& data, std::uint32_t bit)
{
    if (!data.sample)
        return;
    SetWindowLong(data.sample, GWL_STYLE, window_style(data.sample) ^ bit);
    refresh_sample_frame(data);
}

void set_sample_menu(StyleDialog& data, bool on)
{
    if (data.sample)
        SetMenu(data.sample, on ? data.sample_menu : HMENU{});
    refresh_sample_frame(data);
}

bool is_type(HWND dialog, int id)
{
    return checked(dialog, id);
}

// Closes the drop-down before the list is emptied and the combo disabled, so that no open list is
// left hanging. The remembered name is forgotten too.
void empty_menu_list(HWND dialog, StyleDialog& data)
{
    SendDlgItemMessage(dialog, id_menu_name, CB_SHOWDROPDOWN, 0);
    SendDlgItemMessage(dialog, id_menu_name, CB_RESETCONTENT);
    SetDlgItemText(dialog, id_menu_name, "");
    enable(dialog, id_menu_name, false);
    data.pending_menu.clear();
}

// Fills the combo with the names of menu objects and chooses one. The name "menu", the
// application's name and this window's own class name are left out, all compared without regard to
// case.
void fill_menu_list(HWND dialog, StyleDialog& data)
{
    KvwsSheet& sheet = *data.sheet;
    const HWND combo = GetDlgItem(dialog, id_menu_name);
    SendMessage(combo, CB_RESETCONTENT);
    const PaCurrentApplication* application = sheet.painter_context->application.get();
    for (const std::string& name : OB_GET_OBJNAMES_OF_CLASS(sheet.objects(), class_menu)) {
        if (equals_ignoring_case(name, "menu") || (application && equals_ignoring_case(name, application->name))
            || equals_ignoring_case(name, sheet.main_object.class_name))
            continue;
        SendMessage(combo, CB_ADDSTRING, 0, to_lparam(name.c_str()));
    }
    enable(dialog, id_menu_name, true);
    const LRESULT count = SendMessage(combo, CB_GETCOUNT);
    // With a remembered name, the search starts at -1 and so covers the whole list. A name that is
    // not in the list is put in the edit part as text, so a window keeps its menu name even if the
    // object cannot be found now.
    if (!data.pending_menu.empty()) {
        if (SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(data.pending_menu.c_str()))
            == CB_ERR)
            SetWindowText(combo, data.pending_menu);
    } else if (count > 0) {
        SendMessage(combo, CB_SETCURSEL, 0);
        SetFocus(combo);
    }
}

// Prefers the selected list entry and falls back to the typed text, which is why a name that is
// not in the list can still be accepted.
std::string menu_choice(HWND dialog)
{
    const HWND combo = GetDlgItem(dialog, id_menu_name);
    const LRESULT selected = SendMessage(combo, CB_GETCURSEL);
    if (selected != CB_ERR) {
        // The length from CB_GETLBTEXTLEN leaves out the terminating null, but CB_GETLBTEXT writes
        // one. It lands on the string's own terminator, so no extra character is needed.
        std::string text(static_cast<std::size_t>(SendMessage(combo, CB_GETLBTEXTLEN, selected)), '\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), to_lparam(text.data()));
        return text;
    }
    return GetWindowText(combo).substr(0, menu_name_limit);
}

// Returns the item data of the chosen entry, or the fallback when nothing is selected, so a list
// without a selection leaves the current colour alone.
std::uint32_t selected_color(HWND dialog, int id, std::uint32_t fallback)
{
    const LRESULT selected = SendDlgItemMessage(dialog, id, CB_GETCURSEL);
    if (selected == CB_ERR)
        return fallback;
    const auto value = static_cast<std::uint32_t>(SendDlgItemMessage(dialog, id, CB_GETITEMDATA, selected));
    // Clears bits 31 and 24 and keeps the rest, including the bits 30 and 28 that shown_color
    // tests. For example, 0x81FF0000 becomes 0x00FF0000, and 0x40000000 stays as it is.
    return value & ~0x81000000u;
}

void show_window_color(HWND dialog, StyleDialog& data)
{
    // The list is emptied first, or refilling it would add the same colours again after the old
    // ones.
    SendDlgItemMessage(dialog, id_window_color, CB_RESETCONTENT);
    KVC_INITCOLORCOMBO(data.sheet->painter_context, GetDlgItem(dialog, id_window_color), data.window_color, false);
}

// Brings the other controls and the sample in line with a title bar that is on. It reads the type
// from the radio buttons, so they must already show the new type when on_type calls it.
void title_on(HWND dialog, StyleDialog& data)
{
    enable(dialog, id_title, true);
    // A child window cannot have a menu, so its menu choice is dropped here. A response window's
    // menu controls are left as they are, and other types get the menu box back.
    if (is_type(dialog, id_child)) {
        set_check(dialog, id_menu, false);
        enable(dialog, id_menu, false);
        empty_menu_list(dialog, data);
        set_sample_menu(data, false);
    } else if (!is_type(dialog, id_response)) {
        enable(dialog, id_menu, true);
    }
    change_sample_style(data, WS_CAPTION, 0);
    // A caption includes the border bits, so the border box is shown checked and locked.
    set_check(dialog, id_border, true);
    enable(dialog, id_border, false);
    enable(dialog, id_control_menu, true);
    if (!is_type(dialog, id_response)) {
        enable(dialog, id_min_box, true);
        enable(dialog, id_max_box, true);
    }
}

// The window's own title and menu name stay as they are until OK.
void title_off(HWND dialog, StyleDialog& data)
{
    SetDlgItemText(dialog, id_title, "");
    enable(dialog, id_title, false);
    if (data.sample)
        SetWindowText(data.sample, "");
    set_sample_menu(data, false);
    set_check(dialog, id_menu, false);
    enable(dialog, id_menu, false);
    empty_menu_list(dialog, data);
    set_check(dialog, id_border, true);
    // The border can be chosen freely only when nothing else demands it: a resizable frame or a
    // response window keeps it on.
    enable(dialog, id_border, !checked(dialog, id_resizable) && !is_type(dialog, id_response));
    change_sample_style(data, WS_BORDER, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    for (const int id : {id_control_menu, id_min_box, id_max_box}) {
        set_check(dialog, id, false);
        enable(dialog, id, false);
    }
}

// Applies the rules of the newly chosen type to the check boxes and the sample. The window's own
// object is untouched here; accept sets its type later.
void on_type(HWND dialog, StyleDialog& data, int type)
{
    // The client colour, and the label that goes with it, are available for the two MDI types
    // alone.
    enable(dialog, id_mdi_color, type == id_mdi || type == id_mdi_help);
    enable(dialog, id_mdi_color_label, type == id_mdi || type == id_mdi_help);
    const bool title = checked(dialog, id_title_bar);
    switch (type) {
    case id_main:
        show_window_color(dialog, data);
        set_check(dialog, id_title_bar, true);
        enable(dialog, id_title_bar, false);
        for (const int id : {id_min_box, id_max_box, id_resizable, id_hscroll, id_vscroll})
            enable(dialog, id, true);
        // This comes after the loop, so that title_on has the last word on the boxes it controls.
        title_on(dialog, data);
        break;
    case id_response:
        show_window_color(dialog, data);
        enable(dialog, id_title_bar, true);
        for (const int id : {id_min_box, id_max_box, id_menu, id_resizable, id_hscroll, id_vscroll}) {
            set_check(dialog, id, false);
            enable(dialog, id, false);
        }
        set_check(dialog, id_border, true);
        set_check(dialog, id_control_menu, true);
        enable(dialog, id_border, false);
        empty_menu_list(dialog, data);
        set_sample_menu(data, false);
        change_sample_style(
            data, WS_BORDER | WS_SYSMENU, WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL);
        break;
    case id_popup:
        show_window_color(dialog, data);
        for (const int id : {id_title_bar, id_border, id_resizable, id_hscroll, id_vscroll})
            enable(dialog, id, true);
        // The menu and the minimize and maximize boxes need a title bar, so they become available
        // only if one is already on.
        if (title) {
            for (const int id : {id_menu, id_min_box, id_max_box})
                enable(dialog, id, true);
        }
        break;
    case id_child:
        show_window_color(dialog, data);
        enable(dialog, id_menu, false);
        empty_menu_list(dialog, data);
        // Disabling a check box does not clear it, so the check is removed separately; otherwise
        // accept would still read the menu as on.
        if (checked(dialog, id_menu)) {
            set_check(dialog, id_menu, false);
            set_sample_menu(data, false);
        }
        for (const int id : {id_border, id_resizable, id_hscroll, id_vscroll, id_title_bar})
            enable(dialog, id, true);
        if (title) {
            enable(dialog, id_min_box, true);
            enable(dialog, id_max_box, true);
        }
        break;
    case id_mdi:
    case id_mdi_help:
        // An MDI frame takes the client colour as its window colour, which replaces a window
        // colour chosen earlier in the dialog.
        data.window_color = data.mdi_color;
        show_window_color(dialog, data);
        set_check(dialog, id_title_bar, true);
        enable(dialog, id_title_bar, false);
        for (const int id : {id_min_box, id_max_box, id_border, id_resizable, id_hscroll, id_vscroll})
            enable(dialog, id, true);
        // title_on must follow the loop above, which enables the border box; title_on then checks
        // and locks it again because of the caption.
        title_on(dialog, data);
        change_sample_style(data, 0, WS_HSCROLL | WS_VSCROLL);
        break;
    default:
        return;
    }
    if (data.sample)
        InvalidateRect(data.sample, nullptr, true);
}

void create_sample(HWND dialog, StyleDialog& data)
{
    register_sample_class();
    const KvwsMainObject& object = data.sheet->main_object;
    // WS_CHILD gives way to WS_POPUP, so the dialog becomes the owner and the position is in
    // screen coordinates. WS_DISABLED keeps the sample from taking input, and dropping WS_VISIBLE
    // keeps it hidden until on_init has finished. For example, a style of 0x10CF0000 becomes
    // 0x88CF0000.
    const std::uint32_t style =
        (object.style & ~(WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_CHILD)) | WS_POPUP | WS_DISABLED;
    const RECT place = sample_place(dialog);
    data.sample = CreateWindow(sample_class, object.title, style, place.left, place.top, place.right - place.left,
        place.bottom - place.top, dialog);
    refresh_sample_frame(data);
}

// Loads the controls from the window object, then creates the sample and shows it last. It reads
// the object but does not change it.
void on_init(HWND dialog, StyleDialog& data)
{
    KvwsSheet& sheet = *data.sheet;
    const KvwsMainObject& object = sheet.main_object;
    SYS_INIT_DIALOG(sheet.painter_context, dialog);
    data.sample_menu = make_sample_menu();
    const std::uint32_t style = object.style;
    const bool response = object.has(kvws_object_response);
    // The comparison with the whole mask matters: WS_CAPTION is two bits, one of them WS_BORDER,
    // so a window with just a border would pass a simple nonzero test.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        set_check(dialog, id_title_bar, true);
        set_check(dialog, id_border, true);
        SetDlgItemText(dialog, id_title, object.title);
        enable(dialog, id_border, false);
    } else {
        enable(dialog, id_border, true);
        set_check(dialog, id_border, (style & WS_BORDER) != 0);
        SetDlgItemText(dialog, id_title, "");
        enable(dialog, id_title, false);
        for (const int id : {id_control_menu, id_min_box, id_max_box})
            enable(dialog, id, false);
    }
    set_check(dialog, id_control_menu, (style & WS_SYSMENU) != 0);
    if (response) {
        enable(dialog, id_min_box, false);
        enable(dialog, id_max_box, false);
    } else {
        set_check(dialog, id_min_box, (style & WS_MINIMIZEBOX) != 0);
        set_check(dialog, id_max_box, (style & WS_MAXIMIZEBOX) != 0);
    }
    set_check(dialog, id_hscroll, (style & WS_HSCROLL) != 0);
    set_check(dialog, id_vscroll, (style & WS_VSCROLL) != 0);
    // A resizable frame implies the border, so the border box is checked and locked even without a
    // title bar.
    if (style & WS_THICKFRAME) {
        set_check(dialog, id_resizable, true);
        set_check(dialog, id_border, true);
        enable(dialog, id_border, false);
    }
    set_check(dialog, id_visible, object.has(kvws_object_visible));
    set_check(dialog, id_enabled, (style & WS_DISABLED) == 0);
    bool mdi_color = false;
    // The response flag is tested before the style bits, so a response window that also has
    // WS_POPUP is still shown as a response window. A window with none of the earlier marks is a
    // main or MDI window, and for those the title bar is fixed on.
    if (response) {
        set_check(dialog, id_response, true);
        for (const int id : {id_border, id_hscroll, id_vscroll, id_resizable, id_menu})
            enable(dialog, id, false);
    } else if (style & WS_POPUP) {
        set_check(dialog, id_popup, true);
    } else if (style & WS_CHILD) {
        set_check(dialog, id_child, true);
        enable(dialog, id_menu, false);
    } else {
        const bool help = object.has(kvws_object_mdi_help);
        const bool mdi = object.has(kvws_object_mdi);
        // The microhelp flag wins if both MDI flags are set.
        set_check(dialog, help ? id_mdi_help : mdi ? id_mdi : id_main, true);
        mdi_color = help || mdi;
        set_check(dialog, id_title_bar, true);
        enable(dialog, id_title_bar, false);
    }
    enable(dialog, id_mdi_color, mdi_color);
    enable(dialog, id_mdi_color_label, mdi_color);
    create_sample(dialog, data);
    SendDlgItemMessage(dialog, id_menu_name, CB_LIMITTEXT, menu_name_limit);
    if (object.has_menu) {
        // The name must be stored before fill_menu_list runs, as that is where it is selected. The
        // sample must exist by now too, or the menu would have nothing to be attached to.
        data.pending_menu = object.menu_name;
        set_check(dialog, id_menu, true);
        set_sample_menu(data, true);
        fill_menu_list(dialog, data);
    } else {
        data.pending_menu.clear();
        enable(dialog, id_menu_name, false);
    }
    data.window_color = object.background_color;
    data.mdi_color = object.mdi_client_color;
    KVC_INITCOLORCOMBO(sheet.painter_context, GetDlgItem(dialog, id_window_color), data.window_color, false);
    KVC_INITCOLORCOMBO(sheet.painter_context, GetDlgItem(dialog, id_mdi_color), data.mdi_color, false);
    // The sample is shown after the colours have been loaded, so its first painting already uses
    // the right one. SW_SHOWNOACTIVATE leaves the activation with the dialog.
    if (data.sample)
        ShowWindow(data.sample, SW_SHOWNOACTIVATE);
}

// Returns the first checked radio button, and falls back to the main type if none is checked.
int chosen_type(HWND dialog)
{
    for (const int id : {id_response, id_main, id_popup, id_child, id_mdi, id_mdi_help}) {
        if (checked(dialog, id))
            return id;
    }
    return id_main;
}

int type_command(int type)
{
    switch (type) {
    case id_response:
        return kvws_type_response;
    case id_popup:
        return kvws_type_popup;
    case id_child:
        return kvws_type_child;
    case id_mdi:
        return kvws_type_mdi;
    case id_mdi_help:
        return kvws_type_mdi_help;
    default:
        return kvws_type_main;
    }
}

// The outer size that the surface's client size takes with the window's frame, caption, menu and bars.
void recompute_size(KvwsSheet& sheet)
{
    KvwsMainObject& object = sheet.main_object;
    const RECT client = GetClientRect(sheet.surface);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    const int border_x = GetSystemMetrics(SM_CXBORDER);
    const int border_y = GetSystemMetrics(SM_CYBORDER);
    // A caption, like a scroll bar, counts as its system metric less one border line. With a 400
    // by 300 client area, a border of 1, a caption of 23, a frame of 4 and a vertical bar 17 wide,
    // a resizable window comes to 400 + 8 + 16 = 424 by 300 + 22 + 8 = 330.
    if ((object.style & WS_CAPTION) == WS_CAPTION)
        height += GetSystemMetrics(SM_CYCAPTION) - border_y;
    if (object.has_menu)
        height += GetSystemMetrics(SM_CYMENU);
    // The thick frame replaces the thin border and is not added to it. A captioned window that is
    // not resizable takes the second branch, because WS_CAPTION contains WS_BORDER.
    if (object.style & WS_THICKFRAME) {
        width += 2 * GetSystemMetrics(SM_CXFRAME);
        height += 2 * GetSystemMetrics(SM_CYFRAME);
    } else if (object.style & WS_BORDER) {
        width += 2 * border_x;
        height += 2 * border_y;
    }
    if (object.style & WS_HSCROLL)
        height += GetSystemMetrics(SM_CYHSCROLL) - border_y;
    if (object.style & WS_VSCROLL)
        width += GetSystemMetrics(SM_CXVSCROLL) - border_x;
    object.width = width;
    object.height = height;
}

// Writes the choices into the window object and closes the dialog. It returns false, with the
// dialog still open and the object unchanged, if the menu name is refused.
bool accept(HWND dialog, StyleDialog& data, bool then_script)
{
    KvwsSheet& sheet = *data.sheet;
    KvwsMainObject& object = sheet.main_object;
    const bool menu_on = checked(dialog, id_menu);
    std::string menu_name = menu_on ? menu_choice(dialog) : std::string();
    // This check precedes the first change to the object, so a refused name leaves nothing half
    // done. An empty name is not checked. The validator gets a copy, so the name stored later is
    // the one the user chose.
    if (!menu_name.empty()) {
        std::string checked_name = menu_name;
        if (!PL_VALIDATEOBJECTNAME(*sheet.painter_context, checked_name, false)
            || equals_ignoring_case(menu_name, object.class_name)) {
            MessageBox(dialog, "'" + menu_name + "' is an invalid menu name.", caption, MB_OK);
            return false;
        }
    }
    const int type = chosen_type(dialog);
    // The type is set first because the menu step below tests WS_CHILD in object.style, and
    // nothing else in this function sets that bit.
    kvws_set_window_type(sheet, type_command(type));
    object.style &= ~(WS_CAPTION | WS_THICKFRAME | WS_BORDER);
    object.title.clear();
    if (checked(dialog, id_title_bar)) {
        object.style |= WS_CAPTION;
        object.title = GetDlgItemText(dialog, id_title).substr(0, title_limit);
    } else if (checked(dialog, id_border)) {
        object.style |= WS_BORDER;
    }
    if (checked(dialog, id_resizable))
        object.style |= WS_THICKFRAME;
    object.menu_name.clear();
    object.has_menu = false;
    // A child window gets no menu, even if the menu box is checked.
    if (!(object.style & WS_CHILD) && menu_on) {
        object.has_menu = true;
        object.menu_name = menu_name;
    }
    const std::pair<int, std::uint32_t> boxes[] = {{id_control_menu, WS_SYSMENU}, {id_min_box, WS_MINIMIZEBOX},
        {id_max_box, WS_MAXIMIZEBOX}, {id_hscroll, WS_HSCROLL}, {id_vscroll, WS_VSCROLL}};
    // Bits are cleared as well as set, so a box that was switched off removes what the window had
    // before.
    for (const auto& [id, bit] : boxes)
        object.style = checked(dialog, id) ? object.style | bit : object.style & ~bit;
    const bool visible = checked(dialog, id_visible);
    object.style = visible ? object.style | WS_VISIBLE : object.style & ~WS_VISIBLE;
    // Visibility is kept twice, as a style bit and as an object flag. on_init reads the flag, so
    // the two must be written together.
    object.set(kvws_object_visible, visible);
    // The box says enabled but the style bit says disabled, so the sense is reversed.
    object.style = checked(dialog, id_enabled) ? object.style & ~WS_DISABLED : object.style | WS_DISABLED;
    if (data.sample) {
        DestroyWindow(data.sample);
        data.sample = {};
    }
    if (data.window_color != object.background_color)
        KVWS_RESETMAINCOLOR(sheet, data.window_color);
    object.mdi_client_color = data.mdi_color;
    sheet.modified = true;
    recompute_size(sheet);
    EndDialog(dialog, 1);
    // EndDialog only marks the dialog to close once its procedure returns, so the script is
    // invoked while the dialog window still exists. The result and the object's data are already
    // complete by then.
    if (then_script)
        KVWS_SCRIPTINVOKE(sheet, object.class_id);
    return true;
}

void on_command(HWND dialog, StyleDialog& data, int id, int code)
{
    switch (id) {
    case IDOK:
        // The result is not needed: on failure accept has shown its message and the dialog simply
        // stays open.
        accept(dialog, data, false);
        return;
    case id_script:
        accept(dialog, data, true);
        return;
    case IDCANCEL:
        SendDlgItemMessage(dialog, id_menu_name, CB_SHOWDROPDOWN, 0);
        // Hides the sample at once; the window itself is destroyed in WM_DESTROY.
        if (data.sample)
            ShowWindow(data.sample, SW_HIDE);
        EndDialog(dialog, 0);
        return;
    case id_help:
        SYS_HELP_COMMAND(data.sheet->painter_context, HELP_KEY, "window style window");
        return;
    case id_visible:
        toggle_sample_style(data, WS_VISIBLE);
        return;
    // The sample stays disabled whatever this box says, so there is nothing to update. accept
    // reads the box on OK.
    case id_enabled:
        return;
    case id_control_menu:
        toggle_sample_style(data, WS_SYSMENU);
        return;
    case id_border:
        toggle_sample_style(data, WS_BORDER);
        return;
    case id_hscroll:
        toggle_sample_style(data, WS_HSCROLL);
        return;
    case id_vscroll:
        toggle_sample_style(data, WS_VSCROLL);
        return;
    case id_min_box:
        toggle_sample_style(data, WS_MINIMIZEBOX);
        return;
    case id_max_box:
        toggle_sample_style(data, WS_MAXIMIZEBOX);
        return;
    case id_title_bar:
        if (checked(dialog, id_title_bar))
            title_on(dialog, data);
        else
            title_off(dialog, data);
        return;
    case id_menu:
        set_sample_menu(data, checked(dialog, id_menu));
        if (checked(dialog, id_menu))
            fill_menu_list(dialog, data);
        else
            empty_menu_list(dialog, data);
        return;
    case id_resizable:
        // The sample's own bit tells which way the click goes. When the thick frame is removed,
        // the border box is unlocked only if there is no title bar, since a caption needs the
        // border anyway.
        if (data.sample && (window_style(data.sample) & WS_THICKFRAME)) {
            change_sample_style(data, 0, WS_THICKFRAME);
            if (!checked(dialog, id_title_bar))
                enable(dialog, id_border, true);
        } else {
            change_sample_style(data, WS_THICKFRAME | WS_BORDER, 0);
            set_check(dialog, id_border, true);
            enable(dialog, id_border, false);
        }
        return;
    case id_title:
        // The sample's title follows when the field loses the focus, not at each keystroke, and
        // shows at most 128 characters. The stored title has its own limit, title_limit.
        if (code == EN_KILLFOCUS && data.sample) {
            const std::string text = GetDlgItemText(dialog, id_title).substr(0, 128);
            if (!text.empty())
                SetWindowText(data.sample, text);
        }
        return;
    case id_main:
    case id_response:
    case id_popup:
    case id_child:
    case id_mdi:
    case id_mdi_help:
        if (code == BN_CLICKED)
            on_type(dialog, data, id);
        return;
    case id_window_color: {
        const std::uint32_t color = selected_color(dialog, id_window_color, data.window_color);
        if (color != data.window_color) {
            data.window_color = color;
            if (data.sample)
                InvalidateRect(data.sample, nullptr, true);
        }
        return;
    }
    case id_mdi_color:
        data.mdi_color = selected_color(dialog, id_mdi_color, data.mdi_color);
        // Choosing a client colour also replaces the window colour, as on_type does for MDI types,
        // so the window colour list is rebuilt to show it.
        data.window_color = data.mdi_color;
        show_window_color(dialog, data);
        if (data.sample)
            InvalidateRect(data.sample, nullptr, true);
        return;
    default:
        return;
    }
}

// Returns 1 for a message it has dealt with and 0 to let the dialog manager do its usual work.
LRESULT style_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The pointer is stored before on_init, because changes to the controls there can send
        // WM_COMMAND back to this procedure, and that case calls data_of.
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<StyleDialog>(lParam));
        return 1;
    case WM_COMMAND:
        on_command(dialog, data_of(dialog), LOWORD(wParam), HIWORD(lParam));
        return 1;
    case WM_MOVE: {
        StyleDialog& data = data_of(dialog);
        // The sample is a separate popup, so Windows does not move it along with the dialog; it is
        // put back over its area here.
        if (data.sample) {
            const RECT place = sample_place(dialog);
            SetWindowPos(data.sample, {}, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    // Windows asks for the item height while the owner-drawn combos are being created, before
    // WM_INITDIALOG, so this case must not call data_of.
    case WM_MEASUREITEM:
        KVC_MEASURECOLORCOMBO(dialog, *from_lparam<MEASUREITEMSTRUCT>(lParam));
        return 1;
    case WM_DRAWITEM:
        KVC_DRAWCOLORCOMBO(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_DESTROY: {
        StyleDialog& data = data_of(dialog);
        if (data.sample)
            DestroyWindow(data.sample);
        // Clearing the handle keeps later messages from using a window that is gone. accept does
        // the same, so the sample is not destroyed twice after OK.
        data.sample = {};
        return 0;
    }
    // This is the last message a window gets, so the property is released here and not in
    // WM_DESTROY, which still reads it.
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

DialogTemplate style_template()
{
    using namespace dlg;
    const DialogItem flags = column({check(id_visible, "&Visible"), check(id_enabled, "&Enabled"),
        check(id_border, "&Border"), check(id_control_menu, "&Control Menu"), check(id_max_box, "Ma&ximize Box"),
        check(id_min_box, "Minimi&ze Box"), check(id_resizable, "&Resizable"), check(id_hscroll, "HScr&oll Bar"),
        check(id_vscroll, "VScroll B&ar")});
    const DialogItem types = group("Window Type",
        column({radio(id_main, "Mai&n"), radio(id_response, "Res&ponse"), radio(id_child, "Chi&ld"),
            radio(id_mdi, "M&DI Frame"), radio(id_popup, "Pop&up"), radio(id_mdi_help, "MDI &Frame with Microhelp")}));
    // This frame only reserves the space; sample_place reads its rectangle and the sample window
    // is laid over it.
    const DialogItem sample = control(id_sample_area, "static", SS_BLACKFRAME).pixels(200, 140);
    return {"Window Style",
        with_buttons(column({grid({{check(id_title_bar, "&Title Bar:"), edit(id_title).with(ES_AUTOHSCROLL).width(36)},
                                 {check(id_menu, "&Menu:"), combo(id_menu_name).with(CBS_SORT).lines(8)}}),
                         row({flags, types, sample}),
                         grid({{label("&Window Color:"), drop_list(id_window_color).with(CBS_OWNERDRAWFIXED).lines(10)},
                             {label("MDI Cl&ient Color:").named(id_mdi_color_label),
                                 drop_list(id_mdi_color).with(CBS_OWNERDRAWFIXED).lines(10)}})}),
            {ok(), cancel(), button(id_script, "&Script..."), button(id_help, "&Help")})};
}

} // namespace

// Returns the value given to EndDialog: 1 after OK or Script, 0 after Cancel. The state is a local
// variable, so the dialog must be finished before this function returns.
int pw_window_style_dialog(KvwsSheet& sheet)
{
    StyleDialog data;
    data.sheet = &sheet;
    return KVC_DIALOGBOXPARAM(style_template(), sheet.sheet_window, style_procedure, to_lparam(&data));
}

} // namespace kv
