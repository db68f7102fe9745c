// What the database holds, its extended attributes, and the statements that change them. A routine that fails returns
// nothing and leaves the reason in the session.
#pragma once

#include "dbi/session.h"

namespace kv {

DbiTableList DBI_DATABASELOAD(DbiSession& session);
// The tables of that name; all of them when it is empty.
DbiTableList DBI_TABLELOAD(DbiSession& session, std::string_view name = {}, std::string_view owner = {});
DbiTableList DBI_PRIMARYKEYREFERENCES(DbiSession& session, std::string_view table, std::string_view owner);

// Fills the entry's columns and indexes and, if asked, its keys. True for a view or an indexed table.
bool DBI_TABLEEXPLODE(DbiSession& session, DbiTableEntry& table, bool with_keys);

// The columns that identify a row; empty when there are none.
std::vector<std::string> DBI_UNIQUEKEY(DbiSession& session, std::string_view table, std::string_view owner);
std::string DBI_VIEWTEXT(DbiSession& session, std::string_view view, std::string_view owner);
std::vector<DbiProcedure> DBI_PROCINFO(DbiSession& session);
std::string DBI_PROCTEXT(DbiSession& session, const DbiProcedure& procedure);
// Puts the procedure's parameters into describe_list.
void DBI_PROCDESCRIBE(DbiSession& session, std::string_view procedure);
DbiForeignKeyOptions DBI_GETFOREIGNKYOPTIONS(DbiSession& session);
// The driver adds the DBMS's security items to the popup menu; a command of theirs comes back to it
// through DBI_DIALOGBOX, with the window that owns the dialog.
void DBI_SECURITYPOPUP(DbiSession& session, HMENU popup);
void DBI_DIALOGBOX(DbiSession& session, int first_word, int second_word);

// Sends a request whose argument is a table, such as DBI_REQ_CREATE_TABLE, with the table's owner; true when it
// succeeded.
bool dbi_send_table(DbiSession& session, DbiRequest request, DbiTableEntry& table);

template <DbiRequest R>
bool dbi_send_table(DbiSession& session, DbiTableEntry& table)
    requires std::same_as<DbiArgumentsOf<R>, DbiTableArgument>
{
    session.owner = table.owner;
    return dbi_send<R>(session, {&table});
}

template <DbiRequest R>
std::optional<DbiAnswerOf<R>> dbi_query_table(DbiSession& session, DbiTableEntry& table)
    requires std::same_as<DbiArgumentsOf<R>, DbiTableArgument>
{
    session.owner = table.owner;
    return dbi_query<R>(session, {&table});
}

// These two extend the CREATE TABLE statement that is last in syntax_list.
void DBI_CREATEPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table, const OdbPrimaryKeyDef& key);
void DBI_CREATEFOREIGNKEYSYNTAX(DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& keys);
void DBI_ALTERPRIMARYKEYSYNTAX(DbiSession& session, DbiTableEntry& table,
    const std::optional<OdbPrimaryKeyDef>& new_key, const std::optional<OdbPrimaryKeyDef>& old_key);
void DBI_ALTERFOREIGNKEYSYNTAX(
    DbiSession& session, DbiTableEntry& table, DbiForeignKeyList& new_keys, const DbiForeignKeyList& old_keys);
void DBI_DELETESYNTAXLIST(DbiSession& session);

// The DBMS's type for one of ours, or its first type when it has none such; 0 when it cannot tell.
int dbi_default_type_id(DbiSession& session, DbiType type);

// Load the named attributes without storing them in the session. Nothing, and no error, when the catalog is
// unavailable.
std::optional<DbiAttrHash> DBI_FORMATHASH(DbiSession& session);
std::optional<DbiAttrHash> DBI_VALIDHASH(DbiSession& session);
std::optional<DbiAttrHash> DBI_EDITSTYLEHASH(DbiSession& session);

// Gives the columns in describe_list, which describes `select`, their extended attributes, and loads the session's
// three hashes. Returns describe_list, or null on failure.
DbiColumnList* DBI_DESCRIBEEXTRA(DbiSession& session, std::string_view select);

} // namespace kv
