// The painter's bars and rulers. The text style and the colours are applied to the model's objects, which the
// view then paints anew; the bars themselves hold no state that the selection does not give them.
#include "painters/gridform/sheet/painter_bars.h"

#include "frame/messages.h"
#include "frame/services.h"
#include "gf/window/page_setup.h"
#include "painters/canvas/style_button.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/sheet/crosstab_parts.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/gridform/surface/grid_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/profile.h"
#include "platform/user/control_messages.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>

namespace kv {
namespace {

constexpr std::string_view section = "gridform";
constexpr std::size_t text_box_limit = 256;

// These three tables and DavBars::buttons share one order, which is also that of the ids counted
// from dav_bar_bold: bold, italic, underline, left, right, centre. A button added or moved must be
// changed in all of them.
constexpr const char* button_texts[] = {"B", "I", "U", "L", "R", "C"};
constexpr int button_commands[] = {dav_cmd_bold, dav_cmd_italic, dav_cmd_underline, dav_cmd_align_text_left,
    dav_cmd_align_text_right, dav_cmd_align_text_center};
constexpr int frame_buttons[] = {
    sys_style_bold, sys_style_italic, sys_style_underline, sys_style_left, sys_style_right, sys_style_center};
constexpr const char* sizes[] = {
    "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Colour values: bit 31 says the bar's background colour was chosen, bit 29 that it is transparent.
constexpr std::uint32_t background_bit = 0x80000000;
constexpr std::int32_t solid_hatch = 6, hollow_hatch = 7, no_pen = 5;
constexpr std::int32_t transparent_mode = 1, opaque_mode = 2;

bool style_here(const DavSheet& sheet)
{
    return sheet.bars.style_placement == SysBarPlacement::Painter;
}

bool color_here(const DavSheet& sheet)
{
    return sheet.bars.color_placement == SysBarPlacement::Painter;
}

HWND frame_control(DavSheet& sheet, int control)
{
    // Without a frame the handle is empty, so callers test it before they send anything.
    return sheet.environment->frame ? SYS_GET_STYLEBAR_CONTROL(*sheet.environment, sheet.sheet, control) : HWND{};
}

HWND text_box(DavSheet& sheet)
{
    return style_here(sheet) ? sheet.bars.text_box : frame_control(sheet, sys_style_text);
}

HWND face_box(DavSheet& sheet)
{
    return style_here(sheet) ? sheet.bars.face_box : frame_control(sheet, sys_style_face);
}

HWND size_box(DavSheet& sheet)
{
    return style_here(sheet) ? sheet.bars.size_box : frame_control(sheet, sys_style_size);
}

// Both colour bars show what is chosen, so that either shows the right colours when it is placed.
std::vector<HWND> color_bars(DavSheet& sheet)
{
    std::vector<HWND> bars{sheet.bars.color_bar};
    if (sheet.environment->frame)
        if (const HWND frame_bar = SYS_GET_COLORBAR_WINDOW(*sheet.environment, sheet.sheet))
            bars.push_back(frame_bar);
    return bars;
}

std::int32_t bar_color(DavSheet& sheet, unsigned message)
{
    // The painter's own bar is the fallback when there is no frame or the frame has no colour bar.
    // It gives a current answer even while hidden, because colours are sent to both bars.
    const HWND bar = color_here(sheet) || !sheet.environment->frame
        ? sheet.bars.color_bar
        : SYS_GET_COLORBAR_WINDOW(*sheet.environment, sheet.sheet);
    return static_cast<std::int32_t>(SendMessage(bar ? bar : sheet.bars.color_bar, message, 0, 0));
}

HFONT make_font(std::string_view face, int height, int weight, bool italic, bool underline)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    font.lfFaceName = std::string(face);
    return CreateFontIndirect(font);
}

HWND child(DavSheet& sheet, std::string_view window_class, std::string_view text, std::uint32_t style, int id)
{
    // Controls start with no size; dav_lay_out places them. For a child window the menu argument
    // carries the control id, which later comes back in its notices.
    return CreateWindow(
        window_class, text, WS_CHILD | style, 0, 0, 0, 0, sheet.sheet, HMENU{static_cast<std::uint16_t>(id)});
}

void fill_faces(HWND box)
{
    // A list that has entries is left alone, which makes repeated calls cheap. To read the fonts
    // again the box has to be emptied first, as dav_refresh_faces does.
    if (!box || SendMessage(box, CB_GETCOUNT, 0, 0) > 0)
        return;
    for (const FontFamily& family : EnumFontFamilies()) {
        // In a sorted box the returned index is where the name landed, not the end of the list, so
        // the character set must be stored at that index. dav_draw_bar_item reads it back as
        // itemData.
        const LRESULT index = SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
        if (index >= 0)
            SendMessage(box, CB_SETITEMDATA, static_cast<WPARAM>(index), family.charset);
    }
}

void fill_sizes(HWND box)
{
    if (!box)
        return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (const char* size : sizes)
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
}

void show_face_and_size(DavSheet& sheet)
{
    // Sizes are kept as negative points, so -12 is shown as "12".
    const std::string points = std::to_string(-sheet.bars.size);
    // The painter's and the frame's boxes are both brought up to date, whichever is in use, so a
    // change of placement finds them ready. The frame's box is filled here when it is still empty.
    for (const HWND box : {sheet.bars.face_box, frame_control(sheet, sys_style_face)}) {
        fill_faces(box);
        if (box && GetWindowText(box) != sheet.bars.face)
            SendMessage(
                box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(sheet.bars.face.c_str()));
    }
    for (const HWND box : {sheet.bars.size_box, frame_control(sheet, sys_style_size)}) {
        if (!box)
            continue;
        if (SendMessage(box, CB_GETCOUNT, 0, 0) == 0)
            fill_sizes(box);
        // A box that already shows the size is not touched, which keeps the caret where the user
        // is typing.
        if (GetWindowText(box) == points)
            continue;
        // A size outside the list, such as 13, matches no entry and is written into the edit field
        // instead.
        if (SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(points.c_str()))
            == CB_ERR)
            SetWindowText(box, points);
    }
}

bool is_text_like(DavObjectKind kind)
{
    return kind == DavObjectKind::Text || kind == DavObjectKind::Column || kind == DavObjectKind::Compute;
}

bool is_placed_crosstab(const DavDesignObject& object)
{
    // A crosstab that is the whole Gridform is left out: the bars neither show nor change its
    // style.
    return object.kind == DavObjectKind::Crosstab && !object.crosstab.crosstab_only;
}

std::int32_t attribute_number(const DavAttributeList& list, std::string_view name, std::int32_t fallback)
{
    const std::string text = dav_attribute(list, name).value_or("");
    // from_chars leaves the value as it is when it fails, so a missing, empty or non-numeric
    // attribute yields the fallback.
    std::int32_t value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool is_shape(DavObjectKind kind)
{
    return kind == DavObjectKind::Rectangle || kind == DavObjectKind::Oval || kind == DavObjectKind::RoundRectangle;
}

// A shape's fill colour is its brush's when the brush is solid or hollow, and the background under a hatch.
bool is_solid(const DavFill& fill)
{
    return fill.hatch == solid_hatch || fill.hatch == hollow_hatch;
}

std::vector<DavDesignObject*> selected_objects(DavSheet& sheet)
{
    // The order is the surface's, and the bars take their style from the first entry. Ids without
    // a model object are skipped.
    std::vector<DavDesignObject*> objects;
    for (const int object : gfd_selection(sheet.surface))
        if (DavDesignObject* found = sheet.painter.model.find(dav_model_object(sheet.view, object)))
            objects.push_back(found);
    return objects;
}

} // namespace

// Applies a change to every selected object that takes it, and paints them anew.
void dav_change_selection(DavSheet& sheet, const std::function<bool(DavDesignObject&)>& change)
{
    // The callback says whether it took the change. Only those objects are marked, and when none
    // took it the model stays unmodified and nothing is repainted. The refresh waits for the end
    // of the loop, so many objects cost one.
    bool changed = false;
    for (DavDesignObject* object : selected_objects(sheet)) {
        if (!change(*object))
            continue;
        object->modified = true;
        changed = true;
    }
    if (!changed)
        return;
    sheet.painter.model.modified = true;
    dav_refresh_view(sheet.view);
    dav_refresh_status(sheet);
}

namespace {

// A line's or a shape's pen takes a colour; a transparent one leaves no pen, and a colour brings one back.
void pen_in(DavPen& pen, std::int32_t color)
{
    // The colour is stored with its transparent bit. A pen of style 2 keeps that style when it
    // gets a plain colour; a transparent colour makes it 5, and the next plain colour then makes
    // it 0, since the earlier style is not remembered.
    pen.color = color;
    if (color & dav_transparent_bit)
        pen.style = no_pen;
    else if (pen.style == no_pen)
        pen.style = 0;
}

DavBackground background_in(std::int32_t color)
{
    // The mode is derived from the colour's transparent bit, and the colour keeps that bit, so the
    // two agree and the bar can show the colour again as it was chosen.
    return {(color & dav_transparent_bit) ? transparent_mode : opaque_mode, color};
}

void apply_font(DavSheet& sheet, const std::function<void(DavFont&)>& change)
{
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        // A crosstab keeps its font as attributes, so it is unpacked into a DavFont, changed and
        // written back. The callback therefore works the same for both kinds of storage.
        if (is_placed_crosstab(object)) {
            DavFont font = dav_attribute_font(object.crosstab.attributes);
            change(font);
            dav_set_attribute_font(object.crosstab.attributes, font);
            return true;
        }
        if (!is_text_like(object.kind))
            return false;
        change(object.font);
        return true;
    });
}

