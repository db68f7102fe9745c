// The Window Position dialog: where the painted window opens, its size, its scrolling steps, centring
// and initial state. A sketch of the screen shows the window as an outline that can be dragged to move
// it or dragged at an edge or corner to size it; the fields and the sketch follow each other.
//
// The fields are in the system's units and the window keeps pixels, four units to a pixel. The
// fields show the units the window was stored with for as long as its pixels are still theirs, and
// OK keeps the units that the fields say, so that what nobody moved is stored as it was. The
// centre boxes place the outline, and the position they give is what is stored; the sheet keeps
// the boxes as they were left, so the dialog opens with them again and centres anew.
#include "painters/window/window_painter.h"

#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/source_lines.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/units.h"

#include <algorithm>

namespace kv {
namespace {

// Edits the painted window's place in a PositionDialog copy and writes it to the sheet only on OK.
// The dialog's procedure and the sketch's share that copy: the fields tell the sketch to read what
// was typed, and the sketch answers drags and centring with refresh commands that rewrite the
// fields. Three measures are in play: units in the fields, screen pixels in the working values and
// sketch pixels in the outline. The data must be attached to the dialog and both scales set before
// the sketch is created, as its WM_CREATE already uses them.
enum : int {
    id_x = 5100,
    id_help = 5101,
    id_y = 5102,
    id_width = 5103,
    id_height = 5104,
    id_refresh_position = 5105,
    id_sketch_area = 5118,
    id_center_horizontally = 5126,
    id_center_vertically = 5127,
    id_units_per_line = 5128,
    id_lines_per_page = 5129,
    id_units_per_column = 5130,
    id_columns_per_page = 5131,
    id_normal = 5230,
    id_minimize = 5231,
    id_maximize = 5232,
    id_refresh_all = 5233,
    // to the sketch
    sketch_read_fields = 5100,
};

constexpr std::string_view sketch_class = "Winsize";
// Width in sketch pixels of the strip inside the outline's edge where a drag sizes; further in, it
// moves.
constexpr int band = 6;

enum class Drag { none, moving, sizing };

// For an edge that follows the mouse the factor is 1, and the edge opposite it has -1. The right
// and bottom factors thus also give the sign by which a step changes the width and height:
// dragging the left edge by 5 changes the width by 5 * -1 = -5.
struct Factors {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// By zone 1 to 8: top-left, top-right, bottom-right, bottom-left, top, right, bottom, left.
constexpr Factors zone_factors[9] = {{}, {1, 1, -1, -1}, {0, 1, 1, -1}, {0, 0, 1, 1}, {1, 0, -1, 1}, {0, 1, 0, -1},
    {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, -1, 0}};

// The working state of one dialog, a local of pw_window_position_dialog that both window
// procedures reach through the dialog's property. The two sizes are divisors in the scaling below
// and must stay at least 1.
struct PositionDialog {
    KvwsSheet* sheet = nullptr;
    HWND dialog;
    HWND sketch;
    int x = 0, y = 0, width = 0, height = 0; // pixels
    std::optional<FnStoredPlace> units;      // what the fields were last set from
    std::uint16_t state = 0;
    RECT outline{};
    SIZE sketch_size{1, 1};
    SIZE screen{1, 1};
    Drag drag = Drag::none;
    Factors factors;
    POINT last{};
};

PositionDialog* data_of(HWND dialog)
{
    return from_lparam<PositionDialog>(KVC_PROPGET(dialog));
}

// Multiplies before dividing, as the ratio alone would be cut to 0 in whole numbers. Precision is
// still lost: with a sketch 200 wide for a screen of 1000, 333 becomes 66, and 66 goes back to
// 330. For that reason exact values are not sent through the outline when they need not be.
int to_sketch_x(const PositionDialog& data, int value)
{
    return value * data.sketch_size.cx / data.screen.cx;
}
int to_sketch_y(const PositionDialog& data, int value)
{
    return value * data.sketch_size.cy / data.screen.cy;
}
int to_screen_x(const PositionDialog& data, int value)
{
    return value * data.screen.cx / data.sketch_size.cx;
}
int to_screen_y(const PositionDialog& data, int value)
{
    return value * data.screen.cy / data.sketch_size.cy;
}

// The right and bottom edges are scaled as positions, not as scaled sizes added to the corner, so
// each edge lies where its own screen position falls.
void outline_from_working(PositionDialog& data)
{
    data.outline = {to_sketch_x(data, data.x), to_sketch_y(data, data.y), to_sketch_x(data, data.x + data.width),
        to_sketch_y(data, data.y + data.height)};
}

// Takes all four values from the outline, and so at the sketch's coarse steps; with 200 sketch
// pixels for 1000 on the screen, each is a multiple of 5. Only sizing uses it, since a move has no
// reason to round the size.
void working_from_outline(PositionDialog& data)
{
    data.x = to_screen_x(data, data.outline.left);
    data.y = to_screen_y(data, data.outline.top);
    data.width = to_screen_x(data, data.outline.right - data.outline.left);
    data.height = to_screen_y(data, data.outline.bottom - data.outline.top);
}

// LineTo leaves out its end point, so the path runs all the way round: each corner is drawn by the
// line that starts there.
void draw_outline(HDC dc, const RECT& r)
{
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.left, r.top);
}

// Erases the old outline with the window colour, then draws the new one.
void change_outline(PositionDialog& data, const RECT& next)
{
    if (data.sketch) {
        ClientDC dc(data.sketch);
        // The sketch's background brush has this same colour, so drawing over the old lines makes
        // them vanish. Erasing must come first, or it would cut gaps into the new outline where
        // the two overlap.
        const HPEN eraser = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
        const HPEN old = SelectObject(dc, eraser);
        draw_outline(dc, data.outline);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        draw_outline(dc, next);
        // The device context gets its own pen back, and the eraser, no longer selected, can be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(eraser);
    }
    // Kept even when there is no sketch window, because later steps calculate from the outline.
    data.outline = next;
}

// The units go along with the pixels because pixels alone cannot give them back: at four units to
// a pixel, 401 units have no whole pixel count of their own.
KvwsLengths lengths_of(const PositionDialog& data)
{
    return kvws_lengths(data.x, data.y, data.width, data.height, data.units);
}

// A move passes false, so the width and height fields are not rewritten while only the position
// changes.
void show_fields(PositionDialog& data, bool size_too)
{
    const KvwsLengths place = lengths_of(data);
    SetDlgItemInt(data.dialog, id_x, kvws_units(place.x, false));
    SetDlgItemInt(data.dialog, id_y, kvws_units(place.y, true));
    if (!size_too)
        return;
    SetDlgItemInt(data.dialog, id_width, kvws_units(place.width, false));
    SetDlgItemInt(data.dialog, id_height, kvws_units(place.height, true));
}

// The units in the fields, those of an empty field as it shows the window now.
FnStoredPlace typed_units(const PositionDialog& data)
{
    const KvwsLengths place = lengths_of(data);
    const auto field = [&](int id, KvwsLength now, bool vertical) {
        return GetDlgItemInt(data.dialog, id, false).value_or(kvws_units(now, vertical));
    };
    return {field(id_x, place.x, false), field(id_y, place.y, true), field(id_width, place.width, false),
        field(id_height, place.height, true)};
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) != 0;
}

void read_fields(PositionDialog& data)
{
    const FnStoredPlace units = typed_units(data);
    const int x = x_to_pixels(units.x);
    const int y = y_to_pixels(units.y);
    const int w = x_to_pixels(units.width);
    const int h = y_to_pixels(units.height);
    // The outline is scaled from the typed values, while the working values below take them
    // directly and so escape the rounding of the sketch.
    const RECT next{to_sketch_x(data, x), to_sketch_y(data, y), to_sketch_x(data, x + w), to_sketch_y(data, y + h)};
    change_outline(data, next);
    // What was typed is the window now, so that centring and the fields it refreshes start from it.
    data.x = x;
    data.y = y;
    data.width = w;
    data.height = h;
    data.units = units;
}

// Centres on the sketch and converts only the new left or top back, so the size and the other
// direction keep their exact values. In a sketch 200 wide an outline of 50 starts at 100 - 25 =
// 75, which is 375 on a screen of 1000. One wider than the sketch would start below 0 and is put
// at 0.
void center(PositionDialog& data, bool horizontally)
{
    RECT next = data.outline;
    if (horizontally) {
        const int width = next.right - next.left;
        next.left = std::max(0, data.sketch_size.cx / 2 - width / 2);
        next.right = next.left + width;
    } else {
        const int height = next.bottom - next.top;
        next.top = std::max(0, data.sketch_size.cy / 2 - height / 2);
        next.bottom = next.top + height;
    }
    change_outline(data, next);
    if (horizontally)
        data.x = to_screen_x(data, next.left);
    else
        data.y = to_screen_y(data, next.top);
    // Sent, not posted, so the fields are up to date on return. Setting their text causes no
    // EN_KILLFOCUS, so this refresh does not clear the centre boxes.
    SendMessage(data.dialog, WM_COMMAND, id_refresh_all);
}

// An outline narrower than two bands turns inside out here: 0 to 10 becomes 6 to 4. No point is
// inside that, so such a small outline can be sized but not moved.
RECT shrunk(const RECT& r)
{
    return {r.left + band, r.top + band, r.right - band, r.bottom - band};
}

bool inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Expects a point in the band; one in the middle would come out as 7, the bottom edge. In an
// outline 100 by 60 at the corner, the point (3, 30) is left of 6 and between 6 and 54, so it is
// zone 8. Where a small outline makes the bands overlap, the left and the top win.
int zone_of(const RECT& outline, POINT p)
{
    const RECT inner = shrunk(outline);
    if (p.x < inner.left)
        return p.y < inner.top ? 1 : p.y >= inner.bottom ? 4 : 8;
    if (p.x >= inner.right)
        return p.y < inner.top ? 2 : p.y >= inner.bottom ? 3 : 6;
    return p.y < inner.top ? 5 : 7;
}

// Opposite corners and edges share a cursor; the default serves zones 6 and 8, the right and left
// edges.
int zone_cursor(int zone)
{
    switch (zone) {
    case 1:
    case 3:
        return IDC_SIZENWSE;
    case 2:
    case 4:
        return IDC_SIZENESW;
    case 5:
    case 7:
        return IDC_SIZENS;
    default:
        return IDC_SIZEWE;
    }
}

void size_step(PositionDialog& data, POINT at)
{
    int dx = at.x - data.last.x;
    int dy = at.y - data.last.y;
    RECT next = data.outline;
    const Factors& f = data.factors;
    // A step that would carry the dragged edge past where the opposite one stands is dropped. With
    // the left edge dragged, a width of 20 and a step of 25, 20 + 25 * -1 is -5, so dx becomes 0.
    if ((next.right - next.left) + dx * f.right < 0)
        dx = 0;
    if ((next.bottom - next.top) + dy * f.bottom < 0)
        dy = 0;
    const bool center_h = checked(data.dialog, id_center_horizontally);
    const bool center_v = checked(data.dialog, id_center_vertically);
    // At most one of the two edges has the factor 1, and in zones 5 and 7 neither has, so the
    // horizontal edges then stay. With centring on, the opposite edge takes the same step the
    // other way: 50 to 150 with a step of -5 becomes 45 to 155, still around 100.
    if (f.left == 1) {
        next.left += dx;
        if (center_h)
            next.right -= dx;
    } else if (f.right == 1) {
        next.right += dx;
        if (center_h)
            next.left -= dx;
    }
    if (f.top == 1) {
        next.top += dy;
        if (center_v)
            next.bottom -= dy;
    } else if (f.bottom == 1) {
        next.bottom += dy;
        if (center_v)
            next.top -= dy;
    }
    // Only the left and top edges are held at the sketch's border; the right and bottom ones may
    // go beyond it.
    next.left = std::max(0, static_cast<int>(next.left));
    next.top = std::max(0, static_cast<int>(next.top));
    change_outline(data, next);
    data.last = at;
    // Must come before the refresh, which fills the fields from the working values and not from
    // the outline.
    working_from_outline(data);
    SendMessage(data.dialog, WM_COMMAND, id_refresh_all);
}

void move_step(PositionDialog& data, POINT at)
{
    // A centred direction is pinned, so the drag moves the window only along the other one.
    int dx = checked(data.dialog, id_center_horizontally) ? 0 : at.x - data.last.x;
    int dy = checked(data.dialog, id_center_vertically) ? 0 : at.y - data.last.y;
    RECT next = data.outline;
    // Stops the outline at the border: from 3, a step of -10 is cut to -3. An outline that already
    // lies beyond the border is not held, so it can be dragged without first jumping back to 0.
    if (next.left + dx < 0 && next.left >= 0)
        dx = -next.left;
    if (next.top + dy < 0 && next.top >= 0)
        dy = -next.top;
    next = {next.left + dx, next.top + dy, next.right + dx, next.bottom + dy};
    change_outline(data, next);
    data.last = at;
    // Only the position is taken from the outline, so a move leaves the width and height as exact
    // as they were.
    data.x = to_screen_x(data, next.left);
    data.y = to_screen_y(data, next.top);
    SendMessage(data.dialog, WM_COMMAND, id_refresh_position);
}

void on_mouse_move(HWND window, PositionDialog& data, POINT at, bool button_down)
{
    // Ends a drag whose button-up never reached the sketch; otherwise the outline would keep
    // following a mouse with no button down.
    if (!button_down)
        data.drag = Drag::none;
    if (data.drag == Drag::sizing)
        return size_step(data, at);
    if (data.drag == Drag::moving)
        return move_step(data, at);
    if (inside(data.outline, at) && !inside(shrunk(data.outline), at))
        SetCursor(LoadCursor({}, zone_cursor(zone_of(data.outline, at))));
    else
        SetCursor(pw_block(*data.sheet)->sheet_cursor);
    (void)window;
}

void on_button_down(HWND window, PositionDialog& data, POINT at)
{
    if (!inside(data.outline, at)) {
        data.drag = Drag::none;
        return;
    }
    if (inside(shrunk(data.outline), at)) {
        data.drag = Drag::moving;
    } else {
        data.drag = Drag::sizing;
        // Fixed for the whole drag, so the same edges go on following the mouse even when it
        // leaves the zone where the drag began.
        data.factors = zone_factors[zone_of(data.outline, at)];
    }
    data.last = at;
    // Capture keeps the moves coming while the mouse is outside the sketch, until the button-up
    // releases it.
    SetCapture(window);
}

LRESULT sketch_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PositionDialog* data = data_of(GetParent(window));
    if (!data)
        return DefWindowProc(window, message, wParam, lParam);
    // The casts keep the sign that LOWORD and HIWORD drop. During a captured drag the mouse may be
    // left of the sketch, and -3 would otherwise read as 65533.
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_CREATE:
        data->drag = Drag::none;
        // Set directly, because data->sketch is assigned only after CreateWindow returns and there
        // is no old outline to erase yet.
        outline_from_working(*data);
        return 0;
    case WM_PAINT: {
        PaintDC dc(window);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        draw_outline(dc, data->outline);
        return 0;
    }
    case WM_DESTROY:
        // Both handles are cleared however the sketch goes away, so the tests of data.sketch
        // elsewhere stay true to whether the window exists.
        if (PwSheetBlock* block = pw_block(*data->sheet))
            block->position_sketch = {};
        data->sketch = {};
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case sketch_read_fields:
            read_fields(*data);
            break;
        // Comes after a click on the box and from on_init for a box that was left on. Clearing a
        // box moves nothing; the window stays where it was.
        case id_center_horizontally:
            if (checked(data->dialog, id_center_horizontally))
                center(*data, true);
            break;
        case id_center_vertically:
            if (checked(data->dialog, id_center_vertically))
                center(*data, false);
            break;
        default:
            break;
        }
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(window, *data, at, (wParam & MK_LBUTTON) != 0);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(window, *data, at);
        return 0;
    case WM_LBUTTONUP:
        data->drag = Drag::none;
        ReleaseCapture();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void register_sketch_class()
{
    // The static runs the registration once however often the dialog is opened, as a second one
    // under the same name would fail.
    static const bool registered = [] {
        WNDCLASS window_class;
        window_class.style = CS_VREDRAW | CS_HREDRAW;
        window_class.lpfnWndProc = sketch_procedure;
        window_class.hCursor = LoadCursor({}, IDC_ARROW);
        window_class.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
        window_class.lpszClassName = std::string(sketch_class);
        return RegisterClass(window_class);
    }();
    (void)registered;
}

