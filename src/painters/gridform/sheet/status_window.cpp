/*
 * Builds and fills the small captioned window over the design surface that tells what is selected.
 * The window is created hidden with one title line and four label and value pairs, all static
 * controls found again by their ids. A refresh asks the surface for its selection, looks the
 * single selected object up in the sheet's model and takes its position from the surface; with
 * nothing selected it can describe the clicked band instead. Creation only returns the handle,
 * while a refresh reads it from the sheet's status field, so the handle has to be stored there
 * first.
 */
#include "painters/gridform/sheet/status_window.h"

#include "platform/gdi/objects.h"
#include "platform/kernel/profile.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kv {
namespace {

constexpr std::string_view status_class = "kvgfobjstat030";
constexpr int c = 7;  // the painter font's average width
constexpr int e = 13; // and height
constexpr int h = e + e / 2;

// Labels and values must keep alternating without gaps: creation reaches a row's four controls as
// base to base + 3, so the second row runs from 24 to 27.
enum Child {
    id_title = 6,
    id_label1 = 20,
    id_value1,
    id_label2,
    id_value2,
    id_label3,
    id_value3,
    id_label4,
    id_value4
};

LRESULT status_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The static children draw the text, so nothing is painted here, but the BeginPaint and
    // EndPaint pair is still needed to validate the update region; without it WM_PAINT would keep
    // coming.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, paint);
        EndPaint(window, paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Compares with the text the control itself holds, so no copy is kept and an unchanged field is
// not redrawn on every refresh.
void set_if_changed(HWND window, int id, std::string_view text)
{
    const HWND child = GetDlgItem(window, id);
    if (GetWindowText(child) != text)
        SetWindowText(child, text);
}

// Thousandths show as decimals.
std::string shown(const DavGridformModel& model, std::int32_t value)
{
    if (model.units != 2 && model.units != 3)
        return std::to_string(value);
    const std::string decimal = GetProfileString("intl", "sDecimal", ".");
    // Division truncates toward zero, so -1250 gives -1 and 250, shown as -1.250. For -500 the
    // whole part is 0 and has lost its sign, which is why the format adds the minus itself:
    // -0.500.
    const std::int32_t whole = value / 1000, part = std::abs(value % 1000);
    return fmt::format("{}{}{}{:03}", value < 0 && whole == 0 ? "-" : "", whole, decimal, part);
}

std::string title_of(const DavSheet& sheet, const DavDesignObject& object)
{
    const DavGridformModel& model = sheet.painter.model;
    std::string name = object.name;
    if (object.kind == DavObjectKind::Column && name.empty()) {
        // A negative column number becomes a huge unsigned value, fails the range test and ends in
        // the numbered title. Numbers count from 0 but show from 1, so an unnamed column 2 reads
        // "Column: #3".
        const auto column = static_cast<std::size_t>(object.column.column_number);
        if (column < model.table.columns.size() && !model.table.columns[column].name.empty())
            name = model.table.columns[column].name;
        else
            return "Column: #" + std::to_string(object.column.column_number + 1);
    }
    if (name.empty())
        name = "<no name>";
    switch (object.kind) {
    case DavObjectKind::Text:
        return "Text: " + name;
    case DavObjectKind::Column:
        return "Column: " + name;
    case DavObjectKind::Rectangle:
        return "Rectangle: " + name;
    case DavObjectKind::Line:
        return "Line: " + name;
    case DavObjectKind::Picture:
        return "Bitmap: " + name;
    case DavObjectKind::Compute:
        return "Compute: " + name;
    case DavObjectKind::Oval:
        return "Oval: " + name;
    case DavObjectKind::RoundRectangle:
        return "Round Rect: " + name;
    case DavObjectKind::Blob:
        return "Blob: " + name;
    case DavObjectKind::Graph:
        return "Graph: " + name;
    case DavObjectKind::Crosstab:
        return "Crosstab: " + name;
    default:
        return name;
    }
}

} // namespace

HWND dav_create_status_window(DavSheet& sheet)
{
    // The static initialiser registers the window class once, at the first call, however many
    // sheets create a status window.
    static const bool registered = [] {
        WNDCLASS type{};
        type.lpfnWndProc = status_procedure;
        type.hCursor = LoadCursor({}, IDC_ARROW);
        // A class brush may be a system colour index plus one; the one keeps index 0 distinct from
        // no brush.
        type.hbrBackground = HBRUSH{static_cast<std::uint16_t>(COLOR_WINDOW + 1)};
        type.lpszClassName = std::string(status_class);
        RegisterClass(type);
        return true;
    }();
    (void)registered;
    // At the surface's top right, out of the way of what is designed from the left.
    const int width = 28 * c + 8;
    // The width is 204, so a surface 640 wide puts the window at 428; on a narrow surface the left
    // edge stops at 8.
    const int left = std::max(GetClientRect(sheet.surface).right - width - 8, 8);
    const HWND window = CreateWindow(status_class, "Selected Object Status", WS_CHILD | WS_CAPTION | WS_CLIPSIBLINGS,
        left, 8, width, e / 2 + 4 * h + 6 + GetSystemMetrics(SM_CYCAPTION), sheet.surface,
        HMENU{static_cast<std::uint16_t>(dav_status_window_id)});
    const auto child = [&](int id, int x, int y, int width, int height, std::uint32_t style) {
        const HWND made = CreateWindow("static", "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
            HMENU{static_cast<std::uint16_t>(id)});
        SendMessage(made, WM_SETFONT, GetStockObject(ANSI_VAR_FONT).value);
    };
    child(id_title, 3, 2, 28 * c - 4, h + e / 2, 0);
    for (int row = 0; row < 2; ++row) {
        const int y = h + e / 2 + 3 + row * (h + 1);
        const int base = row == 0 ? id_label1 : id_label3;
        child(base, 3, y, 3 * c, h, 0);
        child(base + 1, 3 * c + 4, y, 8 * c, h, SS_RIGHT);
        child(base + 2, 11 * c + 5, y, 7 * c, h, SS_RIGHT);
        child(base + 3, 18 * c + 6, y, 8 * c, h, SS_RIGHT);
    }
    return window;
}

// Does nothing while the window is hidden, so it has to be called again after the window is shown
// or the old texts remain.
void dav_refresh_status(DavSheet& sheet)
{
    const HWND window = sheet.status;
    if (!window || !IsWindowVisible(window))
        return;
    const HWND surface = sheet.surface;
    DavGridformModel& model = sheet.painter.model;
    std::string title = "Nothing Selected";
    std::array<std::string, 4> labels{}, values{};
    const std::vector<int> selection = gfd_selection(surface);
    if (selection.size() > 1) {
        title = "Group selected";
    } else if (selection.size() == 1) {
        // If the model has no such object, the title stays "Nothing Selected" and the fields stay
        // empty.
        if (const DavDesignObject* object = model.find(dav_model_object(sheet.view, selection.front()))) {
            title = title_of(sheet, *object);
            const GfdRect r = gfd_band_rect(surface, selection.front());
            // A line shows its two end coordinates, other objects an origin and extent: left 100
            // and right 350 read as 100 and 350 for a line, but as x 100 and width 250 otherwise.
            if (object->kind == DavObjectKind::Line)
                labels = {"x1:", "x2:", "y1:", "y2:"},
                values = {shown(model, r.left), shown(model, r.right), shown(model, r.top), shown(model, r.bottom)};
            else
                labels = {"x:", "width:", "y:", "height:"},
                values = {shown(model, r.left), shown(model, r.right - r.left), shown(model, r.top),
                    shown(model, r.bottom - r.top)};
        }
    } else if (sheet.band_clicked) {
        const int band = gfd_clicked_band(surface);
        // The bar's label is set off from its edge by a blank, which the title needs no more.
        const std::string label = gfd_band_label(surface, band);
        // For a label of blanks only the search returns npos; clamping it to the size makes substr
        // give an empty string instead of throwing.
        title = "band: " + label.substr(std::min(label.find_first_not_of(' '), label.size()));
        labels[1] = "height:";
        values[1] = shown(model, gfd_band_height(surface, band));
    }
    set_if_changed(window, id_title, title);
    const int ids[] = {id_label1, id_value1, id_label2, id_value2, id_label3, id_value3, id_label4, id_value4};
    for (int i = 0; i < 4; ++i) {
        // Unused entries are empty strings and are written too, which clears what the previous
        // selection left behind.
        set_if_changed(window, ids[2 * i], labels[static_cast<std::size_t>(i)]);
        set_if_changed(window, ids[2 * i + 1], values[static_cast<std::size_t>(i)]);
    }
}

} // namespace kv
