// The clauses that the regions, objects and columns of a release-1 source become.
#include "gf/definition/release1_records.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

using Kind = GfR1Kind;
using Converter = GfR1Converter;

// A horizontal unit is 96 / 32 = 3 pixels and a vertical one 96 / 64 = 1.5, so converting to whole
// pixels can lose a fraction of a height but not of a width.
constexpr int64_t pixels_per_inch = 96;
constexpr int64_t horizontal_units_per_inch = 32;
constexpr int64_t vertical_units_per_inch = 64;

// The items of a statement, sorted by what they are. Its form has a letter for each: "w" a word and "-" a number
// that are not used, "r" a region, "p" a pen, "h" a brush, "b" a background, "f" a font, "n" a number,
// "c" a coordinate, "s" a string.
struct Items {
    std::string band;
    // These point into the converter's records and stay null unless the form has their letter. The
    // clause functions dereference them unchecked, so a form must include the letter of each
    // record its function uses.
    const GfR1Record *pen = nullptr, *brush = nullptr, *background = nullptr, *font = nullptr;
    std::vector<int32_t> numbers;
    std::vector<int32_t> corners; // x1, y1, x2, y2
    std::vector<std::string> strings;

    int32_t x() const { return corners[0]; }
    int32_t y() const { return corners[1]; }
    int32_t width() const { return size(corners[0], corners[2], horizontal_units_per_inch); }
    int32_t height() const { return size(corners[1], corners[3], vertical_units_per_inch); }

    // Corners fall on whole pixels.
    static int32_t size(int64_t from, int64_t to, int64_t per_inch)
    {
        // Both ends are cut to pixels before subtracting, so the result depends on position as
        // well as distance. Vertically, 4 to 9 gives 13 - 6 = 7 pixels and 4 + 1 = 5 units, but 5
        // to 10 gives 15 - 7 = 8 pixels and 5 + 1 = 6. The 64-bit operands keep the multiplication
        // from overflowing.
        const int64_t pixels = to * pixels_per_inch / per_inch - from * pixels_per_inch / per_inch;
        return static_cast<int32_t>(pixels * per_inch / pixels_per_inch + 1);
    }
};

// Searches backwards, from label to band, in what gf_r1_region stored. A region must therefore
// come before the objects that name it, and one that was skipped as not shown has no entry, so
// naming it throws.
std::string band_of_region(const Converter& converter, const std::string& label)
{
    for (const char* band : {"header", "footer", "detail", "summary"}) {
        const auto found = converter.region_labels.find(band);
        if (found != converter.region_labels.end() && found->second == label)
            return band;
    }
    throw GfSyntaxError{};
}

// Takes one item from the tokens, even when its value is dropped, so that the next comma is where
// read_items expects it. Labels are resolved here, which means a record must be in the converter
// before the statement that uses it.
void read_item(Converter& converter, char letter, Items& items)
{
    Tokenizer& tokens = converter.tokens;
    switch (letter) {
    case 'w':
        gf_read_word(tokens);
        break;
    case '-':
        gf_read_integer(tokens);
        break;
    case 'r':
        items.band = band_of_region(converter, gf_read_word(tokens));
        break;
    case 'p':
        items.pen = &converter.record(gf_read_word(tokens), Kind::Pen);
        break;
    case 'h':
        items.brush = &converter.record(gf_read_word(tokens), Kind::Brush);
        break;
    case 'b':
        items.background = &converter.record(gf_read_word(tokens), Kind::Background);
        break;
    case 'f':
        items.font = &converter.record(gf_read_word(tokens), Kind::Font);
        break;
    case 's':
        items.strings.push_back(gf_expect(tokens, TokenKind::string));
        break;
    // Both "c" and "n" are plain integers and differ in where they are kept. A letter without a
    // case of its own also ends up in the numbers.
    default:
        (letter == 'c' ? items.corners : items.numbers).push_back(gf_read_integer(tokens));
    }
}

// Reads the parenthesised list and its ";" with exactly one item for each letter of the form.
// Repeated letters append in source order, which fixes the indexes that the clause functions use.
Items read_items(Converter& converter, std::string_view form)
{
    Items items;
    gf_expect(converter.tokens, TokenKind::open_paren);
    for (size_t index = 0; index < form.size(); ++index) {
        if (index > 0)
            gf_expect_mark(converter.tokens, ",");
        read_item(converter, form[index], items);
    }
    gf_expect(converter.tokens, TokenKind::close_paren);
    gf_expect_mark(converter.tokens, ";");
    return items;
}

