// Compiles display formats. Sections, quoting, escapes and bracketed keywords are common to the
// three languages; each adds its own placeholders, and takes every other character as a literal.
#include <algorithm>

#include "platform/types.h"
#include "shared/compiled_format.h"
#include "shared/number_text.h"
#include "shared/text_cursor.h"

namespace kv {
namespace {

using Kind = FormatItemKind;

struct NamedColor {
    std::string_view name;
    COLORREF color;
};

constexpr NamedColor named_colors[] = {
    {"black", RGB(0, 0, 0)},
    {"blue", RGB(0, 0, 255)},
    {"cyan", RGB(0, 255, 255)},
    {"green", RGB(0, 255, 0)},
    {"magenta", RGB(255, 0, 255)},
    {"red", RGB(255, 0, 0)},
    {"white", RGB(255, 255, 255)},
    {"yellow", RGB(255, 255, 0)},
};

struct Keyword {
    std::string_view name;
    FormatLanguage language;
    Kind kind;
};

constexpr Keyword keywords[] = {
    {"general", FormatLanguage::number, Kind::general},
    {"general", FormatLanguage::date_time, Kind::general},
    {"general", FormatLanguage::string, Kind::general},
    {"currency", FormatLanguage::number, Kind::currency},
    {"date", FormatLanguage::date_time, Kind::short_date},
    {"shortdate", FormatLanguage::date_time, Kind::short_date},
    {"longdate", FormatLanguage::date_time, Kind::long_date},
    {"time", FormatLanguage::date_time, Kind::time},
};

struct FieldLetter {
    char letter;
    Kind kind;
};

constexpr FieldLetter field_letters[] = {
    {'d', Kind::day},
    {'j', Kind::day_of_year},
    {'m', Kind::month},
    {'y', Kind::year},
    {'h', Kind::hour},
    {'s', Kind::second},
    {'f', Kind::second_fraction},
};

bool is_digit_placeholder(char c)
{
    return c == '#' || c == '0';
}

std::optional<COLORREF> color_named(std::string_view name)
{
    for (const NamedColor& entry : named_colors) {
        if (ascii_iequals(entry.name, name))
            return entry.color;
    }
    const auto number = parse_integer(name);
    if (number && *number >= 0 && *number <= RGB(255, 255, 255))
        return static_cast<COLORREF>(*number);
    return std::nullopt;
}

// "m" and "mm" are minutes right after hours or right before seconds.
void tell_minutes_from_months(FormatSection& section)
{
    FormatItem* previous = nullptr;
    const auto as_minutes = [](FormatItem& item) {
        if (item.kind == Kind::month && item.text.size() <= 2)
            item.kind = Kind::minute;
    };
    for (FormatItem& item : section.items) {
        if (item.kind == Kind::literal)
            continue;
        if (previous && previous->kind == Kind::hour)
            as_minutes(item);
        if (previous && item.kind == Kind::second)
            as_minutes(*previous);
        previous = &item;
    }
}

class SectionCompiler {
public:
    SectionCompiler(TextCursor& text, FormatLanguage language, FormatSection& section, bool is_null_section)
        : text_(text)
        , language_(language)
        , section_(section)
        , is_null_section_(is_null_section)
    {
    }

    // Reads up to the ";" that ends the section, or to the end.
    FormatError compile()
    {
        while (error_ == FormatError::none && !text_.at_end() && text_.peek() != ';')
            take_item();
        tell_minutes_from_months(section_);
        if (section_.color && section_.items.empty() && !is_null_section_)
            add(Kind::general, {});
        return error_;
    }

private:
    void add(Kind kind, std::string_view text) { section_.items.push_back({kind, std::string(text)}); }

    std::string_view take_up_to(char closing)
    {
        const std::string_view inside = text_.take(text_.rest().find(closing));
        if (!text_.skip(closing))
            error_ = FormatError::unexpected_end;
        return inside;
    }

    void take_item()
    {
        const char c = text_.peek();
        if (text_.skip('\'') || text_.skip('"'))
            add(Kind::literal, take_up_to(c));
        else if (text_.skip('\\'))
            take_escaped();
        else if (text_.skip('['))
            take_keyword();
        else if (c == ']' || (c == '@' && language_ != FormatLanguage::string))
            error_ = FormatError::invalid_character;
        else if (!take_placeholder())
            add(Kind::literal, text_.take(1));
    }

    void take_escaped()
    {
        if (text_.at_end())
            error_ = FormatError::unexpected_end;
        add(Kind::literal, text_.take(1));
    }

    void take_keyword()
    {
        std::string_view name = trim(take_up_to(']'));
        if (error_ != FormatError::none)
            return;
        if (const auto color = color_named(name)) {
            section_.color = color;
            return;
        }
        // The digit count of an edit mask's "[currency(7)]" does not limit what is shown.
        if (ascii_istarts_with(name, "currency(") && name.ends_with(')'))
            name = name.substr(0, name.find('('));
        for (const Keyword& keyword : keywords) {
            if (keyword.language == language_ && ascii_iequals(keyword.name, name))
                return add(keyword.kind, {});
        }
        error_ = FormatError::unknown_keyword;
    }

