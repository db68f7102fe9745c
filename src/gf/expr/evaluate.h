// The evaluator: the value of a compiled expression for one row.
//
// Nothing here fails: what cannot be evaluated is null, or false. An expression may call a script function, which
// may do anything to the Gridform. So hold the root (a GfAttrRef of your own) while one of its nodes is evaluated,
// and keep no reference to a row across an evaluation.
#pragma once

#include "gf/definition/expr.h"
#include "gf/definition/row_store.h"
#include "shared/display_format.h"

namespace kv {

struct GfInstance;
struct GfObject;

struct GfEvalContext {
    GfInstance& instance;
    int32_t row = 0; // an index; it need not exist
    GfBuffer buffer = GfBuffer::Primary;
    bool alone = false; // the row has no neighbours, as while it is being sorted

    // The row that lies `offset` rows from this one, or null. Good until the next evaluation.
    const GfRow* find_row(int32_t offset = 0) const;
};

// True is 1. A script function may answer -1, which AND, OR and NOT pass on.
constexpr int gf_undetermined = -1;
constexpr ShrDateTime gf_null_datetime{.year_offset = ShrDateTime::no_date, .hour = ShrDateTime::no_time};

// The four walkers. Null is false, gf_null_number, no text and gf_null_datetime.
int gf_eval_boolean(const GfExpr& node, const GfEvalContext& context);
double gf_eval_number(const GfExpr& node, const GfEvalContext& context);
GfText gf_eval_string(const GfExpr& node, const GfEvalContext& context);
ShrDateTime gf_eval_datetime(const GfExpr& node, const GfEvalContext& context);

// A node of any type: as an item, where a boolean is "true" or "false"; and as text through the default formats.
GfItem gf_eval_item(const GfExpr& node, const GfEvalContext& context);
GfText gf_eval_any_text(const GfExpr& node, const GfEvalContext& context);

// Roots, with their defaults. These hold the root themselves, and a null one is null or false.
GfItem gf_eval_root(const GfAttrRef& root, const GfEvalContext& context);
bool gf_eval_condition(const GfAttrRef& root, const GfEvalContext& context);

// The rest evaluate for GfData::eval_row.

// The value of a root as text, through the default display formats. A row past the last stands for the last.
GfText gf_eval_expr_value(GfInstance& instance, const GfAttrRef& root);

// What a computed field shows: its value through its display format.
FormattedText gf_eval_expr_text(GfInstance& instance, const GfObject& object);

// An integer attribute; in pixels when it is a measure. 0 when it is not set.
int32_t gf_eval_attr_number(GfInstance& instance, const GfAttrRef& attribute);
int32_t gf_eval_attr_units(GfInstance& instance, const GfAttrRef& attribute); // never converted
double gf_eval_attr_double(GfInstance& instance, const GfAttrRef& attribute);
GfText gf_eval_attr_string(GfInstance& instance, const GfAttrRef& attribute); // also a pointer's or picture's name

// [GENERAL] when it is not set. Formats are compiled once for each text.
DisplayFormat gf_eval_attr_format(GfInstance& instance, const GfAttrRef& attribute);

// Sets GfData::eval_row while it lives.
class GfEvalRowScope {
public:
    GfEvalRowScope(GfInstance& instance, int32_t row);
    ~GfEvalRowScope() { eval_row_ = outer_row_; }
    GfEvalRowScope(const GfEvalRowScope&) = delete;
    GfEvalRowScope& operator=(const GfEvalRowScope&) = delete;

private:
    int32_t& eval_row_;
    int32_t outer_row_;
};

} // namespace kv
