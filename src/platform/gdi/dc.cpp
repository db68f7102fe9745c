// The table of DCs, and the calls that only read or change a DC's state.
#include "platform/gdi/dc.h"

#include "platform/gdi/device_context.h"

namespace kv {
namespace {

// Each handle leads to a DeviceContext, which pairs the Device that draws with a DcState of
// colours, mapping, clip and selected objects. Most calls here read or exchange one field of that
// state through get, set and their pair versions; a setter returns the old value, and an unknown
// handle gives zeroes or a failure. The mapping turns logical units into device units, while the
// clip is kept in device units, so a later change of mapping does not move it. SaveDC and
// RestoreDC copy the whole state to and from a stack in the context.
HandleTable<HDC, DeviceContext>& contexts()
{
    // Never destroyed: owners of DCs may outlive any static of this file.
    static auto& table = *new HandleTable<HDC, DeviceContext>;
    return table;
}

// The pointer to member picks the field, so one template serves them all. A stale handle gives
// T{}, which for the mapping is a default Mapping that can still be used.
template <typename T>
T get(HDC dc, T DcState::* attribute)
{
    const DeviceContext* context = find_dc(dc);
    return context ? context->state.*attribute : T{};
}

template <typename T>
T set(HDC dc, T DcState::* attribute, T value)
{
    DeviceContext* context = find_dc(dc);
    // The old value goes back to the caller, who can pass it in again to undo the change.
    return context ? std::exchange(context->state.*attribute, value) : T{};
}

POINT get_pair(HDC dc, int Axis::* field)
{
    const Mapping mapping = get(dc, &DcState::mapping);
    return {mapping.x.*field, mapping.y.*field};
}

// Stores without any check of mode or value, which lets SetMapMode write extents that set_extent
// would refuse.
POINT set_pair(HDC dc, int Axis::* field, int x, int y)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return {};
    Mapping& mapping = context->state.mapping;
    return {std::exchange(mapping.x.*field, x), std::exchange(mapping.y.*field, y)};
}

SIZE set_extent(HDC dc, int Axis::* field, int x, int y)
{
    // Extents are open to change only in MM_ANISOTROPIC, and 0 is refused because it leaves no
    // scale. A refused call changes nothing and returns the current extents.
    const bool allowed = GetMapMode(dc) == MM_ANISOTROPIC && x != 0 && y != 0;
    const POINT before = allowed ? set_pair(dc, field, x, y) : get_pair(dc, field);
    return {before.x, before.y};
}

// 0 for the modes that have no fixed unit.
int units_per_inch(int mode)
{
    // How many of the mode's units make an inch: 254 tenths of a millimetre, 2540 hundredths, 1440
    // twips.
    switch (mode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

int clip_kind(DeviceContext& context)
{
    // Describes what can really be drawn on, the device's visible area within the clip, and not
    // the clip alone.
    return region_kind(context.device->visible(context.state.clip));
}

} // namespace

HDC create_dc(std::unique_ptr<Device> device)
{
    // Read now, because the device is moved into the context below.
    const bool printer = device->metrics().printer;
    auto context = std::make_shared<DeviceContext>();
    context->device = std::move(device);
    const HDC dc = contexts().add(std::move(context));
    // SelectObject finds the context by its handle, so these calls must follow the add.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(printer ? DEVICE_DEFAULT_FONT : SYSTEM_FONT));
    SelectObject(dc, stock_bitmap());
    return dc;
}

DeviceContext* find_dc(HDC dc)
{
    return contexts().find(dc);
}

HDC create_window_dc(std::shared_ptr<WindowCanvas> canvas)
{
    return create_dc(std::make_unique<WindowDevice>(std::move(canvas)));
}

void set_dc_canvas(HDC dc, std::shared_ptr<WindowCanvas> canvas)
{
    // Only the device is replaced; the selected objects, colours, mapping and clip stay as they
    // were.
    if (DeviceContext* context = find_dc(dc))
        context->device = std::make_unique<WindowDevice>(std::move(canvas));
}

HDC CreateCompatibleDC(HDC like)
{
    const DeviceContext* model = find_dc(like);
    // Takes only the metrics of the model, none of its state. Without a model, a WindowDevice with
    // no canvas is made just to ask for its metrics.
    return create_dc(
        std::make_unique<MemoryDevice>(model ? model->device->metrics() : WindowDevice(nullptr).metrics()));
}

bool DeleteDC(HDC dc)
{
    return contexts().remove(dc) != nullptr;
}

int SaveDC(HDC dc)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return 0;
    context->saved.push_back(context->state);
    // The new depth, so the first save is 1; RestoreDC takes this number.
    return static_cast<int>(context->saved.size());
}

bool RestoreDC(HDC dc, int saved)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return false;
    const int depth = static_cast<int>(context->saved.size());
    // A positive number is one that SaveDC returned, and a negative one counts back from the
    // latest. With three states saved, 2 gives index 1 and -1 gives index 2, while 0 gives -1 and
    // is refused.
    const int index = saved < 0 ? depth + saved : saved - 1;
    if (index < 0 || index >= depth)
        return false;
    context->state = std::move(context->saved[index]);
    // Drops the restored state and all those saved after it, so each can be restored only once.
    context->saved.resize(index);
    // The memory device must be told of the restored bitmap too, or drawing would go on in the one
    // selected since the save.
    if (auto* memory = context->device_as<MemoryDevice>())
        memory->select(context->state.bitmap.object);
    return true;
}

