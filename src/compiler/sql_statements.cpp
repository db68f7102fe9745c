// The actions that end embedded SQL statements: each stores a record and emits one instruction.
//
// A cursor or procedure is a hidden variable whose value is the offset of its declaration's record.
#include "compiler/declarations.h"
#include "compiler/emit.h"
#include "compiler/names.h"
#include "compiler/sql_parts.h"
#include "dbi/statements.h"
#include "objmgr/fields.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"

namespace kv {

namespace {

// The hidden variable of a cursor or procedure, as a statement names it.
struct Declared {
    int number = not_found;
    OtSqlScope scope = OtSqlScope::Variable;
    // Null means that the search found nothing, which is what callers test before they use the
    // other members.
    const OtValue* variable = nullptr;
    ObGroup* group = nullptr; // whose pool holds the record
};

// The mark keeps a cursor c apart from an ordinary variable c in the same tables.
std::string hidden_name(std::string_view name)
{
    return internal_name_mark + std::string(name);
}

// The declaration must have been found, since its variable and group are used without a test. A
// record that cannot be read comes back as a default one.
OtSqlStatement record_of(ObContext& context, const Declared& declared)
{
    const auto offset = static_cast<ObConstOffset>(declared.variable->datum());
    return ot_read_record<OtSqlStatement>(OB_GET_CONST(context, *declared.group, offset)).value_or(OtSqlStatement{});
}

Declared find_hidden_field(ObContext& context, const ObClass& owner, const std::string& name, OtSqlScope scope)
{
    const auto field = owner ? OB_TYPE_FIELD_SEARCH(context, owner.group, owner.type(), name) : std::nullopt;
    return field ? Declared{field->number, scope, field->initial, owner.group} : Declared{};
}

// Looks among the variables first, then among the fields of the compiled class, its parent and the
// primary class. The first hit wins, and its scope goes along to the instruction, because a field
// number means nothing without its owner.
Declared cm_find_host_variable(CmContext& cm, const std::string& name)
{
    if (const std::optional<CmVariable> variable = cm_find_variable(cm, name); variable && variable->exists()) {
        // The bit marks the number as that of a group variable, since numbers alone would not tell
        // it from another variable.
        Declared declared{variable->number | (variable->of_group ? group_variable_bit : 0)};
        declared.variable = cm_declared_value(cm, *variable, declared.group);
        return declared;
    }
    const std::pair<ObClass, OtSqlScope> owners[] = {
        {cm.compiled_class(), OtSqlScope::OwnField},
        {cm_parent_class(cm), OtSqlScope::ParentField},
        {cm_distinct_primary_class(cm), OtSqlScope::PrimaryField},
    };
    for (const auto& [owner, scope] : owners) {
        if (const Declared declared = find_hidden_field(cm.ob(), owner, name, scope); declared.variable)
            return declared;
    }
    return {};
}

// Without a type, both a cursor and a procedure will do.
std::optional<Declared> cm_sql_find_declared(CmContext& cm, std::optional<ObBasicType> type)
{
    const Declared declared = cm_find_host_variable(cm, hidden_name(*cm.sql.name));
    // A name declared as the other kind counts as undeclared: OPEN asks for type_cursor, so a
    // procedure of that name gives CursorNotDeclared.
    if (declared.variable && (!type || declared.variable->type == *type))
        return declared;
    CM_COMPILER_ERROR(cm, CmMessage::CursorNotDeclared, {*cm.sql.name});
    return std::nullopt;
}

// Ends the statement. It has been read whole, so even after a message the parse goes on without
// recovery, which would skip the statement that follows.
bool cm_sql_end(CmContext& cm)
{
    // Closes the side code and drops what is left in it; the blocks that matter are already in the
    // pool.
    cm_take_side_code(cm);
    return true;
}

void cm_sql_emit(CmContext& cm, RtOpcode opcode, const OtSqlStatement& record, OtSqlScope scope = OtSqlScope::Variable)
{
    // Side code is closed first, so that the instruction goes into the script's own code and not
    // into a block set aside. If the record cannot be stored, no instruction is emitted.
    cm_take_side_code(cm);
    if (const std::optional<ObConstOffset> offset = cm_store_record(cm, record))
        cm_emit_op(cm, opcode, *offset, static_cast<int>(scope));
}

// A rejection is only a warning, and is only asked for when a script is checked.
bool cm_sql_check_text(CmContext& cm, RtOpcode opcode)
{
    // The blob forms are checked by their variables and return before the DBMS is asked:
    // SELECTBLOB needs exactly one INTO variable, UPDATEBLOB at least one host variable.
    if (opcode == SM_DBSELECTBLOB)
        return cm.sql.into.list.size() == 1 || CM_COMPILER_ERROR(cm, CmMessage::BlobExpected);
    if (opcode == SM_DBUPDATEBLOB)
        return !cm.sql.host.list.empty() || CM_COMPILER_ERROR(cm, CmMessage::BlobExpected);

    cm.trace().print(trace_sql, "SQL: {}\n", cm.sql.text.str());
    // The DBMS sees the text with its placeholders, so a pending host variable must have been
    // flushed by now.
    if (cm.sql_session && !cm.gen_code) {
        DBI_PARSE(*cm.sql_session, cm.sql.text.str());
        if (cm.sql_session->result != DBI_RESULT_OK)
            CM_COMPILER_ERROR(cm, CmMessage::DatabaseMessage, {cm.sql_session->errtext});
    }
    return true;
}

bool store_statement_text(CmContext& cm, RtOpcode opcode, OtSqlStatement& record)
{
    // The steps run in this order and stop at the first failure, which has recorded its message. A
    // rejection by the DBMS does not count as one.
    return cm_sql_check_text(cm, opcode) && cm_sql_store_text(cm, record.text, cm.sql.text.str())
        && cm_sql_store_host_vars(cm, record);
}

// The statement is compiled all the same: the run may use another DBMS, and reports it if not.
void warn_unless_supported(CmContext& cm, DbiRequest capability)
{
    DbiSession* session = cm_sql_get_session(cm);
    // Having no session is reported like a missing capability.
    if (!session || dbi_ask(*session, capability) == 0)
        CM_COMPILER_ERROR(cm, CmMessage::NotSupportedByDbms);
}

// The record serves as scratch space for one offset: the instruction takes the block of the
// transaction object directly. Side code is ended before the instruction is emitted. After a
// failure the answer is still true, as the message is recorded and the parse can go on.
bool transaction_statement(CmContext& cm, RtOpcode opcode)
{
    OtSqlStatement record;
    const bool stored = cm_sql_transaction(cm, record);
    cm_sql_end(cm);
    return !stored || cm_emit_op(cm, opcode, record.transaction);
}

// Open, execute and close need no record of their own, as the number and scope of the hidden
// variable lead to the declaration's record. The name is taken here, before the lookup that relies
// on it.
bool named_statement(CmContext& cm, RtOpcode opcode, std::optional<ObBasicType> type)
{
    cm_sql_name(cm);
    cm_sql_end(cm);
    const std::optional<Declared> declared = cm_sql_find_declared(cm, type);
    return !declared || cm_emit_op(cm, opcode, declared->number, static_cast<int>(declared->scope));
}

// The record is stored even when a script is only checked, since later statements consult it.
void cm_declare_with_value(CmContext& cm, ObBasicType type, OtSqlStatement record)
{
    record.is_declaration = true;
    // The name goes to the pool first, because its offset is part of the record whose bytes are
    // copied below.
    if (!cm_sql_store_text(cm, record.name, *cm.sql.name))
        return;
    const std::optional<ObConstOffset> offset = OB_SET_CONST(cm.ob(), *cm.group, ot_record_bytes(record));
    if (!offset) {
        CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
        return;
    }
    const std::string name = hidden_name(*cm.sql.name);
    // In a type block the cursor or procedure becomes a field, and the record's offset its initial
    // value; elsewhere it becomes a variable that is given the offset. From either, record_of
    // reads the offset back while later statements are compiled.
    if (cm.in_type_block()) {
        cm_access_default(cm);
        cm_declare_instvar(cm, name, {.type = type});
        if (cm.declaration.last_declared != not_found)
            OB_SET_FIELD_INIT_VALUE(cm.ob(), *cm.group, cm.type_index, cm.declaration.last_declared, *offset);
    } else if (cm_decl_variable(cm, name, {.type = type})) {
        OB_LOCAL_SET_VAR(cm.ob(), *cm.group, cm.declaration.last_declared, *offset);
    }
}

// Emits no instruction: the opcode serves to choose the checks on the text. The flush comes first
// because a variable that ends the statement has no token after it to settle it, and would be
// missing from both text and list.
bool declare_static(CmContext& cm, ObBasicType type, RtOpcode opcode)
{
    cm_sql_flush_host_var(cm);
    OtSqlStatement record;
    if (cm_sql_transaction(cm, record) && store_statement_text(cm, opcode, record))
        cm_declare_with_value(cm, type, record);
    return cm_sql_end(cm);
}

bool declare_dynamic(CmContext& cm, ObBasicType type)
{
    // A staging area in place of a text is what marks the declaration as dynamic;
    // dynamic_statement looks for it.
    cm_declare_with_value(cm, type, {.staging = cm.sql.staging});
    return cm_sql_end(cm);
}

// The run adds the WHERE CURRENT OF clause in the form that its DBMS wants.
void positioned_statement(CmContext& cm, RtOpcode opcode)
{
    warn_unless_supported(cm, DBI_REQ_POSITIONED_STATEMENTS);
    // "delete from t where current of c " is stored as "delete from t", so the cut has to come
    // before the text is stored.
    cm.sql.text.cut_last_where();
    const std::optional<Declared> cursor = cm_sql_find_declared(cm, type_cursor);
    if (!cursor)
        return;
    // The record names the cursor and is given no transaction. The scope is not part of it and
    // travels with the instruction.
    OtSqlStatement record{.cursor_variable = static_cast<std::uint16_t>(cursor->number)};
    if (store_statement_text(cm, opcode, record))
        cm_sql_emit(cm, opcode, record, cursor->scope);
}

bool cm_sql_dml(CmContext& cm, RtOpcode opcode)
{
    cm_sql_flush_host_var(cm);
    OtSqlStatement record;
    // A name here is that of the cursor in WHERE CURRENT OF; other statements are sent to their
    // transaction object.
    if (cm.sql.name)
        positioned_statement(cm, opcode);
    else if (cm_sql_transaction(cm, record) && store_statement_text(cm, opcode, record))
        cm_sql_emit(cm, opcode, record);
    return cm_sql_end(cm);
}

// Stores two records: the query, marked as a declaration, and a fetch that points to it and holds
// the INTO variables. The query goes first, since the fetch needs its offset. The INTO list must
// be flushed already, as cm_sql_from does, because the blob check counts its entries.
bool select_statement(CmContext& cm, RtOpcode opcode)
{
    cm_sql_flush_host_var(cm);
    OtSqlStatement query{.is_declaration = true};
    if (!cm_sql_transaction(cm, query) || !store_statement_text(cm, opcode, query))
        return cm_sql_end(cm);
    const std::optional<ObConstOffset> inner = cm_store_record(cm, query);
    OtSqlStatement fetch{.inner = inner.value_or(absent_word), .direction = OtFetchDirection::Next};
    if (inner && cm_sql_store_into_vars(cm, fetch))
        cm_sql_emit(cm, opcode, fetch);
    return cm_sql_end(cm);
}

// EXECUTE IMMEDIATE and PREPARE, whose text is a literal or a variable.
bool command_statement(CmContext& cm, RtOpcode opcode)
{
    // Here the name entry carries the block of a text variable, not a name. A literal arrives in
    // cm.sql.name and goes to the text entry instead.
    OtSqlStatement record{.name = cm.sql.text_variable, .staging = cm.sql.staging};
    if (cm_sql_transaction(cm, record) && (!cm.sql.name || cm_sql_store_text(cm, record.text, *cm.sql.name)))
        cm_sql_emit(cm, opcode, record);
    return cm_sql_end(cm);
}

// Opens or executes what was declared dynamically. The staging area is copied from the
// declaration's record, while the descriptor or the parameters come from this statement.
bool dynamic_statement(CmContext& cm, RtOpcode opcode, ObBasicType type, CmMessage when_static)
{
    const std::optional<Declared> declared = cm_sql_find_declared(cm, type);
    if (!declared)
        return cm_sql_end(cm);
    OtSqlStatement record{.descriptor = cm.sql.descriptor,
        .staging = record_of(cm.ob(), *declared).staging,
        .cursor_variable = static_cast<std::uint16_t>(declared->number)};
    // A declaration with its own text has no staging area. To open such a cursor with parameters
    // gives ParametersNeedDynamic, and with a descriptor DescriptorNeedsDynamic.
    if (record.staging == absent_word)
        CM_COMPILER_ERROR(cm, when_static);
    else if (cm_sql_store_text(cm, record.name, *cm.sql.name) && cm_sql_store_host_vars(cm, record))
        cm_sql_emit(cm, opcode, record, declared->scope);
    return cm_sql_end(cm);
}

// The number is left at not_found, since a description needs just the value and the group whose
// pool holds the record.
Declared group_variable(ObGroup* group, int number)
{
    return {.variable = group ? group->variables.find(number) : nullptr, .group = group};
}

// Searches the group's own variables, then the fields of the class that bears the group's name,
// then the global declarations. An entry marked pass_alias does not end the search at the first
// step.
Declared cm_describe_declared(ObContext& context, ObGroup& group, const std::string& name)
{
    Declared declared = group_variable(&group, group.variables.reference(name));
    if (declared.variable && declared.variable->pass_mark() != pass_alias)
        return declared;
    const ObClass main_class = ob_resolve_class(context, &group, OB_TYPE_REFERENCE(context, &group, group.name));
    declared = find_hidden_field(context, main_class, name, OtSqlScope::OwnField);
    if (declared.variable)
        return declared;
    const ObGlobalRef global = OB_GLOBAL_DECL_SEARCH(context, name);
    return global ? group_variable(OB_GROUP_DATA(context, global.group), global.index) : Declared{};
}

} // namespace

std::optional<CmDeclaredStatement> CM_DESCRIBE_STATEMENT(CmContext& compiler, ObGroupIndex index, std::string_view name)
{
    ObContext& context = compiler.ob();
    ObGroup* group = OB_GROUP_DATA(context, index);
    // The name is put in lower case and marked before the search, so the caller passes it plain
    // and in either case.
    const Declared declared = group ? cm_describe_declared(context, *group, hidden_name(AnsiLower(name))) : Declared{};
    if (!declared.variable)
        return std::nullopt;
    const OtSqlStatement record = record_of(context, declared);
    // A dynamic declaration has no text to describe, and is answered like a name that was not
    // found.
    if (record.text == absent_word)
        return std::nullopt;
    // The text is read from the pool of the group where the declaration was found, which need not
    // be the group asked about, and is copied into the answer.
    return CmDeclaredStatement{std::string(declared.group->constants.text_at(record.text)), record.into_count};
}

bool cm_sql_connect(CmContext& cm)
{
    return transaction_statement(cm, SM_DBSTART);
}

bool cm_sql_disconnect(CmContext& cm)
{
    return transaction_statement(cm, SM_DBSTOP);
}

bool cm_sql_commit(CmContext& cm)
{
    return transaction_statement(cm, SM_DBCOMMIT);
}

bool cm_sql_rollback(CmContext& cm)
{
    return transaction_statement(cm, SM_DBROLLBACK);
}

bool cm_sql_open(CmContext& cm)
{
    return named_statement(cm, SM_DBOPEN, type_cursor);
}

bool cm_sql_execute_proc(CmContext& cm)
{
    return named_statement(cm, SM_DBEXECUTE, type_dbproc);
}

bool cm_sql_close(CmContext& cm)
{
    // No type is given, so CLOSE accepts a cursor or a procedure.
    return named_statement(cm, SM_DBCLOSE, std::nullopt);
}

bool cm_sql_declare_cursor(CmContext& cm)
{
    return declare_static(cm, type_cursor, SM_DBSELECT);
}

bool cm_sql_declare_proc(CmContext& cm)
{
    // The quotes have to go before declare_static stores the text and shows it to the DBMS.
    cm.sql.text.unquote_procedure_name();
    return declare_static(cm, type_dbproc, SM_DBEXECUTE);
}

bool cm_sql_declare_dyn_cursor(CmContext& cm)
{
    return declare_dynamic(cm, type_cursor);
}

bool cm_sql_declare_dyn_proc(CmContext& cm)
{
    return declare_dynamic(cm, type_dbproc);
}

bool cm_sql_insert(CmContext& cm)
{
    return cm_sql_dml(cm, SM_DBINSERT);
}

bool cm_sql_update(CmContext& cm)
{
    return cm_sql_dml(cm, SM_DBUPDATE);
}

bool cm_sql_delete(CmContext& cm)
{
    return cm_sql_dml(cm, SM_DBDELETE);
}

bool cm_sql_updateblob(CmContext& cm)
{
    return cm_sql_dml(cm, SM_DBUPDATEBLOB);
}

bool cm_sql_select(CmContext& cm)
{
    return select_statement(cm, SM_DBSELECT);
}

bool cm_sql_selectblob(CmContext& cm)
{
    return select_statement(cm, SM_DBSELECTBLOB);
}

bool cm_sql_execute_immediate(CmContext& cm)
{
    return command_statement(cm, SM_DBEXECUTEDYN);
}

bool cm_sql_prepare(CmContext& cm)
{
    return command_statement(cm, SM_DBPREPARE);
}

bool cm_sql_open_dyn(CmContext& cm)
{
    return dynamic_statement(cm, SM_DBOPENDYN, type_cursor, CmMessage::ParametersNeedDynamic);
}

bool cm_sql_open_dyn_desc(CmContext& cm)
{
    return dynamic_statement(cm, SM_DBOPENDYN, type_cursor, CmMessage::DescriptorNeedsDynamic);
}

bool cm_sql_execute_dyn(CmContext& cm)
{
    return dynamic_statement(cm, SM_DBEXECDYNPROC, type_dbproc, CmMessage::ParametersNeedDynamic);
}

bool cm_sql_execute_dyn_desc(CmContext& cm)
{
    return dynamic_statement(cm, SM_DBEXECDYNPROC, type_dbproc, CmMessage::DescriptorNeedsDynamic);
}

bool cm_sql_execute_staging(CmContext& cm)
{
    // The instruction is the one of EXECUTE IMMEDIATE, but this record brings a staging area and
    // parameters and no text. No declaration is looked up, as none is named.
    OtSqlStatement record{.staging = cm.sql.staging};
    if (cm_sql_store_host_vars(cm, record))
        cm_sql_emit(cm, SM_DBEXECUTEDYN, record);
    return cm_sql_end(cm);
}

bool cm_sql_describe(CmContext& cm)
{
    // Both areas had their class checked when they were read, so nothing is left to test here.
    cm_sql_emit(cm, SM_DBDESCRIBE, {.descriptor = cm.sql.descriptor, .staging = cm.sql.staging});
    return cm_sql_end(cm);
}

bool cm_sql_fetch(CmContext& cm)
{
    // The last INTO variable has no comma after it, so it is still pending and would be lost
    // without this flush.
    cm_sql_flush_into_var(cm);
    const std::optional<Declared> declared = cm_sql_find_declared(cm, std::nullopt);
    if (!declared)
        return cm_sql_end(cm);

    const OtFetchDirection direction = cm.sql.direction;
    // Next needs no capability. The other directions ask for one each, and a DBMS without it
    // brings a message but does not stop the fetch from being compiled.
    if (direction == OtFetchDirection::First)
        warn_unless_supported(cm, DBI_REQ_DYNAMIC_FORMAT_2);
    else if (direction == OtFetchDirection::Prior)
        warn_unless_supported(cm, DBI_REQ_DYNAMIC_FORMAT_3);
    else if (direction == OtFetchDirection::Last)
        warn_unless_supported(cm, DBI_REQ_DYNAMIC_FORMAT_4);

    // With a descriptor the INTO list may be empty; its count is then 0 and no list is stored.
    OtSqlStatement record{.descriptor = cm.sql.descriptor,
        .cursor_variable = static_cast<std::uint16_t>(declared->number),
        .direction = direction};
    if (cm_sql_store_into_vars(cm, record))
        cm_sql_emit(cm, SM_DBFETCH, record, declared->scope);
    return cm_sql_end(cm);
}

} // namespace kv
