// Steps numbers, dates and times. A number stops at its bounds, and wraps round only from outside them. A
// part of a date or time goes round by itself, and never carries into the next.
#include "edit/spin_step.h"

#include "edit/mask_dates.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// How far years go without a bound.
constexpr int earliest_year_offset = -100;
constexpr int latest_year_offset = 200;
// Also serves as the count of seconds in a minute in step_part().
constexpr int minutes_in_hour = 60;
constexpr int microseconds_in_second = 1'000'000;

// Both sides are views into the range passed to sides_of(), so they hold only as long as that text
// does.
struct RangeText {
    std::string_view lower;
    std::string_view upper;
};

RangeText sides_of(std::string_view range)
{
    // "1~10" gives "1" and "10", "~10" gives an empty lower side, and "1" without a tilde is a
    // lower side alone.
    const std::size_t tilde = range.find('~');
    return {range.substr(0, tilde), tilde == std::string_view::npos ? "" : range.substr(tilde + 1)};
}

// Numbers

struct NumberRange {
    // The lower side always has a value, with Decimal{} where its text cannot be read, while a
    // missing upper side means that there is no limit.
    Decimal lower;
    std::optional<Decimal> upper;
};

NumberRange number_range(const KveMask& mask, std::string_view range)
{
    const bool is_decimal = mask.type() == KveType::decimal;
    const auto bound = [&](std::string_view text) {
        // Text that is no decimal as a whole is read again for the number it begins with, and
        // becomes Decimal{} when that fails too.
        const Decimal value = DEC_FROM_STRING(text).value_or(DEC_FROM_DOUBLE(leading_double(text)).value_or(Decimal{}));
        // Decimal bounds are rounded to the mask's decimals, so that a shown value can equal its
        // bound.
        return is_decimal ? DEC_ROUND(value, mask.decimals()).value_or(value) : value;
    };
    const auto [lower, upper] = sides_of(range);
    // An upper side of "0" limits a decimal, but counts as no upper bound for a number.
    const bool has_upper = is_decimal ? !upper.empty() : bound(upper) != Decimal{};
    return {bound(lower), has_upper ? std::optional(bound(upper)) : std::nullopt};
}

// With "1~10" and an increment of 3, 9 stays at 9 going up, because 12 would pass the bound and a
// step is not cut short. From outside, 12 going up wraps to 1, 0 going down wraps to 10, and 15
// going down lands on 10 rather than 12.
Decimal stepped_number(const KveMask& mask, const SpinSettings& spin, bool up, const Decimal& value)
{
    const auto [lower, upper] = number_range(mask, spin.range);
    // A sum that fails counts as no movement.
    const Decimal next = DEC_ADD(value, decimal_from_int64(up ? spin.increment : -spin.increment)).value_or(value);
    if (!up) {
        if (value < lower)
            return upper.value_or(value);
        return next < lower ? value : std::min(next, upper.value_or(next));
    }
    // With no upper bound, a number below the lower one is brought up to it at once, while a
    // decimal climbs by plain steps.
    if (!upper)
        return mask.type() == KveType::decimal ? next : std::max(next, lower);
    if (value > *upper)
        return lower;
    return next > *upper ? value : std::max(next, lower);
}

void kve_spin_number(const KveMask& mask, const SpinSettings& spin, bool up, MaskField& field)
{
    // unformat() keeps the user's decimal separator, so the text is normalised before it is read
    // as a decimal.
    const std::string plain = SHR_NUM_TEXT_NORMALIZE(std::get<std::string>(mask.unformat(field.text)));
    const Decimal value = DEC_FROM_STRING(plain).value_or(Decimal{});
    const Decimal next = stepped_number(mask, spin, up, value);
    std::string text = mask.format(next).text;
    // The text stays exactly as typed when the value did not move or the new text is longer than
    // the mask.
    if (next != value && std::ssize(text) <= mask.display_length())
        field.text = std::move(text);
    // The whole number is selected even when the step changed nothing.
    field.start = 0;
    field.end = field.size();
}

// Dates and times

