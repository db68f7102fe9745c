// Compiled Gridform expressions: the tree (GfExpr) and the root that types it (GfAttr).
//
// A tree is a plain value: it owns its operands, and copying it copies them. A root is shared and never
// changed; whoever wants another value makes a new root and replaces the reference. So objects may share one
// root freely, and an evaluator that holds a GfAttrRef is safe from a script that modifies the Gridform under it.
//
// What always holds, for compiled and loaded trees alike: a node has as many operands as gf_op_info allows (an
// omitted optional argument is simply not there), and a tree is at most gf_max_expr_depth deep. A column number
// was valid when the tree was made, but the column may have been destroyed since.
#pragma once

#include "gf/definition/column_type.h"
#include "gf/definition/opcodes.h"
#include "shared/date_time.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// A text that may be absent, which Describe tells from an empty one.
using GfText = std::optional<std::string>;

constexpr double gf_null_number = std::numeric_limits<double>::max();
constexpr int gf_max_expr_depth = 500;

// The rows an aggregate runs over; from 0 up, the group of that level.
constexpr int16_t gf_scope_all = -1;
constexpr int16_t gf_scope_page = -2;
constexpr int16_t gf_scope_object = -3;

struct GfExpr {
    GfOp opcode = GfOp::NumberLiteral;
    std::vector<GfExpr> operands;

    double number = 0;    // number literal
    std::string text;     // string literal; a script function's name, in lower case
    ShrDateTime datetime; // date, time and datetime literals

    int16_t column = 0;        // from 1
    bool as_retrieved = false; // "name.original"
    int16_t row_offset = 0;    // columns, GetRow and the crosstab functions
    int16_t crosstab_value = 0;

    int16_t agg_scope = gf_scope_all;            // aggregates and references to them
    uint16_t agg_index = 0;                      // a reference's place in the list of its scope
    std::optional<std::vector<GfExpr>> distinct; // empty: the argument itself is the key
};

// The registered aggregates of one scope, which reference nodes index. A list only grows, until the table is replaced.
using GfAggList = std::vector<std::shared_ptr<const GfExpr>>;

enum class GfAttrKind : uint8_t {
    Boolean = 34,
    Number = 35,
    Integer = 36,
    String = 37,
    Format = 38,
    Date = 39, // the compiler gives dates a DateTime root
    Time = 40,
    DateTime = 41,
    Bitmap = 42,
    Pointer = 43,
    Any = 175, // only ever asked for: the expression's type chooses the kind
    List = 182,
};

// Whether an integer is a measure in the definition's units, and in which direction.
enum class GfAxisKind : uint8_t { None = 0, Horizontal = 1, Vertical = 2 };

struct GfAttr;
using GfAttrRef = std::shared_ptr<const GfAttr>; // null: the attribute is not set

// The default that fits the kind is the value when there is no expression, or when it yields null.
struct GfAttr {
    GfAttrKind kind = GfAttrKind::Integer;
    std::string text; // the whole source: default, tab and expression
    std::optional<GfExpr> expr;

    int32_t units = 0;         // Integer
    double double_default = 0; // Number
    bool boolean_default = false;
    GfText default_text;          // String, Format, Pointer
    ShrDateTime datetime_default; // Date, Time, DateTime

    GfAxisKind unit_kind = GfAxisKind::None; // Integer
    GfType format_type = GfType::None;       // Format: the type of the values it formats
    std::vector<GfAttrRef> items;            // List: none is null or a list
};

struct GfSortKey {
    GfAttrRef key;
    bool descending = false;
};
using GfSortKeys = std::vector<GfSortKey>;

inline GfOpClass gf_node_class(const GfExpr& node)
{
    return gf_op_info(node.opcode).op_class;
}

// A reference to an aggregate has type None; ask its registered node, gf_referenced_aggregate.
inline GfExprType gf_node_value_type(const GfExpr& node)
{
    return gf_op_info(node.opcode).type;
}

// The column type whose display formats fit the values of a root.
GfType gf_attr_value_type(const GfAttr& root);

// Whether there is an aggregate in it, registered or not.
bool gf_expr_has_aggregate(const GfExpr& node);
bool gf_expr_has_aggregate(const GfAttrRef& root);

// A copy whose every row reference lies `offset` rows from the evaluated row.
GfAttrRef gf_expr_set_row_offset(const GfAttrRef& root, int16_t offset);

// A constant, as if the number had been written in the source.
GfAttrRef gf_make_integer_attr(int32_t units, GfAxisKind unit_kind = GfAxisKind::None);

// Appends "name.fun", the library entry, for each script function that a root calls.
void gf_expr_collect_resource_names(std::vector<std::string>& names, const GfAttrRef& root);

// The constant part of an integer attribute; 0 when it is not set.
inline int32_t gf_constant_units(const GfAttrRef& attribute)
{
    return attribute ? attribute->units : 0;
}

// Calls visit(node) for a node and everything below it, distinct keys included. Node is GfExpr or const GfExpr.
template <typename Node, typename Visit>
void gf_walk_expr(Node& node, const Visit& visit)
{
    visit(node);
    for (Node& operand : node.operands)
        gf_walk_expr(operand, visit);
    if (!node.distinct)
        return;
    for (Node& key : *node.distinct)
        gf_walk_expr(key, visit);
}

// The same for the tree of a root, or the trees of a list.
template <typename Visit>
void gf_walk_attr(const GfAttrRef& root, const Visit& visit)
{
    if (!root)
        return;
    if (root->expr)
        gf_walk_expr(*root->expr, visit);
    for (const GfAttrRef& item : root->items)
        gf_walk_attr(item, visit);
}

} // namespace kv
