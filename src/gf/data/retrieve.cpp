// Retrieving: at once, or in batches as the window needs rows. Each GFN_RETRIEVESTART that is not refused is
// followed by exactly one GFN_RETRIEVEEND. A batch costs what its own rows cost.
#include "dbi/statements.h"
#include "gf/data/dependencies.h"
#include "gf/data/dialog_services.h"
#include "gf/data/interface.h"
#include "gf/data/retrieval.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/definition/services.h"
#include "gf/expr/aggregates.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

using Outcome = GfRetrieval::Outcome;

// As a limit for a fetch, this means reading until the result ends.
constexpr int32_t all_rows = std::numeric_limits<int32_t>::max();

// Answers to GFN_RETRIEVESTART. Any other keeps the rows that are there.
constexpr int32_t replace_rows = 0;
// The retrieve then answers -1 with the rows untouched, and no GFN_RETRIEVEEND follows.
constexpr int32_t skip_retrieve = 1;

// These summarise the whole result, so a first batch alone would give them wrong values.
bool needs_every_row(const GfHandle& window)
{
    return gf_has_aggregates(*window) || window->has_graphs || window->has_placed_crosstab
        || window->style == GfStyle::Crosstab;
}

// The size of a batch. Sorting needs all rows before the first can be placed, and without a window
// there is no height to fill. One sharing window that needs every row decides for all.
int32_t gf_rows_needed(GfInstance& instance)
{
    if (!instance.table.retrieve_as_needed || !instance.table.sort_keys.empty() || !instance.window
        || std::ranges::any_of(gf_sharing_windows(instance), needs_every_row))
        return all_rows;
    const GfPixels row_height = gf_window_services().band_height(instance, instance.detail_band);
    // Also keeps the division below from dividing by zero.
    if (row_height < 1)
        return all_rows;
    const GfPixels room = gf_in_preview(instance) ? instance.view->printable_height : instance.view->view_height;
    // A view of 400 with rows of 50 and two rows across gives 400 / 50 * 2 + 1 = 17.
    return static_cast<int32_t>(std::min<GfPixels>(room / row_height * instance.rows_across + 1, all_rows));
}

void set_rows_pending(GfInstance& instance, bool pending)
{
    for (const GfHandle& window : gf_sharing_windows(instance))
        window->data->more_rows_pending = pending;
}

// Holds the retrieval while it runs, and on any way out ends it unless rows were left for later.
class Run {
public:
    // The retrieval is put where gf_cancel_retrieve and GFDBCANCEL look for it, since both can be
    // called from messages or notifications while it runs.
    Run(GfInstance& instance, std::shared_ptr<GfRetrieval> retrieval)
        : instance_(instance)
        , retrieval_(std::move(retrieval))
    {
        instance.data->retrieval = retrieval_;
        retrieval_->running = true;
    }

    // Also runs when an exception leaves the scope. The retrieval is no longer current if it was
    // cancelled or replaced meanwhile, and then the pending flags and the pointer are not its own
    // to change.
    ~Run()
    {
        retrieval_->running = false;
        const bool is_current = instance_.data->retrieval == retrieval_;
        if (is_current)
            set_rows_pending(instance_, outcome_ == Outcome::RowsLeft);
        // The retrieval stays in the data with its connection open, for gf_fetch_more_rows to
        // continue.
        if (outcome_ == Outcome::RowsLeft)
            return;
        // A fetch that ended has released already; this serves a failed open or an exception.
        retrieval_->connection().release();
        if (is_current)
            instance_.data->retrieval = nullptr;
    }

    bool open(const GfRetrievalArguments& arguments) const { return retrieval_->open(arguments); }
    // If the fetch throws, the outcome stays Failed and the destructor ends the retrieval.
    Outcome fetch(int32_t limit) { return outcome_ = retrieval_->fetch(limit); }

private:
    GfInstance& instance_;
    std::shared_ptr<GfRetrieval> retrieval_;
    Outcome outcome_ = Outcome::Failed;
};

