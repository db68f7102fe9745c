// Statements over SQLite's C interface. Texts are stored as UTF-8, so other tools can read them.
#include "library/statement.h"

#include <sqlite3.h>

#include "platform/kernel/text.h"

namespace kv {

LmiResult result_of_sqlite(int code)
{
    switch (code) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return LmiResult::ok;
    case SQLITE_CANTOPEN:
        return LmiResult::cannot_open;
    case SQLITE_ERROR: // our statements are sound, so a table or a column is missing
    case SQLITE_CONSTRAINT:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return LmiResult::not_a_library;
    case SQLITE_FULL:
    case SQLITE_TOOBIG:
        return LmiResult::disk_full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LmiResult::busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return LmiResult::read_only;
    // Whatever is not listed, such as SQLITE_NOMEM or SQLITE_MISUSE, also counts as an I/O error.
    default:
        return LmiResult::io_error;
    }
}

Statement::~Statement()
{
    if (!kept_) {
        sqlite3_finalize(statement_);
        return;
    }
    // SQLite refuses new bindings on a statement that is still mid-run, so the reset readies it
    // for its next user. Clearing the bindings then drops pointers to blobs that the caller may
    // free.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    kept_->in_use = false;
}

// The first failure sticks; later codes cannot replace it.
void Statement::note(int code)
{
    if (result_ == LmiResult::ok)
        result_ = result_of_sqlite(code);
}

// When this fails `statement_` stays null, so the binds do nothing and `next_row` stops at the
// noted result.
void Statement::prepare(sqlite3* database, std::string_view sql)
{
    note(sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

void Statement::bind(std::int64_t number)
{
    // SQLite numbers parameters from 1, hence the increment before use.
    if (statement_)
        note(sqlite3_bind_int64(statement_, ++bound_, number));
}

void Statement::bind(std::string_view text)
{
    // This copy dies on return, so SQLITE_TRANSIENT makes SQLite take its own.
    const std::string utf8 = to_utf8(text);
    if (statement_)
        note(sqlite3_bind_text64(statement_, ++bound_, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind(ByteSpan bytes)
{
    // A null pointer would bind NULL rather than an empty blob.
    const void* data = bytes.empty() ? static_cast<const void*>("") : bytes.data();
    if (statement_)
        note(sqlite3_bind_blob64(statement_, ++bound_, data, bytes.size(), SQLITE_STATIC));
}

bool Statement::next_row()
{
    // Stepping a finished statement again would run it from the start, so `done_` blocks that.
    if (done_ || result_ != LmiResult::ok)
        return false;
    const int code = sqlite3_step(statement_);
    note(code);
    done_ = code != SQLITE_ROW;
    return !done_;
}

LmiResult Statement::finish()
{
    while (next_row()) {}
    return result_;
}

LmiResult Statement::first_row(LmiResult when_empty)
{
    // A failure takes precedence over `when_empty`, which is returned only when the statement
    // ended without a row or an error.
    return next_row() || result_ != LmiResult::ok ? result_ : when_empty;
}

std::uint32_t Statement::number(int column) const
{
    // Only the low 32 bits are kept: a stored -1 reads as 4294967295, and NULL as 0.
    return static_cast<std::uint32_t>(sqlite3_column_int64(statement_, column));
}

std::string Statement::text(int column) const
{
    return from_utf8(text_of(bytes(column)));
}

ByteSpan Statement::bytes(int column) const
{
    // The blob is fetched before its length, since fetching may convert the value and change its
    // size.
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

} // namespace kv
