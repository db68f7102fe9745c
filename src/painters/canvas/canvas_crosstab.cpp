// A crosstab object at design time. Its columns come from the data when it runs, so the surface shows how it is
// laid out instead: the rows' column and one column for each value, each with its heading over its cell, a row of
// summaries when any column has them, and the title above. Painting and hit tests share one layout, computed
// from the compiled crosstab each time, which costs a pass over its few columns.
#include "painters/canvas/canvas_state.h"

#include "gf/definition/definition.h"
#include "gf/expr/evaluate.h"
#include "gf/window/drawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

constexpr COLORREF line_color = RGB(128, 128, 128);
constexpr COLORREF title_color = RGB(224, 224, 224);
constexpr int narrowest_pixels = 24;

using Area = GfdCrosstabPart::Area;

// One column as drawn, with its boxes in client pixels. The summary box keeps its empty default
// when no column of the crosstab has summaries, and painting and hit tests read that emptiness as
// "no summary row". The entry pointer leads into the compiled crosstab, so a column must not
// outlive the definition it was laid out from.
struct MockColumn {
    RECT header{}, cell{}, summary{};
    std::string header_text, cell_text, summary_text;
    const GfCrossColumn* entry = nullptr; // its look, when the crosstab has one for it
};

// When the object has no compiled crosstab, only the whole rectangle is filled in. The painter
// then draws a blank framed box, and a hit test finds no part.
struct MockLayout {
    RECT whole{};
    RECT title{};
    std::string title_text;
    std::vector<MockColumn> columns;
};

// Drops a default that stands before a tab: "0<tab>amount" gives "amount", and text without a tab
// comes back whole. An attribute that is not set gives an empty string.
std::string source_text(const GfAttrRef& attribute)
{
    if (!attribute)
        return {};
    const std::size_t tab = attribute->text.find('\t'); // after a default
    return tab == std::string::npos ? attribute->text : attribute->text.substr(tab + 1);
}

// "Sales" and "Net" give "Sales / Net". The separator appears when both texts have something in
// them, so a lone second heading stands by itself.
std::string joined(const GfText& first, const GfText& second)
{
    std::string text = first.value_or("");
    if (second && !second->empty())
        text += (text.empty() ? "" : " / ") + *second;
    return text;
}

// The crosstab's own font, as the engine makes it; none without a definition to make it from.
HFONT crosstab_font(GfdSurface& surface, const GfdObject& object, HDC dc)
{
    // The caller owns the font that comes back. An empty result tells it to select the stock font
    // instead.
    if (!object.painted || !surface.definition)
        return {};
    return CreateFontIndirect(gf_build_logfont(*surface.definition, object.painted->font, dc));
}

// The height of a row is measured on a screen DC, not on the DC being painted, because a hit test
// has none and must still get the same rows as the painter. The 4 pixels are added to the text
// height: text 13 pixels high makes a row of 17.
int line_pixels(GfdSurface& surface, const GfdObject& object)
{
    const ClientDC screen({});
    const SavedDC saved(screen);
    const Owned font{crosstab_font(surface, object, screen)};
    if (font)
        SelectObject(screen, font.get());
    else
        SelectObject(screen, GetStockObject(ANSI_VAR_FONT));
    return gf_text_extent(screen, "Xg").cy + 4;
}

