// One SQLite statement with its parameters bound. A failure at any step is kept and ends the rows,
// so a caller reads what it needs and then asks for the result once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/library.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

LmiResult result_of_sqlite(int code);

// A statement that its connection keeps prepared, to run again; one Statement at a time runs it.
struct KeptStatement {
    sqlite3_stmt* statement = nullptr;
    bool in_use = false;
};

class Statement {
public:
    // Bytes are not copied and must outlive the statement.
    template <typename... Parameters>
    Statement(sqlite3* database, std::string_view sql, const Parameters&... parameters)
    {
        prepare(database, sql);
        (bind(parameters), ...);
    }
    // Runs a kept statement, which is reset and given back when this ends.
    template <typename... Parameters>
    explicit Statement(KeptStatement& kept, const Parameters&... parameters)
        : statement_(kept.statement)
        , kept_(&kept)
    {
        kept.in_use = true;
        (bind(parameters), ...);
    }
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool next_row();
    // Runs to the end.
    LmiResult finish();
    // Moves to the first row; `when_empty` is the result when there is none.
    LmiResult first_row(LmiResult when_empty = LmiResult::no_such_entry);

    std::uint32_t number(int column) const;
    std::string text(int column) const;
    // Valid until the next step.
    ByteSpan bytes(int column) const;

private:
    void prepare(sqlite3* database, std::string_view sql);
    void bind(std::int64_t number);
    void bind(std::string_view text);
    void bind(ByteSpan bytes);
    void note(int code);

    sqlite3_stmt* statement_ = nullptr;
    KeptStatement* kept_ = nullptr;
    int bound_ = 0;
    bool done_ = false;
    LmiResult result_ = LmiResult::ok;
};

} // namespace kv
