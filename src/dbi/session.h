// One connection to a database, and the routines that open and end it. The record is the whole contract between callers
// and a driver: a request's code and arguments go in, and `result`, `sqlcode`, `errtext` and `answer` come back. Each
// request's argument and answer types are in dbi/request_types.h.
// Destroying a session releases all it holds, and rolls back what was not committed. A session must outlive a request
// that is running on it.
#pragma once

#include "dbi/records.h"
#include "dbi/request_types.h"
#include "dbi/requests.h"

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Values of DbiSession::result. Any other is an error code of the DBMS.
inline constexpr std::int32_t DBI_RESULT_OK = 0;
inline constexpr std::int32_t DBI_RESULT_NO_ROW = 1;       // DBI_FETCHNEXT past the last row
inline constexpr std::int32_t DBI_RESULT_INSTALLER_OK = 1; // listing drivers, configuring a source
inline constexpr std::int32_t DBI_RESULT_WARNING = 2;
inline constexpr std::int32_t DBI_RESULT_NO_DATA = 3; // the other fetches; no further result set
inline constexpr std::int32_t DBI_RESULT_CONVERSION_FAILED = 121;
inline constexpr std::int32_t DBI_RESULT_ERROR = 999;

// Values of DbiSession::sqlcode.
inline constexpr std::int32_t DBI_SQLCODE_OK = 0;
inline constexpr std::int32_t DBI_SQLCODE_NO_DEFINITION = 4; // DBI_VIEWTEXT answered a message
inline constexpr std::int32_t DBI_SQLCODE_NOT_FOUND = 100;
inline constexpr std::int32_t DBI_SQLCODE_ERROR = -1;

inline constexpr std::size_t DBI_MAX_ERRTEXT = 254;
inline constexpr std::uint32_t DBI_OPEN_READ_ONLY = 4 | 8; // either open flag forces it

enum class DbiPending : std::uint8_t {
    None,
    Response,  // an asynchronous call is running: only a cancel is served
    Cancelled, // and was cancelled: every request is ignored until it ends
    Rows,      // the caller is in a fetch loop: only fetches and a cancel are served
};

// A driver derives its per-session state from this.
struct DbiDriverBlock {
    virtual ~DbiDriverBlock() = default;
};

// The piece of SQL text that a scanner found, or could not read.
struct DbiTextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const DbiTextSpan&) const = default;
};

struct DbiSession;
using DbiDriverEntry = int (*)(DbiSession*);

struct DbiSession {
    DbiSession() = default;
    DbiSession(const DbiSession&) = delete;
    DbiSession& operator=(const DbiSession&) = delete;
    ~DbiSession();

    // The request and its arguments
    DbiRequest request = DBI_REQ_NONE;
    std::string sql_text;
    std::string owner;
    std::string cursor_name;
    // The bytes for the "?" markers of the statement that starts next, in order, bound as binary. That request takes
    // them, whether or not it succeeds.
    std::vector<std::string> binary_parameters;
    // Held by the caller for the length of the request, so that a request that the driver sends while serving
    // another leaves the other's arguments alone. None outside a request.
    const DbiArguments* arguments = nullptr;

    // Its outcome
    std::int32_t result = DBI_RESULT_OK;
    std::int32_t sqlcode = DBI_SQLCODE_OK;
    std::string errtext; // kept until the next failure
    DbiAnswer answer;
    DbiTextSpan error_position;
    DbiColumnList describe_list;
    std::vector<DbiSelectColumn> select_buffers;
    std::vector<std::string> syntax_list;
    HWND syntax_window{}; // in whose font generated lines are measured; none: not measured
    int syntax_width = 0; // the widest line so far

    // The connection
    std::string dbms;
    std::string logid;
    std::string logpass;
    std::string servername;
    std::string database;
    std::string userid; // also the owner of tables named without one
    std::string dbpass;
    std::string lock;
    std::string dbparm;
    std::string data_source;
    std::string return_data;
    std::int32_t connection = 0; // a small id, nonzero while connected
    std::uint32_t open_flags = 0;
    bool read_only = false;
    bool catalog_unavailable = false;
    bool already_described = false; // the painters' mark that describe_list is current
    bool prompt_for_source = false;
    bool source_declined = false; // the prompt for a source ended with none chosen, so no connect was tried
    bool never_delimit = false;
    bool backslash_escapes = false; // the DBMS reads a backslash in a string literal as an escape
    bool reuse_flag = false;        // `connection` was zeroed on a live session, to generate syntax only
    bool async = false;
    DbiPending pending = DbiPending::None;

    // Named attributes, absent until someone loads and stores them
    std::optional<DbiAttrHash> format_hash;
    std::optional<DbiAttrHash> valid_hash;
    std::optional<DbiAttrHash> editstyle_hash;

    DbiDriverEntry driver_entry = nullptr;
    std::unique_ptr<DbiDriverBlock> driver_block;
};
using DbiSessionPtr = std::unique_ptr<DbiSession>;

inline constexpr int DBI_CONNECT_MODE_PROMPT = 4;

struct DbiLoginBlock {
    std::string dbms;
    std::string servername;
    std::string logid;
    std::string logpass;
    std::string database;
    std::string userid;
    std::string dbpass;
    std::string lock;
    std::string dbparm;
    std::string caption; // of the driver's message boxes
    HWND parent{};
    int connect_mode = 0;
    bool read_only = false;
    bool no_catalog = false;
    bool quiet = false; // the driver shows no box: a failure is told only by the session's result and errtext
};

