// The request wrappers for the database's objects and for generated data definition.
#include "dbi/catalog.h"

#include <algorithm>
#include <cassert>

namespace kv {
namespace {

// Gives the driver's requests typed wrappers, which pass their input as arguments or through
// fields of the session. For most queries a missing answer becomes an empty value, so a caller can
// tell failure from an empty result only by looking at the session. Requests about one table first
// put its owner into the session, and DBI_TABLEEXPLODE combines several of them to fill a table
// entry.
template <DbiRequest R>
DbiAnswerOf<R> query_or_empty(DbiSession& session, DbiArgumentsOf<R> arguments = {})
{
    return dbi_query<R>(session, std::move(arguments)).value_or(DbiAnswerOf<R>{});
}

// The name travels in sql_text and the owner in the session, so both overwrite what an earlier
// request left there.
template <DbiRequest R>
DbiAnswerOf<R> query_about(DbiSession& session, std::string_view name, std::string_view owner)
{
    session.sql_text = name;
    session.owner = owner;
    return query_or_empty<R>(session);
}

// A DBMS that cannot tell a table's keys is not an error.
void read_keys(DbiSession& session, DbiTableEntry& table)
{
    dbi_send_table<DBI_REQ_PRIMARY_KEY_INFO>(session, table);
    table.primary_key = dbi_take_answer<DBI_REQ_PRIMARY_KEY_INFO>(session);
    dbi_send_table<DBI_REQ_FOREIGN_KEYS>(session, table);
    // Both send results are ignored: with no answer the foreign keys become an empty list and the
    // caller carries on.
    table.foreign_keys = dbi_take_answer<DBI_REQ_FOREIGN_KEYS>(session).value_or(DbiForeignKeyList());
}

// The index list is stored first, then each index gets its columns in place through its address.
// The first failure stops the loop and leaves the later indexes without columns. An empty list
// counts as success.
bool read_indexes(DbiSession& session, DbiTableEntry& table)
{
    std::optional<std::vector<OdbIndexDef>> indexes = dbi_query_table<DBI_REQ_INDEX_LIST>(session, table);
    if (!indexes)
        return false;
    table.indexes = std::move(*indexes);
    return std::ranges::all_of(table.indexes, [&](OdbIndexDef& index) {
        // Set for each send, because dbi_send, unlike dbi_query_table, is not given the owner
        // here.
        session.owner = table.owner;
        return dbi_send<DBI_REQ_INDEX_COLUMNS>(session, {&table, &index});
    });
}

// An unavailable catalog and a failed query both return nothing. Only the result tells them apart,
// so it is set to OK in the first case.
template <DbiRequest R>
std::optional<DbiAttrHash> load_hash(DbiSession& session)
{
    if (!session.catalog_unavailable)
        return dbi_query<R>(session);
    session.result = DBI_RESULT_OK;
    return std::nullopt;
}

} // namespace

DbiTableList DBI_DATABASELOAD(DbiSession& session)
{
    // The empty name and owner clear those of a former request.
    return query_about<DBI_REQ_DATABASE_LOAD>(session, {}, {});
}

DbiTableList DBI_TABLELOAD(DbiSession& session, std::string_view name, std::string_view owner)
{
    return query_about<DBI_REQ_TABLE_LOAD>(session, name, owner);
}

DbiTableList DBI_PRIMARYKEYREFERENCES(DbiSession& session, std::string_view table, std::string_view owner)
{
    return query_about<DBI_REQ_PRIMARY_KEY_REFERENCES>(session, table, owner);
}

bool DBI_TABLEEXPLODE(DbiSession& session, DbiTableEntry& table, bool with_keys)
{
    std::optional<DbiColumnList> columns = dbi_query_table<DBI_REQ_COLUMN_LIST>(session, table);
    if (!columns)
        return false;
    table.columns = std::move(*columns);
    // A view is finished once it has columns; its keys, indexes and has_key stay as they were.
    if (table.is_view)
        return true;
    if (with_keys)
        read_keys(session, table);
    if (!read_indexes(session, table))
        return false;
    // One unique index is enough, and the driver is then not asked. Otherwise a nonzero answer
    // means a key, and no answer counts as 0.
    table.has_key = std::ranges::any_of(table.indexes, &OdbIndexDef::unique)
        || dbi_query_table<DBI_REQ_PRIMARY_KEY>(session, table).value_or(0) != 0;
    // False here does not mean a failed request: a table without indexes still has its columns and
    // has_key filled in.
    return !table.indexes.empty();
}

std::vector<std::string> DBI_UNIQUEKEY(DbiSession& session, std::string_view table, std::string_view owner)
{
    return query_about<DBI_REQ_UNIQUE_KEY>(session, table, owner);
}

std::string DBI_VIEWTEXT(DbiSession& session, std::string_view view, std::string_view owner)
{
    // Reset so that a code left by an earlier statement is not taken for one from this request.
    session.sqlcode = DBI_SQLCODE_OK;
    return query_about<DBI_REQ_VIEW_TEXT>(session, view, owner);
}

std::vector<DbiProcedure> DBI_PROCINFO(DbiSession& session)
{
    return query_or_empty<DBI_REQ_PROC_INFO>(session);
}

std::string DBI_PROCTEXT(DbiSession& session, const DbiProcedure& procedure)
{
    return query_or_empty<DBI_REQ_PROC_TEXT>(session, procedure);
}

void DBI_PROCDESCRIBE(DbiSession& session, std::string_view procedure)
{
    dbi_send<DBI_REQ_PROC_DESCRIBE>(session, std::string(procedure));
}

DbiForeignKeyOptions DBI_GETFOREIGNKYOPTIONS(DbiSession& session)
{
    return query_or_empty<DBI_REQ_FOREIGN_KEY_OPTIONS>(session);
}

void DBI_SECURITYPOPUP(DbiSession& session, HMENU popup)
{
    dbi_send<DBI_REQ_SECURITY_POPUP>(session, popup.value);
}

void DBI_DIALOGBOX(DbiSession& session, int first_word, int second_word)
{
    dbi_send<DBI_REQ_DIALOG_BOX>(session, {first_word, second_word});
}

// For requests chosen at run time. The assert checks that the request takes a table, which the
// template of the same name checks at compile time.
bool dbi_send_table(DbiSession& session, DbiRequest request, DbiTableEntry& table)
{
    assert(dbi_arguments_fit(request, DbiTableArgument{&table}));
    session.owner = table.owner;
    dbi_call(session, request, DbiTableArgument{&table});
    return session.result == DBI_RESULT_OK;
}

void DBI_CREATEPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table, const OdbPrimaryKeyDef& key)
{
    // The last slot, where the alter request has the old key, stays empty.
    dbi_send<DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX>(session, {&table, key, std::nullopt});
}

