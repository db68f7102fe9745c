// The bands and objects of a generated Gridform: tabular (grids, queries and crosstabs too), form, label and group.
// Measures are 64 bits wide here, so that no style string can overflow them.
#include "gf/definition/generator.h"
#include "gf/definition/syntax.h"
#include "platform/gdi/dc.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

// Tab numbers run 10, 20, 30 in the order in which the columns are written.
constexpr int tab_step = 10;
constexpr int emphasised_weight = 1000;
constexpr int left_aligned = 0;
constexpr int right_aligned = 1;

// The order is x, y, height, width, with height before width, and the braced initialisers below
// rely on it. The text ends in a space, ready for the next attribute.
struct Box {
    int64_t x, y, height, width;

    std::string text() const { return fmt::format(R"(x="{}" y="{}" height="{}" width="{}" )", x, y, height, width); }
};

// "a\r\nb" has two lines, and an empty text still counts as one.
int64_t line_count(std::string_view text)
{
    return std::ranges::count(text, '\n') + 1;
}

// One object lays out one Gridform. Its methods append straight to context_.out, so the order of
// calls is the order of the generated text and of the tab sequence.
class Layout {
public:
    explicit Layout(GfGenContext& context)
        : context_(context)
        , style_(context.style)
        , to_(context.style.to)
        , columns_(context.columns)
        , line_(context.text_font.line_height())
    {
    }

    void tabular();
    void form();
    void label();
    void group();

private:
    using Columns = std::span<const GfGenColumn>;

    void band(std::string_view name, int64_t height);
    void column(const GfGenColumn& column, std::string_view band, const Box& box, int row);
    void text(const GfGenColumn& column, std::string_view band, std::string_view text, const Box& box, int alignment,
        int row);
    int64_t heading(const GfGenColumn& column, int64_t x, int64_t y, int64_t width, int row);
    void compute(
        std::string_view band, const Box& box, int alignment, std::string_view expression, std::string_view format);
    int64_t heading_lines() const;
    int64_t detail_height() const;

    int64_t form_row_height(const GfGenColumn& column) const;
    size_t newspaper_column_size(Columns rest) const;
    Box newspaper_column(Columns columns, int64_t x, int row);

    bool is_group_column(const GfGenColumn& column) const;
    void group_clause(int64_t trailer_height);
    int64_t group_columns(int64_t heading_y);
    void group_header_decoration(int64_t title_lines, int64_t header_height, int64_t width);

    GfGenContext& context_;
    const GfGenStyle& style_;
    const GfScreenUnits to_;
    const std::vector<GfGenColumn>& columns_;
    const int64_t line_; // of the text font, in pixels
    int tab_sequence_ = 0;
};

// Expects the height in the style's units; callers turn pixels into these with to_ first.
void Layout::band(std::string_view name, int64_t height)
{
    context_.out += fmt::format("\r\n{}(height={})", name, height);
}

// Labels are only printed, and a group report is not tabbed through.
void Layout::column(const GfGenColumn& column, std::string_view band, const Box& box, int row)
{
    const bool is_label = style_.layout == GfLayout::Label;
    const bool is_entered = !is_label && style_.layout != GfLayout::Group;
    std::string& out = context_.out;
    out += fmt::format("\r\ncolumn(band={} id={} {}", band, column.position, box.text());
    // Rows count from 0 in the code and from 1 in the syntax. With one row to a detail band the
    // attribute is left out.
    if (is_entered && style_.rows_per_detail != 1)
        out += fmt::format("row_in_detail={} ", row + 1);
    // The counter moves only when a number is written, so a timestamp between two columns leaves
    // no gap: they get 10 and 20.
    if (is_entered && context_.has_tab_order && column.takes_input)
        out += fmt::format("tabsequence={} ", tab_sequence_ += tab_step);
    // The flag passed to name_attribute tells the column, false, from the text that belongs to it,
    // true in text(). The row goes along because the same column is written once for each row of
    // the detail band.
    out += fmt::format("{}{}alignment=\"{}\" {}{})", column.display, is_label ? "" : column.editing, column.alignment,
        column.look, context_.name_attribute(column, false, row));
}

void Layout::text(
    const GfGenColumn& column, std::string_view band, std::string_view text, const Box& box, int alignment, int row)
{
    context_.out += fmt::format("\r\ntext(band={} text={} {}{}alignment=\"{}\" {})", band, gf_generated_text(text),
        box.text(), context_.text_font.attributes(), alignment, context_.name_attribute(column, true, row));
}