// These two always return a session; its `result` tells whether it is connected.
DbiSessionPtr DBI_LOGIN(std::string_view dbms, std::string_view servername, std::string_view logid,
    std::string_view logpass, std::string_view dbparm);
DbiSessionPtr DBI_DIALOGCONNECT(const DbiLoginBlock& login, std::uint32_t open_flags);

// Binds the driver without logging in; null when there is none for the DBMS.
DbiSessionPtr DBI_DUMMYCONNECT(std::uint32_t open_flags, std::string_view dbms);

// An empty argument leaves what the login learned.
void DBI_CONNECT(DbiSession& session, std::string_view database, std::string_view userid, std::string_view dbpass,
    std::string_view lock);

// A second session whose statement stays open beside the first's, or null. It may safely outlive its parent; its
// requests then fail.
DbiSessionPtr DBI_CURSORCONNECT(DbiSession& session);
DbiSessionPtr DBI_GFCURSORCONNECT(DbiSession& session);

void DBI_DISCONNECT(DbiSessionPtr session);
void DBI_TERMINATESQL(DbiSessionPtr session);

// False for results 0, 1 and 2.
bool DBI_ERRORSQL(const DbiSession& session);

// Whether a request has found the DBMS gone from the session's connection, which then serves nothing more until it
// is made anew. A session that is not connected was never lost.
bool dbi_connection_lost(DbiSession& session);

// Call the driver with the session as the caller prepared it.
void DBI_ATTRINFO(DbiSession& session);
void DBI_DATABASEINFO(DbiSession& session);

// Sends one request with the arguments given, and leaves its outcome and its answer in the session. The code is
// known only at run time: a driver refuses arguments of another type than the request's.
void dbi_call(DbiSession& session, DbiRequest request, const DbiArguments& arguments);

template <DbiRequest R>
void dbi_call(DbiSession& session, DbiArgumentsOf<R> arguments = {})
{
    dbi_call(session, R, DbiArguments(std::move(arguments)));
}

// Sends a request that takes no arguments; true when its result is 0.
bool dbi_send(DbiSession& session, DbiRequest request);

template <DbiRequest R>
bool dbi_send(DbiSession& session, DbiArgumentsOf<R> arguments = {})
{
    dbi_call<R>(session, std::move(arguments));
    return session.result == DBI_RESULT_OK;
}

// Sends a request that answers a number, such as a capability question; 0 when it gives none.
std::int32_t dbi_ask(DbiSession& session, DbiRequest request);

template <DbiRequest R>
std::int32_t dbi_ask(DbiSession& session, DbiArgumentsOf<R> arguments)
    requires std::same_as<DbiAnswerOf<R>, DbiNumber>
{
    dbi_call<R>(session, std::move(arguments));
    const auto* number = std::get_if<DbiNumber>(&session.answer);
    return number ? static_cast<std::int32_t>(*number) : 0;
}

// Moves the answer of the request just sent out of the session, whatever its result.
template <DbiRequest R>
std::optional<DbiAnswerOf<R>> dbi_take_answer(DbiSession& session)
{
    std::optional<DbiAnswerOf<R>> taken;
    if (auto* held = std::get_if<DbiAnswerOf<R>>(&session.answer))
        taken = std::move(*held);
    session.answer = {};
    return taken;
}

// Sends a request and takes its answer, if it succeeded and gave one.
template <DbiRequest R>
std::optional<DbiAnswerOf<R>> dbi_query(DbiSession& session, DbiArgumentsOf<R> arguments = {})
{
    if (!dbi_send<R>(session, std::move(arguments)))
        return std::nullopt;
    return dbi_take_answer<R>(session);
}

// For a request without arguments whose code is known only at run time, among several that give one type of
// answer. The debug build checks that the type is the request's.
template <typename Answer>
std::optional<Answer> dbi_query(DbiSession& session, DbiRequest request)
{
    assert(dbi_answer_fits(request, DbiAnswer(Answer{})));
    if (!dbi_send(session, request))
        return std::nullopt;
    std::optional<Answer> taken;
    if (auto* held = std::get_if<Answer>(&session.answer))
        taken = std::move(*held);
    session.answer = {};
    return taken;
}

// For a driver: the arguments of the request it serves, or null when they are of another type.
template <DbiRequest R>
const DbiArgumentsOf<R>* dbi_arguments(const DbiSession& session)
{
    return session.arguments ? std::get_if<DbiArgumentsOf<R>>(session.arguments) : nullptr;
}

// For a driver: answers the request it serves.
template <DbiRequest R>
void dbi_answer(DbiSession& session, DbiAnswerOf<R> answer)
{
    session.answer = std::move(answer);
}

// Records a failure as a driver would.
void dbi_fail(DbiSession& session, std::string_view text, std::int32_t result = DBI_RESULT_ERROR);

// "kvodb030.dll" for "ODBC".
std::string DBI_LIBRARYNAME(std::string_view dbms);

// A small number that identifies the connection, unless the driver has another for that kind; never an address.
std::int32_t DBI_DBHANDLE(DbiSession& session, int kind);

} // namespace kv
