// Every value becomes one literal, written by the database interface, so no value can change what a
// statement does.
#include "interp/sql_text.h"

#include "dbi/literals.h"
#include "dbi/sql_tokens.h"
#include "objmgr/basic_types.h"

namespace kv {
namespace {

// Null comes first, because it is written the same way for every type. Types without a case,
// strings among them, are written as quoted text from ot_text_of.
std::string literal_of(DbiSession& session, const OtValue& value)
{
    if (value.is_null())
        return "null";
    switch (value.type) {
    case type_int:
    case type_boolean:
    case type_uint:
    case type_long:
        return dbi_integer_literal(OT_GET_LONG_VALUE(value));
    case type_ulong:
        // Kept apart from the signed types: 4000000000 is a valid unsigned long but does not fit a
        // signed one of 32 bits.
        return dbi_integer_literal(value.as_ulong());
    case type_real:
        return dbi_real_literal(value.as_real());
    case type_double: {
        const std::string number = dbi_double_literal(value.as_double());
        // Only doubles depend on this session option; reals and decimals are written the same way
        // for every session.
        return dbi_ask(session, DBI_REQ_NUMBER_OPTION) ? DBI_DECIMALSTRING(session, number) : number;
    }
    case type_decimal:
        return dbi_decimal_literal(value.as_decimal());
    case type_date:
        return dbi_date_literal(session, value.as_datetime(), DBI_TYPEDATE);
    case type_time:
        return dbi_date_literal(session, value.as_datetime(), DBI_TYPETIME);
    case type_datetime:
        return dbi_date_literal(session, value.as_datetime(), DBI_TYPEDATETIME);
    default:
        return dbi_string_literal(session, ot_text_of(value));
    }
}

} // namespace

std::vector<DbiTextSpan> rtdb_find_markers(std::string_view text)
{
    std::vector<DbiTextSpan> markers;
    for (const SqlToken& token : sql_tokenize(text)) {
        // Compares whole tokens, so a question mark inside a longer token does not match. In
        // "where id = ?" the marker has offset 11 and length 1.
        if (token.text == "?")
            markers.push_back({token.offset, token.text.size()});
    }
    return markers;
}

// Offsets refer to the original text, and `copied` marks how much of it is done. With "a = :x and
// b = :y", spans (4, 2) and (15, 2) and the values 7 and null, the result is "a = 7 and b = null".
std::string rtdb_substitute_host_vars(DbiSession& session, std::string_view text,
    std::span<const DbiTextSpan> placeholders, std::span<const OtValue> values, std::vector<std::string>* binary)
{
    std::string result;
    std::size_t copied = 0;
    for (std::size_t index = 0; index < placeholders.size() && index < values.size(); ++index) {
        const DbiTextSpan placeholder = placeholders[index];
        // Spans must ascend without overlapping and lie inside the text. At the first that does
        // not, substitution ends and the rest is copied unchanged, as it is when values run out.
        if (placeholder.offset < copied || placeholder.offset + placeholder.length > text.size())
            break;
        result += text.substr(copied, placeholder.offset - copied);
        const OtValue& value = values[index];
        // Bytes are appended in the order of the markers written, so entry n belongs to the nth
        // marker made here. A null blob still becomes the word null and adds no entry.
        if (binary && value.type == type_blob && !value.is_null()) {
            binary->push_back(value.text());
            result += '?';
        } else {
            result += literal_of(session, value);
        }
        copied = placeholder.offset + placeholder.length;
    }
    return result += text.substr(copied);
}

} // namespace kv
