// The one list of colours, as a combo box and as a menu. It is built afresh each time, from the
// system's colours and the profile as they are then.
#include "painters/kit/lists.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "shared/gui/color_swatch.h"

#include <algorithm>

namespace kv {
namespace {

constexpr KvcColorValue rgb_bits = 0x00FFFFFF;
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF gray = RGB(128, 128, 128);

constexpr KvcColorValue fixed_colors[] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFF0000,
    0xFFFF00, 0x000080, 0x800080, 0x008000, 0x008080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
constexpr int custom_color_count = 4;
constexpr int first_custom_position = 19;
constexpr int second_menu_column = 12;
constexpr WPARAM from_the_start = 0xFFFF;
constexpr int swatch_inset = 2;

// 0 when it is not set.
KvcColorValue profile_color(const SysPainterContext* context, int number)
{
    return context ? SHR_PROFILE_GET_INT("colors", "color" + std::to_string(number), 0) : 0;
}

std::vector<KvcColorValue> color_list(const SysPainterContext* context, bool transparent)
{
    std::vector<KvcColorValue> colors(std::begin(fixed_colors), std::end(fixed_colors));
    colors.push_back(kvc_window_color | GetSysColor(COLOR_WINDOW));
    colors.push_back(kvc_workspace_color | GetSysColor(COLOR_APPWORKSPACE));
    colors.push_back(kvc_window_text_color | GetSysColor(COLOR_WINDOWTEXT));
    for (int number = 1; number <= custom_color_count; ++number) {
        const KvcColorValue custom = profile_color(context, number);
        colors.push_back(kvc_custom_color | (custom != 0 ? custom : white));
    }
    if (transparent)
        colors.push_back(kvc_transparent_color | white);
    return colors;
}

// A stored value may carry the system's colour of another day.
KvcColorValue as_listed(KvcColorValue color)
{
    if (color & kvc_workspace_color)
        return kvc_workspace_color | GetSysColor(COLOR_APPWORKSPACE);
    if (color & kvc_window_color)
        return kvc_window_color | GetSysColor(COLOR_WINDOW);
    return color & kvc_transparent_color ? kvc_transparent_color | white : color;
}

// `offset` is the width of a menu's column of check marks.
RECT swatch_of(const DRAWITEMSTRUCT& item, int offset)
{
    RECT swatch = item.rcItem.inflated(-swatch_inset, -swatch_inset);
    swatch.left += offset;
    return swatch;
}

void kvc_draw_item_selection(const DRAWITEMSTRUCT& item, int system_color, int offset)
{
    const COLORREF color = item.itemState & ODS_SELECTED ? gray : GetSysColor(system_color);
    const RECT swatch = swatch_of(item, offset);
    frame_solid(item.hDC, swatch.inflated(1, 1), color);
    frame_solid(item.hDC, swatch.inflated(swatch_inset, swatch_inset), color);
    if (offset == 0)
        return;
    const RECT check_column{item.rcItem.left, item.rcItem.top, swatch.left - 1, item.rcItem.bottom};
    fill_solid(item.hDC, check_column, color);
    if (item.itemState & ODS_CHECKED)
        draw_check_mark(item.hDC, check_column, GetSysColor(COLOR_MENUTEXT));
}

void kvc_draw_color_swatch(const DRAWITEMSTRUCT& item, int offset, SwatchLabel label)
{
    const RECT swatch = swatch_of(item, offset);
    SHR_DRAW_COLOR_SWATCH(item.hDC, swatch, static_cast<KvcColorValue>(item.itemData), label);
    frame_solid(item.hDC, swatch, black);
}

} // namespace

int KVC_INITCOLORCOMBO(const SysPainterContext* context, HWND combo, KvcColorValue current, bool transparent)
{
    for (KvcColorValue color : color_list(context, transparent))
        SendMessage(combo, CB_ADDSTRING, 0, color);
    LRESULT index = SendMessage(combo, CB_FINDSTRING, from_the_start, as_listed(current));
    if (index == CB_ERR)
        index = SendMessage(combo, CB_FINDSTRING, from_the_start, as_listed(current) | kvc_custom_color);
    return static_cast<int>(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int KVC_MEASURECOLORCOMBO(HWND dialog, MEASUREITEMSTRUCT& item)
{
    const TEXTMETRIC font = GetTextMetrics(ClientDC{dialog});
    item.itemHeight = font.tmHeight + font.tmInternalLeading;
    return item.itemHeight;
}

void KVC_DRAWCOLORCOMBO(const DRAWITEMSTRUCT& item)
{
    if (item.itemID < 0)
        return frame_solid(item.hDC, swatch_of(item, 0), black);
    if (item.itemAction & ODA_DRAWENTIRE)
        kvc_draw_color_swatch(item, 0, SwatchLabel::full);
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        kvc_draw_item_selection(item, COLOR_WINDOW, 0);
}

bool KVC_APPENDCOLORMENUITEMS(const SysPainterContext* context, HMENU menu, int first_id, bool transparent)
{
    int position = 0;
    for (KvcColorValue color : color_list(context, transparent)) {
        const unsigned flags = MF_OWNERDRAW | (position == second_menu_column ? MF_MENUBARBREAK : 0);
        AppendMenu(menu, flags, first_id + position++, MenuContent{LPARAM{color}});
    }
    return DeleteMenu(menu, 0, MF_BYPOSITION);
}

void KVC_CHECKCOLORMENUITEM(const SysPainterContext* context, HMENU menu, int, KvcColorValue color)
{
    int position = 0;
    for (KvcColorValue listed : color_list(context, true)) {
        const KvcColorValue flag = listed & ~rgb_bits;
        bool matches = flag == 0 ? color == listed : (color & ~rgb_bits) == flag;
        if (flag == kvc_custom_color)
            matches = color != 0 && color == profile_color(context, position - first_custom_position + 1);
        CheckMenuItem(menu, position++, MF_BYPOSITION | (matches ? MF_CHECKED : MF_UNCHECKED));
    }
}

KvcColorValue KVC_GETCOLORMENUITEM(const SysPainterContext* context, int first_id, int chosen_id)
{
    const std::vector<KvcColorValue> colors = color_list(context, true);
    const int position = chosen_id - first_id;
    return position >= 0 && position < std::ssize(colors) ? colors[position] : black;
}

void KVC_MEASURECOLORMENUITEM(MEASUREITEMSTRUCT& item)
{
    const TEXTMETRIC font = GetTextMetrics(ClientDC{{}});
    item.itemHeight = font.tmHeight + font.tmInternalLeading / 2;
    item.itemWidth = 3 * font.tmAveCharWidth + font.tmAveCharWidth / 2;
}

void KVC_DRAWCOLORMENUITEM(const DRAWITEMSTRUCT& item)
{
    const int offset = GetTextMetrics(item.hDC).tmMaxCharWidth;
    if (item.itemAction & ODA_DRAWENTIRE)
        kvc_draw_color_swatch(item, offset, SwatchLabel::short_);
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        kvc_draw_item_selection(item, COLOR_MENU, offset);
}

} // namespace kv
