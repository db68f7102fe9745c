// One reading of a Gridform's rows, from preparing its statement to the last fetch. A retrieve as needed keeps it in
// GfData between batches.
#pragma once

#include "gf/data/column_binding.h"
#include "gf/data/connection.h"
#include "gf/data/select_statement.h"

namespace kv {

class GfRetrieval {
public:
    enum class Outcome { RowsLeft, Ended, Failed }; // a cancelled fetch has ended; a failure has been reported

    GfRetrieval(GfInstance& instance, std::shared_ptr<GfDbConn> connection, bool asynchronous);

    // Everything up to the first fetch. False when it fails or is cancelled.
    bool open(const GfRetrievalArguments& arguments);

    // Appends up to `limit` rows to the primary buffer, or at the end builds the crosstab from them.
    Outcome fetch(int32_t limit);

    GfDbConn& connection() const { return *connection_; }

    bool running = true; // whoever runs it will also tell the parent of its end

private:
    bool stopped() const { return !connection_->usable() || connection_->cancel_requested; }
    bool succeeded();
    bool settle_statement(const GfRetrievalArguments& arguments);
    bool prepare();
    bool bind();
    Outcome take_rows(int32_t limit);
    bool store_row();
    bool announce_row();
    Outcome fetch_rows(int32_t limit);

    GfInstance& instance_;
    std::shared_ptr<GfDbConn> connection_;
    bool asynchronous_;
    std::vector<DbiBoundParameter> parameters_;
    std::vector<GfBinding> bindings_;
    bool has_blobs_ = false;
    GfHandle crosstab_source_; // takes the rows in the crosstab style
};

} // namespace kv
