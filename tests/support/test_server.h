// A PostgreSQL server of one test's own, for tests that stop or restart the server between steps: the server that
// scripts/with-postgres started serves every other test at the same time, so it is left alone. It listens on a
// Unix socket only, in a temporary folder that is gone with it. Making one costs about a second.
//
//     test::TestServer server;
//     test::TestDatabase database{test::Dbms::PostgreSQL, server.folder()};
//     server.stop();  // every connection to it is cut, as by an administrator's fast shutdown
//     server.start(); // the same databases are served again, on the same socket
#pragma once

#include <string>

namespace kv::test {

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Where the socket is: the Servername of a connect string.
    const std::string& folder() const { return folder_; }

    // Each throws when the server does not do as asked.
    void stop();
    void start();
    void restart();

private:
    void control(const std::string& arguments) const;

    std::string folder_;
};

} // namespace kv::test