int GetDeviceCaps(HDC dc, int index)
{
    constexpr int millimetres_in_ten_inches = 254;
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return 0;
    const DeviceMetrics metrics = context->device->metrics();
    switch (index) {
    case TECHNOLOGY:
        return metrics.printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        // An inch is 25.4 millimetres, so ten inches keep the sum in whole numbers: 960 pixels at
        // 96 dpi give 960 * 254 / 960 = 254 mm.
        return MulDiv(metrics.size.cx, millimetres_in_ten_inches, 10 * metrics.dpi);
    case VERTSIZE:
        return MulDiv(metrics.size.cy, millimetres_in_ten_inches, 10 * metrics.dpi);
    case HORZRES:
        return metrics.size.cx;
    case VERTRES:
        return metrics.size.cy;
    case BITSPIXEL:
        return metrics.monochrome ? 1 : 24;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return metrics.monochrome ? 2 : 256;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY:
    case LOGPIXELSX:
    case LOGPIXELSY:
        return metrics.dpi;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return set(dc, &DcState::text_color, color);
}

COLORREF GetTextColor(HDC dc)
{
    return get(dc, &DcState::text_color);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return set(dc, &DcState::background_color, color);
}

COLORREF GetBkColor(HDC dc)
{
    return get(dc, &DcState::background_color);
}

int SetBkMode(HDC dc, int mode)
{
    return set(dc, &DcState::background_mode, mode);
}

int GetBkMode(HDC dc)
{
    return get(dc, &DcState::background_mode);
}

int SetROP2(HDC dc, int mode)
{
    return set(dc, &DcState::draw_mode, mode);
}

int GetROP2(HDC dc)
{
    return get(dc, &DcState::draw_mode);
}

int SetPolyFillMode(HDC dc, int mode)
{
    return set(dc, &DcState::fill_mode, mode);
}

int SetStretchBltMode(HDC dc, int mode)
{
    return set(dc, &DcState::stretch_mode, mode);
}

unsigned SetTextAlign(HDC dc, unsigned align)
{
    return set(dc, &DcState::text_align, align);
}

unsigned GetTextAlign(HDC dc)
{
    return get(dc, &DcState::text_align);
}

int SetTextCharacterExtra(HDC dc, int extra)
{
    return set(dc, &DcState::character_extra, extra);
}

POINT SetWindowOrg(HDC dc, int x, int y)
{
    // Origins may be changed in any mapping mode, unlike the extents.
    return set_pair(dc, &Axis::window_origin, x, y);
}

POINT GetWindowOrg(HDC dc)
{
    return get_pair(dc, &Axis::window_origin);
}

SIZE SetWindowExt(HDC dc, int x, int y)
{
    return set_extent(dc, &Axis::window_extent, x, y);
}

POINT SetViewportOrg(HDC dc, int x, int y)
{
    return set_pair(dc, &Axis::viewport_origin, x, y);
}

POINT GetViewportOrg(HDC dc)
{
    return get_pair(dc, &Axis::viewport_origin);
}

SIZE SetViewportExt(HDC dc, int x, int y)
{
    return set_extent(dc, &Axis::viewport_extent, x, y);
}

POINT LPtoDP(HDC dc, POINT point)
{
    return get(dc, &DcState::mapping).to_device(point);
}

RECT LPtoDP(HDC dc, const RECT& rect)
{
    return get(dc, &DcState::mapping).to_device(rect);
}

POINT DPtoLP(HDC dc, POINT point)
{
    return get(dc, &DcState::mapping).to_logical(point);
}

RECT DPtoLP(HDC dc, const RECT& rect)
{
    return get(dc, &DcState::mapping).to_logical(rect);
}

POINT SetBrushOrg(HDC dc, int x, int y)
{
    return set(dc, &DcState::brush_origin, {x, y});
}

void SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    // `previous` may be null. For a stale DC it receives 0, 0.
    const POINT before = SetViewportOrg(dc, x, y);
    if (previous)
        *previous = before;
}