// Places the title, then the columns from left to right, from the object's top left corner. Column
// boxes may run past the object's right and bottom edges, so whoever uses them has to cut them to
// the whole rectangle.
MockLayout lay_out(GfdSurface& surface, const GfdObject& object)
{
    MockLayout layout;
    layout.whole = gfd_object_pixels(surface, object);
    const GfCrosstab* crosstab = object.painted ? object.painted->crosstab.get() : nullptr;
    if (!crosstab)
        return layout;
    const RECT& r = layout.whole;
    const int line = line_pixels(surface, object);
    int top = r.top;
    layout.title_text = source_text(crosstab->title);
    if (!layout.title_text.empty()) {
        // The title is cut to an object lower than one row. The headings then start at the
        // object's bottom edge, outside what is shown.
        layout.title = {r.left, top, r.right, std::min<int>(top + line, r.bottom)};
        top = layout.title.bottom;
    }

    // Gives the reference below something to bind to when the crosstab has no values, which also
    // saves copying the list when it has.
    const std::vector<GfAttrRef> none;
    const std::vector<GfAttrRef>& values = crosstab->values ? crosstab->values->items : none;
    const std::vector<GfCrossColumn>& entries = crosstab->entries;
    // There are at least two columns, the rows' and one for a value, even in an empty crosstab.
    // Three values and two entries give max(2, 1 + 3) = 4 columns.
    const std::size_t count = std::max(entries.size(), 1 + std::max<std::size_t>(values.size(), 1));
    // One second heading anywhere makes the heading row two lines high for the whole crosstab, so
    // that the cells below stay level.
    const bool two_headings =
        std::ranges::any_of(entries, [](const GfCrossColumn& e) { return e.header2 && !e.header2->empty(); });
    const bool summaries = std::ranges::any_of(entries, [](const GfCrossColumn& e) { return e.summaries.has_value(); });

    // Columns of a given width keep it; the others share what is left.
    const auto given = [&](std::size_t n) {
        // A result of 0 marks a column without a width of its own, including one past the end of
        // the entries.
        return n < entries.size() && entries[n].width > 0 ? gfd_units_to_pixels_x(surface.window, entries[n].width) : 0;
    };
    int fixed = 0;
    std::size_t open = 0;
    for (std::size_t n = 0; n < count; ++n)
        given(n) ? fixed += given(n) : ++open;
    // An object 200 pixels wide with 80 taken leaves three open columns 40 each. With 180 taken
    // they would get 6, so they get the minimum of 24 and run past the right edge. The test for
    // open columns also keeps the division from dividing by zero.
    const int share = open ? std::max<int>((r.width() - fixed) / static_cast<int>(open), narrowest_pixels) : 0;

    const int header_bottom = top + line * (two_headings ? 2 : 1);
    const int cell_bottom = header_bottom + line;
    int left = r.left;
    for (std::size_t n = 0; n < count; ++n) {
        const int width = given(n) ? given(n) : share;
        MockColumn column;
        column.header = {left, top, left + width, header_bottom};
        column.cell = {left, header_bottom, left + width, cell_bottom};
        if (summaries)
            column.summary = {left, cell_bottom, left + width, cell_bottom + line};
        const GfCrossColumn* entry = n < entries.size() ? &entries[n] : nullptr;
        column.entry = entry;
        // A heading of the column's own wins over the crosstab's column source. The rows' column
        // has no such fallback and stays blank without its own.
        if (entry && (entry->header1 || entry->header2))
            column.header_text = joined(entry->header1, entry->header2);
        else if (n > 0)
            column.header_text = source_text(crosstab->columns);
        // Value columns start at n = 1, hence n - 1. When there are more columns than values the
        // values repeat: with two values, column 3 shows the first one again.
        if (n == 0)
            column.cell_text = source_text(crosstab->rows);
        else if (!values.empty() && values[(n - 1) % values.size()])
            column.cell_text = values[(n - 1) % values.size()]->text;
        if (entry && entry->summaries)
            column.summary_text = *entry->summaries;
        layout.columns.push_back(std::move(column));
        left += width;
    }
    return layout;
}

// Gives null for a part that this layout does not have. A highlight is kept on the object between
// layouts, so it can name a column or a summary row that a newer definition no longer has. The
// pointer leads into the layout, which must outlive it.
const RECT* part_rect(const MockLayout& layout, GfdCrosstabPart part)
{
    if (part.area == Area::title)
        return layout.title_text.empty() ? nullptr : &layout.title;
    if (part.column < 0 || part.column >= static_cast<int>(layout.columns.size()))
        return nullptr;
    const MockColumn& column = layout.columns[static_cast<std::size_t>(part.column)];
    switch (part.area) {
    case Area::header:
        return &column.header;
    case Area::cell:
        return &column.cell;
    case Area::summary:
        return column.summary.bottom > column.summary.top ? &column.summary : nullptr;
    default:
        return nullptr;
    }
}

