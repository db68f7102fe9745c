// Menu pictures are drawn by code in black on white, sized from the menu's check mark so that they line up with
// the text items; each is made on first use, which costs one small bitmap per command and sheet.
#include "painters/gridform/sheet/menu_bitmaps.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kv {
namespace {

constexpr int line_first = 3041, pattern_plain = 3055;
constexpr int align_first = 3076, align_last = 3081, arrange_last = 3085;
// Indexed by the command's distance from the first hatched pattern, so the order here must follow
// the order of the menu ids.
constexpr int hatches[] = {HS_HORIZONTAL, HS_BDIAGONAL, HS_VERTICAL, HS_CROSS, HS_FDIAGONAL, HS_DIAGCROSS};

// The width is in the low word and the height in the high word; each is at least 8, so the
// pictures derived from it never shrink to nothing.
SIZE check_mark()
{
    const std::uint32_t size = GetMenuCheckMarkDimensions();
    return {std::max<int>(LOWORD(size), 8), std::max<int>(HIWORD(size), 8)};
}

// The caller owns the bitmap returned. The callback draws on a white ground and must leave no pen
// or brush of its own selected when it deletes them.
HBITMAP drawn(SIZE size, const std::function<void(HDC)>& draw)
{
    const HDC screen = GetDC({});
    const HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the new memory DC, which still holds its default
    // monochrome bitmap and would give a monochrome result.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC({}, screen);
    const HBITMAP before = SelectObject(dc, bitmap);
    FillRect(dc, {0, 0, size.cx, size.cy}, GetStockObject(WHITE_BRUSH));
    draw(dc);
    // The bitmap must leave the DC before it is handed out, since a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, before);
    DeleteDC(dc);
    return bitmap;
}

// Three boxes on a 40 by 20 picture, the reference first.
std::vector<RECT> arrange_boxes(int command)
{
    switch (command) {
    case 3076: // left edges
        return {{4, 2, 20, 7}, {4, 8, 14, 12}, {4, 14, 28, 18}};
    case 3077: // centred on one vertical
        return {{12, 2, 28, 7}, {15, 8, 25, 12}, {8, 14, 32, 18}};
    case 3078: // right edges
        return {{20, 2, 36, 7}, {26, 8, 36, 12}, {12, 14, 36, 18}};
    case 3079: // top edges
        return {{3, 3, 11, 17}, {15, 3, 23, 11}, {27, 3, 35, 14}};
    case 3080: // centred on one horizontal
        return {{3, 3, 11, 17}, {15, 6, 23, 14}, {27, 4, 35, 16}};
    case 3081: // bottom edges
        return {{3, 3, 11, 17}, {15, 9, 23, 17}, {27, 6, 35, 17}};
    case 3082: // evenly across
        return {{2, 6, 10, 14}, {16, 6, 24, 14}, {30, 6, 38, 14}};
    case 3083: // evenly down
        return {{14, 1, 26, 5}, {14, 8, 26, 12}, {14, 15, 26, 19}};
    case 3084: // widths
        return {{6, 3, 34, 7}, {6, 8, 34, 12}, {6, 13, 34, 17}};
    default: // heights
        return {{4, 3, 12, 17}, {16, 3, 24, 17}, {28, 3, 36, 17}};
    }
}

// A line item's pen: style and width.
std::pair<int, int> line_pen(int command)
{
    if (command > line_first && command <= line_first + 4)
        return {command - line_first, 1};
    if (command > line_first + 4)
        return {PS_SOLID, command - line_first - 3};
    return {PS_SOLID, 1};
}

} // namespace

// A menu does not free the bitmaps of its items, so they are deleted here, and this object must
// outlive the menus that show them.
DavMenuBitmaps::~DavMenuBitmaps()
{
    for (const auto& [command, bitmap] : made_)
        DeleteObject(bitmap);
}

HBITMAP DavMenuBitmaps::arrange(int command)
{
    // The lookup adds an empty entry for a new command, and the reference lets the drawing below
    // fill it in place.
    HBITMAP& bitmap = made_[command];
    if (!bitmap)
        bitmap = drawn({40, 20}, [&](HDC dc) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
            bool first = true;
            for (const RECT& box : arrange_boxes(command)) {
                // The first box is filled black to mark it as the reference; the others are white
                // with a black outline.
                SelectObject(dc, GetStockObject(first ? BLACK_BRUSH : WHITE_BRUSH));
                Rectangle(dc, box);
                first = false;
            }
        });
    return bitmap;
}

HBITMAP DavMenuBitmaps::line(int command)
{
    HBITMAP& bitmap = made_[command];
    if (!bitmap) {
        const SIZE mark = check_mark();
        // A check mark of 16 by 16 gives a picture of 112 by 21; the smallest, 8 by 8, gives 56 by
        // 12.
        const SIZE size{7 * mark.cx, std::max(12, mark.cy + mark.cy / 3)};
        bitmap = drawn(size, [&](HDC dc) {
            const auto [style, width] = line_pen(command);
            const HPEN pen = CreatePen(style, width, RGB(0, 0, 0));
            const HPEN before = SelectObject(dc, pen);
            MoveTo(dc, 2, size.cy / 2);
            LineTo(dc, size.cx - 2, size.cy / 2);
            SelectObject(dc, before);
            DeleteObject(pen);
        });
    }
    return bitmap;
}

HBITMAP DavMenuBitmaps::pattern(int command)
{
    HBITMAP& bitmap = made_[command];
    if (!bitmap) {
        const SIZE mark = check_mark();
        const SIZE size{7 * mark.cx, 2 * mark.cy};
        bitmap = drawn(size, [&](HDC dc) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            // 3056 takes the first hatch and 3061 the sixth; the clamp keeps any other id inside
            // the table. The plain pattern has no brush and keeps the white one.
            const HBRUSH hatch = command == pattern_plain
                ? HBRUSH{}
                : CreateHatchBrush(hatches[std::clamp(command - pattern_plain - 1, 0, 5)], RGB(0, 0, 0));
            if (hatch)
                SelectObject(dc, hatch);
            Rectangle(dc, {2, size.cy / 5, size.cx - 2, size.cy * 4 / 5});
            // Puts a stock brush back so that the hatch is no longer selected when it is deleted.
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            if (hatch)
                DeleteObject(hatch);
        });
    }
    return bitmap;
}

// Meant to run once per menu, as each run inserts the separators again.
void dav_picture_arrange_items(HMENU menu, DavMenuBitmaps& bitmaps)
{
    for (int command = align_first; command <= arrange_last; ++command) {
        // A negative state means that the menu lacks the command.
        if (GetMenuState(menu, command, MF_BYCOMMAND) < 0)
            continue;
        ModifyMenu(menu, command, MF_BYCOMMAND | MF_BITMAP, command, bitmaps.arrange(command));
        // The separator goes in before the item, so 3077 to 3081 are each set off from the one
        // above, while 3076 and the items from 3082 on get none.
        if (command > align_first && command <= align_last)
            InsertMenu(menu, command, MF_BYCOMMAND | MF_SEPARATOR);
    }
}

} // namespace kv