// Returns the width that the heading and its column take together.
int64_t Layout::heading(const GfGenColumn& column, int64_t x, int64_t y, int64_t width, int row)
{
    // Without a heading nothing is written and the column's own width stands.
    if (column.heading.empty())
        return width;
    const GfGenSize extent = context_.text_font.extent(column.heading);
    // A column 100 wide under a heading 140 wide takes 140, so that the next one does not start
    // beneath this heading.
    width = std::max<int64_t>(width, extent.width);
    text(column, "header", column.heading, {x, y, extent.height, width}, column.heading_alignment, row);
    return width;
}

// The expression is put between double quotes as it is, so it must not contain any; literals in it
// use single quotes, as in 'Page '.
void Layout::compute(
    std::string_view band, const Box& box, int alignment, std::string_view expression, std::string_view format)
{
    context_.out += fmt::format("\r\ncompute(band={} {}alignment=\"{}\" expression=\"{}\" {}{})", band, box.text(),
        alignment, expression, context_.column_font.attributes(emphasised_weight), format);
}

int64_t Layout::heading_lines() const
{
    int64_t lines = 1;
    for (const GfGenColumn& column : columns_)
        lines = std::max(lines, line_count(column.heading));
    return lines;
}

int64_t Layout::detail_height() const
{
    // Without columns the band gets the default height, so that it does not shrink to its margins.
    int64_t tallest = columns_.empty() ? context_.default_height() : 0;
    for (const GfGenColumn& column : columns_)
        tallest = std::max<int64_t>(tallest, column.size.height);
    return tallest + style_.detail_top_margin + style_.detail_bottom_margin;
}

// Writes the columns from left to right, and the whole set again for each row that shares a detail
// band, with the left margin before each set. The headings are repeated along with them.
void Layout::tabular()
{
    const bool is_grid = style_.processing == GfStyle::Grid || style_.processing == GfStyle::Crosstab;
    band("header", int64_t{style_.header_top_margin} + style_.header_bottom_margin + to_.y(heading_lines() * line_));
    band("detail", detail_height());

    const int64_t y = style_.detail_top_margin;
    int64_t x = 0;
    for (int row = 0; row < style_.rows_per_detail; ++row) {
        x += style_.left_margin;
        for (const GfGenColumn& entry : columns_) {
            // In a grid or crosstab the column itself becomes as wide as its heading. Elsewhere it
            // keeps its width, and only the step to the next column grows, through what heading()
            // returns.
            const int32_t width =
                std::max(entry.size.width, is_grid ? context_.text_font.extent(entry.heading).width : 0);
            column(entry, "detail", {x, y, entry.size.height, width}, row);
            x += heading(entry, x, y, width, row) + style_.horizontal_spread;
        }
    }
}

// Both the counting in newspaper_column_size and the placing in newspaper_column go by this
// height. If they differed, the columns would break at another place than where they are drawn.
int64_t Layout::form_row_height(const GfGenColumn& column) const
{
    return int64_t{style_.vertical_spread}
    + std::max(column.size.height, context_.text_font.extent(column.label).height);
}

// How many of the remaining columns go below one another; at least one.
size_t Layout::newspaper_column_size(Columns rest) const
{
    // Needs at least one column, as the first is read before any test; form() sees to that. With a
    // top margin of 8, rows of 80 and a vertical size of 200, y goes 88, 168, 248 and three
    // columns are taken, so the last one may reach past the limit.
    size_t count = 0;
    int64_t y = style_.detail_top_margin;
    do {
        y += form_row_height(rest[count++]);
    } while (count < rest.size() && (style_.vertical_size <= 0 || y < style_.vertical_size));
    return count;
}

