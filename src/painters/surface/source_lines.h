// The lines of object source as the surface writes them: one property a line, ended by CR LF, with
// its value in the notation the compiler reads back.
//
// A writer works in one of two forms. In the full form a line is written when its value differs from
// the property's default; in the compare form when it differs from the ancestor's value, whatever the
// default. Either way the caller passes the value to compare with as `base`, so one list of lines
// serves both forms. Blocks grow as they are written, so no text is ever cut.
#pragma once

#include "platform/types.h"
#include "rtfunc/windows/control_record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::string_view kvws_line_end = "\r\n";

// A text as a quoted literal holds it: a tilde before each quote and tilde, and the characters that
// may not stand inside a literal (CR, LF and byte 255) as escapes.
std::string kvws_escape_source_string(std::string_view text);

// The names of enumerated values, as written before the "!".
std::string_view kvws_border_style_name(int value);
std::string_view kvws_fill_pattern_name(int value);
std::string_view kvws_line_style_name(int value);
std::string_view kvws_alignment_name(int value);
std::string_view kvws_vtext_align_name(int value);
std::string_view kvws_char_set_name(int value);
std::string_view kvws_font_family_name(int pitch_and_family);
std::string_view kvws_font_pitch_name(int pitch_and_family);
std::string_view kvws_mask_data_type_name(int value);
std::string_view kvws_graph_type_name(int value);
std::string_view kvws_legend_name(int value);
std::string_view kvws_scale_type_name(int value);
std::string_view kvws_scale_value_name(int value);
std::string_view kvws_tic_name(int value);

// A length on the surface, in pixels, with the layout units it was stored in when it was read. Four
// units share a pixel, so only the stored units give back what the source said; they hold while the
// pixels are still the ones they convert to, that is until the user moves or sizes what they measure.
struct KvwsLength {
    int pixels = 0;
    std::optional<int> stored;
};

// The units that a length is written in: the stored ones while they hold, else one more than the
// exact value away from zero, so that the runtime's conversion back, which truncates toward zero,
// gives the same pixels on either side of zero.
int kvws_units(KvwsLength length, bool vertical);
std::string kvws_units_text(KvwsLength length, bool vertical);
// Whether a length is the default 0 of the full form: it is written as 0 units. Pixel 0 is 1 unit
// unless it was read as 0, as the status window and the alignment give it.
bool kvws_is_zero_length(KvwsLength length, bool vertical);

// X, Y, Width and Height of a place in pixels, each with its stored units when there are any.
struct KvwsLengths {
    KvwsLength x, y, width, height;
};
KvwsLengths kvws_lengths(int x, int y, int width, int height, const std::optional<FnStoredPlace>& stored);
KvwsLengths kvws_lengths(const FnControlAttributes& record);

enum class KvwsSourceForm : std::uint8_t {
    Full,    // differences from the defaults
    Compare, // differences from the ancestor
};

enum class KvwsTextCompare : std::uint8_t {
    Exact,
    IgnoringCase,
};

class KvwsPropertyLines {
public:
    KvwsPropertyLines(std::string& block, KvwsSourceForm form, std::string_view prefix = {})
        : block_(block)
        , form_(form)
        , prefix_(prefix)
    {
    }

    bool compare() const { return form_ == KvwsSourceForm::Compare; }
    // Whether any line has been written through this writer.
    bool wrote() const { return wrote_; }
    KvwsPropertyLines with_prefix(std::string_view prefix) const { return {block_, form_, prefix}; }

    // `head` is the line up to its value, such as "int TabOrder=".
    void integer(std::string_view head, int value, int base);
    // Colours and styles, unsigned.
    void color(std::string_view head, std::uint32_t value, std::uint32_t base);
    // A background colour: in the full form, any colour with the window-colour flag is the default.
    void back_color(std::string_view head, std::uint32_t value, std::optional<std::uint32_t> ancestor);
    // A real: whole numbers as integers, others with their fraction, signed.
    void real(std::string_view head, double value, double base);
    void boolean(std::string_view head, bool value, bool base);
    void text(std::string_view head, std::string_view value, std::string_view base,
        KvwsTextCompare compare = KvwsTextCompare::Exact);
    void enumeration(std::string_view head, std::string_view name, std::string_view base);
    // Pointer and icon names: an empty name writes nothing.
    void name(std::string_view head, std::string_view value, std::string_view base);
    // A place, written in units; negative never, 0 only in the compare form.
    void place(std::string_view head, KvwsLength value, std::optional<KvwsLength> ancestor, bool vertical);
    // Written as it is, without comparing.
    void line(std::string_view text);
    void items(std::span<const std::string> items);
    void tab_stops(std::span<const int> stops);

private:
    void write(std::string_view head, std::string_view value);

    std::string& block_;
    KvwsSourceForm form_;
    std::string prefix_;
    bool wrote_ = false;
};

// Appends a line and its CR LF.
void kvws_add_line(std::string& block, std::string_view text);
// "string Item[]={" and the quoted items joined by ",&" at line ends; with no items an empty one.
void kvws_add_items(std::string& block, std::span<const std::string> items);

} // namespace kv
