// The entries of the evaluator: values of any type, roots with their defaults, and attributes.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "gf/expr/view_services.h"
#include "gf/expr/walkers.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Items have no truth kind here, so a boolean travels as text.
GfItem boolean_item(bool truth)
{
    return GfItem(std::string_view(truth ? "true" : "false"));
}

GfItem number_item(double number)
{
    // The evaluator marks a null number by a reserved value, which must not get into an item as if
    // it were a real one.
    return number == gf_null_number ? GfItem() : GfItem(number);
}

GfItem text_item(const GfText& text)
{
    return text ? GfItem(std::string_view(*text)) : GfItem();
}

GfItem datetime_item(const ShrDateTime& value)
{
    // A value with neither a date nor a time is null.
    return value.has_date() || value.has_time() ? GfItem(value) : GfItem();
}

// What a root gives when it has no expression or its expression is null. Kinds without a case here
// have no default and stay null.
GfItem default_of(const GfAttr& root)
{
    switch (root.kind) {
    case GfAttrKind::Boolean:
        return boolean_item(root.boolean_default);
    case GfAttrKind::Number:
        return number_item(root.double_default);
    case GfAttrKind::Integer:
        return GfItem(static_cast<double>(root.units));
    case GfAttrKind::String:
    case GfAttrKind::Format:
    case GfAttrKind::Pointer:
        return text_item(root.default_text);
    default:
        return {};
    }
}

// The type whose default format shows a value as it is.
GfType natural_type(const GfItem& item)
{
    // Text and null also end up as Number; gf_eval_any_text and gf_eval_expr_value return text
    // before they format.
    if (item.kind() != GfItem::Kind::DateTime)
        return GfType::Number;
    const ShrDateTime value = item.datetime();
    if (!value.has_date())
        return GfType::Time;
    return value.has_time() ? GfType::DateTime : GfType::Date;
}

// For attributes: the row is taken as it is, and one that does not exist makes column values null.
GfEvalContext at_eval_row(GfInstance& instance)
{
    return {instance, instance.data->eval_row};
}

// For displayed values: an evaluation row past the end reads the last row, so with 5 rows, row 5
// becomes 4. Without rows it is -1, which find_row does not find.
GfEvalContext at_eval_row_or_last(GfInstance& instance)
{
    return {instance, std::min(instance.data->eval_row, instance.data->primary_count() - 1)};
}

} // namespace

const GfRow* GfEvalContext::find_row(int32_t offset) const
{
    const GfRows& rows = instance.data->rows->buffer(buffer);
    // Summed in the wider type, so a large offset cannot wrap around to a row that exists.
    const int64_t index = int64_t{row} + offset;
    // A context that is alone sees its own row but no neighbours.
    if ((alone && offset != 0) || index < 0 || index >= std::ssize(rows))
        return nullptr;
    return &rows[static_cast<size_t>(index)];
}

const GfItem& gf_column_item(const GfExpr& node, const GfEvalContext& context)
{
    // The result is a reference, so a missing row needs a null item that outlives the call.
    static const GfItem null_item;
    const GfRow* row = context.find_row(node.row_offset);
    if (!row)
        return null_item;
    const GfCandidateItem& candidate = context.instance.data->candidate;
    // A value that is still a candidate stands in for the stored one, but only at its own row and
    // column of the primary buffer. The offset counts: from row 3, an offset of -1 meets a
    // candidate at row 2. The retrieved value is never replaced.
    if (candidate.value && !node.as_retrieved && node.column == candidate.column && context.buffer == GfBuffer::Primary
        && int64_t{context.row} + node.row_offset == candidate.row)
        return *candidate.value;
    return node.as_retrieved ? row->original(node.column) : row->item(node.column);
}

const GfExpr& gf_chosen_branch(const GfExpr& node, const GfEvalContext& context)
{
    // Operand 0 is the condition, 1 the branch for any result but 0, and 2 the other. Only the
    // condition is evaluated here.
    return node.operands[gf_eval_boolean(node.operands[0], context) != 0 ? 1 : 2];
}

int32_t gf_saturate(double number)
{
    using Limits = std::numeric_limits<int32_t>;
    // Clamped before the cast, as converting a double outside the integer's range is undefined.
    // 3e9 gives 2147483647, and 2.9 gives 2.
    return static_cast<int32_t>(std::clamp<double>(number, Limits::min(), Limits::max()));
}

GfText gf_item_string(const GfItem& item)
{
    // Nothing is converted: a number or a date gives no string. For those use gf_eval_any_text.
    return item.kind() == GfItem::Kind::Text ? GfText(item.text()) : std::nullopt;
}

ShrDateTime gf_item_datetime(const GfItem& item)
{
    return item.kind() == GfItem::Kind::DateTime ? item.datetime() : gf_null_datetime;
}

GfItem gf_eval_item(const GfExpr& node, const GfEvalContext& context)
{
    // Returned before the node's type is looked at, so a column's item keeps the kind it is stored
    // with. An aggregate's result does too, just below.
    if (node.opcode == GfOp::StringColumn)
        return gf_column_item(node, context);
    if (gf_node_class(node) == GfOpClass::Reference)
        return gf_aggregate_result(node, context);
    // The typed evaluators have their own marks for null, which the helpers turn into a null item.
    switch (gf_node_value_type(node)) {
    case GfExprType::Number:
        return number_item(gf_eval_number(node, context));
    case GfExprType::Boolean:
        return boolean_item(gf_eval_boolean(node, context) != 0);
    case GfExprType::Date:
    case GfExprType::Time:
        return datetime_item(gf_eval_datetime(node, context));
    default:
        return text_item(gf_eval_string(node, context));
    }
}