std::optional<int> whole_number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12" gives 12, while "12a", " 12" and an empty text give
    // nothing.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void on_face(DavSheet& sheet, HWND box)
{
    const int index = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    // With no list entry selected the window text is used, cut to 32 characters.
    const std::string face = index >= 0 ? combo_text(box, index) : GetWindowText(box).substr(0, 32);
    if (face.empty())
        return;
    sheet.bars.face = face;
    show_face_and_size(sheet);
    apply_font(sheet, [&](DavFont& font) { font.face = face; });
}

void on_size(DavSheet& sheet, HWND box, bool chosen)
{
    const int index = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    // CBN_SELCHANGE arrives before the edit field shows the new choice, so a choice is read from
    // the list and only typed text from the field.
    const std::string text = chosen && index >= 0 ? combo_text(box, index) : GetWindowText(box);
    // An emptied field counts as size 8. Text that is no whole number, zero or negative is
    // ignored, so a half-typed entry leaves the objects as they are.
    const std::optional<int> points = text.empty() ? std::optional<int>(8) : whole_number(text);
    if (!points || *points <= 0)
        return;
    sheet.bars.size = -*points;
    apply_font(sheet, [&](DavFont& font) { font.height = -*points; });
}

std::int32_t graph_color(const DavDesignObject& graph, std::string_view name, std::int32_t fallback)
{
    // Works as attribute_number does, for a graph's own attribute store: the fallback stands when
    // there is no readable number.
    const std::string text = dav_graph_attribute(graph.graph, name).value_or("");
    std::int32_t color = fallback;
    std::from_chars(text.data(), text.data() + text.size(), color);
    return color;
}

// A text's text, or a graph's or a crosstab's title.
std::string shown_text(const DavDesignObject& object)
{
    if (object.kind == DavObjectKind::Crosstab)
        return dav_attribute(object.crosstab.attributes, "title").value_or("");
    return object.kind == DavObjectKind::Graph ? dav_graph_attribute(object.graph, "title").value_or("") : object.text;
}

// A crosstab shows its title in the text box only while it has one.
bool shows_in_text_box(const DavDesignObject& object)
{
    // With an empty title it does not use the box, so a title cannot be started from here; a
    // graph's box is offered even when its title is empty.
    if (object.kind == DavObjectKind::Crosstab)
        return !object.crosstab.crosstab_only && !shown_text(object).empty();
    return object.kind == DavObjectKind::Text || object.kind == DavObjectKind::Graph;
}

// The box says what the user typed only while it has the focus: the frame's box is shared, and another sheet empties
// it as it starts, before it is active, while the change still comes here.
void on_text(DavSheet& sheet, HWND box)
{
    if (GetFocus() != box)
        return;
    const std::vector<DavDesignObject*> selection = selected_objects(sheet);
    // A text is edited only for a single object; with several selected the box is hidden and a
    // late change must not reach them all.
    if (selection.size() != 1 || !shows_in_text_box(*selection.front()))
        return;
    // Typed escapes become real characters before the comparison, because the model holds the
    // decoded text. An unchanged text stops here and does not mark the model modified.
    const std::string text = dav_text_from_box(GetWindowText(box).substr(0, text_box_limit));
    if (text == shown_text(*selection.front()))
        return;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (object.kind == DavObjectKind::Graph)
            dav_set_graph_attribute(object.graph, "title", text);
        else if (object.kind == DavObjectKind::Crosstab)
            dav_set_attribute(object.crosstab.attributes, "title", text);
        else
            object.text = text;
        return true;
    });
}

