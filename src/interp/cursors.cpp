// Cursors and procedures. Each runs on a session of its own when the driver can give one, so that
// fetching and other statements do not disturb each other.
#include "interp/cursors.h"

#include "dbi/statements.h"
#include "interp/sql_rows.h"
#include "interp/sql_text.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"

#include <algorithm>

namespace kv {
namespace {

// A null `value` means that no such variable was found, and the id then says nothing of use.
// Otherwise the id is the key under which the open statement is listed in its transaction.
struct HiddenVariable {
    const OtValue* value = nullptr;
    OtStatementId id;
};

// The top bit of `word` chooses the table and the rest is the number: 0x8003 is variable 3 of the
// group, 0x0003 is local 3 of the routine.
HiddenVariable find_variable(const ObRoutineFrame& frame, std::uint16_t word)
{
    ObContext& context = frame.context;
    ObGroup* group = &frame.group();
    const bool is_local = !(word & group_variable_bit);
    int number = word & ~group_variable_bit;
    const OtValue* value = is_local ? frame.script.routine->locals.find(number) : group->variables.find(number);

    // An alias holds the number of a global variable, which is looked up in its place. The id then
    // carries only a group and a number, so it does not depend on the routine or instance that
    // uses the alias.
    if (value && value->pass_mark() == pass_alias) {
        number = value->as_uint();
        value = rt_global_variable(context, group, number);
        return {value, {value ? group->index : no_group, number}};
    }
    if (!is_local)
        return {value, {group->index, number}};
    // A local's id also names the instance, the owner's type and the script, so equal numbers in
    // two routines stay apart. It does not name the frame: repeated or nested calls of one routine
    // on one instance mean the same cursor. A global function has no instance to add.
    const ObInstanceRef self = frame.kind == RtFrameKind::GlobalFunction ? no_instance : context.this_ref;
    return {value, {group->index, number, self, frame.script.owner.type(), frame.script.id}};
}

HiddenVariable find_field(const ObRoutineFrame& frame, int field, OtSqlScope scope)
{
    ObInstanceRef owner = frame.context.this_ref;
    if (const ObInstance* self = ob_get_instance_slot(frame.context, owner); self && scope == OtSqlScope::ParentField)
        owner = self->parent;
    else if (scope == OtSqlScope::PrimaryField)
        owner = rt_primary_instance(frame);
    // The group comes from the field's value, not from the frame, because `rtdb_find_cursor` reads
    // the declaration out of that group.
    const OtValue* value = OB_GET_FIELD_DATA(frame.context, owner, field);
    return {value, {value ? value->group : no_group, field, owner}};
}

OtOpenStatement* find_open(RtTransBinding& binding, const OtStatementId& id)
{
    const auto found = std::ranges::find(binding.open_statements, id, &OtOpenStatement::id);
    return found == binding.open_statements.end() ? nullptr : &*found;
}

// Two instances may have cursors of one name open, which a database does not allow.
std::string unused_name(const RtTransBinding& binding, const std::string& declared)
{
    // With "c" and "c_2" already open, a further "c" becomes "c_3". The plain name is used
    // whenever it is free.
    std::string name = declared;
    for (int number = 2; std::ranges::count(binding.open_statements, name, &OtOpenStatement::name) > 0; ++number)
        name = declared + "_" + std::to_string(number);
    return name;
}

// What an opening has gathered before the transaction is touched. The values replace the
// placeholders in the text one for one, so their numbers must agree.
struct OpenRequest {
    std::string text;
    std::vector<DbiTextSpan> placeholders;
    std::vector<OtValue> values;
    bool uses_descriptor = false;
    bool is_dynamic_procedure = false;
};

// Only a statement on a connection of its own is a cursor that the driver names. A dynamic procedure, which may be any
// prepared statement, runs on the transaction's session, in its unit of work: on a cursor's connection the driver would
// take an update for one positioned on that cursor.
std::string_view driver_name(const OtOpenStatement& statement)
{
    return statement.connection ? std::string_view(statement.name) : std::string_view();
}

// `column_types` has three states: no value means not yet described, an empty list means described
// without columns, and a filled list means rows can be fetched.
bool describe(OtSqlChannel& channel, OtOpenStatement& statement)
{
    statement.column_types = channel.describe(driver_name(statement));
    return statement.column_types.has_value();
}

// Answers false when the statement is not to stay open, and the caller then closes it.
bool start(ObContext& context, RtTransBinding& binding, OtOpenStatement& statement, const OpenRequest& request)
{
    DbiSession& session = binding.session_of(statement);
    OtSqlChannel channel(context, binding, session);
    std::vector<std::string> binary;
    std::string sql = rtdb_substitute_host_vars(session, request.text, request.placeholders, request.values, &binary);
    // Must be in place before the statement is executed on this same session, since the SQL text
    // was built together with these values.
    session.binary_parameters = std::move(binary);
    if (!channel.execute_select(sql, driver_name(statement)))
        return false;
    // Leaves `column_types` without a value, and `rtdb_fetch` describes the cursor on first use. A
    // procedure must be described now to learn whether it has a result set, and a descriptor needs
    // the columns before its first fetch.
    if (binding.describes_at_first_fetch && !statement.is_procedure && !request.uses_descriptor)
        return true;
    if (!describe(channel, statement))
        return false;
    // A statement without columns has run but has nothing to fetch, so it ends with the not-found
    // status and is closed again by the caller.
    if (statement.column_types->empty())
        rtdb_set_status(context, binding.transaction, DBI_SQLCODE_NOT_FOUND);
    return !statement.column_types->empty();
}

void rtdb_open_statement(RtContext& run, const OtCursor& cursor, const OpenRequest& request)
{
    ObContext& context = run.ob_context;
    RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(run, cursor.transaction);
    if (!binding)
        return;
    // Tested by id, not by name: the same cursor may not be opened twice, while another instance's
    // cursor of the same name may be open beside it.
    if (find_open(*binding, cursor.id)) {
        const RtError condition = cursor.is_procedure ? RtError::ProcedureAlreadyExecuted : RtError::CursorAlreadyOpen;
        return rtdb_set_status(context, cursor.transaction, condition);
    }
    if (request.placeholders.size() != request.values.size())
        return rtdb_set_status(context, cursor.transaction, RtError::ParameterCountMismatch);

    // Chosen before the statement joins the list, or it would find its own name taken.
    std::string name = unused_name(*binding, cursor.operands.text(cursor.declaration.name));
    DbiSessionPtr connection = request.is_dynamic_procedure ? nullptr : DBI_CURSORCONNECT(*binding->session);
    OtOpenStatement& statement = binding->open_statements.emplace_back(
        OtOpenStatement{cursor.id, std::move(name), cursor.is_procedure, std::move(connection)});
    // `start` fills in the listed entry, so the entry is added first and closed again if starting
    // fails.
    if (!start(context, *binding, statement, request))
        rtdb_close_statement(*binding, statement);
}

// Asks the driver only about directions that need scrolling. Next, and a fetch that names no
// direction, always pass.
bool can_fetch(DbiSession& session, OtFetchDirection direction)
{
    switch (direction) {
    case OtFetchDirection::First:
        return dbi_ask(session, DBI_REQ_DYNAMIC_FORMAT_2) != 0;
    case OtFetchDirection::Prior:
        return dbi_ask(session, DBI_REQ_DYNAMIC_FORMAT_3) != 0;
    case OtFetchDirection::Last:
        return dbi_ask(session, DBI_REQ_DYNAMIC_FORMAT_4) != 0;
    default:
        return true;
    }
}

// With no further result set, every later fetch finds nothing.
void advance_to_next_result(OtSqlChannel& channel, DbiSession& session, OtOpenStatement& statement)
{
    DBI_GETNEXTRESULTSET(session);
    if (session.result == DBI_RESULT_OK && describe(channel, statement))
        return;
    // An empty list, not a missing one: a missing one would make the next fetch describe the
    // session again. The empty list also keeps `rtdb_fetch` from looking for yet another result
    // set.
    session.select_buffers.clear();
    statement.column_types.emplace();
}

} // namespace

// Goes from the instruction's words to the hidden variable and from there to its declaration.
// Without a value the caller must simply stop; a variable or group that cannot be found is
// reported here as a null object.
std::optional<OtCursor> rtdb_find_cursor(const ObRoutineFrame& frame, std::uint16_t variable, std::uint16_t scope)
{
    const auto place = static_cast<OtSqlScope>(scope);
    const HiddenVariable hidden =
        place == OtSqlScope::Variable ? find_variable(frame, variable) : find_field(frame, variable, place);
    ObGroup* group = hidden.value ? OB_GROUP_DATA(frame.context, hidden.id.group) : nullptr;
    if (!group) {
        RT_ERROR(frame.run, RtError::NullObject);
        return std::nullopt;
    }

    const bool is_procedure = hidden.value->type == type_dbproc;
    // The declaration's operands belong to where the cursor was declared: the group of the hidden
    // variable and, for a field, the instance that owns the field, which need not be the one now
    // running.
    const OtSqlOperands operands(
        frame.run, *group, place == OtSqlScope::Variable ? frame.context.this_ref : hidden.id.instance);
    // The hidden variable's value is not data of the script but says which statement record
    // declares it.
    const OtSqlStatement declaration = operands.statement(hidden.value->as_uint());
    const std::optional<ObInstanceRef> transaction = operands.transaction(declaration);
    if (!transaction)
        return std::nullopt;
    return OtCursor{hidden.id, is_procedure, operands, declaration, *transaction};
}

// Sets the status itself when nothing is open, so callers only have to return on null.
OtOpenStatement* rtdb_find_open(ObContext& context, RtTransBinding& binding, const OtCursor& cursor)
{
    OtOpenStatement* statement = find_open(binding, cursor.id);
    if (!statement)
        rtdb_set_status(
            context, cursor.transaction, cursor.is_procedure ? RtError::ProcedureNotExecuted : RtError::CursorNotOpen);
    return statement;
}

void rtdb_open(const ObRoutineFrame& frame, const RtStep& step)
{
    const std::optional<OtCursor> cursor = rtdb_find_cursor(frame, step.words[0], step.words[1]);
    if (!cursor)
        return;
    const OtSqlStatement& declaration = cursor->declaration;
    const auto text = cursor->operands.dynamic_text(declaration);
    // The host variables are read only once there is a text, so the single test of `values` below
    // covers both failures.
    const auto values = text ? cursor->operands.host_values(declaration) : std::nullopt;
    if (!values)
        return;
    // A staging area marks a declaration whose text is known only at run time, so its markers are
    // searched for. Otherwise the placeholder positions stored with the declaration are used.
    const bool is_dynamic = declaration.staging != absent_word;
    rtdb_open_statement(frame.run, *cursor,
        {*text, is_dynamic ? rtdb_find_markers(*text) : cursor->operands.placeholders(declaration), *values});
}

void rtdb_open_dynamic(const ObRoutineFrame& frame, const RtStep& step)
{
    // Two sets of operands are at work: these read the OPEN statement's own variables in the
    // running routine, while `cursor->operands` reads the text where the cursor was declared.
    const OtSqlOperands operands(frame);
    const OtSqlStatement statement = operands.statement(step.words[0]);
    const std::optional<OtCursor> cursor = rtdb_find_cursor(frame, statement.cursor_variable, step.words[1]);
    const auto text = cursor ? cursor->operands.dynamic_text(cursor->declaration) : std::nullopt;
    if (!text)
        return;

    const bool uses_descriptor = statement.descriptor != absent_word;
    std::optional<std::vector<OtValue>> values;
    // The inputs come from the listed host variables or from the descriptor, not both. If the one
    // in use cannot be read, `values` stays empty and nothing is opened.
    if (!uses_descriptor)
        values = operands.host_values(statement);
    else if (const std::optional<ObInstanceRef> descriptor = operands.object(statement.descriptor))
        values = rtdb_descriptor_inputs(frame.context, *descriptor);
    if (values)
        rtdb_open_statement(
            frame.run, *cursor, {*text, rtdb_find_markers(*text), *values, uses_descriptor, cursor->is_procedure});
}

void rtdb_close(const ObRoutineFrame& frame, const RtStep& step)
{
    const std::optional<OtCursor> cursor = rtdb_find_cursor(frame, step.words[0], step.words[1]);
    RtTransBinding* binding = cursor ? RTDB_TRANSACTION_RESOLVE(frame.run, cursor->transaction) : nullptr;
    // A null from any earlier stage is passed down, so the body runs only for a statement that is
    // open. One that is not open has had its status set by `rtdb_find_open`.
    if (OtOpenStatement* statement = binding ? rtdb_find_open(frame.context, *binding, *cursor) : nullptr) {
        rtdb_close_statement(*binding, *statement);
        rtdb_set_status(frame.context, cursor->transaction);
    }
}

void rtdb_fetch(const ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const OtSqlOperands operands(frame);
    const OtSqlStatement fetch = operands.statement(step.words[0]);
    const std::optional<OtCursor> cursor = rtdb_find_cursor(frame, fetch.cursor_variable, step.words[1]);
    auto targets = cursor ? operands.into_targets(fetch) : std::nullopt;
    std::optional<ObInstanceRef> descriptor;
    // The descriptor is looked up inside the condition, and only when the statement names one.
    // Naming one that cannot be found ends the fetch, while naming none is fine.
    if (!targets || (fetch.descriptor != absent_word && !(descriptor = operands.object(fetch.descriptor))))
        return;

    RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(frame.run, cursor->transaction);
    if (!binding)
        return;
    // Comes before the test for an open cursor, so an unsupported direction is what gets reported
    // even when the cursor is closed.
    if (!can_fetch(*binding->session, fetch.direction))
        return rtdb_set_status(context, cursor->transaction, RtError::NoScrollingFetch);
    OtOpenStatement* statement = rtdb_find_open(context, *binding, *cursor);
    if (!statement)
        return;
    // A cursor opened for a descriptor was described in `start`. One without a description was
    // opened the ordinary way and is refused here.
    if (descriptor && !statement->column_types)
        return rtdb_set_status(context, cursor->transaction, RtError::DescriptorRequired);

    DbiSession& session = binding->session_of(*statement);
    OtSqlChannel channel(context, *binding, session);
    // The description that `start` put off. It is kept in the statement, so later fetches skip
    // this.
    if (!statement->column_types && !describe(channel, *statement))
        return;
    // The descriptor's outputs take the place of the INTO variables, built from the columns the
    // statement really has.
    if (descriptor)
        targets = rtdb_describe_outputs(context, *descriptor, *statement->column_types);
    if (auto row = channel.fetch(*targets, *statement->column_types, fetch.direction)) {
        // Has to come before the assignment, which is handed the row by move.
        if (descriptor)
            rtdb_widen_outputs(context, *descriptor, *targets, *row);
        rtdb_assign_row(context, *targets, std::move(*row));
    } else if (statement->is_procedure && !statement->column_types->empty() && session.sqlcode == DBI_SQLCODE_NOT_FOUND)
        advance_to_next_result(channel, session, *statement);
}

} // namespace kv
