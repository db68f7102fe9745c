// The request wrappers for the database's objects and for generated data definition.
#include "dbi/catalog.h"

#include <algorithm>

namespace kv {
namespace {

template <typename Answer>
Answer query_or_empty(DbiSession& session, DbiRequest request)
{
    return dbi_query<Answer>(session, request).value_or(Answer{});
}

template <typename Answer>
Answer query_about(DbiSession& session, DbiRequest request, std::string_view name, std::string_view owner)
{
    session.sql_text = name;
    session.owner = owner;
    return query_or_empty<Answer>(session, request);
}

template <typename Answer>
Answer take_or_empty(DbiSession& session)
{
    return session.answer.take<Answer>().value_or(Answer{});
}

// A DBMS that cannot tell a table's keys is not an error.
void read_keys(DbiSession& session, DbiTableEntry& table)
{
    dbi_send_table(session, DBI_REQ_PRIMARY_KEY_INFO, table);
    table.primary_key = session.answer.take<OdbPrimaryKeyDef>();
    dbi_send_table(session, DBI_REQ_FOREIGN_KEYS, table);
    table.foreign_keys = take_or_empty<DbiForeignKeyList>(session);
}

bool read_indexes(DbiSession& session, DbiTableEntry& table)
{
    if (!dbi_send_table(session, DBI_REQ_INDEX_LIST, table))
        return false;
    table.indexes = take_or_empty<std::vector<OdbIndexDef>>(session);
    return std::ranges::all_of(table.indexes, [&](OdbIndexDef& index) {
        session.arg_ptr2.set(&index);
        return dbi_send_table(session, DBI_REQ_INDEX_COLUMNS, table);
    });
}

void set_optional_key(DbiSlot& slot, const std::optional<OdbPrimaryKeyDef>& key)
{
    if (key)
        slot.set(*key);
    else
        slot.clear();
}

std::optional<DbiAttrHash> load_hash(DbiSession& session, DbiRequest request)
{
    if (!session.catalog_unavailable)
        return dbi_query<DbiAttrHash>(session, request);
    session.result = DBI_RESULT_OK;
    return std::nullopt;
}

} // namespace

DbiTableList DBI_DATABASELOAD(DbiSession& session)
{
    return query_about<DbiTableList>(session, DBI_REQ_DATABASE_LOAD, {}, {});
}

DbiTableList DBI_TABLELOAD(DbiSession& session, std::string_view name, std::string_view owner)
{
    return query_about<DbiTableList>(session, DBI_REQ_TABLE_LOAD, name, owner);
}

DbiTableList DBI_PRIMARYKEYREFERENCES(DbiSession& session, std::string_view table, std::string_view owner)
{
    return query_about<DbiTableList>(session, DBI_REQ_PRIMARY_KEY_REFERENCES, table, owner);
}

bool DBI_TABLEEXPLODE(DbiSession& session, DbiTableEntry& table, bool with_keys)
{
    session.arg_word = 1;
    if (!dbi_send_table(session, DBI_REQ_COLUMN_LIST, table))
        return false;
    table.columns = take_or_empty<DbiColumnList>(session);
    if (table.is_view)
        return true;
    if (with_keys)
        read_keys(session, table);
    if (!read_indexes(session, table))
        return false;
    table.has_key = std::ranges::any_of(table.indexes, &OdbIndexDef::unique)
        || (dbi_send_table(session, DBI_REQ_PRIMARY_KEY, table) && session.answer.number());
    return !table.indexes.empty();
}

std::vector<std::string> DBI_UNIQUEKEY(DbiSession& session, std::string_view table, std::string_view owner)
{
    return query_about<std::vector<std::string>>(session, DBI_REQ_UNIQUE_KEY, table, owner);
}

std::string DBI_VIEWTEXT(DbiSession& session, std::string_view view, std::string_view owner)
{
    session.sqlcode = DBI_SQLCODE_OK;
    return query_about<std::string>(session, DBI_REQ_VIEW_TEXT, view, owner);
}

std::vector<DbiProcedure> DBI_PROCINFO(DbiSession& session)
{
    return query_or_empty<std::vector<DbiProcedure>>(session, DBI_REQ_PROC_INFO);
}

std::string DBI_PROCTEXT(DbiSession& session, const DbiProcedure& procedure)
{
    session.arg_ptr.set(procedure);
    return query_or_empty<std::string>(session, DBI_REQ_PROC_TEXT);
}

void DBI_PROCDESCRIBE(DbiSession& session, std::string_view procedure)
{
    session.arg_ptr.set_text(procedure);
    dbi_send(session, DBI_REQ_PROC_DESCRIBE);
}

DbiForeignKeyOptions DBI_GETFOREIGNKYOPTIONS(DbiSession& session)
{
    return query_or_empty<DbiForeignKeyOptions>(session, DBI_REQ_FOREIGN_KEY_OPTIONS);
}

void DBI_SECURITYPOPUP(DbiSession& session)
{
    dbi_send(session, DBI_REQ_SECURITY_POPUP);
}

void DBI_DIALOGBOX(DbiSession& session, int first_word, int second_word)
{
    session.arg_ptr.set(first_word);
    session.arg_ptr2.set(second_word);
    dbi_send(session, DBI_REQ_DIALOG_BOX);
}

bool dbi_send_table(DbiSession& session, DbiRequest request, DbiTableEntry& table)
{
    session.owner = table.owner;
    session.arg_ptr.set(&table);
    const bool succeeded = dbi_send(session, request);
    session.arg_ptr.clear();
    return succeeded;
}

void DBI_CREATEPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table, const OdbPrimaryKeyDef& key)
{
    session.arg_ptr.set(key);
    session.arg_ptr2.set(&table);
    dbi_send(session, DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX);
}

void DBI_CREATEFOREIGNKEYSYNTAX(DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& keys)
{
    session.arg_ptr.set(&keys);
    session.arg_ptr2.set(&table);
    dbi_send(session, DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX);
}

void DBI_ALTERPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table,
    const std::optional<OdbPrimaryKeyDef>& new_key, const std::optional<OdbPrimaryKeyDef>& old_key)
{
    set_optional_key(session.arg_ptr, new_key);
    session.arg_ptr2.set(&table);
    set_optional_key(session.arg_ptr4, old_key);
    dbi_send(session, DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX);
}

void DBI_ALTERFOREIGNKEYSYNTAX(
    DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& new_keys, const DbiForeignKeyList& old_keys)
{
    session.arg_ptr.set(&new_keys);
    session.arg_ptr2.set(&table);
    session.arg_ptr4.set(old_keys);
    dbi_send(session, DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX);
}

void DBI_DELETESYNTAXLIST(DbiSession& session)
{
    session.syntax_list.clear();
}

std::optional<DbiAttrHash> DBI_FORMATHASH(DbiSession& session)
{
    return load_hash(session, DBI_REQ_FORMAT_HASH);
}

std::optional<DbiAttrHash> DBI_VALIDHASH(DbiSession& session)
{
    return load_hash(session, DBI_REQ_VALID_HASH);
}

std::optional<DbiAttrHash> DBI_EDITSTYLEHASH(DbiSession& session)
{
    return load_hash(session, DBI_REQ_EDIT_STYLE_HASH);
}

} // namespace kv
