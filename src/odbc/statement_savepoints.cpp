// Savepoints of the driver's own around each statement of a transaction, for a data source on which a failed
// statement aborts the whole transaction. The ODBC driver's own guard is left off for such a source (the profile's
// driver settings turn it off): it loses track of its savepoint once a cursor has fetched from the server, and then
// rolls the whole transaction back at the next failure. A statement costs two more round trips to the server, and a
// fetch none until it fails.
#include "odbc/block.h"
#include "odbc/handlers.h"

namespace kv {
namespace {

constexpr std::string_view savepoint = "SAVEPOINT kv_statement";
constexpr std::string_view rollback_to_savepoint = "ROLLBACK TO SAVEPOINT kv_statement";
constexpr std::string_view release_savepoint = "RELEASE SAVEPOINT kv_statement";

// A cursor session shares its parent's connection, and so its transaction, without a flag of its own for it.
bool in_transaction(const OdbExtensionBlock& block)
{
    SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
    SQLGetConnectOption(block.connection->handle(), SQL_AUTOCOMMIT, &autocommit);
    return autocommit == SQL_AUTOCOMMIT_OFF;
}

void run(const OdbExtensionBlock& block, std::string_view sql)
{
    OdbStatement(block.connection).execute(sql);
}

void say_transaction_lost(OdbFailure& failure)
{
    failure.text += odb_text::transaction_lost;
}

} // namespace

bool odb_guards_statements(DbiSession& session)
{
    if (!session.driver_block)
        return false;
    const OdbExtensionBlock& block = odb_block(session);
    return block.connection && block.source.statement_savepoints && in_transaction(block);
}

void odb_run_guarded(DbiSession& session, void (*handler)(DbiSession&))
{
    const OdbExtensionBlock& block = odb_block(session);
    run(block, savepoint);
    try {
        handler(session);
    } catch (OdbFailure& failure) {
        try {
            run(block, rollback_to_savepoint);
            run(block, release_savepoint);
        } catch (const OdbFailure&) {
            say_transaction_lost(failure);
        }
        throw;
    }
    run(block, release_savepoint);
}

// A value that cannot be converted fails a fetch as well, and leaves the transaction as it was.
void odb_fetch_guarded(DbiSession& session, void (*handler)(DbiSession&))
{
    try {
        handler(session);
    } catch (OdbFailure& failure) {
        try {
            const OdbExtensionBlock& block = odb_block(session);
            run(block, savepoint);
            run(block, release_savepoint);
        } catch (const OdbFailure&) {
            say_transaction_lost(failure);
        }
        throw;
    }
}

} // namespace kv