class DateStep {
public:
    // Made for a single step: it works on its own copy of the value, and the caller takes the
    // result only when step() returns one.
    DateStep(const KveMask& mask, const SpinSettings& spin, bool up, const ShrDateTime& value)
        : mask_(mask)
        , increment_(spin.increment)
        , up_(up)
        , value_(value)
        , lower_(kve_read_bound(mask, sides_of(spin.range).lower))
        , upper_(kve_read_bound(mask, sides_of(spin.range).upper))
    {
        // Bounds in the wrong order are both dropped, since otherwise any value would lie beyond
        // one of them.
        if (lower_ && upper_ && kve_is_later(mask, *lower_, *upper_))
            lower_ = upper_ = std::nullopt;
    }

    // Nothing when the value cannot move.
    std::optional<ShrDateTime> step(const MaskRun& run)
    {
        if (!step_part(run))
            return std::nullopt;
        // The part has moved, but the value may still lie short of the range, or have gone round
        // to before it. With 10 to 15 March, day 15 going up becomes 1 March here and then 10
        // March. The test implies that the bound behind is there to be read.
        if (up_ ? is_below() : is_above())
            value_ = *bound_behind();
        return value_;
    }

private:
    // A value equal to a bound is not past it, so bounds belong to the range.
    bool is_below() const { return lower_ && kve_is_later(mask_, *lower_, value_); }
    bool is_above() const { return upper_ && kve_is_later(mask_, value_, *upper_); }
    bool has_overshot() const { return up_ ? is_above() : is_below(); }
    // The bound that the value is moving away from.
    const std::optional<ShrDateTime>& bound_behind() const { return up_ ? lower_ : upper_; }
    int direction() const { return up_ ? 1 : -1; }

    // Runs after the month or year has changed: 31 January going up a month becomes the last day
    // of February.
    void limit_day() { value_.day = std::clamp<int>(value_.day, 1, days_in_month(value_.year(), value_.month())); }

    // A part of a date starts again from its other end when it passes its own end or a bound.
    template <typename Setter>
    bool step_date_part(int current, int last, Setter set)
    {
        // The whole value is kept, because setting a month can shorten the day as well.
        const ShrDateTime before = value_;
        const int next = current + direction();
        if (next >= 1 && next <= last) {
            set(next);
            if (!has_overshot())
                return true;
        }
        // Undoes a step that passed a bound before going round. Without this a day shortened by
        // the refused month would stay short.
        value_ = before;
        set(up_ ? 1 : last);
        return true;
    }

    // The others go to the opposite bound when they pass one.
    bool wrap_at_bound()
    {
        if (!has_overshot())
            return true;
        // Without an opposite bound there is nowhere to go, and the false result makes step()
        // return nothing, which leaves the field's text alone.
        value_ = bound_behind().value_or(value_);
        return bound_behind().has_value();
    }

    template <typename Field>
    bool step_time_part(Field& field, int count, int unit = 1)
    {
        // The base keeps the half of the day when hours count by twelve: 23 has base 12, so going
        // up gives 12 and not 0.
        const int base = field - field % count;
        const int next = field % count + direction() * unit;
        const bool goes_round = next < 0 || next >= count;
        // Going round lands on the very end of the count and not on a multiple of the unit: a
        // fraction going down past 0 becomes 999,999.
        field = static_cast<Field>(base + (!goes_round ? next : up_ ? 0 : count - 1));
        // A part that went round has moved back against the direction, so only step() still has to
        // check it, against the bound behind.
        return goes_round || wrap_at_bound();
    }

    bool step_year()
    {
        // Only the year uses the increment. Months, days, hours, minutes and seconds move by one,
        // and fractions by the unit of their run.
        const int year = value_.year_offset + direction() * increment_;
        const bool unbounded = up_ ? !upper_ : !lower_;
        // These limits apply only where the range has no bound in this direction. From offset 200
        // a step up is refused, and the year does not go round.
        if (unbounded && (up_ ? year > latest_year_offset : year < earliest_year_offset))
            return false;
        // Clamped before the cast, so that a large increment cannot overflow the 16-bit field.
        value_.year_offset = static_cast<std::int16_t>(std::clamp<int>(year, -ShrDateTime::base_year, INT16_MAX));
        limit_day();
        return wrap_at_bound();
    }

