// The string walker. A blank is the space character only, and case is that of the ASCII letters.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "gf/expr/view_services.h"
#include "gf/expr/walkers.h"
#include "platform/kernel/profile.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

using enum GfOp;

// The limit acts in two ways: Space is cut to it, while Fill and Concatenate give null when they
// would pass it.
constexpr size_t longest_text = 64000;
constexpr size_t longest_profile_text = 255;
constexpr std::string_view blank = " ";

// Saturating first keeps a huge double from being cast out of range, and the floor of 0 keeps a
// negative count from becoming an enormous size_t.
size_t to_count(double number)
{
    return static_cast<size_t>(std::max(gf_saturate(number), 0));
}

// The index of a place that is counted from 1, kept within the text.
size_t to_index(double place, std::string_view text)
{
    // Place 1 is index 0; place 0 and negative places also end at index 0. A place past the end
    // becomes the text's size, the largest index that substr and replace accept without throwing.
    // 2.9 is cut to 2 and gives index 1.
    return std::min(to_count(std::trunc(place) - 1), text.size());
}

std::string capitalize_words(std::string text)
{
    // Starts as a space so that the first letter is raised. Only a space begins a word, so
    // "mary-ann o'neil" becomes "Mary-ann O'neil".
    char previous = ' ';
    for (char& letter : text) {
        letter = previous == ' ' ? ascii_upper(letter) : ascii_lower(letter);
        previous = letter;
    }
    return text;
}

GfText of_text(const GfExpr& node, const GfEvalContext& context)
{
    GfText text = gf_eval_string(node.operands[0], context);
    if (!text)
        return text;
    switch (node.opcode) {
    case Lower:
        return ascii_lower(*text);
    case Upper:
        return ascii_upper(*text);
    case LeftTrim:
        return std::string(trim_left(*text, blank));
    case RightTrim:
        return std::string(trim_right(*text, blank));
    case Trim:
        return std::string(trim(*text, blank));
    case WordCap:
        return capitalize_words(*text);
    case Describe:
        return gf_call_describe(context.instance, *text);
    default:
        // Bitmap ends here: its value is the name itself, unchanged.
        return text;
    }
}

GfText of_number(const GfExpr& node, const GfEvalContext& context)
{
    const double number = gf_eval_number(node.operands[0], context);
    if (number == gf_null_number)
        return std::nullopt;
    const int32_t whole = gf_saturate(number);
    // A count of 0 gives one space, a negative count gives none, and large counts are cut to the
    // limit.
    if (node.opcode == Space)
        return std::string(whole == 0 ? 1 : std::min(to_count(number), longest_text), ' ');
    // Only the low byte of the code is used, so 321 gives 65, the letter A. A code whose low byte
    // is 0 gives an empty text and not one that holds a zero byte.
    const auto letter = static_cast<char>(whole);
    return std::string(letter == '\0' ? 0 : 1, letter);
}

GfText fill(std::string_view pattern, size_t length)
{
    if (length > longest_text)
        return std::nullopt;
    std::string text;
    // The last piece is cut to fit: "ab" to length 5 grows as "ab", "abab", "ababa". An empty
    // pattern must be caught here, as it would never reach the length and the loop would not end.
    while (!pattern.empty() && text.size() < length)
        text += pattern.substr(0, length - text.size());
    return text;
}

GfText of_text_and_count(const GfExpr& node, const GfEvalContext& context)
{
    const GfText text = gf_eval_string(node.operands[0], context);
    const double number = gf_eval_number(node.operands[1], context);
    if (!text || number == gf_null_number)
        return std::nullopt;
    const size_t count = to_count(number);
    if (node.opcode == Fill)
        return fill(*text, count);
    // substr limits the count for Left by itself. For Right the count is capped first, or the
    // subtraction would wrap below zero: "hello" with 2 starts at index 3 and gives "lo", and with
    // 9 it gives the whole text.
    return node.opcode == Left ? text->substr(0, count) : text->substr(text->size() - std::min(count, text->size()));
}

