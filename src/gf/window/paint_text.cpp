// Texts, columns and computed fields: what they show, and how.
#include "edit/masked_edit.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/paint.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"

namespace kv {
namespace {

// Works out what labels, columns and computed fields show, and draws it. gf_paint_text_object
// first offers a column to the painters of check boxes, radio buttons and drop-downs; otherwise it
// gets the string from gf_display_text, prepares the DC with gf_set_text_look and draws through
// gf_draw_text_block or draw_turned. The DC carries the look between those steps: its background
// mode and colour tell gf_draw_text_block whether and how to fill. GfData::eval_row must already
// name the row. gf_measure_text uses the same string and font selection, without drawing.
constexpr char password_character = '*';
constexpr int quarter_turn = 900; // tenths of a degree

enum Alignment { align_right = 1, align_center = 2 };

FormattedText plain(std::string_view text)
{
    return {std::string(text), std::nullopt};
}

std::string masked_text(const std::string& mask, const GfItem& item, GfType type)
{
    const auto masked = [&](KveType kind, KveValue value) {
        // A null item goes in as an empty value but keeps its kind, so the mask is still applied
        // for the column's type.
        return KVE_FMTFORMATDATA(mask, kind, item.is_null() ? KveValue{} : std::move(value));
    };
    switch (type) {
    case GfType::Number:
        return masked(KveType::number, item.number());
    case GfType::Decimal:
        return masked(KveType::decimal, item.decimal());
    case GfType::Date:
        return masked(KveType::date, item.datetime());
    case GfType::Time:
        return masked(KveType::time, item.datetime());
    case GfType::DateTime:
        return masked(KveType::datetime, item.datetime());
    default:
        return masked(KveType::string, std::string(item.text()));
    }
}

// The first rule that fits decides: lookup through a drop-down Gridform, then code table, then
// mask, then display format. Query mode cuts in twice to show the item's own text instead. A
// missing row or column gives an empty text.
FormattedText column_text(GfInstance& instance, GfObject& object)
{
    const GfData& data = *instance.data;
    const int32_t row = data.eval_row;
    const GfEditStyle& style = gf_cell_edit_style(instance, row, object);
    const DisplayFormat format = gf_eval_attr_format(instance, object.format);
    const GfText mask = gf_eval_attr_string(instance, style.mask);
    if (!data.has_row(row) || !instance.table.has_column(object.column_id))
        return {};

    const GfItem& item = data.row(row).item(object.column_id);
    // The addresses are compared, to see whether the cell uses a style other than the object's
    // own. `style` must therefore stay a reference; a copy would always differ.
    if (data.query_mode && (item.is_null() || &style != &object.edit_style))
        return plain(item.text());
    if (style.kind == GfEditKind::DropDownGridform)
        return gf_lookup_ddgf_display(instance, row, object);
    if (style.kind == GfEditKind::DropDownList || style.code_table)
        return gf_code_table_to_display(instance, row, object.column_id);
    // In query mode a cell can hold text whatever the column's type, and such text bypasses the
    // mask and format chosen by that type.
    if (data.query_mode && item.kind() == GfItem::Kind::Text)
        return plain(item.text());
    const GfType type = instance.table.column(object.column_id).type;
    if (mask && !mask->empty())
        return plain(masked_text(*mask, item, type));
    return gf_format_item(format, item, type);
}

unsigned wrapping(const RECT& rect, const GfDeviceFont& font, bool wraps)
{
    // Below one and a half lines of height there is a single line. With a line height of 16, a
    // cell 23 high gives 46 < 48 and stays single, while one 24 high gives 48 and may wrap.
    // Doubling both sides avoids a fraction.
    if (2 * rect.height() < 3 * font.line_height)
        return DT_SINGLELINE;
    return wraps ? DT_WORDBREAK : 0;
}

// A turned text starts in the corner from which it runs into its rectangle.
void draw_turned(HDC dc, std::string_view text, const RECT& rect, int escapement)
{
    // At 900 the text starts bottom left and runs up, at 1800 it starts bottom right and runs
    // left, at 2700 it starts top right and runs down.
    const bool from_right = escapement > quarter_turn && escapement <= 3 * quarter_turn;
    const bool from_bottom = escapement <= 2 * quarter_turn;
    // The empty text draws nothing but lets the block fill the background.
    gf_draw_text_block(dc, "", rect, 0);
    TextOut(dc, from_right ? rect.right : rect.left, from_bottom ? rect.bottom : rect.top, text);
}

bool shows_as_dropdown(
    const GfInstance& instance, const GfPaint& paint, const GfObject& object, const GfEditStyle& style)
{
    // A style with use_as_border looks like a drop-down in every cell, on paper too. Without it,
    // only the current cell does, while the window has the focus and is neither printing nor in
    // preview.
    const bool is_current = paint.row == instance.data->current_row && gf_current_column_object(instance) == &object;
    const bool is_edited =
        is_current && instance.view->has_focus && !instance.view->printing && !gf_in_preview(instance);
    return gf_drops_down(style) && (style.use_as_border || is_edited);
}

// Tells whether the edit style has painted the whole cell.
bool paint_as_control(
    GfInstance& instance, GfPaint& paint, GfObject& object, const GfEditStyle& style, const RECT& rect)
{
    const int32_t row = instance.data->eval_row;
    if (style.kind == GfEditKind::CheckBox)
        gf_paint_checkbox(instance, paint, row, object, rect);
    else if (style.kind == GfEditKind::RadioButtons)
        gf_paint_radio_buttons(instance, paint, row, object, rect);
    else if (shows_as_dropdown(instance, paint, object, style))
        gf_paint_dropdown_cell(instance, paint, row, object, rect);
    else
        return false;
    return true;
}

} // namespace

FormattedText gf_display_text(GfInstance& instance, GfObject& object)
{
    // Tested before show_definition, so a label shows its own text in the definition as well.
    if (object.kind == GfObjectKind::Text)
        return plain(gf_eval_attr_string(instance, object.text).value_or(""));
    if (instance.show_definition) {
        // A nameless computed field shows what it computes, and so does every one that is being designed.
        const bool shows_expression = object.name.empty() || instance.design_surface;
        if (object.kind == GfObjectKind::Compute && shows_expression && object.compute_expr)
            return plain(object.compute_expr->text);
        const bool is_named_by_column = object.name.empty() && instance.table.has_column(object.column_id);
        return plain(is_named_by_column ? instance.table.column(object.column_id).name : object.name);
    }
    if (object.kind == GfObjectKind::Compute)
        return gf_eval_expr_text(instance, object);
    FormattedText shown = column_text(instance, object);
    // Replaced after formatting, one asterisk per char of the displayed text; the colour from the
    // format is kept.
    if (object.edit_style.password)
        shown.text.assign(shown.text.size(), password_character);
    return shown;
}

unsigned gf_alignment_format(GfInstance& instance, const GfObject& object)
{
    const int32_t alignment = gf_eval_attr_number(instance, object.alignment);
    // Any value other than 1 or 2 aligns left.
    return alignment == align_right ? DT_RIGHT : alignment == align_center ? DT_CENTER : DT_LEFT;
}

int gf_measure_text(GfInstance& instance, GfObject& object, int width, HDC dc)
{
    const std::string text = gf_display_text(instance, object).text;
    const SavedDC saved(dc);
    gf_select_font(instance, object, dc);
    const unsigned format =
        DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | gf_alignment_format(instance, object);
    // With DT_CALCRECT nothing is drawn and the height is returned. The blank stands in for an
    // empty text, so that it still measures one line.
    return DrawText(dc, text.empty() ? " " : text, RECT{0, 0, width, 0}, format);
}

GfDeviceFont gf_set_text_look(
    GfInstance& instance, const GfPaint& paint, GfObject& object, std::optional<COLORREF> color)
{
    std::optional<COLORREF> background = gf_object_background(instance, object);
    const GfWindowState& view = *instance.view;
    // A selected range wins over the row highlight, and both override the colour of a display
    // format. On paper the range is ignored.
    if (view.selection && !view.printing && gf_is_cell_selected(instance, instance.data->eval_row, object)) {
        color = RGB(255, 255, 255);
        background = RGB(0, 0, 0);
    } else if (paint.highlighted) {
        color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        // A transparent object stays transparent, so the row's own background shows through.
        if (background) // its own would hide the text
            background = GetSysColor(COLOR_HIGHLIGHT);
    }
    SetTextColor(paint.dc, color ? *color : gf_resolve_color(gf_eval_attr_number(instance, object.color)));
    SetBkMode(paint.dc, background ? OPAQUE : TRANSPARENT);
    SetBkColor(paint.dc, background.value_or(gf_resolve_color(instance.background_color)));
    return gf_select_font(instance, object, paint.dc);
}

void gf_draw_text_block(HDC dc, std::string_view text, const RECT& rect, unsigned format)
{
    // The mode returned is the one the caller set, and decides about the fill. The text is then
    // drawn transparently over it. Restoring the mode at the end matters, since otherwise the next
    // block on this DC would find TRANSPARENT and skip its fill.
    const int mode = SetBkMode(dc, TRANSPARENT);
    if (mode == OPAQUE)
        fill_color(dc, rect, GetBkColor(dc));
    if (!text.empty())
        DrawText(dc, text, rect, format);
    SetBkMode(dc, mode);
}

void gf_paint_text_object(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& cell)
{
    const GfEditStyle& style = gf_cell_edit_style(instance, instance.data->eval_row, object);
    const bool is_label = object.kind == GfObjectKind::Text;
    const bool shows_name = instance.show_definition && !is_label;
    // The definition shows a check box or radio buttons as they look, with their labels, rather than by name.
    const bool shows_control = !shows_name || gf_paints_buttons(instance, object);
    if (object.kind == GfObjectKind::Column && shows_control && paint_as_control(instance, paint, object, style, cell))
        return;

    const FormattedText shown = gf_display_text(instance, object);
    const GfDeviceFont font = gf_set_text_look(instance, paint, object, shown.color);
    // A turned text returns here, so spin buttons, alignment and wrapping do not apply to it.
    if (const int32_t escapement = gf_eval_attr_number(instance, object.font.escapement); escapement > 0)
        return draw_turned(paint.dc, shown.text, cell, escapement);

    RECT rect = cell;
    // The spin buttons take their width from the right edge, so the text is aligned in what
    // remains.
    if (style.spin && !instance.view->printing)
        rect.right -= KVE_PAINTSPINONCE(cell, paint.dc);
    const bool wraps = !style.auto_hscroll || object.height_autosize;
    unsigned format = shows_name ? DT_SINGLELINE : gf_alignment_format(instance, object) | wrapping(rect, font, wraps);
    // Only labels treat "&" as a prefix. In data, "R&D" would otherwise come out as "RD" with the
    // D underlined.
    if (!is_label)
        format |= DT_NOPREFIX;
    else if (instance.view->printing && !instance.has_grid() && gf_eval_attr_number(instance, object.border) == 0)
        format |= DT_NOCLIP; // the printer's text can run a little wider than the screen's
    gf_draw_text_block(paint.dc, shown.text, rect, format);
}

} // namespace kv
