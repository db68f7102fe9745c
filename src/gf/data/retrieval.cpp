// Preparing, binding and fetching. Every notification and every pumped message can cancel the retrieval, start
// another or take the session away, so stopped() is asked after each.
#include "gf/data/retrieval.h"

#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "gf/data/blob_sql.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/definition/procedure.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "platform/user/message_queue.h"

#include <utility>

namespace kv {

namespace {

constexpr std::string_view bad_arguments_text = "Arguments for select are invalid or incomplete.";

// True when the application is to quit. That message is left for the loop that will act on it.
bool gf_pump_messages(GfInstance& instance)
{
    MSG message;
    while (PeekMessage(message, {}, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        TranslateMessage(message);
        DispatchMessage(message);
        gf_escape_if_destroyed(instance);
    }
    return false;
}

// Takes fetched rows straight into the primary buffer, each value from the driver's buffer into its item, the row
// made in its place at the end of the buffer. What each column becomes is settled before the first row.
class RowTaker final : public DbiRowReceiver {
public:
    RowTaker(GfInstance& target, const std::vector<GfBinding>& bindings, const DbiColumnList& results)
        : rows_(*target.data->rows)
        , column_count_(target.table.last_column())
    {
        for (size_t index = 0; index < bindings.size() && index < results.size(); ++index) {
            const GfBinding& binding = bindings[index];
            const bool is_time = results[index].type == DBI_TYPETIME;
            const Moment moment = is_time      ? Moment::time_part
                : binding.type == GfType::Date ? Moment::date
                                               : Moment::as_normalized;
            targets_.push_back({binding.column, binding.type, moment, results[index].scale});
        }
    }
    RowTaker(const RowTaker&) = delete;
    RowTaker& operator=(const RowTaker&) = delete;

    bool take_row(std::span<const DbiFetchedValue> values) override
    {
        using Kind = DbiFetchedValue::Kind;
        GfRow& row = rows_.append_row(column_count_);
        const size_t count = std::min(values.size(), targets_.size());
        for (size_t index = 0; index < count; ++index) {
            const DbiFetchedValue& value = values[index];
            const Target& target = targets_[index];
            switch (value.kind) {
            case Kind::Null:
                break;
            case Kind::Number:
                row.emplace(target.column, value.number);
                break;
            case Kind::Integer: // no column of a Gridform is bound as an integer; one would hold its number
                row.emplace(target.column, static_cast<double>(value.integer));
                break;
            case Kind::Decimal:
                row.emplace(target.column, gf_fetched_decimal(*value.decimal, target.places));
                break;
            case Kind::When:
                row.put(target.column, moment_item(value.when, target));
                break;
            case Kind::Text:
                rows_.put_text(row, target.column, value.text);
                break;
            }
        }
        return true;
    }
    // A taker serves only a retrieve with nothing between its rows (take_rows): no script sees or stops it part-way,
    // no blob is read, and the session serves no other request until the rows are in, so the driver may fetch ahead.
    bool takes_every_row() const override { return true; }

private:
    // How a fetched date, time or both becomes an item of its column.
    enum class Moment : uint8_t {
        date,          // a date column, which keeps the date alone
        time_part,     // the result is a time of day, whose date is missing
        as_normalized, // whatever the column's type makes of it
    };
    struct Target {
        int column;
        GfType type;
        Moment moment;
        int places; // of a decimal column
    };

    static GfItem moment_item(const ShrDateTime& when, const Target& target)
    {
        if (target.moment == Moment::date)
            return when.has_date() ? GfItem(gf_date_part(when)) : GfItem();
        return gf_normalize_item(GfItem(target.moment == Moment::time_part ? gf_time_part(when) : when), target.type);
    }

    GfRowStore& rows_;
    int column_count_;
    std::vector<Target> targets_;
};

class FetchingScope {
public:
    explicit FetchingScope(GfData& data)
        : data_(data)
        , was_fetching_(std::exchange(data.fetching, true))
    {
    }
    ~FetchingScope() { data_.fetching = was_fetching_; }

private:
    GfData& data_;
    bool was_fetching_;
};

} // namespace

GfRetrieval::GfRetrieval(GfInstance& instance, std::shared_ptr<GfDbConn> connection, bool asynchronous)
    : instance_(instance)
    , connection_(std::move(connection))
    , asynchronous_(asynchronous)
{
}

bool GfRetrieval::open(const GfRetrievalArguments& arguments)
{
    if (asynchronous_ && gf_pump_messages(instance_))
        return false;
    if (stopped() || !settle_statement(arguments) || !prepare() || !bind())
        return false;
    if (connection_->statement.empty())
        DBI_DYNAMICBIND(connection_->session());
    else
        DBI_EXECUTE(connection_->session(), true);
    if (!succeeded())
        return false;
    if (asynchronous_ && gf_pump_messages(instance_))
        connection_->cancel_requested = true;
    return true;
}

// Whether the last request went well; reports it otherwise. An asynchronous request dispatches messages.
bool GfRetrieval::succeeded()
{
    gf_escape_if_destroyed(instance_);
    if (stopped())
        return false;
    if (connection_->session().result == DBI_RESULT_OK)
        return true;
    connection_->report_select_error();
    return false;
}

// Builds the statement, and lets the user and then the parent change it.
bool GfRetrieval::settle_statement(const GfRetrievalArguments& arguments)
{
    std::optional<GfSelectStatement> statement = gf_build_select(instance_, connection_->session(), arguments);
    if (!statement) {
        connection_->report(bad_arguments_text);
        return false;
    }
    parameters_ = std::move(statement->parameters);
    GfText sql = std::move(statement->sql);
    if (instance_.table.source_kind == GfSourceKind::Select && instance_.table.criteria_dialog())
        sql = gf_window_services().criteria_dialog(instance_, *sql);
    if (!sql)
        return false;
    gf_preview_sql(instance_, *sql);
    connection_->statement = std::move(*sql);
    if (instance_.window)
        gf_window_services().retrieve_ddgf_children(instance_, nullptr);
    return !stopped();
}

// An empty statement stands for the result that the application has left open on the session.
bool GfRetrieval::prepare()
{
    const std::string& sql = connection_->statement;
    if (sql.empty())
        return true;
    if (instance_.table.retrieve_as_needed && !connection_->is_own())
        connection_->open_cursor();

    DbiSession& session = connection_->session();
    session.async = asynchronous_;
    if (instance_.table.source_kind == GfSourceKind::Procedure)
        gf_prepare_procedure(session, sql);
    else if (!parameters_.empty())
        DBI_PREPAREWITHPARMS(session, sql, std::move(parameters_));
    else
        DBI_PREPARE(session, sql, DbiPrepareMode::Open);
    if (!succeeded())
        return false;
    session.async = false;
    DBI_DESCRIBE(session, DbiPrepareMode::Open);
    return succeeded();
}

bool GfRetrieval::bind()
{
    DbiSession& session = connection_->session();
    if (instance_.style == GfStyle::Crosstab && gf_style_crosstab(instance_)) {
        const auto table_count = static_cast<int>(DBI_PARSEFROM(session, connection_->statement).size());
        crosstab_source_ = std::make_shared<GfInstance>();
        crosstab_source_->owner_context = instance_.owner_context;
        crosstab_source_->table = gf_table_of_results(session.describe_list, table_count);
    }
    GfTable& table = crosstab_source_ ? crosstab_source_->table : instance_.table;
    auto bindings = gf_bind_columns(session.describe_list, table, gf_fetched_columns(table));
    if (!bindings) {
        connection_->report(gf_columns_mismatch_text);
        return false;
    }
    bindings_ = std::move(*bindings);
    has_blobs_ = table.blob_count() > 0;
    return true;
}

GfRetrieval::Outcome GfRetrieval::fetch(int32_t limit)
{
    const Outcome outcome = fetch_rows(limit);
    if (outcome == Outcome::RowsLeft)
        return outcome;
    if (outcome == Outcome::Failed)
        connection_->report_select_error();
    const bool was_abandoned = !connection_->usable();
    connection_->release();
    if (outcome == Outcome::Ended && crosstab_source_ && !was_abandoned)
        gf_window_services().build_crosstab_data(instance_, *crosstab_source_);
    return outcome;
}

// While rows are pending the session serves nothing else, which keeps a script's SQL from closing the result.
GfRetrieval::Outcome GfRetrieval::fetch_rows(int32_t limit)
{
    const FetchingScope fetching(*instance_.data);
    if (!asynchronous_ && !crosstab_source_ && !has_blobs_)
        return take_rows(limit);
    for (int32_t count = 0; count < limit; ++count) {
        if (stopped())
            return Outcome::Ended;
        DbiSession& session = connection_->session();
        session.pending = DbiPending::Rows;
        DBI_FETCHNEXT(session);
        if (session.result != DBI_RESULT_OK)
            return session.result == DBI_RESULT_NO_ROW ? Outcome::Ended : Outcome::Failed;
        if (!store_row())
            return connection_->usable() ? Outcome::Failed : Outcome::Ended;
        if ((asynchronous_ || crosstab_source_) && !announce_row())
            return Outcome::Ended;
    }
    return stopped() ? Outcome::Ended : Outcome::RowsLeft;
}

// With no row to announce and no blob to read between rows, the driver hands over all that are wanted in one request.
// A RetrieveRow script, a crosstab or a blob makes the retrieve asynchronous or row by row, and never comes here.
GfRetrieval::Outcome GfRetrieval::take_rows(int32_t limit)
{
    if (limit > 0 && !stopped()) {
        DbiSession& session = connection_->session();
        session.pending = DbiPending::Rows;
        RowTaker taker(instance_, bindings_, session.describe_list);
        DBI_FETCHINTO(session, taker, limit);
        if (session.result != DBI_RESULT_OK)
            return session.result == DBI_RESULT_NO_ROW ? Outcome::Ended : Outcome::Failed;
    }
    return stopped() ? Outcome::Ended : Outcome::RowsLeft;
}

bool GfRetrieval::store_row()
{
    GfInstance& target = crosstab_source_ ? *crosstab_source_ : instance_;
    DbiSession& session = connection_->session();
    GfRow row = target.data->rows->make_row(target.table.last_column());
    for (size_t index = 0; index < bindings_.size() && index < session.describe_list.size(); ++index)
        row.put(bindings_[index].column, gf_fetched_item(session.describe_list[index], bindings_[index].type));
    if (has_blobs_) {
        session.pending = DbiPending::None;
        if (!gf_read_blob(target, session, row))
            return false;
    }
    target.data->rows->primary.push_back(std::move(row));
    return true;
}

// False when the retrieve is to stop.
bool GfRetrieval::announce_row()
{
    if (asynchronous_ && !crosstab_source_) {
        gf_for_each_sharing(instance_, [](GfInstance& window) {
            gf_extend_groups(window);
            gf_show_appended_rows(window, window.data->primary_count() - 1);
        });
    }
    // A batch is fetched in the middle of a scroll, which further input must not enter.
    if (!instance_.data->more_rows_pending && gf_pump_messages(instance_))
        return false;
    return !stopped() && gf_window_services().notify_parent(instance_, GFN_RETRIEVEROW) == 0;
}

} // namespace kv
