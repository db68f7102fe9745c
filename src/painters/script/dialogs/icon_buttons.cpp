// Picture buttons, drawn by the script painter itself, with the toolbars' stock pictures.
#include "painters/script/dialogs/icon_buttons.h"

#include "platform/display/keys.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "shared/gui/bitmaps.h"

#include <algorithm>

namespace kv {
namespace {

// Gives owner-drawn buttons a picture and a keyboard action. A dialog places them with
// ps_icon_button, calls ps_icon_button_keys once the windows exist, and passes its WM_DRAWITEM
// data to ps_draw_icon_button, which finds the picture by the button's id. Enter and Space are
// turned into the BN_DOUBLECLICKED notification that a double click of the mouse would bring.
struct KindPicture {
    int id;
    std::string_view picture;
};

// Cursor statements 1000 to 1003, plain ones 1004 to 1009, procedures 1020 and 1021.
constexpr KindPicture kind_pictures[] = {
    {1000, "Cursor!"},
    {1001, "VCRNext!"},
    {1002, "UpdateReturn!"},
    {1003, "Clear!"},
    {1004, "SelectReturn!"},
    {1005, "InsertReturn!"},
    {1006, "UpdateReturn!"},
    {1007, "Clear!"},
    {1009, "SelectReturn!"},
    {1020, "DeclareProcedure!"},
    {1021, "VCRNext!"},
};

struct IconButtonKeys {
    WNDPROC button_procedure;
};

bool is_acting_key(WPARAM key)
{
    return key == VK_RETURN || key == VK_SPACE;
}

LRESULT icon_button_procedure(HWND button, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto keys = window_record<IconButtonKeys>(button);
    if (!keys)
        return DefWindowProc(button, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter stays with the button instead of pressing the dialog's default button.
        if (const MSG* pending = from_lparam<const MSG>(lParam);
            pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        if (is_acting_key(wParam)) {
            // The id travels in wParam, and the handle and the code are packed in lParam.
            // Returning afterwards keeps Space from also pressing the button, which would report a
            // plain click.
            SendMessage(GetParent(button), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                MAKELONG(button.value, BN_DOUBLECLICKED));
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_CHAR:
        // The rest of a handled key press is dropped too, as the button's own procedure never saw
        // it begin.
        if (is_acting_key(wParam) || wParam == '\r' || wParam == ' ')
            return 0;
        break;
    default:
        break;
    }
    return CallWindowProc(keys->button_procedure, button, message, wParam, lParam);
}

} // namespace

DialogItem ps_icon_button(int id, int width, int height)
{
    return dlg::control(id, "button", BS_OWNERDRAW | WS_TABSTOP).pixels(width, height).fixed();
}

void ps_icon_button_keys(HWND button)
{
    // A second call must do nothing: subclassing again would save icon_button_procedure as its own
    // former procedure, and CallWindowProc would then recurse without end.
    if (!button || window_record<IconButtonKeys>(button))
        return;
    auto keys = std::make_shared<IconButtonKeys>();
    set_window_record(button, keys);
    keys->button_procedure = subclass_window(button, icon_button_procedure);
}

std::string_view ps_icon_button_picture(int id)
{
    for (const KindPicture& kind : kind_pictures)
        if (kind.id == id)
            return kind.picture;
    return {};
}

void ps_draw_icon_button(const DRAWITEMSTRUCT& item)
{
    const bool focused = item.itemState & ODS_FOCUS;
    const RECT& box = item.rcItem;
    FillRect(item.hDC, box, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(item.hDC, box, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::string caption = GetWindowText(item.hwndItem).substr(0, 31);
    const int text_height = GetTextMetrics(item.hDC).tmHeight;

    const Owned picture(fn_load_stock_picture(ps_icon_button_picture(GetDlgCtrlID(item.hwndItem))));
    BITMAP size;
    // Without a picture the size is zero, so the caption is still placed by the same arithmetic
    // and nothing is drawn above it.
    if (!picture || !GetObject(picture, size))
        size = {};
    const int picture_x = box.left + box.width() / 2 - size.bmWidth / 2;
    // In a box 60 high at top 0, with a picture and text each 16 high, picture_y is 30 - 8 + 1 - 8
    // = 15 and the caption starts at 15 + 16 + 2 = 33.
    const int picture_y = box.top + box.height() / 2 - size.bmHeight / 2 + 1 - text_height / 2;
    if (picture)
        SHR_DRAW_BITMAP(item.hDC, picture, picture_x, picture_y, size.bmWidth, size.bmHeight);

    const int caption_top = picture_y + size.bmHeight + 2;
    // Stays two pixels inside the box at the sides; in a low button the bottom is cut, so that the
    // frame is not painted over.
    const RECT label{box.left + 2, caption_top, box.right - 2, std::min(caption_top + text_height, box.bottom - 2)};
    FillRect(item.hDC, label, GetSysColorBrush(focused ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(focused ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT));
    DrawText(item.hDC, caption, label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace kv