// The right and bottom edges are outside, so a point on the border of two neighbouring boxes is in
// one of them, and an empty box holds no point at all.
bool inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A part in the look that its crosstab column gives it: what the column does not set stays the crosstab's.
void draw_cell(
    GfdSurface& surface, HDC dc, const RECT& clip, const RECT& box, const std::string& text, const GfCrossCell* look)
{
    // Cutting the right and bottom is enough, since the layout starts at the object's left and
    // top.
    RECT shown{box.left, box.top, std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
    if (shown.right <= shown.left || shown.bottom <= shown.top)
        return;
    const SavedDC saved(dc);
    Owned<HFONT> font;
    if (look && surface.definition) {
        GfInstance& instance = *surface.definition;
        // The column's background is filled when its colour is set, its mode is 2 and the colour
        // lacks the transparent bit. Otherwise the crosstab's paper shows through.
        const std::int32_t back = gf_eval_attr_number(instance, look->background.color);
        if (look->background.color && gf_eval_attr_number(instance, look->background.mode) == 2
            && !(back & gf_transparent_color))
            fill_color(dc, {shown.left, shown.top, shown.right - 1, shown.bottom - 1}, gf_resolve_color(back));
        if (look->color)
            SetTextColor(dc, gf_resolve_color(gf_eval_attr_number(instance, look->color)));
        if (look->font.face) {
            font = Owned<HFONT>{CreateFontIndirect(gf_build_logfont(instance, look->font, dc))};
            SelectObject(dc, font.get());
        }
    }
    gf_draw_line(dc, {shown.left, box.bottom - 1}, {shown.right, box.bottom - 1}, line_color);
    gf_draw_line(dc, {box.right - 1, shown.top}, {box.right - 1, shown.bottom}, line_color);
    const RECT inner{shown.left + 2, shown.top + 2, shown.right - 2, shown.bottom};
    DrawText(dc, text, inner, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
}

} // namespace

// The layers go down in a fixed order: paper, title, cells, highlight, frame. Each would be
// covered by an earlier one drawn later.
void gfd_paint_crosstab(GfdSurface& surface, HDC dc, const GfdObject& object)
{
    const MockLayout layout = lay_out(surface, object);
    const RECT& r = layout.whole;
    // The crosstab's own colours and font, as the engine gives them; white behind a transparent background.
    COLORREF paper = RGB(255, 255, 255), ink = RGB(0, 0, 0);
    if (object.painted && surface.definition) {
        GfInstance& instance = *surface.definition;
        const GfObject& painted = *object.painted;
        ink = gf_resolve_color(gf_eval_attr_number(instance, painted.color));
        const std::int32_t back = gf_eval_attr_number(instance, painted.background.color);
        if (painted.background.color && gf_eval_attr_number(instance, painted.background.mode) == 2
            && !(back & gf_transparent_color))
            paper = gf_resolve_color(back);
    }
    fill_color(dc, r, paper);
    const SavedDC saved(dc);
    const Owned font{crosstab_font(surface, object, dc)};
    if (font)
        SelectObject(dc, font.get());
    else
        SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    if (!layout.title_text.empty()) {
        fill_color(dc, layout.title, title_color);
        DrawText(dc, layout.title_text, layout.title, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
    }
    for (const MockColumn& column : layout.columns) {
        // A column without an entry passes a null look, and draw_cell then keeps the ink and font
        // selected above.
        const GfCrossCell* heading = column.entry ? &column.entry->header : nullptr;
        const GfCrossCell* cells = column.entry ? &column.entry->cell : nullptr;
        draw_cell(surface, dc, r, column.header, column.header_text, heading);
        draw_cell(surface, dc, r, column.cell, column.cell_text, cells);
        if (column.summary.bottom > column.summary.top)
            draw_cell(surface, dc, r, column.summary, column.summary_text, cells);
    }
    // The highlight inverts what is already there, so it has to follow the fills and texts of the
    // cells.
    if (const RECT* lit = part_rect(layout, object.crosstab_highlight)) {
        const RECT shown{lit->left, lit->top, std::min(lit->right, r.right), std::min(lit->bottom, r.bottom)};
        if (shown.right > shown.left && shown.bottom > shown.top)
            PatBlt(dc, shown.left, shown.top, shown.width(), shown.height(), DSTINVERT);
    }
    // With no brush the rectangle draws its border alone and leaves the cells as they are.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, r);
}

// The point is turned into client pixels, less the scroll, because the layout is made in those.
GfdCrosstabPart gfd_crosstab_part_at(HWND window, int id, POINT units)
{
    GfdSurface& surface = gfd_state(window);
    const GfdObject* object = surface.find(id);
    if (!object || object->kind != GfdKind::crosstab)
        return {};
    const MockLayout layout = lay_out(surface, *object);
    const POINT p{gfd_units_to_pixels_x(window, units.x) - surface.scroll.x,
        gfd_units_to_pixels_y(window, units.y) - surface.scroll.y};
    // Tested before the columns, whose boxes can reach beyond the object where nothing of them is
    // painted.
    if (!inside(layout.whole, p))
        return {};
    if (!layout.title_text.empty() && inside(layout.title, p))
        return {Area::title, -1};
    for (std::size_t n = 0; n < layout.columns.size(); ++n) {
        const MockColumn& column = layout.columns[n];
        for (const auto& [area, box] : {std::pair{Area::header, column.header}, std::pair{Area::cell, column.cell},
                 std::pair{Area::summary, column.summary}})
            if (inside(box, p))
                return {area, static_cast<int>(n)};
    }
    return {};
}

// The highlight belongs to the view: it marks nothing modified and asks for no new definition, and
// it repaints just the object's place. Setting the part already lit does nothing, which avoids
// flicker when the same part is given repeatedly.
void gfd_crosstab_highlight(HWND window, int id, GfdCrosstabPart part)
{
    GfdSurface& surface = gfd_state(window);
    GfdObject* object = surface.find(id);
    if (!object || object->kind != GfdKind::crosstab || object->crosstab_highlight == part)
        return;
    object->crosstab_highlight = part;
    const RECT place = gfd_object_pixels(surface, *object);
    InvalidateRect(window, &place, false);
}

GfdCrosstabPart gfd_crosstab_highlighted(HWND window, int id)
{
    const GfdObject* object = gfd_state(window).find(id);
    return object ? object->crosstab_highlight : GfdCrosstabPart{};
}

} // namespace kv