    bool step_part(const MaskRun& run)
    {
        switch (run.part) {
        case MaskPart::year:
            return step_year();
        case MaskPart::month:
        case MaskPart::month_name:
            return step_date_part(value_.month(), months_in_year, [this](int month) {
                // month_index counts from 0, while the steps count months from 1 to 12.
                value_.month_index = month - 1;
                limit_day();
            });
        case MaskPart::day:
            return step_date_part(
                value_.day, days_in_month(value_.year(), value_.month()), [this](int day) { value_.day = day; });
        case MaskPart::day_of_year:
            // The last day follows the year: 365 goes round to 1 in 2023, but moves on to 366 in
            // 2024.
            return step_date_part(day_of_year(value_), kve_days_in_year(value_.year()),
                [this](int day) { kve_date_from_day_of_year(day, value_); });
        case MaskPart::hour:
            // With a marker in the mask the hour goes round within its half of the day, and
            // otherwise within all 24 hours.
            return step_time_part(value_.hour, (mask_.find(MaskPart::marker) ? 1 : 2) * hours_in_half_day);
        case MaskPart::minute:
            return step_time_part(value_.minute, minutes_in_hour);
        case MaskPart::second:
            return step_time_part(value_.second, minutes_in_hour);
        case MaskPart::fraction:
            return step_time_part(value_.microsecond, microseconds_in_second, kve_fraction_unit(run));
        default:
            // Other runs move nothing, yet step() can still bring the value up to the bound
            // behind.
            return true;
        }
    }

    const KveMask& mask_;
    int increment_;
    bool up_;
    ShrDateTime value_;
    std::optional<ShrDateTime> lower_;
    std::optional<ShrDateTime> upper_;
};

// The value that a step on this run starts from.
ShrDateTime value_to_step(const KveMask& mask, const MaskRun& run, std::string_view text)
{
    const ShrDateTime read = kve_parse_date_time(mask, text);
    ShrDateTime value = with_missing_parts_filled(read);
    // Stepping a time must not bring a date into a field that has none.
    if (!read.has_date() && !is_date_part(run.part))
        value.year_offset = ShrDateTime::no_date;
    // Day 0 makes the first step land on an end of the month: up gives 1, and down gives the last
    // day.
    if (!read.has_date() && run.part == MaskPart::day)
        value.day = 0;
    // While the text is shorter than the mask, hours start from noon, so a first step up gives 13.
    if (std::ssize(text) < mask.display_length())
        value.hour = hours_in_half_day;
    return value;
}

void kve_spin_datetime(const KveMask& mask, const SpinSettings& spin, bool up, MaskField& field)
{
    if (field.text.empty() || field.start >= mask.display_length())
        return;
    const MaskRun run = mask.run_at(field.start);
    // A complete marker switches between its two texts whichever button was pressed, and the range
    // is not consulted.
    if (run.part == MaskPart::marker && run.end() <= field.size())
        field.text.replace(run.start, run.length, kve_marker_text(run, !kve_shows_evening(run, field.text)));
    else if (const auto next = DateStep(mask, spin, up, value_to_step(mask, run, field.text)).step(run))
        field.text = kve_format_date_time(mask, *next);
    // The stepped run stays selected, so the next step starts from the same part. Of a marker only
    // the first character is selected.
    field.start = run.start;
    field.end = run.part == MaskPart::marker ? run.start + 1 : run.end();
}

} // namespace

void kve_spin_field(const KveMask& mask, const SpinSettings& spin, bool up, MaskField& field)
{
    // A string mask matches neither branch, and its text and selection stay as they are.
    if (mask.is_numeric())
        kve_spin_number(mask, spin, up, field);
    else if (mask.is_date_or_time())
        kve_spin_datetime(mask, spin, up, field);
}

std::optional<ShrDateTime> kve_read_bound(const KveMask& mask, std::string_view text)
{
    ShrDateTime bound = null_date_time;
    // The type is tested first, so a numeric mask never reaches the parser.
    if (!mask.is_date_or_time() || SHR_DATETIME_PARSE(bound, text, mask.date_time_kind()) != DateTimeError::none)
        return std::nullopt;
    return bound;
}

bool kve_is_later(const KveMask& mask, const ShrDateTime& a, const ShrDateTime& b)
{
    // Dates decide unless they are equal or one is missing; only then do the times count. Values
    // with no half in common are not later than each other either way, so such a bound limits
    // nothing.
    if (mask.type() != KveType::time && a.has_date() && b.has_date()) {
        if (const int order = compare_date_times(a, b, DateTimeKind::date))
            return order > 0;
    }
    const bool by_time = mask.type() != KveType::date && a.has_time() && b.has_time();
    return by_time && compare_date_times(a, b, DateTimeKind::time) > 0;
}

} // namespace kv
