// The text built-ins. Positions count from 1, and positions and lengths out of range are clamped.
// Only the blank counts for trimming, and only ASCII letters change case.

#include "rtfunc/builtins/builtin_table.h"
#include "shared/match_pattern.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// Cuts, searches and builds texts for scripts, and answers each result as a new value. Arguments
// that are only read mostly go through TextView, and the helpers below turn script positions and
// lengths into offsets that the standard string calls accept. The table at the end binds the
// built-ins to their functions and holds the shortest ones as lambdas.
constexpr std::int32_t last_search_start = 60000;

// A text argument without a copy of it, so that a loop over a long text stays linear.
class TextView {
public:
    // A char argument is converted into converted_, and the view points there. Any other argument
    // is viewed in place, so a TextView must not outlive the argument list or a change to that
    // argument.
    TextView(const OtArgList& args, int index)
    {
        const OtValue& value = args.value(index);
        if (value.type == type_char)
            view_ = converted_ = args.text(index);
        else
            view_ = value.text();
    }
    // A copied view would still point into the converted_ of the object it was copied from.
    TextView(const TextView&) = delete;

    std::string_view operator*() const { return view_; }
    const std::string_view* operator->() const { return &view_; }

private:
    std::string converted_;
    std::string_view view_;
};

OtValue text_result(std::string_view text)
{
    return OtValue::of_string(std::string(text));
}

std::size_t length_argument(const OtArgList& args, int index)
{
    // A negative length counts as 0; unclamped, the cast would make it enormous.
    return static_cast<std::size_t>(std::max(args.long_value(index), 0));
}

std::size_t offset_argument(const OtArgList& args, int index, std::size_t text_length)
{
    // Turns a position from 1 into an offset from 0. Positions of 0 or less give offset 0, and
    // with a text of 5 characters position 9 gives 5, the largest offset that substr and replace
    // take without throwing.
    return std::min(std::max<std::size_t>(length_argument(args, index), 1) - 1, text_length);
}

std::string_view without_leading_blanks(std::string_view text)
{
    // For a text of blanks alone the search answers npos, which the minimum turns into the size,
    // so the result is empty.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view without_trailing_blanks(std::string_view text)
{
    // When there is nothing but blanks, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

OtValue fn_asc(OtArgList& args)
{
    const TextView text(args, 0);
    // Without the cast, characters above 127 could come out negative: byte 0xE9 has to give 233.
    return int_result(text->empty() ? 0 : static_cast<unsigned char>(text->front()));
}

OtValue fn_char(OtArgList& args)
{
    // An empty text gives the zero character, since a std::string has its terminator at index 0.
    if (is_text_argument(args, 0))
        return OtValue::of_char(args.text(0)[0]);
    // The cast keeps the low byte of the number, so 321 gives 65, the letter A.
    if (args.type(0) != type_blob)
        return OtValue::of_char(static_cast<char>(args.int_value(0)));
    const TextView bytes(args, 0);
    // A blob needs the two bytes of an integer; the first one is then the answer.
    return OtValue::of_char(bytes->size() < sizeof(std::int16_t) ? '\0' : bytes->front());
}

OtValue fn_fill(OtArgList& args)
{
    const std::string pattern = args.text(0);
    // An empty pattern has to force the length to 0, or the loop below would append nothing for
    // ever.
    const std::size_t length = pattern.empty() ? 0 : length_argument(args, 1);
    std::string filled = pattern.substr(0, length);
    filled.reserve(length);
    // The text is appended to itself and so doubles until the rest fits: "ab" to length 7 grows 2,
    // 4, 7. Before each step it holds whole patterns, so the repeat stays in step.
    while (filled.size() < length)
        filled.append(filled, 0, length - filled.size());
    return OtValue::of_string(std::move(filled));
}

OtValue fn_left(OtArgList& args)
{
    return text_result(TextView(args, 0)->substr(0, length_argument(args, 1)));
}

OtValue fn_right(OtArgList& args)
{
    const TextView text(args, 0);
    // The minimum keeps the unsigned subtraction from wrapping when more is asked for than the
    // text has.
    return text_result(text->substr(text->size() - std::min(text->size(), length_argument(args, 1))));
}

OtValue fn_mid(OtArgList& args)
{
    const TextView text(args, 0);
    const std::size_t length = args.count() > 2 ? length_argument(args, 2) : text->size();
    return text_result(text->substr(offset_argument(args, 1, text->size()), length));
}

OtValue fn_replace(OtArgList& args)
{
    std::string text = args.text(0);
    // A position past the end appends, and a length past the end stops there: "abc" at 10 for 2
    // with "x" gives "abcx".
    text.replace(offset_argument(args, 1, text.size()), length_argument(args, 2), args.text(3));
    return OtValue::of_string(std::move(text));
}

OtValue fn_pos(OtArgList& args)
{
    const TextView text(args, 0);
    const TextView search(args, 1);
    const std::int32_t start = args.count() > 2 ? args.long_value(2) : 1;
    // An empty search text answers 0 here, where find would report a hit at the start position.
    if (search->empty() || start < 1 || start > last_search_start)
        return long_result(0);
    const std::size_t found = text->find(*search, start - 1);
    return long_result(found == std::string_view::npos ? 0 : found + 1);
}

OtValue fn_match(OtArgList& args)
{
    const TextView text(args, 0);
    MatchPattern pattern;
    // The order matters: the pattern must compile before it is matched. An empty text or a faulty
    // pattern answers false.
    return OtValue::of_boolean(!text->empty() && SHR_PATTERN_COMPILE(pattern, args.text(1)) == PatternError::none
        && SHR_PATTERN_MATCH(*text, pattern));
}

OtValue fn_trim(OtArgList& args)
{
    // Both views point into the temporary from args.text, which lives until text_result has made
    // its copy.
    return text_result(without_leading_blanks(without_trailing_blanks(args.text(0))));
}

constexpr BuiltinEntry entries[] = {
    {Builtin::Asc, fn_asc},
    {Builtin::Char, fn_char},
    {Builtin::Fill, fn_fill},
    {Builtin::Left, fn_left},
    {Builtin::LeftTrim, [](OtArgList& args) { return text_result(without_leading_blanks(args.text(0))); }},
    {Builtin::Len, [](OtArgList& args) { return long_result(TextView(args, 0)->size()); }},
    {Builtin::Lower, [](OtArgList& args) { return OtValue::of_string(ascii_lower(args.text(0))); }},
    {Builtin::Match, fn_match},
    {Builtin::Mid, fn_mid},
    {Builtin::Pos, fn_pos},
    {Builtin::Replace, fn_replace},
    {Builtin::Right, fn_right},
    {Builtin::RightTrim, [](OtArgList& args) { return text_result(without_trailing_blanks(args.text(0))); }},
    {Builtin::Space, [](OtArgList& args) { return OtValue::of_string(std::string(length_argument(args, 0), ' ')); }},
    {Builtin::Trim, fn_trim},
    {Builtin::Upper, [](OtArgList& args) { return OtValue::of_string(ascii_upper(args.text(0))); }},
};

} // namespace

BuiltinFamily string_builtins()
{
    return entries;
}

} // namespace kv