// The shift keeps the sign: 0x00020001 gives 2, and -65536 gives -1.
int16_t high_word(int32_t number)
{
    return static_cast<int16_t>(number >> 16);
}

std::string background_text(const GfR1Record& background)
{
    // Colours are written from the full 32 bits, while the mode is cut to its low 16 as a signed
    // number.
    return fmt::format(
        R"(background.color="{}" background.mode="{}")", background.number("color"), background.word("mode"));
}

std::string pen_text(const GfR1Record& pen)
{
    return fmt::format(
        R"(pen.color="{}" pen.style="{}" pen.width="{}")", pen.number("color"), pen.word("style"), pen.word("width"));
}

std::string font_text(const GfR1Record& font)
{
    std::string text = fmt::format(R"(font.face={} font.height="{}" font.weight="{}")",
        gf_quote(font.text("face").value_or("")), font.word("height"), font.word("weight"));
    // These five are cut to their low byte, so -1 is written as 255 and 258 as 2. The formatter
    // prints a uint8_t as a number, not as a character.
    for (std::string_view attribute : {"family", "charset", "pitch", "italic", "underline"})
        text += fmt::format(R"( font.{}="{}")", attribute, static_cast<uint8_t>(font.number(attribute)));
    return text;
}

// The attributes shared by ellipses, rectangles and round rectangles. The width is left to the
// callers, which write it last and with different spacing.
std::string shape_text(const Items& items)
{
    return fmt::format(R"({} brush.color="{}" brush.hatch="{}" height="{}" {} band={} x="{}" y="{}")",
        background_text(*items.background), items.brush->number("color"), items.brush->word("hatch"), items.height(),
        pen_text(*items.pen), items.band, items.x(), items.y());
}

std::string bitmap_clause(const Items& items)
{
    return fmt::format(R"(bitmap(filename = {} band = {} x = "{}" y = "{}" width = "{}" height = "{}" stretch = "1"))",
        gf_quote(items.strings[0]), items.band, items.x(), items.y(), items.width(), items.height());
}

// Of computed fields and texts, the first number is the colour; the second has the border and the alignment.
std::string compute_clause(const Items& items)
{
    // The form reads three strings: the first is not used, the second is the format and the third
    // the expression. The alignment is the low half of the second number, signed here but unsigned
    // in text_clause: 0x0002FFFF gives border 2 and alignment -1 here, 65535 there.
    return fmt::format(R"(compute(expression = {} border = "{}" alignment = "{}" {} color="{}" {} format={} )"
                       R"(height="{}" band={} x="{}" y="{}" width="{}"))",
        gf_quote(items.strings[2]), high_word(items.numbers[1]), static_cast<int16_t>(items.numbers[1]),
        background_text(*items.background), items.numbers[0], font_text(*items.font), gf_quote(items.strings[1]),
        items.height(), items.band, items.x(), items.y(), items.width());
}

std::string text_clause(const Items& items)
{
    return fmt::format(R"(text(border="{}" alignment="{}" {} color="{}" {} height="{}" band={} text={} )"
                       R"(x="{}" y="{}" width="{}"))",
        high_word(items.numbers[1]), static_cast<uint16_t>(items.numbers[1]), background_text(*items.background),
        items.numbers[0], font_text(*items.font), items.height(), items.band, gf_quote(items.strings[0]), items.x(),
        items.y(), items.width());
}

std::string ellipse_clause(const Items& items)
{
    return fmt::format(R"(ellipse({} width = "{}"))", shape_text(items), items.width());
}

std::string rectangle_clause(const Items& items)
{
    return fmt::format(R"(rectangle({} width="{}"))", shape_text(items), items.width());
}

std::string round_rectangle_clause(const Items& items)
{
    // The two numbers follow the corners in the source, ellipse height first.
    return fmt::format(R"(roundrectangle({} ellipseheight="{}" ellipsewidth="{}" width = "{}"))", shape_text(items),
        items.numbers[0], items.numbers[1], items.width());
}

std::string line_clause(const Items& items)
{
    // A line keeps its end points as they were read, with no conversion through pixels. The
    // corners are stored as x1, y1, x2, y2 but written with both x values first, hence the index
    // order 0, 2, 1, 3.
    return fmt::format(R"(line({} {} band={} x1="{}" x2="{}" y1="{}" y2="{}"))", background_text(*items.background),
        pen_text(*items.pen), items.band, items.corners[0], items.corners[2], items.corners[1], items.corners[3]);
}

