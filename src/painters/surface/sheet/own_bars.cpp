// The sheet's own bars. They carry the frame's control ids (600 text, 601 face, 602 size) and the
// painter's button commands (5550 to 5555), so that one handler serves both sets; the buttons draw
// their state from the sheet, which keeps it for both.

#include "painters/surface/sheet/own_bars.h"

#include "painters/surface/sheet/sheet_window.h"
#include "painters/surface/style/style_bars.h"
#include "painters/surface/surface_geometry.h"

#include "frame/messages.h"
#include "frame/sheets.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <array>

namespace kv {
namespace {

// Builds and lays out the bars a sheet owns: text, face and size boxes with six style buttons in
// sheet.toolbar, and a colour bar in the main window. kvws_create_own_bars makes the windows at
// zero size and stores their handles in the sheet; kvws_place_own_bars then gives them their
// places from style_bar_item_height and the two placements, so creation must come first. A click
// on a button goes to kvws_style_bar_command, and painting reads sheet.style_pressed, so the
// buttons hold no state of their own.
constexpr std::string_view color_bar_class = "kvdrawcolor030";
constexpr int text_box_width = 160;
constexpr int face_box_width = 140;
constexpr int size_box_width = 48;
constexpr int dropped_height = 200;
constexpr int spacing = 4;

// Bold, italic and underline show their letter in their face; the alignments three lines set as they
// would set a text.
void draw_glyph(HDC dc, const RECT& place, int index)
{
    constexpr std::array<std::string_view, 3> letters = {"B", "I", "U"};
    if (index <= kvws_button_underline) {
        LOGFONT font;
        font.lfHeight = -12;
        font.lfWeight = index == kvws_button_bold ? 700 : 400;
        font.lfItalic = index == kvws_button_italic;
        font.lfUnderline = index == kvws_button_underline;
        font.lfFaceName = "Arial";
        const HFONT made = CreateFontIndirect(font);
        const HFONT previous = SelectObject(dc, made);
        draw_label(dc, letters[static_cast<std::size_t>(index)], place, DT_CENTER | DT_VCENTER | DT_SINGLELINE, true);
        // The old font goes back into the device context before the made one is deleted, since a
        // GDI font must not be deleted while selected.
        SelectObject(dc, previous);
        DeleteObject(made);
        return;
    }
    const POINT centre = place.center();
    constexpr int widths[] = {12, 8, 12, 8};
    for (int line = 0; line < 4; ++line) {
        const int width = widths[line];
        // The lines share a block 12 pixels wide around the centre. With centre.x at 20, an 8
        // pixel line starts at 14 for left, 18 for right and 16 for centre.
        const int left = index == kvws_button_left ? centre.x - 6
            : index == kvws_button_right           ? centre.x + 6 - width
                                                   : centre.x - width / 2;
        // The extra pixel from the third line on spreads the four lines evenly about the centre,
        // at -4, -2, +1 and +3.
        const int y = centre.y - 4 + 2 * line + (line > 1 ? 1 : 0);
        fill_solid(dc, RECT{left, y, left + width, y + 1}, RGB(0, 0, 0));
    }
}

// Finds its sheet and its button from the window at each message. The index is the control id less
// kvws_bar_bold, matching the ids given at creation. With no sheet the button paints as up and
// ignores clicks; with an id outside the six it paints a bare face.
LRESULT KVWS_TOOLBUTTONPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    const int index = GetDlgCtrlID(window) - kvws_bar_bold;
    const bool is_button = index >= 0 && index < kvws_style_button_count;
    switch (message) {
    case WM_PAINT: {
        const PaintDC dc(window);
        const bool down = sheet && is_button && sheet->style_pressed[static_cast<std::size_t>(index)];
        const RECT face = draw_button_face(dc, GetClientRect(window), down);
        if (is_button)
            draw_glyph(dc, face, index);
        return 0;
    }
    // WM_PAINT draws the button's face itself, so reporting the background as erased avoids a
    // flicker before it.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (sheet && is_button) {
            // SendMessage returns after the main window has dealt with the focus, so the style
            // command runs with that settled. The press itself neither changes style_pressed nor
            // repaints here; both are left to what the command sets off.
            SendMessage(sheet->main_window, kvws_give_focus, 0, 0);
            kvws_style_bar_command(*sheet, kvws_bar_bold + index, {}, 0);
        }
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void register_button_class()
{
    // A function static runs its initializer once, so further sheets in the same process do not
    // register the class again.
    static const bool registered = [] {
        WNDCLASS button{};
        button.style = CS_HREDRAW | CS_VREDRAW;
        button.lpfnWndProc = KVWS_TOOLBUTTONPROC;
        button.hCursor = LoadCursor({}, IDC_ARROW);
        button.hbrBackground = GetStockObject(WHITE_BRUSH);
        button.lpszClassName = std::string(kvws_toolbutton_class);
        return RegisterClass(button);
    }();
    (void)registered;
}

bool style_bar_here(const KvwsSheet& sheet)
{
    return sheet.style_bar_placement == KvwsBarPlacement::Painter;
}

// Placement alone is not enough: without a colour bar window this is false, and no height is set
// aside for it.
bool color_bar_here(const KvwsSheet& sheet)
{
    return sheet.color_bar_placement == KvwsBarPlacement::Painter && sheet.color_bar;
}

// The faces of the screen and the sizes offered, with System chosen, as on the frame's bar.
void fill_boxes(HWND face_box, HWND size_box)
{
    for (const FontFamily& family : EnumFontFamilies())
        SendMessage(face_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
    // A start index of -1 makes the search cover the list from its first item. The strings must be
    // added before this, or there is nothing to select.
    SendMessage(face_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("System"));
    // The size box is made without CBS_SORT, so this order stands; sorted as text, "10" would come
    // before "8".
    for (const char* size : {"8", "9", "10", "12", "14", "18", "24"})
        SendMessage(size_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SendMessage(size_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("12"));
}

} // namespace

// Expects sheet.main_window, and sheet.toolbar if the style controls are wanted; with no toolbar
// just the colour bar is tried. The colour bar is made whatever its placement, so a later change
// of placement needs only a new layout.
void kvws_create_own_bars(KvwsSheet& sheet)
{
    register_button_class();
    const HWND bar = sheet.toolbar;
    if (bar) {
        sheet.text_box = CreateWindow(
            "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, bar, child_id(sys_style_text));
        // The face box is a pure list, so a face must be picked from it, while the size box has an
        // edit field that takes sizes not listed.
        sheet.face_box = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT,
            0, 0, 0, 0, bar, child_id(sys_style_face));
        sheet.size_box = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 0, 0, 0, 0,
            bar, child_id(sys_style_size));
        if (sheet.face_box && sheet.size_box)
            fill_boxes(sheet.face_box, sheet.size_box);
        for (int index = 0; index < kvws_style_button_count; ++index)
            sheet.style_buttons[static_cast<std::size_t>(index)] = CreateWindow(
                kvws_toolbutton_class, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bar, child_id(kvws_bar_bold + index));
    }
    // The colour bar's class belongs to the frame; without a frame there is none to make.
    sheet.color_bar = CreateWindow(color_bar_class, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, sheet.main_window);
    if (sheet.color_bar && sheet.kind != KvwsPainterKind::Form)
        SendMessage(sheet.color_bar, sysm_color_window_choices, 0, 0);
}

// Zero means the bar takes no room, which also hides it during placing. With a border of 1 and an
// item height of 24 the result is 2 + 24 - 1 = 25.
int kvws_own_color_bar_height(const KvwsSheet& sheet)
{
    return color_bar_here(sheet) ? 2 * GetSystemMetrics(SM_CYBORDER) + sheet.style_bar_item_height - 1 : 0;
}

void kvws_place_own_bars(KvwsSheet& sheet, int width, int client_height)
{
    const int bx = GetSystemMetrics(SM_CXBORDER);
    const int by = GetSystemMetrics(SM_CYBORDER);
    const int item = sheet.style_bar_item_height;
    if (style_bar_here(sheet)) {
        int x = spacing;
        // The position advances even when a window is missing, so the others keep their places.
        // The boxes start at 4, 168 and 312, and the buttons at 364.
        const auto place = [&](HWND window, int w, int h) {
            if (window)
                MoveWindow(window, x, by, w, h, true);
            x += w + spacing;
        };
        place(sheet.text_box, text_box_width, item);
        // A combo box's height includes its dropped list, so the two boxes get dropped_height
        // instead of the item height.
        place(sheet.face_box, face_box_width, dropped_height);
        place(sheet.size_box, size_box_width, dropped_height);
        for (const HWND button : sheet.style_buttons) {
            if (button)
                MoveWindow(button, x, by, item, item, true);
            // Buttons adjoin with no spacing, unlike the boxes before them.
            x += item;
        }
    }
    if (sheet.color_bar) {
        const int height = kvws_own_color_bar_height(sheet);
        // The bar is laid so that its side and bottom borders fall outside the client area. For a
        // 400 by 300 client with borders of 1 and a height of 25, it goes to x -1, y 276 and is
        // 402 wide, ending at 301.
        MoveWindow(sheet.color_bar, -bx, client_height - height + by, width + 2 * bx, height, true);
        // SW_SHOWNA shows the bar without activating it, so a new layout does not take the
        // activation from another window.
        ShowWindow(sheet.color_bar, height > 0 ? SW_SHOWNA : SW_HIDE);
    }
}

} // namespace kv
