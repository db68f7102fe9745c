// Making, selecting and deleting pens, brushes and fonts, and what a DC turns them into.
#include "platform/gdi/objects.h"

#include "platform/gdi/device_context.h"

#include <array>

namespace kv {
namespace {

// Keeps pens, brushes, fonts and bitmaps in handle tables, and turns a DC's selected pen and brush
// into the Stroke and Paint that devices draw with. A DC holds a share of each selected object
// beside its handle, so removing the handle from its table does not take the object away from the
// DC. Colours that depend on the DC, such as hatch gaps and monochrome patterns, are worked out
// when a Paint or Stroke is asked for, not at selection.
constexpr int hatch_size = 8;

// The lines are placed so that tiles join without a break: row 3, column 4, and the diagonals x ==
// y and x + y == 7.
bool is_on_hatch(int hatch, int x, int y)
{
    const bool horizontal = y == hatch_size / 2 - 1;
    const bool vertical = x == hatch_size / 2;
    const bool falling = x == y;
    const bool rising = x + y == hatch_size - 1;
    // In the order of the HS_ values, which index it. The range test below comes first, so an
    // unknown style draws no lines.
    const std::array by_style = {horizontal, vertical, falling, rising, horizontal || vertical, falling || rising};
    return hatch >= HS_HORIZONTAL && hatch <= HS_DIAGCROSS && by_style[hatch];
}

// In any mode but OPAQUE the gaps are clear pixels, which let the destination show through.
Surface hatch_tile(const LOGBRUSH& brush, const DcState& state)
{
    Surface tile(
        {hatch_size, hatch_size}, state.background_mode == OPAQUE ? to_pixel(state.background_color) : clear_pixel);
    for (int y = 0; y < hatch_size; ++y) {
        for (int x = 0; x < hatch_size; ++x) {
            if (is_on_hatch(brush.lbHatch, x, y))
                tile.row(y)[x] = to_pixel(brush.lbColor);
        }
    }
    return tile;
}

// Recolours a copy, so the brush's own black and white pixels stay usable after the DC's text or
// background colour changes.
Surface pattern_tile(const Bitmap& pattern, const DcState& state)
{
    Surface tile = pattern.pixels;
    if (pattern.monochrome) {
        for (Pixel& pixel : tile.pixels())
            pixel = to_pixel(pixel == black_pixel ? state.text_color : state.background_color);
    }
    return tile;
}

// Both lookups come before the exchange, so a bad DC or handle leaves the old selection in place.
// The result is the handle stored at the earlier selection, even if that object has since been
// deleted.
template <typename HandleType, typename T>
HandleType select(
    HDC dc, Selection<HandleType, T> DcState::* slot, const HandleTable<HandleType, T>& table, HandleType handle)
{
    DeviceContext* context = find_dc(dc);
    std::shared_ptr<T> object = table.share(handle);
    if (!context || !object)
        return {};
    return std::exchange(context->state.*slot, {handle, std::move(object)}).handle;
}

template <typename HandleType, typename T>
bool delete_unless_stock(HandleTable<HandleType, T>& table, HandleType handle)
{
    const T* object = table.find(handle);
    // A stock object reports success but stays in the table; an unknown handle gives false.
    return object && (object->stock || table.remove(handle));
}

// On an unknown handle the caller's description is left as it was.
template <typename HandleType, typename T, typename Description>
bool describe(const HandleTable<HandleType, T>& table, HandleType handle, Description& description)
{
    const T* object = table.find(handle);
    if (object)
        description = object->description;
    return object != nullptr;
}

HBRUSH stock_brush(int style, int grey)
{
    return object_tables().brushes.add(
        std::make_shared<Brush>(Brush{.description = {style, RGB(grey, grey, grey)}, .stock = true}));
}

HPEN stock_pen(int style, int grey)
{
    return object_tables().pens.add(
        std::make_shared<Pen>(Pen{.description = {style, 0, RGB(grey, grey, grey)}, .stock = true}));
}

HFONT stock_font(std::string face, int height, int weight, uint8_t pitch_and_family)
{
    const LOGFONT description{
        .lfHeight = height, .lfWeight = weight, .lfPitchAndFamily = pitch_and_family, .lfFaceName = std::move(face)};
    return object_tables().fonts.add(std::make_shared<Font>(Font{.description = description, .stock = true}));
}

} // namespace

ObjectTables& object_tables()
{
    // Never destroyed: owners of objects may outlive any static of this file.
    static auto& tables = *new ObjectTables;
    return tables;
}

std::optional<Paint> DeviceContext::paint_of(const Brush& brush) const
{
    // A solid brush needs no more than this colour. The steps below add a tile, or give no Paint
    // at all for BS_NULL, which means no filling.
    Paint paint{.color = to_pixel(brush.description.lbColor), .origin = state.brush_origin};
    if (brush.description.lbStyle == BS_NULL)
        return std::nullopt;
    if (brush.description.lbStyle == BS_HATCHED)
        paint.tile = hatch_tile(brush.description, state);
    else if (brush.pattern)
        paint.tile = pattern_tile(*brush.pattern, state);
    return paint;
}

Stroke DeviceContext::stroke() const
{
    const LOGPEN& pen = state.pen->description;
    // The width follows the x axis alone. Both a width of 0 and one that rounds to 0 device units
    // become 1.
    Stroke stroke{pen.lopnStyle, std::max(1, state.mapping.x.device_length(pen.lopnWidth)), to_pixel(pen.lopnColor)};
    // Without a gap colour, the gaps of a dashed line are left undrawn.
    if (state.background_mode == OPAQUE)
        stroke.gap_color = to_pixel(state.background_color);
    return stroke;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    return CreatePenIndirect({style, width, color});
}

HPEN CreatePenIndirect(const LOGPEN& pen)
{
    return object_tables().pens.add(std::make_shared<Pen>(Pen{pen}));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return CreateBrushIndirect({BS_SOLID, color});
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    return CreateBrushIndirect({BS_HATCHED, color, hatch});
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    // The bitmap's handle travels in lbHatch, and CreateBrushIndirect turns it back into an
    // HBITMAP.
    return CreateBrushIndirect({BS_PATTERN, 0, bitmap.value});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& description)
{
    Brush brush{description};
    if (description.lbStyle == BS_PATTERN) {
        const Bitmap* bitmap = object_tables().bitmaps.find(HBITMAP{static_cast<uint16_t>(description.lbHatch)});
        if (!bitmap)
            return {};
        // The brush has its own copy, so it does not depend on the bitmap's handle afterwards. An
        // unknown bitmap has already ended the call with an empty handle.
        brush.pattern = *bitmap;
    }
    return object_tables().brushes.add(std::make_shared<Brush>(std::move(brush)));
}

HFONT CreateFontIndirect(const LOGFONT& font)
{
    return object_tables().fonts.add(std::make_shared<Font>(Font{font}));
}

HBRUSH GetStockObject(StockBrush which)
{
    // Indexed by StockBrush, so the order must match the enum. The brushes are made on the first
    // call, and later calls give the same handles.
    static const std::array brushes = {stock_brush(BS_SOLID, 255), stock_brush(BS_SOLID, 192),
        stock_brush(BS_SOLID, 128), stock_brush(BS_SOLID, 64), stock_brush(BS_SOLID, 0), stock_brush(BS_NULL, 0)};
    return brushes[which];
}

HPEN GetStockObject(StockPen which)
{
    // In the order of StockPen, which indexes it.
    static const std::array pens = {stock_pen(PS_SOLID, 255), stock_pen(PS_SOLID, 0), stock_pen(PS_NULL, 0)};
    return pens[which];
}

HFONT GetStockObject(StockFont which)
{
    // In the order of StockFont, which indexes it. Negative heights measure the characters and
    // positive ones the cell; scaled_font() scales both from screen_dpi to the device's dpi.
    static const std::array fonts = {
        stock_font("Courier", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN),
        stock_font("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS),
        stock_font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS),
        stock_font("Courier", -16, FW_NORMAL, FIXED_PITCH | FF_MODERN),
        stock_font("Fixedsys", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN),
        stock_font("Terminal", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN),
    };
    return fonts[which];
}

HBITMAP stock_bitmap()
{
    // One shared bitmap of a single pixel, made on the first call.
    static const HBITMAP bitmap = object_tables().bitmaps.add(std::make_shared<Bitmap>(Bitmap{Surface({1, 1}), true}));
    return bitmap;
}

HPEN SelectObject(HDC dc, HPEN pen)
{
    return select(dc, &DcState::pen, object_tables().pens, pen);
}

HBRUSH SelectObject(HDC dc, HBRUSH brush)
{
    return select(dc, &DcState::brush, object_tables().brushes, brush);
}

HFONT SelectObject(HDC dc, HFONT font)
{
    return select(dc, &DcState::font, object_tables().fonts, font);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap)
{
    const DeviceContext* context = find_dc(dc);
    // A DC on any other kind of device is turned away here, before its state is touched.
    auto* memory = context ? context->device_as<MemoryDevice>() : nullptr;
    if (!memory)
        return {};
    const HBITMAP previous = select(dc, &DcState::bitmap, object_tables().bitmaps, bitmap);
    // The device has to be told as well, since it is separate from the DC's state. If the
    // selection failed, this hands it the bitmap that was selected already.
    memory->select(context->state.bitmap.object);
    return previous;
}

bool DeleteObject(HPEN pen)
{
    return delete_unless_stock(object_tables().pens, pen);
}

bool DeleteObject(HBRUSH brush)
{
    return delete_unless_stock(object_tables().brushes, brush);
}

bool DeleteObject(HFONT font)
{
    return delete_unless_stock(object_tables().fonts, font);
}

bool DeleteObject(HBITMAP bitmap)
{
    // The stock bitmap is known by its handle rather than by a flag, and deleting it reports
    // success without removing it.
    return bitmap == stock_bitmap() || object_tables().bitmaps.remove(bitmap);
}

bool GetObject(HPEN pen, LOGPEN& description)
{
    return describe(object_tables().pens, pen, description);
}

bool GetObject(HBRUSH brush, LOGBRUSH& description)
{
    return describe(object_tables().brushes, brush, description);
}

bool GetObject(HFONT font, LOGFONT& description)
{
    return describe(object_tables().fonts, font, description);
}

} // namespace kv
