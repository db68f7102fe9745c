// Check boxes and radio buttons. They have no editor: the cell is painted as buttons, and a click or a key hands
// a new value to the same accept that typed text goes through.
#include "gf/window/editors.h"
#include "gf/window/layout.h"
#include "gf/window/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/paint.h"
#include "shared/gui/bitmaps.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// Pixels added to the left edge of a radio mark by mark_rect. The label is placed without it, and
// it does not grow with zoom or printer resolution.
constexpr int radio_indent = 3;
constexpr COLORREF third_state_color = RGB(192, 192, 192);

// One mark with its label, worked out afresh for each paint or focus rectangle. No button outlives
// the call that built it, so a changed value or code table needs no update here.
struct Button {
    RECT line; // the mark and the label
    std::string label;
    CheckGlyph glyph = CheckGlyph::check_box;
    bool checked = false;
};

// The item as the values of buttons are written. A criterion that is not given matches no button.
GfText value_text(GfInstance& instance, int32_t row, const GfObject& object)
{
    if (instance.show_definition)
        return std::nullopt; // the definition shows its buttons, none of them chosen
    // The text is the one an editor would show, because the values of buttons are written in that
    // form too.
    const GfText text = gf_format_item_for_edit(instance, row, object);
    // A decimal is rewritten from its number, in place of the edit format. Testing text first
    // leaves an item without a text out of the conversion.
    if (text && instance.data->row(row).item(object.column_id).kind() == GfItem::Kind::Decimal)
        return double_to_text(DEC_TO_DOUBLE(instance.data->row(row).item(object.column_id).decimal()));
    // Read as (text or query mode) ? text : null code. Outside query mode a null item therefore
    // becomes the null code and can match a button that has this code as its value; in query mode
    // it stays empty.
    return text || instance.data->query_mode ? text : gf_null_code;
}

// The same number may be written with more places.
bool is_value(const GfInstance& instance, const GfObject& object, const GfText& text, const GfText& value)
{
    // Two missing values are not equal. An off value that is not set must not match a cell without
    // a text.
    if (!text || !value)
        return false;
    // For a decimal column "1.50" and "1.5" match, since both parse to 1.5. The test that the text
    // parses at all keeps two texts that are no numbers from passing as equal.
    const bool is_decimal = instance.table.column(object.column_id).type == GfType::Decimal;
    return *text == *value || (is_decimal && parse_double(*text) && parse_double(*text) == parse_double(*value));
}

// Fewer than two are no choice. Where the Gridform is designed even one shows as the button that it will be.
std::vector<GfCodeEntry> radio_entries(const GfInstance& instance, const GfObject& object)
{
    // The entries are returned as a copy, and an empty list is how callers learn that there are no
    // buttons to paint or choose.
    const auto& table = instance.table.column(object.column_id).code_hash;
    const size_t fewest = instance.design_surface ? 1 : 2;
    return table && table->entries().size() >= fewest ? table->entries() : std::vector<GfCodeEntry>();
}

// A value that no button has shows as the last; -1 for a criterion that is not given.
int chosen_radio_button(GfInstance& instance, int32_t row, const GfObject& object)
{
    const GfText text = value_text(instance, row, object);
    const std::vector<GfCodeEntry> entries = radio_entries(instance, object);
    const auto entry =
        std::ranges::find_if(entries, [&](const GfCodeEntry& e) { return is_value(instance, object, text, e.data); });
    // A failed search gives the number of entries, which the minimum brings back by one: with
    // three entries min(3, 2) is 2, the last. With no entries the result is min(0, -1), again -1.
    return text ? static_cast<int>(std::min(entry - entries.begin(), std::ssize(entries) - 1)) : -1;
}

// Buttons run down each column of slots first.
struct RadioGrid {
    // The edit limit of the object is the number of columns, at least 1. Five buttons in two
    // columns need (5 + 2 - 1) / 2 = 3 rows, and a cell of 200 by 60 then has slots of 100 by 20.
    // Members are initialised in the order of their declaration, so slot has to stay declared
    // after cell, columns and rows.
    RadioGrid(const GfObject& object, int count, const RECT& whole)
        : cell(whole)
        , columns(std::max<int>(object.edit_limit, 1))
        , rows(std::max((count + columns - 1) / columns, 1))
        , slot{cell.width() / columns, cell.height() / rows}
    {
    }

    // A cell with fewer pixels than columns or rows has slots of size 0. Ask before button_at,
    // which divides by the slot's size.
    bool empty() const { return slot.cx <= 0 || slot.cy <= 0; }
    // Expects a point inside the cell. With 3 rows and slots of 100 by 20, a point 120 across and
    // 45 down gives 2 + 1 * 3 = 5. The minimum gives pixels left over at the bottom to the last
    // row; pixels left over at the right, and slots without a button, yield a number past the last
    // entry, which gf_radio_select ignores.
    int button_at(POINT point) const
    {
        return std::min((point.y - cell.top) / slot.cy, rows - 1) + (point.x - cell.left) / slot.cx * rows;
    }

