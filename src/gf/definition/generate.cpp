// The entries of the generators, and what both kinds of generation share: the first clause, fonts and names.
#include "gf/definition/attribute_tables.h"
#include "gf/definition/generator.h"
#include "gf/definition/syntax.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

constexpr size_t max_columns = 1000;
constexpr size_t max_name_length = 40;
constexpr size_t max_error_length = 255;
constexpr int system_font_height = 16;

// By DbiArgumentType, from 1.
constexpr std::string_view argument_type_words[] = {
    "number", "numberlist", "string", "stringlist", "datetime", "datetimelist", "date", "datelist", "time", "timelist"};

// The label is taken by value, so the attribute built for its shape points at this function's own
// copy. Zero columns or rows are written as 1, and a missing name as a quoted blank.
std::string label_attributes(GfLabelSettings label)
{
    const std::string shape = gf_plain_attribute_text({"shape", GfForm::Shape, &label.shape});
    return fmt::format(" label.columns={} label.columns.spacing={} label.ellipse_height={} label.ellipse_width={}"
                       " label.height={} label.rows={} label.rows.spacing={} label.shape={} label.sheet={}"
                       " label.topdown={} label.width={} label.name={}",
        label.columns == 0 ? 1 : label.columns, label.columns_spacing, label.ellipse_height, label.ellipse_width,
        label.height, label.rows == 0 ? 1 : label.rows, label.rows_spacing, shape, gf_yes_no(label.sheet),
        gf_yes_no(label.topdown), label.width, gf_generated_text(label.name.value_or(" ")));
}

// Builds everything from the release line to the parenthesis that closes gridform(. The label
// settings and rows_per_detail exclude each other: a label Gridform gets the first, and another
// one gets the second when it is not 1.
std::string first_clause(const GfGenStyle& style)
{
    std::string text = fmt::format("release 3;\r\ngridform(units={} timer_interval={} color={} processing={}"
                                   " print.margin.bottom={} print.margin.left={} print.margin.right={}"
                                   " print.margin.top={}",
        static_cast<int>(style.to.units), style.timer_interval, style.color, static_cast<int>(style.processing),
        style.print.margin_bottom, style.print.margin_left, style.print.margin_right, style.print.margin_top);
    if (style.message_title)
        text += " message.title=" + gf_generated_text(*style.message_title);
    if (style.layout == GfLayout::Graph)
        text += " print.orientation=1 ";
    if (style.processing == GfStyle::Label)
        text += label_attributes(style.label);
    else if (style.rows_per_detail != 1)
        text += fmt::format(" rows_per_detail={}", style.rows_per_detail);
    return text + ")";
}

// Runs the steps on one context, whose text is handed over when all of them succeed; after an
// exception the half-written text goes away with the context. The table step comes before the
// layout step because it is what adds to the context: for a column list it measures the fonts and
// fills context.columns.
template <typename Source>
GfText generate(Source& source, std::string_view statement, const DbiArgumentList& arguments, std::string_view style,
    std::string& error)
{
    error.clear();
    try {
        GfGenContext context{gf_read_style_string(style), statement, &arguments};
        context.out = first_clause(context.style);
        gf_generate_table(context, source);
        gf_generate_layout(context);
        return std::move(context.out);
    } catch (const GfSyntaxError&) {
        error = fmt::format("Style string '{}' is not valid.", style);
    } catch (const GfGenError& failure) {
        error = failure.message;
    }
    // The message may quote the whole style string, so it is cut to 255 bytes here. Taking the
    // smaller size keeps a short message from being padded.
    error.resize(std::min(error.size(), max_error_length));
    return std::nullopt;
}

// A catalog font with a nonzero height replaces the style's font, unless this is a query whose
// style names a face. When the catalog font is not taken, the style's own font stays if it has a
// face; otherwise the System font at 16 pixels is used. Border and colours in the look are left
// alone.
GfGenLook with_chosen_font(GfGenLook look, const DbiFont* catalog, bool query)
{
    const bool has_face = !look.font.lfFaceName.empty();
    if (catalog && catalog->height != 0 && !(query && has_face)) {
        look.font = {.lfHeight = gf_font_height_in_pixels(catalog->height, {}),
            .lfWeight = catalog->weight,
            .lfItalic = catalog->italic,
            .lfUnderline = catalog->underline,
            .lfCharSet = catalog->charset,
            .lfPitchAndFamily = catalog->pitch_and_family,
            .lfFaceName = catalog->face};
    } else if (!has_face) {
        look.font = {.lfHeight = system_font_height,
            .lfWeight = FW_NORMAL,
            .lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS,
            .lfFaceName = "System"};
    }
    return look;
}

} // namespace