void on_init(HWND dialog, PositionDialog& data)
{
    KvwsSheet& sheet = *data.sheet;
    const KvwsMainObject& object = sheet.main_object;
    data.dialog = dialog;
    SYS_INIT_DIALOG(sheet.painter_context, dialog);
    data.x = object.x;
    data.y = object.y;
    data.width = object.width;
    data.height = object.height;
    data.units = object.stored_place;
    data.state = object.flags & (kvws_object_maximized | kvws_object_minimized);
    // An object with both flags shows as maximized.
    CheckDlgButton(dialog,
        data.state & kvws_object_maximized       ? id_maximize
            : data.state & kvws_object_minimized ? id_minimize
                                                 : id_normal,
        1);
    register_sketch_class();
    show_fields(data, true);
    SetDlgItemInt(dialog, id_units_per_column, object.scroll.units_per_column);
    SetDlgItemInt(dialog, id_columns_per_page, object.scroll.columns_per_page);
    SetDlgItemInt(dialog, id_units_per_line, object.scroll.units_per_line);
    SetDlgItemInt(dialog, id_lines_per_page, object.scroll.lines_per_page);
    // Limits typing to four characters, so the highest number that can be typed is 9999. It does
    // not cut what the program itself puts into a field.
    for (const int id : {id_x, id_y, id_width, id_height, id_units_per_column, id_columns_per_page, id_units_per_line,
             id_lines_per_page})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 4);
    // The template's frame only reserves the place; its rectangle gives the sketch its position
    // and its scale.
    const RECT area = window_rect_in_parent(GetDlgItem(dialog, id_sketch_area));
    data.sketch_size = {
        std::max(1, static_cast<int>(area.right - area.left)), std::max(1, static_cast<int>(area.bottom - area.top))};
    data.screen = {std::max(1, GetSystemMetrics(SM_CXSCREEN)), std::max(1, GetSystemMetrics(SM_CYSCREEN))};
    data.sketch = CreateWindow(sketch_class, "", WS_CHILD | WS_BORDER | WS_VISIBLE, area.left, area.top,
        data.sketch_size.cx, data.sketch_size.cy, dialog);
    pw_block(sheet)->position_sketch = data.sketch;
    const PwSheetBlock& block = *pw_block(sheet);
    CheckDlgButton(dialog, id_center_horizontally, block.center_horizontally ? 1 : 0);
    CheckDlgButton(dialog, id_center_vertically, block.center_vertically ? 1 : 0);
    // Posted so that the centring runs after this initialisation is done. The boxes must be
    // checked first, as the sketch looks at them when the command arrives.
    for (const auto& [id, on] : {std::pair{id_center_horizontally, block.center_horizontally},
             std::pair{id_center_vertically, block.center_vertically}})
        if (on && data.sketch)
            PostMessage(data.sketch, WM_COMMAND, static_cast<WPARAM>(id));
}