// A form and its function must change together: the function indexes corners, numbers and strings
// by position without checking how many were read.
struct ObjectStatement {
    std::string_view keyword;
    std::string_view form;
    std::string (*clause)(const Items&);
};

constexpr ObjectStatement object_statements[] = {
    {"dbitmap", "wr-ccccs", bitmap_clause},
    {"dcompute", "wrwsfb-nnccccss", compute_clause},
    {"dellipse", "wrphb-cccc", ellipse_clause},
    {"dline", "wrpb-cccc", line_clause},
    {"drect", "wrphb-cccc", rectangle_clause},
    {"droundrect", "wrphb-ccccnn", round_rectangle_clause},
    {"dtextrect", "wrfb-nn-ccccs", text_clause},
};

// The low half of a column's edit style; the high half is its limit.
enum StyleFlag : uint16_t { edit = 0x01, drop_down_list = 0x02, check_box = 0x04, radio_buttons = 0x08 };

struct Option {
    uint16_t bit;
    std::string_view keyword;
    // Set for an option that is written in both states; the others are left out when their bit is
    // clear.
    bool written_when_off = false;
};

constexpr uint16_t code_table_bit = 0x0080;
constexpr Option edit_options[] = {{0x2000, "edit.autoselect", true}, {0x1000, "edit.password"},
    {0x0800, "edit.autohscroll"}, {0x0400, "edit.autovscroll"}, {0x0200, "edit.hscrollbar"},
    {0x0100, "edit.vscrollbar"}, {code_table_bit, "edit.codetable"}, {0x0040, "edit.validatecode"}};
constexpr Option list_options[] = {{0x4000, "ddlb.allowedit", true}, {0x2000, "ddlb.autohscroll"},
    {0x1000, "ddlb.vscrollbar"}, {0x0800, "ddlb.showlist"}};

// For the edit options, style 0x000A1001 writes autoselect as off, password as on and a limit of
// 10. A limit of zero is left out. The text ends in a space, so more attributes can follow
// directly.
std::string options_text(std::span<const Option> options, int32_t style, std::string_view limit_keyword)
{
    std::string text;
    for (const Option& option : options) {
        if (option.written_when_off || (style & option.bit))
            text += fmt::format("{}={} ", option.keyword, gf_yes_no(style & option.bit));
    }
    if (high_word(style) != 0)
        text += fmt::format("{}={} ", limit_keyword, high_word(style));
    return text;
}

std::string check_box_text(const std::string& values)
{
    constexpr std::string_view states[] = {"on", "off", "other"};
    const GfCheckBoxValues parts = gf_split_checkbox_values(values);
    std::string text = fmt::format("checkbox.text={} ", gf_quote(parts.text));
    // The values are matched to state names by position, so the split must not return more values
    // than there are names.
    for (size_t state = 0; state < parts.values.size(); ++state)
        text += fmt::format("checkbox.{}={} ", states[state], gf_quote(parts.values[state]));
    return text;
}

// The first matching flag wins, in the order edit, drop-down list, check box, radio buttons. A
// check box without values falls through to the radio button test, and with no match the result is
// empty.
std::string edit_style_text(const GfR1Record& column)
{
    const int32_t style = column.number("editstyle");
    const GfText values = column.text("values");
    // An edit column that has values gets the code table option even if its own style bit is
    // clear.
    if (style & edit)
        return "edit.case=any " + options_text(edit_options, values ? style | code_table_bit : style, "edit.limit");
    if (style & drop_down_list)
        return "ddlb.sorted=no " + options_text(list_options, style, "ddlb.limit");
    if ((style & check_box) && values)
        return check_box_text(*values);
    return style & radio_buttons ? fmt::format("radiobuttons.columns={} ", high_word(style)) : "";
}

std::string column_clause(const Converter& converter, const GfR1Record& column, size_t id)
{
    // A column that names no font or background takes the converter's default label. That label
    // must also name a record of the right kind, or the lookup throws.
    const GfR1Record& font = converter.record(column.text("font").value_or(converter.default_font), Kind::Font);
    const GfR1Record& background =
        converter.record(column.text("bk").value_or(converter.default_background), Kind::Background);
    std::string clause = fmt::format(R"(column(id={} border="{}" alignment="{}" color="{}" height="{}" )"
                                     R"(tabsequence={} width="{}" x="{}" y="{}" {} {} {})",
        id, column.word("accent"), column.word("alignment"), column.number("color"), column.word("height"),
        column.word("tabseq"), column.word("width"), column.number("x"), column.number("y"),
        background_text(background), font_text(font), edit_style_text(column));
    if (column.word("bitmap") != 0)
        clause += "bitmapname=yes ";
    if (const GfText format = column.text("format"))
        clause += "format=" + gf_quote(*format);
    return clause + ")\r\n";
}

