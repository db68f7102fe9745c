// A crosstab that is placed in a Gridform of another style. It is shown by a child Gridform in the grid style, which
// is generated from the cross table when the object is painted and lives until the rows change.
#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/services.h"
#include "gf/definition/syntax.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/cross_table.h"
#include "gf/window/crosstab.h"
#include "gf/window/notify.h"
#include "gf/window/units.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr int child_control_id = 2000;
constexpr int cell_padding = 2; // pixels above and below a text
constexpr std::string_view column_placeholder = "@col";
constexpr std::string_view place_property = "gfplace";

// The first entry is for the row keys, and the others serve the value columns in turn. Null when there is none.
const GfCrossColumn* settings_for(const GfCrosstab& crosstab, int number)
{
    // With three entries the columns 2, 3, 4 and 5 use entries 1, 2, 1 and 2. A single entry
    // leaves the value columns without settings, which also keeps the remainder from dividing by
    // zero.
    const std::vector<GfCrossColumn>& entries = crosstab.entries;
    if (number == 1)
        return entries.empty() ? nullptr : &entries.front();
    return entries.size() < 2 ? nullptr : &entries[1 + (number - 2) % (entries.size() - 1)];
}

// Nothing when the settings have no header texts.
GfText header_text(GfInstance& parent, const GfCrossColumn* settings, std::string_view key)
{
    if (!settings)
        return std::nullopt;
    GfExprSymbols symbols = gf_build_expr_symbols(parent);
    GfText header;
    for (const GfText& line : {settings->header1, settings->header2}) {
        if (!line || line->empty())
            continue;
        // The key goes in as a quoted string, so its text is a value in the expression and not
        // part of its source.
        const std::string source = replace_all(*line, column_placeholder, gf_quote(key));
        const GfAttrRef root = gf_parse_expr(symbols, source, GfAttrKind::Any, GfTextForm::Expression).root;
        // A line that does not compile adds an empty text but keeps its line break. When both
        // lines are unset or empty the result is nothing, and make_child uses the key.
        header = (header ? *header + "\r\n" : "") + (root ? gf_eval_expr_value(parent, root).value_or("") : "");
    }
    return header;
}

// The child's definition while it is being made.
class ChildDefinition {
public:
    ChildDefinition(GfInstance& child, const GfCrosstab& crosstab)
        : child_(child)
        , crosstab_(crosstab)
        , symbols_(gf_build_expr_symbols(child))
    {
    }

    // The order matters: the fonts settle the heights, the bands are fitted to these, and the
    // summaries take their row height from the finished detail band. Column 1, with the row keys,
    // is not styled.
    void apply_settings()
    {
        for (int number = 2; number <= child_.table.last_column(); ++number) {
            if (const GfCrossColumn* settings = settings_for(crosstab_, number))
                style_column(number, *settings);
        }
        fit_band(child_.header_band);
        fit_band(child_.detail_band);
        for (int number = 2; number <= child_.table.last_column(); ++number) {
            if (const GfCrossColumn* settings = settings_for(crosstab_, number); settings && settings->summaries)
                add_summaries(number, *settings);
        }
    }

private:
    // An expression was compiled for the parent's columns, so it is compiled again.
    void adopt(GfAttrRef& target, const GfAttrRef& source, GfForm form)
    {
        // An attribute that the settings lack leaves the target as it was generated.
        if (source)
            target = source->expr ? gf_compile_attribute(symbols_, source->text, form, gf_in_source) : source;
    }

    void adopt_look(GfObject& object, const GfCrossCell& look)
    {
        for (const auto member : {&GfFont::weight, &GfFont::family, &GfFont::pitch, &GfFont::charset, &GfFont::italic,
                 &GfFont::underline, &GfFont::strikethrough})
            adopt(object.font.*member, look.font.*member, GfForm::Number);
        adopt(object.font.face, look.font.face, GfForm::String);
        adopt(object.font.height, look.font.height, GfForm::Vertical);
        adopt(object.background.mode, look.background.mode, GfForm::Number);
        adopt(object.background.color, look.background.color, GfForm::Number);
        adopt(object.border, look.border, GfForm::Number);
        adopt(object.color, look.color, GfForm::Number);
        adopt(object.pointer, look.cursor, GfForm::Pointer);
    }

