// Reading and writing the blobs of a row, each by a statement of its own.
#pragma once

#include "gf/definition/instance.h"
#include "gf/definition/row_store.h"

#include <string>

namespace kv {

struct DbiSession;

// Reads every blob column of a row that was just fetched. False, with the error in the session, on failure.
bool gf_read_blob(GfInstance& instance, DbiSession& session, GfRow& row);

// Writes the blobs of a row that have changed, or all of one that is deleted and inserted again. On failure the error
// is in the session, and `statement` is what to report with it.
bool gf_write_blob(GfInstance& instance, DbiSession& session, const GfRow& row, std::string& statement);

} // namespace kv