// An absent text gives nothing, while a text that is present but empty is still written. The
// trailing space lets results be joined as they are.
std::string quoted_attribute(std::string_view keyword, const GfText& text)
{
    return text ? fmt::format("{}={} ", keyword, gf_quote(*text)) : "";
}

std::string column_definition(const GfR1Column& column)
{
    constexpr size_t prefix_size = 3;
    const GfR1Record& attributes = column.attributes;
    std::string text = "column=(";
    // An empty type marks a computed column, which is defined by its expression instead.
    text += column.type.empty() ? quoted_attribute("compute", column.expression) : "type=" + column.type + " ";
    if (const GfText& name = column.db_name) {
        // The prefix is one character in parentheses, and the size test comes first so that index
        // 2 exists. "(u)name" gives the database name "name" with update=yes; another letter is
        // stripped in the same way but adds no update.
        const bool has_prefix = name->size() >= prefix_size && name->front() == '(' && (*name)[2] == ')';
        text += quoted_attribute("dbname", name->substr(has_prefix ? prefix_size : 0));
        text += name->starts_with("(u)") ? "update=yes " : "";
    }
    text += quoted_attribute("initial", attributes.text("initial"));
    // For a check box, edit_style_text uses the values for the column object's texts, so they are
    // not repeated here.
    if (!(attributes.number("editstyle") & check_box))
        text += quoted_attribute("values", attributes.text("values"));
    text += column.key ? "key=yes " : "";
    return text + quoted_attribute("validation", attributes.text("pattern")) + ")\r\n";
}

} // namespace

void gf_r1_region(GfR1Converter& converter, const std::string& label)
{
    constexpr std::string_view bands[] = {"header", "detail", "summary", "footer"};
    // Reading the whole statement before deciding leaves the tokens after its ";" even when the
    // region is skipped.
    const Items items = read_items(converter, "w----n-nn");
    const bool shown = items.numbers[0] != 0;
    const int32_t kind = items.numbers[2];
    if (!shown || kind < 1 || kind > std::ssize(bands))
        return;
    // Kinds count from 1 in the order of the array, so kind 2 is the detail band. The height is
    // the low 16 bits of its number, signed.
    converter.bands += fmt::format("{}(height = {})\r\n", bands[kind - 1], static_cast<int16_t>(items.numbers[1]));
    converter.region_labels[std::string(bands[kind - 1])] = label;
}

bool gf_r1_object(GfR1Converter& converter, std::string_view keyword)
{
    // The search takes no tokens, so after false the caller can still read the statement as
    // something else.
    const ObjectStatement* statement = std::ranges::find(object_statements, keyword, &ObjectStatement::keyword);
    if (statement == std::end(object_statements))
        return false;
    converter.objects += statement->clause(read_items(converter, statement->form)) + "\r\n";
    return true;
}

std::string gf_r1_write_table(GfR1Converter& converter)
{
    std::string clause = "table(\r\n ";
    for (size_t index = 0; index < converter.columns.size(); ++index) {
        const GfR1Column& column = converter.columns[index];
        clause += column_definition(column);
        // The id is the position among all columns, shown or not: with the second of three hidden,
        // the objects get ids 1 and 3. Each call appends these objects again, so the table should
        // be written once, and before the objects are output.
        if (column.shown)
            converter.objects += column_clause(converter, column.attributes, index + 1);
    }
    if (!converter.source_keyword.empty())
        clause += quoted_attribute(converter.source_keyword, converter.source_text);
    clause += quoted_attribute("update", converter.update_table);
    // The filter is kept in the table's record rather than in the converter, and a label without
    // such a record throws.
    if (!converter.table_label.empty())
        clause += quoted_attribute("filter", converter.record(converter.table_label, Kind::Table).text("filter"));
    clause += quoted_attribute("sort", converter.sort);
    // The arguments already have their written form, so they go in parentheses without quoting.
    if (converter.arguments)
        clause += "arguments=(" + *converter.arguments + ") ";
    return clause + ")\r\n ";
}

} // namespace kv
