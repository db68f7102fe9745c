// Describe: the loop over the items of a request, the forms of the answers, and "evaluate".
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/syntax.h"
#include "gf/expr/evaluate.h"
#include "gf/window/definition_services.h"
#include "gf/window/describe_answers.h"
#include "gf/window/notify.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>
#include <numeric>
#include <ranges>
#include <span>
#include <utility>

namespace kv {

namespace {

// Answers a request that holds one or more items. GFDESCRIBE finds the instance of a window,
// gf_describe runs one tokenizer over the request, and describe_item passes each item to the
// answers for the Gridform, an object, a column or an expression. A syntax error ends the loop,
// since the tokenizer has no known place from which to go on. The functions that turn an attribute
// or a list of attributes into text are shared with the other answers.
constexpr char failure_mark = '!';

// A text that could be mistaken for a mark, or for two answers, is put in quotes.
std::string value_answer(const std::string& text)
{
    // The quoting keeps a value of ? apart from the mark for an unset attribute: it is answered as
    // "?" with its quotes. A text that starts with a quote is quoted as well, and each inner quote
    // gets a tilde before it.
    if (text.find_first_of("?!\t\n") == std::string::npos && !text.starts_with('"'))
        return text;
    std::string quoted = "\"";
    for (char character : text) {
        if (character == '"')
            quoted += '~';
        quoted += character;
    }
    return quoted + '"';
}

bool is_of_a_group(std::string_view name)
{
    return name.starts_with("background.") || name.starts_with("brush.") || name.starts_with("pen.")
        || name.find("dispattr.") != std::string_view::npos || (name.starts_with("font.") && name != "font.bias");
}

GfText evaluate(GfInstance& instance, Tokenizer& tokens)
{
    gf_expect(tokens, TokenKind::open_paren);
    const std::string text = gf_expect(tokens, TokenKind::string);
    gf_expect_mark(tokens, ",");
    // The request counts rows from 1 and eval_row from 0, so row 1 becomes index 0.
    const auto row = static_cast<int32_t>(leading_integer(gf_expect(tokens, TokenKind::integer)) - 1);
    gf_expect(tokens, TokenKind::close_paren);
    gf_require(bool(instance.window));
    const GfAttrRef root = gf_compile_expr(instance, text, GfAttrKind::Any);
    gf_require(root != nullptr);

    // An expression that is itself being evaluated may be the caller.
    const int32_t outer_row = std::exchange(instance.data->eval_row, row);
    GfText value = gf_eval_expr_value(instance, root);
    instance.data->eval_row = outer_row;
    // Checked after the outer row is back in place, so an expression without a value fails the
    // item but leaves eval_row as it was.
    gf_require(value.has_value());
    return value;
}

GfText describe_column_number(GfInstance& instance, Tokenizer& tokens)
{
    const int64_t number = leading_integer(gf_expect(tokens, TokenKind::column_number));
    gf_expect(tokens, TokenKind::period);
    // The range is checked on the 64-bit number, before the casts to int below.
    gf_require(number >= 1 && number <= instance.table.last_column());
    GfObject* object = instance.table.column(static_cast<int>(number)).object;
    // An object of another kind is not handed on; the column is then described as one without an
    // object.
    const bool has_object = object && object->kind == GfObjectKind::Column;
    return gf_describe_column(instance, has_object ? object : nullptr, gf_read_word(tokens), static_cast<int>(number));
}

GfText describe_item(GfInstance& instance, Tokenizer& tokens)
{
    if (!gf_next_is(tokens, TokenKind::word))
        return describe_column_number(instance, tokens);
    const std::string word = gf_read_word(tokens);
    if (word == "evaluate")
        return evaluate(instance, tokens);

    const size_t period = word.find('.');
    gf_require(period != std::string::npos);
    const std::string name = word.substr(0, period);
    const std::string path = word.substr(period + 1);
    if (name == "gridform")
        return gf_describe_gridform(instance, path);

    GfObject* object = gf_find_object(instance, name);
    // Such an object gives no line at all, and the items after it are still answered.
    if (object && object->is_crosstab_only())
        return std::nullopt;
    if (object && object->kind != GfObjectKind::Column)
        return gf_describe_object(instance, *object, path);
    // A name without an object may still be that of a table column. Number 0 means that it is
    // neither, and the item fails.
    const int column = object ? object->column_id : instance.table.find_column(name);
    gf_require(column != 0);
    return gf_describe_column(instance, object, path, column);
}

} // namespace

// Picks the form by what the attribute holds: an expression is quoted where needed, a text is
// escaped if the attribute asks for it, and a character of code 0 counts as unset. What is left
// goes to gf_plain_attribute_text.
std::string gf_attribute_answer(const GfAttribute& attribute)
{
    const std::string unset(attribute.unset_answer);
    if (const GfAttrRef* value = attribute.value())
        return *value ? value_answer((*value)->text) : unset;
    if (const GfText* text = attribute.text())
        return !*text ? unset : attribute.is_escaped ? gf_escape_text(**text) : **text;
    if (attribute.form == GfForm::Character)
        return attribute.integer() == 0 ? unset : std::string(1, static_cast<char>(attribute.integer()));
    return gf_plain_attribute_text(attribute);
}

// The names are made one after the other in one text, which is reserved first so that views of them stay valid.
std::string gf_keyword_list(const GfAttributes& attributes, std::vector<std::string> keywords)
{
    const auto described = [](const GfAttribute& attribute) { return (attribute.uses & gf_in_describe) != 0; };
    // Must add up the same attributes that the loop below appends. Were the sum too small, names
    // would move to a new buffer and the views taken so far would dangle.
    size_t length = 0;
    for (const GfAttribute& attribute : attributes | std::views::filter(described))
        length += attribute.prefix.size() + attribute.keyword.size();
    std::string names;
    names.reserve(length);

    std::vector<std::string_view> plain(keywords.begin(), keywords.end());
    std::vector<std::string_view> of_groups;
    plain.reserve(plain.size() + attributes.size());
    for (const GfAttribute& attribute : attributes | std::views::filter(described)) {
        const size_t start = names.size();
        names.append(attribute.prefix).append(attribute.keyword);
        const std::string_view name = std::string_view(names).substr(start);
        (is_of_a_group(name) ? of_groups : plain).push_back(name);
    }
    // The names of groups are not sorted; they keep the order of the attributes.
    std::ranges::sort(plain);

    std::string list;
    // Room for the names and keywords and one tab for each, which is one tab more than is used.
    list.reserve(length + plain.size() + of_groups.size()
        + std::accumulate(keywords.begin(), keywords.end(), size_t{0},
            [](size_t sum, const std::string& keyword) { return sum + keyword.size(); }));
    for (const auto& part : {std::span<const std::string_view>(plain), std::span<const std::string_view>(of_groups)}) {
        for (const std::string_view keyword : part) {
            if (!list.empty())
                list += '\t';
            list += keyword;
        }
    }
    return list;
}

std::string gf_describe(GfInstance& instance, std::string_view request)
{
    // Holds the instance until the request is done, even if something called on the way lets go of
    // the other handles.
    const GfHandle held = instance.shared_from_this();
    Tokenizer tokens(request);
    std::string answers;
    // Empty before the first answer and a line feed from then on. It changes only when there is an
    // answer, so an item that gives none leaves no empty line: "a", nothing and "b" make "a\nb".
    std::string_view separator;
    try {
        while (!gf_next_is(tokens, TokenKind::end)) {
            if (const GfText answer = describe_item(instance, tokens))
                answers.append(std::exchange(separator, "\n")).append(*answer);
        }
    } catch (const GfSyntaxError&) {
        // The answers gathered so far are kept, and the rest of the request is not read.
        answers += failure_mark;
    }
    return answers;
}

// Null both for a window without an instance and for a request that a GfEscape broke off; syntax
// errors are already handled in gf_describe.
std::optional<std::string> GFDESCRIBE(HWND window, std::string_view request)
{
    const GfHandle instance = gf_instance_of(window);
    try {
        return instance ? std::optional(gf_describe(*instance, request)) : std::nullopt;
    } catch (const GfEscape&) {
        return std::nullopt;
    }
}

} // namespace kv
