// Environment, connection and statement handles, and the text of their errors.
#include "odbc/handles.h"

#include "odbc/messages.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <fmt/core.h>
#include <utility>

namespace kv {
namespace {

// Owns the ODBC handles and turns failing return codes into OdbFailure. A statement shares
// ownership of its connection, and the connection of the environment, so handles are freed in the
// order that ODBC demands: statement, connection, environment. The connection also keeps plain
// pointers to its statements, so that closing it can drop their handles while the objects live on.
// Errors pass through the check methods to odb_error, whose text starts with the SQLSTATE that the
// failure's own tests read back.
constexpr std::string_view state_prefix = "SQLSTATE = ";
constexpr SQLSMALLINT text_buffer_size = 1024;
constexpr std::size_t first_piece_size = 512;

} // namespace

// Relies on odb_error putting the prefix and the state first; a change to that layout breaks this
// test and the next.
bool OdbFailure::is_unsupported() const
{
    return text.starts_with(std::string(state_prefix) + "IM001");
}

bool OdbFailure::is_connection_lost() const
{
    // Matches the whole class 08, so both 08001 and 08S01 count.
    return text.starts_with(std::string(state_prefix) + "08");
}

void odb_throw(std::string_view text, std::int32_t result)
{
    throw OdbFailure{std::string(text), result};
}

OdbFailure odb_error(SQLRETURN code, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement)
{
    // These three codes are answered before SQLError is asked, as they have fixed texts of their
    // own.
    if (code == SQL_INVALID_HANDLE)
        return {std::string(odb_text::invalid_handle)};
    if (code == SQL_NO_DATA_FOUND)
        return {std::string(odb_text::no_data), code};
    if (code == SQL_NEED_DATA)
        return {std::string(odb_text::need_data), code};

    // Zeroed buffers stay terminated if SQLError writes nothing, and the empty message then shows
    // that there was no record.
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLCHAR message[text_buffer_size] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // SQLError reads from the statement if one is given, else the connection, else the
    // environment. Only one record is fetched.
    SQLError(environment, connection, statement, state, &native, message, text_buffer_size, &length);
    if (message[0] == 0)
        return {std::string(odb_text::no_message)};

    // These results mean success, a warning or the end of the rows, so no DBMS may claim them.
    const bool is_reserved = native >= DBI_RESULT_OK && native <= DBI_RESULT_NO_DATA;
    return {fmt::format("{}{}\r\n{}", state_prefix, odb_text_from(state), odb_text_from(message)),
        is_reserved ? DBI_RESULT_ERROR : native};
}

OdbArgument::OdbArgument(std::string_view text)
    : utf8_(to_utf8(text))
{
}

SQLCHAR* OdbArgument::data()
{
    // The pointer is into this object, which therefore has to outlive the ODBC call.
    return utf8_.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(utf8_.data());
}

std::string odb_text_from(const SQLCHAR* utf8)
{
    return from_utf8(reinterpret_cast<const char*>(utf8));
}

std::shared_ptr<OdbEnvironment> OdbEnvironment::acquire()
{
    // A weak pointer, so that this static does not itself keep the environment alive: once the
    // last owner is gone, the next call makes a new one.
    static std::weak_ptr<OdbEnvironment> current;
    std::shared_ptr<OdbEnvironment> environment = current.lock();
    if (!environment) {
        environment = std::make_shared<OdbEnvironment>();
        current = environment;
    }
    return environment;
}

OdbEnvironment::OdbEnvironment()
{
    // Throwing here means that the destructor does not run, so a handle that was never allocated
    // is not freed.
    if (!SQL_SUCCEEDED(SQLAllocEnv(&handle_)))
        odb_throw(odb_text::no_environment);
}

OdbEnvironment::~OdbEnvironment()
{
    SQLFreeEnv(handle_);
}

OdbConnection::OdbConnection()
    : environment_(OdbEnvironment::acquire())
{
    if (!SQL_SUCCEEDED(SQLAllocConnect(environment_->handle(), &handle_)))
        odb_throw(odb_text::no_connection);
}

OdbConnection::~OdbConnection()
{
    close();
}

void OdbConnection::check(SQLRETURN code) const
{
    if (!SQL_SUCCEEDED(code))
        throw odb_error(code, SQL_NULL_HENV, handle_, SQL_NULL_HSTMT);
}

void OdbConnection::close()
{
    if (!handle_)
        return;
    // The list is emptied first and each handle set to null, so a statement destroyed later
    // neither frees its handle twice nor looks for itself in the list.
    for (OdbStatement* statement : std::exchange(statements_, {}))
        SQLFreeStmt(std::exchange(statement->handle_, nullptr), SQL_DROP);
    // A data source refuses to disconnect inside a transaction.
    SQLTransact(SQL_NULL_HENV, handle_, SQL_ROLLBACK);
    SQLDisconnect(handle_);
    SQLFreeConnect(std::exchange(handle_, nullptr));
}

std::string OdbConnection::required_info_text(SQLUSMALLINT kind) const
{
    SQLCHAR text[text_buffer_size] = {};
    check(SQLGetInfo(handle_, kind, text, text_buffer_size, nullptr));
    return odb_text_from(text);
}

std::optional<std::string> OdbConnection::info_text(SQLUSMALLINT kind) const
{
    SQLCHAR text[text_buffer_size] = {};
    // A failure is an absent value here, where required_info_text throws.
    if (!SQL_SUCCEEDED(SQLGetInfo(handle_, kind, text, text_buffer_size, nullptr)))
        return std::nullopt;
    return odb_text_from(text);
}

void OdbConnection::set_option(SQLUSMALLINT option, SQLULEN value) const
{
    check(SQLSetConnectOption(handle_, option, value));
}

void OdbConnection::mark_lost_after(const OdbFailure& failure)
{
    SQLULEN dead = SQL_CD_FALSE;
    const bool said_dead =
        SQL_SUCCEEDED(SQLGetConnectAttr(handle_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
    // Once set, the flag stays set. The driver's own word counts too, since a failure may carry a
    // state outside class 08; if the attribute cannot be read, it counts as not dead.
    lost_ = lost_ || failure.is_connection_lost() || said_dead;
}

void OdbConnection::end_transaction(SQLUSMALLINT completion) const
{
    check(SQLTransact(SQL_NULL_HENV, handle_, completion));

    // A driver that has lost its server has no transaction left, and calls committing that a success.
    SQLULEN dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(handle_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
        odb_throw(odb_text::connection_lost);
}

OdbStatement::OdbStatement(std::shared_ptr<OdbConnection> connection)
    : connection_(std::move(connection))
{
    // The error is read from the connection, as there is no statement handle yet. If this throws,
    // the object has not been listed, so no dangling pointer remains.
    connection_->check(SQLAllocStmt(connection_->handle(), &handle_));
    connection_->statements_.push_back(this);
}

OdbStatement::~OdbStatement()
{
    if (!handle_)
        return;
    SQLFreeStmt(handle_, SQL_DROP);
    std::erase(connection_->statements_, this);
}

OdbFailure OdbStatement::failure(SQLRETURN code) const
{
    return odb_error(code, SQL_NULL_HENV, SQL_NULL_HDBC, handle_);
}

void OdbStatement::check(SQLRETURN code) const
{
    if (!SQL_SUCCEEDED(code))
        throw failure(code);
}

bool OdbStatement::try_option(SQLUSMALLINT option, SQLULEN value) const
{
    return SQL_SUCCEEDED(SQLSetStmtOption(handle_, option, value));
}

void OdbStatement::execute(std::string_view sql) const
{
    // The temporary argument lives until the whole expression ends, and so throughout the call.
    check(SQLExecDirect(handle_, OdbArgument(sql).data(), SQL_NTS));
}

int OdbStatement::column_count() const
{
    SQLSMALLINT count = 0;
    check(odb_complete([&] { return SQLNumResultCols(handle_, &count); }));
    return count;
}

bool OdbStatement::fetch() const
{
    const SQLRETURN code = SQLFetch(handle_);
    // Has to come before the check, which would throw at the end of the rows.
    if (code == SQL_NO_DATA_FOUND)
        return false;
    check(code);
    return true;
}

// Reads in pieces and joins them. For 2000 bytes of text, the first call has room for 512 and
// reports 2000 left, so 512 are kept and the next room is 1488, which takes the rest.
std::optional<std::string> OdbStatement::bytes(int column, SQLSMALLINT c_type) const
{
    // Character data gets a closing zero in every piece; it needs a byte of its own and is cut off
    // before the next piece is appended.
    const std::size_t terminator = c_type == SQL_C_CHAR ? 1 : 0;
    std::string value;
    std::size_t room = first_piece_size;
    while (true) {
        const std::size_t start = value.size();
        value.resize(start + room + terminator);
        SQLLEN left = 0;
        const SQLRETURN code = odb_complete([&] {
            return SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), c_type, &value[start],
                static_cast<SQLLEN>(room + terminator), &left);
        });
        // Nothing is left to read, so what has been gathered so far is the value.
        if (code == SQL_NO_DATA_FOUND)
            left = 0;
        else
            check(code);
        if (left == SQL_NULL_DATA)
            return std::nullopt;
        if (left != SQL_NO_TOTAL && std::cmp_less_equal(left, room)) {
            value.resize(start + static_cast<std::size_t>(left));
            return value;
        }
        value.resize(start + room);
        // With no total known, the room equals what has been read, so the buffer doubles: 512,
        // 1024, 2048.
        room = left == SQL_NO_TOTAL ? value.size() : static_cast<std::size_t>(left) - room;
    }
}

std::optional<std::string> OdbStatement::optional_text(int column) const
{
    // Converting only the joined value keeps a UTF-8 character whole that was split between two
    // pieces.
    const std::optional<std::string> utf8 = bytes(column, SQL_C_CHAR);
    return utf8 ? std::optional(from_utf8(*utf8)) : std::nullopt;
}

std::optional<std::int32_t> OdbStatement::optional_number(int column) const
{
    std::int32_t value = 0;
    SQLLEN indicator = 0;
    check(SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_LONG, &value, sizeof value, &indicator));
    // The indicator tells NULL from a real 0.
    return indicator == SQL_NULL_DATA ? std::nullopt : std::optional(value);
}

void OdbStatement::ask_tables(const OdbObjectName& table) const
{
    // The absent last argument puts no limit on the table type.
    ask(SQLTables, table, nullptr, SQLSMALLINT{0});
}

void OdbStatement::ask_columns(const OdbObjectName& table, std::string_view column) const
{
    // An empty column becomes an absent pattern, which asks for all columns.
    OdbArgument pattern(column);
    ask(SQLColumns, table, pattern.data(), pattern.length());
}

} // namespace kv