    // The line is centred in its slot and kept within the top and bottom of the cell. With 3 rows
    // and slots of 100 by 20, button 4 stands in column 1, row 1: left is 100, and for a line of
    // 16 top is 20 + 10 - 8 = 22.
    RECT line_of(int button, int line_height) const
    {
        const int left = cell.left + button / rows * slot.cx;
        const int top = std::max(cell.top, cell.top + button % rows * slot.cy + slot.cy / 2 - line_height / 2);
        return {left, top, left + slot.cx, std::min(top + line_height, cell.bottom)};
    }

    RECT cell;
    int columns;
    int rows;
    SIZE slot;
};

// The values are tried in the order on, off, other, so where two of them are alike the earlier one
// decides. Without an off value a cell with some text shows as checked, and outside query mode the
// null code counts as such a text.
Button check_box_of(GfInstance& instance, int32_t row, const GfObject& object, const RECT& cell, int line_height)
{
    const GfEditStyle& style = object.edit_style;
    const GfText text = value_text(instance, row, object);
    const bool on = is_value(instance, object, text, style.on_value);
    const bool off = !on && is_value(instance, object, text, style.off_value);
    const bool other = !on && !off && is_value(instance, object, text, style.other_value);
    return {{cell.left, cell.top, cell.right, cell.top + line_height}, style.text.value_or(""),
        other ? CheckGlyph::third_state : CheckGlyph::check_box, on || other || (text && !style.off_value)};
}

// Painting and the focus rectangle both get their buttons here, which keeps the two in agreement.
// The result is empty when there are no entries or the cell is too small for its grid.
std::vector<Button> buttons_of(
    GfInstance& instance, int32_t row, const GfObject& object, const RECT& cell, int line_height)
{
    if (object.edit_style.kind == GfEditKind::CheckBox)
        return {check_box_of(instance, row, object, cell, line_height)};
    const int chosen = chosen_radio_button(instance, row, object);
    const std::vector<GfCodeEntry> entries = radio_entries(instance, object);
    const RadioGrid grid(object, static_cast<int>(entries.size()), cell);
    std::vector<Button> buttons;
    for (int i = 0; i < std::ssize(entries) && !grid.empty(); ++i)
        buttons.push_back({grid.line_of(i, line_height), entries[i].display, CheckGlyph::radio_button, i == chosen});
    return buttons;
}

// A mark is the size of the system's check box, on the page as on the screen, and zoomed with the rest.
int mark_size(const GfInstance& instance, const GfEditStyle& style, int line_height)
{
    // A scaled mark follows the font and not the system's size, so zoom and resolution are not
    // applied to it a second time here.
    if (style.scale)
        return line_height;
    // A box of 13 pixels becomes 26 on a printer with twice the screen's resolution. Multiplying
    // before dividing keeps the fraction of the ratio from being lost.
    const int natural =
        SHR_CHECKBOX_SIZE().cy * (instance.view->printing ? instance.view->dpi_y : screen_dpi) / screen_dpi;
    // Zoomed far out, the size could drop to 0 and the mark would vanish.
    return std::max(1, static_cast<int>(gf_zoomed(instance, natural)));
}

// With the text on the left the mark goes to the right end of the line. A radio button steps back
// by twice its size to leave room for the indent: with a right edge of 100 and a size of 13 it
// covers 77 to 90, a check box 87 to 100. In a narrow line the mark starts from the line's left
// edge.
RECT mark_rect(const Button& button, const GfEditStyle& style, int size, int line_height)
{
    const bool is_radio = button.glyph == CheckGlyph::radio_button;
    const int left =
        style.left_text ? std::max(button.line.left, button.line.right - (is_radio ? 2 : 1) * size) : button.line.left;
    const int top = button.line.top + std::max(0, (line_height - size) / 2);
    return RECT::at({left + (is_radio ? radio_indent : 0), top}, {size, size});
}

// The mark's side loses one and a half times the mark's size: for 13 pixels that is 13 + 6 = 19,
// which leaves a gap of 6 beside a check box.
RECT label_rect(const Button& button, const GfEditStyle& style, int size)
{
    RECT label = button.line;
    const int room = size + size / 2;
    if (style.left_text)
        label.right -= room;
    else
        label.left += room;
    return label;
}

