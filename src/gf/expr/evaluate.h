// The evaluator, as far as the definition language calls it. Values are those of GfData::eval_row.
#pragma once

#include "gf/expr/expr.h"

namespace kv {

struct GfInstance;

// The value of a root as text, through the default display formats.
GfText gf_eval_expr_value(GfInstance& instance, const GfAttrRef& root);

// An integer attribute; in pixels when it is a measure. 0 when it is not set.
int32_t gf_eval_attr_number(GfInstance& instance, const GfAttrRef& attribute);

} // namespace kv