void accept(HWND dialog, PositionDialog& data)
{
    KvwsSheet& sheet = *data.sheet;
    KvwsMainObject& object = sheet.main_object;
    if (data.sketch)
        DestroyWindow(data.sketch);
    // Reads the fields afresh instead of using the working values, because Enter can press OK
    // while a field still has the focus and its text has not been passed to the sketch. The dialog
    // still exists here, so the fields can be read although the sketch is gone.
    const FnStoredPlace units = typed_units(data);
    object.x = x_to_pixels(units.x);
    object.y = y_to_pixels(units.y);
    object.width = x_to_pixels(units.width);
    object.height = y_to_pixels(units.height);
    object.stored_place = units;
    const std::pair<int, int FnScrollSteps::*> steps[] = {{id_units_per_column, &FnScrollSteps::units_per_column},
        {id_columns_per_page, &FnScrollSteps::columns_per_page}, {id_units_per_line, &FnScrollSteps::units_per_line},
        {id_lines_per_page, &FnScrollSteps::lines_per_page}};
    // An empty field gives no value, and the object then keeps the step it had.
    for (const auto& [id, field] : steps) {
        if (const auto value = GetDlgItemInt(dialog, id, false))
            object.scroll.*field = *value;
    }
    pw_block(sheet)->center_horizontally = checked(dialog, id_center_horizontally);
    pw_block(sheet)->center_vertically = checked(dialog, id_center_vertically);
    // Both state bits are cleared before the chosen one is set, so maximized and minimized do not
    // pile up; the object's other flags are untouched.
    object.flags = (object.flags & ~(kvws_object_maximized | kvws_object_minimized)) | data.state;
    sheet.modified = true;
    // Must follow the new width and height, since the size is calculated from the object.
    const SIZE client = KVWS_GETMAINOBJECTSIZE(object);
    EndDialog(dialog, 1);
    if (sheet.surface)
        SetWindowPos(sheet.surface, {}, 0, 0, client.cx + 2 * GetSystemMetrics(SM_CXBORDER),
            client.cy + 2 * GetSystemMetrics(SM_CYBORDER), SWP_NOMOVE | SWP_NOZORDER);
}

