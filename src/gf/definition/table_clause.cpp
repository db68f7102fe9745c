// The table clause, which describes the columns and their source, and the data clause, which holds rows.
#include "gf/definition/clause_reader.h"
#include "gf/definition/data.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv {

namespace {

using Values = GfCompileContext::Values;

// Turns the table clause into a GfTable and the data clause into stored rows. gf_parse_table first
// reads all keywords, keeping expressions as deferred text, and compiles them only when all
// columns are known, because an expression may name a column that comes later. For a whole source,
// computed columns are moved out of the table into the context, which also keeps the map from
// source numbers to the new ones. gf_parse_data works on the table already in the instance and
// fills its columns in the order of stored_columns.
constexpr int max_columns = 32000;
constexpr int32_t max_decimals = 18;

struct TypeWord {
    std::string_view word;
    GfType type;
    int32_t length;
};

constexpr TypeWord column_types[] = {
    {"blob", GfType::Blob, 0},
    {"char", GfType::String, 0},
    {"date", GfType::Date, gf_datetime_length},
    {"datetime", GfType::DateTime, gf_datetime_length},
    {"decimal", GfType::Decimal, gf_decimal_length},
    {"number", GfType::Number, gf_number_length},
    {"time", GfType::Time, gf_datetime_length},
    {"timestamp", GfType::Timestamp, 0},
};

void read_column_type(Tokenizer& tokens, GfColumn& column)
{
    // The word is already in lower case, so the table needs lower-case entries only. A word that
    // is not in it fails the clause.
    const TypeWord* found = std::ranges::find(column_types, gf_read_word(tokens), &TypeWord::word);
    gf_require(found != std::end(column_types));
    column.type = found->type;
    column.length = found->length;
    if (column.type != GfType::String && column.type != GfType::Decimal)
        return;

    gf_expect(tokens, TokenKind::open_paren);
    const int32_t size = gf_read_integer(tokens);
    gf_expect(tokens, TokenKind::close_paren);
    // A string's length is its size plus one, so char(20) gives 21. Clamping first keeps the
    // addition from overflowing and the result from going below 0: char(-5) gives 0.
    if (column.type == GfType::String)
        column.length = std::clamp(size, -1, std::numeric_limits<int32_t>::max() - 1) + 1;
    else
        column.decimals = static_cast<uint8_t>(std::clamp(size, 0, max_decimals));
}

// `compute_at` is where its computed expression is written.
GfColumn read_column(GfCompileContext& context, size_t& compute_at)
{
    GfColumn column;
    // These attributes refer to this local column. Once it is in the table, compile_columns builds
    // a new list for the table's own entry.
    const GfAttributes attributes = gf_column_attributes(column);
    gf_expect(context.tokens, TokenKind::open_paren);
    while (const auto keyword = context.next_keyword()) {
        // The keyword has been read by now, so this is the position of the expression itself. The
        // branches below still read it as an ordinary attribute.
        if (keyword == "compute")
            compute_at = context.tokens.position();
        if (keyword == "type")
            read_column_type(context.tokens, column);
        else if (keyword == "name")
            column.name = gf_read_word(context.tokens);
        else if (keyword == "id")
            gf_read_integer(context.tokens); // columns are numbered as they come
        else
            context.read_attribute(attributes, *keyword, Values::Defer);
    }
    // A computed column needs neither type nor database name, since compile_columns takes its type
    // from the expression. Other columns need both.
    gf_require(column.compute_expr || (column.type != GfType::None && column.db_name));
    gf_expect(context.tokens, TokenKind::close_paren);
    return column;
}

GfArgument read_argument(Tokenizer& tokens)
{
    GfArgument argument{gf_expect(tokens, TokenKind::string)};
    gf_expect_mark(tokens, ",");
    const std::string word = gf_read_word(tokens);
    // Each type is tried alone and as a list against the word that gf_argument_type_word gives, so
    // reading and writing share one spelling. "datelist" matches at Date with is_list set.
    for (GfType type : {GfType::String, GfType::Number, GfType::DateTime, GfType::Date, GfType::Time}) {
        for (bool is_list : {false, true}) {
            argument.type = type;
            argument.is_list = is_list;
            if (word == gf_argument_type_word(argument))
                return argument;
        }
    }
    throw GfSyntaxError{};
}

std::vector<GfArgument> read_arguments(Tokenizer& tokens)
{
    std::vector<GfArgument> arguments;
    gf_expect(tokens, TokenKind::open_paren);
    // The commas between arguments are optional, and an empty pair of parentheses gives no
    // arguments.
    while (SHR_LEX_SKIP(tokens, TokenKind::open_paren)) {
        arguments.push_back(read_argument(tokens));
        gf_expect(tokens, TokenKind::close_paren);
        tokens.skip_punctuation(",");
    }
    gf_expect(tokens, TokenKind::close_paren);
    return arguments;
}

void set_aside_computed_columns(GfCompileContext& context, GfTable& table)
{
    // The columns that stay close up, and column_numbers maps each source number to its new one,
    // or to 0 if it was set aside. With a, a computed column and b, the map is {0, 1, 0, 2}, b
    // becomes column 2 and computed_columns[2] holds the computed one.
    std::vector<GfColumn> written = std::exchange(table.columns, {GfTable::placeholder()});
    context.column_numbers.assign(written.size(), 0);
    for (int number = 1; number < std::ssize(written); ++number) {
        if (written[number].compute_expr) {
            context.computed_columns[number] = std::move(written[number]);
            continue;
        }
        table.columns.push_back(std::move(written[number]));
        context.column_numbers[number] = table.last_column();
    }
}

// No expression of the clause can refer to a computed column.
void make_symbols(GfCompileContext& context, const GfTable& table)
{
    context.symbols = {};
    context.symbols.context = context.instance.owner_context;
    context.symbols.group_count = context.instance.group_count();
    // A computed column still in the table gets a symbol without name or type, which keeps symbol
    // numbers equal to column numbers while no name can reach it.
    for (int number = 1; number <= table.last_column(); ++number) {
        const GfColumn& column = table.column(number);
        if (column.compute_expr)
            context.symbols.add_column({}, GfType::None, 0);
        else
            context.symbols.add_column(column.name, column.type, column.length);
    }
}

// A computed column whose expression does not compile would read null in every row, so it fails the clause there.
// This is also what becomes of a reference to another computed column, which the symbols leave out.
void require_computed_expressions(
    GfCompileContext& context, const GfTable& table, const std::map<int, size_t>& written_at)
{
    // The keys are source numbers. A column that was set aside is found under that number in
    // computed_columns; otherwise the table still holds it under the same number. The map runs in
    // ascending order, so the first failing column in the source is the one reported.
    for (const auto& [number, position] : written_at) {
        const auto set_aside = context.computed_columns.find(number);
        const GfColumn& column = set_aside != context.computed_columns.end() ? set_aside->second : table.column(number);
        std::string error;
        // Compiled for its error text alone; the result is dropped.
        context.compile(column.compute_expr->text, GfForm::Computed, &error);
        if (!error.empty()) {
            // Reading is long past this column, so the tokenizer goes back to the expression for
            // the error to be placed there.
            context.tokens.seek(position);
            throw GfSyntaxError{};
        }
    }
}

void compile_columns(GfCompileContext& context, GfTable& table)
{
    for (GfColumn& column : table.columns) {
        // The symbols must have been made before this, since the deferred expressions are compiled
        // against them.
        context.compile_deferred(gf_column_attributes(column));
        if (!column.compute_expr)
            continue;
        const GfAttr& root = *column.compute_expr;
        // A computed column brings no size of its own: type and length follow from the compiled
        // expression, and without an expression tree the length is that of a number.
        column.type = gf_attr_value_type(root);
        column.length = root.expr ? gf_expr_length(context.symbols, *root.expr) : gf_number_length;
    }
}

// The short form gives columns by bare numbers, so it is read against the columns as the source numbers them.
GfSortKeys compile_sort(GfCompileContext& context, const std::string& text)
{
    // No map means that no column was moved, so source numbers and table numbers agree. A sort
    // text that does not parse gives no keys instead of failing the clause.
    if (context.column_numbers.empty())
        return gf_parse_sort_spec(context.symbols, text).value_or(GfSortKeys());

    GfExprSymbols as_written;
    as_written.context = context.symbols.context;
    for (int number = 1; number < std::ssize(context.column_numbers); ++number) {
        const int kept = context.column_number(number);
        // A column that was set aside leaves an empty symbol, so the ones after it keep their
        // source numbers. In the example of a, a computed column and b, number 3 still means b.
        const GfExprSymbol symbol = kept != 0 ? context.symbols.column(kept) : GfExprSymbol();
        as_written.add_column(symbol.name, symbol.type, symbol.length);
    }
    // These keys are bound to the numbering of as_written, so each is compiled again from its text
    // through the context.
    GfSortKeys keys = gf_parse_sort_spec(as_written, text).value_or(GfSortKeys());
    for (GfSortKey& key : keys)
        key.key = context.compile(key.key->text, GfForm::Computed);
    return keys;
}

GfItem number_item(const GfColumn& column, const std::string& text)
{
    if (column.type == GfType::Number)
        return GfItem(leading_double(text));
    gf_require(column.type == GfType::Decimal);
    std::optional<Decimal> value = DEC_FROM_STRING(text);
    // The value is brought to the column's decimals here, so a stored row holds no more of them
    // than the column declares.
    if (value)
        value = DEC_ROUND(*value, column.decimals);
    gf_require(value.has_value());
    return GfItem(*value);
}

GfItem datetime_item(const GfColumn& column, const std::string& text, DateTimeKind kind)
{
    // A datetime column takes a date, a time or both. A time column takes only a time, and a date
    // column takes a date or a datetime.
    gf_require(
        column.type == GfType::DateTime || column.type == (kind == DateTimeKind::time ? GfType::Time : GfType::Date));
    ShrDateTime value;
    gf_require(SHR_DATETIME_PARSE(value, text, kind) == DateTimeError::none);
    // The half that the column does not hold is marked absent: a time gets no date, and a date is
    // rebuilt from year, month and day without a time.
    if (column.type == GfType::Time)
        value.year_offset = ShrDateTime::no_date;
    if (column.type == GfType::Date) {
        value = SHR_DATETIME_MAKE(value.year(), value.month(), value.day);
        value.hour = ShrDateTime::no_time;
    }
    return GfItem(value);
}

// Nothing at the end of the data.
std::optional<GfItem> read_item(Tokenizer& tokens, const GfColumn& column)
{
    // The minus is a token of its own, so it is joined to the number again before conversion.
    // Nothing but a number may follow it.
    if (tokens.skip_punctuation("-")) {
        gf_require(gf_next_is(tokens, TokenKind::integer) || gf_next_is(tokens, TokenKind::decimal));
        return number_item(column, "-" + tokens.take().text);
    }
    switch (tokens.peek().kind) {
    case TokenKind::string:
        gf_require(column.type == GfType::String || column.type == GfType::Timestamp);
        return GfItem(tokens.take().text);
    case TokenKind::integer:
    case TokenKind::decimal:
        return number_item(column, tokens.take().text);
    case TokenKind::date:
        return datetime_item(column, tokens.take().text, DateTimeKind::date);
    case TokenKind::time:
        return datetime_item(column, tokens.take().text, DateTimeKind::time);
    case TokenKind::datetime:
        return datetime_item(column, tokens.take().text, DateTimeKind::datetime);
    case TokenKind::word:
        // null is the one bare word allowed as a value, and it fits a column of any type.
        gf_require(tokens.skip_word("null"));
        return GfItem();
    // The token that ends the data is left unread for the caller.
    default:
        return std::nullopt;
    }
}

} // namespace