// Returns the room it takes, from the top of the band.
Box Layout::newspaper_column(Columns columns, int64_t x, int row)
{
    // Measures everything first and places it in a second pass, because the columns can only line
    // up once the widest label on the left is known.
    int64_t widest = 0, left_labels = 0, right_labels = 0;
    for (const GfGenColumn& entry : columns) {
        widest = std::max<int64_t>(widest, entry.size.width);
        int64_t& labels = entry.label_on_right ? right_labels : left_labels;
        labels = std::max<int64_t>(labels, context_.text_font.extent(entry.label).width);
    }
    // The columns of the group share this left edge, whichever side their labels are on.
    const int64_t column_x = x + left_labels + style_.horizontal_spread;
    int64_t y = style_.detail_top_margin;
    for (const GfGenColumn& entry : columns) {
        // The label gets the width of the widest one on its side, not its own, so that
        // style_.text_alignment lines the labels up with each other.
        Box label{x, y, context_.text_font.extent(entry.label).height, left_labels};
        if (entry.label_on_right)
            label = {column_x + widest + style_.horizontal_spread, y, label.height, right_labels};
        if (!entry.label.empty())
            text(entry, "detail", entry.label, label, style_.text_alignment, row);
        column(entry, "detail", {column_x, y, entry.size.height, entry.size.width}, row);
        y += form_row_height(entry);
    }
    // The box serves as a measure here: its height is the y reached below the last row, top margin
    // included, so form() adds only the bottom margin.
    return {x, 0, y, style_.horizontal_spread + widest + left_labels + right_labels};
}

// Fills the band with newspaper columns from left to right and starts over for each row in the
// detail.
void Layout::form()
{
    int64_t x = 0;
    int64_t height = 0;
    for (int row = 0; row < style_.rows_per_detail; ++row) {
        x += style_.left_margin;
        // Ends because newspaper_column_size takes at least one column from the front each time;
        // with no columns the loop is not entered.
        for (Columns rest = columns_; !rest.empty();) {
            const size_t count = newspaper_column_size(rest);
            const Box room = newspaper_column(rest.first(count), x, row);
            x += room.width;
            height = std::max(height, room.height);
            rest = rest.subspan(count);
        }
    }
    // Written after its contents, since the height is known only when the tallest newspaper column
    // has been placed.
    band("detail", height + style_.detail_bottom_margin);
}

// Stacks the columns without labels or headings, and only once, whatever rows_per_detail says.
void Layout::label()
{
    int64_t height = 0;
    for (const GfGenColumn& entry : columns_) {
        column(entry, "detail",
            {style_.left_margin, style_.detail_top_margin + height, entry.size.height, entry.size.width}, 0);
        height += int64_t{entry.size.height} + style_.vertical_spread;
    }
    band("detail", height);
}

// The style lists group columns by position, counted from 1.
bool Layout::is_group_column(const GfGenColumn& column) const
{
    return std::ranges::count(style_.group_columns, column.position) > 0;
}

void Layout::group_clause(int64_t trailer_height)
{
    // The group header is at least one line of text high. Only columns with a height from the
    // catalog can raise it; the default height of the others does not count.
    int64_t content = to_.y(line_);
    std::string by;
    for (int32_t position : style_.group_columns) {
        // Positions outside the list are passed over: with four columns a 5 is ignored instead of
        // reading past the end.
        if (position < 1 || position > std::ssize(columns_))
            continue;
        const GfGenColumn& entry = columns_[position - 1];
        by += " " + gf_generated_text(entry.name);
        if (entry.block && entry.block->height != 0)
            content = std::max<int64_t>(content, entry.size.height);
    }
    // If no valid position is left, the clause still gets a by list, with "0" in it.
    context_.out +=
        fmt::format("\r\ngroup(level=1 header.height={} trailer.height={} newpage={} resetpagecount={} by=({}))",
            content + style_.header_top_margin + style_.header_bottom_margin, trailer_height,
            gf_yes_no(style_.new_page), gf_yes_no(style_.reset_page_count), by.empty() ? "\"0\"" : by);
}

// Returns the width of the report.
int64_t Layout::group_columns(int64_t heading_y)
{
    int64_t x = style_.left_margin;
    for (const GfGenColumn& entry : columns_) {
        Box box{x, style_.detail_top_margin, entry.size.height, entry.size.width};
        column(entry, is_group_column(entry) ? "header.1" : "detail", box, 0);
        // Numbers are summed twice, for the group and for the whole report. A numeric group column
        // is left out, as it only names the group.
        if (entry.numeric && !is_group_column(entry)) {
            // Changed after the column has been written, so only the totals take the default
            // height. They keep the column's x and width and so stand below it.
            box.height = context_.default_height();
            compute("trailer.1", box, right_aligned, fmt::format("sum({} for group 1)", entry.name), entry.format);
            compute("summary", box, right_aligned, fmt::format("sum({} for all)", entry.name), entry.format);
        }
        x += heading(entry, x, heading_y, box.width, 0) + style_.horizontal_spread;
    }
    return x;
}