void draw_mark_in_lines(HDC dc, const Button& button, const RECT& mark, COLORREF background)
{
    // The pen and brushes are declared before the Selected objects because locals are destroyed in
    // reverse order, and GDI does not delete an object that is still selected into a DC.
    const Owned pen{CreatePen(PS_SOLID, 1, GetTextColor(dc))};
    const Owned ink{CreateSolidBrush(GetTextColor(dc))};
    const Owned paper{CreateSolidBrush(button.glyph == CheckGlyph::third_state ? third_state_color : background)};
    const Selected use_pen{dc, pen};
    const Selected use_paper{dc, paper};
    if (button.glyph == CheckGlyph::radio_button) {
        Ellipse(dc, mark);
        // The outer circle has to be filled with paper before ink is selected for the dot. The dot
        // is inset by a quarter on each side, so a mark of 16 gets a dot of 8.
        const Selected use_ink{dc, ink};
        if (button.checked)
            Ellipse(dc, mark.inflated(-mark.width() / 4, -mark.height() / 4));
        return;
    }
    Rectangle(dc, mark);
    // The third state gets no cross; its grey paper alone tells it apart.
    if (button.checked && button.glyph == CheckGlyph::check_box) {
        gf_draw_line(dc, mark.origin(), {mark.right, mark.bottom}, GetTextColor(dc));
        // The right and bottom edges of a rectangle lie just outside it, so the rising diagonal
        // starts and ends one pixel further in.
        gf_draw_line(dc, {mark.left, mark.bottom - 1}, {mark.right - 1, mark.top}, GetTextColor(dc));
    }
}

// What lies behind a transparent cell is its band, which may have a colour of its own.
COLORREF background_behind(GfInstance& instance, HDC dc, const RECT& mark)
{
    if (GetBkMode(dc) == OPAQUE)
        return GetBkColor(dc);
    // A printer is not asked for pixels. On the screen GetPixel answers CLR_INVALID for a point
    // outside the clipping region, and then the Gridform's own background stands in.
    const COLORREF painted = instance.view->printing ? CLR_INVALID : GetPixel(dc, mark.left, mark.top);
    return painted == CLR_INVALID ? gf_resolve_color(instance.background_color) : painted;
}

void paint_buttons(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell)
{
    const GfEditStyle style = object.edit_style;
    const int line_height = gf_set_text_look(instance, paint, object).line_height;
    const int size = mark_size(instance, style, line_height);
    if (GetBkMode(paint.dc) == OPAQUE)
        fill_color(paint.dc, cell, GetBkColor(paint.dc));
    for (const Button& button : buttons_of(instance, row, object, cell, line_height)) {
        const RECT mark = mark_rect(button, style, size, line_height);
        // Taken before the label and the mark are drawn, because it may read the colour from the
        // very pixel that the mark will cover.
        const COLORREF background = background_behind(instance, paint.dc, mark);
        DrawText(paint.dc, button.label, label_rect(button, style, size).intersected(cell), DT_SINGLELINE);
        // The system's pictures come in one size; any other is drawn in lines.
        if (instance.view->printing || (style.scale && !style.three_d)
            || (!style.scale && size != SHR_CHECKBOX_SIZE().cy)) {
            // Lines serve for printing, for a scaled mark that is not three-dimensional, and for a
            // zoom that changes the natural size. A scaled three-dimensional mark goes on to the
            // picture below.
            draw_mark_in_lines(paint.dc, button, mark, background);
            continue;
        }
        const Owned bitmap{SHR_CHECKBOX_BITMAP(button.checked, button.glyph, background, style.three_d)};
        const SIZE natural = SHR_CHECKBOX_SIZE();
        // The picture keeps its natural size and is centred vertically on the mark, which for a
        // scaled style is as tall as the line.
        SHR_DRAW_BITMAP(paint.dc, bitmap, mark.left, mark.center().y - natural.cy / 2, natural.cx, natural.cy);
    }
}

// The gate for clicks and keys: the current cell must have an editor of this kind and the Gridform
// must be taking input. Otherwise callers get nothing and leave the data alone.
std::optional<GfCurrentCell> cell_to_work(GfInstance& instance, GfEditKind kind)
{
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    return cell && cell->editor->is(kind) && gf_takes_input(instance) ? cell : std::nullopt;
}

// An empty value is handed on as it is, which is how a criterion is taken back. The cell is
// repainted whatever the accept answers, and UpdateWindow does it at once without waiting for the
// message loop.
void choose(GfInstance& instance, GfText value)
{
    gf_accept_value(instance, std::move(value));
    gf_invalidate_cell_frame(instance, instance.data->current_row, instance.view->current_column);
    UpdateWindow(instance.window);
}

} // namespace

bool gf_paints_buttons(const GfInstance& instance, const GfObject& object)
{
    if (object.kind != GfObjectKind::Column)
        return false;
    if (object.edit_style.kind == GfEditKind::CheckBox)
        return true;
    // A radio column with too few entries is not painted as buttons.
    return object.edit_style.kind == GfEditKind::RadioButtons && !radio_entries(instance, object).empty();
}