void place_bar(DavSheet& sheet, bool style_bar, SysBarPlacement placement)
{
    SysPainterContext& environment = *sheet.environment;
    if (style_bar) {
        // The placement is stored before the layout below, since style_here and color_here read it
        // to decide which bars are shown and how much room the surface gets.
        sheet.bars.style_placement = placement;
        if (environment.frame)
            SYS_SET_STYLEBAR_BUTTON(environment, sheet.sheet, 0, static_cast<int>(placement));
    } else {
        sheet.bars.color_placement = placement;
        if (environment.frame)
            SYS_SET_COLORBAR_PLACEMENT(environment, sheet.sheet, static_cast<int>(placement));
    }
    dav_lay_out(sheet);
    // Another text box may now be the one in use, so the selection is shown again to fill it, or
    // to hide it.
    dav_follow_selection(sheet);
    InvalidateRect(sheet.sheet, nullptr, true);
}

void grid_ruler_dialog(DavSheet& sheet)
{
    const GfdGrid grid = gfd_grid(sheet.surface);
    const DavGridSettings now{grid.show, grid.snap, sheet.bars.rulers, grid.x, grid.y};
    const std::optional<DavGridSettings> chosen = dav_grid_dialog(sheet.sheet, now);
    if (!chosen)
        return;
    gfd_set_grid(sheet.surface, {chosen->show, chosen->snap, chosen->x, chosen->y});
    SysPainterContext* environment = sheet.environment;
    SYS_PROFILE_SET_STRING(environment, section, "GridX", std::to_string(chosen->x));
    SYS_PROFILE_SET_STRING(environment, section, "GridY", std::to_string(chosen->y));
    // The key names mislead: "GridOn" holds snapping, while "GridShow" holds whether the grid is
    // drawn. dav_create_bars reads them the same way, so both places must change together.
    SYS_PROFILE_SET_STRING(environment, section, "GridOn", chosen->snap ? "1" : "0");
    SYS_PROFILE_SET_STRING(environment, section, "GridShow", chosen->show ? "1" : "0");
    SYS_PROFILE_SET_STRING(environment, section, "ruler", chosen->rulers ? "1" : "0");
    // Rulers take their room from the surface, so only a change of theirs needs a new layout; the
    // grid was handed to the surface above.
    if (chosen->rulers != sheet.bars.rulers) {
        sheet.bars.rulers = chosen->rulers;
        dav_lay_out(sheet);
        InvalidateRect(sheet.sheet, nullptr, true);
    }
}

void focus_if_shown(DavSheet& sheet, HWND control)
{
    // A box that is hidden or does not exist cannot usefully take the keyboard, so the surface
    // gets it instead.
    SetFocus(control && IsWindowVisible(control) ? control : sheet.surface);
}

// The screen has 96 dots an inch; a ruler counts 50 inches of it in 1270 millimetres or 800 sixteenths.
int tick_position(int tick, bool metric, int zoom)
{
    const long long ticks = metric ? 1270 : 800;
    // Each position is computed from tick zero, so rounding does not add up along the ruler. At
    // zoom 100, tick 16 in inches is 16 * 96 * 50 / 800 = 96 pixels; tick 10 in metric is 10 * 96
    // * 50 / 1270 = 37.
    return static_cast<int>(static_cast<long long>(tick) * 96 * 50 * zoom / (ticks * 100));
}

bool metric_units(const DavSheet& sheet)
{
    const std::int16_t units = sheet.painter.model.units;
    constexpr std::int16_t thousandths_inch = 2, thousandths_cm = 3;
    // The model's own unit decides when it is one of these two. For other units the system's
    // measurement setting does, where 1 means inches and is also assumed when the setting is
    // missing.
    return units == thousandths_cm || (units != thousandths_inch && GetProfileInt("intl", "iMeasure", 1) != 1);
}

void draw_rulers(DavSheet& sheet, HDC dc, int top)
{
    const RECT client = GetClientRect(sheet.sheet);
    const int size = dav_ruler_size();
    // The side ruler ends above the colour bar, which dav_lay_out gives the same height as the
    // style bar.
    const int bottom = color_here(sheet) ? client.bottom - sheet.bars.style_bar_height : client.bottom;
    const RECT across{size, top, client.right, top + size};
    const RECT down{0, top, size, bottom};
    fill_solid(dc, across, GetSysColor(COLOR_BTNFACE));
    fill_solid(dc, down, GetSysColor(COLOR_BTNFACE));
    const bool metric = metric_units(sheet);
    const int per_label = metric ? 10 : 16;
    const int zoom = gfd_zoom(sheet.surface);
    // The surface's top left corner is converted to sheet coordinates, because the rulers are
    // drawn on the sheet. The scroll position is subtracted from it later, so that the ticks move
    // with the surface's contents.
    POINT origin{0, 0};
    ClientToScreen(sheet.surface, origin);
    ScreenToClient(sheet.sheet, origin);
    const POINT scroll = gfd_scroll_position(sheet.surface);
    // Made on the first drawing and kept until dav_destroy_bars. The height is 7 points: 96 * 7 /
    // 72 = 9 pixels, negative to mean character height.
    if (!sheet.bars.ruler_font)
        sheet.bars.ruler_font = make_font("Arial", -(96 * 7 / 72), FW_NORMAL, false, false);
    const HFONT old_font = SelectObject(dc, sheet.bars.ruler_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The loop has no count: it ends when a tick passes the right edge. That relies on positions
    // growing with the tick, so the zoom must be above zero.
    for (int tick = 0;; ++tick) {
        const int x = origin.x - scroll.x + tick_position(tick, metric, zoom);
        if (x >= client.right)
            break;
        // Ticks scrolled under the corner are skipped, not drawn, but counting goes on so that the
        // labels keep their numbers.
        if (x < across.left)
            continue;
        const int length = gf_ruler_tick_length(tick, metric, size);
        MoveTo(dc, x, across.bottom - 1);
        LineTo(dc, x, across.bottom - 1 - length);
        // A label stands at every tenth metric tick or every sixteenth of the inch ruler, so tick
        // 32 in inches reads "2". It is set to the left of its tick, and zero gets none.
        if (tick > 0 && tick % per_label == 0)
            DrawText(dc, std::to_string(tick / per_label), RECT{x - 40, across.top, x - 1, across.bottom},
                DT_RIGHT | DT_TOP | DT_SINGLELINE);
    }
    // The side ruler starts again at zero in each band, since positions in a band are counted from
    // its top.
    const std::vector<int> bands = gfd_bands(sheet.surface);
    const bool graph = sheet.painter.model.processing == DavProcessing::graph;
    for (std::size_t n = 0; n < bands.size(); ++n) {
        const int band_top =
            origin.y - scroll.y + gfd_units_to_pixels_y(sheet.surface, gfd_band_top(sheet.surface, bands[n]));
        // For a graph the first band's ruler runs over the full height of the surface's window
        // instead of the band's own height.
        const int band_height = graph && n == 0
            ? GetClientRect(sheet.surface).bottom
            : gfd_units_to_pixels_y(sheet.surface, gfd_band_height(sheet.surface, bands[n]));
        for (int tick = 0;; ++tick) {
            const int step = tick_position(tick, metric, zoom);
            const int y = band_top + step;
            // Stops at the end of its band, so its ticks do not run into the next one, or at the
            // end of the ruler, whichever comes first.
            if (step >= band_height || y >= down.bottom)
                break;
            if (y < across.bottom)
                continue;
            const int length = gf_ruler_tick_length(tick, metric, size);
            MoveTo(dc, down.right - 1, y);
            LineTo(dc, down.right - 1 - length, y);
        }
    }
    // The ruler font outlives this painting and is deleted later, so it must not stay selected in
    // the device context.
    SelectObject(dc, old_font);
}

void show_colors(DavSheet& sheet, std::int32_t text, std::int32_t background)
{
    // Both bars are told, so that bar_color gets the same answer from either.
    for (const HWND bar : color_bars(sheet)) {
        SendMessage(bar, sysm_color_set_text, 0, text);
        SendMessage(bar, sysm_color_set_background, 0, background);
    }
}

} // namespace