void on_command(HWND dialog, PositionDialog& data, int id, int code)
{
    switch (id) {
    case id_x:
    case id_y:
    case id_width:
    case id_height:
        // Leaving a field makes its text the window's place, so the centre boxes, which would
        // contradict it, are cleared. This happens even when the text was not changed.
        if (code == EN_KILLFOCUS && data.sketch) {
            SendMessage(data.sketch, WM_COMMAND, sketch_read_fields);
            CheckDlgButton(dialog, id_center_horizontally, 0);
            CheckDlgButton(dialog, id_center_vertically, 0);
        }
        return;
    case id_refresh_position:
        show_fields(data, false);
        return;
    case id_refresh_all:
        show_fields(data, true);
        return;
    case id_center_horizontally:
    case id_center_vertically:
        if (data.sketch)
            SendMessage(data.sketch, WM_COMMAND, id);
        return;
    case id_normal:
        data.state = 0;
        return;
    case id_minimize:
        data.state = kvws_object_minimized;
        return;
    case id_maximize:
        data.state = kvws_object_maximized;
        return;
    case id_help:
        SYS_HELP_COMMAND(data.sheet->painter_context, HELP_KEY, "window position options");
        return;
    // Nothing has to be undone: the edits are in the dialog's own data, and the sheet's object and
    // its stored centre boxes change only in accept.
    case IDCANCEL:
        if (data.sketch)
            DestroyWindow(data.sketch);
        EndDialog(dialog, 0);
        return;
    case IDOK:
        accept(dialog, data);
        return;
    default:
        return;
    }
}

