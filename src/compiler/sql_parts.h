// The pieces from which the record of an embedded SQL statement is put together. Those that answer
// false have recorded a message.
//
// From a statement's keyword to its end, code is compiled aside: every variable that the statement
// names becomes an expression block in the constant pool.
#pragma once

#include "compiler/context.h"

namespace kv {

// The session lent for this compile; null when there is none.
DbiSession* cm_sql_get_session(CmContext& cm);

// Adds the pending variable, if any, to the text or to the INTO list.
void cm_sql_flush_host_var(CmContext& cm);
void cm_sql_flush_into_var(CmContext& cm);

// Each stores its part of the statement and enters it in the record.
bool cm_sql_store_host_vars(CmContext& cm, OtSqlStatement& record);
bool cm_sql_store_into_vars(CmContext& cm, OtSqlStatement& record);
bool cm_sql_store_text(CmContext& cm, ObConstOffset& place, std::string_view text);
// The object after USING, or else sqlca.
bool cm_sql_transaction(CmContext& cm, OtSqlStatement& record);

} // namespace kv
