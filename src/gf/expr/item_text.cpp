// Items as text and text as items, and the one order of items.
#include "gf/expr/item_text.h"

#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/evaluate.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <cmath>
#include <fmt/core.h>
#include <map>

namespace kv {

// Turns items into display, editing and plain text, reads typed text back into items, and puts
// items in order. Formatting follows the item's own kind, while reading and normalizing follow the
// column's type. Comparing relies on that normalizing, since items of different kinds are never
// equal. Compiled formats are kept here by type and text, in a cache that hangs on the instance's
// data.
struct GfFormatCache {
    // Formats that expressions make up can differ in every row.
    static constexpr size_t capacity = 512;
    std::map<std::pair<GfType, std::string>, DisplayFormat> formats;
};

namespace {

using Kind = GfItem::Kind;

bool is_moment(GfType type)
{
    return type == GfType::DateTime || type == GfType::Date || type == GfType::Time;
}

DateTimeKind moment_kind(GfType type)
{
    if (type == GfType::Date)
        return DateTimeKind::date;
    return type == GfType::Time ? DateTimeKind::time : DateTimeKind::datetime;
}

DisplayFormat moment_format(std::string_view text)
{
    DisplayFormat format;
    SHR_FMT_COMPILE_DATETIME(format, text);
    return format;
}

DisplayFormat compile_format(std::string_view text, GfType type)
{
    DisplayFormat format = gf_default_format(type);
    // A time column with [general] matches none of the branches and so keeps the default time
    // format. The same holds for types that have no branch.
    if (is_moment(type) && !(type == GfType::Time && equals_ignoring_case(text, "[general]")))
        SHR_FMT_COMPILE_DATETIME(format, text);
    else if (type == GfType::Number || type == GfType::Decimal)
        SHR_FMT_COMPILE_NUMBER(format, text);
    else if (type == GfType::String)
        SHR_FMT_COMPILE_STRING(format, text);
    return format;
}

// A datetime at midnight is edited as a date, and a fraction of a second follows the seconds.
std::string moment_for_editing(const ShrDateTime& value, GfType type)
{
    // Only the time halves are compared, so the date has no say in whether this is midnight.
    const bool is_midnight = compare_date_times(value, ShrDateTime{}, DateTimeKind::time) == 0;
    const GfType shown = type == GfType::DateTime && is_midnight ? GfType::Date : type;
    std::string text = SHR_FMT_DATETIME(gf_default_format(shown), with_missing_parts_filled(value)).text;
    if (shown != GfType::Date && value.microsecond != 0) {
        text += GetProfileString("intl", "sTime", ":");
        // 250000 microseconds are written as 250000 and trimmed to 25. The padding to six digits
        // keeps 5000 microseconds, 005, apart from 500000, which gives 5.
        text += trim_right(fmt::format("{:06}", value.microsecond), "0");
    }
    return text;
}

// A number column holds a double, which keeps a fraction only as near as it comes but every whole number up to
// 2^53 exactly, and some beyond. A whole number that the double would change is refused rather than stored with
// other digits than those typed. A text too long for a decimal is taken as a double is, exponent and all.
bool double_keeps_whole_number(std::string_view plain, double number)
{
    const std::optional<Decimal> exact = DEC_FROM_STRING(plain);
    // Text that is no decimal, or that has a fraction, is let through here; only whole numbers
    // have to survive exactly.
    if (!exact || DEC_TRUNCATE(*exact, 0) != exact)
        return true;
    // This is 2^63, the first double too large for int64_t, where the cast below would be
    // undefined. Under it the cast is exact: 9007199254740993 becomes the double 9007199254740992,
    // which differs from the typed decimal and is refused.
    constexpr double beyond_int64 = 9223372036854775808.0;
    if (std::abs(number) < beyond_int64)
        return decimal_from_int64(static_cast<int64_t>(number)) == *exact;
    return DEC_FROM_DOUBLE(number) == exact;
}

std::optional<GfItem> number_from_text(const GfColumn& column, std::string_view text)
{
    if (!SHR_STR_IS_NUMBER(text))
        return std::nullopt;
    const std::string plain = SHR_NUM_TEXT_NORMALIZE(text);
    if (column.type == GfType::Number) {
        const double number = leading_double(plain);
        // A number too large for a double reads as infinite and is refused before the exactness
        // check.
        if (!std::isfinite(number) || !double_keeps_whole_number(plain, number))
            return std::nullopt;
        return GfItem(number);
    }
    std::optional<Decimal> decimal = DEC_FROM_STRING(plain);
    // Surplus decimals are rounded to the column's scale, not refused.
    if (decimal)
        decimal = DEC_ROUND(*decimal, column.decimals);
    return decimal ? std::optional(GfItem(*decimal)) : std::nullopt;
}

// A date or time column yields null when the half it needs is missing. A datetime needs only one
// half and has the other filled in.
GfItem normalize_moment(const ShrDateTime& value, GfType type)
{
    if (type == GfType::Date)
        return value.has_date() ? GfItem(gf_date_part(value)) : GfItem();
    if (type == GfType::Time)
        return value.has_time() ? GfItem(gf_time_part(value)) : GfItem();
    return value.has_date() || value.has_time() ? GfItem(with_missing_parts_filled(value)) : GfItem();
}

GfItem normalize_number(double number, GfType type)
{
    // Infinity and NaN become null for every type, as does a number that has no decimal form when
    // the column holds decimals.
    if (!std::isfinite(number))
        return {};
    if (type != GfType::Decimal)
        return GfItem(number);
    const std::optional<Decimal> decimal = DEC_FROM_DOUBLE(number);
    return decimal ? GfItem(*decimal) : GfItem();
}

template <typename T>
int three_way(const T& a, const T& b)
{
    // Gives -1, 0 or 1 without subtracting, so large values cannot overflow.
    return (a > b) - (a < b);
}

} // namespace

const DisplayFormat& gf_default_format(GfType type)
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // references.
    static const DisplayFormat general;
    static const DisplayFormat datetime = moment_format("[SHORTDATE] [TIME]");
    static const DisplayFormat date = moment_format("[SHORTDATE]");
    static const DisplayFormat time = moment_format("[TIME]");
    switch (type) {
    case GfType::DateTime:
        return datetime;
    case GfType::Date:
        return date;
    case GfType::Time:
        return time;
    default:
        return general;
    }
}