void DBI_CREATEFOREIGNKEYSYNTAX(DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& keys)
{
    dbi_send<DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX>(session, {&table, &keys, {}});
}

void DBI_ALTERPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table,
    const std::optional<OdbPrimaryKeyDef>& new_key, const std::optional<OdbPrimaryKeyDef>& old_key)
{
    dbi_send<DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX>(session, {&table, new_key, old_key});
}

void DBI_ALTERFOREIGNKEYSYNTAX(
    DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& new_keys, const DbiForeignKeyList& old_keys)
{
    // The new keys go by address, so the caller's list must live through the call.
    dbi_send<DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX>(session, {&table, &new_keys, old_keys});
}

void DBI_DELETESYNTAXLIST(DbiSession& session)
{
    session.syntax_list.clear();
}

int dbi_default_type_id(DbiSession& session, DbiType type)
{
    const std::optional<DbiDefaultType> found = dbi_query<DBI_REQ_DEFAULT_TYPE>(session, type);
    return found ? found->type_id : 0;
}

std::optional<DbiAttrHash> DBI_FORMATHASH(DbiSession& session)
{
    return load_hash<DBI_REQ_FORMAT_HASH>(session);
}

std::optional<DbiAttrHash> DBI_VALIDHASH(DbiSession& session)
{
    return load_hash<DBI_REQ_VALID_HASH>(session);
}

std::optional<DbiAttrHash> DBI_EDITSTYLEHASH(DbiSession& session)
{
    return load_hash<DBI_REQ_EDIT_STYLE_HASH>(session);
}

} // namespace kv
