// Writing the changed rows back: deletions first, then the old halves of key changes, then insertions and updates.
//
// The first failure ends the update and leaves every flag and original value as it was, so that it can be repeated.
// The parent sees each statement and may do anything meanwhile, so rows are listed by id and looked up when needed.
#include "dbi/statements.h"
#include "gf/data/blob_sql.h"
#include "gf/data/column_binding.h"
#include "gf/data/connection.h"
#include "gf/data/interface.h"
#include "gf/data/update_sql.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/definition/services.h"
#include "gf/expr/item_text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kv {

namespace {

constexpr std::string_view not_updatable_text = "Gridform does not have UPDATE capability.";
constexpr std::string_view row_changed_text = "Row changed between retrieve and update.";
constexpr std::string_view key_not_unique_text = "Key is not unique.";
constexpr std::string_view no_changes_text = "\r\n\r\nNo changes made to database.\r\n\r\n";
constexpr std::string_view transaction_error_text = "Transaction error: ";

// Answers to GFN_SQL. Any other skips the statement.
constexpr int32_t send_statement = 0;
// Treated by Update::send like a failure, so the update ends and an own transaction is rolled
// back.
constexpr int32_t stop_update = 1;

// One statement to be made for one row. The id decides which row is meant; buffer and index say
// where it was last seen and are corrected by Update::find.
struct RowStep {
    enum class Action { Delete, Write };

    Action action;
    GfBuffer buffer;
    int32_t index;
    uint32_t id;
};

// Lists steps without touching a row. When keys are not changed in place, a primary row whose key
// went from 5 to 7 gets a Delete step for 5 and later a Write step that inserts 7. With all
// deletions first, two rows can exchange their keys without colliding.
std::vector<RowStep> plan_update(GfRowStore& store, bool key_in_place)
{
    std::vector<RowStep> steps;
    const auto add = [&](RowStep::Action action, GfBuffer buffer, auto wanted) {
        // The index also counts rows that are not wanted, as it is the position in the buffer.
        for (int32_t index = 0; const GfRow& row : store.buffer(buffer)) {
            if (wanted(row))
                steps.push_back({action, buffer, index, row.id()});
            ++index;
        }
    };
    add(RowStep::Action::Delete, GfBuffer::Delete, [](const GfRow&) { return true; });
    for (GfBuffer buffer : {GfBuffer::Primary, GfBuffer::Filter})
        add(RowStep::Action::Delete, buffer, [&](const GfRow& row) { return row.key_changed && !key_in_place; });
    // Hidden rows are written as well, so filtering does not hold back changes.
    for (GfBuffer buffer : {GfBuffer::Primary, GfBuffer::Filter})
        add(RowStep::Action::Write, buffer, [](const GfRow& row) { return row.modified; });
    return steps;
}

// A row as its statement wrote it. Whatever a script changes in it afterwards is still to be written.
struct WrittenRow {
    uint32_t id;
    std::vector<GfItem> items; // from column 1
};

// Items of different kinds are never the same, so a null differs from an empty text. Texts and
// blobs are compared by their exact content and not through gf_compare_items.
bool is_same_item(const GfItem& a, const GfItem& b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.kind() == GfItem::Kind::Text)
        return a.text() == b.text();
    return a.kind() == GfItem::Kind::Blob ? a.blob() == b.blob() : gf_compare_items(a, b) == 0;
}

// Carries out one update: run is called once, then either settle_written_rows after success or
// report_failure after failure. Row flags are not touched before settling, which is what allows a
// failed update to be repeated.
class Update {
public:
    // The session must be declared, and so initialised, before the statement builder that is
    // constructed from it.
    Update(GfInstance& instance, GfDbConn& connection)
        : instance_(instance)
        , connection_(connection)
        , session_(connection.session())
        , sql_(instance.table, session_)
        , key_in_place_(instance.table.update_key_in_place)
    {
    }

    // Also runs when an exception leaves the update, so the window does not go on naming a row as
    // the one being written.
    ~Update()
    {
        instance_.data->update_row = 0;
        instance_.data->update_buffer = GfBuffer::Primary;
    }

    bool run()
    {
        // Otherwise report_failure could show a text left over from earlier work on the same
        // session.
        session_.errtext.clear();
        for (RowStep& step : plan_update(*instance_.data->rows, key_in_place_)) {
            if (!perform(step))
                return false;
        }
        if (connection_.is_own())
            DBI_COMMIT(session_);
        // For a lent connection nothing is committed and the performed steps alone decide. For an
        // own one a failed commit turns the whole update into a failure.
        return !connection_.is_own() || session_.result == DBI_RESULT_OK;
    }

