// The statements that work on a declared cursor or procedure.
//
// A declaration makes no code: it is a record in a constant pool, reached through a hidden variable.
// In each statement's step the second word is the scope of that variable.
#pragma once

#include "interp/sql_operands.h"
#include "interp/transactions.h"

namespace kv {

struct OtCursor {
    OtStatementId id;
    bool is_procedure;
    OtSqlOperands operands; // of the declaration
    OtSqlStatement declaration;
    ObInstanceRef transaction;
};

// Nothing after an error has been raised.
std::optional<OtCursor> rtdb_find_cursor(const ObRoutineFrame& frame, std::uint16_t variable, std::uint16_t scope);
// Null, with R0201 or R0202 in the status, when it is not open.
OtOpenStatement* rtdb_find_open(ObContext& context, RtTransBinding& binding, const OtCursor& cursor);

// The first word is the variable.
void rtdb_open(const ObRoutineFrame& frame, const RtStep& step);
void rtdb_close(const ObRoutineFrame& frame, const RtStep& step);
// The first word is a statement record.
void rtdb_open_dynamic(const ObRoutineFrame& frame, const RtStep& step);
void rtdb_fetch(const ObRoutineFrame& frame, const RtStep& step);

} // namespace kv