GfTable gf_parse_table(GfCompileContext& context)
{
    GfTable table;
    GfText retrieve, procedure, sort, ignored;
    // The attributes point into table and the local texts, so these must stay where they are until
    // compile_deferred has run.
    GfAttributes attributes = gf_table_attributes(table);
    attributes.push_back({"retrieve", GfForm::Text, &retrieve});
    attributes.push_back({"procedure", GfForm::Text, &procedure});
    attributes.push_back({"sort", GfForm::Text, &sort});
    // Accepted in the table clause, but its text is dropped.
    attributes.push_back({"data", GfForm::Text, &ignored});
    std::map<int, size_t> computed_at; // by column number in the source
    while (const auto keyword = context.next_keyword()) {
        if (keyword == "column") {
            size_t compute_at = 0;
            table.columns.push_back(read_column(context, compute_at));
            if (table.columns.back().compute_expr)
                computed_at[table.last_column()] = compute_at;
        } else if (keyword == "arguments")
            table.arg_decls = read_arguments(context.tokens);
        else
            context.read_attribute(attributes, *keyword, Values::Defer);
        gf_require(table.last_column() <= max_columns);
    }
    // Done after the loop, so the arguments may be written after the statement that uses them. A
    // retrieve takes precedence over a procedure.
    if (retrieve)
        gf_require(gf_set_data_source(table, GfSourceKind::Select, *retrieve));
    else if (procedure)
        gf_require(gf_set_data_source(table, GfSourceKind::Procedure, *procedure));

    // The order from here on matters: columns get their final numbers, then the symbols are made
    // from them, and only then is anything compiled. The sort comes last because it uses both the
    // symbols and the number map.
    if (context.whole_source && table.computed_count() > 0)
        set_aside_computed_columns(context, table);
    make_symbols(context, table);
    require_computed_expressions(context, table, computed_at);
    compile_columns(context, table);
    context.compile_deferred(attributes);
    if (sort)
        table.sort_keys = compile_sort(context, *sort);
    return table;
}

void gf_parse_data(GfCompileContext& context)
{
    const GfTable& table = context.instance.table;
    GfData& data = *context.instance.data;
    data.stored_rows.clear();
    const std::vector<int> columns = table.stored_columns();
    // Values fill the stored columns row by row. With columns 1 and 3 stored, the values 5, 6, 7,
    // 8 give the rows (5, 6) and (7, 8). A table without stored columns reads nothing, which also
    // avoids a division by zero.
    for (size_t count = 0; !columns.empty(); ++count) {
        const int column = columns[count % columns.size()];
        std::optional<GfItem> item = read_item(context.tokens, table.column(column));
        if (!item)
            return;
        // The row is made only once its first value has been read, so data that ends after a full
        // row adds no empty one. It spans all columns, since values are put by column number.
        if (column == columns.front())
            data.stored_rows.push_back(data.rows->make_row(table.last_column()));
        data.stored_rows.back().put(column, std::move(*item));
        context.tokens.skip_punctuation(",");
    }
}

} // namespace kv
