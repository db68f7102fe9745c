// Reading a style string: "style(type=grid) column(font.face='Arial' font.height=-10) gridform(units=1)".
// Settings take effect in the order written, so a type overwrites the measures given before it.
#include "gf/definition/generator_style.h"

#include "gf/definition/attribute.h"
#include "gf/definition/syntax.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/profile.h"

#include <algorithm>
#include <set>

namespace kv {

namespace {

using enum GfForm;

// Turns a style string into the GfGenStyle that the generators work from. StyleReader starts with
// default measures, then walks the tokens clause by clause, matching keywords against tables of
// attributes whose slots point into the style. Choosing a type sets several fields at once, and a
// last step fills in measures the string left open. All of this shares the current units: a
// default measure or a font height is converted with the units in force at that moment and isn't
// converted again, so the order of clauses matters. The same conversions also serve the public
// GfScreenUnits.
constexpr size_t max_face_name = 31;
// In pixels, as the height of a LOGFONT. A positive height is that of the whole character cell.
constexpr int initial_font_height = 13;

// Character units are 1/32 of the system font's width of 8 pixels, and 1/64 of its height of 16.
constexpr int character_units_per_pixel = 4;
// Units to the inch: thousandths of an inch here, thousandths of a centimetre below, with 2.54 cm
// to the inch.
constexpr int inch_units = 1000;
constexpr int centimetre_units = 2540;

// Multiplies in 64 bits before narrowing, and truncates. In character units 1 pixel becomes 5 and
// 15 pixels become 61; the extra 1 is lost again in to_pixels, since 61 / 4 is 15.
int32_t to_units(GfUnits units, int64_t pixels)
{
    if (units == GfUnits::Characters)
        return static_cast<int32_t>(pixels * character_units_per_pixel + 1);
    if (units == GfUnits::Pixels)
        return static_cast<int32_t>(pixels);
    // Whatever isn't characters, pixels or inches is taken as centimetres, so a further kind of
    // units would need its own case here and in to_pixels.
    return static_cast<int32_t>(pixels * (units == GfUnits::Inches ? inch_units : centimetre_units) / screen_dpi);
}

int32_t to_pixels(GfUnits units, int64_t value)
{
    if (units == GfUnits::Characters)
        return static_cast<int32_t>(value / character_units_per_pixel);
    if (units == GfUnits::Pixels)
        return static_cast<int32_t>(value);
    const int per_inch = units == GfUnits::Inches ? inch_units : centimetre_units;
    // to_units truncates, so the way back has to round to the nearest pixel. At 96 dots per inch,
    // 1 pixel becomes 10 thousandths of an inch; back again, (960 + 499) / 1000 gives 1, where
    // plain division would give 0. The - 1 makes an exact half go down.
    return static_cast<int32_t>((value * screen_dpi + per_inch / 2 - 1) / per_inch);
}

// The font attributes of one clause. Giving any replaces the whole font.
struct FontSettings {
    int32_t height = 0, width = 0, weight = 0, charset = 0, family = 0;
    // -1 means not given and leaves the pitch bits of the font at 0. A pitch of 0 is a value of
    // its own, which font() turns into a fixed pitch.
    int32_t pitch = -1;
    bool italic = false, underline = false, strikethrough = false;
    GfText face;