    // Marks what was written as written. Rows that scripts added, deleted or changed meanwhile keep their flags; one
    // that was written and then deleted is found by what it now holds in the database.
    void settle_written_rows() const
    {
        GfRowStore& store = *instance_.data->rows;
        const std::unordered_set<uint32_t> deleted(deleted_.begin(), deleted_.end());
        // Only rows whose deletion was carried out or skipped by the parent go. A row that a
        // script deleted during the update stays for the next one.
        erase_if(store.deleted, [&](const GfRow& row) { return deleted.contains(row.id()); });
        std::unordered_map<uint32_t, const WrittenRow*> written;
        // The pointers stay valid because no row is added to the written ones any more.
        for (const WrittenRow& row : written_)
            written.emplace(row.id, &row);
        // The delete buffer is included for rows that were written and then deleted: the later
        // DELETE must compare with the values just written, not with those first retrieved.
        for (GfRows* rows : {&store.primary, &store.filtered, &store.deleted}) {
            for (GfRow& row : *rows) {
                const auto found = written.find(row.id());
                if (found != written.end())
                    settle(row, *found->second);
                else if (!row.modified && rows != &store.deleted)
                    row.forget_originals();
            }
        }
    }

    void report_failure()
    {
        // An unusable connection has no session to read, so a general error code and an empty
        // message take its place.
        const bool usable = connection_.usable();
        const int32_t code = usable ? session_.result : DBI_SQLCODE_ERROR;
        const std::string text =
            (usable ? session_.errtext : "") + std::string(no_changes_text) + connection_.statement;
        connection_.close_statement();
        // A lent connection keeps what was done so far, and the application decides about it.
        if (connection_.is_own())
            DBI_ROLLBACK(session_);
        // The parent is told first, and the dialog appears only if its answer asks for it.
        if (gf_notify_db_error(instance_, code, text, connection_.statement))
            gf_show_error_dialog(instance_, text);
    }

private:
    // Skipped means that nothing was sent, either for want of anything to write or because the
    // parent said so. The update then goes on as if the statement had succeeded.
    enum class Sent { Executed, Skipped, Failed };

    // Null when a script has dropped the row, or deleted one that was to be written.
    GfRow* find(RowStep& step) const
    {
        // A script may filter during the update, so a row listed in the primary buffer is also
        // looked for in the filter buffer and the other way round. The delete buffer is searched
        // only for rows listed there.
        const GfBuffer other = step.buffer == GfBuffer::Primary ? GfBuffer::Filter : GfBuffer::Primary;
        for (GfBuffer buffer : {step.buffer, other}) {
            GfRows& rows = instance_.data->rows->buffer(buffer);
            if (const int32_t index = gf_find_row(rows, step.id, step.index); index >= 0) {
                // Records where the row is now, so that the reported row number and later lookups
                // start from the right place.
                step = {step.action, buffer, index, step.id};
                return &rows[static_cast<size_t>(index)];
            }
        }
        return nullptr;
    }

    bool perform(RowStep& step)
    {
        // A row that is gone is no failure; the update goes on with the next step.
        const GfRow* row = find(step);
        if (!row)
            return true;
        // Counted from 1, since 0 stands for no row being written.
        instance_.data->update_row = step.index + 1;
        instance_.data->update_buffer = step.buffer;
        if (step.action == RowStep::Action::Write)
            return write(step, *row);
        const Sent sent = send(sql_.delete_statement(*row));
        // An executed DELETE must have met its row. One that matches nothing ends the update,
        // while a skipped one counts as done.
        const bool deleted = sent == Sent::Executed ? found_its_row() : sent == Sent::Skipped;
        // The old half of a key change comes from the primary or filter buffer and is not
        // recorded, because that row stays and is still to be inserted.
        if (deleted && step.buffer == GfBuffer::Delete)
            deleted_.push_back(step.id);
        return deleted;
    }

