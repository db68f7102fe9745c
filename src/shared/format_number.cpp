// Applies a display format to a number or a decimal. A format never hides a digit of the whole
// part: those it has no place for go before its first placeholder.
#include <algorithm>
#include <cmath>

#include "decimal/decimal.h"
#include "shared/compiled_format.h"
#include "shared/international.h"
#include "shared/number_digits.h"
#include "shared/number_text.h"

namespace kv {
namespace {

using Kind = FormatItemKind;

constexpr std::size_t group_size = 3;

// By iCurrency and iNegCurr; "$" is the symbol and "1" the amount.
constexpr std::string_view currency_layouts[] = {"$1", "1$", "$ 1", "1 $"};
constexpr std::string_view negative_currency_layouts[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

template <std::size_t count>
std::string_view layout_numbered(const std::string_view (&layouts)[count], int number)
{
    // A negative setting turns into a huge unsigned number, so it fails the same test as one that
    // is too large, and both get the first layout.
    return layouts[static_cast<std::size_t>(number) < count ? number : 0];
}

// Joins the runs that other items separate, so that a number is measured against all its places at
// once.
std::string placeholders_of(const FormatSection& section, Kind kind)
{
    std::string placeholders;
    for (const FormatItem& item : section.items) {
        if (item.kind == kind)
            placeholders += item.text;
    }
    return placeholders;
}

// Every place from the first "0" placeholder on shows a digit.
std::string with_leading_zeros(std::string digits, std::string_view placeholders)
{
    // With "###0" the first zero is at 3, so 4 - 3 = 1 digit is required; with "0##" it is three.
    // Without a zero the position is capped at the length and nothing is required, so a whole part
    // without digits shows none.
    const std::size_t required = placeholders.size() - std::min(placeholders.find('0'), placeholders.size());
    return digits.insert(0, required - std::min(required, digits.size()), '0');
}

// Hands out the digits of a whole number, left to right, to the runs of placeholders that share it.
class WholeDigits {
public:
    WholeDigits() = default;
    WholeDigits(const std::string& digits, std::string_view placeholders, bool grouped)
        : digits_(with_leading_zeros(digits, placeholders))
        , places_left_(placeholders.size())
        , grouped_(grouped)
    {
    }

    // Writes digits until those left just fill the places of later runs. Two runs of two places
    // show 12345 as "123" and "45", the surplus going to the first run, and show 7 as nothing and
    // then "7".
    void write_run(std::string& out, std::size_t places)
    {
        // Unsigned, so the runs written must not add up to more places than the constructor was
        // given.
        places_left_ -= places;
        while (digits_left() > places_left_) {
            out += digits_[written_++];
            // Groups are counted from the right by what is still to come: in 1234567 six digits
            // are left after the 1 and three after the 4, and each gets a separator. The test for
            // zero keeps one from trailing the last digit.
            if (grouped_ && digits_left() > 0 && digits_left() % group_size == 0)
                out += international_settings().thousands_separator;
        }
    }

private:
    std::size_t digits_left() const { return digits_.size() - written_; }

    std::string digits_;
    std::size_t written_ = 0;
    std::size_t places_left_ = 0;
    bool grouped_ = false;
};

// One number, scaled and rounded for one section.
class NumberLayout {
public:
    // `general` is what [GENERAL] shows, when that is not the plain text itself.
    NumberLayout(const FormatSection& section, std::string_view plain, std::string_view general = {})
        : section_(section)
        , plain_(plain)
        , general_(general.empty() ? plain : general)
        , number_(plain)
    {
        // Rounding happens here, before the sign is asked for or anything is written. A section
        // with neither kind, such as [GENERAL] alone, leaves the number unrounded.
        if (section.find(Kind::currency))
            number_.round(international_settings().currency_digits);
        else if (section.find(Kind::whole_digits))
            fit_to_placeholders();
    }

    bool shows_negative() const { return number_.negative(); }

    // Call it once: it moves the text out, and writing uses up the digits. Without with_sign a
    // negative number gets no minus, for sections whose own text tells the sign.
    FormattedText write(bool with_sign)
    {
        with_sign_ = with_sign && number_.negative();
        // The minus goes ahead of the whole section, literal text included. Currency is left out
        // because its layout places the sign.
        if (with_sign_ && (section_.find(Kind::whole_digits) || section_.find(Kind::general)))
            out_ += '-';
        for (const FormatItem& item : section_.items)
            write_item(item);
        return {std::move(out_), section_.color};
    }

private:
    // The order matters: scale for percent, move the point, round, and only then take the digits,
    // so that they agree with the final exponent.
    void fit_to_placeholders()
    {
        const std::string whole = placeholders_of(section_, Kind::whole_digits);
        const std::string fraction = placeholders_of(section_, Kind::fraction_digits);
        const bool scientific = section_.find(Kind::exponent_mark) != nullptr;

        // Each percent sign stands for two powers of ten, so 0.25 with one sign becomes 25.
        number_.multiply_by_power_of_ten(2 * section_.percent_signs);
        if (scientific)
            move_point_after(whole.size());
        number_.round(static_cast<int>(fraction.size()));
        if (scientific)
            move_point_after(whole.size()); // rounding may have carried into a new digit

        whole_ = {number_.whole_part(), whole, section_.grouped};
        // The exponent goes in without its sign, which write_exponent_mark puts out.
        exponent_digits_ = {
            std::to_string(std::abs(exponent_)), placeholders_of(section_, Kind::exponent_digits), false};
        fraction_ = number_.fraction();
        // Zeros are required up to the last "0" placeholder: with "0#" an empty fraction grows to
        // "0", while "25" stays. The maximum keeps the resize from cutting digits.
        if (const auto last_zero = fraction.rfind('0'); last_zero != std::string::npos)
            fraction_.resize(std::max(fraction_.size(), last_zero + 1), '0');
    }

    void move_point_after(std::size_t digits)
    {
        // With magnitude 5 and one whole place the excess is 4: the number is divided by 10000 and
        // the exponent rises by 4. Zero has no leading digit to move, so its exponent stays put.
        const int excess = number_.is_zero() ? 0 : number_.magnitude() - static_cast<int>(digits);
        number_.multiply_by_power_of_ten(-excess);
        // Added, not assigned, because the correction after rounding comes on top of the first
        // move.
        exponent_ += excess;
    }

    void write_item(const FormatItem& item)
    {
        switch (item.kind) {
        case Kind::general:
            return write_general();
        case Kind::currency:
            return write_currency();
        case Kind::whole_digits:
            return whole_.write_run(out_, item.text.size());
        case Kind::point:
            // Written even when no fraction digit follows.
            return out_.push_back(international_settings().decimal_separator);
        case Kind::fraction_digits:
            return write_fraction(item.text.size());
        case Kind::exponent_mark:
            return write_exponent_mark(item.text);
        case Kind::exponent_digits:
            return exponent_digits_.write_run(out_, item.text.size());
        default:
            out_ += item.text;
        }
    }

    void write_general()
    {
        // The text's own minus is skipped, since write has already put one out or the section does
        // without.
        for (const char c : general_.substr(general_.starts_with('-') ? 1 : 0))
            out_ += c == '.' ? international_settings().decimal_separator : c;
    }

    void write_fraction(std::size_t places)
    {
        // Takes from the front and drops what it wrote, so the next run goes on from there. A
        // fraction shorter than the run just ends early.
        out_.append(fraction_, 0, places);
        fraction_.erase(0, places);
    }

    void write_exponent_mark(std::string_view mark)
    {
        out_ += mark.front();
        // A negative exponent shows its minus under either mark; a plus appears only if the mark
        // ends in one, as in "E+".
        if (exponent_ < 0 || mark.back() == '+')
            out_ += exponent_ < 0 ? '-' : '+';
    }

    void write_currency()
    {
        const InternationalSettings& settings = international_settings();
        const std::string_view layout = with_sign_
            ? layout_numbered(negative_currency_layouts, settings.negative_currency_layout)
            : layout_numbered(currency_layouts, settings.currency_layout);
        for (const char c : layout) {
            if (c == '$')
                out_ += settings.currency_symbol;
            else if (c == '1')
                write_amount(settings);
            else
                out_ += c;
        }
    }

    void write_amount(const InternationalSettings& settings)
    {
        // A single "0" place lets all digits through, with separators, and makes an amount below
        // one show "0".
        WholeDigits(number_.whole_part(), "0", true).write_run(out_, 1);
        std::string fraction = number_.fraction();
        // Pads to the user's number of digits, so 2.5 with two gives "50". With no digits the
        // separator is dropped as well.
        fraction.resize(static_cast<std::size_t>(settings.currency_digits), '0');
        if (!fraction.empty())
            out_ += settings.decimal_separator + fraction;
    }

    const FormatSection& section_;
    std::string_view plain_;
    // A view, like the reference to the section: the caller's text must outlive the layout.
    std::string_view general_;
    NumberDigits number_;
    int exponent_ = 0;
    WholeDigits whole_;
    WholeDigits exponent_digits_;
    std::string fraction_;
    bool with_sign_ = false;
    std::string out_;
};

// Sections are tried in the order null, zero, negative, value, and one that is not given falls
// through to the next.
FormattedText format_plain_number(
    const DisplayFormat& format, std::string_view plain, bool is_null, std::string_view general = {})
{
    const CompiledFormat& sections = sections_for(format, FormatLanguage::number);
    // Null has no number, so a zero fills any placeholders in its section.
    if (is_null)
        return NumberLayout(sections.null, "0").write(false);
    // Tests the number before rounding: 0.001 does not take the zero section, even where the
    // format would show it as 0.
    if (sections.zero.is_given() && NumberDigits(plain).is_zero())
        return NumberLayout(sections.zero, plain, general).write(false);
    if (sections.negative.is_given() && plain.starts_with('-')) {
        // What rounds to nothing is not shown as a loss.
        NumberLayout layout(sections.negative, plain, general);
        if (layout.shows_negative())
            return layout.write(false);
    }
    return NumberLayout(sections.value, plain, general).write(true);
}

} // namespace

FormattedText SHR_FMT_NUMBER(const DisplayFormat& format, double value, bool is_null)
{
    // Infinities and NaN have no digits to lay out, so their text bypasses the format. Null is
    // tested first, so the null section wins whatever the value holds.
    if (!is_null && !std::isfinite(value))
        return {double_to_text(value)};
    // The first text supplies the digits for placeholders, the second is what [GENERAL] shows.
    return format_plain_number(format, double_to_text(value), is_null, double_to_shown_text(value));
}

FormattedText SHR_FMT_DECIMAL(const DisplayFormat& format, const Decimal& value, bool is_null)
{
    return format_plain_number(format, DEC_TO_STRING(value), is_null);
}

} // namespace kv