// Measures the font once on a screen device context and keeps the results in pixels. The font has
// to be selected before the metrics and widths are read, or they would describe the context's
// default font. The order of declaration matters too: locals are destroyed in reverse, so the
// selection ends before the font goes, and the font goes before the context.
GfGenFont::GfGenFont(const GfGenLook& look, GfScreenUnits units)
    : look_(look)
    , units_(units)
{
    const ClientDC screen({});
    const Owned<HFONT> font(CreateFontIndirect(look.font));
    const Selected<HFONT> use_font(screen, font);
    const TEXTMETRIC metrics = GetTextMetrics(screen);
    GetCharWidth(screen, 0, static_cast<unsigned>(widths_.size() - 1), widths_);
    line_height_ = metrics.tmHeight + metrics.tmExternalLeading;
    // Points count the character height without internal leading. With a height of 16, a leading
    // of 3 and 96 dots per inch, 13 * 72 / 96 is 9.75, which MulDiv rounds to 10.
    point_size_ = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, points_per_inch, screen_dpi);
    average_width_ = metrics.tmAveCharWidth;
}

// Lines are split at the carriage return, and a line feed has no width, so "ab\r\ncd" measures as
// two lines of two characters. The sums stay in pixels and are converted to the definition's units
// at the end.
GfGenSize GfGenFont::extent(std::string_view text) const
{
    int64_t widest = 0;
    const std::vector<std::string_view> lines = split(text, '\r');
    for (std::string_view line : lines) {
        int64_t width = 0;
        // The cast to an unsigned byte keeps characters above 127 from becoming negative indexes
        // where char is signed.
        for (char character : line)
            width += character == '\n' ? 0 : widths_[static_cast<uint8_t>(character)];
        widest = std::max(widest, width);
    }
    return {units_.x(widest), units_.y(std::ssize(lines) * line_height_)};
}

// The weight comes from the caller and not from the font in the look. The height is written as a
// negative number of points. Pitch and family share one byte: the family bits are divided by
// FF_ROMAN to give a small number, so FF_SWISS (32) becomes 2, and values beyond the known ranges
// become 0.
std::string GfGenFont::attributes(int weight) const
{
    const LOGFONT& font = look_.font;
    const int pitch = font.lfPitchAndFamily & pitch_mask;
    const int family = font.lfPitchAndFamily & family_mask;
    return fmt::format(R"(font.face={} font.height="-{}" font.weight="{}" font.charset="{}" font.pitch="{}" )"
                       R"(font.family="{}" font.underline="{:d}" font.italic="{:d}" border="{}" color="{}" )"
                       R"(background.mode="{}" background.color="{}" )",
        gf_generated_text(font.lfFaceName), point_size_, weight, font.lfCharSet, pitch <= VARIABLE_PITCH ? pitch : 0,
        family <= FF_DECORATIVE ? family / FF_ROMAN : 0, font.lfUnderline, font.lfItalic, look_.border, look_.color,
        look_.background_mode, look_.background_color);
}

// Must run before default_height and width_of, which read column_font. Forms and labels take the
// catalog's label font for their texts, other layouts its heading font. Without a table entry the
// style's fonts are used, or the System font where they name no face.
void GfGenContext::measure_fonts(const DbiTableEntry* table)
{
    const bool has_labels = style.layout == GfLayout::Form || style.layout == GfLayout::Label;
    const DbiFont* catalog_text_font = nullptr;
    if (table)
        catalog_text_font = has_labels ? &table->label_font : &table->heading_font;
    column_font = {with_chosen_font(style.column, table ? &table->data_font : nullptr, style.query), style.to};
    text_font = {with_chosen_font(style.text, catalog_text_font, style.query), style.to};
}

// The three pixels of padding are added before the conversion, so the gap is the same on screen
// whatever the units are.
int32_t GfGenContext::default_height() const
{
    constexpr int padding = 3;
    return style.to.y(column_font.line_height() + padding);
}

// Uses the average character width and stops at three quarters of the screen. At 7 pixels a
// character, 1000 characters would need 7000 pixels, but a screen 1920 wide limits them to 1440.
int32_t GfGenContext::width_of(int64_t characters) const
{
    return style.to.x(
        std::min<int64_t>(characters * column_font.average_width(), GetSystemMetrics(SM_CXSCREEN) * 3 / 4));
}

std::string GfGenContext::edit_flags() const
{
    return fmt::format(" edit.autoselect={} edit.autohscroll={} edit.autovscroll={} edit.focusrectangle={} ",
        gf_yes_no(style.auto_select), gf_yes_no(style.auto_hscroll), gf_yes_no(style.auto_vscroll),
        gf_yes_no(style.focus_rectangle));
}

// GFGENTABLENAME puts the table's name first when the count is above one, so qualify_names raises
// the count to at least 2 to get the prefix even for a single table.
GfNameOptions GfGenContext::name_options() const
{
    return {.rows_per_detail = style.rows_per_detail,
        .table_count = style.qualify_names ? std::max(table_count, 2) : table_count,
        .short_name = style.layout == GfLayout::Crosstab};
}

