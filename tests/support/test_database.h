// A real, empty database for one test: a SQLite file in the sandbox, or a database on the PostgreSQL
// server that scripts/with-postgres started. Every failure throws, a missing server too.
//
//     class Orders : public testing::TestWithParam<test::Dbms> {
//         test::TestDatabase database {GetParam()};
//     };
//     INSTANTIATE_TEST_SUITE_P(, Orders, testing::ValuesIn(test::all_dbms), testing::PrintToStringParamName());
#pragma once

#include "dbi/session.h"

#include <iosfwd>

namespace kv::test {

// PostgreSQLEscapes is a PostgreSQL database whose string literals take backslash escapes.
enum class Dbms { SQLite, PostgreSQL, PostgreSQLEscapes };
inline constexpr Dbms all_dbms[] = {Dbms::SQLite, Dbms::PostgreSQL};
// For what depends on how string literals are read.
inline constexpr Dbms literal_dbms[] = {Dbms::SQLite, Dbms::PostgreSQL, Dbms::PostgreSQLEscapes};
inline bool is_postgres(Dbms dbms)
{
    return dbms != Dbms::SQLite;
}
std::ostream& operator<<(std::ostream& out, Dbms dbms);

class TestDatabase {
public:
    // A PostgreSQL database is made on the server whose socket is in `server_folder`, by default the one of
    // scripts/with-postgres.
    explicit TestDatabase(Dbms dbms = Dbms::SQLite, std::string server_folder = {});
    ~TestDatabase();

    Dbms dbms() const { return dbms_; }
    // For --connect, and the same as a transaction's DBParm. The DBMS name is "ODBC".
    const std::string& connect_string() const { return connect_string_; }
    std::string dbparm() const;

    // A new session, in auto-commit mode.
    DbiSessionPtr connect() const;
    // The same as the painters connect: the catalog tables are made.
    DbiSessionPtr dialog_connect() const;

    // Runs statements that are separated by ";", on a connection of the fixture's own.
    void run(std::string_view script);
    // Each row as its values joined by "|"; a null is "NULL".
    std::vector<std::string> rows(std::string_view select);

private:
    Dbms dbms_;
    std::string name_;
    std::string server_folder_;
    std::string connect_string_;
    DbiSessionPtr session_;
};

// Reads rows as TestDatabase::rows does, on any session.
std::vector<std::string> rows_of(DbiSession& session, std::string_view select);

} // namespace kv::test
