/*
 * Turns colour values that may carry flags into RGB, and supplies the automatic colours.
 * system_index decides whether a value stands for a system colour; bgr_resolve_color then replaces
 * its low 24 bits and keeps the flags, which bgr_rgb strips. A BgrColorSet stores values
 * unresolved and resolves them on reading.
 */
#include "bgraph/model/colors.h"

#include "platform/user/system.h"

#include <optional>
#include <utility>

namespace kv {

namespace {

constexpr BgrColor rgb_bits = 0x00FFFFFF;

struct SystemColorFlag {
    BgrColor flag;
    int index;
};

// The first flag that is set decides.
constexpr SystemColorFlag system_color_flags[] = {
    {bgr_desktop_color, COLOR_BACKGROUND},
    {bgr_window_text_color, COLOR_WINDOWTEXT},
    {bgr_workspace_color, COLOR_APPWORKSPACE},
    {bgr_window_color, COLOR_WINDOW},
    {bgr_button_face_color, COLOR_BTNFACE},
};

// A COLORREF has red in its lowest byte, so 0x0000FF is red. Series numbers start at 1, so the
// first series tries red, and entry 0 is first tried by series 14.
constexpr BgrColor palette[bgr_palette_size] = {0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
    0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080, 0xC000C0};

std::optional<int> system_index(BgrColor color)
{
    for (const auto& [flag, index] : system_color_flags) {
        if (color & flag)
            return index;
    }
    if (color & bgr_indexed_color)
        return LOWORD(color);
    return std::nullopt;
}

BgrColor BgrColorSet::* member_for(BgrColorRole role)
{
    if (role == BgrColorRole::main)
        return &BgrColorSet::color;
    return role == BgrColorRole::background ? &BgrColorSet::background : &BgrColorSet::shade;
}

} // namespace

BgrColor bgr_resolve_color(BgrColor color)
{
    const auto index = system_index(color);
    return index ? (color & ~rgb_bits) | (GetSysColor(*index) & rgb_bits) : color;
}

COLORREF bgr_rgb(BgrColor color)
{
    return bgr_resolve_color(color) & rgb_bits;
}

BgrColor bgr_shade_of(BgrColor color)
{
    // Clearing the lowest bit of each channel keeps the shift from carrying it into the channel
    // below: 0x000100 would otherwise become 0x000080, turning green into red.
    constexpr BgrColor without_low_bits = 0x00FEFEFE;
    return (color & without_low_bits) >> 1 | (color & ~rgb_bits);
}

BgrColor bgr_pie_colour(int index)
{
    const int place = index % bgr_palette_size;
    return place < 0 ? 0 : palette[place];
}

BgrColor BgrColorSet::get(BgrColorRole role) const
{
    return bgr_resolve_color(this->*member_for(role));
}

// The value is stored as given: resolving would overwrite the index of an indexed colour.
int BgrColorSet::assign(BgrColorRole role, BgrColor value)
{
    // The flags count in the comparison below, so replacing a system colour with the plain RGB it
    // currently shows is still a change.
    const BgrColor before = std::exchange(this->*member_for(role), value);
    return bgr_resolve_color(before) == bgr_resolve_color(value) ? bgr_unchanged : bgr_done;
}

int BgrColorSet::assign_fill(int value)
{
    return std::exchange(fill, value) == value ? bgr_unchanged : bgr_done;
}

} // namespace kv
