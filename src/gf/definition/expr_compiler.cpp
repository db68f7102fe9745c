// The entries of the expression compiler: roots with their defaults, lists, sort keys, and result lengths.
#include "gf/definition/expr_compiler.h"

#include "gf/definition/expr_parser.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace errors = gf_expr_errors;

namespace {

using Kind = GfAttrKind;
using Type = GfExprType;

// Pairs a requested attribute kind with the expression type it accepts and the result type
// reported to the caller. A kind without a row, such as List, cannot come out of choose_root().
struct RootType {
    Kind kind;
    Type type;
    GfType result_type;
};

// Of the kinds that share a type, the first is the one that an expression of that type gets by itself.
constexpr RootType root_types[] = {
    {Kind::String, Type::String, GfType::String},
    {Kind::Format, Type::String, GfType::String},
    {Kind::Pointer, Type::String, GfType::String},
    {Kind::Number, Type::Number, GfType::Number},
    {Kind::Integer, Type::Number, GfType::Number},
    {Kind::Boolean, Type::Boolean, GfType::String},
    {Kind::Time, Type::Time, GfType::Time},
    {Kind::DateTime, Type::Date, GfType::DateTime},
    {Kind::Bitmap, Type::Bitmap, GfType::String},
};

// The error names the type that the expression has, not the one that was wanted; scripts may test for it.
const RootType& choose_root(Kind wanted, const std::optional<GfExpr>& tree)
{
    const Type type = tree ? gf_node_value_type(*tree) : Type::None;
    for (const RootType& root : root_types) {
        // With a tree, type and kind must both fit: `1 + 2` gives the Integer row when Integer is
        // wanted, and the Number row for Any because that one comes first. Without a tree the text
        // is a bare default, so the kind alone decides.
        if (tree ? root.type == type && (wanted == root.kind || wanted == Kind::Any) : wanted == root.kind)
            return root;
    }
    throw errors::expecting(type);
}

// A root without a default of its own yields null where its expression does.
std::shared_ptr<GfAttr> make_root(Kind kind, std::string_view text, std::optional<GfExpr> tree)
{
    auto root = std::make_shared<GfAttr>();
    root->kind = kind;
    root->text = text;
    root->expr = std::move(tree);
    // The nulls go in first; read_default() and gf_make_default_expr() then overwrite the fields
    // for which they have a value.
    root->double_default = gf_null_number;
    root->datetime_default.year_offset = ShrDateTime::no_date;
    root->datetime_default.hour = ShrDateTime::no_time;
    return root;
}

// Stores the constant in the field that belongs to the root's kind, so the kind must be settled
// before this runs. A Bitmap takes no constant.
void read_default(GfAttr& root, std::string_view text)
{
    switch (root.kind) {
    case Kind::Integer:
        root.units = static_cast<int32_t>(leading_integer(text));
        break;
    case Kind::Number:
        root.double_default = leading_double(text);
        break;
    case Kind::Boolean:
        // Words match in either case; other text, an empty one included, gives false.
        root.boolean_default = ascii_iequals(text, "yes") || ascii_iequals(text, "true") || text == "1";
        break;
    case Kind::Time:
        (void)SHR_DATETIME_PARSE(root.datetime_default, text, DateTimeKind::time);
        break;
    case Kind::DateTime:
        (void)SHR_DATETIME_PARSE(root.datetime_default, text, DateTimeKind::datetime);
        break;
    case Kind::Bitmap:
        break;
    default:
        root.default_text = text;
    }
}

// Reads the text as one complete expression, or as a constant, a tab and an expression:
// `5<tab>price` gives the default 5 and the tree of price, while a plain `5` gives the default and
// no tree. Failures are thrown, and gf_parse_expr() turns them into the error text.
GfParsedExpr parse_root(GfExprSymbols& symbols, std::string_view text, Kind kind, GfTextForm form)
{
    const bool has_default = form == GfTextForm::DefaultAndTab;
    const size_t tab = text.find('\t');
    std::optional<GfExpr> tree;
    if (!has_default || tab != std::string_view::npos) {
        GfExprParser parser(symbols, has_default ? text.substr(tab + 1) : text);
        tree = parser.expression();
        // Tested before the missing tree: leftover tokens are an error even when no expression was
        // read, while a text without tokens goes on to the empty result below.
        if (parser.tokens().peek().kind != TokenKind::end)
            throw errors::not_valid;
        if (!tree)
            return {};
    }
    const RootType& root_type = choose_root(kind, tree);
    GfParsedExpr parsed{.result_type = root_type.result_type};
    // The tree must be measured here, because the next step moves it into the root.
    parsed.result_length = tree ? gf_expr_length(symbols, *tree) : 0;
    parsed.root = make_root(root_type.kind, text, std::move(tree));
    if (has_default)
        read_default(*parsed.root, text.substr(0, tab));
    return parsed;
}

// The next expression of a list, under a root that holds its own piece of the text; null when none starts.
GfAttrRef parse_item(GfExprParser& parser)
{
    const size_t begin = parser.tokens().peek().begin;
    std::optional<GfExpr> tree = parser.expression();
    if (!tree)
        return nullptr;
    const Kind kind = choose_root(Kind::Any, tree).kind;
    // The kind Any lets choose_root() accept a bitmap, so lists and sort keys have to refuse it
    // here.
    if (kind == Kind::Bitmap)
        throw errors::expecting(Type::Bitmap);
    // The start of the first unread token closes the item. In `a + 1 , b` the item begins at 0 and
    // the comma stands at 6, which leaves `a + 1` after trimming. This must be read before the
    // caller skips a comma or a direction word.
    const size_t end = parser.tokens().peek().begin;
    return make_root(kind, trim(parser.tokens().source().substr(begin, end - begin)), std::move(tree));
}

// Column numbers or names, each followed by A or D: "2D name A".
std::optional<GfSortKeys> parse_short_sort(const GfExprSymbols& symbols, std::string_view text)
{
    // At most five digits reach the conversion to int. A longer run becomes column 0, which does
    // not exist and so rejects the short form.
    constexpr size_t max_digits = 5;
    // Cuts the longest fitting run, possibly an empty one, from the front of `text` and returns
    // it. The captured reference is what moves the loop below forward.
    const auto take_while = [&text](auto fits) {
        const std::string_view run(text.begin(), std::ranges::find_if_not(text, fits));
        text.remove_prefix(run.size());
        return run;
    };
    GfSortKeys keys;
    // In `2D name A`, `2` and `D` make a descending key, the space is skipped, and `name` and `A`
    // make an ascending one. `name ascending` fails: `a` passes as the direction, and `scending`
    // is then read as a name with no direction after it, so the caller tries the full form.
    for (;;) {
        take_while([](char c) { return is_space(c) || c == ','; });
        // A blank text gets here at once and yields an empty list, not nullopt.
        if (text.empty())
            return keys;
        int column = 0;
        if (const std::string_view digits = take_while(is_digit); !digits.empty()) {
            column = digits.size() <= max_digits ? static_cast<int>(leading_integer(digits)) : 0;
        } else {
            column = symbols.find_column(take_while([](char c) { return is_ascii_letter(c) || c == '_' || c == '$'; }));
            // Spaces may stand between a name and its direction, but not after a number: `2 D` has
            // a space where the direction is expected and is rejected.
            take_while([](char c) { return c == ' '; });
        }
        const char direction = text.empty() ? '\0' : ascii_upper(text.front());
        GfAttrRef key = gf_make_column_expr(symbols, column);
        if (!key || (direction != 'A' && direction != 'D'))
            return std::nullopt;
        text.remove_prefix(1);
        keys.push_back({std::move(key), direction == 'D'});
    }
}

// Stands for a length that the tree does not tell. It is no upper limit; a string literal can be
// longer.
constexpr int64_t unknown_length = 255;

int64_t repeated_length(int64_t length, const GfExpr& count)
{
    // A count is known only as a literal. `space(20)` gives 1 * 20, while `space(n)` gives
    // unknown_length, and so does `space(-1)`, whose operand is a Negate node.
    if (count.opcode != GfOp::NumberLiteral)
        return unknown_length;
    // Clamping before the cast keeps a huge double within integer range, and the product of two
    // capped values fits in 64 bits. A fraction is cut, so 2.9 counts as 2.
    return length * static_cast<int64_t>(std::clamp(count.number, 0.0, double{std::numeric_limits<int16_t>::max()}));
}

int64_t length_of_type(Type type)
{
    constexpr int64_t boolean_length = 6;
    switch (type) {
    case Type::Boolean:
        return boolean_length;
    case Type::Number:
        return gf_number_length;
    case Type::Date:
    case Type::Time:
        return gf_datetime_length;
    default:
        return unknown_length;
    }
}

int64_t uncapped_length(const GfExprSymbols& symbols, const GfExpr& node)
{
    constexpr int64_t day_name_length = 10;
    // Operands are measured through gf_expr_length(), which calls back into this method, so each
    // comes back capped and the sums below cannot overflow.
    const auto operand = [&](size_t index) -> int64_t { return gf_expr_length(symbols, node.operands[index]); };
    using enum GfOp;
    // clang-format off
    switch (node.opcode) {
    case StringColumn:
        return symbols.has_column(node.column) ? symbols.column(node.column).length : 0;
    case StringLiteral:
        return std::ssize(node.text);
    case FirstString: case LastString: case MaxString: case MinString: case Char: case Left: case Lower: case LeftTrim:
    case Mid: case Right: case RightTrim: case Trim: case Upper: case Describe: case WordCap:
        return operand(0);
    case Concatenate:
        // A string column of length 20 joined with "abc" gives 23.
        return operand(0) + operand(1);
    case Replace:
        // The source and the replacement are added; the characters that the call removes are not
        // deducted.
        return operand(0) + operand(3);
    case IfString:
        // Operand 0 is the condition, so the longer of the two branches counts.
        return std::max(operand(1), operand(2));
    case Fill:
        return repeated_length(operand(0), node.operands[1]);
    case Space:
        return repeated_length(1, node.operands[0]);
    case DayName:
        return day_name_length;
    case FirstTime: case DateOfString: case DateOfDate: case DateOfParts: case DateTimeOfString: case DateTimeOfParts:
    case TimeOfString: case TimeOfDate:
        return unknown_length;
    default:
        // A call not listed above is not judged by its type but gets unknown_length; other nodes
        // get the length of their value type.
        return gf_node_class(node) == GfOpClass::Call ? unknown_length : length_of_type(gf_node_value_type(node));
    }
    // clang-format on
}

} // namespace

