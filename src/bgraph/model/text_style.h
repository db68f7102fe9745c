// How a text of a graph looks, and the display format that makes it from a string or a number.
#pragma once

#include "bgraph/graph_types.h"
#include "shared/display_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::string_view bgr_general_format = "[General]";

// Escapements, in tenths of a degree.
inline constexpr int bgr_slant_up = 450;
inline constexpr int bgr_straight_up = 900;
inline constexpr int bgr_half_turn = 1800;
inline constexpr int bgr_straight_down = 2700;
inline constexpr int bgr_slant_down = 3150;
inline constexpr int bgr_full_turn = 3600;

constexpr int bgr_normal_angle(int escapement)
{
    return (escapement % bgr_full_turn + bgr_full_turn) % bgr_full_turn;
}

enum class BgrFormatKind { string, number };

std::optional<DisplayFormat> bgr_compile_format(std::string_view text, BgrFormatKind kind);
LOGFONT bgr_default_font();
// Replaces the tilde escapes: ~n, ~t, ~065, ~h41, ~o101 and their like.
std::string bgr_text_decode(std::string_view text);

class BgrTextStyle {
public:
    BgrAlignment alignment = BgrAlignment::left;
    bool autosize = true;
    LOGFONT font = bgr_default_font();
    BgrColor color = 0;
    BgrColor background = bgr_transparent;
    int fill = bgr_solid_fill;

    BgrDisplayAttributes attributes() const;
    void set_attributes(const BgrDisplayAttributes& attributes);
    // Has no effect unless autosize is on.
    void set_automatic_height(int height);
    int angle() const { return bgr_normal_angle(font.lfEscapement); }

    // False, with nothing changed, for a text that does not compile.
    bool set_format(std::string_view text, BgrFormatKind kind);
    BgrFormatKind format_kind() const { return format_kind_; }
    bool has_general_format() const { return format_text_.empty() || format_text_ == bgr_general_format; }
    const DisplayFormat& format() const { return format_; }
    FormattedText formatted(std::string_view text) const;

private:
    BgrFormatKind format_kind_ = BgrFormatKind::string;
    std::string format_text_{bgr_general_format};
    DisplayFormat format_;
};

// The title of a graph or of an axis.
struct BgrLabel {
    std::string text;
    BgrTextStyle style;

    FormattedText formatted() const { return style.formatted(text); }
};

} // namespace kv
