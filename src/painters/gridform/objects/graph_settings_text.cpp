// Reading a graph's settings back as the source text of its attributes. Each attribute has a reader that
// gives its text from a graph; the settings that a dialog changed are those whose text differs before and
// after, so an attribute nobody touched keeps its text, expressions included. A reader gives nothing for what
// is not a setting of that graph: the range of an autoscaled axis is worked out from the data at each drawing.
#include "painters/gridform/objects/graph_settings_text.h"

#include "bgraph/graph.h"
#include "bgraph/graph_axes.h"
#include "painters/gridform/objects/graph_objects.h"

#include <fmt/core.h>

#include <functional>
#include <optional>

namespace kv {
namespace {

using Reader = std::function<std::optional<std::string>(const BgrGraph*)>;

// The parameter is wide enough for flags, font bytes and signed 32-bit colours alike. A bool comes
// out as "1" or "0", and a byte of a font as digits rather than as a character.
std::string number(long long value)
{
    return std::to_string(value);
}

// The definition's codes for the engine's choices.
int line_code(BgrLineStyle style)
{
    switch (style) {
    case BgrLineStyle::none:
        return 0;
    case BgrLineStyle::dash:
        return 2;
    case BgrLineStyle::dot:
        return 3;
    case BgrLineStyle::dash_dot:
        return 4;
    case BgrLineStyle::dash_dot_dot:
        return 5;
    // A style without a case of its own gets 1, so a style added to the engine reads as 1 until it
    // is given a case here.
    default:
        return 1;
    }
}

// The code is the enumerator's value plus one, so value 0 gives 1. It rests on the order in which
// BgrTick declares its values: moving or inserting one there changes the text written here.
int tick_code(BgrTick tick)
{
    return static_cast<int>(tick) + 1;
}

// Base 10 gives 2 and base e gives 3; whatever else the engine holds counts as 1.
int scale_code(BgrScaleType scale)
{
    return scale == BgrScaleType::log_10 ? 2 : scale == BgrScaleType::log_e ? 3 : 1;
}

// The actual value is picked out first and gives 1 whatever its number in the engine; the others
// give their number plus one, so 2 becomes 3.
int value_code(BgrValueType value)
{
    return value == BgrValueType::actual ? 1 : static_cast<int>(value) + 1;
}

// An alignment that is neither right nor center gives 0.
int alignment_code(BgrAlignment alignment)
{
    return alignment == BgrAlignment::right ? 1 : alignment == BgrAlignment::center ? 2 : 0;
}

// Appends the readers of one axis. The prefix is joined to the short name here, so "values." and
// "scaletype" become "values.scaletype".
void add_axis(std::vector<std::pair<std::string, Reader>>& readers, BgrAxisKind axis, const std::string& prefix)
{
    // The stored lambda captures the axis and the getter by value, because it lives on in a static
    // list after add_axis has returned; references to these locals would dangle.
    const auto add = [&](std::string_view name, auto read) {
        readers.emplace_back(prefix + std::string(name),
            [axis, read](const BgrGraph* graph) -> std::optional<std::string> { return read(graph, axis); });
    };
    // Registers a bound of the axis, which has a text only while autoscale is off. If a dialog
    // turns autoscale off, the earlier graph gives nothing and the later one a number, so the
    // bound is written even when its value is the same. If autoscale is turned on, the later graph
    // gives nothing and the old text of the bound stays.
    const auto add_range = [&](std::string_view name, double (*read)(const BgrGraph*, BgrAxisKind)) {
        readers.emplace_back(
            prefix + std::string(name), [axis, read](const BgrGraph* graph) -> std::optional<std::string> {
                if (BGR_GETAXISAUTOSCALE(graph, axis))
                    return std::nullopt;
                // fmt writes a double with the fewest digits that read back to the same value, 0.1
                // as "0.1", so two different bounds do not collapse into one text.
                return fmt::format("{}", read(graph, axis));
            });
    };
    add("autoscale", [](const BgrGraph* g, BgrAxisKind a) { return number(BGR_GETAXISAUTOSCALE(g, a)); });
    add("label", [](const BgrGraph* g, BgrAxisKind a) { return BGR_GETAXISLABEL(g, a); });
    add("majordivisions", [](const BgrGraph* g, BgrAxisKind a) { return number(BGR_GETAXISMAJORDIVS(g, a)); });
    add("minordivisions", [](const BgrGraph* g, BgrAxisKind a) { return number(BGR_GETAXISMINORDIVS(g, a)); });
    add("majortic", [](const BgrGraph* g, BgrAxisKind a) { return number(tick_code(BGR_GETAXISMAJORTIC(g, a))); });
    add("minortic", [](const BgrGraph* g, BgrAxisKind a) { return number(tick_code(BGR_GETAXISMINORTIC(g, a))); });
    add("scaletype", [](const BgrGraph* g, BgrAxisKind a) { return number(scale_code(BGR_GETAXISSCALETYPE(g, a))); });
    add("scalevalue", [](const BgrGraph* g, BgrAxisKind a) { return number(value_code(BGR_GETAXISVALUETYPE(g, a))); });
    add("shadebackedge", [](const BgrGraph* g, BgrAxisKind a) { return number(BGR_GETAXISSHADEBACKEDGE(g, a)); });
    add_range("maximumvalue", BGR_GETAXISMAXVAL);
    add_range("minimumvalue", BGR_GETAXISMINVAL);
    add("roundto", [](const BgrGraph* g, BgrAxisKind a) { return fmt::format("{}", BGR_GETAXISROUNDTO(g, a)); });
    // These getters all answer a line style, so one lambda serves them and line_code turns the
    // result into its code. Another line of the axis needs just a row here.
    constexpr std::pair<std::string_view, BgrLineStyle (*)(const BgrGraph*, BgrAxisKind)> lines[] = {
        {"droplines", BGR_GETAXISDROPLINES}, {"frame", BGR_GETAXISFRAME}, {"majorgridline", BGR_GETAXISMAJORGRIDLINE},
        {"minorgridline", BGR_GETAXISMINORGRIDLINE}, {"originline", BGR_GETAXISORIGINLINE},
        {"primaryline", BGR_GETAXISPRIMARYLINE}, {"secondaryline", BGR_GETAXISSECONDARYLINE}};
    for (const auto& [name, getter] : lines)
        add(name, [getter](const BgrGraph* g, BgrAxisKind a) { return number(line_code(getter(g, a))); });
}

// A font's height is kept in points, negative, at the screen's 96 dots an inch.
std::string font_height(const LOGFONT& font)
{
    if (font.lfHeight >= 0)
        return number(font.lfHeight);
    // Adding 48, half of 96, rounds to the nearest point: -16 gives (1152 + 48) / 96 = 12 and so
    // "-12", -13 gives 984 / 96 = 10 and so "-10". The sign is taken off first because integer
    // division cuts towards zero.
    return number(-((-font.lfHeight * 72 + 48) / 96));
}

void add_display(std::vector<std::pair<std::string, Reader>>& readers, BgrTextCode code, const std::string& prefix)
{
    const auto add = [&](std::string_view name, std::function<std::string(const BgrDisplayAttributes&)> read) {
        readers.emplace_back(
            prefix + std::string(name), [code, read](const BgrGraph* graph) -> std::optional<std::string> {
                // The attributes are fetched anew at each read, so the same reader can run on the
                // earlier and the later graph in turn with nothing carried over.
                BgrDisplayAttributes look;
                BGR_GETDISPLAYATTRIBUTES(graph, code, look);
                return read(look);
            });
    };
    add("alignment", [](const BgrDisplayAttributes& d) { return number(alignment_code(d.alignment)); });
    add("autosize", [](const BgrDisplayAttributes& d) { return number(d.autosize); });
    // Colours are written as signed 32-bit numbers, so one with the top bit set comes out
    // negative: 0xFFFFFFFF gives "-1".
    add("backcolor",
        [](const BgrDisplayAttributes& d) { return number(static_cast<std::int32_t>(d.background_color)); });
    add("textcolor", [](const BgrDisplayAttributes& d) { return number(static_cast<std::int32_t>(d.text_color)); });
    add("format", [](const BgrDisplayAttributes& d) { return d.format; });
    add("font.face", [](const BgrDisplayAttributes& d) { return d.font.lfFaceName; });
    add("font.height", [](const BgrDisplayAttributes& d) { return font_height(d.font); });
    add("font.weight", [](const BgrDisplayAttributes& d) { return number(d.font.lfWeight); });
    add("font.italic", [](const BgrDisplayAttributes& d) { return number(d.font.lfItalic); });
    add("font.underline", [](const BgrDisplayAttributes& d) { return number(d.font.lfUnderline); });
    add("font.strikethrough", [](const BgrDisplayAttributes& d) { return number(d.font.lfStrikeOut); });
}

const std::vector<std::pair<std::string, Reader>>& readers()
{
    // Built at the first call and then kept unchanged for the rest of the program. The order of
    // this list is the order in which changed attributes are written.
    static const std::vector<std::pair<std::string, Reader>> all = [] {
        std::vector<std::pair<std::string, Reader>> list{
            {"graphtype", [](const BgrGraph* g) { return number(dav_graph_code_of_type(BGR_GETGRAPHTYPE(g))); }},
            {"title", [](const BgrGraph* g) { return BGR_GETTITLE(g); }},
            {"legend", [](const BgrGraph* g) { return number(static_cast<int>(BGR_GETLEGEND(g))); }},
            {"color", [](const BgrGraph* g) { return number(static_cast<std::int32_t>(BGR_GETCOLOR(g))); }},
            {"backcolor", [](const BgrGraph* g) { return number(static_cast<std::int32_t>(BGR_GETBKCOLOR(g))); }},
            {"shadecolor", [](const BgrGraph* g) { return number(static_cast<std::int32_t>(BGR_GETSHADECOLOR(g))); }},
            {"perspective", [](const BgrGraph* g) { return number(BGR_GETPERSPECTIVE(g)); }},
            {"rotation", [](const BgrGraph* g) { return number(BGR_GETROTATION(g)); }},
            {"elevation", [](const BgrGraph* g) { return number(BGR_GETELEVATION(g)); }},
            {"depth", [](const BgrGraph* g) { return number(BGR_GETDEPTH(g)); }},
            {"spacing", [](const BgrGraph* g) { return number(BGR_GETGAP(g)); }},
            {"overlappercent", [](const BgrGraph* g) { return number(BGR_GETOVERLAP(g)); }},
        };
        add_axis(list, BgrAxisKind::category, "category.");
        add_axis(list, BgrAxisKind::series, "series.");
        add_axis(list, BgrAxisKind::value, "values.");
        // These prefixes end in a dot and the font names hold one of their own, so a full name
        // looks like "category.labeldispattr.font.face".
        constexpr std::pair<BgrTextCode, std::string_view> texts[] = {{BgrTextCode::title, "title.dispattr."},
            {BgrTextCode::legend, "legend.dispattr."}, {BgrTextCode::category_axis, "category.dispattr."},
            {BgrTextCode::category_label, "category.labeldispattr."}, {BgrTextCode::series_axis, "series.dispattr."},
            {BgrTextCode::series_label, "series.labeldispattr."}, {BgrTextCode::value_axis, "values.dispattr."},
            {BgrTextCode::value_label, "values.labeldispattr."}};
        for (const auto& [code, prefix] : texts)
            add_display(list, code, std::string(prefix));
        return list;
    }();
    return all;
}

} // namespace

// The two graphs are only read, and they have to be separate: the earlier one must still hold the
// settings from before the dialog, since the same graph passed twice gives 0.
int dav_take_graph_changes(const BgrGraph* before, const BgrGraph* after, DavGraphPart& graph)
{
    int changed = 0;
    for (const auto& [name, read] : readers()) {
        std::optional<std::string> now = read(after);
        // A missing text in the later graph is passed over, so an attribute is never cleared here.
        // One that has a text only in the later graph counts as changed.
        if (!now || read(before) == now)
            continue;
        // The plain text replaces whatever the attribute held, an expression too, which is why
        // equal texts must be skipped before this point.
        dav_set_graph_attribute(graph, name, std::move(*now));
        ++changed;
    }
    return changed;
}

} // namespace kv