    bool take_placeholder()
    {
        if (language_ == FormatLanguage::number)
            return take_number_placeholder();
        if (is_null_section_)
            return false;
        return language_ == FormatLanguage::string ? take_characters() : take_date_time_field();
    }

    bool take_characters()
    {
        if (text_.peek() != '@')
            return false;
        add(Kind::characters, text_.take_while([](char c) { return c == '@'; }));
        return true;
    }

    bool take_date_time_field()
    {
        const TextCursor start = text_;
        if (text_.skip("am/pm") || text_.skip("a/p")) {
            add(Kind::half_of_day, text_.since(start));
            return true;
        }
        const char letter = ascii_lower(text_.peek());
        const auto* field = std::ranges::find(field_letters, letter, &FieldLetter::letter);
        if (field == std::end(field_letters))
            return false;
        add(field->kind, text_.take_while([letter](char c) { return ascii_lower(c) == letter; }));
        return true;
    }

    bool take_number_placeholder()
    {
        const char c = text_.peek();
        const bool after_digits = !section_.items.empty() && section_.items.back().kind == digits_kind_;
        const bool before_digits = is_digit_placeholder(text_.peek(1));
        if (is_digit_placeholder(c)) {
            add(digits_kind_, text_.take_while(is_digit_placeholder));
        } else if (c == ',' && digits_kind_ == Kind::whole_digits && after_digits
            && (before_digits || text_.peek(1) == '.')) {
            section_.grouped = text_.skip(',');
        } else if (c == '.' && (after_digits || before_digits)) {
            take_point();
        } else if (starts_exponent()) {
            add(Kind::exponent_mark, text_.take(2));
            digits_kind_ = Kind::exponent_digits;
        } else {
            section_.percent_signs += c == '%' ? 1 : 0;
            return false;
        }
        return true;
    }

    void take_point()
    {
        if (digits_kind_ != Kind::whole_digits)
            error_ = FormatError::too_many_periods;
        // The whole part is shown even when the format has no place for it.
        if (!section_.find(Kind::whole_digits))
            add(Kind::whole_digits, {});
        add(Kind::point, text_.take(1));
        digits_kind_ = Kind::fraction_digits;
    }

    bool starts_exponent() const
    {
        return ascii_lower(text_.peek()) == 'e' && (text_.peek(1) == '+' || text_.peek(1) == '-')
            && is_digit_placeholder(text_.peek(2)) && digits_kind_ != Kind::exponent_digits
            && section_.find(Kind::whole_digits);
    }

    TextCursor& text_;
    FormatLanguage language_;
    FormatSection& section_;
    bool is_null_section_;
    Kind digits_kind_ = Kind::whole_digits;
    FormatError error_ = FormatError::none;
};

FormatError compile(DisplayFormat& format, std::string_view format_text, FormatLanguage language)
{
    CompiledFormat compiled{language};
    std::vector sections{&compiled.value, &compiled.null};
    if (language == FormatLanguage::number)
        sections = {&compiled.value, &compiled.negative, &compiled.zero, &compiled.null};

    TextCursor text(format_text);
    for (FormatSection* section : sections) {
        text.skip(section == &compiled.value ? "" : ";");
        const FormatError error = SectionCompiler(text, language, *section, section == &compiled.null).compile();
        if (error != FormatError::none)
            return error;
    }
    if (!text.at_end())
        return FormatError::too_many_sections;
    if (!compiled.value.is_given())
        compiled.value.items = {{Kind::general}};
    format.compiled = std::make_shared<const CompiledFormat>(std::move(compiled));
    return FormatError::none;
}

} // namespace

const FormatItem* FormatSection::find(FormatItemKind kind) const
{
    const auto item = std::ranges::find(items, kind, &FormatItem::kind);
    return item == items.end() ? nullptr : &*item;
}

const CompiledFormat& sections_for(const DisplayFormat& format, FormatLanguage language)
{
    static const CompiledFormat general{.value = {.items = {{Kind::general}}}};
    return format.compiled && format.compiled->language == language ? *format.compiled : general;
}

FormattedText literal_text(const FormatSection& section)
{
    FormattedText result{.color = section.color};
    for (const FormatItem& item : section.items)
        result.text += item.text;
    return result;
}

FormatError SHR_FMT_COMPILE_NUMBER(DisplayFormat& format, std::string_view text)
{
    return compile(format, text, FormatLanguage::number);
}

FormatError SHR_FMT_COMPILE_DATETIME(DisplayFormat& format, std::string_view text)
{
    return compile(format, text, FormatLanguage::date_time);
}

FormatError SHR_FMT_COMPILE_STRING(DisplayFormat& format, std::string_view text)
{
    return compile(format, text, FormatLanguage::string);
}

std::string_view SHR_FMT_ERROR_TEXT(FormatError error)
{
    switch (error) {
    case FormatError::none:
        return "";
    case FormatError::too_many_sections:
        return "Too many sections specified";
    case FormatError::invalid_character:
        return "Invalid character in the mask";
    case FormatError::unknown_keyword:
        return "Unknown key specified e.g. [xxx] where xxx is unknown";
    case FormatError::too_many_periods:
        return "Too many periods found";
    case FormatError::unexpected_end:
        return "Unexpected end of mask string";
    }
    return "Format internal error";
}

} // namespace kv
