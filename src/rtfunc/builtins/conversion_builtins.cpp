// The built-ins that turn a value of one type into another. None raises an error: input that makes
// no value gives the type's zero. A blob holds values little-endian, in their stored forms.

#include "objmgr/basic_types.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/builtins/format_value.h"
#include "rtfunc/windows/units.h"
#include "rtfunc/windows/window_context.h"
#include "shared/byte_stream.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>
#include <fmt/format.h>
#include <optional>

namespace kv {
namespace {

// Longer text counts as no number and so converts to zero.
constexpr std::size_t longest_number_text = 100;
constexpr std::size_t longest_blob_text = 60000;
constexpr std::size_t longest_address_text = 511;

// What input that is no date or time gives. Its Day is 0, which tells it from 1 January 1900.
constexpr ShrDateTime zero_record{.day = 0};

// Reading past the end gives zeros, which is what a blob that is too short converts to.
ByteReader blob_reader(const OtArgList& args)
{
    return ByteReader(bytes_of(args.value(0).text()));
}

// Empty unless the argument is a number in the user's notation.
std::string plain_number_text(const OtArgList& args)
{
    const std::string text = args.text(0);
    return text.size() <= longest_number_text && SHR_STR_IS_NUMBER(text) ? SHR_NUM_TEXT_NORMALIZE(text) : "";
}

// Common reading of the argument for Integer, Long, Real and Double. The template parameter is the
// ByteReader method that fits the target type, so a blob is read at that width: two bytes for
// Integer, four for Long. Text goes through the user's notation, and other types are converted to
// double.
template <auto read_from_blob>
double number_argument(const OtArgList& args)
{
    if (is_text_argument(args, 0))
        return leading_double(plain_number_text(args));
    if (args.type(0) != type_blob)
        return args.double_value(0);
    return (blob_reader(args).*read_from_blob)();
}

OtValue fn_integer(OtArgList& args)
{
    // The fraction is dropped first, then int_result keeps the low 16 bits: a 70000 that reaches
    // it becomes 70000 - 65536 = 4464.
    return int_result(ot_truncate(number_argument<&ByteReader::i16>(args)));
}

OtValue fn_long(OtArgList& args)
{
    // Two arguments are the low and the high word, in that order: Long(1, 2) is 2 * 65536 + 1 =
    // 131073.
    if (args.count() == 2)
        return long_result(MAKELONG(args.uint_value(0), args.int_value(1)));
    return long_result(ot_truncate(number_argument<&ByteReader::i32>(args)));
}

OtValue fn_real(OtArgList& args)
{
    return OtValue::of_real(OT_GET_FLOAT_VALUE(OtValue::of_double(number_argument<&ByteReader::f32>(args))));
}

// Does not share number_argument, because a double cannot hold most decimal fractions, such as
// 0.1, exactly. Text, blob and number each reach Decimal without that detour, and a conversion
// that fails leaves a zero.
OtValue fn_dec(OtArgList& args)
{
    std::optional<Decimal> number;
    if (is_text_argument(args, 0))
        number = DEC_FROM_STRING(plain_number_text(args));
    else if (args.type(0) == type_blob)
        number = decimal_from_stored(blob_reader(args).bytes(decimal_stored_size));
    else
        number = args.decimal_value(0);
    return OtValue::of_decimal(number.value_or(Decimal{}));
}

ShrDateTime fn_record_from_blob(const OtArgList& args)
{
    ByteReader reader = blob_reader(args);
    const ShrDateTime record = read_date_time(reader);
    // A blob that is too short would leave a record partly made of zeros, so the whole record is
    // given up instead.
    return reader.ok() ? record : zero_record;
}

ShrDateTime record_from_text(std::string_view text, DateTimeKind kind)
{
    ShrDateTime record;
    return SHR_DATETIME_PARSE(record, text, kind) == DateTimeError::none ? record : zero_record;
}

// Takes the day from one record and the clock from the other. Date passes an empty time to drop
// the clock, Time passes an empty date to drop the day, and DateTime passes both.
ShrDateTime joined(const ShrDateTime& date, ShrDateTime time)
{
    // A record without a time part, such as a plain date, lends the default clock.
    if (!time.has_time())
        time = {};
    return SHR_DATETIME_MAKE(
        date.year(), date.month(), date.day, time.hour, time.minute, time.second, time.microsecond);
}

ShrDateTime fn_date_from_numbers(const OtArgList& args)
{
    // Month and day keep only their low byte, as a signed number: 257 is taken as 1.
    const auto low_byte = [&](int index) { return int{static_cast<std::int8_t>(args.int_value(index))}; };
    // Goes through text so that the parser judges the date, and what it refuses becomes
    // zero_record. The numbers 2024, 3 and 5 become "2024/ 3/ 5", padded with spaces.
    return record_from_text(
        fmt::format("{:04}/{:2}/{:2}", args.int_value(0), low_byte(1), low_byte(2)), DateTimeKind::date);
}

ShrDateTime fn_time_from_numbers(const OtArgList& args)
{
    // The limits are exclusive: 23, 59, 59 and 999999 pass, while an hour of 24 gives zero_record.
    // The parts are compared in full before any is used, so none wraps round into range.
    constexpr int limits[] = {24, 60, 60, 1'000'000};
    const int parts[] = {args.int_value(0), args.int_value(1), args.int_value(2), args.long_value(3)};
    if (!std::ranges::equal(parts, limits, [](int part, int limit) { return part >= 0 && part < limit; }))
        return zero_record;
    return SHR_DATETIME_MAKE(ShrDateTime::base_year, 1, 1, parts[0], parts[1], parts[2], parts[3]);
}

OtValue fn_date(OtArgList& args)
{
    if (is_text_argument(args, 0))
        return OtValue::of_date(record_from_text(args.text(0), DateTimeKind::date));
    if (args.type(0) == type_blob)
        return OtValue::of_date(fn_record_from_blob(args));
    // More than one argument means year, month and day; a single one is a date or datetime, of
    // which the clock is dropped.
    return OtValue::of_date(args.count() > 1 ? fn_date_from_numbers(args) : joined(args.date_time(0), {}));
}

OtValue fn_time(OtArgList& args)
{
    if (is_text_argument(args, 0))
        return OtValue::of_time(record_from_text(args.text(0), DateTimeKind::time));
    if (args.type(0) == type_blob)
        return OtValue::of_time(fn_record_from_blob(args));
    // The single argument keeps its clock but gets the default date, so times taken from different
    // days compare by clock alone.
    return OtValue::of_time(args.count() > 1 ? fn_time_from_numbers(args) : joined({}, args.date_time(0)));
}

OtValue fn_datetime(OtArgList& args)
{
    if (args.type(0) == type_blob)
        return OtValue::of_datetime(fn_record_from_blob(args));
    return OtValue::of_datetime(joined(args.date_time(0), args.count() > 1 ? args.date_time(1) : ShrDateTime{}));
}

std::string fn_string_of_double(const OtArgList& args, std::string_view format)
{
    // The format "address", in any letter case, is no number format: the number is looked up in
    // the context's address table and the text found there is the result.
    if (ascii_iequals(format, "address"))
        return fn_context(args.run()).addresses.text_at(args.long_value(0)).substr(0, longest_address_text);
    const double number = args.type(0) == type_real ? widen_float(args.real_value(0)) : args.double_value(0);
    return fn_format_double(format, number, args.is_null(0));
}

// Without a format a whole number that is not null is its digits, as the general format writes them, so it
// needs no format engine.
std::optional<std::string> text_of_whole_number(const OtValue& value)
{
    std::int64_t number = 0;
    switch (value.type) {
    case type_int:
        number = value.as_int();
        break;
    case type_uint:
        number = value.as_uint();
        break;
    case type_long:
        number = value.as_long();
        break;
    case type_ulong:
        number = value.as_ulong();
        break;
    default:
        // Tells the caller that the type is not a whole number and still needs formatting.
        return std::nullopt;
    }
    const fmt::format_int digits(number);
    return std::string(digits.data(), digits.size());
}

std::string text_of_first_argument(const OtArgList& args, std::string_view format)
{
    const bool is_null = args.is_null(0);
    // An array of chars is text and goes on; an array of anything else has no text form.
    if (args.value(0).is_array() && args.type(0) != type_char)
        return "";
    // A null must not take this short cut, or its stored digits would appear instead of the null
    // section.
    if (format.empty() && !is_null) {
        if (std::optional<std::string> digits = text_of_whole_number(args.value(0)))
            return *std::move(digits);
    }
    switch (const ObTypeWord type = args.type(0)) {
    case type_int:
    case type_uint:
    case type_ulong:
    case type_decimal:
        return fn_format_decimal(format, args.decimal_value(0), is_null);
    // A long goes the way of the doubles, where the "address" format is recognised. Nothing is
    // lost, as a double holds every 32-bit integer exactly.
    case type_long:
    case type_real:
    case type_double:
        return fn_string_of_double(args, format);
    case type_char:
        // A char arrives as the text it is, as in every other text built-in; only a null one has none.
        if (is_null)
            return "";
        [[fallthrough]];
    case type_string:
        return format.empty() ? args.text(0) : fn_format_string(format, args.text(0), is_null);
    case type_blob:
        return args.text(0).substr(0, longest_blob_text);
    case type_date:
    case type_time:
    case type_datetime:
        return fn_format_datetime(format.empty() ? default_date_time_format(type) : format, args.date_time(0), is_null);
    default:
        return "";
    }
}

// With a format, a null value gives the format's null section instead of null.
OtValue fn_string(OtArgList& args)
{
    // The usual call, a whole number alone, reads its argument once; digits hold no zero byte to cut at.
    if (const OtValue& first = args.value(0); args.count() == 1 && !first.is_null() && !first.is_array()) {
        if (std::optional<std::string> digits = text_of_whole_number(first)) {
            OtValue text(static_cast<std::uint16_t>(std::uint16_t{storage_owned} | value_unprepared), type_string);
            text.set_text(*std::move(digits));
            return text;
        }
    }
    // The last argument is the format if there are two and the value itself if there is one. So a
    // null format, or a null value alone, gives null, while a null value with a format goes on to
    // be formatted. This test is why String is listed with ReachRoutine.
    if (args.is_null(args.count() - 1))
        return OtValue::null(type_string);
    return OtValue::of_string(text_of_first_argument(args, args.text(1)));
}

// Gives the bytes that BlobEdit writes into a blob. Arrays and types not listed, char among them,
// give nothing, which makes the edit fail.
std::optional<Bytes> bytes_of_value(const OtValue& value)
{
    if (value.is_array())
        return std::nullopt;
    ByteWriter out;
    switch (value.type) {
    case type_int:
    case type_uint:
    case type_boolean:
        // Signed and unsigned share a case because only the width matters: 65535 and -1 are the
        // same two bytes.
        out.i16(value.as_int());
        break;
    case type_long:
    case type_ulong:
        out.i32(value.as_long());
        break;
    case type_real:
        out.f32(value.as_real());
        break;
    case type_double:
        out.f64(value.as_double());
        break;
    case type_decimal:
        out.bytes(value.as_decimal().stored);
        break;
    case type_string:
        out.c_string(value.text());
        break;
    case type_blob:
        out.bytes(bytes_of(value.text()));
        break;
    case type_date:
    case type_time:
    case type_datetime:
        write_date_time(out, value.as_datetime());
        break;
    default:
        return std::nullopt;
    }
    return out.take();
}

// Overwrites bytes of the blob, which never grows, and answers the position after them.
OtValue fn_blob_edit(OtArgList& args)
{
    // Edits a copy and assigns it back at the end, so a refused edit leaves the argument as it
    // was.
    std::string blob = args.text(0);
    const std::size_t position = args.ulong_value(1);
    const auto bytes = bytes_of_value(args.value(2));
    // Positions count from 1, and zero is refused before the subtraction, which would wrap round.
    // In a blob of 10 bytes a long fits at position 7, as 6 + 4 = 10, and the answer is 11; at
    // position 8 the sum is 11 and the result is null.
    if (!bytes || position < 1 || position - 1 + bytes->size() > blob.size())
        return OtValue::null(type_ulong);
    blob.replace(position - 1, bytes->size(), text_of(*bytes));
    args.assign(0, OtValue::of_blob(std::move(blob)));
    return OtValue::of_ulong(static_cast<std::uint32_t>(position + bytes->size()));
}

OtValue fn_blob_mid(OtArgList& args)
{
    const std::string& blob = args.value(0).text();
    // Position 0 counts as 1, and one past the end is held at the size, because substr throws
    // beyond it. For 5 bytes and position 9 the offset is min(8, 5) = 5, which gives an empty
    // blob.
    const std::size_t offset = std::min<std::size_t>(std::max(args.ulong_value(1), 1u) - 1, blob.size());
    return OtValue::of_blob(blob.substr(offset, args.count() > 2 ? args.ulong_value(2) : blob.size()));
}

OtValue fn_convert_units(OtArgList& args)
{
    // Serves both PixelsToUnits and UnitsToPixels: the conversion is chosen by the second
    // argument, not by which of the two was called.
    return int_result(FN_CONVERTUNITS(args.int_value(0), option_argument<sys::UnitConversion>(args, 1)));
}

// Only String receives nulls; for the others the dispatcher answers null itself, so their routines
// can read arguments without asking.
constexpr BuiltinEntry entries[] = {
    {Builtin::Blob, [](OtArgList& args) { return OtValue::of_blob(args.text(0)); }},
    {Builtin::BlobEdit, fn_blob_edit},
    {Builtin::BlobMid, fn_blob_mid},
    {Builtin::Date, fn_date},
    {Builtin::DateTime, fn_datetime},
    {Builtin::Dec, fn_dec},
    {Builtin::Double, [](OtArgList& args) { return OtValue::of_double(number_argument<&ByteReader::f64>(args)); }},
    {Builtin::Integer, fn_integer},
    {Builtin::Long, fn_long},
    {Builtin::PixelsToUnits, fn_convert_units},
    {Builtin::Real, fn_real},
    {Builtin::String, fn_string, NullArguments::ReachRoutine},
    {Builtin::Time, fn_time},
    {Builtin::UnitsToPixels, fn_convert_units},
};

} // namespace

BuiltinFamily conversion_builtins()
{
    return entries;
}

} // namespace kv