GfText gf_eval_any_text(const GfExpr& node, const GfEvalContext& context)
{
    const GfItem item = gf_eval_item(node, context);
    if (item.is_null() || item.kind() == GfItem::Kind::Text)
        return gf_item_string(item);
    const GfType type = natural_type(item);
    return gf_format_item(gf_default_format(type), item, type).text;
}

GfItem gf_eval_root(const GfAttrRef& root, const GfEvalContext& context)
{
    // The caller's reference may be changed by a script that the expression calls, and the default
    // is still needed afterwards.
    const GfAttrRef held = root;
    if (!held)
        return {};
    GfItem value = held->expr ? gf_eval_item(*held->expr, context) : GfItem();
    return value.is_null() ? default_of(*held) : value;
}

bool gf_eval_condition(const GfAttrRef& root, const GfEvalContext& context)
{
    const GfAttrRef held = root;
    // Only exactly 1 is true here, unlike in gf_chosen_branch. Without an expression the answer is
    // no, whatever the attribute's default.
    return held && held->expr && gf_eval_boolean(*held->expr, context) == 1;
}

GfText gf_eval_expr_value(GfInstance& instance, const GfAttrRef& root)
{
    if (!root)
        return std::nullopt;
    GfType type = gf_attr_value_type(*root);
    const GfItem value = gf_eval_root(root, at_eval_row_or_last(instance));
    // An attribute of type Date or Time keeps that type; for the others the value decides, so a
    // date and time shows both. A null has no natural type and keeps the attribute's.
    if (!value.is_null() && type != GfType::Date && type != GfType::Time)
        type = natural_type(value);
    if (value.kind() == GfItem::Kind::Text)
        return std::string(value.text());
    return gf_format_item(gf_default_format(type), value, type).text;
}

FormattedText gf_eval_expr_text(GfInstance& instance, const GfObject& object)
{
    const GfAttrRef root = object.compute_expr;
    if (!root)
        return {};
    // The format may have an expression of its own, evaluated at the evaluation row, while the
    // value below falls back to the last row.
    const DisplayFormat format = gf_eval_attr_format(instance, object.format);
    const GfType type = gf_attr_value_type(*root);
    const GfItem value = gf_eval_root(root, at_eval_row_or_last(instance));
    const bool is_bare_time = value.kind() == GfItem::Kind::DateTime && !value.datetime().has_date();
    // A time without a date gets the default time format, but a format that was compiled is kept.
    return gf_format_item(is_bare_time && !format.compiled ? gf_default_format(GfType::Time) : format, value, type);
}

int32_t gf_eval_attr_units(GfInstance& instance, const GfAttrRef& attribute)
{
    if (!attribute || !attribute->expr)
        return gf_constant_units(attribute);
    const GfAttrRef held = attribute;
    const double value = gf_eval_number(*held->expr, at_eval_row(instance));
    // A null result falls back on the attribute's constant, and other results are cut to whole
    // units within the range of the type.
    return value == gf_null_number ? held->units : gf_saturate(value);
}

int32_t gf_eval_attr_number(GfInstance& instance, const GfAttrRef& attribute)
{
    // Read before the evaluation below, which may run a script.
    const GfAxisKind axis = attribute ? attribute->unit_kind : GfAxisKind::None;
    const int32_t units = gf_eval_attr_units(instance, attribute);
    // An attribute without an axis is a plain number and is not scaled to pixels.
    if (axis == GfAxisKind::None)
        return units;
    const GfViewServices& view = gf_view_services();
    const auto convert = axis == GfAxisKind::Horizontal ? view.units_to_pixels_x : view.units_to_pixels_y;
    return gf_saturate(static_cast<double>(convert(instance, units)));
}

double gf_eval_attr_double(GfInstance& instance, const GfAttrRef& attribute)
{
    return gf_eval_root(attribute, at_eval_row(instance)).number();
}

GfText gf_eval_attr_string(GfInstance& instance, const GfAttrRef& attribute)
{
    // A constant is given back directly, without passing through an item or depending on the
    // attribute's kind.
    if (attribute && !attribute->expr)
        return attribute->default_text;
    return gf_item_string(gf_eval_root(attribute, at_eval_row(instance)));
}

DisplayFormat gf_eval_attr_format(GfInstance& instance, const GfAttrRef& attribute)
{
    if (!attribute)
        return {};
    // Taken before the text is evaluated, so the text and the default format go by the same type
    // even if a script changes the attribute.
    const GfType type = attribute->format_type;
    const GfText text = gf_eval_attr_string(instance, attribute);
    // A format expression without a text result also ends in the type's default format.
    return text ? gf_compile_display_format(instance, *text, type) : gf_default_format(type);
}

// `eval_row_` has to be initialised first, since the exchange goes through it: it puts in the new
// row and saves the former one in `outer_row_`.
GfEvalRowScope::GfEvalRowScope(GfInstance& instance, int32_t row)
    : eval_row_(instance.data->eval_row)
    , outer_row_(std::exchange(eval_row_, row))
{
}

} // namespace kv
