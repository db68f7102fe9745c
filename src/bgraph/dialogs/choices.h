// The attributes that the dialogs show as words, each in the order of its list.
#pragma once

#include "bgraph/model/text_style.h"
#include "platform/controls/combo_box.h"
#include "platform/user/window.h"

#include <optional>
#include <string_view>

namespace kv {

template <typename T>
struct BgrChoice {
    T value;
    std::string_view name;
};

inline constexpr BgrChoice<BgrTick> bgr_tick_choices[] = {{BgrTick::none, "(None)"}, {BgrTick::outside, "Outside"},
    {BgrTick::inside, "Inside"}, {BgrTick::straddle, "Straddle"}};

inline constexpr BgrChoice<BgrScaleType> bgr_scale_choices[] = {
    {BgrScaleType::linear, "Linear"}, {BgrScaleType::log_10, "Log 10"}, {BgrScaleType::log_e, "Log e"}};

inline constexpr BgrChoice<BgrValueType> bgr_value_type_choices[] = {{BgrValueType::actual, "Actual"},
    {BgrValueType::cumulative, "Cumulative"}, {BgrValueType::percentage, "Percentage"},
    {BgrValueType::cumulative_percent, "Cum Percent"}};

inline constexpr BgrChoice<BgrLegendPosition> bgr_legend_choices[] = {{BgrLegendPosition::none, "(None)"},
    {BgrLegendPosition::bottom, "Bottom"}, {BgrLegendPosition::top, "Top"}, {BgrLegendPosition::left, "Left"},
    {BgrLegendPosition::right, "Right"}};

inline constexpr BgrChoice<BgrAlignment> bgr_alignment_choices[] = {
    {BgrAlignment::center, "Center"}, {BgrAlignment::left, "Left"}, {BgrAlignment::right, "Right"}};

inline constexpr BgrChoice<int> bgr_rotation_choices[] = {{0, "(None)"}, {bgr_slant_up, "45 Degrees Left"},
    {bgr_straight_up, "90 Degrees Left"}, {bgr_slant_down, "45 Degrees Right"},
    {bgr_straight_down, "90 Degrees Right"}};

// The angle of the entry that stands for this one.
constexpr int bgr_listed_rotation(int escapement)
{
    const int angle = bgr_normal_angle(escapement);
    if (angle <= bgr_slant_up)
        return angle == 0 ? 0 : bgr_slant_up;
    if (angle <= bgr_half_turn)
        return bgr_straight_up;
    return angle < bgr_slant_down ? bgr_straight_down : bgr_slant_down;
}

// Each item's data is its value, as in the kit's lists.
template <typename Choices, typename T>
void bgr_fill_list(HWND combo, const Choices& choices, T current)
{
    SendMessage(combo, CB_RESETCONTENT);
    for (const auto& [value, name] : choices) {
        const int index = combo_add(combo, name);
        SendMessage(combo, CB_SETITEMDATA, index, static_cast<LPARAM>(value));
        if (value == current)
            SendMessage(combo, CB_SETCURSEL, index);
    }
}

// Of a line style's data the cast keeps the style and drops the thickness.
template <typename T>
std::optional<T> bgr_chosen(HWND combo)
{
    const LRESULT index = SendMessage(combo, CB_GETCURSEL);
    if (index == CB_ERR)
        return std::nullopt;
    return static_cast<T>(SendMessage(combo, CB_GETITEMDATA, index));
}

} // namespace kv
