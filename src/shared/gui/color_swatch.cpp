// The swatch of a colour value. Labels are tested in a fixed order, so a value that carries more than one flag
// shows the first.
#include "shared/gui/color_swatch.h"

#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

// Strips the flag byte, leaving a value that GDI takes as a plain RGB colour.
constexpr std::uint32_t rgb_bits = 0x00FFFFFF;
constexpr std::uint32_t window_text_flag = 0x02000000;
constexpr std::uint32_t transparent_flag = 0x20000000;
constexpr int label_inset = 2;

struct SpecialColor {
    std::uint32_t flag;
    std::string_view full;
    std::string_view short_;
};

// The order here is the order of testing: 0x21000000 carries both the first and the second flag
// and is labelled "Custom Color".
constexpr SpecialColor special_colors[] = {
    {0x01000000, "Custom Color", "c"},
    {transparent_flag, "Transparent", "t"},
    {0x10000000, "AppWorkSpace", "a"},
    {window_text_flag, "Window Text", "wt"},
    {0x40000000, "Window Background", "w"},
};

} // namespace

std::string_view shr_color_label(std::uint32_t value, SwatchLabel kind)
{
    // The result views a literal in the table, so it stays valid for the whole run.
    const auto special = std::ranges::find_if(special_colors, [&](const auto& each) { return value & each.flag; });
    if (special == std::end(special_colors))
        return {};
    return kind == SwatchLabel::full ? special->full : special->short_;
}

void SHR_DRAW_COLOR_SWATCH(HDC dc, const RECT& swatch, std::uint32_t value, SwatchLabel kind, SwatchLabelAt at)
{
    // The transparent flag overrides the low bits. Otherwise they are the fill, so 0x010000FF is
    // painted pure red and still gets its custom label.
    fill_solid(dc, swatch, value & transparent_flag ? RGB(255, 255, 255) : value & rgb_bits);
    const std::string_view label = shr_color_label(value, kind);
    if (label.empty())
        return;
    // Keeps the changed text colour from leaking into the caller's later drawing.
    const SavedDC saved{dc};
    // A swatch standing for the text colour would swallow a label in that same colour, so its
    // label takes the window colour.
    SetTextColor(dc, GetSysColor(value & window_text_flag ? COLOR_WINDOW : COLOR_WINDOWTEXT));
    if (at == SwatchLabelAt::middle)
        draw_label(dc, label, swatch, DT_SINGLELINE | DT_VCENTER | DT_CENTER, true);
    else
        draw_label(dc, label, swatch.inflated(-label_inset, 0), DT_SINGLELINE | DT_VCENTER, true);
}

} // namespace kv