    LOGFONT font(GfScreenUnits units) const;
};

// Builds the LOGFONT from these settings alone, so an attribute that the clause leaves out gets
// the value above and not that of the former font. After column(font.height=-10) the face name is
// empty and the weight is 0.
LOGFONT FontSettings::font(GfScreenUnits units) const
{
    constexpr int families = 5;
    LOGFONT font{.lfHeight = gf_font_height_in_pixels(height, units),
        .lfWidth = units.x_pixels(width),
        .lfWeight = weight,
        .lfItalic = italic,
        .lfUnderline = underline,
        .lfStrikeOut = strikethrough,
        .lfCharSet = static_cast<uint8_t>(charset),
        .lfFaceName = face.value_or("").substr(0, max_face_name)};
    // 2 gives a variable pitch, 0 and 1 a fixed one. Any other number leaves the bits at 0, which
    // is GDI's default pitch.
    if (pitch >= 0 && pitch <= VARIABLE_PITCH)
        font.lfPitchAndFamily = pitch == VARIABLE_PITCH ? VARIABLE_PITCH : FIXED_PITCH;
    // GDI keeps the family in the high four bits, in steps of FF_ROMAN, which is 16. Pitch 2 with
    // family 2 gives 2 | 32 = 34, a variable FF_SWISS font. The family has to come after the
    // pitch, whose plain assignment would wipe it out.
    if (family >= 1 && family <= families)
        font.lfPitchAndFamily |= static_cast<uint8_t>(family * FF_ROMAN);
    return font;
}

// Reads one string, once: the clauses use up tokens_ from front to back and write straight into
// style_. As given_ holds addresses of fields in style_, the reader must stay where it is until
// complete() has run.
class StyleReader {
public:
    explicit StyleReader(std::string_view text);
    GfGenStyle read();

private:
    std::optional<std::string> next_keyword();
    void read_setting(const GfAttributes& settings, const std::string& keyword);
    void read_clause(const std::string& name);
    void read_gridform();
    void read_style();
    void read_look(GfGenLook& look, GfAttributes settings);
    void read_group();
    void read_crosstab();
    void choose_type(const std::string& type);
    bool switch_layout(GfLayout layout, GfStyle processing);
    void set_grid_measures();
    void set_form_look(int16_t column_border);
    void complete();

    std::array<int32_t*, 4> band_margins()
    {
        return {&style_.header_top_margin, &style_.header_bottom_margin, &style_.detail_top_margin,
            &style_.detail_bottom_margin};
    }

