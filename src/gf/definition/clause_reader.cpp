// What all clause parsers do: read keywords and values, compile texts, and share equal values.
#include "gf/definition/clause_reader.h"

namespace kv {

int GfCompileContext::column_number(int in_source) const
{
    if (column_numbers.empty())
        return symbols.has_column(in_source) ? in_source : 0;
    return in_source >= 1 && in_source < std::ssize(column_numbers) ? column_numbers[in_source] : 0;
}

GfAttrRef GfCompileContext::compile(std::string_view text, GfForm form, std::string* error)
{
    std::string renumbered;
    if (!column_numbers.empty()) {
        const size_t start = gf_expression_start(text, form);
        renumbered = std::string(text.substr(0, start)) + gf_renumber_columns(text.substr(start), column_numbers);
        text = renumbered;
    }
    const GfAttrRef value = gf_compile_attribute(symbols, text, form, gf_in_source, error);
    return value ? value : gf_default_attribute(text, form);
}

void GfCompileContext::compile_deferred(const GfAttributes& attributes)
{
    for (const GfAttribute& attribute : attributes) {
        GfAttrRef* value = attribute.value();
        if (value && *value && (attribute.uses & gf_in_source))
            *value = share(compile((*value)->text, attribute.form));
    }
}

// Only constants are shared: what an expression means depends on the columns and groups known so far.
GfAttrRef GfCompileContext::share(const GfAttrRef& value)
{
    using enum GfAttrKind;
    const bool may_share =
        value->kind == Integer || value->kind == String || value->kind == Format || value->kind == Pointer;
    const bool is_constant = !value->expr && (value->kind == Integer || value->default_text);
    if (!may_share || !is_constant)
        return value;
    return shared_values.try_emplace({value->kind, value->unit_kind, value->format_type, value->text}, value)
        .first->second;
}

std::optional<std::string> GfCompileContext::next_keyword()
{
    if (!gf_next_is(tokens, TokenKind::word))
        return std::nullopt;
    std::string keyword = gf_read_word(tokens);
    gf_expect_mark(tokens, "=");
    return keyword;
}

void GfCompileContext::read_attribute(const GfAttributes& attributes, std::string_view keyword, Values values)
{
    const GfAttribute* attribute = gf_find_attribute(attributes, keyword, gf_in_source);
    gf_require(attribute);
    if (!attribute->value())
        return gf_read_plain_attribute(tokens, *attribute, gf_in_source);
    const std::string text = gf_expect(tokens, TokenKind::string);
    *attribute->value() =
        values == Values::Defer ? gf_default_attribute(text, attribute->form) : compile(text, attribute->form);
}

void GfCompileContext::read_attributes(const GfAttributes& attributes, Values values)
{
    while (const auto keyword = next_keyword())
        read_attribute(attributes, *keyword, values);
}

} // namespace kv