// Both paint functions share one painter, which tells check boxes from radio buttons by the
// object's edit style and not by the function that was called.
void gf_paint_checkbox(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell)
{
    paint_buttons(instance, paint, row, object, cell);
}

void gf_paint_radio_buttons(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& cell)
{
    paint_buttons(instance, paint, row, object, cell);
}

std::optional<RECT> gf_button_focus_rect(GfInstance& instance, int32_t row, GfObject& object, const RECT& cell)
{
    // A DC for no window, used for measuring text and not for drawing.
    const ClientDC dc({});
    const int line_height = gf_select_font(instance, object, dc).line_height;
    const std::vector<Button> buttons = buttons_of(instance, row, object, cell, line_height);
    if (buttons.empty())
        return std::nullopt;
    // The focus goes round the checked button, or round the first when none is checked.
    const auto checked = std::ranges::find(buttons, true, &Button::checked);
    const Button& button = checked == buttons.end() ? buttons.front() : *checked;
    const int size = mark_size(instance, object.edit_style, line_height);
    // Without a label there is no text to frame, so the mark itself is framed.
    if (button.label.empty())
        return mark_rect(button, object.edit_style, size, line_height);
    RECT label = label_rect(button, object.edit_style, size);
    // The frame closes in on the text, but does not grow past the room that the label has.
    label.right = std::min(label.right, label.left + gf_text_extent(dc, button.label).cx);
    return label;
}

// On, off, the other value if there is one, and round again. A criteria row starts without a criterion, and
// goes round through none again, so that a criterion can be taken back.
void gf_checkbox_toggle(GfInstance& instance, std::optional<POINT> point)
{
    const std::optional<GfCurrentCell> cell = cell_to_work(instance, GfEditKind::CheckBox);
    // A key comes without a point and needs no test. A click must hit the cell; if the cell has no
    // rectangle, the empty one in its place contains no point.
    if (!cell || (point && !gf_current_cell_rect(instance).value_or(RECT{}).contains(*point)))
        return;
    const GfEditStyle style = cell->object.edit_style;
    const GfText text = value_text(instance, cell->row, cell->object);
    // Case is ignored here as well: with an on value of "Y", a cell that holds "y" counts as on
    // and moves to off.
    const auto shows = [&](const GfText& value) {
        return is_value(instance, cell->object, text, value) || (text && value && equals_ignoring_case(*text, *value));
    };
    // With the values Y, N and ? a data row goes Y, N, ?, Y, and a criteria row goes Y, N, ?,
    // none, Y. Without an off value, on is followed by an empty value. A data row whose value
    // matches none of them starts at on.
    if (shows(style.on_value))
        choose(instance, style.off_value);
    else if (shows(style.off_value) && style.other_value)
        choose(instance, style.other_value);
    else if (instance.data->query_mode && text && !text->empty())
        choose(instance, std::nullopt);
    else
        choose(instance, style.on_value);
}

void gf_radio_select(GfInstance& instance, int button)
{
    const std::optional<GfCurrentCell> cell = cell_to_work(instance, GfEditKind::RadioButtons);
    // Choosing the chosen button again does not run the accept. A value that no button has shows
    // as the last one, so it also survives a click on the last.
    if (!cell || button == chosen_radio_button(instance, cell->row, cell->object))
        return;
    const std::vector<GfCodeEntry> entries = radio_entries(instance, cell->object);
    // Steps and clicks rely on this test to drop numbers that have no button.
    if (button >= 0 && button < std::ssize(entries))
        choose(instance, entries[button].data);
}

// A step does not wrap round: from the first button Prior gives -1 and from the last Next gives
// the number of entries, both dropped by the range test. With none chosen the position is -1, so
// Next reaches button 0.
void gf_radio_select(GfInstance& instance, GfRadioStep step)
{
    if (const std::optional<GfCurrentCell> cell = cell_to_work(instance, GfEditKind::RadioButtons))
        gf_radio_select(
            instance, chosen_radio_button(instance, cell->row, cell->object) + (step == GfRadioStep::Next ? 1 : -1));
}

void gf_radio_select(GfInstance& instance, POINT point)
{
    const std::optional<GfCurrentCell> cell = cell_to_work(instance, GfEditKind::RadioButtons);
    const std::optional<RECT> rect = gf_current_cell_rect(instance);
    if (!cell || !rect || !rect->contains(point))
        return;
    // The grid is built from the same entries and column count as in painting, so a click lands on
    // the button that is seen there.
    const RadioGrid grid(cell->object, static_cast<int>(radio_entries(instance, cell->object).size()), *rect);
    if (!grid.empty())
        gf_radio_select(instance, grid.button_at(point));
}

} // namespace kv