// Mid and Replace: a text, a start, a length and a replacement.
GfText of_span(const GfExpr& node, const GfEvalContext& context)
{
    GfText text = gf_eval_string(node.operands[0], context);
    const double start = gf_eval_number(node.operands[1], context);
    // Without a length the span runs to the end of the text, since substr stops there.
    const double length =
        node.operands.size() > 2 ? gf_eval_number(node.operands[2], context) : std::numeric_limits<int32_t>::max();
    // Mid has no replacement; the empty text stands in so that the null test below does not reject
    // it.
    const GfText replacement = node.opcode == Replace ? gf_eval_string(node.operands[3], context) : "";
    if (!text || start == gf_null_number || length == gf_null_number || !replacement)
        return std::nullopt;
    // Replace on "abcdef" from 3 for 2 with "X" takes index 2, removes "cd" and gives "abXef". A
    // start past the end makes Mid empty and makes Replace append.
    const size_t index = to_index(start, *text);
    return node.opcode == Mid ? text->substr(index, to_count(length))
                              : text->replace(index, to_count(length), *replacement);
}

GfText concatenate(const GfExpr& node, const GfEvalContext& context)
{
    // gf_eval_any_text accepts operands of any type. A null on either side makes the whole result
    // null; it is not taken as an empty text.
    const GfText left = gf_eval_any_text(node.operands[0], context);
    const GfText right = gf_eval_any_text(node.operands[1], context);
    if (!left || !right || left->size() + right->size() > longest_text)
        return std::nullopt;
    return *left + *right;
}

// A decimal column's own item, which holds every digit, where arithmetic would read it as a double with fifteen.
GfItem value_to_format(const GfExpr& operand, const GfEvalContext& context)
{
    if (operand.opcode == NumberColumn) {
        const GfItem& item = gf_column_item(operand, context);
        // The item is returned by value. That matters because formatted evaluates the pattern
        // next, which may run a script function and change the row.
        if (item.kind() == GfItem::Kind::Decimal)
            return item;
    }
    return gf_eval_item(operand, context);
}

// The decimal with no more places than its value needs, as string() shows a number: 99999.00 is 99999.
Decimal without_trailing_zeros(const Decimal& value)
{
    // Tries the fewest places first and stops when rounding changes nothing: 12.50 fails at 0
    // places and matches at 1, giving 12.5. If no shorter form is equal, the value comes back as
    // it is.
    for (int places = 0; places < decimal_places(value); ++places) {
        if (const std::optional<Decimal> rounded = DEC_ROUND(value, places); rounded && *rounded == value)
            return *rounded;
    }
    return value;
}

// Only a null string is shown through a format; any other null stays null.
GfText formatted(const GfExpr& node, const GfEvalContext& context, GfType type)
{
    GfItem value = value_to_format(node.operands[0], context);
    const bool has_format = node.operands.size() > 1;
    const GfText pattern = has_format ? gf_eval_string(node.operands[1], context) : "";
    // A pattern that evaluates to null makes the result null, even when the value is there.
    if (!pattern || (value.is_null() && !(has_format && type == GfType::String)))
        return std::nullopt;
    // With a pattern the value goes in as it is, a decimal's trailing zeros included. The steps
    // below serve only the form without a pattern.
    if (has_format)
        return gf_format_item(gf_compile_display_format(context.instance, *pattern, type), value, type).text;
    if (type == GfType::String)
        return gf_item_string(value);
    if (value.kind() == GfItem::Kind::Decimal)
        value = GfItem(without_trailing_zeros(value.decimal()));
    // Only a time needs its default format; numbers and datetimes go through an empty
    // DisplayFormat.
    return gf_format_item(type == GfType::Time ? gf_default_format(type) : DisplayFormat{}, value, type).text;
}

GfText day_name(const ShrDateTime& date)
{
    return date.has_date() ? GfText(weekday_name(SHR_DATE_WEEKDAY(date))) : std::nullopt;
}

// The text held in item_text comes first; the view's editor is asked only when there is none.
GfText text_being_edited(GfInstance& instance)
{
    if (instance.data->item_text)
        return instance.data->item_text;
    return gf_view_services().editor_text(instance);
}

