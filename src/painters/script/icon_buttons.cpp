// Picture buttons, drawn by the script painter itself.
#include "painters/script/icon_buttons.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {

// Paints the whole button on each call, from back to front, whatever action the item asks for;
// later fills cover earlier ones, so the order matters.
void ps_draw_icon_button(const DRAWITEMSTRUCT& item)
{
    const bool focused = item.itemState & ODS_FOCUS;
    FillRect(item.hDC, item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(item.hDC, item.rcItem, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::string caption = GetWindowText(item.hwndItem).substr(0, 31);
    // The page takes the upper half and the caption the lower: with top 0 and height 40, the page
    // runs from 4 to 20 and the caption from 22 to 38.
    const int height = item.rcItem.height();
    // A page with a corner turned down stands for the declaration that the button pastes.
    const RECT page{
        item.rcItem.center().x - 8, item.rcItem.top + 4, item.rcItem.center().x + 8, item.rcItem.top + height / 2};
    FillRect(item.hDC, page, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(item.hDC, page, GetSysColorBrush(COLOR_WINDOWTEXT));
    const RECT label{
        item.rcItem.left + 2, item.rcItem.top + height / 2 + 2, item.rcItem.right - 2, item.rcItem.bottom - 2};
    // Focus shows only in the colours of this strip and its text.
    FillRect(item.hDC, label, GetSysColorBrush(focused ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    // Keeps the text from painting its own background over the strip's colour.
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(focused ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT));
    DrawText(item.hDC, caption, label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace kv