Outcome read_rows(GfInstance& instance, bool asynchronous, const GfRetrievalArguments& arguments)
{
    // Comes first, so that an earlier retrieval has given up its connection before a new one is
    // sought.
    gf_cancel_retrieve(instance);
    if (instance.table.source_kind == GfSourceKind::None)
        return Outcome::Failed;
    std::shared_ptr<GfDbConn> connection = gf_db_connect(instance);
    if (!connection)
        return Outcome::Failed;
    Run run(instance, std::make_shared<GfRetrieval>(instance, std::move(connection), asynchronous));
    // The number of rows is worked out after opening, which can notify the parent and so change
    // what is needed.
    return run.open(arguments) ? run.fetch(gf_rows_needed(instance)) : Outcome::Failed;
}

// Computed columns come first, since keys and filters may read them; those that depend on order are done again.
void arrange_rows(GfInstance& instance)
{
    gf_update_total_aggregates(instance);
    gf_compute_rows_from(instance, 0);
    gf_sort_primary_buffer(instance);
    // Filtering takes rows out of the primary buffer, so the totals computed before it are stale
    // and are computed again.
    gf_filter_primary_buffer(instance, 0);
    gf_update_total_aggregates(instance);
    gf_recalc_groups(instance);
    gf_recalc_computes_from_row(instance, 0);
    gf_escape_if_destroyed(instance);
}

// Rows before `first` were arranged with earlier batches. Nothing is sorted here, because
// gf_rows_needed asks for every row when there are sort keys.
void arrange_batch(GfInstance& instance, int32_t first)
{
    // Both counts are compared after the filter has run. If the filter buffer grows from 3 rows to
    // 5, two of the new rows were hidden.
    const uint32_t change_count = instance.data->change_count;
    const size_t filtered_count = instance.data->rows->filtered.size();
    gf_compute_rows_from(instance, first);
    gf_filter_primary_buffer(instance, first);
    const bool rows_moved = instance.data->change_count != change_count;
    const bool rows_hidden = instance.data->rows->filtered.size() != filtered_count;
    gf_for_each_sharing(instance, [&](GfInstance& window) {
        // An asynchronous batch has shown rows that the filter has since taken.
        if (rows_moved || (rows_hidden && gf_groups_reach(window, first))) {
            gf_recalc_groups(window);
            gf_window_services().relayout(window, {});
            gf_window_services().invalidate_rect(window, nullptr);
        }
        gf_extend_groups(window);
        gf_show_appended_rows(window, first);
    });
}

// Runs on the owner of the rows, with the data rows in place. Once the start is accepted, every
// outcome but RowsLeft passes through the end notification below, including a dismissed argument
// dialog.
int32_t retrieve(GfInstance& instance, bool asynchronous, const GfRetrievalArguments* given, bool in_query_mode)
{
    gf_note_rows_moved(instance);
    const int32_t answer = gf_window_services().notify_parent(instance, GFN_RETRIEVESTART);
    if (answer == skip_retrieve)
        return -1;
    // Any other answer appends: 10 rows kept and 5 fetched give 15, if the filter takes none.
    if (answer == replace_rows)
        gf_free_all_rows(instance, asynchronous);

    std::optional<GfRetrievalArguments> arguments = given ? *given : GfRetrievalArguments();
    if (!given && !instance.table.arg_refs.empty())
        arguments = gf_dialog_services().retrieval_arguments(instance);
    const ShownWaitCursor wait;
    const Outcome outcome = arguments ? read_rows(instance, asynchronous, *arguments) : Outcome::Failed;

    // Done after a failure too, since the old rows may be gone or some new ones already in.
    arrange_rows(instance);
    if (in_query_mode) {
        gf_drop_row_summaries(instance);
    } else if (instance.window) {
        gf_show_rows_from_top(instance);
        UpdateWindow(instance.window);
    }
    gf_share_refresh_views(instance);
    // With rows left, the end is announced later by gf_fetch_more_rows or gf_cancel_retrieve.
    if (outcome != Outcome::RowsLeft)
        gf_window_services().notify_parent(instance, GFN_RETRIEVEEND);
    return outcome == Outcome::Failed ? -1 : instance.data->primary_count();
}

} // namespace

