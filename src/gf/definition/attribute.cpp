// Finding attributes, and reading, compiling and writing their values by form.
#include "gf/definition/attribute.h"

#include "gf/definition/syntax.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

// Turns the text of attributes into stored values and back, steered by two tables. value_forms
// tells how the forms held as expressions are parsed; choices maps the words of the plain forms to
// numbers. An attribute does not own its value: its slot points at a field of some record, so
// copies of an attribute write to the same field until they are rebased. Callers find an attribute
// by name, then compile its text or read it from tokens, according to its form.
struct ValueForm {
    GfForm form;
    GfAttrKind kind;
    unsigned has_default; // the languages in which its text starts with a constant
    GfAxisKind unit_kind = GfAxisKind::None;
};

// The third entry is a mask tested against the language. Real has only gf_in_modify, so its text
// begins with a constant in Modify, while in source the whole text is the expression.
constexpr ValueForm value_forms[] = {
    {GfForm::Number, GfAttrKind::Integer, gf_everywhere},
    {GfForm::Horizontal, GfAttrKind::Integer, gf_everywhere, GfAxisKind::Horizontal},
    {GfForm::Vertical, GfAttrKind::Integer, gf_everywhere, GfAxisKind::Vertical},
    {GfForm::String, GfAttrKind::String, gf_everywhere},
    {GfForm::Format, GfAttrKind::Format, gf_everywhere},
    {GfForm::Pointer, GfAttrKind::Pointer, gf_everywhere},
    {GfForm::Real, GfAttrKind::Number, gf_in_modify},
    {GfForm::Message, GfAttrKind::String, gf_in_modify},
    {GfForm::Rule, GfAttrKind::Boolean, 0},
    {GfForm::Computed, GfAttrKind::Any, 0},
    {GfForm::List, GfAttrKind::List, 0},
};

// Only for the forms from Number to List: the result of the search is dereferenced, and the plain
// forms have no entry.
const ValueForm& value_form(GfForm form)
{
    return *std::ranges::find(value_forms, form, &ValueForm::form);
}

struct Choice {
    GfForm form;
    std::string_view word;
    int32_t value;
};

// Of two words for one value, the first is the one written.
constexpr Choice choices[] = {
    {GfForm::Case, "any", static_cast<int32_t>(GfCase::Any)},
    {GfForm::Case, "upper", static_cast<int32_t>(GfCase::Upper)},
    {GfForm::Case, "lower", static_cast<int32_t>(GfCase::Lower)},
    {GfForm::Shape, "roundrectangle", static_cast<int32_t>(GfObjectKind::RoundRectangle)},
    {GfForm::Shape, "rectangle", static_cast<int32_t>(GfObjectKind::Rectangle)},
    {GfForm::Shape, "oval", static_cast<int32_t>(GfObjectKind::Ellipse)},
    {GfForm::Shape, "ellipse", static_cast<int32_t>(GfObjectKind::Ellipse)},
    {GfForm::Flag, "yes", true},
    {GfForm::Flag, "no", false},
    {GfForm::Flag, "true", true},
    {GfForm::Flag, "false", false},
};

int32_t read_choice(Tokenizer& tokens, GfForm form)
{
    const std::string word = gf_read_word(tokens);
    for (const Choice& choice : choices) {
        // The form must match too, so "yes" is refused where a case or a shape is expected.
        if (choice.form == form && choice.word == word)
            return choice.value;
    }
    throw GfSyntaxError{};
}

// bool and char are integral types, so flags and characters take this path as well as numbers; the
// enums need the second test.
template <typename T>
constexpr bool is_integer_like = std::is_integral_v<T> || std::is_enum_v<T>;

} // namespace

GfAttribute GfAttribute::range(int32_t low, int32_t high, unsigned languages) const
{
    return with(&GfAttribute::minimum, low).with(&GfAttribute::maximum, high).with(&GfAttribute::range_uses, languages);
}

bool GfAttribute::holds(const void* field) const
{
    return std::visit([&](const void* own) { return own == field; }, slot);
}

// A slot that holds an expression or a text gives 0.
int32_t GfAttribute::integer() const
{
    return std::visit(
        []<typename T>(T* field) {
            if constexpr (is_integer_like<T>)
                return static_cast<int32_t>(*field);
            else
                return 0;
        },
        slot);
}

// Const because it changes the field pointed to, not the attribute. The cast narrows to the
// field's type: 5 stored in a bool field reads back as 1.
void GfAttribute::set_integer(int32_t number) const
{
    std::visit(
        [&]<typename T>(T* field) {
            if constexpr (is_integer_like<T>)
                *field = static_cast<T>(number);
        },
        slot);
}

namespace {

// Moves the slot by keeping its offset: a field at 1040 in a record at 1000 becomes 5040 for a
// record at 5000. The first comparison must come before the subtraction, which would wrap for an
// address below the start.
void rebase(GfAttribute& attribute, const void* from, void* to, size_t size)
{
    const auto start = reinterpret_cast<uintptr_t>(from);
    const auto moved = [&]<typename T>(T*& field) {
        const auto address = reinterpret_cast<uintptr_t>(field);
        if (address < start || address - start >= size)
            std::abort(); // a field of another record
        field = reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(to) + (address - start));
    };
    std::visit(moved, attribute.slot);
}

} // namespace

