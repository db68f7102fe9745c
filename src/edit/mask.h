// An edit mask for one data type: which positions take input, how a value is shown and how it is read
// back. It needs no window, and is always valid: a text that does not suit the type gives the default.
//
// The text of a string, date or time has one character for each position of the mask. The text of a
// number is as long as the number needs, so its positions are told from the text itself.
#pragma once

#include "edit/masked_edit.h"
#include "shared/display_format.h"

#include <vector>

namespace kv {

enum class MaskPart : std::uint8_t {
    literal,
    digit,
    letter_or_digit,
    any,
    upper_case,
    lower_case,
    year,
    month,
    month_name,
    day,
    day_of_year,
    hour,
    minute,
    second,
    fraction,
    marker, // AM or PM
};

// Neighbouring positions of one part, such as "YYYY". Every literal is a run of its own.
struct MaskRun {
    MaskPart part = MaskPart::literal;
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
};

inline constexpr ShrDateTime null_date_time{.year_offset = ShrDateTime::no_date, .hour = ShrDateTime::no_time};

class KveMask {
public:
    KveMask() = default;
    // Takes "[date]", "[time]", "[date] [time]" and "[currency(n)]" from the user's settings.
    KveMask(std::string_view text, KveType type);

    // False when the default took the place of the text that was given.
    bool is_as_given() const { return as_given_; }
    const std::string& text() const { return text_; }
    KveType type() const { return type_; }
    bool empty() const { return text_.empty(); }
    bool is_numeric() const { return type_ == KveType::number || type_ == KveType::decimal; }
    bool is_date_or_time() const { return type_ >= KveType::date && type_ <= KveType::datetime; }
    DateTimeKind date_time_kind() const;

    // The mask without its escapes: one character a position.
    const std::string& shown() const { return shown_; }
    int display_length() const { return static_cast<int>(shown_.size()); }
    const std::vector<MaskRun>& runs() const { return runs_; }
    // An empty literal beyond either end.
    MaskRun run_at(int position) const;
    const MaskRun* find(MaskPart part) const;
    // Of a marker only the first letter counts.
    bool takes_input(int position) const;
    int first_input() const;
    bool has_literals() const;

    // Of a number mask: how many zeros stand directly behind the decimal separator.
    int decimals() const { return decimals_; }

    KveFormatResult format(const KveValue& value) const;
    KveData unformat(std::string_view text) const;
    // Plain text as a value of the mask's type; the empty value when it is none.
    KveValue value_of(std::string_view text) const;

private:
    // These tell whether the text is a valid mask.
    bool adopt(std::string_view text);
    bool adopt_number(const std::vector<bool>& escaped);
    bool adopt_runs(const std::vector<bool>& escaped);

    std::string text_;
    KveType type_ = KveType::string;
    bool as_given_ = true;
    std::string shown_;
    std::vector<MaskRun> runs_;
    DisplayFormat number_format_;
    int decimals_ = 0;
};

// The index of a formatted number's first digit or sign, or of the separator that leads it; else its end.
int first_number_input(std::string_view text);

} // namespace kv
