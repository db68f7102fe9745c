// One connection to a database, and the routines that open and end it. The record is the whole contract between callers
// and a driver: a request's code and arguments go in, and `result`, `sqlcode`, `errtext` and `answer` come back.
// Destroying a session releases all it holds, and rolls back what was not committed. A session must outlive a request
// that is running on it.
#pragma once

#include "dbi/records.h"
#include "dbi/requests.h"
#include "dbi/slot.h"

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
    int arg_word = 0;
    DbiSlot arg_ptr;
    DbiSlot arg_ptr2;
    DbiSlot arg_ptr3;
    DbiSlot arg_ptr4;
    DbiSlot arg_ptr5;

    // Its outcome
    std::int32_t result = DBI_RESULT_OK;
    std::int32_t sqlcode = DBI_SQLCODE_OK;
    std::string errtext; // kept until the next failure
    DbiSlot answer;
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

// Call the driver with the session as the caller prepared it.
void DBI_ATTRINFO(DbiSession& session);
void DBI_DATABASEINFO(DbiSession& session);

// Sends one request; true when its result is 0.
bool dbi_send(DbiSession& session, DbiRequest request);

// Sends a request that answers a number, such as a capability question.
std::int32_t dbi_ask(DbiSession& session, DbiRequest request);

// Sends a request and takes its answer, if it succeeded and gave one.
template <typename Answer>
std::optional<Answer> dbi_query(DbiSession& session, DbiRequest request)
{
    if (!dbi_send(session, request))
        return std::nullopt;
    return session.answer.take<Answer>();
}

// Records a failure as a driver would.
void dbi_fail(DbiSession& session, std::string_view text, std::int32_t result = DBI_RESULT_ERROR);

// "kvodb030.dll" for "ODBC".
std::string DBI_LIBRARYNAME(std::string_view dbms);

// A small number that identifies the connection, unless the driver has another for that kind; never an address.
std::int32_t DBI_DBHANDLE(DbiSession& session, int kind);

} // namespace kv