    Tokenizer tokens_;
    GfGenStyle style_;
    // Holds the slots of int32_t settings; narrower numbers, flags and texts aren't entered. The
    // pointers are compared but not followed, which matters for font attributes: their slots lie
    // in a local of read_look that is gone when complete() looks.
    std::set<const int32_t*> given_; // the measures that the string sets itself
};

StyleReader::StyleReader(std::string_view text)
    : tokens_(text)
{
    constexpr int line_gap = 15;
    // The units are still characters here, so the margins and the horizontal spread start at 5 and
    // the vertical spread at 61. A later units setting doesn't convert them.
    style_.left_margin = style_.horizontal_spread = style_.to.x(1);
    for (int32_t* margin : band_margins())
        *margin = style_.to.y(1);
    style_.vertical_spread = style_.to.y(line_gap);
    // Both looks start with the same font. Its face is the substitute that the profile names for
    // Helv, or Helv itself when there is no entry.
    style_.column.font = style_.text.font = {.lfHeight = initial_font_height,
        .lfWeight = FW_NORMAL,
        .lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS,
        .lfFaceName = GetProfileString("FontSubstitutes", "Helv", "Helv").substr(0, max_face_name)};
}

GfGenStyle StyleReader::read()
{
    while (gf_next_is(tokens_, TokenKind::word)) {
        const std::string name = gf_read_word(tokens_);
        gf_expect(tokens_, TokenKind::open_paren);
        read_clause(name);
        gf_expect(tokens_, TokenKind::close_paren);
    }
    // Has to wait for the last clause, since it needs the final layout and borders and the full
    // set of given measures. With an empty source it is skipped, and the style keeps the values it
    // started with.
    if (!tokens_.source().empty())
        complete();
    return style_;
}

// Gives nothing when the next token isn't a word, and leaves that token unread. This ends the
// loops of the clauses at the closing parenthesis, which read() then expects.
std::optional<std::string> StyleReader::next_keyword()
{
    if (!gf_next_is(tokens_, TokenKind::word))
        return std::nullopt;
    std::string keyword = gf_read_word(tokens_);
    gf_expect_mark(tokens_, "=");
    return keyword;
}

// The table holds the keywords that a clause allows and the place for each value, so an unknown
// keyword fails before its value is read.
void StyleReader::read_setting(const GfAttributes& settings, const std::string& keyword)
{
    const GfAttribute* setting = gf_find_attribute(settings, keyword, gf_in_source);
    gf_require(setting);
    gf_read_plain_attribute(tokens_, *setting, gf_in_source);
    if (std::holds_alternative<int32_t*>(setting->slot))
        given_.insert(std::get<int32_t*>(setting->slot));
}

// Clauses may come in any order and more than once. A repeated one goes on from what the earlier
// one left, except for fields that its reader resets. An unknown name fails at the last test, the
// one for title.
void StyleReader::read_clause(const std::string& name)
{
    if (name == "gridform")
        return read_gridform();
    if (name == "style")
        return read_style();
    if (name == "group")
        return read_group();
    if (name == "crosstab")
        return read_crosstab();
    if (name == "text")
        return read_look(style_.text, {{"alignment", Integer, &style_.text_alignment}});
    if (name == "column") {
        return read_look(style_.column,
            {{"edit.autoselect", Flag, &style_.auto_select}, {"edit.autohscroll", Flag, &style_.auto_hscroll},
                {"edit.autovscroll", Flag, &style_.auto_vscroll},
                {"edit.focusrectangle", Flag, &style_.focus_rectangle}});
    }
    gf_require(name == "title");
    style_.title = gf_expect(tokens_, TokenKind::string);
}

// Each such clause starts again from the default colour, timer interval and units.
void StyleReader::read_gridform()
{
    style_.color = gf_window_color;
    style_.timer_interval = 0;
    // Back to character units, which also undoes the inches chosen by type=label. Clauses whose
    // measures depend on the units therefore have to follow this one.
    style_.to = {};
    GfLabelSettings& label = style_.label;
    const GfAttributes settings = {
        {"color", Integer, &style_.color},
        {"processing", Integer, &style_.processing},
        {"rows_per_detail", Integer, &style_.rows_per_detail},
        GfAttribute{"units", Integer, &style_.to.units}.range(0, 3),
        {"timer_interval", Integer, &style_.timer_interval},
        {"message.title", Text, &style_.message_title},
        {"label.name", Text, &label.name},
        {"label.width", Integer, &label.width},
        {"label.height", Integer, &label.height},
        {"label.columns", Integer, &label.columns},
        {"label.columns.spacing", Integer, &label.columns_spacing},
        {"label.rows", Integer, &label.rows},
        {"label.rows.spacing", Integer, &label.rows_spacing},
        {"label.ellipse_height", Integer, &label.ellipse_height},
        {"label.ellipse_width", Integer, &label.ellipse_width},
        {"label.topdown", Flag, &label.topdown},
        {"label.sheet", Flag, &label.sheet},
        {"label.shape", Shape, &label.shape},
        {"print.margin.left", Integer, &style_.print.margin_left},
        {"print.margin.right", Integer, &style_.print.margin_right},
        {"print.margin.top", Integer, &style_.print.margin_top},
        {"print.margin.bottom", Integer, &style_.print.margin_bottom},
    };
    while (const auto keyword = next_keyword()) {
        // Looked up before the value is read, while it is still the next token. A label.shape with
        // an unknown word is let pass; a bad value for another keyword, or a bad shape that isn't
        // a word, still fails the string.
        const bool any_word_will_do = keyword == "label.shape" && gf_next_is(tokens_, TokenKind::word);
        try {
            read_setting(settings, *keyword);
        } catch (const GfSyntaxError&) {
            gf_require(any_word_will_do);
        }
    }
}

void StyleReader::read_style()
{
    const GfAttributes settings = {
        {"report", Flag, &style_.report},
        {"table_qualify_names", Flag, &style_.qualify_names},
        {"horizontal_spread", Integer, &style_.horizontal_spread},
        {"vertical_spread", Integer, &style_.vertical_spread},
        {"vertical_size", Integer, &style_.vertical_size},
        {"left_margin", Integer, &style_.left_margin},
        {"header_top_margin", Integer, &style_.header_top_margin},
        {"header_bottom_margin", Integer, &style_.header_bottom_margin},
        {"detail_top_margin", Integer, &style_.detail_top_margin},
        {"detail_bottom_margin", Integer, &style_.detail_bottom_margin},
    };
    while (const auto keyword = next_keyword()) {
        // A type stands for a group of fields, so it has no slot and is acted on at once. In
        // character units, style(left_margin=20 type=grid) ends with a margin of 13, and
        // style(type=grid left_margin=20) with 20.
        if (keyword == "type")
            choose_type(gf_read_word(tokens_));
        else
            read_setting(settings, *keyword);
        // Overrules an edit.autohscroll read earlier, while a column clause further on can turn
        // scrolling back on.
        if (keyword == "report" && style_.report)
            style_.auto_hscroll = false;
    }
}

// settings comes in with the keywords of one clause only. It is a copy, so the keywords common to
// columns and texts can be added to it.
void StyleReader::read_look(GfGenLook& look, GfAttributes settings)
{
    FontSettings font;
    settings.insert(settings.end(),
        {
            {"border", Integer, &look.border},
            {"color", Integer, &look.color},
            {"background.color", Integer, &look.background_color},
            {"background.mode", Integer, &look.background_mode},
            {"font.height", Integer, &font.height},
            {"font.width", Integer, &font.width},
            {"font.weight", Integer, &font.weight},
            {"font.italic", Switch, &font.italic},
            {"font.underline", Switch, &font.underline},
            {"font.strikethrough", Switch, &font.strikethrough},
            {"font.charset", Integer, &font.charset},
            {"font.pitch", Integer, &font.pitch},
            {"font.family", Integer, &font.family},
            {"font.face", Text, &font.face},
        });
    while (const auto keyword = next_keyword()) {
        read_setting(settings, *keyword);
        // Rebuilt after each font attribute from all those read so far in this clause. A clause
        // without any leaves the font as it was.
        if (keyword->starts_with("font."))
            look.font = font.font(style_.to);
    }
}

// Takes bare words and numbers without an equals sign: group(1 3 newpage) gives columns 1 and 3
// and a new page. Numbers keep their order and duplicates, and a second clause adds to them.
void StyleReader::read_group()
{
    while (!gf_next_is(tokens_, TokenKind::close_paren)) {
        if (tokens_.skip_word("newpage"))
            style_.new_page = true;
        else if (tokens_.skip_word("resetpagecount"))
            style_.reset_page_count = true;
        else
            style_.group_columns.push_back(gf_read_integer(tokens_));
    }
}

void StyleReader::read_crosstab()
{
    const GfAttributes settings = {
        {"columns", Text, &style_.crosstab_columns},
        {"rows", Text, &style_.crosstab_rows},
        {"values", Text, &style_.crosstab_values},
        {"crosstabonly", Flag, &style_.crosstab_only},
    };
    while (const auto keyword = next_keyword())
        read_setting(settings, *keyword);
}

// Tabular and the grid kinds are applied each time they are named. The others change nothing when
// their layout is already chosen, so a second type=form doesn't reset what was set after the
// first.
void StyleReader::choose_type(const std::string& type)
{
    if (type == "tabular") {
        style_.layout = GfLayout::Tabular;
        style_.processing = GfStyle::Default;
        style_.focus_rectangle = true;
    } else if (type == "grid" || type == "spreadsheet" || type == "query") {
        // Or-ed in, so that a later type=grid doesn't clear it.
        style_.query |= type == "query";
        set_grid_measures();
    } else if (type == "form") {
        if (!switch_layout(GfLayout::Form, GfStyle::Default))
            return;
        style_.focus_rectangle = false;
        set_form_look(1);
    } else if (type == "label") {
        if (!switch_layout(GfLayout::Label, GfStyle::Label))
            return;
        // The units have to change before set_form_look converts its spread: at 96 dots per inch,
        // 6 pixels then become 62 thousandths of an inch.
        style_.to.units = GfUnits::Inches;
        set_form_look(0);
    } else if (type == "graph") {
        switch_layout(GfLayout::Graph, GfStyle::Graph);
    } else if (type == "group") {
        switch_layout(GfLayout::Group, GfStyle::Default);
    } else {
        gf_require(type == "crosstab");
        switch_layout(GfLayout::Crosstab, GfStyle::Crosstab);
    }
}

bool StyleReader::switch_layout(GfLayout layout, GfStyle processing)
{
    if (style_.layout == layout)
        return false;
    style_.layout = layout;
    style_.processing = processing;
    return true;
}

void StyleReader::set_grid_measures()
{
    style_.layout = GfLayout::Tabular;
    style_.processing = GfStyle::Grid;
    // In character units this is 13, and 9 for the bands below. Both are written without regard to
    // given_.
    style_.left_margin = style_.horizontal_spread = style_.to.x(3);
    for (int32_t* margin : band_margins())
        *margin = style_.to.y(2);
}

void StyleReader::set_form_look(int16_t column_border)
{
    constexpr int16_t right_aligned = 1;
    constexpr int16_t opaque = 0;
    style_.text_alignment = right_aligned;
    style_.column.border = column_border;
    style_.column.background_mode = style_.text.background_mode = opaque;
    style_.column.background_color = style_.text.background_color = gf_window_color;
    style_.horizontal_spread = style_.to.x(6);
}

// Borders need room around them, and paper needs margins.
void StyleReader::complete()
{
    // measure has to be the field of style_ itself, since given_ is searched by address and a copy
    // wouldn't be found.
    const auto unless_given = [&](int32_t& measure, int32_t value) {
        if (!given_.contains(&measure))
            measure = value;
    };
    // Comes first, as the tests below go by the layout. A group without columns then counts as a
    // plain table if its processing is still the default.
    if (style_.layout == GfLayout::Group && style_.group_columns.empty())
        style_.layout = GfLayout::Tabular;
    if (style_.layout == GfLayout::Form)
        unless_given(style_.left_margin, style_.to.x(8));

    const bool is_plain_table = style_.layout == GfLayout::Tabular && style_.processing == GfStyle::Default;
    if (style_.layout == GfLayout::Group
        || (is_plain_table && (style_.column.border != 0 || style_.text.border != 0))) {
        unless_given(style_.horizontal_spread, style_.to.x(4));
        // Follows the spread settled just before. With neither given, both are 17 in character
        // units; with only horizontal_spread=40 given, both are 40.
        unless_given(style_.left_margin, style_.horizontal_spread);
        for (int32_t* margin : band_margins())
            unless_given(*margin, style_.to.y(4));
    }
    GfPrintSettings& print = style_.print;
    for (int32_t* margin : {&print.margin_left, &print.margin_right, &print.margin_top, &print.margin_bottom}) {
        // Zero counts as not set, even where the string says 0. The margin becomes a quarter of an
        // inch: at 96 dots per inch that is 24 pixels, or 97 in character units and 250 in
        // thousandths of an inch.
        if (*margin == 0)
            *margin = style_.to.x(screen_dpi / 4);
    }
}

} // namespace

// With the fixed metrics of the screen, the two directions convert alike.
int32_t GfScreenUnits::x(int64_t pixels) const
{
    return to_units(units, pixels);
}

int32_t GfScreenUnits::y(int64_t pixels) const
{
    return to_units(units, pixels);
}

int32_t GfScreenUnits::x_pixels(int64_t value) const
{
    return to_pixels(units, value);
}

int32_t GfScreenUnits::y_pixels(int64_t value) const
{
    return to_pixels(units, value);
}

int gf_font_height_in_pixels(int32_t height, GfScreenUnits units)
{
    // At 96 dots per inch, -10 points become -13, as MulDiv rounds -13.33. The sign is kept
    // because GDI takes a negative height as that of the characters and a positive one as that of
    // the cell.
    return height < 0 ? MulDiv(height, screen_dpi, points_per_inch) : units.y_pixels(height);
}

GfGenStyle gf_read_style_string(std::string_view text)
{
    return StyleReader(text).read();
}

} // namespace kv
