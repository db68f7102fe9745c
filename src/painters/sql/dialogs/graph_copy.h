// A deep copy of a statement graph: its own tables and columns, with every list that refers to them pointing
// into the copy.
#pragma once

#include "painters/sql/statement.h"

namespace kv {

std::unique_ptr<PdvStatementGraph> pdv_copy_statement(const PdvStatementGraph& statement);
std::unique_ptr<PdvCriterion> pdv_copy_criterion(const PdvCriterion& criterion);

} // namespace kv
