// The column picker and the key column strip of the key and index dialogs.
#include "painters/table/dialogs/key_picking.h"

#include "painters/table/messages.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <map>

namespace kv {
namespace {

// Runs two owner-drawn controls that share one PdtKeyPicking: a list where columns are marked, and
// a strip of boxes whose order is the key order. A dialog stores the picking under its control ids
// in its window record, and the window procedures look it up there for each message. A click or
// Space flips a row's mark and calls `toggled`, from which pdt_pick_key_column can add the row to
// `keys` or refuse it. Dragging a box reorders `keys`. Painting, hit testing and scrolling measure
// with the dialog's font, so their geometry has to stay in step.
struct PickingHolder {
    std::map<int, std::shared_ptr<PdtKeyPicking>> by_control;
};

// Null until pdt_set_key_picking has run for this control, so messages sent while the dialog is
// being created get default handling.
PdtKeyPicking* picking_of(HWND control)
{
    return pdt_key_picking(GetParent(control), GetDlgCtrlID(control));
}

constexpr int box_gap = 10;
constexpr int box_padding = 4;
constexpr std::string_view too_many_columns = "You can combine only up to %u columns into a single composite index";

// The controls keep no font of their own. Every place that measures or draws selects the parent
// dialog's font, otherwise rows and boxes would be hit at other places than they are painted.
HFONT font_of(HWND control)
{
    return HFONT{LOWORD(SendMessage(GetParent(control), WM_GETFONT))};
}

// Depends on the font selected into `dc`, so select font_of first. The sample has a capital and a
// descender to cover the full letter height.
int row_height(HDC dc)
{
    return GetTextExtent(dc, "Xg").cy + 3;
}

POINT point_of(LPARAM lParam)
{
    // The halves are signed: during a captured drag the mouse can be left of the strip, and -5
    // would otherwise arrive as 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The picker: the table's name, a line, and a row for each column from `picker_top`.
int rows_shown(HWND picker, HDC dc)
{
    const RECT client = GetClientRect(picker);
    // Counts whole rows below the heading, and at least 1 so that paging still moves in a tiny
    // window. With rows 16 high and a client height of 100 this is (100 - 16 - 2) / 16 = 5.
    return std::max(1, (client.bottom - client.top - row_height(dc) - 2) / row_height(dc));
}

// Brings `picker_top` back into range and sets the bar to match, so callers may store any value
// there first. With 12 rows and 5 shown the largest top is 7; missing rows count as none.
void update_picker_scroll(HWND picker, PdtKeyPicking& picking)
{
    ClientDC dc(picker);
    Selected font{dc, font_of(picker)};
    const int count = static_cast<int>(picking.rows ? picking.rows->size() : 0);
    const int maximum = std::max(0, count - rows_shown(picker, dc));
    picking.picker_top = std::clamp(picking.picker_top, 0, maximum);
    SetScrollRange(picker, SB_VERT, 0, maximum, false);
    SetScrollPos(picker, SB_VERT, picking.picker_top, true);
}

void paint_picker(HWND picker, const PdtKeyPicking& picking)
{
    PaintDC dc(picker);
    Selected font{dc, font_of(picker)};
    SetBkMode(dc, TRANSPARENT);
    const RECT client = GetClientRect(picker);
    const int height = row_height(dc);
    FillRect(dc, client, GetSysColorBrush(COLOR_WINDOW));
    if (!picking.rows)
        return;
    MoveToEx(dc, client.left, height + 1);
    LineTo(dc, client.right, height + 1);
    TextOut(dc, 3, 1, "Column");
    int y = height + 3;
    // A last row that fits only in part is painted and can be clicked, though rows_shown does not
    // count it.
    for (std::size_t i = static_cast<std::size_t>(picking.picker_top); i < picking.rows->size(); ++i) {
        if (y >= client.bottom)
            break;
        const PdtColumnDef& row = (*picking.rows)[i];
        TextOut(dc, 3, y + 1, row.name);
        // Inverting comes after the text, so that the letters and the background swap colours
        // together.
        if (row.checked)
            InvertRect(dc, RECT{client.left, y, client.right, y + height});
        if (GetFocus() == picker && static_cast<int>(i) == picking.caret)
            DrawFocusRect(dc, RECT{client.left, y, client.right, y + height});
        y += height;
    }
}

int picker_row_at(HWND picker, const PdtKeyPicking& picking, POINT at)
{
    ClientDC dc(picker);
    Selected font{dc, font_of(picker)};
    const int height = row_height(dc);
    if (!picking.rows || at.y < height + 3)
        return -1;
    // Undoes the layout of paint_picker, whose rows start at height + 3. With a height of 16, a
    // top row of 2 and y = 52, the row is 2 + 33 / 16 = 4. Clicks on the heading or below the last
    // row give -1.
    const int row = picking.picker_top + (at.y - height - 3) / height;
    return row < std::ssize(*picking.rows) ? row : -1;
}

// As a click on the row does: the dialog's `toggled` may refuse the mark.
void toggle_row(HWND picker, PdtKeyPicking& picking, int row)
{
    if (picking.read_only)
        return;
    picking.caret = row;
    PdtColumnDef& column = (*picking.rows)[static_cast<std::size_t>(row)];
    // The mark is flipped before the callback, which therefore sees the new state and can take it
    // back. `keys` is not touched here; keeping it in step with the marks is up to `toggled`.
    column.checked = !column.checked;
    if (picking.toggled)
        picking.toggled(row);
    InvalidateRect(picker, nullptr, true);
}

// The caret moves to the row and the rows scroll to show it.
void move_caret(HWND picker, PdtKeyPicking& picking, int row)
{
    const int count = static_cast<int>(picking.rows->size());
    if (count == 0)
        return;
    picking.caret = std::clamp(row, 0, count - 1);
    ClientDC dc(picker);
    Selected font{dc, font_of(picker)};
    const int shown = rows_shown(picker, dc);
    // Scrolls no further than needed. With top 0 and 5 rows shown, moving to row 7 makes the top 7
    // - 5 + 1 = 3, so row 7 becomes the last whole row.
    if (picking.caret < picking.picker_top)
        picking.picker_top = picking.caret;
    else if (picking.caret >= picking.picker_top + shown)
        picking.picker_top = picking.caret - shown + 1;
    update_picker_scroll(picker, picking);
    InvalidateRect(picker, nullptr, true);
}

bool on_picker_key(HWND picker, PdtKeyPicking& picking, int key)
{
    // The cases below use the rows unchecked, so this guard has to come first. False passes the
    // key on to the default procedure.
    if (!picking.rows || picking.rows->empty())
        return false;
    ClientDC dc(picker);
    Selected font{dc, font_of(picker)};
    const int page = rows_shown(picker, dc);
    switch (key) {
    case VK_UP:
        move_caret(picker, picking, picking.caret - 1);
        return true;
    case VK_DOWN:
        move_caret(picker, picking, picking.caret + 1);
        return true;
    case VK_PRIOR:
        move_caret(picker, picking, picking.caret - page);
        return true;
    case VK_NEXT:
        move_caret(picker, picking, picking.caret + page);
        return true;
    case VK_HOME:
        move_caret(picker, picking, 0);
        return true;
    case VK_END:
        move_caret(picker, picking, static_cast<int>(picking.rows->size()) - 1);
        return true;
    case VK_SPACE:
        // The caret is clamped because toggle_row indexes the rows with it directly.
        toggle_row(picker, picking, std::clamp(picking.caret, 0, static_cast<int>(picking.rows->size()) - 1));
        return true;
    default:
        return false;
    }
}

LRESULT picker_procedure(HWND picker, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdtKeyPicking* picking = picking_of(picker);
    if (!picking)
        return DefWindowProc(picker, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        update_picker_scroll(picker, *picking);
        return 0;
    case WM_PAINT:
        paint_picker(picker, *picking);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(picker);
        if (const int row = picker_row_at(picker, *picking, point_of(lParam)); row >= 0)
            toggle_row(picker, *picking, row);
        return 0;
    }
    case WM_KEYDOWN:
        if (on_picker_key(picker, *picking, static_cast<int>(wParam)))
            return 0;
        return DefWindowProc(picker, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle is painted only while the picker has the focus, so gaining or losing
        // it needs a repaint.
        InvalidateRect(picker, nullptr, true);
        return 0;
    case WM_VSCROLL: {
        int top = picking->picker_top;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= 4;
            break;
        case SB_PAGEDOWN:
            top += 4;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            top = static_cast<short>(HIWORD(wParam));
            break;
        default:
            return 0;
        }
        // May be out of range, such as -1 after a line up at the top; update_picker_scroll clamps
        // it.
        picking->picker_top = top;
        update_picker_scroll(picker, *picking);
        InvalidateRect(picker, nullptr, true);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this the dialog manager would use the arrow keys to move between controls, and
        // the caret would not get them.
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(picker, message, wParam, lParam);
    }
}

// The strip: boxes in key order, left to right, each as wide as its column's name.
void draw_outline(HDC dc, const RECT& box)
{
    // The right and bottom edges of a RECT lie outside it, hence the - 1, which keeps the outline
    // within the box.
    MoveToEx(dc, box.left, box.top);
    LineTo(dc, box.right - 1, box.top);
    LineTo(dc, box.right - 1, box.bottom - 1);
    LineTo(dc, box.left, box.bottom - 1);
    LineTo(dc, box.left, box.top);
}

void paint_strip(HWND strip, const PdtKeyPicking& picking)
{
    const std::vector<RECT> places = pdt_key_box_places(strip, picking);
    PaintDC dc(strip);
    Selected font{dc, font_of(strip)};
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, GetClientRect(strip), GetSysColorBrush(COLOR_WINDOW));
    for (std::size_t i = 0; i < picking.keys.size(); ++i) {
        Selected pen{dc, GetStockObject(BLACK_PEN)};
        draw_outline(dc, places[i]);
        DrawText(dc, (*picking.rows)[static_cast<std::size_t>(picking.keys[i])].name, places[i],
            DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    // During a drag the boxes stay where they are and only a dotted outline follows the mouse;
    // `keys` changes on release.
    if (picking.dragged >= 0) {
        Owned<HPEN> dotted{CreatePen(PS_DOT, 1, RGB(0, 0, 0))};
        Selected pen{dc, dotted};
        RECT outline = picking.drag_box;
        outline.left += picking.drag_dx;
        outline.right += picking.drag_dx;
        draw_outline(dc, outline);
    }
}

// The dragged box goes after the last box whose left edge is not right of where the outline's left edge is.
void drop_box(HWND strip, PdtKeyPicking& picking)
{
    const std::vector<RECT> places = pdt_key_box_places(strip, picking);
    const int x = picking.drag_box.left + picking.drag_dx;
    const int moved = picking.keys[static_cast<std::size_t>(picking.dragged)];
    // Stays -1 when no other box starts at or left of the outline, which puts the moved key first.
    int after = -1;
    for (int i = 0; i < std::ssize(picking.keys); ++i) {
        if (i != picking.dragged && places[static_cast<std::size_t>(i)].left <= x)
            after = i;
    }
    picking.keys.erase(picking.keys.begin() + picking.dragged);
    // Erasing shifts later keys down by one. With lefts 4, 44 and 84, dragging the first box by 50
    // gives x = 54 and after = 1, which becomes 0, so A B C turns into B A C. A click without
    // movement puts the key back in its own place.
    if (after > picking.dragged)
        --after;
    picking.keys.insert(picking.keys.begin() + (after + 1), moved);
}

LRESULT strip_procedure(HWND strip, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdtKeyPicking* picking = picking_of(strip);
    if (!picking)
        return DefWindowProc(strip, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paint_strip(strip, *picking);
        return 0;
    case WM_SIZE:
        pdt_update_strip_scroll(strip, *picking);
        return 0;
    case WM_HSCROLL: {
        // The strip scrolls in pixels, unlike the picker, which scrolls in rows. A page is half
        // the visible width.
        const int page = std::max(1, GetClientRect(strip).right / 2);
        int left = picking->strip_left;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            left -= 16;
            break;
        case SB_LINERIGHT:
            left += 16;
            break;
        case SB_PAGELEFT:
            left -= page;
            break;
        case SB_PAGERIGHT:
            left += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            left = static_cast<short>(HIWORD(wParam));
            break;
        default:
            return 0;
        }
        picking->strip_left = left;
        pdt_update_strip_scroll(strip, *picking);
        InvalidateRect(strip, nullptr, true);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // Read-only blocks reordering, while scrolling still works.
        if (picking->read_only)
            return 0;
        const POINT at = point_of(lParam);
        const std::vector<RECT> places = pdt_key_box_places(strip, *picking);
        for (std::size_t i = 0; i < places.size(); ++i) {
            // A press in the gap between two boxes matches none and starts no drag.
            if (at.x >= places[i].left && at.x < places[i].right && at.y >= places[i].top && at.y < places[i].bottom) {
                picking->dragged = static_cast<int>(i);
                picking->drag_from = at;
                picking->drag_box = places[i];
                picking->drag_dx = 0;
                // Capture keeps the moves and the release coming when the mouse leaves the strip;
                // without it a drag could be left unfinished.
                SetCapture(strip);
                break;
            }
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (picking->dragged >= 0) {
            picking->drag_dx = point_of(lParam).x - picking->drag_from.x;
            InvalidateRect(strip, nullptr, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (picking->dragged >= 0) {
            picking->drag_dx = point_of(lParam).x - picking->drag_from.x;
            ReleaseCapture();
            drop_box(strip, *picking);
            // Cleared only after drop_box, which reads it to know which key moves.
            picking->dragged = -1;
            InvalidateRect(strip, nullptr, true);
        }
        return 0;
    default:
        return DefWindowProc(strip, message, wParam, lParam);
    }
}

} // namespace

void pdt_register_key_controls()
{
    // The static initializer runs once, so every dialog may call this before creating its controls
    // without registering the classes twice.
    static const bool registered = [] {
        for (const auto& [name, procedure] :
            {std::pair{pdt_picker_class, &picker_procedure}, std::pair{pdt_strip_class, &strip_procedure}}) {
            WNDCLASS window_class;
            window_class.style = CS_VREDRAW | CS_HREDRAW;
            window_class.lpfnWndProc = procedure;
            window_class.hCursor = LoadCursor({}, IDC_ARROW);
            // A class background may be given as a system colour index plus one in place of a
            // brush handle.
            window_class.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
            window_class.lpszClassName = std::string(name);
            RegisterClass(window_class);
        }
        return true;
    }();
    (void)registered;
}

// Both ids share the same picking, so a change made through one control is seen by the other. A
// `picker_id` of 0 connects a strip alone. Calling again replaces the entries for the given ids
// and keeps the others, so one dialog can hold several pickings.
void pdt_set_key_picking(HWND dialog, std::shared_ptr<PdtKeyPicking> picking, int picker_id, int strip_id)
{
    std::shared_ptr<PickingHolder> holder = window_record<PickingHolder>(dialog);
    if (!holder) {
        holder = std::make_shared<PickingHolder>();
        set_window_record(dialog, holder);
    }
    if (picker_id)
        holder->by_control[picker_id] = picking;
    holder->by_control[strip_id] = std::move(picking);
}

// The pointer is borrowed from the dialog's window record, so don't keep it after the picking for
// that id is replaced.
PdtKeyPicking* pdt_key_picking(HWND dialog, int control_id)
{
    const std::shared_ptr<PickingHolder> holder = window_record<PickingHolder>(dialog);
    if (!holder)
        return nullptr;
    const auto found = holder->by_control.find(control_id);
    return found == holder->by_control.end() ? nullptr : found->second.get();
}

// Sets the mark and `keys` together, and may be repeated with the same arguments without adding a
// column twice. `keys` holds row indexes from 0, in the order the columns were picked. False means
// only that the limit refused the column.
bool pdt_pick_key_column(HWND dialog, PdtKeyPicking& picking, int row, bool checked)
{
    PdtColumnDef& column = (*picking.rows)[static_cast<std::size_t>(row)];
    const auto found = std::ranges::find(picking.keys, row);
    if (!checked) {
        column.checked = false;
        if (found != picking.keys.end())
            picking.keys.erase(found);
        return true;
    }
    // Tested before the limit, so that a column already in a full key is accepted again.
    if (found != picking.keys.end()) {
        column.checked = true;
        return true;
    }
    if (picking.keys.size() >= pdt_max_key_columns) {
        // Takes back a mark the picker may already have set, so the row does not look chosen
        // without being in `keys`.
        column.checked = false;
        std::string text(too_many_columns);
        text.replace(text.find("%u"), 2, std::to_string(pdt_max_key_columns));
        pdt_database_error(dialog, text);
        return false;
    }
    column.checked = true;
    picking.keys.push_back(row);
    return true;
}

// Unmarks every row, not just those in `keys`. Nothing is repainted here; pdt_refresh_key_controls
// does that.
void pdt_clear_key_picking(PdtKeyPicking& picking)
{
    if (picking.rows) {
        for (PdtColumnDef& row : *picking.rows)
            row.checked = false;
    }
    picking.keys.clear();
}

void pdt_refresh_key_controls(HWND dialog, int picker_id, int strip_id)
{
    for (const int id : {picker_id, strip_id}) {
        if (const HWND control = GetDlgItem(dialog, id))
            InvalidateRect(control, nullptr, true);
    }
    // Adding or removing a key changes the total width of the boxes, so the scroll range is
    // measured again.
    if (const HWND strip = GetDlgItem(dialog, strip_id); strip && pdt_key_picking(dialog, strip_id))
        pdt_update_strip_scroll(strip, *pdt_key_picking(dialog, strip_id));
}

void pdt_update_strip_scroll(HWND strip, PdtKeyPicking& picking)
{
    const int scrolled = picking.strip_left;
    // The boxes are measured unscrolled, since their places are otherwise shifted by `strip_left`.
    // If the last box ends at 300 and the strip is 200 wide, the maximum is 304 - 200 = 104, and
    // the old position is then clamped to it.
    picking.strip_left = 0;
    const std::vector<RECT> places = pdt_key_box_places(strip, picking);
    const int extent = places.empty() ? 0 : places.back().right + 4;
    const int maximum = std::max(0, extent - GetClientRect(strip).right);
    picking.strip_left = std::clamp(scrolled, 0, maximum);
    SetScrollRange(strip, SB_HORZ, 0, maximum, false);
    SetScrollPos(strip, SB_HORZ, picking.strip_left, true);
}

// Client coordinates of a row, by the same layout as paint_picker. The rectangle is empty when the
// row is scrolled out of view or shown only in part.
RECT pdt_picker_row_place(HWND picker, const PdtKeyPicking& picking, int row)
{
    ClientDC dc(picker);
    Selected font{dc, font_of(picker)};
    const int height = row_height(dc);
    const RECT client = GetClientRect(picker);
    const int shown = row - picking.picker_top;
    if (shown < 0 || shown >= rows_shown(picker, dc))
        return {};
    const int top = height + 3 + shown * height;
    return {client.left, top, client.right, top + height};
}

// One place for each entry of `keys`, at the same index; painting, hit testing, dropping and
// scrolling rely on that. Each key must be a valid index into `rows`.
std::vector<RECT> pdt_key_box_places(HWND strip, const PdtKeyPicking& picking)
{
    ClientDC dc(strip);
    Selected font{dc, font_of(strip)};
    const RECT client = GetClientRect(strip);
    std::vector<RECT> places;
    int x = 4 - picking.strip_left;
    for (const int key : picking.keys) {
        const int width = GetTextExtent(dc, (*picking.rows)[static_cast<std::size_t>(key)].name).cx + 2 * box_padding;
        places.push_back(RECT{x, client.top + 3, x + width, client.bottom - 3});
        // A name 40 wide gives a box of 48, so unscrolled boxes start at 4 and then at 4 + 48 + 10
        // = 62.
        x += width + box_gap;
    }
    return places;
}

} // namespace kv
