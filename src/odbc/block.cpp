// Reaching a session's block.
#include "odbc/block.h"

namespace kv {

OdbExtensionBlock::~OdbExtensionBlock()
{
    // A block that shares its connection leaves it open for the others.
    if (connection && !shares_connection)
        connection->close();
}

OdbExtensionBlock& odb_block(DbiSession& session)
{
    if (!session.driver_block)
        odb_throw(odb_text::no_block);
    // The cast is unchecked and relies on the session's block being this driver's.
    return static_cast<OdbExtensionBlock&>(*session.driver_block);
}

OdbWork& odb_work(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    if (!block.work)
        odb_throw(odb_text::invalid_handle);
    return *block.work;
}

} // namespace kv