int dav_ruler_size()
{
    constexpr int dots_per_inch = 96;
    // With 96 dots an inch this is 24 * 12 / 16 = 18 pixels. The arithmetic is in integers, so the
    // order of the divisions matters.
    return dots_per_inch / 4 * 12 / 16;
}

bool dav_take_color(DavDesignObject& object, std::int32_t color, bool background)
{
    // What the two colours mean depends on the kind: for texts and lines the background is what
    // lies behind, while for a shape the first colour is the fill and the background colour is the
    // outline. False means the object did not take the colour, and dav_change_selection then
    // leaves it unmarked.
    const bool transparent = (color & dav_transparent_bit) != 0;
    if (is_text_like(object.kind)) {
        if (background)
            object.background = background_in(color);
        else if (!transparent)
            object.text_color = color;
        else
            return false;
        return true;
    }
    if (object.kind == DavObjectKind::Line) {
        if (background)
            object.background = background_in(color);
        else
            pen_in(object.pen, color);
        return true;
    }
    if (object.kind == DavObjectKind::Graph) {
        // A graph's colours are stored as decimal text with the transparent bit included, and
        // graph_color reads them back the same way.
        dav_set_graph_attribute(object.graph, background ? "backcolor" : "color", std::to_string(color));
        return true;
    }
    if (object.kind == DavObjectKind::Crosstab) {
        // As with other text, the letters cannot be made transparent; only the background can.
        if (object.crosstab.crosstab_only || (!background && transparent))
            return false;
        DavAttributeList& look = object.crosstab.attributes;
        // The modes are the text forms of transparent_mode and opaque_mode. They have to be set
        // along with the colour, since the two are separate attributes.
        if (background)
            dav_set_attribute(look, "background.mode", transparent ? "1" : "2");
        dav_set_attribute(look, background ? "background.color" : "color", std::to_string(color));
        return true;
    }
    if (!is_shape(object.kind))
        return false;
    // A line colour goes to the pen and to a hatch's strokes; under a solid fill it also becomes the opaque
    // background, which shows between the dashes of a dashed line.
    const bool solid = is_solid(object.fill);
    if (background) {
        // The bar's background colour is the shape's outline, so a transparent one removes the
        // pen. dav_follow_selection shows the pen in the same place.
        pen_in(object.pen, color);
        if (solid)
            object.background = {opaque_mode, color & ~dav_transparent_bit};
        else
            object.fill.color = color & ~dav_transparent_bit;
    } else if (solid) {
        // A transparent fill turns the brush hollow. is_solid counts hollow as solid, so the next
        // plain colour comes here again and fills the shape: hatch 6 becomes 7, then 6.
        object.fill = {transparent ? hollow_hatch : solid_hatch, color};
    } else {
        // A hatched shape keeps its pattern and strokes; the colour only goes behind them, without
        // the transparent bit because the mode is opaque.
        object.background = {opaque_mode, color & ~dav_transparent_bit};
    }
    return true;
}

void dav_apply_color(DavSheet& sheet, std::int32_t color, bool background)
{
    dav_change_selection(sheet, [&](DavDesignObject& object) { return dav_take_color(object, color, background); });
}

void dav_show_bar_color(DavSheet& sheet, std::int32_t color, bool background)
{
    // Only the bars change here; the objects get a colour through dav_apply_color.
    for (const HWND bar : color_bars(sheet))
        SendMessage(bar, background ? sysm_color_set_background : sysm_color_set_text, 0, color);
}

std::int32_t dav_bar_color(DavSheet& sheet, bool background)
{
    return bar_color(sheet, background ? sysm_color_get_background : sysm_color_get_text);
}

void dav_show_style_buttons(DavSheet& sheet)
{
    // In the order of the buttons. The alignment values are 0 for left, 1 for right and 2 for
    // centre, so at most one of the last three is down.
    const bool down[] = {
        sheet.bold, sheet.italic, sheet.underline, sheet.alignment == 0, sheet.alignment == 1, sheet.alignment == 2};
    for (std::size_t n = 0; n < std::size(down); ++n) {
        if (sheet.bars.buttons[n])
            SendMessage(sheet.bars.buttons[n], gfd_style_button_set_state, down[n] ? 1 : 0, 0);
        if (sheet.environment->frame)
            SYS_SET_STYLEBAR_BUTTON(*sheet.environment, sheet.sheet, frame_buttons[n], down[n] ? 1 : 0);
    }
}

namespace {

// A button's picture: its face, up or down, with its letter in its own font or, for an alignment, lines of text
// set that way.
HBITMAP button_picture(std::size_t button, HFONT font, int size, bool down)
{
    const HDC screen = GetDC({});
    const HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made for the screen's context, not the memory one: a new memory context holds
    // a single monochrome pixel, and a bitmap compatible with it would have no colours.
    const HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC({}, screen);
    const HBITMAP before = SelectObject(dc, picture);
    RECT face = draw_button_face(dc, {0, 0, size, size}, down);
    // A pressed button gets a lighter face, and its contents move one pixel right and down.
    if (down)
        fill_solid(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT)), face = face.moved(1, 1);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    // The first three buttons show their letter. For the other three the letter is only the window
    // text, and lines are drawn instead.
    if (button < 3) {
        const HFONT old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        DrawText(dc, button_texts[button], face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    } else {
        // Left, right, centre: four lines of two lengths.
        const int inset = std::max(2, face.width() / 5), step = std::max(2, face.height() / 6);
        const int full = face.width() - 2 * inset, part = full * 2 / 3;
        for (int line = 0; line < 4; ++line) {
            const int length = line % 2 ? part : full;
            const int left = button == 3 ? face.left + inset
                : button == 4            ? face.right - inset - length
                                         : face.left + (face.width() - length) / 2;
            const int y = face.top + (face.height() - 3 * step) / 2 + line * step;
            fill_solid(dc, {left, y, left + length, y + 1}, ink);
        }
    }
    // The picture has to leave the context before that is deleted and before a button draws with
    // it, as a bitmap can be selected in only one context at a time. The caller owns the picture.
    SelectObject(dc, before);
    DeleteDC(dc);
    return picture;
}

} // namespace