void GfExprSymbols::add_column(std::string_view name, GfType type, int32_t length)
{
    // The push comes first, so that column_count() below is the number of the new column. Names
    // are kept in lower case because find_column() searches that way.
    columns_.push_back({type, ascii_lower(name), length});
    // An index that already exists is extended here. emplace() leaves an earlier column of the
    // same name in place, and a column without a name still takes up a number.
    if (has_numbers_ && !name.empty())
        numbers_.emplace(columns_.back().name, column_count());
}

void GfExprSymbols::reserve(size_t columns)
{
    columns_.reserve(columns);
}

// The first call builds the name index. Although const, it writes to the mutable members, so first
// searches on one table must not run at the same time. A name changed through column() afterwards
// would not reach the index.
int GfExprSymbols::find_column(std::string_view name) const
{
    if (!has_numbers_) {
        numbers_.reserve(columns_.size());
        for (size_t index = 0; index < columns_.size(); ++index) {
            // Unnamed columns stay out, so a search for an empty name gives 0. parse_short_sort()
            // makes such a search when no name starts at its position.
            if (!columns_[index].name.empty())
                numbers_.emplace(columns_[index].name, static_cast<int>(index) + 1);
        }
        has_numbers_ = true;
    }
    const auto found = numbers_.find(ascii_lower(name));
    return found == numbers_.end() ? 0 : found->second;
}

