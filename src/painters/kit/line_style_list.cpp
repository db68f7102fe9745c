// The combo box that shows line styles as sample lines.
#include "painters/kit/lists.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {

int KVC_INITLINESTYLECOMBO(HWND combo, KvcLineStyleItem current, bool offer_none)
{
    for (int style : {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
        if (style != PS_NULL || offer_none)
            SendMessage(combo, CB_ADDSTRING, 0, MAKELONG(style, 1));
    }
    return static_cast<int>(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), current));
}

void KVC_DRAWLINESTYLECOMBO(const DRAWITEMSTRUCT& item)
{
    if (item.itemID < 0 || item.itemData == 0)
        return;
    const HDC dc = item.hDC;
    const SavedDC saved{dc};
    SetBkColor(dc, GetSysColor(item.itemState & ODS_SELECTED ? COLOR_BTNSHADOW : COLOR_WINDOW));
    fill_color(dc, item.rcItem, GetBkColor(dc));

    const RECT sample = item.rcItem.inflated(-GetTextMetrics(dc).tmAveCharWidth, 0);
    const int middle = sample.center().y;
    const int style = LOWORD(item.itemData);
    const int thickness = HIWORD(item.itemData);
    if (thickness != 1) {
        fill_color(dc, RECT::at({sample.left, middle - thickness / 2}, {sample.width(), thickness}), RGB(0, 0, 0));
    } else if (style == PS_NULL) {
        DrawText(dc, "(None)", sample, DT_SINGLELINE | DT_VCENTER);
    } else {
        const Owned pen{CreatePen(style, 1, GetSysColor(COLOR_WINDOWTEXT))};
        SelectObject(dc, pen);
        MoveTo(dc, sample.left, middle);
        LineTo(dc, sample.right, middle);
    }
}

} // namespace kv