DisplayFormat gf_compile_display_format(GfInstance& instance, std::string_view text, GfType type)
{
    std::shared_ptr<GfFormatCache>& cache = instance.data->formats;
    // A full cache is replaced by an empty one, which bounds the memory without tracking which
    // formats are still in use.
    if (!cache || cache->formats.size() >= GfFormatCache::capacity)
        cache = std::make_shared<GfFormatCache>();
    // The type is part of the key because the same text compiles differently for a number and for
    // a date.
    const auto [entry, is_new] = cache->formats.try_emplace({type, std::string(text)});
    if (is_new)
        entry->second = compile_format(text, type);
    // Returned as a copy, so the caller's format outlives a replacement of the cache.
    return entry->second;
}

FormattedText gf_format_item(const DisplayFormat& format, const GfItem& item, GfType type)
{
    switch (item.kind()) {
    case Kind::Number:
        return SHR_FMT_NUMBER(format, item.number());
    case Kind::Decimal:
        return SHR_FMT_DECIMAL(format, item.decimal());
    case Kind::DateTime:
        return SHR_FMT_DATETIME(format, item.datetime());
    case Kind::Text:
        return SHR_FMT_STRING(format, item.text());
    case Kind::Blob:
        return {};
    case Kind::Null:
        break;
    }
    // A null has no kind to choose a formatter by, so the column's type chooses it.
    if (is_moment(type))
        return SHR_FMT_DATETIME(format, {}, true);
    if (type == GfType::Number || type == GfType::Decimal)
        return SHR_FMT_NUMBER(format, 0, true);
    return SHR_FMT_STRING(format, {}, true);
}

GfText gf_format_item_text(GfInstance& instance, const GfItem& item, GfType type, const GfObject* object)
{
    if (item.is_null())
        return std::nullopt;
    // Without an object the style counts as a plain edit, which has no format to go through.
    const GfEditKind style = object ? object->edit_style.kind : GfEditKind::Edit;
    // Tested before the edit format, so in query mode an edit format is neither evaluated nor
    // applied.
    if (style == GfEditKind::EditMask || instance.data->query_mode)
        return gf_format_value_plain(item, type);
    if (object && style == GfEditKind::Edit && object->edit_style.format) {
        const GfItem value = item; // evaluating the format may move the row
        const GfEvalRowScope scope(instance, instance.data->current_row);
        return gf_format_item(gf_eval_attr_format(instance, object->edit_style.format), value, type).text;
    }
    if (item.kind() == Kind::DateTime)
        return moment_for_editing(item.datetime(), type);
    return gf_format_value_plain(item, type);
}