    // Measures the object's font, so the look must have been adopted before. Two lines with a
    // height of 16 and a leading of 1 pixel give 34 pixels, which are converted to units as one
    // sum.
    void fit_height(GfObject& object, int64_t lines)
    {
        const ClientDC screen({});
        const Owned font{CreateFontIndirect(gf_build_logfont(child_, object.font, screen))};
        // Declared after the font, so that the font is deselected before it is deleted.
        const Selected use_font{screen, font};
        const TEXTMETRIC metrics = GetTextMetrics(screen);
        const auto height =
            static_cast<int32_t>(gf_pixels_to_units_y(child_, lines * (metrics.tmHeight + metrics.tmExternalLeading)));
        object.height = gf_make_integer_attr(height, GfAxisKind::Vertical);
    }

    int32_t padding() const { return static_cast<int32_t>(gf_pixels_to_units_y(child_, cell_padding)); }

    // Makes the band just tall enough for its tallest object.
    void fit_band(GfBand& band)
    {
        // Starts from 0, so the band can also shrink. The object heights must be constants: one of
        // 16 units with a padding of 2 makes the band 20 high.
        band.height = 0;
        for (const GfObjectRef& object : band.objects) {
            object->y = gf_make_integer_attr(padding(), GfAxisKind::Vertical);
            band.height = std::max(band.height, gf_constant_units(object->height) + 2 * padding());
        }
    }

    void style_column(int number, const GfCrossColumn& settings)
    {
        GfObject& cell = *child_.table.column(number).object;
        adopt_look(cell, settings.cell);
        adopt(cell.format, settings.format, GfForm::Format);
        gf_type_formats(child_.table, cell);
        fit_height(cell, 1);
        if (GfObject* heading = gf_find_object(child_, cell.name + "_t")) {
            adopt_look(*heading, settings.header);
            // header_text puts a line feed between its lines, so one more than the count of these
            // is the number of lines.
            fit_height(*heading, 1 + std::ranges::count(heading->text->text, '\n'));
        }
    }

    void add_summaries(int number, const GfCrossColumn& settings)
    {
        const GfColumn& column = child_.table.column(number);
        // Here the placeholder becomes the column's number, #3 for column 3, and not the key as in
        // the headings.
        const std::string source = replace_all(*settings.summaries, column_placeholder, fmt::format("#{}", number));
        const GfAttrRef list = gf_parse_expr_list(symbols_, source).root;
        const int32_t step = child_.detail_band.height;
        int32_t y = padding();
        for (const GfAttrRef& summary : list ? list->items : std::vector<GfAttrRef>{}) {
            // The counter runs on over all columns, since the field is found by its name
            // afterwards.
            const std::string name = fmt::format("sum{}", ++summary_count_);
            gf_modify(child_,
                fmt::format(R"(create compute(band=summary expression={} name={} x="{}" y="{}" height="{}" width="{}")"
                            R"( alignment="1"))",
                    gf_quote(summary->text), name, gf_constant_units(column.object->x), y,
                    gf_constant_units(column.object->height), gf_constant_units(column.object->width)));
            GfObject* field = gf_find_object(child_, name);
            // A field that could not be created is noticed by its absence, and it takes up no room
            // in the band.
            if (!field)
                continue;
            field->font = column.object->font;
            adopt_look(*field, settings.cell);
            // A count has a number type like the column it may count, but it is not one of that
            // column's values, so the column's format is not passed on to it.
            const bool counts = find_ignoring_case(summary->text, "count") != std::string::npos;
            if (!counts && gf_attr_value_type(*summary) == column.type)
                field->format = column.object->format;
            y += step;
            // By now y has moved past the field: with a step of 20 and a padding of 2, two
            // summaries leave it at 42 and the band 40 high. The column with the most summaries
            // decides.
            child_.summary_band.height = std::max(child_.summary_band.height, y - padding());
        }
    }

    GfInstance& child_;
    const GfCrosstab& crosstab_;
    GfExprSymbols symbols_;
    int summary_count_ = 0;
};

// The rows go in as items, so nothing from the database has to be read as source.
void store_rows(GfInstance& child, const GfCrosstabTable& cross)
{
    for (size_t index = 0; index < cross.row_keys.size(); ++index) {
        GfRow row = child.data->rows->make_row(child.table.last_column());
        // Column 1 takes the row key, and the cross table's columns follow from 2 on, in the order
        // in which its description lists them.
        int number = 1;
        row.put(number, GfItem(cross.row_keys[index]));
        for (const GfCrosstabColumn& column : cross.columns)
            row.put(++number, gf_normalize_item(column.cells[index], cross.type_of(column.value)));
        child.data->stored_rows.push_back(std::move(row));
    }
}

