// Questions about compiled expressions, and copies of them.
#include "gf/definition/expr.h"

namespace kv {

namespace {

// Answers questions about expression trees by walking them with a small test on each node, and
// makes new roots where a changed one is wanted. Since roots are shared, no function here alters
// the one it is given.
bool is_aggregate(const GfExpr& node)
{
    return gf_node_class(node) == GfOpClass::Aggregate || gf_node_class(node) == GfOpClass::Reference;
}

bool reads_a_row(const GfExpr& node)
{
    return gf_node_class(node) == GfOpClass::Column || gf_node_class(node) == GfOpClass::Crosstab
        || node.opcode == GfOp::GetRow;
}

} // namespace

GfType gf_attr_value_type(const GfAttr& root)
{
    switch (root.kind) {
    case GfAttrKind::Number:
        return GfType::Number;
    case GfAttrKind::Date:
        return GfType::Date;
    case GfAttrKind::Time:
        return GfType::Time;
    case GfAttrKind::DateTime:
        return GfType::DateTime;
    default:
        return GfType::String;
    }
}

bool gf_expr_has_aggregate(const GfExpr& node)
{
    bool found = false;
    // The walk has no early exit; once found, the remaining nodes merely skip the test.
    gf_walk_expr(node, [&](const GfExpr& part) { found = found || is_aggregate(part); });
    return found;
}

bool gf_expr_has_aggregate(const GfAttrRef& root)
{
    bool found = false;
    gf_walk_attr(root, [&](const GfExpr& part) { found = found || is_aggregate(part); });
    return found;
}

GfAttrRef gf_expr_set_row_offset(const GfAttrRef& root, int16_t offset)
{
    // Without a tree of its own, the root is returned itself, not a copy; the items of a list are
    // not visited.
    if (!root || !root->expr)
        return root;
    auto copy = std::make_shared<GfAttr>(*root);
    gf_walk_expr(*copy->expr, [&](GfExpr& node) {
        if (reads_a_row(node))
            node.row_offset = offset;
    });
    return copy;
}

GfAttrRef gf_make_integer_attr(int32_t units, GfAxisKind unit_kind)
{
    auto attribute = std::make_shared<GfAttr>();
    // The text must agree with units, as it would after compiling.
    attribute->text = std::to_string(units);
    attribute->units = units;
    attribute->unit_kind = unit_kind;
    return attribute;
}

void gf_expr_collect_resource_names(std::vector<std::string>& names, const GfAttrRef& root)
{
    gf_walk_attr(root, [&](const GfExpr& node) {
        // A function called twice is appended twice.
        if (gf_node_class(node) == GfOpClass::Call)
            names.push_back(node.text + ".fun");
    });
}

} // namespace kv