std::string gf_format_value_plain(const GfItem& item, GfType type)
{
    if (item.kind() == Kind::DateTime)
        return date_time_plain_text(with_missing_parts_filled(item.datetime()), moment_kind(type));
    if (item.kind() == Kind::Text)
        return std::string(item.text());
    return gf_format_item({}, item, type).text;
}

std::optional<GfItem> gf_item_from_text(const GfColumn& column, std::string_view text)
{
    if (column.type == GfType::String || column.type == GfType::Timestamp)
        return GfItem(text);
    if (column.type == GfType::Number || column.type == GfType::Decimal)
        return number_from_text(column, text);
    ShrDateTime value;
    // The type is tested first, so a type that text cannot be read into is refused without
    // parsing.
    if (!is_moment(column.type) || SHR_DATETIME_PARSE(value, text, moment_kind(column.type)) != DateTimeError::none)
        return std::nullopt;
    // Text that parses but lacks the half the column needs gives a null item, which is not the
    // same as nothing.
    return normalize_moment(value, column.type);
}

GfItem gf_normalize_item(GfItem item, GfType type)
{
    if (item.kind() == Kind::DateTime)
        return normalize_moment(item.datetime(), type);
    // Text, blobs, nulls and decimals bound for anything but a number column pass through
    // unchanged.
    if (item.kind() == Kind::Number)
        return normalize_number(item.number(), type);
    if (item.kind() == Kind::Decimal && type == GfType::Number)
        return GfItem(DEC_TO_DOUBLE(item.decimal()));
    return item;
}

ShrDateTime gf_date_part(const ShrDateTime& value)
{
    if (!value.has_date())
        return gf_null_datetime;
    // Fields not named here take their defaults, so two values on the same day come out equal in
    // every field, whatever their times were.
    return {.year_offset = value.year_offset,
        .month_index = value.month_index,
        .day = value.day,
        .hour = ShrDateTime::no_time};
}

ShrDateTime gf_time_part(const ShrDateTime& value)
{
    if (!value.has_time())
        return gf_null_datetime;
    return {.microsecond = value.microsecond,
        .year_offset = ShrDateTime::no_date,
        .hour = value.hour,
        .minute = value.minute,
        .second = value.second};
}

uint64_t gf_datetime_rank(const ShrDateTime& value)
{
    // Each factor exceeds the largest value of its field, so a smaller unit never spills into a
    // larger one. With 32 days to a month, day 31 of month index 0 counts 31 and day 1 of month
    // index 1 counts 33; the gaps do not disturb the order. The largest year still gives about 2.2
    // * 10^18, well within 64 bits.
    constexpr uint64_t months = 12, days = 32, hours = 24, sixty = 60, million = 1'000'000;
    // Shifts the signed offset to start at zero, so offset 0 becomes 32768 and earlier years stay
    // positive.
    const auto year = static_cast<uint64_t>(value.year_offset - std::numeric_limits<int16_t>::min());
    const uint64_t day = value.has_date() ? (year * months + value.month_index) * days + value.day : 0;
    if (!value.has_time())
        return day * hours * sixty * sixty * million;
    const uint64_t second = ((day * hours + value.hour) * sixty + value.minute) * sixty + value.second;
    return second * million + static_cast<uint64_t>(value.microsecond);
}

double gf_item_number(const GfItem& item)
{
    if (item.kind() == Kind::Number)
        return item.number();
    return item.kind() == Kind::Decimal ? DEC_TO_DOUBLE(item.decimal()) : gf_null_number;
}

int gf_compare_items(const GfItem& a, const GfItem& b)
{
    // Items of different kinds are ordered by kind alone, so the number 1 and the decimal 1 are
    // unequal. Values to be compared should first be normalized to one type.
    if (a.kind() != b.kind())
        return three_way(a.kind(), b.kind());
    switch (a.kind()) {
    case Kind::Number:
        return three_way(a.number(), b.number());
    case Kind::Decimal:
        return DEC_COMPARE(a.decimal(), b.decimal());
    case Kind::DateTime:
        return three_way(gf_datetime_rank(a.datetime()), gf_datetime_rank(b.datetime()));
    case Kind::Text:
        // Identical texts are settled without calling lstrcmp.
        return a.text() == b.text() ? 0 : lstrcmp(a.text(), b.text());
    default:
        // Two nulls are equal, and so are two blobs, whatever they hold.
        return 0;
    }
}

} // namespace kv
