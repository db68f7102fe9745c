// Fonts, brushes, pens, pictures and pointers, made from attributes and kept by value: two objects that look
// alike share a handle, and an attribute that changes simply asks for another.
#include "gf/expr/evaluate.h"
#include "gf/window/drawing.h"
#include "gf/window/editing.h"
#include "gf/window/printing.h"
#include "gf/window/units.h"
#include "library/picture_files.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <map>

namespace kv {

// Turns evaluated attributes into GDI handles and keeps them for reuse. Fonts, brushes, pens and
// cursor files sit in one GfDrawingCache on the instance's view, while pictures sit in a
// GfObjectDrawing on the object that names them. A request evaluates its attributes first and then
// looks the result up by value, so a handle is made only when nothing equal is held. Callers get
// borrowed handles, which stay good only until the cache drops them. gf_delete_cached_gdi and the
// two functions after it empty these stores, and the next request fills them again.
struct GfDrawingCache {
    struct Font {
        LOGFONT description;
        bool for_printer = false;
        Owned<HFONT> handle;
        // Holds the same handle as the owning member above, without owning it, beside the
        // measurements that go with it.
        GfDeviceFont font;
    };

    // Cursors are kept as plain handles, unlike the owned fonts, brushes and pens, so they have to
    // be destroyed by hand.
    ~GfDrawingCache()
    {
        for (const auto& [name, cursor] : cursor_files)
            DestroyCursor(cursor);
    }

