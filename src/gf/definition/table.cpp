// Questions about a table, and the host variables of its statement.
#include "gf/definition/table.h"

#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

// Answers questions about a table's columns, and turns the host variables of a statement into
// markers and back. gf_set_data_source walks the statement with host_variable_length and
// plain_length and stores the marked text together with arg_refs, whose order matches the markers.
// gf_restore_host_variables relies on that order.
bool is_name_character(char character)
{
    return is_ascii_letter(character) || is_digit(character) || character == '_' || character == '$';
}

// The length of the host variable that the text starts with, or 0.
size_t host_variable_length(std::string_view text)
{
    // A letter must follow the colon, so the ":30" in "12:30" is plain text.
    if (text.size() < 2 || text[0] != ':' || !is_ascii_letter(text[1]))
        return 0;
    return static_cast<size_t>(std::find_if_not(text.begin() + 1, text.end(), is_name_character) - text.begin());
}

// The length of what the text starts with that holds no host variable: a literal, a "::" cast or one character.
size_t plain_length(std::string_view text)
{
    // Without a closing quote, find gives npos and the minimum makes the literal run to the end of
    // the text. A doubled quote inside a literal reads as two adjacent literals.
    if (text.starts_with('\''))
        return std::min(text.find('\'', 1), text.size() - 1) + 1;
    // Taking both colons at once keeps "x::int" from being read as a host variable ":int".
    return text.starts_with("::") ? 2 : 1;
}

} // namespace

std::string gf_column_type_text(const GfColumn& column)
{
    switch (column.type) {
    case GfType::String:
        // The stored length is one more than the character count, so 21 gives char(20); the
        // maximum keeps a length of 0 from giving char(-1).
        return "char(" + std::to_string(std::max(column.length, 1) - 1) + ")";
    case GfType::Decimal:
        return "decimal(" + std::to_string(column.decimals) + ")";
    case GfType::Number:
        return "number";
    case GfType::DateTime:
        return "datetime";
    case GfType::Date:
        return "date";
    case GfType::Time:
        return "time";
    case GfType::Timestamp:
        return "timestamp";
    case GfType::Blob:
        return "blob";
    default:
        return {};
    }
}

std::string gf_argument_type_word(const GfArgument& argument)
{
    const std::string word = argument.type == GfType::String ? "string" : gf_column_type_text({.type = argument.type});
    return argument.is_list ? word + "list" : word;
}

GfColumn GfTable::placeholder()
{
    constexpr int32_t placeholder_length = 10;
    return {.type = GfType::Placeholder, .length = placeholder_length};
}

int GfTable::find_column(std::string_view name) const
{
    // An empty name finds nothing, although unnamed columns have an empty name too. Among equal
    // names the lowest number wins.
    for (int number = 1; !name.empty() && number <= last_column(); ++number) {
        if (ascii_iequals(column(number).name, name))
            return number;
    }
    return 0;
}

std::vector<int16_t> GfTable::key_columns() const
{
    std::vector<int16_t> keys;
    for (int number = 1; number <= last_column(); ++number) {
        if (column(number).key && !column(number).compute_expr)
            keys.push_back(static_cast<int16_t>(number));
    }
    return keys;
}

std::vector<int> GfTable::stored_columns() const
{
    std::vector<int> numbers;
    for (int number = 1; number <= last_column(); ++number) {
        const GfColumn& entry = column(number);
        // gf_parse_data assigns values by this list, so its order and its exclusions decide which
        // column a stored value lands in.
        if (!entry.compute_expr && !entry.destroyed && !gf_is_blob(entry.type))
            numbers.push_back(number);
    }
    return numbers;
}

int GfTable::blob_count() const
{
    return static_cast<int>(std::ranges::count_if(columns, gf_is_blob, &GfColumn::type));
}

int GfTable::computed_count() const
{
    return static_cast<int>(
        std::ranges::count_if(columns, [](const GfColumn& entry) { return entry.compute_expr != nullptr; }));
}

bool GfTable::criteria_dialog() const
{
    return std::ranges::any_of(columns, &GfColumn::criteria_dialog);
}

bool gf_set_data_source(GfTable& table, GfSourceKind kind, std::string_view statement)
{
    // A marker already in the text could not be told from one put in for a variable.
    if (statement.find(gf_argument_marker) != std::string_view::npos)
        return false;

    std::string marked;
    std::vector<GfHostVariable> variables;
    while (!statement.empty()) {
        size_t length = host_variable_length(statement);
        if (length == 0) {
            length = plain_length(statement);
            marked += statement.substr(0, length);
        } else {
            const std::string_view name = statement.substr(0, length);
            const auto argument = std::ranges::find_if(
                table.arg_decls, [&](const GfArgument& entry) { return ascii_iequals(entry.name, name.substr(1)); });
            if (argument == table.arg_decls.end())
                return false;
            // A name used twice gets two entries, each in the spelling of the statement, so that
            // entries and markers stay paired.
            variables.push_back({std::string(name), static_cast<uint16_t>(argument - table.arg_decls.begin())});
            marked += gf_argument_marker;
        }
        statement.remove_prefix(length);
    }
    // The table is touched only after the whole statement has passed, so a refusal leaves the
    // previous source in place.
    table.source_kind = kind;
    table.select_text = std::move(marked);
    table.arg_refs = std::move(variables);
    return true;
}

std::string gf_restore_host_variables(const GfTable& table, std::string_view marked)
{
    std::string statement;
    auto variable = table.arg_refs.begin();
    // The nth marker takes the nth entry of arg_refs; markers beyond the last entry are dropped.
    for (char character : marked) {
        if (character != gf_argument_marker)
            statement += character;
        else if (variable != table.arg_refs.end())
            statement += (variable++)->name;
    }
    return statement;
}

} // namespace kv