    // The row now stands in the database as written: what differs from that is a change of its own.
    void settle(GfRow& row, const WrittenRow& written) const
    {
        // If column 2 was sent as 10 and a script then set it to 12, 10 becomes the original and
        // the row stays modified, so the next update writes only that column.
        bool differs = false;
        bool key_differs = false;
        row.forget_originals();
        for (int column = 1; column <= std::ssize(written.items); ++column) {
            const GfItem& as_written = written.items[static_cast<size_t>(column - 1)];
            // The timestamp was replaced after the row was copied for sending, so it would differ
            // without being a change.
            if (column == sql_.timestamp_column() || is_same_item(row.item(column), as_written))
                continue;
            row.keep_original(column, as_written);
            differs = true;
            key_differs = key_differs || instance_.table.column(column).key;
        }
        // Reads the old modified flag and must precede the next line, which overwrites it. The key
        // flag in turn needs the new is_new.
        row.is_new = row.is_new && !row.modified;
        row.modified = differs;
        row.key_changed = key_differs && !row.is_new;
    }

    bool write(RowStep& step, const GfRow& row)
    {
        // A changed key that is not updated in place is written as a new row, as its old one was
        // removed by an earlier Delete step.
        const bool inserts = row.is_new || (row.key_changed && !key_in_place_);
        // The copy is taken before sending, because the parent is notified there and a script may
        // change the row. Later settling compares against exactly these values.
        WrittenRow& as_sent = written_.emplace_back(step.id);
        for (int column = 1; column <= row.column_count(); ++column)
            as_sent.items.push_back(row.item(column));
        const Sent sent = send(inserts ? sql_.insert_statement(row) : sql_.update_statement(row));
        if (sent == Sent::Failed)
            return false;
        // An INSERT is not asked for its row count; an UPDATE must have met its row. From here on
        // the row is looked up again through the step, since the reference may no longer be valid
        // after scripts ran.
        if (sent == Sent::Executed && !((inserts || found_its_row()) && refresh_timestamp(step, inserts)))
            return false;
        // Blobs follow their row, so that an inserted row exists before its blobs are written.
        const GfRow* written = instance_.table.blob_count() > 0 ? find(step) : nullptr;
        return !written || gf_write_blob(instance_, session_, *written, connection_.statement);
    }

    Sent send(std::string statement)
    {
        // Happens when no writable column has a value to insert or a change to set. The parent is
        // not asked about it.
        if (statement.empty())
            return Sent::Skipped;
        const int32_t answer = gf_preview_sql(instance_, statement);
        // Kept on the connection so that report_failure can show the statement that failed,
        // including one the parent stopped.
        connection_.statement = std::move(statement);
        // Tested after the preview, in which a script may have cancelled the update or closed the
        // connection.
        if (answer == stop_update || connection_.cancel_requested || !connection_.usable())
            return Sent::Failed;
        if (answer != send_statement)
            return Sent::Skipped;
        DBI_PREPARE(session_, connection_.statement, DbiPrepareMode::Open);
        if (session_.result == DBI_RESULT_OK)
            DBI_EXECUTE(session_, false);
        return session_.result == DBI_RESULT_OK ? Sent::Executed : Sent::Failed;
    }

    // An UPDATE or DELETE can succeed in the database and still touch nothing. A count of 0 is
    // therefore turned into an error that says the row changed, and a negative count into one
    // about the key.
    bool found_its_row()
    {
        const int32_t count = DBI_ROWS(session_);
        if (session_.result == DBI_RESULT_OK && count < 1)
            dbi_fail(session_, count == 0 ? row_changed_text : key_not_unique_text, gf_row_changed_code);
        return session_.result == DBI_RESULT_OK;
    }

    // Fetches the stamp the database gave the written row. With the old one the next UPDATE of
    // this row would compare an outdated value and find no row.
    bool refresh_timestamp(RowStep& step, bool inserted)
    {
        GfRow* row = sql_.timestamp_column() != 0 ? find(step) : nullptr;
        if (!row)
            return true;
        std::string stamp = inserted ? "" : DBI_GETTIMESTAMP(session_);
        // After an INSERT, or when the session has no stamp to give, it is selected again by the
        // key.
        if (session_.result == DBI_RESULT_OK && stamp.empty())
            stamp = reselect_timestamp(*row);
        if (session_.result != DBI_RESULT_OK)
            return false;
        row->put(sql_.timestamp_column(), GfItem(std::string_view(stamp)));
        connection_.close_statement();
        // Only primary rows are on display; a hidden row just keeps the new value.
        if (step.buffer == GfBuffer::Primary)
            gf_show_changed_item(instance_, step.index, sql_.timestamp_column());
        return connection_.usable();
    }