POINT OffsetViewportOrg(HDC dc, int dx, int dy)
{
    const POINT origin = GetViewportOrg(dc);
    // Returns the origin from before the offset.
    return SetViewportOrg(dc, origin.x + dx, origin.y + dy);
}

int SetMapMode(HDC dc, int mode)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return 0;
    if (const int units = units_per_inch(mode)) {
        const int dpi = context->device->metrics().dpi;
        set_pair(dc, &Axis::window_extent, units, units);
        // One inch of units covers one inch of pixels, and the minus makes y grow upwards. In
        // MM_LOENGLISH at 96 dpi, y = 100 maps to 100 * -96 / 100 = -96, which is 96 pixels above
        // the origin.
        set_pair(dc, &Axis::viewport_extent, dpi, -dpi);
    } else if (mode == MM_TEXT) {
        set_pair(dc, &Axis::window_extent, 1, 1);
        set_pair(dc, &Axis::viewport_extent, 1, 1);
    } else if (mode != MM_ANISOTROPIC) {
        return 0;
    }
    return std::exchange(context->state.mapping.mode, mode);
}

int GetMapMode(HDC dc)
{
    return get(dc, &DcState::mapping).mode;
}

int SelectClipRgn(HDC dc, HRGN handle)
{
    DeviceContext* context = find_dc(dc);
    const Region* region = find_region(handle);
    // No handle at all removes the clip, but a handle that leads to no region is an error and
    // leaves the clip alone.
    if (!context || (handle && !region))
        return RGN_ERROR;
    // The region is copied, so the caller may change or delete its own afterwards. It is taken as
    // device units, without mapping.
    context->state.clip = region ? Clip(*region) : std::nullopt;
    return clip_kind(*context);
}

int IntersectClipRect(HDC dc, const RECT& rect)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return RGN_ERROR;
    Region area = context->device_rect(rect);
    // Without a clip there is no limit yet, so the rectangle alone becomes the clip.
    if (context->state.clip)
        area.intersect(*context->state.clip);
    context->state.clip = std::move(area);
    return clip_kind(*context);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return IntersectClipRect(dc, {left, top, right, bottom});
}

int ExcludeClipRect(HDC dc, const RECT& rect)
{
    DeviceContext* context = find_dc(dc);
    if (!context)
        return RGN_ERROR;
    // A missing clip means no limit, which cannot be subtracted from, so the widest rectangle that
    // fits in ints stands for it.
    if (!context->state.clip)
        context->state.clip = Region(RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    context->state.clip->subtract(context->device_rect(rect));
    return clip_kind(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return ExcludeClipRect(dc, {left, top, right, bottom});
}

int GetClipBox(HDC dc, RECT& bounds)
{
    // Cleared first, so that a stale DC leaves an empty box and not the caller's old values.
    bounds = {};
    DeviceContext* context = find_dc(dc);
    if (!context)
        return RGN_ERROR;
    const Region visible = context->device->visible(context->state.clip);
    // The visible area is in device units, and the caller gets its bounds in logical ones.
    bounds = context->state.mapping.to_logical(visible.bounds());
    return region_kind(visible);
}

bool RectVisible(HDC dc, const RECT& rect)
{
    DeviceContext* context = find_dc(dc);
    // Tests the region itself and not its bounds, so a rectangle that lies wholly in a gap is not
    // visible.
    return context && context->device->visible(context->state.clip).intersects(context->device_rect(rect));
}

} // namespace kv