GfText profile_text(const GfExpr& node, const GfEvalContext& context)
{
    const GfText file = gf_eval_string(node.operands[0], context);
    const GfText section = gf_eval_string(node.operands[1], context);
    const GfText key = gf_eval_string(node.operands[2], context);
    const GfText fallback = gf_eval_string(node.operands[3], context);
    if (!file || !section || !key || !fallback)
        return std::nullopt;
    // Cut to the limit whether the text came from the file or is the fallback.
    return GetPrivateProfileString(*section, *key, *fallback, *file).substr(0, longest_profile_text);
}

// Takes the column node itself and not its value, because the display text depends on which column
// and row it is.
GfText display_value(const GfExpr& column, const GfEvalContext& context)
{
    GfInstance& instance = context.instance;
    // Both checks must come before table.column() and the item are read, as an offset may point
    // outside the rows.
    if (!context.find_row(column.row_offset) || !instance.table.has_column(column.column))
        return std::nullopt;
    const GfColumn& description = instance.table.column(column.column);
    // Without a window, or for a row outside the primary buffer, the view services are not used.
    // The data is looked up in the column's own code table, and the data itself is the answer when
    // it has no entry there.
    if (!instance.window || context.buffer != GfBuffer::Primary) {
        const std::string data = gf_format_value_plain(gf_column_item(column, context), description.type);
        const GfCodeEntry* entry = description.code_hash ? description.code_hash->find_data(data) : nullptr;
        return entry ? entry->display : data;
    }
    const int32_t row = context.row + column.row_offset;
    // Sets the evaluation row for the view calls below and puts the former one back on return, so
    // an evaluation that is already under way keeps its row.
    const GfEvalRowScope scope(instance, row);
    if (description.object && description.object->edit_style.kind == GfEditKind::DropDownGridform)
        return gf_view_services().dropdown_display(instance, row, *description.object).text;
    return gf_view_services().code_table_display(instance, row, column.column).text;
}

} // namespace

// Chooses a helper by the operands a node takes. Several helpers treat their last opcode as the
// default, so an opcode added to one of these lists needs a case in its helper too.
GfText gf_eval_string(const GfExpr& node, const GfEvalContext& context)
{
    // clang-format off
    switch (node.opcode) {
    case StringLiteral:
        return node.text;
    case StringColumn:
        return gf_item_string(gf_column_item(node, context));
    case AggregateResult:
        return gf_item_string(gf_aggregate_result(node, context));
    case Concatenate:
        return concatenate(node, context);
    case Lower: case Upper: case LeftTrim: case RightTrim: case Trim: case WordCap: case Describe: case Bitmap:
        return of_text(node, context);
    case Char: case Space:
        return of_number(node, context);
    case Fill: case Left: case Right:
        return of_text_and_count(node, context);
    case Mid: case Replace:
        return of_span(node, context);
    case StringOfNumber:
        return formatted(node, context, GfType::Number);
    case StringOfDate:
        // Dates have no formatting path of their own here; they are formatted as datetimes.
        return formatted(node, context, GfType::DateTime);
    case StringOfTime:
        return formatted(node, context, GfType::Time);
    case StringOfString:
        return formatted(node, context, GfType::String);
    case DayName:
        return day_name(gf_eval_datetime(node.operands[0], context));
    case IfString: case IfBitmap:
        return gf_eval_string(gf_chosen_branch(node, context), context);
    case GetText:
        return text_being_edited(context.instance);
    case ProfileString:
        return profile_text(node, context);
    case LookUpDisplay:
        return display_value(node.operands[0], context);
    case CallString:
        return gf_item_string(gf_call_user_function(node, context));
    default:
        // A node that is neither text nor an aggregate gives null and no error.
        return gf_node_class(node) == GfOpClass::Aggregate
            ? gf_item_string(gf_unregistered_aggregate(node, context)) : std::nullopt;
    }
    // clang-format on
}

} // namespace kv