    // Each call runs only if the one before succeeded. An error stays in the session, where
    // refresh_timestamp tests it after the return.
    std::string reselect_timestamp(const GfRow& row)
    {
        DBI_PREPARE(session_, sql_.timestamp_statement(row), DbiPrepareMode::Open);
        if (session_.result == DBI_RESULT_OK)
            DBI_DESCRIBE(session_, DbiPrepareMode::Open);
        if (session_.result == DBI_RESULT_OK)
            DBI_EXECUTE(session_, true);
        if (session_.result == DBI_RESULT_OK)
            DBI_FETCHNEXT(session_);
        return session_.describe_list.empty() ? "" : session_.describe_list.front().value.text;
    }

    GfInstance& instance_;
    GfDbConn& connection_;
    DbiSession& session_; // only while the connection is usable
    GfUpdateSql sql_;
    bool key_in_place_;
    std::vector<WrittenRow> written_;
    std::vector<uint32_t> deleted_; // from the delete buffer
};

// Makes the present values count as those in the database, so a following update has nothing to
// write. Pending deletions are forgotten too.
void clear_original_values(GfRowStore& store)
{
    store.deleted = GfRows();
    for (GfRows* rows : {&store.primary, &store.filtered}) {
        for (GfRow& row : *rows) {
            row.forget_originals();
            // A new row that was filled in becomes an ordinary one, while a new row without
            // changes stays new.
            row.is_new = row.is_new && !row.modified;
            row.modified = false;
            row.key_changed = false;
        }
    }
}

// An own connection gets a transaction of its own. A lent one is the application's to commit or roll back.
bool write_changes(GfInstance& instance, const std::shared_ptr<GfDbConn>& connection, bool keep_flags)
{
    DbiSession& session = connection->session();
    if (connection->is_own()) {
        DBI_STARTTRAN(session);
        // Without a transaction there is nothing to roll back, so this is reported here and not
        // through Update.
        if (session.result != DBI_RESULT_OK) {
            const std::string text = std::string(transaction_error_text) + session.errtext;
            if (gf_notify_db_error(instance, session.result, text, {}))
                gf_show_error_dialog(instance, text);
            return false;
        }
    }
    // Only a weak reference: it blocks a nested update while the connection is held and ends by
    // itself afterwards.
    instance.data->update = connection;
    Update update(instance, *connection);
    if (update.run()) {
        // When the flags are kept, the rows still count as changed, and a second update would
        // write them again.
        if (!keep_flags)
            update.settle_written_rows();
        return true;
    }
    update.report_failure();
    return false;
}

// Each sharing window can have unfinished text for the same rows, so all are asked. The first
// refusal stops the update.
bool accept_all_texts(GfInstance& owner)
{
    const auto accepts = [](const GfHandle& window) { return gf_accept_pending_text(*window); };
    return std::ranges::all_of(gf_sharing_windows(owner), accepts);
}

} // namespace

// Always works with the owner's rows and table definition, whichever sharing window asked. Gives 0
// on success and -1 for anything refused or failed.
int gf_update_database(GfInstance& window, bool keep_flags, bool skip_accept)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    if (!instance.table.update_table) {
        gf_show_error_dialog(instance, not_updatable_text);
        return -1;
    }
    // One that a script starts from within another would write the same rows twice.
    if (!instance.data->update.expired() || (!skip_accept && !accept_all_texts(instance)))
        return -1;
    // Paints what the accepted texts changed before the window is busy with the database.
    UpdateWindow(instance.window);
    if (gf_window_services().notify_parent(instance, GFN_UPDATESTART) != 0)
        return -1;

    const ShownWaitCursor wait;
    const GfOutsideQueryMode data_rows(instance);
    std::shared_ptr<GfDbConn> connection = gf_db_connect(instance);
    if (!connection)
        return -1;
    const bool written = write_changes(instance, connection, keep_flags);
    // Let go before the notification, so that this call no longer blocks an update which a script
    // starts in answer to it.
    connection = nullptr;
    gf_window_services().notify_parent(instance, GFN_UPDATEEND);
    return written ? 0 : -1;
}

int GFCLEARORIGINALVALUES(HWND window)
{
    return gf_guarded(window, [](GfInstance& instance) {
        const GfOutsideQueryMode data_rows(instance);
        // Sharing windows hold the same store, so this takes effect for all of them at once.
        clear_original_values(*instance.data->rows);
        return gf_ok;
    });
}

} // namespace kv