// A column with a catalog block is named by GFGENTABLENAME, which replaces the name put together
// first. Names already given out are kept in `names`: a second object with the same name gets an
// empty attribute, so no name is written twice. Column "city" without a block, as a heading in row
// 0 of several, becomes "city_t_1".
std::string GfGenContext::name_attribute(const GfGenColumn& column, bool heading, int row)
{
    std::string name = column.name + (heading ? "_t" : "");
    if (style.rows_per_detail != 1)
        name += fmt::format("_{}", row + 1);
    if (column.block) {
        GfNameOptions options = name_options();
        options.heading = heading;
        options.row = row;
        name = GFGENTABLENAME(*column.block, column.position, options);
    }
    return names.insert(name).second ? " name=" + name + " " : "";
}

// Quotes the text and escapes with a tilde: a"b becomes "a~"b". Line feeds and carriage returns
// become ~n and ~r, while other control characters, such as a tab, pass unchanged.
std::string gf_generated_text(std::string_view text)
{
    std::string quoted = "\"";
    for (char character : text) {
        if (character == '\n' || character == '\r')
            quoted += character == '\n' ? "~n" : "~r";
        else if (character == '"' || character == '~')
            quoted += {'~', character};
        else
            quoted += character;
    }
    return quoted + '"';
}

void gf_check_column_count(size_t count)
{
    if (count > max_columns)
        throw GfGenError{fmt::format("Cannot generate Gridform with more than {} columns.", max_columns)};
}

// The first character is replaced, not prefixed, so the cut to 40 characters still holds: "2nd
// Name" becomes "cnd_name". An empty name gives "c", and the word "column" gets a suffix. A name
// that is already valid comes back unchanged, which callers can use as a test.
std::string gf_make_identifier(std::string_view name)
{
    std::string identifier = name.empty() ? "c" : ascii_lower(name.substr(0, max_name_length));
    if (!is_ascii_letter(identifier[0]))
        identifier[0] = 'c';
    if (identifier == "column")
        identifier += "_c";
    std::ranges::replace_if(identifier, [](char c) { return !is_ascii_letter(c) && !is_digit(c) && c != '$'; }, '_');
    return identifier;
}

// Finishes the table clause, so the caller must have written "table(" and its columns, and nothing
// more may go inside afterwards.
void gf_generate_table_end(GfGenContext& context)
{
    // The first separator also opens the list, so without arguments neither "arguments=(" nor its
    // closing parenthesis is written.
    std::string_view separator = "\r\narguments=(";
    for (const DbiArgument& argument : *context.arguments) {
        // Types count from 1. A type of 0 wraps round to the largest size_t, so the one bounds
        // check below covers it as well and the word stays empty.
        const size_t type = static_cast<size_t>(argument.type) - 1;
        context.out += fmt::format("{}({}, {})", separator, gf_generated_text(argument.name),
            type < std::size(argument_type_words) ? argument_type_words[type] : "");
        separator = ", ";
    }
    if (!context.arguments->empty())
        context.out += ")";

    // Group columns are positions from 1, and those outside the column list are skipped. Columns
    // region and city give the keys "region a city a ".
    if (context.style.layout == GfLayout::Group) {
        std::string keys;
        for (int32_t position : context.style.group_columns) {
            if (position >= 1 && position <= std::ssize(context.columns))
                keys += context.columns[position - 1].name + " a ";
        }
        context.out += " sort=" + gf_generated_text(keys);
    }
    context.out += ")";
}

GfText GFSYNTAXFROMSQL(DbiSession& session, std::string_view statement, const DbiArgumentList& arguments,
    std::string_view style, std::string& error)
{
    const ShownWaitCursor waiting;
    // The temporary copy lives until the whole return expression is done, so a view of it holds
    // for the entire call.
    return generate(session, std::string(statement), arguments, style, error); // it may be the session's own text
}

GfText GFSYNTAXFROMDESC(const std::vector<GfColumnDescription>& description, std::string_view statement,
    const DbiArgumentList& arguments, std::string_view style, std::string& error)
{
    return generate(description, statement, arguments, style, error);
}

// With no dot in the name, rfind gives npos and adding 1 wraps to 0, so the whole name is kept. A
// column that is not an identifier becomes, at position 3, "compute_0003", and one without a name
// "column_0003"; neither gets a table prefix. Otherwise "orders.city" from table orders, as a
// heading in row 0 of several with two tables, becomes "orders_city_t_1". A row of -1 leaves out
// the row suffix.
std::string GFGENTABLENAME(const DbiColumnBlock& column, int position, const GfNameOptions& options)
{
    std::string name = column.name.substr(column.name.rfind('.') + 1);
    if (column.not_identifier || column.name.empty())
        name = fmt::format("{}_{:04}", column.not_identifier ? "compute" : "column", position);
    else if (options.table_count > 1 && !options.short_name && !column.table_name.empty())
        name = column.table_name + "_" + name;
    if (options.heading)
        name += "_t";
    if (options.rows_per_detail != 1 && options.row >= 0)
        name += fmt::format("_{}", options.row + 1);
    return gf_make_identifier(name);
}

} // namespace kv