void dav_create_bars(DavSheet& sheet)
{
    DavBars& bars = sheet.bars;
    SysPainterContext* environment = sheet.environment;
    // Both window classes must be registered before the controls of these classes are created
    // below.
    sys_register_color_bar();
    gfd_register_style_button_class();
    bars.painter_font = make_font("MS Sans Serif", 13, FW_BOLD, false, false);
    {
        // The painter font is selected just to measure it, since the bar's height and the column
        // unit of the layout come from its metrics. The inner block releases the context before
        // the controls are made.
        const ClientDC dc(sheet.sheet);
        const HFONT old = SelectObject(dc, bars.painter_font);
        const TEXTMETRIC metrics = GetTextMetrics(dc);
        SelectObject(dc, old);
        // Kept at one or more, because the widths and gaps in dav_lay_out are multiples of it.
        bars.char_width = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
        const int height = metrics.tmHeight;
        // A font height of 13 gives 13 + 6 + 1 = 20 pixels. The colour bar, the face list's items
        // and the button pictures are sized from this too.
        bars.style_bar_height = height + height / 2 + 1;
        bars.bold_font = make_font("Tms Rmn", height, 900, false, false);
        bars.italic_font = make_font("Tms Rmn", height, FW_NORMAL, true, false);
        bars.underline_font = make_font("Tms Rmn", height, FW_NORMAL, false, true);
    }
    bars.color_bar = child(sheet, sys_colorbar_class, "", WS_VISIBLE, dav_bar_color_bar);
    // Created hidden, unlike the other controls: dav_follow_selection shows it while a single
    // object with a text is selected.
    bars.text_box = child(sheet, "edit", "", WS_BORDER | ES_AUTOHSCROLL, dav_bar_text_box);
    SendMessage(bars.text_box, EM_LIMITTEXT, text_box_limit, 0);
    // An owner-drawn box asks its parent for the item height while it is being created, and
    // dav_measure_bar_item answers from style_bar_height, so that must be set by now.
    bars.face_box = child(sheet, "combobox", "",
        WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, dav_bar_face_box);
    bars.size_box = child(sheet, "combobox", "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, dav_bar_size_box);
    SendMessage(bars.size_box, CB_LIMITTEXT, 4, 0);
    for (const HWND control : {bars.text_box, bars.face_box, bars.size_box})
        SendMessage(control, WM_SETFONT, static_cast<WPARAM>(bars.painter_font.value), 0);
    // One font for each button, in button order. The alignment buttons get the bold one, though
    // their pictures hold no letters.
    const HFONT button_fonts[] = {
        bars.bold_font, bars.italic_font, bars.underline_font, bars.bold_font, bars.bold_font, bars.bold_font};
    const int picture_size = bars.style_bar_height - 4; // inside the button's border
    for (std::size_t n = 0; n < bars.buttons.size(); ++n) {
        bars.buttons[n] = child(
            sheet, gfd_style_button_class, button_texts[n], WS_VISIBLE | WS_BORDER, dav_bar_bold + static_cast<int>(n));
        SendMessage(bars.buttons[n], WM_SETFONT, static_cast<WPARAM>(button_fonts[n].value), 0);
        // Button n has its raised picture at 2n and its pressed one at 2n + 1. The sheet keeps
        // both until dav_destroy_bars, and the button only gets the handles.
        HBITMAP& up = bars.button_pictures[2 * n];
        HBITMAP& down = bars.button_pictures[2 * n + 1];
        up = button_picture(n, button_fonts[n], picture_size, false);
        down = button_picture(n, button_fonts[n], picture_size, true);
        SendMessage(bars.buttons[n], gfd_style_button_set_bitmaps, up.value, static_cast<LPARAM>(down.value));
    }
    if (environment->frame) {
        const auto placement = [](int told) {
            // The frame reports -1 for hidden and 1 for its own bar; other values mean the
            // painter's. Without a frame the placements stay as the sheet was set up.
            return told == -1 ? SysBarPlacement::Hidden : told == 1 ? SysBarPlacement::Frame : SysBarPlacement::Painter;
        };
        bars.style_placement = placement(SYS_GET_STYLEBAR_PLACEMENT(*environment, sheet.sheet));
        bars.color_placement = placement(SYS_GET_COLORBAR_PLACEMENT(*environment, sheet.sheet));
    }
    const auto setting = [&](std::string_view key, int fallback) {
        return SYS_PROFILE_GET_INT(environment, section, key, fallback);
    };
    // Grid steps are 8 when nothing is stored, and a stored step below 2 is raised to 2.
    gfd_set_grid(sheet.surface,
        {setting("GridShow", 0) != 0, setting("GridOn", 0) != 0, std::max(2, setting("GridX", 8)),
            std::max(2, setting("GridY", 8))});
    bars.rulers = setting("ruler", 0) != 0;
    show_face_and_size(sheet);
    dav_show_style_buttons(sheet);
    // The layout comes last: it needs the placements, the ruler setting and the filled lists,
    // whose lengths decide how far the boxes drop.
    dav_lay_out(sheet);
}

void dav_close_bar_lists(DavSheet& sheet)
{
    // The frame's boxes are included, as they may be open on this sheet's behalf. A handle may be
    // empty or its window already gone, so both are tested.
    for (const HWND box : {sheet.bars.face_box, sheet.bars.size_box, frame_control(sheet, sys_style_face),
             frame_control(sheet, sys_style_size)})
        if (box && IsWindow(box))
            SendMessage(box, CB_SHOWDROPDOWN, 0, 0);
}

void dav_refresh_faces(DavSheet& sheet)
{
    if (sheet.bars.face_box) {
        // fill_faces skips a box with entries, so the list has to be emptied for the fonts to be
        // read anew.
        SendMessage(sheet.bars.face_box, CB_RESETCONTENT, 0, 0);
        fill_faces(sheet.bars.face_box);
    }
    // The style goes back to plain 8-point Arial, and the bars are then made to show it. No object
    // is changed.
    sheet.bars.face = "Arial";
    sheet.bars.size = -8;
    sheet.bold = sheet.italic = sheet.underline = false;
    show_face_and_size(sheet);
    dav_show_style_buttons(sheet);
}

bool dav_measure_bar_item(DavSheet& sheet, MEASUREITEMSTRUCT& item)
{
    if (item.CtlType != ODT_COMBOBOX || item.CtlID != dav_bar_face_box)
        return false;
    // The item fits inside the bar, 20 - 4 = 16 for a bar of 20, but is not less than 12 pixels
    // high.
    item.itemHeight = std::max(sheet.bars.style_bar_height - 4, 12);
    return true;
}

bool dav_draw_bar_item(DavSheet& sheet, const DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_COMBOBOX || item.CtlID != dav_bar_face_box
        || !(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return item.CtlType == ODT_COMBOBOX && item.CtlID == dav_bar_face_box;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    fill_solid(item.hDC, item.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // A box without a selection asks for item -1: the background is painted and there is no name
    // to look up.
    if (item.itemID < 0)
        return true;
    const std::string face = combo_text(item.hwndItem, item.itemID);
    // A face of symbols would not show its own name, which then stands in the painter font.
    const HFONT font =
        item.itemData == SYMBOL_CHARSET ? HFONT{} : make_font(face, item.rcItem.height() - 3, FW_NORMAL, false, false);
    // An empty font, for a symbol face or when none could be made, falls back to the painter font.
    // That one is shared, so only a font made for this item is deleted below, and only after it
    // has been deselected.
    const HFONT old = SelectObject(item.hDC, font ? font : sheet.bars.painter_font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const RECT text{item.rcItem.left + 2, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    DrawText(item.hDC, face, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, old);
    if (font)
        DeleteObject(font);
    return true;
}

void dav_destroy_bars(DavSheet& sheet)
{
    DavBars& bars = sheet.bars;
    for (const HFONT font : {bars.painter_font, bars.bold_font, bars.italic_font, bars.underline_font, bars.ruler_font})
        if (font)
            DeleteObject(font);
    // Cleared handles make a second call harmless, and a ruler drawn afterwards would make its
    // font again.
    bars.painter_font = bars.bold_font = bars.italic_font = bars.underline_font = bars.ruler_font = {};
    // The buttons let go of their pictures first, so that none can draw with a bitmap that is
    // deleted just after.
    for (const HWND button : bars.buttons)
        if (button && IsWindow(button))
            SendMessage(button, gfd_style_button_set_bitmaps, 0, 0);
    for (HBITMAP& picture : bars.button_pictures)
        if (picture)
            DeleteObject(std::exchange(picture, HBITMAP{}));
}

void dav_lay_out(DavSheet& sheet)
{
    DavBars& bars = sheet.bars;
    // The sheet may be sized before dav_create_bars has made the controls; there is nothing to
    // place then.
    if (!bars.color_bar)
        return;
    const RECT client = GetClientRect(sheet.sheet);
    const int width = client.right, height = client.bottom;
    const int ruler = bars.rulers ? dav_ruler_size() : 0;
    const int bar_height = bars.style_bar_height;
    const int c = bars.char_width;
    int surface_bottom = height;
    if (color_here(sheet)) {
        // One pixel goes past the left, right and bottom edges of the sheet, so the bar's outer
        // edges fall outside the visible area.
        MoveWindow(bars.color_bar, -1, height - bar_height, width + 2, bar_height + 1, true);
        ShowWindow(bars.color_bar, SW_SHOWNA);
        surface_bottom = height - bar_height;
    } else {
        ShowWindow(bars.color_bar, SW_HIDE);
    }
    const bool toolbar = style_here(sheet);
    for (const HWND control : {bars.face_box, bars.size_box})
        ShowWindow(control, toolbar ? SW_SHOWNA : SW_HIDE);
    for (const HWND button : bars.buttons)
        ShowWindow(button, toolbar ? SW_SHOWNA : SW_HIDE);
    // The text box is only hidden here. Whether it is shown depends on the selection, which
    // dav_follow_selection decides.
    if (!toolbar)
        ShowWindow(bars.text_box, SW_HIDE);
    if (toolbar) {
        // Everything is placed in character widths. With c = 6 the text box starts at 6, the face
        // box at 192, the size box at 378 and the buttons at 444.
        const int text_width = 30 * c, face_width = 30 * c, size_width = 9 * c;
        MoveWindow(bars.text_box, c, 1, text_width, bar_height, true);
        // A combo box's height includes its dropped list. The list gets two lines more than it has
        // entries, up to 12: the 16 sizes are capped at 12, which makes the box 13 bar heights
        // tall.
        const auto drop_lines = [](HWND box) {
            return std::min<int>(static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0)) + 2, 12);
        };
        MoveWindow(
            bars.face_box, 2 * c + text_width, 1, face_width, bar_height * (1 + drop_lines(bars.face_box)), true);
        MoveWindow(bars.size_box, 3 * c + text_width + face_width, 1, size_width,
            bar_height * (1 + drop_lines(bars.size_box)), true);
        const int button_size = bar_height - 2;
        const int y = std::max(1, (bar_height - button_size + 2) / 2);
        int x = 5 * c + text_width + face_width + size_width;
        for (std::size_t n = 0; n < bars.buttons.size(); ++n) {
            // A gap sets the three alignment buttons apart from the style buttons.
            if (n == 3)
                x += 2 * c;
            MoveWindow(bars.buttons[n], x, y, button_size, button_size, true);
            // One less than the width, so that neighbouring buttons share a border instead of
            // showing a double one.
            x += button_size - 1;
        }
    }
    // With a bar of 20 and a ruler of 18 the surface starts at 40, just below both. Without the
    // style bar it moves up one pixel, and to -1 when there is no ruler either, which hides its
    // top edge. dav_paint_sheet uses the same extra 2 pixels.
    const int surface_y = toolbar ? ruler + bar_height + 2 : ruler - 1;
    const int surface_x = ruler - 1;
    // The right edge comes to width + 1 whatever the ruler is, since its size cancels out. The
    // height is held at zero when the sheet is too low for the bars.
    MoveWindow(sheet.surface, surface_x, surface_y, width - ruler + 2, std::max(0, surface_bottom - surface_y), true);
    // The status window sits in the surface's corner, so it is placed after the surface has its
    // new size.
    dav_place_status_window(sheet);
}

void dav_place_status_window(DavSheet& sheet)
{
    if (!sheet.status)
        return;
    // Only the size is taken from this rectangle, which is in screen coordinates. The position
    // comes from the surface, and is held at zero when the surface is smaller than the window.
    const RECT place = GetWindowRect(sheet.status);
    const RECT inside = GetClientRect(sheet.surface); // within the scroll bars
    const int width = place.right - place.left, height = place.bottom - place.top;
    MoveWindow(
        sheet.status, std::max(inside.right - width, 0), std::max(inside.bottom - height, 0), width, height, true);
}

void dav_paint_sheet(DavSheet& sheet)
{
    const PaintDC dc(sheet.sheet);
    const RECT client = GetClientRect(sheet.sheet);
    // Must equal the room dav_lay_out leaves for the style bar, because the rulers begin where
    // this band ends.
    const int band = style_here(sheet) ? sheet.bars.style_bar_height + 2 : 0;
    if (band)
        fill_solid(dc, RECT{0, 0, client.right, band}, GetSysColor(COLOR_BTNFACE));
    if (sheet.bars.rulers)
        draw_rulers(sheet, dc, band);
}

void dav_follow_selection(DavSheet& sheet)
{
    const std::vector<DavDesignObject*> selection = selected_objects(sheet);
    const DavDesignObject* first = selection.empty() ? nullptr : selection.front();
    // Filling the boxes below raises the same change notices as typing does. dav_bar_notice drops
    // them while this is set; otherwise showing a selection would write back to it. The flag has
    // to be cleared on every way out.
    sheet.bars.following = true;
    const HWND box = text_box(sheet);
    const bool shows_text = first && selection.size() == 1 && shows_in_text_box(*first);
    if (box) {
        // The frame's box is shared with the other painters: it takes this painter's limit while this painter shows
        // a text in it, and none while it hides it.
        SendMessage(box, EM_LIMITTEXT, shows_text ? text_box_limit : 0, 0);
        SetWindowText(box, shows_text ? dav_text_to_box(shown_text(*first)).substr(0, text_box_limit) : std::string());
        if (shows_text)
            SendMessage(box, EM_SETSEL, 0, MAKELONG(0, -1));
        ShowWindow(box, shows_text ? SW_SHOWNA : SW_HIDE);
    }
    if (first && (is_text_like(first->kind) || is_placed_crosstab(*first))) {
        const DavFont font = is_placed_crosstab(*first) ? dav_attribute_font(first->crosstab.attributes) : first->font;
        if (!font.face.empty())
            sheet.bars.face = font.face;
        // Only a negative height is a size in points; another value would break the rule that the
        // bar's size is negative, so the earlier size stays.
        if (font.height < 0)
            sheet.bars.size = font.height;
        sheet.bold = font.weight > 400;
        sheet.italic = font.italic;
        sheet.underline = font.underline;
        // A crosstab has no alignment of its own here, so the buttons keep the last one.
        if (is_text_like(first->kind))
            sheet.alignment = first->alignment;
        show_face_and_size(sheet);
        dav_show_style_buttons(sheet);
    }
    if (first) {
        // Each kind shows its colours where dav_take_color takes them from, so that choosing the
        // colour already shown changes nothing visible. A shape thus has its fill in the text
        // place and its outline in the background place; kinds not named leave the bars as they
        // were.
        if (is_text_like(first->kind))
            show_colors(sheet, first->text_color, first->background.color);
        else if (is_shape(first->kind))
            show_colors(sheet, is_solid(first->fill) ? first->fill.color : first->background.color, first->pen.color);
        else if (first->kind == DavObjectKind::Line)
            show_colors(sheet, first->pen.color, first->background.color);
        else if (first->kind == DavObjectKind::Graph)
            show_colors(sheet, graph_color(*first, "color", 0), graph_color(*first, "backcolor", 0xFFFFFF));
        else if (is_placed_crosstab(*first))
            show_colors(sheet, attribute_number(first->crosstab.attributes, "color", 0),
                attribute_number(first->crosstab.attributes, "background.color", dav_transparent_bit));
    }
    sheet.bars.following = false;
    // The text box has just been hidden, so keys typed into it would be lost; the focus returns to
    // the surface.
    if (!shows_text && GetFocus() == box)
        SetFocus(sheet.surface);
    // What the menu greys follows the selection too, and the frame's tools are drawn as it is.
    if (sheet.environment->frame)
        SYS_REFRESH_TOOLBAR_STATES(*sheet.environment);
}

void dav_show_on_bars_again(DavSheet& sheet)
{
    // With nothing chosen, or a graph, following the selection leaves face, size and buttons alone: they must be
    // this sheet's own already, since a text placed next takes them.
    show_face_and_size(sheet);
    dav_show_style_buttons(sheet);
    dav_follow_selection(sheet);
}

void dav_follow_changed_selection(DavSheet& sheet)
{
    std::vector<int> selection = gfd_selection(sheet.surface);
    // The bars are left alone while the selection is the same. Code that wants them shown again
    // for a standing selection clears the remembered list, as dav_choose_font does.
    if (selection == sheet.bars.followed)
        return;
    sheet.bars.followed = std::move(selection);
    dav_follow_selection(sheet);
}

bool dav_bar_notice(DavSheet& sheet, int id, HWND sender, int code, LPARAM lParam)
{
    if (id == sys_colorbar_chosen || id == sys_colorbar_id) {
        if (!sheet.loaded)
            return true;
        const auto reported = static_cast<std::uint32_t>(lParam);
        // The top bit only tells which of the two colours was chosen and is removed, while the
        // transparent bit stays: 0x800000FF applies 0x000000FF as the background colour.
        dav_apply_color(sheet, static_cast<std::int32_t>(reported & ~background_bit), (reported & background_bit) != 0);
        return true;
    }
    // Without a sending window this is a menu or key command and not a control's notice, so it is
    // left to others.
    if (!sender)
        return false;
    if (id >= dav_bar_bold && id <= dav_bar_center && sender == sheet.bars.buttons[id - dav_bar_bold]) {
        if (code == BN_CLICKED)
            dav_on_command(sheet, button_commands[id - dav_bar_bold]);
        // The buttons are drawn again after any of their notices, so that they show the sheet's
        // style and not merely that they were pressed.
        dav_show_style_buttons(sheet);
        return true;
    }
    // The painter's boxes are known by their handles and the frame's by their ids, as the frame's
    // boxes also report to this sheet.
    const bool own = sender == sheet.bars.text_box || sender == sheet.bars.face_box || sender == sheet.bars.size_box;
    if (!own && id != sys_style_text && id != sys_style_face && id != sys_style_size)
        return false;
    // These notices are the bars' own even when nothing is to be done, so they count as handled
    // while the bars are being filled or no Gridform is loaded.
    if (sheet.bars.following || !sheet.loaded)
        return true;
    if ((id == dav_bar_text_box || id == sys_style_text) && code == EN_CHANGE)
        on_text(sheet, sender);
    else if ((id == dav_bar_face_box || id == sys_style_face) && code == CBN_SELCHANGE)
        on_face(sheet, sender);
    else if ((id == dav_bar_size_box || id == sys_style_size) && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE))
        on_size(sheet, sender, code == CBN_SELCHANGE);
    return true;
}

bool dav_bar_command(DavSheet& sheet, int command)
{
    switch (command) {
    case dav_cmd_style_bar_painter:
        place_bar(sheet, true, SysBarPlacement::Painter);
        return true;
    case dav_cmd_style_bar_frame:
        place_bar(sheet, true, SysBarPlacement::Frame);
        return true;
    case dav_cmd_style_bar_hidden:
        place_bar(sheet, true, SysBarPlacement::Hidden);
        return true;
    case dav_cmd_color_bar_painter:
        place_bar(sheet, false, SysBarPlacement::Painter);
        return true;
    case dav_cmd_color_bar_frame:
        place_bar(sheet, false, SysBarPlacement::Frame);
        return true;
    case dav_cmd_color_bar_hidden:
        place_bar(sheet, false, SysBarPlacement::Hidden);
        return true;
    case dav_cmd_grid_ruler:
        // Without a loaded Gridform the command does nothing, but it still counts as handled.
        if (sheet.loaded)
            grid_ruler_dialog(sheet);
        return true;
    case dav_cmd_focus_text_box:
        focus_if_shown(sheet, text_box(sheet));
        return true;
    case dav_cmd_focus_surface:
        SetFocus(sheet.surface);
        return true;
    case dav_cmd_select_all:
        // Ctrl+A in the text box, or in the edit field of the size box, selects what is typed there, as in any edit
        // field; the surface's objects otherwise.
        if (const HWND focus = GetFocus(); focus && (focus == text_box(sheet) || IsChild(size_box(sheet), focus))) {
            SendMessage(focus, EM_SETSEL, 0, MAKELONG(0, -1));
            return true;
        }
        return false;
    case dav_cmd_focus_face_box:
        focus_if_shown(sheet, face_box(sheet));
        return true;
    case dav_cmd_focus_size_box:
        focus_if_shown(sheet, size_box(sheet));
        return true;
    default:
        return false;
    }
}

void dav_type_into_text_box(DavSheet& sheet, char typed)
{
    const HWND box = text_box(sheet);
    // The box is visible only while a single object with a text is selected, so its visibility is
    // the test that there is something to type into.
    if (!box || !IsWindowVisible(box) || !is_text_character(typed))
        return;
    SetWindowText(box, std::string(1, typed));
    // The object now shows the character, drawn anew; the bars already show it, and must not select it again.
    sheet.bars.followed = gfd_selection(sheet.surface);
    // At once, so that a key typed next does not find the surface still holding the focus.
    SetFocus(box);
    // The caret goes behind the first character; with the text selected, the next key would
    // replace it.
    SendMessage(box, EM_SETSEL, 0, MAKELONG(1, 1));
}

void dav_bar_moved(DavSheet& sheet, bool style_bar, SysBarPlacement placement)
{
    place_bar(sheet, style_bar, placement);
}

void dav_check_bar_items(DavSheet& sheet, HMENU menu)
{
    const auto check = [&](int command, bool on) {
        // Items are named by command id rather than by position, so the menu's order can change
        // freely.
        CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    const SysBarPlacement style = sheet.bars.style_placement, color = sheet.bars.color_placement;
    check(dav_cmd_style_bar_painter, style == SysBarPlacement::Painter);
    check(dav_cmd_style_bar_frame, style == SysBarPlacement::Frame);
    check(dav_cmd_style_bar_hidden, style == SysBarPlacement::Hidden);
    check(dav_cmd_color_bar_painter, color == SysBarPlacement::Painter);
    check(dav_cmd_color_bar_frame, color == SysBarPlacement::Frame);
    check(dav_cmd_color_bar_hidden, color == SysBarPlacement::Hidden);
}

SIZE dav_measure_text(const DavFont& font, std::string_view text)
{
    constexpr int screen_dpi = 96, points_per_inch = 72;
    // A negative height is in points and is converted to pixels: -10 gives -(960 / 72) = -13.
    // Other heights are passed on as they are.
    const int height = font.height < 0 ? -(-font.height * screen_dpi / points_per_inch) : font.height;
    const ClientDC screen({});
    // Frees the font when the method ends, which is why the old font must be selected back before
    // then.
    const Owned made{make_font(font.face, height, font.weight, font.italic, font.underline)};
    const HFONT old = SelectObject(screen, made.get());
    const SIZE size = GetTextExtent(screen, text);
    SelectObject(screen, old);
    return size;
}

void dav_take_bar_style(DavSheet& sheet, DavDesignObject& object)
{
    object.font.face = sheet.bars.face;
    object.font.height = sheet.bars.size;
    object.font.weight = sheet.bold ? 700 : 400;
    object.font.italic = sheet.italic;
    object.font.underline = sheet.underline;
    // Read from the bar in use, so a new object gets what the user sees there, with the
    // transparent bit included.
    const std::int32_t text = bar_color(sheet, sysm_color_get_text);
    const std::int32_t background = bar_color(sheet, sysm_color_get_background);
    if (is_text_like(object.kind)) {
        object.text_color = text;
        object.background = background_in(background);
        object.alignment = sheet.alignment;
    } else if (object.kind == DavObjectKind::Line) {
        // A line takes just its pen from the first colour; its background stays as it was.
        pen_in(object.pen, text);
    } else if (is_shape(object.kind)) {
        // The same exchange as in dav_take_color: the outline comes from the background colour and
        // the fill from the text colour, with a hollow brush when that is transparent.
        pen_in(object.pen, background);
        object.fill = {(text & dav_transparent_bit) ? hollow_hatch : solid_hatch, text};
        object.background = background_in(background);
    }
}

// Control characters and the tilde itself are written with a tilde; a tilde before any other character stays.
std::string dav_text_to_box(std::string_view text)
{
    // Doubling the tilde lets dav_text_from_box tell a written tilde from an escape: a tab between
    // a and b becomes "a~tb", while the plain characters "~t" become "~~t".
    std::string shown;
    for (const char c : text) {
        switch (c) {
        case '\n':
            shown += "~n";
            break;
        case '\t':
            shown += "~t";
            break;
        case '\v':
            shown += "~v";
            break;
        case '\r':
            shown += "~r";
            break;
        case '\f':
            shown += "~f";
            break;
        case '~':
            shown += "~~";
            break;
        default:
            shown += c;
        }
    }
    return shown;
}

std::string dav_text_from_box(std::string_view shown)
{
    constexpr std::pair<char, char> escapes[] = {{'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
    std::string text;
    for (std::size_t n = 0; n < shown.size(); ++n) {
        // A tilde at the very end has nothing to escape and stays, which is also the state while
        // the user is still typing an escape.
        if (shown[n] != '~' || n + 1 == shown.size()) {
            text += shown[n];
            continue;
        }
        const char next = shown[n + 1];
        // Tested before the letters, and both tildes are consumed: "~~n" gives a tilde and an n,
        // not a line break.
        if (next == '~') {
            text += '~';
            ++n;
            continue;
        }
        // Capital letters work as well, so "~N" is a line break too. The cast is needed because
        // tolower is undefined for negative characters.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(next)));
        const auto escape = std::ranges::find(escapes, lower, &std::pair<char, char>::first);
        // An unknown escape such as "~x" keeps its tilde; the index does not skip ahead, so the x
        // is copied on the next turn.
        if (escape == std::end(escapes)) {
            text += '~';
            continue;
        }
        text += escape->second;
        ++n;
    }
    return text;
}

} // namespace kv
