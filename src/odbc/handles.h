// Owners of the driver manager's handles. A call that fails throws OdbFailure, which the driver's entry
// turns into the session's result; nothing is thrown past it. Texts are Windows-1252 on this side
// and UTF-8 on the other. The driver keeps to ODBC 2 behaviour.
#pragma once

#include "dbi/session.h"

#include <sql.h>
#include <sqlext.h>

namespace kv {

struct OdbFailure {
    std::string text;
    std::int32_t result = DBI_RESULT_ERROR;

    // Whether the ODBC driver said that it lacks the function.
    bool is_unsupported() const;
    // The DBMS can no longer be reached on the connection: it has to be made again.
    bool is_connection_lost() const;
};

[[noreturn]] void odb_throw(std::string_view text, std::int32_t result = DBI_RESULT_ERROR);

// The failure behind a return code, read from the handle that the call was made on.
OdbFailure odb_error(SQLRETURN code, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement);

// A text argument of an ODBC call. An empty text is passed as an absent one.
class OdbArgument {
public:
    explicit OdbArgument(std::string_view text);
    SQLCHAR* data();
    SQLSMALLINT length() const { return utf8_.empty() ? 0 : SQL_NTS; }

private:
    std::string utf8_;
};

// The zero-terminated text that an ODBC call wrote.
std::string odb_text_from(const SQLCHAR* utf8);

// The process has one environment, which lives as long as somebody uses it.
class OdbEnvironment {
public:
    static std::shared_ptr<OdbEnvironment> acquire();
    OdbEnvironment();
    OdbEnvironment(const OdbEnvironment&) = delete;
    ~OdbEnvironment();

    SQLHENV handle() const { return handle_; }

private:
    SQLHENV handle_ = SQL_NULL_HENV;
};

class OdbStatement;

// Shared by a session and its cursor sessions. Closing it leaves their statements without a handle,
// so that they fail cleanly.
class OdbConnection {
public:
    OdbConnection();
    OdbConnection(const OdbConnection&) = delete;
    ~OdbConnection();

    SQLHDBC handle() const { return handle_; }
    void check(SQLRETURN code) const;
    void close();

    std::optional<std::string> info_text(SQLUSMALLINT kind) const;
    std::string required_info_text(SQLUSMALLINT kind) const;

    template <typename Number>
    Number info_number(SQLUSMALLINT kind, Number fallback = 0) const
    {
        Number value = 0;
        return SQL_SUCCEEDED(SQLGetInfo(handle_, kind, &value, sizeof value, nullptr)) ? value : fallback;
    }

    void set_option(SQLUSMALLINT option, SQLULEN value) const;
    void end_transaction(SQLUSMALLINT completion) const;

    // Once a call finds the DBMS gone, the connection stays lost for every session that shares it: a server that
    // comes back knows nothing of it.
    void mark_lost_after(const OdbFailure& failure);
    bool is_lost() const { return lost_; }

private:
    friend OdbStatement;

    std::shared_ptr<OdbEnvironment> environment_;
    SQLHDBC handle_ = SQL_NULL_HDBC;
    std::vector<OdbStatement*> statements_;
    bool lost_ = false;
};

// The object that a catalog function is asked about.
struct OdbObjectName {
    std::string qualifier;
    std::string owner;
    std::string name;
    // Where `name` is a pattern that other tables may match as well, the one that is meant.
    std::string exact_name;
};

class OdbStatement {
public:
    explicit OdbStatement(std::shared_ptr<OdbConnection> connection);
    OdbStatement(const OdbStatement&) = delete;
    ~OdbStatement();

    SQLHSTMT handle() const { return handle_; }
    void check(SQLRETURN code) const;
    OdbFailure failure(SQLRETURN code) const;
    // False when the ODBC driver does not take the option.
    bool try_option(SQLUSMALLINT option, SQLULEN value) const;

    void execute(std::string_view sql) const;
    int column_count() const;
    // False after the last row.
    bool fetch() const;

    // Values of the current row, of any length; columns count from 1 and are read in rising order.
    std::optional<std::string> bytes(int column, SQLSMALLINT c_type) const;
    std::optional<std::string> optional_text(int column) const;
    std::optional<std::int32_t> optional_number(int column) const;
    std::string text(int column) const { return optional_text(column).value_or(""); }
    std::int32_t number(int column) const { return optional_number(column).value_or(0); }

    // Calls a catalog function whose arguments start with qualifier, owner and name.
    template <typename Function, typename... Rest>
    void ask(Function function, const OdbObjectName& object, Rest... rest) const
    {
        OdbArgument qualifier(object.qualifier);
        OdbArgument owner(object.owner);
        OdbArgument name(object.name);
        check(function(handle_, qualifier.data(), qualifier.length(), owner.data(), owner.length(), name.data(),
            name.length(), rest...));
    }

    void ask_tables(const OdbObjectName& table) const;
    void ask_columns(const OdbObjectName& table, std::string_view column = {}) const;

private:
    friend OdbConnection;

    std::shared_ptr<OdbConnection> connection_;
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// Repeats a call for as long as an asynchronous statement is still busy with it.
template <typename Call>
SQLRETURN odb_complete(Call call)
{
    SQLRETURN code = call();
    while (code == SQL_STILL_EXECUTING)
        code = call();
    return code;
}

} // namespace kv
