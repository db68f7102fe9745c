// The surface's window and the operations on its bands, objects and settings.
#include "painters/canvas/canvas_state.h"

#include "gf/data/window_state.h"
#include "gf/definition/definition.h"
#include "gf/window/control.h"
#include "gf/window/drawing.h"
#include "gf/window/geometry.h"
#include "gf/window/graph_object.h"
#include "gf/window/units.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <stdexcept>

namespace kv {
namespace {

// Want-all-keys (0x0004) is what keeps Tab here, so the separate want-tab bit 0x0002 is not in the
// mask. Without this answer a dialog would use Tab and the arrows to move the focus.
constexpr std::uint32_t dlgc_want_all = 0x0004 | 0x0001 | 0x0080; // arrows, tab, chars

// Cases that need the state fetch it through gfd_state, which throws if no record is attached.
// That is why WM_CREATE attaches one before anything else is done with the window.
LRESULT surface_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto state = std::make_shared<GfdSurface>();
        state->window = window;
        // The window's record keeps the state alive through shared ownership. The references
        // handed out by gfd_state rely on that, since they hold no share themselves.
        set_window_record(window, state);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        gfd_paint(gfd_state(window), dc, paint.rcPaint, false);
        EndPaint(window, paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero tells Windows that the background is dealt with, so it is not wiped before
        // WM_PAINT draws and the surface does not flicker.
        return 1;
    case WM_GETDLGCODE:
        return dlgc_want_all;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
        return gfd_on_mouse(gfd_state(window), message, wParam, MAKEPOINT(lParam));
    case WM_SIZE:
        // The style graph is measured from the client area, so a new window size means a new
        // rectangle for it.
        gfd_fit_style_graph(gfd_state(window));
        gfd_update_scroll_bars(gfd_state(window));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        return gfd_on_scroll(gfd_state(window), message, wParam);
    case WM_KEYDOWN:
    case WM_CHAR:
        return gfd_on_key(gfd_state(window), message, wParam);
    case WM_SYSKEYDOWN:
        // The popup key is passed to the parent at 100 percent zoom. At another zoom it falls
        // through to the default handling, as other system keys do, which keeps the Alt
        // combinations working.
        if (is_popup_key(wParam) && gfd_state(window).zoom == 100) {
            notify_parent(window, gfdn_popup_key);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Returns null for an unknown id. The pointer goes into the bands vector, so it must not be kept
// across an insertion or removal of bands.
GfdBand* find_band(GfdSurface& surface, int id)
{
    const auto found = std::ranges::find(surface.bands, id, &GfdBand::id);
    return found == surface.bands.end() ? nullptr : &*found;
}

// For callers that require the object to exist: an unknown id throws instead of yielding null. The
// reference points into the objects vector and lasts until that vector is changed or reordered.
GfdObject& object_of(HWND surface, int id)
{
    GfdObject* object = gfd_state(surface).find(id);
    if (!object)
        throw std::out_of_range("no object " + std::to_string(id) + " on the design surface");
    return *object;
}

// Background and foreground have no entry in the bands vector. Their objects are placed from the
// top of the surface, so functions that accept a band id test for them first.
bool is_layer(int band)
{
    return band == gfd_background || band == gfd_foreground;
}

// Adds up the heights and bars of the bands above. With heights 100 and 50 and a bar of 10, the
// second band starts at 110. An id that is not in the list gets the total, here 170, which is the
// end of the last bar.
std::int32_t band_top_units(GfdSurface& surface, int band)
{
    if (is_layer(band))
        return 0;
    const std::int32_t bar = gfd_band_bar_height(surface.window);
    std::int32_t top = 0;
    for (const GfdBand& each : surface.bands) {
        if (each.id == band)
            return top;
        top += each.height + bar;
    }
    return top;
}

GfdRect shifted(GfdRect rect, std::int32_t dy)
{
    rect.top += dy;
    rect.bottom += dy;
    return rect;
}

} // namespace

// Goes through the index, which maps an id to a position in objects. The answer is right only
// while the two agree, so code that shifts positions has to call reindex.
GfdObject* GfdSurface::find(int id)
{
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &objects[found->second];
}

// Rebuilds from scratch, because removing or moving one object shifts the positions of others too.
void GfdSurface::reindex()
{
    index.clear();
    for (std::size_t i = 0; i < objects.size(); ++i)
        index.emplace(objects[i].id, i);
}

// The record is requested by type, so a window of another kind leads to the exception and not to a
// wrong cast. The reference is valid as long as the window keeps its record.
GfdSurface& gfd_state(HWND surface)
{
    const auto state = std::static_pointer_cast<GfdSurface>(window_record(surface, typeid(GfdSurface)));
    if (!state)
        throw std::logic_error("not a design surface");
    return *state;
}

// The common end of an edit to the design. The rebuild callback runs before the scroll bars are
// updated and the repaint is requested, so both follow what it did. It is outside code that may
// call back into the surface, so finish with object references before calling this.
void gfd_changed(GfdSurface& surface)
{
    surface.modified = true;
    if (surface.rebuild)
        surface.rebuild();
    gfd_update_scroll_bars(surface);
    InvalidateRect(surface.window, nullptr, false);
}

void gfd_register_class(HINSTANCE module)
{
    static bool registered = false;
    // The exchange returns the old flag: the first call gets false and registers, later ones get
    // true and leave.
    if (std::exchange(registered, true))
        return;
    WNDCLASS surface{};
    // Without CS_DBLCLKS Windows would not send the WM_LBUTTONDBLCLK that the window procedure
    // handles.
    surface.style = CS_DBLCLKS;
    surface.lpfnWndProc = surface_procedure;
    surface.hInstance = module;
    surface.hCursor = LoadCursor({}, IDC_ARROW);
    surface.lpszClassName = std::string(gfd_class);
    RegisterClass(surface);
}

HWND gfd_create(HWND parent, int id, const RECT& place)
{
    gfd_register_class({});
    // For a child window the menu argument carries the control id, here cut to 16 bits.
    return CreateWindow(gfd_class, "", WS_CHILD | WS_VISIBLE, place.left, place.top, place.width(), place.height(),
        parent, HMENU{static_cast<std::uint16_t>(id)});
}

// Replaces the definition and the hidden window that belongs to it. A null handle is allowed and
// leaves the surface without either, converting units by its zoom alone.
void gfd_set_definition(HWND window, GfHandle definition)
{
    GfdSurface& surface = gfd_state(window);
    // The member is emptied before the window is destroyed, so messages handled during the
    // destruction do not find the dying handle.
    if (surface.gridform)
        DestroyWindow(std::exchange(surface.gridform, HWND{}));
    surface.definition = std::move(definition);
    // The painted pointers refer to items of the previous definition. They are dropped here and
    // looked up again below once the new window exists.
    for (GfdObject& object : surface.objects)
        object.painted = nullptr;
    if (surface.definition) {
        // The definition writes 100 percent as 0; other percentages are passed as they are.
        surface.definition->zoom = static_cast<std::int16_t>(surface.zoom == 100 ? 0 : surface.zoom);
        surface.definition->show_definition = true;
        surface.definition->design_surface = true;
        // Created without WS_VISIBLE and with an empty rectangle. gfd_fit_style_graph gives it a
        // size when there is a style graph.
        surface.gridform = GFCREATEWINDOW("", WS_CHILD, RECT{0, 0, 0, 0}, window, 0, surface.definition);
        if (surface.gridform)
            gfd_resolve_painted(surface);
        gfd_fit_style_graph(surface);
    }
    gfd_update_scroll_bars(surface);
    InvalidateRect(window, nullptr, false);
}

// Null has several causes: an unknown id, an object that is not a graph, a graph not yet matched
// to a painted item, or no definition.
BgrGraph* gfd_graph_handle(HWND window, int id)
{
    GfdSurface& surface = gfd_state(window);
    const GfdObject* object = surface.find(id);
    if (!object || object->kind != GfdKind::graph || !object->painted || !surface.definition)
        return nullptr;
    return gf_object_graph(*surface.definition, *object->painted);
}

GfHandle gfd_definition(HWND surface)
{
    return gfd_state(surface).definition;
}

void gfd_set_rebuild(HWND surface, std::function<void()> rebuild)
{
    gfd_state(surface).rebuild = std::move(rebuild);
}

// Units. Without a definition the surface converts as one in pixels would.

namespace {

// Without a definition this is the units-to-pixels direction only: 250 units at 200 percent give
// 500 pixels. The product is taken in 64 bits so that a large value does not overflow before the
// division.
std::int32_t convert(HWND window, std::int32_t value, int64_t (*how)(const GfInstance&, int64_t))
{
    const GfdSurface& surface = gfd_state(window);
    if (!surface.definition)
        return static_cast<std::int32_t>(static_cast<int64_t>(value) * surface.zoom / 100);
    return static_cast<std::int32_t>(how(*surface.definition, value));
}

} // namespace

std::int32_t gfd_units_to_pixels_x(HWND surface, std::int32_t units)
{
    return convert(surface, units, gf_units_to_pixels_x);
}

std::int32_t gfd_units_to_pixels_y(HWND surface, std::int32_t units)
{
    return convert(surface, units, gf_units_to_pixels_y);
}

std::int32_t gfd_pixels_to_units_x(HWND surface, std::int32_t pixels)
{
    // The fallback in convert multiplies by the zoom, so the inverse has to be done here: 500
    // pixels at 200 percent give 250 units. Division truncates, so a round trip can lose a unit:
    // at 150 percent, 5 units become 7 pixels and those become 4 units.
    if (!gfd_state(surface).definition)
        return pixels * 100 / gfd_state(surface).zoom;
    return convert(surface, pixels, gf_pixels_to_units_x);
}

std::int32_t gfd_pixels_to_units_y(HWND surface, std::int32_t pixels)
{
    if (!gfd_state(surface).definition)
        return pixels * 100 / gfd_state(surface).zoom;
    return convert(surface, pixels, gf_pixels_to_units_y);
}

// Bands

int gfd_band_create(HWND window, std::string_view label, std::int32_t height, std::int32_t color)
{
    GfdSurface& surface = gfd_state(window);
    surface.bands.push_back({++surface.last_band, std::string(label), height, color});
    InvalidateRect(window, nullptr, false);
    return surface.last_band;
}

int gfd_band_insert(HWND window, int before, std::string_view label, std::int32_t height)
{
    GfdSurface& surface = gfd_state(window);
    // An unknown id finds the end, so the new band is then appended.
    const auto place = std::ranges::find(surface.bands, before, &GfdBand::id);
    surface.bands.insert(place, {++surface.last_band, std::string(label), height, 0x20000000});
    InvalidateRect(window, nullptr, false);
    return surface.last_band;
}

void gfd_band_delete(HWND window, int band)
{
    GfdSurface& surface = gfd_state(window);
    // Objects belong to their band and go with it.
    std::erase_if(surface.objects, [&](const GfdObject& object) { return object.band == band; });
    std::erase_if(surface.selection, [&](int id) {
        const GfdObject* object = surface.find(id);
        return !object || object->band == band;
    });
    std::erase_if(surface.bands, [&](const GfdBand& each) { return each.id == band; });
    // The removal closed gaps in the vector, so the remaining objects may have new positions.
    surface.reindex();
    InvalidateRect(window, nullptr, false);
}

void gfd_band_clear(HWND window)
{
    GfdSurface& surface = gfd_state(window);
    surface.bands.clear();
    surface.objects.clear();
    surface.selection.clear();
    surface.index.clear();
    // The style graph is held by object id, and its object has just been removed. The id counters
    // are not reset, so new bands and objects do not repeat old ids.
    surface.style_graph = 0;
    InvalidateRect(window, nullptr, false);
}

std::vector<int> gfd_bands(HWND surface)
{
    std::vector<int> ids;
    for (const GfdBand& band : gfd_state(surface).bands)
        ids.push_back(band.id);
    return ids;
}

std::int32_t gfd_band_top(HWND surface, int band)
{
    return band_top_units(gfd_state(surface), band);
}

// The bottom of the band's own area; its bar starts here and is not included.
std::int32_t gfd_band_bottom(HWND surface, int band)
{
    return gfd_band_top(surface, band) + gfd_band_height(surface, band);
}

std::int32_t gfd_band_height(HWND window, int band)
{
    const GfdBand* found = find_band(gfd_state(window), band);
    return found ? found->height : 0;
}

void gfd_set_band_height(HWND window, int band, std::int32_t height)
{
    GfdSurface& surface = gfd_state(window);
    // Compares with the clamped height, so -20 on a band that is already 0 high counts as no
    // change and triggers no rebuild.
    if (GfdBand* found = find_band(surface, band); found && found->height != std::max(height, 0)) {
        found->height = std::max(height, 0);
        gfd_changed(surface);
    }
}

// The bar is given in pixels, so its height in units depends on the zoom. Without a definition, a
// bar of 16 pixels is 16 units at 100 percent and 8 at 200. Surface positions below a bar
// therefore move with the zoom, while rectangles stored relative to a band do not.
std::int32_t gfd_band_bar_height(HWND surface)
{
    return gfd_pixels_to_units_y(surface, gfd_bar_pixels());
}

// Adds the bars that lie above a position counted without them. With bands of 100 and 50 and a bar
// of 10, 120 becomes 130. A position exactly on a boundary belongs to the next band, so 100
// becomes 110.
std::int32_t gfd_surface_y(HWND window, std::int32_t gridform_y)
{
    const GfdSurface& surface = gfd_state(window);
    const std::int32_t bar = gfd_band_bar_height(window);
    std::int32_t band_top = 0, bars = 0;
    for (const GfdBand& band : surface.bands) {
        if (gridform_y < band_top + band.height)
            break;
        band_top += band.height;
        bars += bar;
    }
    return gridform_y + bars;
}

// The reverse of gfd_surface_y. With bands of 100 and 50 and a bar of 10, 130 becomes 120. Below
// the last bar the count simply goes on: 200 becomes 180.
std::int32_t gfd_gridform_y(HWND window, std::int32_t surface_y)
{
    const GfdSurface& surface = gfd_state(window);
    const std::int32_t bar = gfd_band_bar_height(window);
    std::int32_t top = 0, band_top = 0;
    for (const GfdBand& band : surface.bands) {
        if (surface_y < top + band.height)
            break;
        if (surface_y < top + band.height + bar)
            return band_top + band.height;
        top += band.height + bar;
        band_top += band.height;
    }
    return band_top + surface_y - top;
}

std::string gfd_band_label(HWND window, int band)
{
    const GfdBand* found = find_band(gfd_state(window), band);
    return found ? found->label : std::string();
}

// Returns 0 where no band applies. With bars_included a bar counts as the band above it, and a
// position below everything counts as the last band.
int gfd_band_at(HWND window, std::int32_t y, bool bars_included)
{
    GfdSurface& surface = gfd_state(window);
    const std::int32_t bar = gfd_band_bar_height(window);
    std::int32_t top = 0;
    for (const GfdBand& band : surface.bands) {
        const std::int32_t bottom = top + band.height;
        if (y < bottom)
            return y >= top || band.id == surface.bands.front().id ? band.id : 0;
        if (y < bottom + bar)
            return bars_included ? band.id : 0;
        top = bottom + bar;
    }
    return bars_included && !surface.bands.empty() ? surface.bands.back().id : 0;
}

// Objects

int gfd_object_create(HWND window, GfdKind kind, int band, const GfdRect& rect, void* record, std::uint16_t flags)
{
    GfdSurface& surface = gfd_state(window);
    // Zero tells the caller that the band does not exist; no id is used up in that case.
    if (!is_layer(band) && !find_band(surface, band))
        return 0;
    GfdObject object;
    object.id = ++surface.last_object;
    object.kind = kind;
    object.band = band;
    // Callers pass surface coordinates, but the object stores its distance from the top of its
    // band. In a band starting at 110, a top of 130 is stored as 20. Changing the height of a band
    // above thus moves the object along without touching it.
    object.rect = shifted(rect, -band_top_units(surface, band));
    object.flags = flags;
    object.record = record;
    surface.objects.push_back(object);
    // Appending leaves the other positions alone, so one new entry is enough and no reindex is
    // needed.
    surface.index.emplace(object.id, surface.objects.size() - 1);
    InvalidateRect(window, nullptr, false);
    return object.id;
}

void gfd_delete(HWND window, int id)
{
    GfdSurface& surface = gfd_state(window);
    if (!surface.find(id))
        return;
    // Works on the id and not on a found reference, since erasing moves the objects behind it.
    std::erase_if(surface.objects, [&](const GfdObject& object) { return object.id == id; });
    std::erase(surface.selection, id);
    surface.reindex();
    gfd_changed(surface);
}

// The bands stay; gfd_band_clear is the call that removes them as well.
void gfd_delete_all(HWND window)
{
    GfdSurface& surface = gfd_state(window);
    surface.objects.clear();
    surface.selection.clear();
    surface.index.clear();
    gfd_changed(surface);
}

void* gfd_record(HWND surface, int object)
{
    return object_of(surface, object).record;
}

GfdKind gfd_kind(HWND surface, int object)
{
    return object_of(surface, object).kind;
}

std::uint16_t gfd_flags(HWND surface, int object)
{
    return object_of(surface, object).flags;
}

// Marks the object and the surface as modified only if the value differs. It neither runs the
// rebuild callback nor requests a repaint.
void gfd_set_flags(HWND surface, int object, std::uint16_t flags)
{
    GfdObject& found = object_of(surface, object);
    if (std::exchange(found.flags, flags) != flags) {
        found.modified = true;
        gfd_state(surface).modified = true;
    }
}

int gfd_first_object(HWND window)
{
    const GfdSurface& surface = gfd_state(window);
    return surface.objects.empty() ? 0 : surface.objects.front().id;
}

int gfd_last_object(HWND window)
{
    const GfdSurface& surface = gfd_state(window);
    return surface.objects.empty() ? 0 : surface.objects.back().id;
}

// Steps in stacking order, from back to front. Zero means the end was reached or the id is
// unknown, so a loop can stop on it.
int gfd_next_object(HWND window, int object)
{
    GfdSurface& surface = gfd_state(window);
    const auto found = surface.index.find(object);
    if (found == surface.index.end() || found->second + 1 >= surface.objects.size())
        return 0;
    return surface.objects[found->second + 1].id;
}

int gfd_prev_object(HWND window, int object)
{
    GfdSurface& surface = gfd_state(window);
    const auto found = surface.index.find(object);
    if (found == surface.index.end() || found->second == 0)
        return 0;
    return surface.objects[found->second - 1].id;
}

std::vector<int> gfd_objects(HWND surface)
{
    std::vector<int> ids;
    for (const GfdObject& object : gfd_state(surface).objects)
        ids.push_back(object.id);
    return ids;
}

// Throws std::out_of_range for an unknown id, through the map's at.
std::size_t gfd_object_index(HWND surface, int object)
{
    return gfd_state(surface).index.at(object);
}

// Turns the stored position back into surface coordinates, the form that gfd_object_create and
// gfd_move accept.
GfdRect gfd_get_rect(HWND window, int id)
{
    GfdSurface& surface = gfd_state(window);
    const GfdObject& object = object_of(window, id);
    return shifted(object.rect, band_top_units(surface, object.band));
}

GfdRect gfd_band_rect(HWND surface, int id)
{
    const GfdObject& object = object_of(surface, id);
    if (!is_layer(object.band))
        return object.rect;
    // From the Gridform's top, where the bars take no room.
    return shifted(object.rect, gfd_gridform_y(surface, object.rect.top) - object.rect.top);
}

void gfd_move(HWND window, int id, const GfdRect& rect)
{
    GfdSurface& surface = gfd_state(window);
    GfdObject& object = object_of(window, id);
    const GfdRect placed = shifted(rect, -band_top_units(surface, object.band));
    // A move to the same place must not mark the design as modified or run the rebuild.
    if (placed == object.rect)
        return;
    object.rect = placed;
    object.modified = true;
    gfd_changed(surface);
}

int gfd_get_band(HWND surface, int object)
{
    return object_of(surface, object).band;
}

void gfd_set_band(HWND window, int id, int band)
{
    GfdSurface& surface = gfd_state(window);
    GfdObject& object = object_of(window, id);
    if (object.band == band || (!is_layer(band) && !find_band(surface, band)))
        return;
    // The object keeps its place on the surface while its stored offset changes. With bands
    // starting at 0 and 110, a top of 90 in the first becomes -20 in the second.
    const GfdRect on_surface = shifted(object.rect, band_top_units(surface, object.band));
    object.band = band;
    object.rect = shifted(on_surface, -band_top_units(surface, band));
    object.modified = true;
    gfd_changed(surface);
}

namespace {

// The order of the vector is the stacking order, last on top. Rotating moves one object and keeps
// the others in sequence: with 1 2 3 4, bringing 2 to the front gives 1 3 4 2, and sending 3 to
// the back gives 3 1 2 4.
void reorder(HWND window, int id, bool to_front)
{
    GfdSurface& surface = gfd_state(window);
    const auto found = std::ranges::find(surface.objects, id, &GfdObject::id);
    if (found == surface.objects.end())
        return;
    if (to_front)
        std::rotate(found, found + 1, surface.objects.end());
    else
        std::rotate(surface.objects.begin(), found, found + 1);
    surface.reindex();
    // Looked up anew by id, because after the rotation the iterator refers to another object.
    object_of(window, id).modified = true;
    gfd_changed(surface);
}

} // namespace

void gfd_bring_to_front(HWND surface, int object)
{
    reorder(surface, object, true);
}

void gfd_send_to_back(HWND surface, int object)
{
    reorder(surface, object, false);
}

void gfd_set_decoration(HWND surface, int object, int decoration)
{
    object_of(surface, object).decoration = decoration;
    InvalidateRect(surface, nullptr, false);
}

bool gfd_object_modified(HWND surface, int object)
{
    return object_of(surface, object).modified;
}

int gfd_hit_test(HWND window, POINT units)
{
    GfdSurface& surface = gfd_state(window);
    // The tolerance for lines is three pixels at the current zoom. It is converted horizontally
    // and used for both directions.
    const int near = gfd_pixels_to_units_x(window, 3);
    // Runs backwards so that the topmost of overlapping objects wins.
    for (auto each = surface.objects.rbegin(); each != surface.objects.rend(); ++each) {
        const GfdRect r = shifted(each->rect, band_top_units(surface, each->band));
        if (each->kind == GfdKind::line) {
            // Near the segment between its two ends.
            const double dx = r.right - r.left, dy = r.bottom - r.top;
            const double length2 = dx * dx + dy * dy;
            // The position of the nearest point along the line, 0 at one end and 1 at the other.
            // For a line from 0,0 to 100,0 and a click at 50,2 it is 5000 / 10000 = 0.5, which
            // leaves a distance of 2. A line without length would divide by zero and is treated as
            // a point.
            double t = length2 == 0 ? 0 : ((units.x - r.left) * dx + (units.y - r.top) * dy) / length2;
            // Without the clamp, clicks beyond the ends would hit the endless extension of the
            // line.
            t = std::clamp(t, 0.0, 1.0);
            const double px = r.left + t * dx - units.x, py = r.top + t * dy - units.y;
            // Comparing squares saves the root.
            if (px * px + py * py <= static_cast<double>(near) * near)
                return each->id;
            continue;
        }
        if (units.x >= r.left && units.x < r.right && units.y >= r.top && units.y < r.bottom)
            return each->id;
    }
    return 0;
}

// Unknown ids and repeats are dropped and the order given is kept. If the result equals the
// current selection, nothing is repainted.
void gfd_select(HWND window, const std::vector<int>& objects)
{
    GfdSurface& surface = gfd_state(window);
    std::vector<int> chosen;
    for (const int id : objects)
        if (surface.find(id) && std::ranges::find(chosen, id) == chosen.end())
            chosen.push_back(id);
    if (chosen == surface.selection)
        return;
    surface.selection = std::move(chosen);
    InvalidateRect(window, nullptr, false);
}

std::vector<int> gfd_selection(HWND surface)
{
    return gfd_state(surface).selection;
}

POINT gfd_click_point(HWND surface)
{
    return gfd_state(surface).click_units;
}

int gfd_clicked_object(HWND surface)
{
    return gfd_state(surface).clicked_object;
}

int gfd_clicked_band(HWND surface)
{
    return gfd_state(surface).clicked_band;
}

std::optional<GfdRect> gfd_lasso(HWND surface)
{
    return gfd_state(surface).lasso;
}

GfdRect gfd_drag_delta(HWND surface)
{
    return gfd_state(surface).delta;
}

char gfd_typed_char(HWND surface)
{
    return gfd_state(surface).typed;
}

void gfd_set_grid(HWND window, const GfdGrid& grid)
{
    GfdSurface& surface = gfd_state(window);
    surface.grid = grid;
    // A grid step below 1 is raised to 1.
    surface.grid.x = std::max(grid.x, 1);
    surface.grid.y = std::max(grid.y, 1);
    InvalidateRect(window, nullptr, false);
}

GfdGrid gfd_grid(HWND surface)
{
    return gfd_state(surface).grid;
}

void gfd_set_zoom(HWND window, int percent)
{
    GfdSurface& surface = gfd_state(window);
    // The lower limit also keeps the zoom from being zero, which the pixel conversions divide by.
    surface.zoom = std::clamp(percent, 10, 400);
    if (surface.definition) {
        surface.definition->zoom = static_cast<std::int16_t>(surface.zoom == 100 ? 0 : surface.zoom);
        // Attribute values cached at the previous zoom would otherwise still be used.
        gf_invalidate_attr_caches(*surface.definition);
    }
    gfd_update_scroll_bars(surface);
    InvalidateRect(window, nullptr, false);
    notify_parent(window, gfdn_zoomed);
}

int gfd_zoom(HWND surface)
{
    return gfd_state(surface).zoom;
}

void gfd_set_show_edges(HWND window, bool show)
{
    gfd_state(window).show_edges = show;
    InvalidateRect(window, nullptr, false);
}

void gfd_set_tab_order_mode(HWND window, bool on)
{
    GfdSurface& surface = gfd_state(window);
    if (surface.tab_order_mode == on)
        return;
    surface.tab_order_mode = on;
    surface.next_tab_sequence = 10;
    if (!on) {
        // Renumber the stops in their order, keeping columns without a stop out of it.
        std::vector<GfdObject*> stops;
        for (GfdObject& object : surface.objects)
            if (object.kind == GfdKind::column && object.tab_sequence > 0)
                stops.push_back(&object);
        // Stops with equal numbers keep their object order because the sort is stable. Sequences
        // 5, 20, 20 come out as 10, 20, 30.
        std::ranges::stable_sort(stops, {}, &GfdObject::tab_sequence);
        std::int32_t sequence = 10;
        bool changed = false;
        for (GfdObject* stop : stops) {
            // The old number is compared with the new one, so stops that already fit are not
            // marked and an unchanged order triggers no rebuild.
            if (std::exchange(stop->tab_sequence, sequence) != sequence) {
                stop->modified = true;
                changed = true;
            }
            sequence += 10;
        }
        if (changed)
            gfd_changed(surface);
    }
    surface.selection.clear();
    InvalidateRect(window, nullptr, false);
}

bool gfd_tab_order_mode(HWND surface)
{
    return gfd_state(surface).tab_order_mode;
}

std::int32_t gfd_tab_sequence(HWND surface, int object)
{
    return object_of(surface, object).tab_sequence;
}

void gfd_set_tab_sequence(HWND surface, int object, std::int32_t sequence)
{
    object_of(surface, object).tab_sequence = sequence;
    InvalidateRect(surface, nullptr, false);
}

void gfd_set_grid_columns(HWND window, int header_band, int detail_band)
{
    GfdSurface& surface = gfd_state(window);
    // A detail band of 0 switches the grid columns off, and the header is then cleared with it.
    surface.grid_header = detail_band ? header_band : 0;
    surface.grid_detail = detail_band;
    InvalidateRect(window, nullptr, false);
}

std::vector<std::int32_t> gfd_grid_column_edges(HWND window)
{
    GfdSurface& surface = gfd_state(window);
    std::vector<std::int32_t> edges;
    if (!surface.grid_detail)
        return edges;
    for (const GfdObject& object : surface.objects)
        if (object.band == surface.grid_detail && (object.kind == GfdKind::column || object.kind == GfdKind::compute))
            edges.push_back(object.rect.right);
    std::ranges::sort(edges);
    // unique removes only neighbouring repeats, so it depends on the sort before it. Columns
    // ending at 300, 100 and 300 give 100 and 300.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

void gfd_set_label_outline(HWND window, int detail_band, std::optional<GfdLabelOutline> outline)
{
    GfdSurface& surface = gfd_state(window);
    surface.label_band = detail_band;
    surface.label = outline;
    InvalidateRect(window, nullptr, false);
}

void gfd_set_style_graph(HWND window, int object)
{
    GfdSurface& surface = gfd_state(window);
    surface.style_graph = object;
    // Must come before the fitting, which reads the painted item to decide between filling the
    // client area and keeping the graph's own size.
    if (surface.gridform)
        gfd_resolve_painted(surface);
    gfd_fit_style_graph(surface);
    InvalidateRect(window, nullptr, false);
}

// The style graph stands below the bars. Sized to the display it covers the client area there, and the hidden
// window whose size it is drawn at is as large; otherwise it keeps its own place and size, where the engine
// draws it. Neither is a change of the design.
void gfd_fit_style_graph(GfdSurface& surface)
{
    GfdObject* graph = surface.style_graph ? surface.find(surface.style_graph) : nullptr;
    if (!graph || !surface.definition)
        return;
    const HWND window = surface.window;
    const RECT client = GetClientRect(window);
    const std::int32_t top = gfd_surface_height_units(surface);
    // If the bands already reach past the bottom of the window, the height is 0 and not negative.
    const int height = std::max(client.bottom - gfd_units_to_pixels_y(window, top), 0);
    if (surface.gridform)
        MoveWindow(surface.gridform, 0, 0, client.right, height, false);
    if (!gfd_fills_surface(surface, *graph)) {
        if (!graph->painted)
            return;
        // The engine's rectangle is in pixels from the top of the hidden window, so the height of
        // the bands and bars is added after conversion to units.
        const RECT own = gf_object_rect(*surface.definition, *graph->painted);
        graph->rect = {gfd_pixels_to_units_x(window, own.left), top + gfd_pixels_to_units_y(window, own.top),
            gfd_pixels_to_units_x(window, own.right), top + gfd_pixels_to_units_y(window, own.bottom)};
        return;
    }
    graph->rect = {0, top, gfd_pixels_to_units_x(window, client.right), top + gfd_pixels_to_units_y(window, height)};
}

// False until the graph has been matched to its painted item, since the size-to-display setting is
// read from there.
bool gfd_fills_surface(const GfdSurface& surface, const GfdObject& object)
{
    return object.id == surface.style_graph && object.painted && object.painted->size_to_display;
}

bool gfd_is_modified(HWND surface)
{
    return gfd_state(surface).modified;
}

// Both levels are reset together: the flag of the surface and the one on each object.
void gfd_clear_modified(HWND window)
{
    GfdSurface& surface = gfd_state(window);
    surface.modified = false;
    for (GfdObject& object : surface.objects)
        object.modified = false;
}

} // namespace kv