GfHandle make_child(GfInstance& parent, const GfObject& object)
{
    const GfCrosstab crosstab = *object.crosstab;
    const GfCrosstabTable cross = gf_build_cross_table(parent, object);
    std::vector<GfColumnDescription> description = cross.description();
    for (int number = 1; number <= std::ssize(description); ++number) {
        // Column 1 has no key, and column 2 is the first entry of cross.columns, hence the shift
        // by two.
        const std::string key = number == 1 ? " " : cross.columns[number - 2].key;
        // A tab would make the rest of the heading an expression.
        description[number - 1].text =
            replace_all(header_text(parent, settings_for(crosstab, number), key).value_or(key), "\t", " ");
    }

    std::string error;
    const std::string style = fmt::format(" style(type=grid) gridform(units={})", static_cast<int>(parent.units));
    const GfText source = GFSYNTAXFROMDESC(description, {}, {}, style, error);
    const GfHandle child = source ? GFCOMPILE(*source, &error, parent.owner_context) : nullptr;
    if (!child)
        return nullptr;
    // Evaluated in the parent, for whose columns the expression was compiled.
    if (const auto background = object.background.color ? gf_object_background(parent, object) : std::nullopt)
        child->background_color = static_cast<int32_t>(*background);
    ChildDefinition(*child, crosstab).apply_settings();
    // Set after the settings, so the heights are measured before the child takes on the parent's
    // zoom.
    child->zoom = parent.zoom;
    store_rows(*child, cross);
    if (cross.overflow)
        gf_message_box(parent, gf_crosstab_overflow_text, MB_ICONWARNING);
    return child;
}

uint32_t child_style(GfInstance& parent, const GfObject& object)
{
    uint32_t style =
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | GFS_SPLIT | GFS_LIVE_SCROLL;
    const auto border = static_cast<GfBorder>(gf_eval_attr_number(parent, object.border));
    if (border == GfBorder::Resize)
        style |= WS_BORDER | WS_THICKFRAME;
    if (border == GfBorder::Box)
        style |= WS_BORDER;
    // The presence of a title attribute is enough for a caption, even if it evaluates to nothing.
    return object.crosstab->title ? style | WS_CAPTION : style;
}

// The window follows its object when that scrolls, but is otherwise left where the user has put it.
void follow_object(HWND child, const RECT& rect)
{
    // The last place is kept in a window property, so an unchanged rect moves nothing. A window
    // without the property reads as place 0, 0, which fits, since a new window is created at its
    // rect.
    const LPARAM place = MAKELONG(rect.left, rect.top);
    if (GetProp(child, place_property) == place)
        return;
    SetProp(child, place_property, place);
    SetWindowPos(child, HWND_TOP, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace

void gf_show_crosstab_child(GfInstance& instance, GfPaint& paint, GfObject& placed, const RECT& rect)
{
    GfObjectState& state = gf_object_state(placed);
    // A crosstab that is the whole presentation gets no child, and acting for the left pane alone
    // keeps a split window from handling the object twice.
    if (placed.is_crosstab_only() || instance.view->printing || paint.pane != GfPane::Left)
        return;
    if (state.crosstab_window)
        return follow_object(state.crosstab_window, rect);
    // make_child can show a message box, during which another paint may arrive; the building flag
    // stops that paint from making a second child.
    if (state.crosstab_building || instance.data->fetching || instance.data->primary_count() == 0
        || !gf_has_crosstab_lists(*placed.crosstab))
        return;

    // A copy, which also holds the state: expressions and the warning can run scripts that destroy the object.
    const GfObject object = placed;
    state.crosstab_building = true;
    const GfHandle child = make_child(instance, object);
    const std::string title = gf_eval_attr_string(instance, object.crosstab->title).value_or("");
    const uint32_t style = child_style(instance, object);
    state.crosstab_building = false;
    // Scripts may have run since the copy was made, and the window of the instance is needed next.
    gf_escape_if_destroyed(instance);

    const HWND window = GFCREATEWINDOW(title, style, rect, instance.window, child_control_id, child);
    state.crosstab_window = window;
    // Notes the place as well, so that the next paint with the same rect leaves the window alone.
    follow_object(window, rect);
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    gf_escape_if_destroyed(instance);
}

void gf_destroy_crosstab_windows(GfInstance& instance)
{
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Crosstab)) {
        // The handle is cleared before the window is destroyed, so messages sent meanwhile find
        // none, and the next paint can build a new child.
        if (object->state)
            DestroyWindow(std::exchange(object->state->crosstab_window, {}));
    }
}

} // namespace kv