LRESULT position_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Must come before on_init, which creates the sketch: the sketch's procedure finds its
        // data through this property of its parent.
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<PositionDialog>(lParam));
        return 1;
    case WM_COMMAND:
        if (PositionDialog* data = data_of(dialog))
            on_command(dialog, *data, LOWORD(wParam), HIWORD(lParam));
        return 1;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

DialogTemplate position_template()
{
    using namespace dlg;
    const DialogItem place = grid({{label("&X:"), edit(id_x).width(6), label("&Width:"), edit(id_width).width(6)},
        {label("&Y:"), edit(id_y).width(6), label("Hei&ght:"), edit(id_height).width(6)}});
    const DialogItem scrolling = grid({{label("&Units Per Scroll Column:"), edit(id_units_per_column).width(6)},
        {label("Scroll Columns Per &Page:"), edit(id_columns_per_page).width(6)},
        {label("U&nits Per Scroll Line:"), edit(id_units_per_line).width(6)},
        {label("Scroll &Lines Per Page:"), edit(id_lines_per_page).width(6)}});
    const DialogItem state = group("Initial State",
        column({radio(id_maximize, "M&aximize"), radio(id_minimize, "M&inimize"), radio(id_normal, "N&ormal")}));
    const DialogItem centring = column(
        {check(id_center_horizontally, "&Center Horizontally"), check(id_center_vertically, "C&enter Vertically")});
    return {"Window Position",
        with_buttons(column({row({column({place, scrolling}),
                                 control(id_sketch_area, "static", SS_BLACKFRAME).pixels(200, 150)}),
                         row({state, centring})}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

} // namespace

// The data can be a local because the dialog is modal and ends before this function returns. The
// result is 1 after OK and 0 after Cancel.
int pw_window_position_dialog(KvwsSheet& sheet)
{
    PositionDialog data;
    data.sheet = &sheet;
    return KVC_DIALOGBOXPARAM(position_template(), sheet.sheet_window, position_procedure, to_lparam(&data));
}

} // namespace kv
