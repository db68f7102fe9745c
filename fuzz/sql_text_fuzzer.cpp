// Every reader of text in the database interface and the ODBC driver, on a real connection.
#include "dbi/dbparm.h"
#include "dbi/kvselect.h"
#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "dbi/text.h"
#include "odbc/connect_string.h"
#include "odbc/pattern_tokens.h"

#include <cstdlib>

namespace {

using namespace kv;

// Logs in and creates the table on the first call only. Later inputs get the same session, with
// whatever state earlier ones left in it.
DbiSession& connected_session()
{
    static DbiSession* const session = [] {
        DbiSessionPtr opened =
            DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm("Driver=SQLite3;Database=:memory:"));
        // A nonzero result means that the statement failed. Without the table the inputs would
        // have no real columns to name, so the run stops.
        if (DBI_STEP(*opened, "create table t (a integer, b varchar(9))"))
            std::abort();
        // Released from its owner, the session is never closed and lasts as long as the process.
        return opened.release();
    }();
    return *session;
}

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void scan_select(DbiSession& session, std::string_view sql)
{
    // The parsed FROM list is handed to the column parsers below, so it has to come first.
    const DbiFromList from = DBI_PARSEFROM(session, sql);
    DBI_PARSECOLLIST(session, sql, from, true);
    for (const DbiClause clause : {DbiClause::GroupBy, DbiClause::OrderBy})
        DBI_PARSECOLSUBSET(session, sql, from, true, clause);
    for (const DbiClause clause : {DbiClause::Where, DbiClause::Having}) {
        DBI_PARSEWHERE(session, sql, clause);
        // The reported error must lie within the text, whichever clause was parsed: with 10 bytes,
        // offset 7 and length 3 pass, but length 4 aborts.
        require(session.error_position.offset + session.error_position.length <= sql.size());
    }
    // The request below has no text argument, so the statement is put in the session first.
    session.sql_text = sql;
    dbi_send(session, DBI_REQ_READ_OUTER_JOIN);
    DBI_PARSEIDENTIFIER(session, sql);
    DBI_GETCOLUMNEXPRESSION(sql, 2);
    DBI_PARSEKEYWORDS(sql);
    DBI_PARSEBASICSELECT(sql);
    DBI_LOOKFORKEYWORD(sql, "order by");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DbiSession& session = connected_session();
    scan_select(session, text);
    DBI_KVTOSQL(text, session);
    // A copy, because the input itself is read-only and this call takes a string of its own.
    std::string with_arguments(text);
    DBI_KVTOARGS(with_arguments);

    DBI_PARSEPARMS(text);
    session.dbparm = text;
    DBI_REPLACEDBPARM(session, "Async", "1");
    odb_without_password(text);
    odb_tokenize_pattern(text);
    require(DBI_TEXT2CTRLCHARS(DBI_CTRLCHARS2TEXT(text)) == text);
    return 0;
}
