// What creating and altering a table share: sending a description for the driver to generate from, and running the
// statements it generated.
#pragma once

#include "dbi/session.h"
#include "painters/table/model.h"

#include <string>

namespace kv {

struct PdtRun {
    bool ran_any = false; // a statement completed
    bool failed = false;
    std::string error; // the failing statement's message
};

// A change starts on a connection that works: one that a request found lost, as while the change's dialog was open,
// is made anew first, as before the painter's own commands. False, once the sign-on has said why, when none is left.
bool pdt_renew_connection(PdtSheet& sheet, HWND window);
// Sends a syntax request with the painter window to measure lines on, and keeps the widest line.
bool pdt_send_description(PdtSheet& sheet, HWND window, DbiRequest request, DbiTableEntry& entry);
void pdt_prepare_syntax(PdtSheet& sheet, HWND window);
void pdt_take_syntax_width(PdtSheet& sheet);
// Stops at the first statement that fails.
PdtRun pdt_run_statement_list(PdtSheet& sheet);
// A failed commit is a failed run.
bool pdt_commit(PdtSheet& sheet, PdtRun& run);
// Runs the generated list inside a transaction where the DBMS runs DDL in one, and commits it; a failure there is
// rolled back, so that nothing of the list ran.
PdtRun pdt_run_statement_list_in_transaction(PdtSheet& sheet);

} // namespace kv
