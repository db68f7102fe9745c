// The graph style: one graph that fills the window, the same whatever the columns are. The painter gives it its data.
#include "gf/definition/generator.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {

namespace {

// Transparent, over different colours.
constexpr int32_t clear_black = 536870912;
constexpr int32_t clear_white = 553648127;
constexpr int32_t clear_shade = 556870912;

constexpr int left = 0;
constexpr int right = 1;
constexpr int centre = 2;
constexpr int upright = 900; // tenths of a degree

// The defaults let the legend and most axes give only a colour and an alignment.
struct TextLook {
    int32_t back_color;
    int alignment;
    int weight = FW_NORMAL;
    int escapement = 0;
    std::string_view format = "[general]";
};

struct AxisLook {
    std::string_view prefix;
    // Empty or ending in a space, since it is inserted directly in front of minordivisions.
    std::string_view range;
    int origin_line;
    int shade_back_edge;
    TextLook texts, label;
};

// Written in this order. The values axis has no fixed range, and its label is turned by 900
// tenths, a quarter turn.
constexpr AxisLook axes[] = {
    {"series.", "maximumvalue='0' minimumvalue='0' ", 1, 0, {clear_black, left}, {clear_white, centre}},
    {"category.", "maximumvalue='5' minimumvalue='0' ", 0, 1, {clear_shade, centre}, {clear_shade, centre}},
    {"values.", "", 1, 0, {clear_shade, right, FW_NORMAL, 0, "[General]"}, {clear_white, centre, FW_NORMAL, upright}},
};

// Puts the prefix before each attribute: "alignment='2' autosize='1'" with "title.dispattr." gives
// " title.dispattr.alignment='2' title.dispattr.autosize='1'". It splits at spaces, so no value
// may contain one; a font face of several words would be torn apart.
std::string prefixed(std::string_view prefix, std::string_view attributes)
{
    std::string text;
    for (std::string_view attribute : split(attributes, ' '))
        text += fmt::format(" {}{}", prefix, attribute);
    return text;
}

// Returned without a prefix, for prefixed() to add. The arguments follow the order of the text,
// not of the struct: escapement comes before weight.
std::string text_attributes(const TextLook& look)
{
    return fmt::format("backcolor='{}' alignment='{}' autosize='1' font.charset='0' font.escapement='{}' "
                       "font.face='Arial' font.family='2' font.height='1' font.italic='0' font.orientation='0' "
                       "font.pitch='2' font.strikethrough='0' font.underline='0' font.weight='{}' format='{}' "
                       "textcolor='0'",
        look.back_color, look.alignment, look.escapement, look.weight, look.format);
}

std::string axis_attributes(const AxisLook& axis)
{
    const std::string own = fmt::format("autoscale='1' droplines='0' frame='1' label='(None)' majordivisions='0' "
                                        "majorgridline='0' majortic='3' {}minordivisions='0' minorgridline='0' "
                                        "minortic='1' originline='{}' primaryline='1' roundto='0' scaletype='1' "
                                        "scalevalue='1' secondaryline='0' shadebackedge='{}'",
        axis.range, axis.origin_line, axis.shade_back_edge);
    // The prefixes nest: "series." and "dispattr." make "series.dispattr.", which then stands
    // before each attribute of the text.
    const std::string prefix(axis.prefix);
    return prefixed(prefix, own) + prefixed(prefix + "dispattr.", text_attributes(axis.texts))
        + prefixed(prefix + "labeldispattr.", text_attributes(axis.label));
}

} // namespace

void gf_generate_graph(GfGenContext& context)
{
    std::string& out = context.out;
    // The graph lies in the background band, so the detail band needs no height of its own.
    out += fmt::format("\r\ndetail(height={})\r\n", context.style.to.y(0));
    // These attributes belong to the graph itself and bypass prefixed(), which would cut "range=
    // 0" in two.
    out += "graph(band=background x='1' y='1' height='1' width='1' graphtype='7' perspective='2' rotation='-20' "
           "color='0' backcolor='16777215' shadecolor='8355711' range= 0 border='3' overlappercent='0' spacing='100' "
           "elevation='20' depth='100' name=gr_1  resizeable=0 moveable=0  sizetodisplay=1  category=''  values=''  "
           "title='Title'";
    out += prefixed("title.dispattr.", text_attributes({clear_white, centre, FW_BOLD}));
    out += " legend='4'" + prefixed("legend.dispattr.", text_attributes({clear_black, left}));
    for (const AxisLook& axis : axes)
        out += axis_attributes(axis);
    out += " )";
}

} // namespace kv
