// Retrieval arguments given as text, in the forms of Gridform source: strings in quotes, numbers,
// and dates, times and datetimes. Any other token, or a date that is no date, gives no arguments
// at all, and the Gridform then asks for them itself.
#include "painters/preview/preview_sheet.h"

#include "gf/definition/item.h"
#include "shared/date_time.h"
#include "shared/number_text.h"
#include "shared/tokenizer.h"

namespace kv {
namespace {

std::optional<GfRetrievalArgument> date_argument(const Token& token, GfType type, DateTimeKind kind)
{
    ShrDateTime value{};
    if (SHR_DATETIME_PARSE(value, token.text, kind) != DateTimeError::none)
        return std::nullopt;
    return GfRetrievalArgument{type, false, {GfItem(value)}};
}

std::optional<GfRetrievalArgument> argument_of(const Token& token)
{
    switch (token.kind) {
    case TokenKind::string:
        return GfRetrievalArgument{GfType::String, false, {GfItem(std::string_view(token.text))}};
    case TokenKind::integer:
    case TokenKind::decimal: {
        const std::optional<double> number = parse_double(token.text);
        if (!number)
            return std::nullopt;
        return GfRetrievalArgument{GfType::Number, false, {GfItem(*number)}};
    }
    case TokenKind::date:
        return date_argument(token, GfType::Date, DateTimeKind::date);
    case TokenKind::time:
        return date_argument(token, GfType::Time, DateTimeKind::time);
    case TokenKind::datetime:
        return date_argument(token, GfType::DateTime, DateTimeKind::datetime);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<GfRetrievalArguments> pgft_parse_retrieve_arguments(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    Tokenizer tokens(*text);
    GfRetrievalArguments arguments;
    for (Token token = tokens.take(); token.kind != TokenKind::end; token = tokens.take()) {
        std::optional<GfRetrievalArgument> argument = argument_of(token);
        if (!argument)
            return std::nullopt;
        arguments.push_back(std::move(*argument));
    }
    return arguments;
}

} // namespace kv
