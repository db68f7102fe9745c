// The database administration sheet: typed SQL run statement by statement on the painters' shared
// connection, a select and each result set of a procedure shown in a preview of its own.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

// Signs on to the shared connection unless the caller lent its own; titles the sheet by it.
void ps_dba_connect(PsSheet& sheet, bool caller_holds_connection);
// Commits; signs off again what ps_dba_connect signed on to.
void ps_dba_disconnect(PsSheet& sheet);
// Execute SQL, or Explain SQL: every statement of the editor's text in order, until one fails and the
// user stops.
void ps_dba_run(PsSheet& sheet, bool explain = false);
// Shows the DBMS's plan for the statement; 1 to go on, 0 to stop.
int ps_dba_explain(PsSheet& sheet, const std::string& statement, int line);
// View Syntax, or Procedure Syntax: a view's or procedure's source pasted into the editor.
void ps_syntax_dialog(PsSheet& sheet, bool procedures);

// The running numbers of one Execute's preview titles, "Select 1" and "Procedure Results 1".
struct PsRunNumbers {
    int selects = 0;
    int procedures = 0;
};

// 1 to go on with the next statement, 0 to stop. A select, and each result set of a procedure,
// opens a preview.
int ps_dba_execute(PsSheet& sheet, std::string statement, int line, PsRunNumbers& numbers);
// A command that the DBMS added to the Objects menu, handed back to it.
void ps_dba_driver_dialog(PsSheet& sheet, int command);

} // namespace kv