// A rule above and below the headings, the title and the date.
void Layout::group_header_decoration(int64_t title_lines, int64_t header_height, int64_t width)
{
    // Whole pixels, rounded down: at 96 dots to the inch this is 4.
    constexpr int rule_pixels = screen_dpi * 5 / 100;
    // The first rule lies just below the title and date lines, the second at the lower end of the
    // header band, measured back from its height.
    for (int64_t y : {int64_t{to_.y(title_lines * line_)} + to_.x(1), header_height - to_.y(rule_pixels + 1)}) {
        context_.out += fmt::format("\r\nrectangle(band=header x='{}' y='{}' height='{}' width='{}' brush.hatch='6' "
                                    "brush.color='0' pen.style='5' pen.width='10' pen.color='553648127' "
                                    "background.mode='1' background.color='553648127')",
            to_.x(0), y, to_.y(rule_pixels), width);
    }
    if (style_.title) {
        const GfGenSize extent = context_.text_font.extent(*style_.title);
        // The title is measured in the text font but written in the heavy column font; twice the
        // width leaves room for the difference.
        const Box box{to_.x(0), to_.y(1), extent.height, int64_t{extent.width} * 2};
        context_.out += fmt::format("\r\ntext(band=header text={} {}alignment=\"0\" {})",
            gf_generated_text(*style_.title), box.text(), context_.column_font.attributes(emphasised_weight));
    }
    // Only measured, never written. The trailing spaces widen the field.
    const GfGenSize date = context_.text_font.extent("January 16, 1992         ");
    // The date takes the last of the title lines: the first line if there is no title, the second
    // below a title of one line.
    compute("header", {to_.x(0), to_.y(line_ * (title_lines - 1) + 1), date.height, date.width}, left_aligned,
        "today()", "format='[shortdate]'");
}

// Writes the bands before the objects in them. The totals, the header height and the group clause
// are therefore worked out before group_columns places anything.
void Layout::group()
{
    constexpr int rules_pixels = screen_dpi * 8 / 100;
    constexpr int heading_gap_pixels = screen_dpi / 16;
    const int64_t total_line = to_.y(line_ * 3 / 2);
    // Has to match the test in group_columns; otherwise sums would be written into a summary band
    // that was never opened and a trailer without height.
    const bool has_totals = std::ranges::any_of(
        columns_, [&](const GfGenColumn& entry) { return entry.numeric && !is_group_column(entry); });
    if (has_totals)
        band("summary", total_line);

    band("footer", total_line);
    // A sample with five digits for each number, used only to size the field.
    const GfGenSize page = context_.text_font.extent("Page 99999 of 99999");
    compute("footer", {to_.x(1), to_.y(1), page.height, page.width}, left_aligned,
        "'Page ' + page() + ' of ' + pagecount()", "");

    // One line more than the title for the date: a title of two lines gives 3, no title gives 1.
    const int64_t title_lines = style_.title ? line_count(*style_.title) + 1 : 1;
    // Has to hold all that is placed at heading_y and below. At 96 dots to the inch the rules are
    // allowed 7 pixels and the gap before the headings takes 6, so the headings end inside the
    // band.
    const int64_t header_height = int64_t{style_.header_top_margin} + style_.header_bottom_margin + to_.y(rules_pixels)
        + to_.y((title_lines + heading_lines()) * line_);
    band("header", header_height);
    group_clause(has_totals ? total_line : to_.y(0));
    band("detail", detail_height());

    const int64_t heading_y =
        int64_t{style_.header_top_margin} + to_.y(title_lines * line_) + to_.y(heading_gap_pixels);
    // The argument is worked out first, so the columns are written before the decoration, and the
    // width they return sets the length of the rules.
    group_header_decoration(title_lines, header_height, group_columns(heading_y));
}

} // namespace

void gf_generate_layout(GfGenContext& context)
{
    // Every case returns and there is no default, so a new layout needs a case of its own here; a
    // value without one writes nothing.
    switch (context.style.layout) {
    case GfLayout::Tabular:
    case GfLayout::Crosstab:
        return Layout(context).tabular();
    case GfLayout::Form:
        return Layout(context).form();
    case GfLayout::Label:
        return Layout(context).label();
    case GfLayout::Group:
        return Layout(context).group();
    case GfLayout::Graph:
        return gf_generate_graph(context);
    }
}

} // namespace kv