// Errors are thrown as GfExprError up to this point and become text in a result without a root.
// Columns marked as referenced before the error keep their mark. For a list, `form` has no effect.
GfParsedExpr gf_parse_expr(GfExprSymbols& symbols, std::string_view text, GfAttrKind kind, GfTextForm form)
{
    if (kind == Kind::List)
        return gf_parse_expr_list(symbols, text);
    try {
        return parse_root(symbols, text, kind, form);
    } catch (const GfExprError& error) {
        return {.error = std::string(error.message)};
    }
}

GfParsedExpr gf_parse_expr_list(GfExprSymbols& symbols, std::string_view text)
{
    auto list = make_root(Kind::List, text, std::nullopt);
    try {
        GfExprParser parser(symbols, text);
        // Commas are optional: `a b` gives two items, but `a -1` is one subtraction. An error in a
        // later item drops those already read, unlike in gf_parse_sort_order().
        while (GfAttrRef item = parse_item(parser)) {
            list->items.push_back(std::move(item));
            parser.tokens().skip_punctuation(",");
        }
    } catch (const GfExprError& error) {
        return {.error = std::string(error.message)};
    }
    return {.root = list->items.empty() ? nullptr : list};
}

std::shared_ptr<GfAttr> gf_make_default_expr(std::string_view text, GfAttrKind kind)
{
    constexpr Kind own_defaults[] = {
        Kind::Boolean, Kind::Integer, Kind::String, Kind::Format, Kind::Pointer, Kind::List};
    // Any, Time, DateTime and Bitmap are not in the list above, so they are stood in for by a
    // Number. That number is 0, except for Any, which keeps the null from make_root().
    auto root = make_root(std::ranges::count(own_defaults, kind) ? kind : Kind::Number, text, std::nullopt);
    root->boolean_default = kind == Kind::Boolean;
    if (kind != Kind::Any)
        root->double_default = 0;
    return root;
}

