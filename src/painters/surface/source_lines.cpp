// Property lines and the notation of their values.

#include "painters/surface/source_lines.h"

#include "platform/kernel/text.h"
#include "rtfunc/windows/units.h"
#include "shared/number_text.h"

#include <array>
#include <cmath>

namespace kv {
namespace {

// Builds the text of an object's properties, one line each, in the notation of the source. Lookup
// functions turn stored numbers into names, and an out-of-range number gets a fallback name
// instead of reading past a table. Lengths are turned from pixels into units, preferring the units
// stored with the object as long as they still match its pixels. The property writer appends to a
// shared block and leaves out most values that equal their base, so a caller hands over each value
// with its default or its ancestor's value.
template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, int value, std::string_view otherwise)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : otherwise;
}

// In these tables the position is the stored value, so the order of the names must not change.
// Fill pattern 3, for example, is fdiagonal.
constexpr std::array<std::string_view, 4> border_styles = {"StyleBox", "StyleRaised", "StyleLowered", "StyleShadowBox"};
constexpr std::array<std::string_view, 7> fill_patterns = {
    "solid", "horizontal", "vertical", "fdiagonal", "bdiagonal", "square", "diamond"};
constexpr std::array<std::string_view, 6> line_styles = {
    "continuous", "dash", "dot", "dashdot", "dashdotdot", "transparent"};
constexpr std::array<std::string_view, 3> alignments = {"Left", "Center", "Right"};
constexpr std::array<std::string_view, 4> vertical_alignments = {"MultiLine", "Top", "VCenter", "Bottom"};
constexpr std::array<std::string_view, 17> graph_types = {"AreaGraph", "BarGraph", "Bar3DGraph", "Bar3DObjGraph",
    "BarStackGraph", "BarStack3DObjGraph", "ColGraph", "Col3DGraph", "Col3DObjGraph", "ColStackGraph",
    "ColStack3DObjGraph", "LineGraph", "PieGraph", "ScatterGraph", "Pie3D", "Area3D", "Line3D"};
constexpr std::array<std::string_view, 5> legends = {"NoLegend", "AtLeft", "AtRight", "AtTop", "AtBottom"};
constexpr std::array<std::string_view, 3> scale_types = {"Linear", "Log10", "LogE"};
constexpr std::array<std::string_view, 4> scale_values = {"Actual", "Cumulative", "Percentage", "CumulativePercent"};
constexpr std::array<std::string_view, 4> tics = {"NoTic", "Inside", "Outside", "Straddle"};

constexpr std::uint8_t end_of_input_byte = 255;

} // namespace

// Puts a tilde before quotes and tildes and writes line ends and byte 255 as codes. The text a"b~c
// becomes a~"b~~c. Each character is read once from the original, so the tildes added here are not
// escaped again.
std::string kvws_escape_source_string(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"':
        case '~':
            escaped += '~';
            escaped += c;
            break;
        case '\r':
            escaped += "~r";
            break;
        case '\n':
            escaped += "~n";
            break;
        default:
            // A plain char may be signed, in which case byte 255 would read as -1 and never match
            // without the cast.
            if (static_cast<std::uint8_t>(c) == end_of_input_byte)
                escaped += "~255";
            else
                escaped += c;
        }
    }
    return escaped;
}

std::string_view kvws_border_style_name(int value)
{
    return name_in(border_styles, value, border_styles[0]);
}

std::string_view kvws_fill_pattern_name(int value)
{
    return name_in(fill_patterns, value, fill_patterns[0]);
}

std::string_view kvws_line_style_name(int value)
{
    return name_in(line_styles, value, line_styles[0]);
}

std::string_view kvws_alignment_name(int value)
{
    return name_in(alignments, value, alignments[0]);
}

std::string_view kvws_vtext_align_name(int value)
{
    // Unlike the other tables, this one falls back to its last name, Bottom, and not to its first.
    return name_in(vertical_alignments, value, vertical_alignments[3]);
}

std::string_view kvws_char_set_name(int value)
{
    switch (value) {
    case 1:
        return "DefaultCharSet";
    case 2:
        return "Symbol";
    case 128:
        return "ShiftJIS";
    case 129:
        return "Hangeul";
    case 136:
        return "ChinesBig5";
    case 255:
        return "Oem";
    default:
        return "Ansi";
    }
}

