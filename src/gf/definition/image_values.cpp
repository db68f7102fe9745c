// The layouts of expression nodes, roots and fonts. Every node starts with its 16-bit op-code and a zero word.
// Cached results are saved as zeros, and roots as still to be evaluated.
#include "gf/definition/image_values.h"

#include <algorithm>

namespace kv {

namespace {

using Block = GfImageBlock;

constexpr size_t ref_size = 4;
constexpr size_t node_head_size = 4;
// The twelve references fill only the first 48 bytes. Displays count on the full size too, as
// their own references start at 68 after an embedded font.
constexpr size_t font_size = 68;
constexpr size_t font_shared_mark = 62;

// Declared early because operands, aggregate and call recurse into it.
void node(const Block& block, GfExpr& expr, int depth);

// Omitted arguments are null references at the end.
void operands(const Block& block, GfExpr& expr, int depth)
{
    // The block keeps a slot for each operand the op-code can take, used or not. With a maximum of
    // three and two operands given, the third slot is null and ends the loop. On load, a null slot
    // therefore also ends the list, whatever follows it, and the minimum is checked afterwards.
    const GfOpInfo& info = gf_op_info(expr.opcode);
    if (block.loading())
        expr.operands.reserve(info.max_operands);
    for (size_t index = 0; index < info.max_operands; ++index) {
        const auto child = block.child(node_head_size + ref_size * index, index < expr.operands.size());
        if (!child)
            break;
        node(*child, block.loading() ? expr.operands.emplace_back() : expr.operands[index], depth + 1);
    }
    gf_image_check(expr.operands.size() >= info.min_operands);
}

void literal(const Block& block, GfExpr& expr)
{
    if (expr.opcode == GfOp::NumberLiteral) {
        block.length(12);
        block.real(4, expr.number);
    } else if (expr.opcode == GfOp::StringLiteral) {
        block.length(8);
        // The characters live in a block of their own, behind a 4-byte count.
        const Block token = block.required_child(4);
        token.characters(4, expr.text);
        token.derived<int32_t>(0, 1); // its reference count
    } else {
        block.length(36);
        block.datetime(4, expr.datetime);
    }
}

// The block has room for one operand reference at 4, as the reference at 8 is the distinct list.
// That list may be absent, which is not the same as empty: an empty list still gets a block.
void aggregate(const Block& block, GfExpr& expr, int depth)
{
    block.length(14);
    operands(block, expr, depth);
    block.plain(12, expr.agg_scope);
    const auto list = block.child(8, expr.distinct.has_value());
    if (!list)
        return;
    std::vector<GfExpr>& keys = expr.distinct ? *expr.distinct : expr.distinct.emplace();
    // On load this gives keys its size, which the loop needs. Entries are 6 bytes, a reference and
    // a 16-bit value type, so the second starts at 8.
    list->items(0, keys, 2, 6);
    for (size_t index = 0; index < keys.size(); ++index) {
        const Block entry = list->at(2 + 6 * index);
        node(entry.required_child(0), keys[index], depth + 1);
        // The type is worked out from the key, so on load the key's node must be complete first.
        entry.derived<int16_t>(4, static_cast<int>(gf_node_value_type(keys[index])));
    }
}

// Unlike in operands, the number of arguments is stored, and each one must be present.
void call(const Block& block, GfExpr& expr, int depth)
{
    block.items(8, expr.operands, 12, ref_size);
    block.required_text(4, expr.text);
    for (size_t index = 0; index < expr.operands.size(); ++index)
        node(block.required_child(12 + ref_size * index), expr.operands[index], depth + 1);
}

// Used for op-codes and attribute kinds alike. A word above 255 is refused before the cast, so
// that 0x0101 cannot be cut down to a valid code.
template <typename Code>
void opcode(const Block& block, Code& code)
{
    auto word = static_cast<uint16_t>(code);
    block.plain(0, word);
    gf_image_check(word <= std::numeric_limits<uint8_t>::max());
    if (block.loading())
        code = static_cast<Code>(word);
}

void node(const Block& block, GfExpr& expr, int depth)
{
    // Roots start at depth 1 and each level adds one. The limit bounds the recursion in both
    // directions, so a very deep tree fails here instead of using up the stack.
    gf_image_check(depth <= gf_max_expr_depth);
    opcode(block, expr.opcode);
    switch (gf_node_class(expr)) {
    case GfOpClass::Invalid:
        throw GfImageError{};
    case GfOpClass::Function:
        // Although classed as a function, this one stores a row offset where the others have
        // operand references.
        if (expr.opcode == GfOp::GetRow) {
            block.length(6);
            return block.plain(4, expr.row_offset);
        }
        block.length(node_head_size + ref_size * gf_op_info(expr.opcode).max_operands);
        return operands(block, expr, depth);
    case GfOpClass::Column:
        block.length(10);
        block.plain(4, expr.column);
        block.plain<int16_t>(6, expr.as_retrieved);
        return block.plain(8, expr.row_offset);
    case GfOpClass::Literal:
        return literal(block, expr);
    case GfOpClass::Aggregate:
        return aggregate(block, expr, depth);
    case GfOpClass::Reference:
        block.length(8);
        block.plain(4, expr.agg_scope);
        return block.plain(6, expr.agg_index);
    case GfOpClass::Call:
        return call(block, expr, depth);
    case GfOpClass::Crosstab:
        block.length(8);
        block.plain(4, expr.crosstab_value);
        return block.plain(6, expr.row_offset);
    }
}

// Lists do not belong here: root handles them before asking, and any kind without a size throws.
size_t root_size(GfAttrKind kind)
{
    switch (kind) {
    case GfAttrKind::Boolean:
    case GfAttrKind::Bitmap:
        return 18;
    case GfAttrKind::Number:
        return 30;
    case GfAttrKind::Integer:
        return 26;
    case GfAttrKind::String:
        return 24;
    case GfAttrKind::Format:
        return 25;
    case GfAttrKind::Pointer:
        return 28;
    case GfAttrKind::Date:
    case GfAttrKind::Time:
    case GfAttrKind::DateTime:
        return 36;
    default:
        throw GfImageError{};
    }
}

// Boolean and Bitmap return early and so do not reach the mark at 12 that the other kinds get.
void root_default(const Block& block, GfAttr& root)
{
    switch (root.kind) {
    case GfAttrKind::Boolean:
        return block.plain<int16_t>(16, root.boolean_default);
    case GfAttrKind::Bitmap:
        return;
    case GfAttrKind::Number:
        block.real(22, root.double_default);
        break;
    case GfAttrKind::Integer:
        block.plain<int16_t>(14, root.unit_kind);
        block.plain(20, root.units);
        gf_image_check(root.unit_kind <= GfAxisKind::Vertical);
        break;
    case GfAttrKind::Format:
        block.plain(24, root.format_type);
        [[fallthrough]];
    case GfAttrKind::String:
    case GfAttrKind::Pointer:
        block.text(20, root.default_text);
        break;
    default:
        block.datetime(25, root.datetime_default);
    }
    block.derived<int16_t>(12, 1); // to be evaluated
}

// The mark sits at 24 for integers because their unit kind already occupies 14. Kinds not named
// here carry no mark.
void mark_shared(const Block& block, GfAttrKind kind)
{
    if (kind == GfAttrKind::Integer)
        block.derived<int16_t>(24, 1);
    else if (kind == GfAttrKind::String || kind == GfAttrKind::Format || kind == GfAttrKind::Pointer)
        block.derived<int16_t>(14, 1);
}

// This order fixes both the offsets of the references and the key by which fonts are compared, so
// changing it changes the format.
std::array<GfAttrRef*, 12> font_fields(GfFont& font)
{
    return {&font.charset, &font.face, &font.family, &font.height, &font.italic, &font.pitch, &font.strikethrough,
        &font.weight, &font.width, &font.underline, &font.orientation, &font.escapement};
}

// Call this only while loading. On save, plain would write the zero over the reference.
uint32_t stored_reference(const Block& block, size_t offset)
{
    uint32_t number = 0;
    block.plain(offset, number);
    return number;
}

} // namespace

void GfImageValues::attribute(const GfImageBlock& block, size_t offset, GfAttrRef& field)
{
    value(block, offset, field, true);
}

void GfImageValues::attributes(const GfImageBlock& block, size_t offset, std::initializer_list<GfAttrRef*> fields)
{
    for (GfAttrRef* field : fields) {
        attribute(block, offset, *field);
        offset += ref_size;
    }
}

void GfImageValues::value(const GfImageBlock& block, size_t offset, GfAttrRef& field, bool may_be_list)
{
    // A block that was loaded before yields the same shared object again, so sharing survives a
    // load. A null reference leaves the field as it was.
    if (block.loading()) {
        if (const uint32_t number = stored_reference(block, offset);
            number < loaded_values_.size() && loaded_values_[number]) {
            field = loaded_values_[number];
        } else if (const auto child = block.child(offset, false)) {
            const auto attribute = std::make_shared<GfAttr>();
            root(*child, *attribute, may_be_list);
            // The size is tested after root returns, because loading the items of a list may
            // already have grown the vector.
            if (child->number() >= loaded_values_.size()) {
                loaded_values_.reserve(block.block_count() + 1); // once
                loaded_values_.resize(child->number() + 1);
            }
            field = loaded_values_[child->number()] = attribute;
        }
    } else if (const auto known = saved_values_.find(field.get()); known != saved_values_.end()) {
        // Values are matched by address, not by content: two equal values in separate objects get
        // two blocks. The addresses must therefore stay valid until saving ends. A second use only
        // links to the first block and marks that one as shared.
        block.link(offset, known->second);
        mark_shared(block.sibling(known->second), field->kind);
    } else if (const auto child = block.child(offset, field != nullptr)) {
        saved_values_[field.get()] = child->number();
        root(*child, const_cast<GfAttr&>(*field), may_be_list); // saving only reads it
    }
}

void GfImageValues::root(const GfImageBlock& block, GfAttr& attribute, bool may_be_list)
{
    opcode(block, attribute.kind);
    if (attribute.kind == GfAttrKind::List) {
        gf_image_check(may_be_list);
        block.items(8, attribute.items, 12, ref_size);
        block.required_text(4, attribute.text);
        for (size_t index = 0; index < attribute.items.size(); ++index) {
            GfAttrRef& item = attribute.items[index];
            // A shared item may come straight from loaded_values_ without passing through root, so
            // passing false is not enough to keep out nested lists. The check that follows catches
            // those, and missing items too.
            value(block, 12 + ref_size * index, item, false);
            gf_image_check(item && item->kind != GfAttrKind::List);
        }
        return;
    }
    block.length(root_size(attribute.kind));
    block.required_text(4, attribute.text);
    if (const auto tree = block.child(8, attribute.expr.has_value()))
        node(*tree, attribute.expr ? *attribute.expr : attribute.expr.emplace(), 1);
    // Comes after the expression tree, so the tree's blocks are numbered ahead of any that the
    // default needs.
    root_default(block, attribute);
}

void GfImageValues::embedded_font(const GfImageBlock& block, GfFont& field)
{
    size_t offset = 0;
    for (GfAttrRef* member : font_fields(field)) {
        attribute(block, offset, *member);
        offset += ref_size;
    }
}

// Two fonts are one when their twelve values are the same values.
void GfImageValues::font(const GfImageBlock& block, size_t offset, GfFont& field)
{
    // The key holds the addresses of the twelve values, so fonts that merely look alike stay
    // separate. It is taken before the transfer and used only for saving; loading goes by block
    // number.
    FontKey key{};
    std::ranges::transform(font_fields(field), key.begin(), [](const GfAttrRef* member) { return member->get(); });

    if (block.loading()) {
        const uint32_t number = stored_reference(block, offset);
        if (const auto known = std::ranges::find(loaded_fonts_, number, &std::pair<uint32_t, GfFont>::first);
            known != loaded_fonts_.end()) {
            field = known->second;
            return;
        }
    } else if (const auto known = saved_fonts_.find(key); known != saved_fonts_.end()) {
        block.link(offset, known->second);
        return block.sibling(known->second).derived<int16_t>(font_shared_mark, 1);
    }
    // A font must have a block even if all twelve of its values are null.
    const Block child = block.required_child(offset);
    child.length(font_size);
    embedded_font(child, field);
    if (block.loading())
        loaded_fonts_.emplace_back(child.number(), field);
    else
        saved_fonts_[key] = child.number();
}

// An empty list is saved as a null reference, and on load a null reference leaves the list as it
// is.
void GfImageValues::aggregates(const GfImageBlock& block, size_t offset, GfAggList& list)
{
    const auto child = block.child(offset, !list.empty());
    if (!child)
        return;
    child->items(0, list, 2, ref_size);
    for (size_t index = 0; index < list.size(); ++index) {
        // The node works on a copy, so saving leaves the shared expression untouched. On load the
        // entry starts blank and is stored only once its top node has proved to be an aggregate.
        GfExpr aggregate = list[index] ? *list[index] : GfExpr();
        node(child->required_child(2 + ref_size * index), aggregate, 1);
        gf_image_check(gf_node_class(aggregate) == GfOpClass::Aggregate);
        if (block.loading())
            list[index] = std::make_shared<GfExpr>(std::move(aggregate));
    }
}

} // namespace kv