GfAttrRef gf_make_column_expr(const GfExprSymbols& symbols, int column)
{
    const std::optional<GfOp> opcode =
        symbols.has_column(column) ? gf_column_opcode(symbols.column(column).type) : std::nullopt;
    if (!opcode)
        return nullptr;
    const std::string& name = symbols.column(column).name;
    // A column whose name is empty or does not begin with a letter is written by number: column 3
    // becomes `#3`.
    const std::string text = !name.empty() && is_ascii_letter(name[0]) ? name : "#" + std::to_string(column);
    std::optional<GfExpr> tree = GfExpr{.opcode = *opcode, .column = static_cast<int16_t>(column)};
    const Kind kind = opcode == GfOp::TimeColumn ? Kind::DateTime : choose_root(Kind::Any, tree).kind;
    return make_root(kind, text, std::move(tree));
}

GfSortKeys gf_parse_sort_order(GfExprSymbols& symbols, std::string_view text)
{
    GfSortKeys keys;
    try {
        GfExprParser parser(symbols, text);
        Tokenizer& tokens = parser.tokens();
        while (GfAttrRef key = parse_item(parser)) {
            // A direction word is no operator, so parse_item() stops in front of it and leaves it
            // to this loop. Without one the key is ascending.
            const bool ascending = tokens.skip_word("a") || tokens.skip_word("ascending");
            const bool descending = !ascending && (tokens.skip_word("d") || tokens.skip_word("descending"));
            keys.push_back({std::move(key), descending});
            tokens.skip_punctuation(",");
        }
    } catch (const GfExprError&) {
        // The keys before the error stand.
    }
    return keys;
}

std::optional<GfSortKeys> gf_parse_sort_spec(GfExprSymbols& symbols, std::string_view text)
{
    // The short form goes first because a number there means a column: `1A` sorts by column 1,
    // whereas the full form reads a 1 as a constant.
    if (auto keys = parse_short_sort(symbols, text))
        return keys;
    GfSortKeys keys = gf_parse_sort_order(symbols, text);
    // Blank text was answered above, so an empty list here means that not even the first key could
    // be read.
    if (keys.empty())
        return std::nullopt;
    return keys;
}

int32_t gf_expr_length(const GfExprSymbols& symbols, const GfExpr& node)
{
    constexpr int64_t longest = 32000;
    // The clamp works in 64 bits, so the cast loses nothing; a negative column length becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(uncapped_length(symbols, node), 0, longest));
}

} // namespace kv