    std::vector<Font> fonts;
    std::map<std::pair<int, COLORREF>, Owned<HBRUSH>> brushes;
    std::map<std::tuple<int, int, COLORREF>, Owned<HPEN>> pens;
    std::map<std::string, HCURSOR> cursor_files;
};

// Hangs on the object's state, so dropping that one pointer releases the pictures together.
struct GfObjectDrawing {
    std::map<std::string, Owned<HBITMAP>> pictures; // a column can name another in every row
};

namespace {

// Expressions can ask for any number of colours and pictures; handles are few.
constexpr size_t most_cached_tools = 256;
// Counted for each object, whereas the limit on brushes and pens is for the whole view.
constexpr size_t most_cached_pictures = 32;

// A Windows face name has room for 32 characters, the last of which is the terminator.
constexpr size_t longest_face_name = 31;
constexpr int32_t rgb_mask = 0x00FFFFFF;
// With this bit set, the low word is an index for GetSysColor and not part of an RGB value.
constexpr int32_t system_color_index = 0x08000000;
constexpr int32_t transparent_mode = 1;

// Searched in order, so the first flag that matches decides when a colour carries several.
constexpr std::pair<int32_t, int> system_colors[] = {{gf_window_color, COLOR_WINDOW}, {0x10000000, COLOR_APPWORKSPACE},
    {gf_transparent_color, COLOR_WINDOW}, {0x04000000, COLOR_BTNFACE}, {0x02000000, COLOR_WINDOWTEXT}};

constexpr uint8_t font_families[] = {FF_DONTCARE, FF_ROMAN, FF_SWISS, FF_MODERN, FF_SCRIPT, FF_DECORATIVE};
constexpr uint8_t font_pitches[] = {DEFAULT_PITCH, FIXED_PITCH, VARIABLE_PITCH};

// Indexed by the hatch attribute, 0 to 5. The next code, 6, means a solid brush and has no entry
// here, so it must be tested before the table is read.
constexpr int hatches[] = {HS_HORIZONTAL, HS_BDIAGONAL, HS_VERTICAL, HS_CROSS, HS_FDIAGONAL, HS_DIAGCROSS};
constexpr int solid_hatch = 6;

// Written in lower case, but compared without regard to case.
constexpr std::pair<std::string_view, int> system_pointers[] = {{"arrow!", IDC_ARROW}, {"cross!", IDC_CROSS},
    {"hourglass!", IDC_WAIT}, {"ibeam!", IDC_IBEAM}, {"icon!", IDC_ICON}, {"size!", IDC_SIZE},
    {"sizenesw!", IDC_SIZENESW}, {"sizens!", IDC_SIZENS}, {"sizenwse!", IDC_SIZENWSE}, {"sizewe!", IDC_SIZEWE},
    {"uparrow!", IDC_UPARROW}};

// Makes the cache on first use. The instance must have a view by then, as the pointer is not
// tested here.
GfDrawingCache& cache_of(GfInstance& instance)
{
    std::shared_ptr<GfDrawingCache>& cache = instance.view->drawing;
    if (!cache)
        cache = std::make_shared<GfDrawingCache>();
    return *cache;
}

// Finds or makes the handle for a key. A full map is emptied whole before the new entry goes in,
// so a handle obtained earlier from the same map should not be kept across another request. A null
// result of make is stored like any other, which means that a failed load is not tried again until
// the map is emptied.
template <typename Map, typename Make>
auto cached(Map& map, const typename Map::key_type& key, size_t limit, const Make& make)
{
    if (const auto found = map.find(key); found != map.end())
        return found->second.get();
    if (map.size() >= limit)
        map.clear();
    return map.emplace(key, make()).first->second.get();
}

// A negative code or one past the end gives the first entry, the neutral one in both font tables.
uint8_t coded(std::span<const uint8_t> table, int32_t code)
{
    return code >= 0 && code < std::ssize(table) ? table[static_cast<size_t>(code)] : table.front();
}

// The font has to be selected while the metrics are read, because GetTextMetrics describes
// whatever font the DC holds.
TEXTMETRIC metrics_of(HDC dc, HFONT font)
{
    const Selected use_font{dc, font};
    return GetTextMetrics(dc);
}

// What makes a text in the preview run as wide as it will on paper.
int bias_extra(GfInstance& instance, LOGFONT description, int screen_width)
{
    // Widths are compared in thousandths of an inch, since printer and screen pixels differ in
    // size.
    constexpr int thousand = 1000;
    // The preview draws on the screen, so the printer's widths need a DC of their own. Without a
    // printer there is nothing to match and no extra spacing.
    const OwnedDC printer(gf_create_printer_dc(instance, false));
    if (!printer)
        return 0;
    const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
    // The description is a copy, so scaling its height to printer dots leaves the caller's screen
    // font alone.
    description.lfHeight = MulDiv(description.lfHeight, GetDeviceCaps(printer, LOGPIXELSY), screen_dpi);
    const Owned font{CreateFontIndirect(description)};
    const int difference =
        metrics_of(printer, font).tmAveCharWidth * thousand / dpi - screen_width * thousand / screen_dpi;
    // Back to screen pixels, rounded. With 96 dpi on the screen and 600 on paper, average widths
    // of 7 and 50 are 72 and 83 thousandths; the difference of 11 gives (1056 + 499) / 1000, so 1
    // extra pixel per character.
    return (difference * screen_dpi + thousand / 2 - 1) / thousand;
}

// Solid and hatched brushes share one map and one limit, told apart by the hatch code in the key.
HBRUSH hatched_brush(GfInstance& instance, int hatch, COLORREF color)
{
    return cached(cache_of(instance).brushes, {hatch, color}, most_cached_tools,
        [&] { return hatch == solid_hatch ? CreateSolidBrush(color) : CreateHatchBrush(hatches[hatch], color); });
}

} // namespace

// Flags come before the plain value: 0x0800000F carries none of the flags in the table, has the
// index bit, and so gives system colour 15. Without a flag only the low 24 bits are used.
COLORREF gf_resolve_color(int32_t color)
{
    for (const auto& [flag, index] : system_colors) {
        if (color & flag)
            return GetSysColor(index);
    }
    return color & system_color_index ? GetSysColor(LOWORD(color)) : static_cast<COLORREF>(color & rgb_mask);
}

// There are three ways to be transparent: no colour set, a background mode of 1, or the
// transparent flag in the colour. The flag must be caught here, because gf_resolve_color would
// turn it into the window colour.
std::optional<COLORREF> gf_object_background(GfInstance& instance, const GfObject& object)
{
    if (!object.background.color || gf_eval_attr_number(instance, object.background.mode) == transparent_mode)
        return std::nullopt;
    const int32_t color = gf_eval_attr_number(instance, object.background.color);
    return color & gf_transparent_color ? std::nullopt : std::optional(gf_resolve_color(color));
}

LOGFONT gf_build_logfont(GfInstance& instance, const GfFont& font, HDC dc)
{
    constexpr int largest_size = 4096;
    const auto number = [&](const GfAttrRef& attribute) { return gf_eval_attr_number(instance, attribute); };
    // A negative height is in points and a positive one in layout units. The lower bound also
    // keeps the negation below from overflowing.
    const int height = std::clamp(number(font.height), -largest_size, int{INT16_MAX});
    // Points become a negative lfHeight, which Windows takes as character height without internal
    // leading: -12 at 96 dpi and no zoom gives -16. The minimum of 1 keeps a small zoom from
    // rounding to 0, which would ask for the default size.
    const GfPixels pixels = height < 0
        ? -std::max<GfPixels>(1, gf_zoomed(instance, MulDiv(-height, GetDeviceCaps(dc, LOGPIXELSY), points_per_inch)))
        : gf_units_to_pixels_y(instance, height);

    LOGFONT description;
    description.lfHeight = static_cast<int>(std::clamp<GfPixels>(pixels, -largest_size, largest_size));
    description.lfWidth = static_cast<int16_t>(number(font.width));
    description.lfEscapement = static_cast<int16_t>(number(font.escapement));
    description.lfOrientation = static_cast<int16_t>(number(font.orientation));
    description.lfWeight = static_cast<int16_t>(number(font.weight));
    description.lfItalic = number(font.italic) != 0;
    description.lfUnderline = number(font.underline) != 0;
    description.lfStrikeOut = number(font.strikethrough) != 0;
    description.lfCharSet = static_cast<uint8_t>(number(font.charset));
    description.lfPitchAndFamily = coded(font_families, number(font.family)) | coded(font_pitches, number(font.pitch));
    // Cut before the description is compared, so the cached one and the requested one are
    // shortened alike.
    description.lfFaceName = gf_eval_attr_string(instance, font.face).value_or("").substr(0, longest_face_name);
    // A font of no height is the face's usual size; under a zoom that size is zoomed like any other.
    constexpr int64_t enough_to_tell_zooms_apart = 10000;
    // A large number is zoomed as a probe because a small one could round back to itself: at 101
    // percent, 10 may stay 10 while 10000 becomes 10100.
    if (description.lfHeight == 0 && gf_zoomed(instance, enough_to_tell_zooms_apart) != enough_to_tell_zooms_apart) {
        const Owned usual{CreateFontIndirect(description)};
        const TEXTMETRIC metrics = metrics_of(dc, usual);
        // The usual font is measured and its character height zoomed: 16 high with 3 of internal
        // leading is 13, which at 200 percent gives -26.
        description.lfHeight = -static_cast<int>(
            std::clamp<GfPixels>(gf_zoomed(instance, metrics.tmHeight - metrics.tmInternalLeading), 1, largest_size));
    }
    return description;
}

// Builds the description anew on each call and searches the cached fonts for an equal one. No
// object remembers its font, so a changed attribute or zoom needs no notice here.
GfDeviceFont gf_object_font(GfInstance& instance, GfObject& object, HDC dc)
{
    // The temporary screen DC lives until the inner call has returned, which is long enough for
    // building and measuring.
    if (!dc)
        return gf_object_font(instance, object, ClientDC({}));
    const LOGFONT description = gf_build_logfont(instance, object.font, dc);
    // The same description can yield different metrics on paper and on the screen, so the device
    // is part of the match.
    const bool for_printer = GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY;
    for (const GfDrawingCache::Font& entry : cache_of(instance).fonts) {
        if (entry.for_printer == for_printer && entry.description == description)
            return entry.font;
    }
    Owned handle{CreateFontIndirect(description)};
    const TEXTMETRIC metrics = metrics_of(dc, handle);
    const bool is_biased = instance.font_bias == 1 && !for_printer && gf_in_preview(instance);
    // Filled in before the handle is moved into the cache below, as the plain handle is copied
    // from it here.
    const GfDeviceFont font{handle, metrics.tmHeight + metrics.tmExternalLeading,
        is_biased ? bias_extra(instance, description, metrics.tmAveCharWidth) : 0};
    cache_of(instance).fonts.push_back({description, for_printer, std::move(handle), font});
    // Returned by value, because the vector may move its entries when it grows.
    return font;
}

GfDeviceFont gf_select_font(GfInstance& instance, GfObject& object, HDC dc)
{
    const GfDeviceFont font = gf_object_font(instance, object, dc);
    SelectObject(dc, font.handle);
    // Set even when it is 0, or the spacing of the object drawn before would remain in the DC.
    SetTextCharacterExtra(dc, font.character_extra);
    return font;
}

HBRUSH gf_solid_brush(GfInstance& instance, COLORREF color)
{
    return hatched_brush(instance, solid_hatch, color);
}

HBRUSH gf_object_brush(GfInstance& instance, const GfBrush& brush)
{
    const int32_t hatch = gf_eval_attr_number(instance, brush.hatch);
    // An unset or unknown hatch fills nothing. The range check also guards the table lookup behind
    // hatched_brush.
    if (!brush.hatch || hatch < 0 || hatch > solid_hatch)
        return GetStockObject(NULL_BRUSH);
    return hatched_brush(instance, hatch, gf_resolve_color(gf_eval_attr_number(instance, brush.color)));
}

HPEN gf_object_pen(GfInstance& instance, const GfPen& pen)
{
    const int32_t code = gf_eval_attr_number(instance, pen.style);
    // Codes outside the range from PS_DASH to PS_INSIDEFRAME draw a solid line.
    const int style = code >= PS_DASH && code <= PS_INSIDEFRAME ? code : PS_SOLID;
    const int width = std::clamp(gf_eval_attr_number(instance, pen.width), 1, int{INT16_MAX});
    const COLORREF color = gf_resolve_color(gf_eval_attr_number(instance, pen.color));
    return cached(cache_of(instance).pens, {style, width, color}, most_cached_tools,
        [&] { return CreatePen(style, width, color); });
}

HBITMAP gf_object_picture(GfInstance& instance, GfObject& object, const std::string& name)
{
    if (name.empty())
        return {};
    std::shared_ptr<GfObjectDrawing>& drawing = gf_object_state(object).drawing;
    if (!drawing)
        drawing = std::make_shared<GfObjectDrawing>();
    // The key is the name alone, so a change of library list shows only after the object's
    // pictures have been dropped.
    return cached(drawing->pictures, name, most_cached_pictures,
        [&] { return SHR_PICTURE_LOAD(name, instance.library_list).bitmap; });
}

HCURSOR gf_pointer_cursor(GfInstance& instance, const GfAttrRef& pointer)
{
    const std::string name = gf_eval_attr_string(instance, pointer).value_or("");
    if (name.empty())
        return {};
    for (const auto& [system_name, id] : system_pointers) {
        // System cursors are shared and must not be destroyed, so they stay out of cursor_files.
        if (equals_ignoring_case(name, system_name))
            return LoadCursor({}, id);
    }
    // One lookup both finds and reserves the entry. When the load gives nothing, the null stays,
    // and the file is not tried again.
    const auto [entry, is_new] = cache_of(instance).cursor_files.try_emplace(name);
    if (is_new)
        entry->second = SHR_CURSOR_LOAD(name, instance.library_list);
    return entry->second;
}

// With printer_only just the printer's fonts go. Otherwise the screen fonts, brushes, pens and
// object pictures go too, but cursor files stay until the cache itself is destroyed.
void gf_delete_cached_gdi(GfInstance& instance, bool printer_only)
{
    if (!instance.view || !instance.view->drawing)
        return;
    GfDrawingCache& cache = *instance.view->drawing;
    std::erase_if(cache.fonts, [&](const GfDrawingCache::Font& font) { return font.for_printer || !printer_only; });
    if (printer_only)
        return;
    cache.brushes.clear();
    cache.pens.clear();
    gf_invalidate_attr_caches(instance);
    // It has one of those fonts, and gets another when it is placed again.
    if (instance.window && instance.view->editing && !instance.view->editor_hidden)
        gf_hide_cell_editor(instance);
}

void gf_invalidate_attr_caches(GfInstance& instance)
{
    for (const GfObjectRef& object : gf_objects(instance))
        gf_drop_object_caches(instance, *object);
}

// Only the pictures are held here. Fonts are found by their description, so a change of units or
// zoom leads to another font by itself.
void gf_drop_object_caches(GfInstance&, GfObject& object)
{
    if (object.state)
        object.state->drawing.reset();
}

} // namespace kv
