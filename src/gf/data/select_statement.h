// The statement of a retrieve, with its arguments in place.
#pragma once

#include "dbi/session.h"
#include "gf/data/requests.h"
#include "gf/definition/instance.h"

namespace kv {

struct GfSelectStatement {
    std::string sql;
    std::vector<DbiBoundParameter> parameters; // none when the arguments were written as literals
};

// Why the arguments are not those that the table declares; nothing when they are.
GfText gf_check_retrieval_arguments(const GfTable& table, const GfRetrievalArguments& arguments);

// Nothing when the statement cannot be converted, or the arguments do not fill it.
std::optional<GfSelectStatement> gf_build_select(
    GfInstance& instance, DbiSession& session, const GfRetrievalArguments& arguments);

} // namespace kv