int32_t gf_retrieve(GfInstance& window, bool asynchronous, const GfRetrievalArguments* arguments)
{
    const GfHandle owner = gf_share_owner(window);
    // An empty list counts as none given, so the user is asked if the statement needs arguments.
    if (arguments && arguments->empty())
        arguments = nullptr;
    // Checked before the parent is notified, so a mismatch causes neither a start nor an end.
    if (const GfText mismatch = arguments ? gf_check_retrieval_arguments(owner->table, *arguments) : std::nullopt) {
        gf_message_box(*owner, *mismatch, MB_ICONEXCLAMATION);
        return -1;
    }
    const GfOutsideQueryMode data_rows(*owner);
    const bool in_query_mode = data_rows.was_in_query_mode();
    // An asynchronous retrieve shows rows as they arrive, which query mode rules out.
    return retrieve(*owner, asynchronous && !in_query_mode, arguments, in_query_mode);
}

bool gf_fetch_more_rows(GfInstance& window, bool all)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    // A call made while a batch is running is turned away, so fetches do not nest.
    if (!instance.data->retrieval || instance.data->retrieval->running || instance.data->query_mode)
        return false;
    const ShownWaitCursor wait;
    const int32_t first = instance.data->primary_count();
    // The temporary Run is destroyed at the end of this statement, so the pending flags are
    // settled before the rows are arranged and the parent hears of the end.
    const Outcome outcome = Run(instance, instance.data->retrieval).fetch(all ? all_rows : gf_rows_needed(instance));
    // Scripts may remove rows during the fetch. With 40 before and 30 now, arranging starts at 30,
    // not past the end.
    arrange_batch(instance, std::min(first, instance.data->primary_count()));
    if (outcome != Outcome::RowsLeft)
        gf_window_services().notify_parent(instance, GFN_RETRIEVEEND);
    return outcome != Outcome::Failed;
}

void gf_cancel_retrieve(GfInstance& instance)
{
    // Emptied first, so that a nested call finds nothing and cannot announce the end twice.
    std::shared_ptr<GfRetrieval> retrieval = std::exchange(instance.data->retrieval, nullptr);
    if (!retrieval)
        return;
    set_rows_pending(instance, false);
    retrieval->connection().release();
    // Releasing the connection makes the running fetch stop; whoever runs it then announces the
    // end.
    if (retrieval->running)
        return;
    retrieval = nullptr; // the parent finds the cursor closed
    gf_window_services().notify_parent(instance, GFN_RETRIEVEEND);
}

int32_t GFRETRIEVE(HWND window, const GfRetrievalArguments* arguments, bool asynchronous)
{
    // SendMessage returns only after the message is handled, so the caller's arguments outlive
    // their use. A posted message would not ensure that.
    return static_cast<int32_t>(SendMessage(window, GFM_RETRIEVE, asynchronous, to_lparam(arguments)));
}

int GFDBCANCEL(HWND window)
{
    return gf_guarded(window, [](GfInstance& instance) {
        const GfHandle owner = gf_share_owner(instance);
        const std::shared_ptr<GfDbConn> update = owner->data->update.lock();
        // An update in progress takes precedence, and the retrieval is then left alone.
        GfRetrieval* retrieval = update ? nullptr : owner->data->retrieval.get();
        // Between batches no request is under way to interrupt, so the retrieval is simply
        // dropped.
        if (retrieval && !retrieval->running) {
            gf_cancel_retrieve(*owner);
            return 1;
        }
        GfDbConn* connection = retrieval ? &retrieval->connection() : update.get();
        if (!connection || !connection->usable())
            return gf_no_rows;
        // Set before the driver is asked, so that a retrieval stops at its next check whatever the
        // driver answers.
        connection->cancel_requested = true;
        DBI_CANCEL(connection->session());
        return connection->session().result == DBI_RESULT_OK ? 1 : gf_bad_expression;
    });
}

} // namespace kv