GfAttributes gf_rebased_attributes(const GfAttributes& list, const void* from, void* to, size_t size)
{
    GfAttributes rebased = list;
    for (GfAttribute& attribute : rebased)
        rebase(attribute, from, to, size);
    return rebased;
}

GfAttribute gf_rebased_attribute(const GfAttribute& attribute, const void* from, void* to, size_t size)
{
    GfAttribute rebased = attribute;
    rebase(rebased, from, to, size);
    return rebased;
}

// The lists are long and searched often, so the lengths are compared before any letter, and the keyword, which tells
// attributes apart, before the prefix, which many share.
bool gf_attribute_is_named(const GfAttribute& attribute, std::string_view name, GfUse language)
{
    // Because the sizes add up exactly, the two letter comparisons together cover the whole name,
    // with no overlap and no gap.
    return (attribute.uses & language) && name.size() == attribute.prefix.size() + attribute.keyword.size()
        && name.ends_with(attribute.keyword) && name.starts_with(attribute.prefix);
}

// The result points into the caller's list and is valid only as long as that list is. The first
// match wins.
const GfAttribute* gf_find_attribute(std::span<const GfAttribute> attributes, std::string_view name, GfUse language)
{
    const auto named = [&](const GfAttribute& attribute) { return gf_attribute_is_named(attribute, name, language); };
    const auto found = std::ranges::find_if(attributes, named);
    return found == attributes.end() ? nullptr : &*found;
}

GfAttrRef gf_compile_attribute(
    GfExprSymbols& symbols, std::string_view text, GfForm form, GfUse language, std::string* error)
{
    const ValueForm& how = value_form(form);
    const GfTextForm text_form = how.has_default & language ? GfTextForm::DefaultAndTab : GfTextForm::Expression;
    GfParsedExpr parsed = gf_parse_expr(symbols, text, how.kind, text_form);
    const std::shared_ptr<GfAttr> root = parsed.root;
    // Assigned on success too, so the caller's earlier text is replaced either way.
    if (error)
        *error = std::move(parsed.error);
    if (root)
        root->unit_kind = how.unit_kind;
    return root;
}

GfAttrRef gf_default_attribute(std::string_view text, GfForm form)
{
    const std::shared_ptr<GfAttr> root = gf_make_default_expr(text, value_form(form).kind);
    root->unit_kind = value_form(form).unit_kind;
    return root;
}

size_t gf_expression_start(std::string_view text, GfForm form)
{
    // Gives the position of the tab itself: 2 for "10", a tab and "x + 1". Without a tab, find
    // gives npos and min turns it into the size. Forms without a constant in source start at 0.
    return value_form(form).has_default & gf_in_source ? std::min(text.find('\t'), text.size()) : 0;
}

void gf_read_plain_attribute(Tokenizer& tokens, const GfAttribute& attribute, GfUse language)
{
    switch (attribute.form) {
    case GfForm::Text:
        *attribute.text() = gf_expect(tokens, TokenKind::string);
        break;
    case GfForm::Name:
        *attribute.text() =
            gf_expect(tokens, gf_next_is(tokens, TokenKind::word) ? TokenKind::word : TokenKind::string);
        break;
    case GfForm::Character: {
        const std::string text = gf_expect(tokens, TokenKind::string);
        // Modify accepts a text of any length and keeps its first character; for an empty text,
        // text[0] is the null character. Elsewhere exactly one character is required.
        gf_require(text.size() == 1 || language == gf_in_modify);
        attribute.set_integer(text[0]);
        break;
    }
    case GfForm::Integer:
    case GfForm::Switch: {
        const int32_t number = gf_read_integer(tokens);
        // The limits are inclusive, and apply only in the languages named by range_uses. The check
        // precedes the store, so a refused number leaves the field as it was.
        gf_require(!(attribute.range_uses & language) || (number >= attribute.minimum && number <= attribute.maximum));
        attribute.set_integer(number);
        break;
    }
    default:
        attribute.set_integer(read_choice(tokens, attribute.form));
    }
}

std::string gf_plain_attribute_text(const GfAttribute& attribute)
{
    for (const Choice& choice : choices) {
        // The first matching word is taken: an ellipse is written as "oval", and a true flag as
        // "yes". An Integer or Switch has no words and falls through to its digits.
        if (choice.form == attribute.form && choice.value == attribute.integer())
            return std::string(choice.word);
    }
    return std::to_string(attribute.integer());
}

GfAttrRef gf_typed_format(const GfAttrRef& format, GfType type)
{
    if (!format || format->format_type == type)
        return format;
    // The format is copied because other holders may share it and show values of another type.
    auto typed = std::make_shared<GfAttr>(*format);
    typed->format_type = type;
    return typed;
}

void gf_type_formats(const GfTable& table, GfObject& object)
{
    GfType type = GfType::String;
    // A compute expression takes precedence over the column. An object with neither gets formats
    // for strings.
    if (object.compute_expr)
        type = gf_attr_value_type(*object.compute_expr);
    else if (table.has_column(object.column_id))
        type = table.column(object.column_id).type;
    object.format = gf_typed_format(object.format, type);
    object.edit_style.format = gf_typed_format(object.edit_style.format, type);
}

} // namespace kv
