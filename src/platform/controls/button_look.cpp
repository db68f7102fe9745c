// The drawing of push buttons, check boxes, radio buttons and group boxes.
#include "platform/controls/button_look.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/look.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int mark_size = 13;
constexpr int mark_gap = 4;
constexpr int group_label_indent = 7;
constexpr int group_label_padding = 2;

// 's' shadow, 'k' dark, 'f' face, 'h' highlight, 'w' the well, 'o' the dot
constexpr std::string_view radio_art[] = {
    "    ssss    ",
    "  sskkkkss  ",
    " skkwwwwkkh ",
    " skwwwwwwfh ",
    "skwwwoowwwfh",
    "skwwoooowwfh",
    "skwwoooowwfh",
    "skwwwoowwwfh",
    " skwwwwwwfh ",
    " sffwwwwffh ",
    "  hhffffhh  ",
    "    hhhh    ",
};

SIZE label_size(HDC dc, std::string_view label)
{
    return GetTextExtent(dc, without_prefix(label));
}

int well_color(const ButtonLook& button)
{
    return button.pushed || !button.enabled || button.check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW;
}

int mark_color(const ButtonLook& button)
{
    return button.enabled && button.check != BST_INDETERMINATE ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
}

// Draws all but the mark, and gives its place.
RECT draw_label_beside_mark(HDC dc, const ButtonLook& button)
{
    FillRect(dc, button.bounds, button.background);
    RECT mark = RECT::at(
        {button.bounds.left, button.bounds.top + (button.bounds.height() - mark_size + 1) / 2}, {mark_size, mark_size});
    RECT text = button.bounds;
    if (button.style & BS_LEFTTEXT) {
        mark = mark.moved(button.bounds.width() - mark_size, 0);
        text = {text.left + 1, text.top, mark.left - 1, text.bottom};
    } else {
        text.left = mark.right + mark_gap;
    }
    draw_label(dc, button.label, text, DT_SINGLELINE | DT_VCENTER, button.enabled);

    if (button.focused) {
        const SIZE size = label_size(dc, button.label);
        const RECT around =
            button.label.empty() ? mark : RECT::at({text.left, text.top + (text.height() - size.cy) / 2}, size);
        DrawFocusRect(dc, around.inflated(2, 1).intersected(button.bounds));
    }
    return mark;
}

} // namespace

void draw_push_button(HDC dc, const ButtonLook& button)
{
    RECT bounds = button.bounds;
    if ((button.style & button_type_mask) == BS_DEFPUSHBUTTON) {
        frame_solid(dc, bounds, GetSysColor(COLOR_WINDOWFRAME));
        bounds = bounds.inflated(-1, -1);
    }
    const RECT face = draw_button_face(dc, bounds, button.pushed);
    const int shift = button.pushed ? 1 : 0;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    draw_label(dc, button.label, {face.left, button.bounds.top + shift, face.right, button.bounds.bottom + shift},
        DT_SINGLELINE | DT_CENTER | DT_VCENTER, button.enabled);
    if (button.focused)
        DrawFocusRect(dc, bounds.inflated(-3, -3));
}

RECT draw_empty_check_box(HDC dc, const ButtonLook& button)
{
    const RECT well = draw_edge(dc, draw_label_beside_mark(dc, button), Edge::sunken);
    fill_solid(dc, well, GetSysColor(well_color(button)));
    return well;
}

void draw_check_box(HDC dc, const ButtonLook& button)
{
    const RECT well = draw_empty_check_box(dc, button);
    if (button.check != BST_UNCHECKED)
        draw_check_mark(dc, well, GetSysColor(mark_color(button)));
}

void draw_radio_button(HDC dc, const ButtonLook& button)
{
    const int well = well_color(button);
    const std::pair<char, int> colors[] = {{'s', COLOR_BTNSHADOW}, {'k', COLOR_WINDOWFRAME}, {'f', COLOR_BTNFACE},
        {'h', COLOR_BTNHIGHLIGHT}, {'w', well}, {'o', button.check == BST_UNCHECKED ? well : mark_color(button)}};
    const RECT mark = draw_label_beside_mark(dc, button);
    int y = mark.top;
    for (std::string_view row : radio_art) {
        for (std::size_t x = 0; x < row.size();) {
            const std::size_t end = std::min(row.find_first_not_of(row[x], x), row.size());
            const auto color = std::ranges::find(colors, row[x], &std::pair<char, int>::first);
            if (color != std::end(colors))
                fill_solid(dc, RECT{static_cast<int>(x), 0, static_cast<int>(end), 1}.moved(mark.left, y),
                    GetSysColor(color->second));
            x = end;
        }
        ++y;
    }
}

void draw_group_box(HDC dc, const ButtonLook& button)
{
    const SIZE size = label_size(dc, button.label);
    RECT frame = button.bounds;
    frame.top += size.cy / 2 - 1;
    draw_edge(dc, frame, Edge::etched);
    if (button.label.empty())
        return;
    const RECT text = RECT::at(button.bounds.origin() + POINT{group_label_indent + group_label_padding, 0}, size);
    FillRect(dc, text.inflated(group_label_padding, 0), button.background);
    draw_label(dc, button.label, text, DT_SINGLELINE | DT_NOCLIP, button.enabled);
}

} // namespace kv