// The family is in the upper four bits and the pitch in the lowest two. A value of 34 is 32 + 2,
// which gives Swiss here and Variable from the pitch function. Values below 16 carry no family.
std::string_view kvws_font_family_name(int pitch_and_family)
{
    if (pitch_and_family < 16)
        return "AnyFont";
    switch (pitch_and_family & 0xF0) {
    case 16:
        return "Roman";
    case 32:
        return "Swiss";
    case 48:
        return "Modern";
    case 64:
        return "Script";
    default:
        return "Decorative";
    }
}

std::string_view kvws_font_pitch_name(int pitch_and_family)
{
    constexpr std::array<std::string_view, 4> pitches = {"Default", "Fixed", "Variable", "Variable"};
    // Masking with 3 leaves 0 to 3, so the index always fits the table of four.
    return pitches[static_cast<std::size_t>(pitch_and_family & 3)];
}

std::string_view kvws_mask_data_type_name(int value)
{
    // Values 0 and 1 share a name, and so does any value out of range.
    constexpr std::array<std::string_view, 7> types = {
        "StringMask", "StringMask", "NumericMask", "DateMask", "TimeMask", "DateTimeMask", "DecimalMask"};
    return name_in(types, value, types[0]);
}

std::string_view kvws_graph_type_name(int value)
{
    return name_in(graph_types, value, graph_types[0]);
}

std::string_view kvws_legend_name(int value)
{
    return name_in(legends, value, legends[0]);
}

std::string_view kvws_scale_type_name(int value)
{
    return name_in(scale_types, value, scale_types[0]);
}

std::string_view kvws_scale_value_name(int value)
{
    return name_in(scale_values, value, scale_values[0]);
}

std::string_view kvws_tic_name(int value)
{
    return name_in(tics, value, tics[0]);
}

void kvws_add_line(std::string& block, std::string_view text)
{
    block.append(text).append(kvws_line_end);
}

// Writes one item to a line, each line but the last ending in a comma and the continuation sign &.
// Items a and b give string Item[]={"a",& and then "b"}. An empty list is written as an array of
// one empty string.
void kvws_add_items(std::string& block, std::span<const std::string> items)
{
    if (items.empty()) {
        kvws_add_line(block, "string Item[]={\"\"}");
        return;
    }
    block += "string Item[]={";
    for (std::size_t i = 0; i < items.size(); ++i) {
        block.append("\"").append(kvws_escape_source_string(items[i])).append("\"");
        block.append(i + 1 < items.size() ? ",&" : "}").append(kvws_line_end);
    }
}

namespace {

// Stored units count as long as they convert to the present pixels. Once a control has been moved
// or resized they no longer do, and they are ignored.
bool stored_units_hold(KvwsLength length, bool vertical)
{
    return length.stored && (vertical ? y_to_pixels(*length.stored) : x_to_pixels(*length.stored)) == length.pixels;
}

} // namespace

// Several unit values can fall on the same pixel, so converting back from pixels could change a
// value that nobody edited. Returning the stored units avoids that.
int kvws_units(KvwsLength length, bool vertical)
{
    if (stored_units_hold(length, vertical))
        return *length.stored;
    // The size is converted without its sign and the sign is put back, so that -10 and 10 pixels
    // give the same number of units.
    const int magnitude = length.pixels < 0 ? -length.pixels : length.pixels;
    const int units = vertical ? y_to_units(magnitude) : x_to_units(magnitude);
    return length.pixels < 0 ? -units : units;
}

std::string kvws_units_text(KvwsLength length, bool vertical)
{
    return std::to_string(kvws_units(length, vertical));
}

bool kvws_is_zero_length(KvwsLength length, bool vertical)
{
    return kvws_units(length, vertical) == 0;
}

KvwsLengths kvws_lengths(int x, int y, int width, int height, const std::optional<FnStoredPlace>& stored)
{
    // Without a stored place each of the four lengths has no stored units, and kvws_units converts
    // from pixels.
    const auto of = [&](int FnStoredPlace::* field) {
        return stored ? std::optional<int>((*stored).*field) : std::nullopt;
    };
    return {{x, of(&FnStoredPlace::x)}, {y, of(&FnStoredPlace::y)}, {width, of(&FnStoredPlace::width)},
        {height, of(&FnStoredPlace::height)}};
}

