// The op-codes of embedded SQL, and the statements that keep nothing open.
//
// The script goes on after every one of them, whatever the database said, unless a runtime error has
// ended the run.
#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "interp/cursors.h"
#include "interp/handlers.h"
#include "interp/sql_rows.h"
#include "interp/sql_text.h"
#include "objmgr/objects.h"
#include "platform/kernel/text.h"
#include "typedefs/system_types.h"

namespace kv {
namespace {

using Staging = sys::DynamicStagingArea;

// A statement whose text was written in the script, with its operands evaluated.
struct StaticStatement {
    // A reference, so a statement must not outlive the binding that RTDB_TRANSACTION_RESOLVE found
    // for it.
    RtTransBinding& binding;
    std::string text;
    // Placeholders are positions in `text` and pair with `values` by order, so code that replaces
    // the text of a statement with values must find the placeholders again, as
    // rtdb_execute_immediate does.
    std::vector<DbiTextSpan> placeholders;
    std::vector<OtValue> values;

    DbiSession& session() const { return *binding.session; }
    std::string substituted() const { return rtdb_substitute_host_vars(session(), text, placeholders, values); }
    // The same for a statement that runs next on `target`, which binds the blobs.
    std::string bound(DbiSession& target) const
    {
        // The blobs are collected apart from the text and replace the target's whole list, so none
        // stay from an earlier statement. The text is still built for the transaction's own
        // session, even when another one runs it.
        std::vector<std::string> binary;
        std::string sql = rtdb_substitute_host_vars(session(), text, placeholders, values, &binary);
        target.binary_parameters = std::move(binary);
        return sql;
    }
};

// Empty when an operand cannot be evaluated or the transaction has no binding; callers then return
// without sending anything. A positioned statement passes in its cursor's transaction, and the one
// in the record is then not evaluated.
std::optional<StaticStatement> evaluate_statement(
    const ObRoutineFrame& frame, const OtSqlStatement& record, std::optional<ObInstanceRef> transaction = std::nullopt)
{
    const OtSqlOperands operands(frame);
    if (!transaction)
        transaction = operands.transaction(record);
    // Each stage runs only if the one before succeeded: transaction, then host values, then the
    // binding.
    auto values = transaction ? operands.host_values(record) : std::nullopt;
    RtTransBinding* binding = values ? RTDB_TRANSACTION_RESOLVE(frame.run, *transaction) : nullptr;
    if (!binding)
        return std::nullopt;
    return StaticStatement{*binding, operands.text(record.text), operands.placeholders(record), std::move(*values)};
}

void connect(const ObRoutineFrame& frame, const RtStep& step)
{
    // The object goes to rtdb_connect unresolved, whereas the statements that end a transaction
    // look up its binding first.
    if (const auto transaction = OtSqlOperands(frame).object(step.words[0]))
        rtdb_connect(frame.run, *transaction);
}

// The ending function is a template parameter, so each instance has the plain signature that
// `handler` takes; the table uses it for commit, rollback and disconnect.
template <void (*end)(RtContext&, RtTransBinding&)>
void end_transaction(const ObRoutineFrame& frame, const RtStep& step)
{
    const auto transaction = OtSqlOperands(frame).object(step.words[0]);
    if (RtTransBinding* binding = transaction ? RTDB_TRANSACTION_RESOLVE(frame.run, *transaction) : nullptr)
        end(frame.run, *binding);
}

// The compiler has cut off WHERE CURRENT OF; the driver adds it again for the cursor's name.
void execute_positioned(const ObRoutineFrame& frame, const OtSqlStatement& record, std::uint16_t scope)
{
    ObContext& context = frame.context;
    // The cursor is found first because it supplies the transaction under which the operands are
    // evaluated.
    const std::optional<OtCursor> cursor = rtdb_find_cursor(frame, record.cursor_variable, scope);
    const auto statement = cursor ? evaluate_statement(frame, record, cursor->transaction) : std::nullopt;
    if (!statement)
        return;
    RtTransBinding& binding = statement->binding;
    if (!binding.has_positioned_statements)
        return rtdb_set_status(context, binding.transaction, RtError::NoPositionedStatements);
    const OtOpenStatement* open = rtdb_find_open(context, binding, *cursor);
    if (!open)
        return;

    // The update runs on the session that holds the cursor if the binding allows it, and otherwise
    // on a second connection. When DBI_CURSORCONNECT yields none, the cursor's session serves
    // after all.
    DbiSessionPtr second = binding.positions_on_cursor_connection ? nullptr : DBI_CURSORCONNECT(*binding.session);
    DbiSession& target = second ? *second : binding.session_of(*open);
    // The text is bound to `target`, not to the transaction's session, because the blobs must lie
    // with the session that executes.
    OtSqlChannel(context, binding, target).execute(statement->bound(target), open->name);
    // The second connection lives for this one statement; `target` refers to it and must not be
    // used after this.
    if (second)
        DBI_DISCONNECT(std::move(second));
}

void rtdb_execute_dml(const ObRoutineFrame& frame, const RtStep& step)
{
    const OtSqlStatement record = OtSqlOperands(frame).statement(step.words[0]);
    // A cursor variable marks the positioned form, and only that form reads the second word, the
    // scope in which to look for the cursor.
    if (record.cursor_variable != absent_word)
        return execute_positioned(frame, record, step.words[1]);
    if (const auto statement = evaluate_statement(frame, record))
        OtSqlChannel(frame.context, statement->binding, statement->session())
            .execute(statement->bound(statement->session()));
}

// When a second row is found the variables still get the first.
void rtdb_select(const ObRoutineFrame& frame, const RtStep& step)
{
    // Two records describe the statement: the outer one holds the INTO targets and the descriptor,
    // the inner one the SELECT itself with its transaction and host values.
    const OtSqlOperands operands(frame);
    const OtSqlStatement outer = operands.statement(step.words[0]);
    auto targets = operands.into_targets(outer);
    std::optional<ObInstanceRef> descriptor;
    // A descriptor that is absent is normal; one that is named but yields no object ends the
    // statement before anything is sent.
    if (!targets || (outer.descriptor != absent_word && !(descriptor = operands.object(outer.descriptor))))
        return;
    const auto statement = evaluate_statement(frame, operands.statement(outer.inner));
    if (!statement)
        return;

    DbiSession& session = statement->session();
    OtSqlChannel channel(frame.context, statement->binding, session);
    const auto columns = channel.execute_select(statement->bound(session)) ? channel.describe() : std::nullopt;
    // With a descriptor, the described columns supply the targets in place of the INTO list, so
    // this must come before the fetch that reads into them.
    if (columns && descriptor)
        targets = rtdb_describe_outputs(frame.context, *descriptor, *columns);
    auto row = columns ? channel.fetch(*targets, *columns, OtFetchDirection::Next) : std::nullopt;
    if (row && descriptor)
        rtdb_widen_outputs(frame.context, *descriptor, *targets, *row);
    if (row) {
        // One more fetch tells whether the row was the only one. With three rows in the result,
        // the second fetch succeeds, the status becomes MoreThanOneRow, and the third row is not
        // asked for.
        DBI_RUNTIMEFETCHNEXT(session);
        if (session.result == DBI_RESULT_OK)
            rtdb_set_status(frame.context, statement->binding.transaction, RtError::MoreThanOneRow);
    }
    // Reached also when executing, describing or fetching failed. The statement is cancelled
    // before the variables are written, which `row` allows because it already holds the values.
    DBI_CANCEL(session);
    if (row)
        rtdb_assign_row(frame.context, *targets, std::move(*row));
}

// An equals sign ends a word too, so "photo=x" gives "photo". Text without a delimiter is returned
// whole, and empty text stays empty.
std::string_view first_word(std::string_view text)
{
    text = trim_left(text);
    return text.substr(0, text.find_first_of(" =\t\r\n"));
}

// Only white space is skipped, not an equals sign: "set photo = x" gives "photo = x", and a second
// call on that gives "= x".
std::string_view after_first_word(std::string_view text)
{
    return trim_left(trim_left(text).substr(first_word(text).size()));
}

// The text is "selectblob COLUMN from TABLE ...".
void rtdb_selectblob(const ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const OtSqlOperands operands(frame);
    const OtSqlStatement outer = operands.statement(step.words[0]);
    const auto targets = operands.into_targets(outer);
    const auto statement = targets ? evaluate_statement(frame, operands.statement(outer.inner)) : std::nullopt;
    if (!statement)
        return;
    const ObInstanceRef transaction = statement->binding.transaction;
    // Only the first target counts, and its type is checked before the database is asked for
    // anything.
    const OtValue* target = targets->empty() ? nullptr : ot_resolve_lvalue(context, targets->front().variable);
    if (!target || target->type != type_blob)
        return rtdb_set_status(context, transaction, RtError::BlobRequired);

    const std::string text = statement->substituted();
    const std::string_view rest = after_first_word(text);
    // For "selectblob photo from emp where id = 7", `rest` starts at "photo", `from` is 6, the
    // column is "photo" and the table "emp". Without the keyword, `from` is the length of `rest`,
    // which leaves the table and the clause empty. The views point into `text`, which must stay
    // alive until the read is done.
    const std::size_t from = DBI_LOOKFORKEYWORD(rest, "from").value_or(DbiTextSpan{rest.size()}).offset;
    const std::string_view from_where = rest.substr(from);
    std::string bytes = DBI_READBLOB(
        statement->session(), trim(rest.substr(0, from)), first_word(after_first_word(from_where)), from_where);
    // The status is taken from the session before the cancel, which works on that same session.
    const bool found = rtdb_status_from_session(context, transaction, statement->session(), RtRowCount::Skip);
    DBI_CANCEL(statement->session());
    if (found)
        rtdb_assign_row(context, std::span(*targets).first(1), {OtValue::of_blob(std::move(bytes))});
}

// The text is "updateblob TABLE set COLUMN = BLOB ...", the blob being the first host variable.
void rtdb_updateblob(const ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    auto statement = evaluate_statement(frame, OtSqlOperands(frame).statement(step.words[0]));
    if (!statement)
        return;
    const ObInstanceRef transaction = statement->binding.transaction;
    if (statement->values.empty() || statement->values.front().type != type_blob)
        return rtdb_set_status(context, transaction, RtError::BlobRequired);
    // The blob is taken out and a null left in its place: its bytes stay out of the text, while
    // the remaining values still match their placeholders.
    const OtValue blob = std::exchange(statement->values.front(), OtValue::null(type_blob));
    if (blob.is_null() || blob.text().empty())
        return rtdb_set_status(context, transaction, RtError::BlobEmpty);

    const std::string text = statement->substituted();
    const std::string_view from_table = after_first_word(text);
    // Two words are skipped, the table and "set": "emp set photo = x where id = 7" leaves "photo =
    // x where id = 7", whose first word is the column.
    const std::string_view from_column = after_first_word(after_first_word(from_table));
    DBI_WRITEBLOB(statement->session(), first_word(from_column), first_word(from_table), from_column, blob.text());
    // Unlike in rtdb_selectblob, the session is cancelled only after a failure.
    if (!rtdb_status_from_session(context, transaction, statement->session(), RtRowCount::Ask))
        DBI_CANCEL(statement->session());
}

// EXECUTE IMMEDIATE, and EXECUTE of a staging object.
void rtdb_execute_immediate(const ObRoutineFrame& frame, const RtStep& step)
{
    const OtSqlOperands operands(frame);
    const OtSqlStatement record = operands.statement(step.words[0]);
    const std::optional<std::string> text = operands.dynamic_text(record);
    auto statement = text ? evaluate_statement(frame, record) : std::nullopt;
    if (!statement)
        return;
    // The dynamic text replaces the one from the record, so the old placeholders no longer fit it
    // and are found anew when there are values to put in. Two markers with one value give
    // ParameterCountMismatch, and nothing is sent; without values the markers are not counted.
    statement->text = *text;
    if (!statement->values.empty()) {
        statement->placeholders = rtdb_find_markers(*text);
        if (statement->placeholders.size() != statement->values.size())
            return rtdb_set_status(frame.context, statement->binding.transaction, RtError::ParameterCountMismatch);
    }
    OtSqlChannel(frame.context, statement->binding, statement->session())
        .execute(statement->bound(statement->session()));
    DBI_CANCEL(statement->session());
}

// Nothing is sent to the database.
void rtdb_prepare(const ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const OtSqlOperands operands(frame);
    const OtSqlStatement record = operands.statement(step.words[0]);
    const auto transaction = operands.transaction(record);
    const auto staging = transaction ? operands.object(record.staging) : std::nullopt;
    const auto text = staging ? operands.dynamic_text(record) : std::nullopt;
    // The binding is looked up only as a check: without one, the staging object stays unchanged.
    if (!text || !RTDB_TRANSACTION_RESOLVE(frame.run, *transaction))
        return;
    OB_SET_LONG_FIELD(
        context, *staging, Staging::MarkerCount, static_cast<std::int32_t>(rtdb_find_markers(*text).size()));
    OB_SET_PTR_FIELD(context, *staging, Staging::Statement, *text);
    OB_SET_OBINST_FIELD(context, *staging, Staging::Trans, *transaction);
    rtdb_set_status(context, *transaction);
}

void rtdb_describe(const ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const OtSqlOperands operands(frame);
    const OtSqlStatement record = operands.statement(step.words[0]);
    const auto text = operands.dynamic_text(record);
    const auto descriptor = text ? operands.object(record.descriptor) : std::nullopt;
    const auto transaction = descriptor ? operands.transaction(record) : std::nullopt;
    const RtTransBinding* binding = transaction ? RTDB_TRANSACTION_RESOLVE(frame.run, *transaction) : nullptr;
    if (!binding)
        return;
    // The inputs are known from the text alone, by counting its markers, so they are described
    // without the database.
    rtdb_describe_inputs(context, *descriptor, static_cast<int>(rtdb_find_markers(*text).size()));

    DbiSession& session = *binding->session;
    std::vector<DbiType> columns;
    // Set before the database is asked, so that a status exists even for a driver that cannot
    // describe output; otherwise the session's answer follows it.
    rtdb_set_status(context, *transaction);
    if (dbi_ask(session, DBI_REQ_HAS_OUTPUT)) {
        DBI_DESCRIBEOUTPUT(session, *text);
        if (rtdb_status_from_session(context, *transaction, session, RtRowCount::Skip)) {
            // The types are copied out because the session's list is cleaned up below, after a
            // failure as well.
            for (const DbiColumnBlock& column : session.describe_list)
                columns.push_back(column.type);
        }
        DBI_CLEANUPCOLUMNLIST(session);
    }
    // Runs with an empty list too, when the driver cannot describe output or the request failed.
    rtdb_describe_outputs(context, *descriptor, columns);
}

// Turns a statement into a step handler. Statements return nothing, so the script learns of a
// database error from the transaction's status and goes on with the next step.
template <void (*statement)(const ObRoutineFrame&, const RtStep&)>
const RtStep* handler(ObRoutineFrame& frame, const RtStep& step)
{
    // Only a routine has statements; an expression block that holds one is damaged.
    if (!frame.script.routine)
        return frame.stop();
    statement(frame, step);
    return frame.resume(step);
}

// Some op-codes share a function: insert, update and delete differ only in their text, and
// executing a procedure opens it like a cursor, in the static and the dynamic form alike.
constexpr std::pair<RtOpcode, RtOpHandler> handlers[] = {
    {SM_DBSTART, handler<connect>},
    {SM_DBCOMMIT, handler<end_transaction<rtdb_commit>>},
    {SM_DBROLLBACK, handler<end_transaction<rtdb_rollback>>},
    {SM_DBSTOP, handler<end_transaction<rtdb_disconnect>>},
    {SM_DBCLOSE, handler<rtdb_close>},
    {SM_DBOPEN, handler<rtdb_open>},
    {SM_DBDELETE, handler<rtdb_execute_dml>},
    {SM_DBUPDATE, handler<rtdb_execute_dml>},
    {SM_DBEXECUTE, handler<rtdb_open>},
    {SM_DBFETCH, handler<rtdb_fetch>},
    {SM_DBINSERT, handler<rtdb_execute_dml>},
    {SM_DBSELECT, handler<rtdb_select>},
    {SM_DBEXECUTEDYN, handler<rtdb_execute_immediate>},
    {SM_DBPREPARE, handler<rtdb_prepare>},
    {SM_DBOPENDYN, handler<rtdb_open_dynamic>},
    {SM_DBEXECDYNPROC, handler<rtdb_open_dynamic>},
    {SM_DBDESCRIBE, handler<rtdb_describe>},
    {SM_DBSELECTBLOB, handler<rtdb_selectblob>},
    {SM_DBUPDATEBLOB, handler<rtdb_updateblob>},
};

} // namespace

// Null tells the caller that the op-code is not one of embedded SQL.
RtOpHandler rt_sql_handler(RtOpcode opcode)
{
    for (const auto& [statement, run] : handlers) {
        if (statement == opcode)
            return run;
    }
    return nullptr;
}

} // namespace kv
