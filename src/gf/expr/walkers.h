// What the four walkers share.
#pragma once

#include "gf/expr/evaluate.h"

namespace kv {

// The item that a column node reads; a null one for a row that does not exist.
const GfItem& gf_column_item(const GfExpr& node, const GfEvalContext& context);

// The branch of an If that its condition chooses.
const GfExpr& gf_chosen_branch(const GfExpr& node, const GfEvalContext& context);

// What a script function returns, with a boolean as a number. Null when the call cannot be made.
GfItem gf_call_user_function(const GfExpr& node, const GfEvalContext& context);

// What Describe answers.
GfText gf_call_describe(GfInstance& instance, std::string_view request);

// Drops the fraction, and stops at the limits of 32 bits.
int32_t gf_saturate(double number);

GfText gf_item_string(const GfItem& item);
ShrDateTime gf_item_datetime(const GfItem& item);

} // namespace kv