KvwsLengths kvws_lengths(const FnControlAttributes& record)
{
    return kvws_lengths(record.x, record.y, record.width, record.height, record.stored_place);
}

// Every line written sets wrote_, including those that go through line and items, so it tells
// whether any property was written.
void KvwsPropertyLines::write(std::string_view head, std::string_view value)
{
    block_.append(prefix_).append(head).append(value).append(kvws_line_end);
    wrote_ = true;
}

void KvwsPropertyLines::line(std::string_view text)
{
    block_.append(prefix_).append(text).append(kvws_line_end);
    wrote_ = true;
}

void KvwsPropertyLines::items(std::span<const std::string> items)
{
    // The item lines go into the block without the prefix that the other properties get.
    kvws_add_items(block_, items);
    wrote_ = true;
}

// Written without comparing to a base. Stops 8 and 16 give {8, 16}, and an empty list gives {0}.
void KvwsPropertyLines::tab_stops(std::span<const int> stops)
{
    std::string joined;
    for (const int stop : stops)
        joined += (joined.empty() ? "" : ", ") + std::to_string(stop);
    write("int TabStop[]=", "{" + (stops.empty() ? std::string("0") : joined) + "}");
}

void KvwsPropertyLines::integer(std::string_view head, int value, int base)
{
    if (value != base)
        write(head, std::to_string(value));
}

void KvwsPropertyLines::color(std::string_view head, std::uint32_t value, std::uint32_t base)
{
    if (value != base)
        write(head, std::to_string(value));
}

void KvwsPropertyLines::back_color(std::string_view head, std::uint32_t value, std::optional<std::uint32_t> ancestor)
{
    // With an ancestor, the colour is left out if it equals the ancestor's. Without one, a colour
    // with bit 0x40000000 set counts as the default and is left out, so 255 would be written.
    const bool is_default = ancestor ? value == *ancestor : (value & 0x40000000) != 0;
    if (!is_default)
        write(head, std::to_string(value));
}

void KvwsPropertyLines::real(std::string_view head, double value, double base)
{
    if (value != base)
        write(head, double_to_text(value));
}

void KvwsPropertyLines::boolean(std::string_view head, bool value, bool base)
{
    if (value != base)
        write(head, value ? "true" : "false");
}

void KvwsPropertyLines::text(std::string_view head, std::string_view value, std::string_view base, KvwsTextCompare how)
{
    // The caller chooses whether a change of case alone counts as a difference that must be
    // written.
    const bool same = how == KvwsTextCompare::Exact ? value == base : equals_ignoring_case(value, base);
    if (!same)
        write(head, "\"" + kvws_escape_source_string(value) + "\"");
}

// The names are compared, not the numbers, so two values that share a name count as equal. The
// exclamation mark ends the name in the written value.
void KvwsPropertyLines::enumeration(std::string_view head, std::string_view name, std::string_view base)
{
    if (name != base)
        write(head, std::string(name) + "!");
}

void KvwsPropertyLines::name(std::string_view head, std::string_view value, std::string_view base)
{
    // An empty name is left out even when the base has one, and a difference in case alone is not
    // written.
    if (!value.empty() && !equals_ignoring_case(value, base))
        write(head, "\"" + kvws_escape_source_string(value) + "\"");
}

void KvwsPropertyLines::place(
    std::string_view head, KvwsLength value, std::optional<KvwsLength> ancestor, bool vertical)
{
    const int units = kvws_units(value, vertical);
    // Negative lengths are not written at all, whatever the ancestor has.
    if (value.pixels < 0 || units < 0)
        return;
    // With an ancestor the comparison is in units, so a 0 is written when the ancestor's value
    // differs. Without one, 0 is the default and is left out.
    const bool wanted = ancestor ? units != kvws_units(*ancestor, vertical) : !kvws_is_zero_length(value, vertical);
    if (wanted)
        write(head, std::to_string(units));
}

} // namespace kv
